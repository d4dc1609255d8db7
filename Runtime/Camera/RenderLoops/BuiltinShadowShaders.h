#pragma once

class ScriptMapper;

// The blurs of the collected screen-space shadows: "Hidden/Shadow-ScreenBlur" averages the
// eight _BlurOffsets taps around each pixel, "Hidden/Shadow-ScreenBlurRotated" turns them by
// a per-pixel angle first. Taps whose depth (alpha, over the far plane) differs from the
// pixel's by more than orvex_ShadowBlurParams.y weigh nothing, so shadows do not bleed
// across silhouettes.
const char* GetShadowScreenBlurShaderText();
const char* GetShadowScreenBlurRotatedShaderText();

// Adds both to the mapper as hidden engine shaders unless it already maps their names.
void AddBuiltinShadowShaders(ScriptMapper& mapper);
