#pragma once

#include <cstdint>

class Font;

// The run-time rasteriser of dynamic fonts. This platform has none: the null
// implementation never finds a glyph and reports that dynamic rendering is missing.
class DynamicFont {
public:
    struct Bitmap {
        const uint8_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
        float advance = 0.0f;
    };

    static void Initialize(Font& font);
    static void Destroy(Font& font);
    static void ResetFace(Font& font);
    static bool HasGlyph(Font& font, unsigned int character, int size, int style);
    static bool RenderGlyph(Font& font, unsigned int character, int size, int style, Bitmap& bitmap);
};
