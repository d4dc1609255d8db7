#pragma once

#include <string>
#include <vector>

namespace FontTool {

// One bitmap font to render from a TrueType file.
struct FontSpec {
    // Each character comes from the first of these faces that has it; the line metrics
    // come from the first.
    std::vector<std::string> trueTypePaths;
    // The face name written into the descriptor, which the game compares per language.
    std::string faceName;
    int pixelSize = 0;
    // Width in pixels of a border drawn around every glyph; 0 for plain glyphs.
    int outline = 0;
    // Written as the descriptor's drawScale when it is not 1.
    float drawScale = 1.0f;
    // The largest page edge; page edges are powers of two up to this.
    int maxPageSize = 1024;
    // Code points to render; those the face lacks are left out.
    std::vector<unsigned int> codePoints;
};

// What was written, for the caller's report and for tests.
struct FontSummary {
    int glyphCount = 0;
    int kerningCount = 0;
    int pageCount = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    int lineHeight = 0;
    int base = 0;
    std::vector<unsigned int> missing;
};

// One glyph placed on its page: pixels in RGBA rows from the top, `left` and `top` from the
// pen on the baseline to the bitmap's left and top edges (y up).
struct RenderedGlyph {
    unsigned int code = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    int page = 0;
    std::vector<unsigned char> pixels;
};

struct RenderedKerning {
    unsigned int first = 0;
    unsigned int second = 0;
    int amount = 0;
};

// The glyphs, their kerning pairs and the pages' layout, in memory.
struct RenderedFont {
    std::vector<RenderedGlyph> glyphs;
    std::vector<RenderedKerning> kernings;
    FontSummary summary;
};

// Renders and packs the font with FreeType without writing anything.
bool renderBitmapFont(const FontSpec& spec, RenderedFont& font, std::string& error);

// Renders the font with FreeType and writes "<stem>.fnt" (the XML font descriptor) and its
// pages "<stem>_<n>.png" beside it. Plain glyphs are white with coverage as premultiplied
// alpha; outlined glyphs are black inside a white border, for drawing with an additive
// vertex colour.
// False with the reason in `error` when the font cannot be made.
bool makeBitmapFont(const FontSpec& spec, const std::string& stem, FontSummary& summary, std::string& error);

// Code points of named sets and ranges, comma separated: "latin", "cyrillic", "kana",
// "cjk-symbols", "fullwidth", "U+XXXX" and "U+XXXX-YYYY". Sorted, without duplicates.
// False with the bad item in `error`.
bool parseCharacterSet(const std::string& text, std::vector<unsigned int>& codePoints, std::string& error);

// The code points of a UTF-8 text (malformed bytes are skipped), added to `codePoints`.
void addCharactersOfText(const std::string& utf8, std::vector<unsigned int>& codePoints);

// Sorts and removes duplicates.
void normaliseCharacterSet(std::vector<unsigned int>& codePoints);

}  // namespace FontTool
