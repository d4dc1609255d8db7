#pragma once

// The normalised 2-D noise that Mathf.PerlinNoise answers with; until one is set it answers 0.
using PerlinNoiseFunction = float (*)(float x, float y);
void SetScriptPerlinNoise(PerlinNoiseFunction noise);
