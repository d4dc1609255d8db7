#pragma once

// Improved gradient noise in two dimensions (z = 0), about -1..1, mirrored at the axes:
// the value at (-x, -y) is the value at (x, y), and it repeats every 256 units. A coordinate
// that is not finite counts as 0.
float PerlinNoise(float x, float y);

// The noise mapped to about 0..1 (not clamped), as the vegetation and the scripts use it.
float PerlinNoiseNormalized(float x, float y);
