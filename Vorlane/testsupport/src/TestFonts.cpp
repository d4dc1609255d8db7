/*
 * Builds XML font descriptors for tests from plain structs, and fills one such struct with a font
 * whose metrics are easy to compute by hand. The text is assembled piece by piece in the order
 * info, common, pages, chars, kernings, with the counts taken from the vectors.
 */
#include "VorlaneTest/TestFonts.h"

#include <cstdio>

namespace VorlaneTest {

// Names are inserted unescaped, so they must already be valid as attribute text. The id of a page
// is its index in the vector, which is what the page field of a glyph refers to.
std::string fontDescriptorXml(const FontDescription& font) {
    std::string xml = "<?xml version=\"1.0\"?>\n<font>\n  <info face=\"" + font.face + "\" size=\"16\"/>\n";
    // Holds only pieces made of numbers; names of free length are appended as strings, because
    // snprintf would cut them off.
    char line[256];
    std::snprintf(line, sizeof(line), "  <common lineHeight=\"%d\" base=\"%d\" scaleW=\"%d\" scaleH=\"%d\" pages=\"%zu\"",
                  font.lineHeight, font.base, font.scaleW, font.scaleH, font.pages.size());
    xml += line;
    if (font.drawScale != 1.0f) {
        std::snprintf(line, sizeof(line), " drawScale=\"%g\"", font.drawScale);
        xml += line;
    }
    xml += "/>\n  <pages>\n";
    for (size_t i = 0; i < font.pages.size(); ++i) {
        xml += "    <page id=\"" + std::to_string(i) + "\" file=\"" + font.pages[i] + "\"/>\n";
    }
    xml += "  </pages>\n  <chars count=\"" + std::to_string(font.glyphs.size()) + "\">\n";
    for (const FontDescription::Glyph& g : font.glyphs) {
        std::snprintf(line, sizeof(line),
                      "    <char id=\"%u\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xoffset=\"%d\" yoffset=\"%d\" "
                      "xadvance=\"%d\" page=\"%d\" chnl=\"15\"/>\n",
                      g.id, g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance, g.page);
        xml += line;
    }
    xml += "  </chars>\n  <kernings count=\"" + std::to_string(font.kernings.size()) + "\">\n";
    for (const FontDescription::Kerning& k : font.kernings) {
        std::snprintf(line, sizeof(line), "    <kerning first=\"%u\" second=\"%u\" amount=\"%d\"/>\n", k.first,
                      k.second, k.amount);
        xml += line;
    }
    return xml + "  </kernings>\n</font>\n";
}

FontDescription knownMetricsFont() {
    FontDescription font;
    std::vector<unsigned int> codes;
    for (unsigned int c = 'a'; c <= 'z'; ++c) {
        codes.push_back(c);
    }
    for (unsigned int c = 'A'; c <= 'Z'; ++c) {
        codes.push_back(c);
    }
    codes.push_back('-');
    codes.push_back('?');
    codes.push_back(0xE9);
    // The 55 codes fill rows of 25. "A" has n = 26 and sits at (10, 14); "é" has n = 54 and sits
    // at (40, 28).
    for (size_t n = 0; n < codes.size(); ++n) {
        int x = 10 * static_cast<int>(n % 25);
        int y = 14 * static_cast<int>(n / 25);
        font.glyphs.push_back({codes[n], x, y, 8, 12, 1, 2, 10, 0});
    }
    // Added after the loop, so it takes no cell in the grid.
    font.glyphs.push_back({' ', 0, 0, 0, 0, 0, 0, 5, 0});
    font.kernings.push_back({'A', 'V', -2});
    return font;
}

}  // namespace VorlaneTest
