#pragma once

// Sources of the built-in GUI shaders, used when the built-in resources do not hold them.
// The GUI texture shader doubles texture times vertex colour, so a tint of 0.5 is neutral;
// the font shader takes the glyph coverage as alpha.
extern const char* const kGUITextureShaderSource;
extern const char* const kFontShaderSource;
