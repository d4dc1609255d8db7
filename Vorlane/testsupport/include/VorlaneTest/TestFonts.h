#pragma once

#include <string>
#include <vector>

namespace VorlaneTest {

// The contents of an XML font descriptor, in the file's own units.
struct FontDescription {
    struct Glyph {
        unsigned int id;
        int x, y, width, height;
        int xoffset, yoffset, xadvance;
        int page;
    };
    struct Kerning {
        unsigned int first, second;
        int amount;
    };

    std::string face = "Known";
    int lineHeight = 20;
    int base = 16;
    int scaleW = 256;
    int scaleH = 128;
    // Written only when not 1.
    float drawScale = 1.0f;
    std::vector<std::string> pages = {"known_0.png"};
    std::vector<Glyph> glyphs;
    std::vector<Kerning> kernings;
};

std::string fontDescriptorXml(const FontDescription& font);

// A font of known metrics: "a" to "z", "A" to "Z", "-", "?" and "é" (U+00E9) advance 10
// and are drawn 8 by 12 at offset (1, 2); the space advances 5 and draws nothing; line
// height 20, base 16; "A" followed by "V" kerns by -2. Glyph n of the list sits at
// x = 10 × (n mod 25), y = 14 × (n / 25) on page 0.
FontDescription knownMetricsFont();

}  // namespace VorlaneTest
