#pragma once

// Sources of the immediate-mode GUI's shaders, used when the built-in resources do not hold
// them. Each multiplies its alpha by the clip mask, which the clip stack's texture matrix
// lays over the current clip rectangle.
extern const char* const kGUITextureClipShaderSource;
extern const char* const kGUITextureBlitShaderSource;
extern const char* const kGUITextureClipTextShaderSource;
