/*
 * Checks character set parsing on its own, then font making at two levels. The fixture tests write
 * a descriptor and page image to a temporary directory, load them with the engine's reader and
 * compare metrics and pixels, while the counter test looks at the rendered glyphs in memory. In
 * the fixture, make() fills the shared reader and page, so it has to run before glyph() or
 * glyphBox() is used. The faces are read from system font paths, so those fonts must be installed.
 */
#include "FontTool/BitmapFontMaker.h"

#include "ContentTools/PngFile.h"
#include "IO/FileManager.h"
#include "TestSupport/TempDir.h"
#include "Text/BitmapFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using FontTool::FontSpec;
using FontTool::FontSummary;

namespace {

// Several expectations rest on this particular face: it kerns A with V, and it has no glyph for
// U+E000.
const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool contains(const std::vector<unsigned int>& codes, unsigned int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST(CharacterSetTest, NamedSetsAndRangesGiveSortedCodePoints) {
    struct Case {
        const char* text;
        std::vector<unsigned int> expected;
    };
    // The third text names its code points out of order and gives 41 twice, yet the result must be
    // sorted with each value once.
    const Case cases[] = {
        {"U+0043-0041, U+41", {}},
        {"U+0041-0043", {0x41, 0x42, 0x43}},
        {"U+43, U+0041-U+0042, U+41", {0x41, 0x42, 0x43}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<unsigned int> codes;
        std::string error;
        bool parsed = FontTool::parseCharacterSet(c.text, codes, error);
        // Success must leave the error empty and failure must fill it. The code list is compared
        // only on success, so a refused text is judged by its error alone.
        EXPECT_EQ(parsed, error.empty());
        if (parsed) {
            EXPECT_EQ(codes, c.expected);
        }
    }
    std::vector<unsigned int> codes;
    std::string error;
    ASSERT_TRUE(FontTool::parseCharacterSet("latin, cyrillic, kana", codes, error));
    // Samples from across the joined sets: a basic Latin letter, an accented one, the euro sign, a
    // Cyrillic letter and a hiragana one.
    for (unsigned int code : {0x41u, 0xE9u, 0x20ACu, 0x416u, 0x3042u}) {
        EXPECT_TRUE(contains(codes, code)) << code;
    }
    // 0x1F is the last control code before the space, so it must stay out of the sets.
    EXPECT_FALSE(contains(codes, 0x1Fu));
}

TEST(CharacterSetTest, UnknownItemsAreRefusedByName) {
    // Each text fails for its own reason: an unknown name after a valid one, digits that are not
    // hexadecimal, a value one past the last Unicode code point 10FFFF, a range that runs
    // backwards, and a number without the U+ prefix.
    for (const char* text : {"latin, klingon", "U+XYZ", "U+110000", "U+0043-0041", "41"}) {
        SCOPED_TRACE(text);
        std::vector<unsigned int> codes;
        std::string error;
        EXPECT_FALSE(FontTool::parseCharacterSet(text, codes, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(CharacterSetTest, TextAddsItsCharactersAndSkipsControlsAndBrokenBytes) {
    std::vector<unsigned int> codes;
    // FF never occurs in UTF-8, and the second C3 starts a sequence that the b does not continue,
    // so both are dropped while the b is kept. The literal is split before the b because the hex
    // escape would otherwise take it as another digit.
    FontTool::addCharactersOfText("a\xC3\xA9\n\xE2\x98\x86\xFF\xC3" "b\xF0\x9F\x98\x80", codes);
    FontTool::normaliseCharacterSet(codes);
    EXPECT_EQ(codes, (std::vector<unsigned int>{'a', 'b', 0xE9, 0x2606, 0x1F600}));
}

class BitmapFontMakerTest : public ::testing::Test {
protected:
    // The file manager is a single shared instance, so it is removed before and after each test to
    // keep one test's state out of the next. Deleting a null pointer does nothing.
    void SetUp() override { delete Vorlane::FileManager::getInstancePtr(); }
    void TearDown() override { delete Vorlane::FileManager::getInstancePtr(); }

    // Asks for 97 code points: 95 from space to tilde, U+00E9, and U+E000, which the face lacks.
    // Tests copy this usable spec and change single fields.
    FontSpec spec(int outline) {
        FontSpec font;
        font.trueTypePaths = {kSans};
        // The ampersand has to survive being written to the descriptor and read back.
        font.faceName = "Test & Co";
        font.pixelSize = 24;
        font.outline = outline;
        std::string error;
        EXPECT_TRUE(FontTool::parseCharacterSet("U+0020-007E, U+00E9, U+E000", font.codePoints, error));
        return font;
    }

    // Makes the font and reads it back through the engine's reader.
    void make(const FontSpec& font, FontSummary& summary) {
        std::string error;
        ASSERT_TRUE(FontTool::makeBitmapFont(font, dir.file("Test"), summary, error)) << error;
        // Reset so that a second make() in the same test again expects exactly one callback.
        loaded = 0;
        // The previous reader is destroyed here, so values wanted from an earlier font must be
        // copied out before the next make().
        reader.reset(new Vorlane::BitmapFont());
        reader->load(dir.file("Test.fnt"), Vorlane::makeMemberCallback(this, &BitmapFontMakerTest::onLoaded));
        // The count is read straight after load(), so the callback must have run by the time
        // load() returns.
        ASSERT_EQ(loaded, 1);
        ASSERT_TRUE(ContentTools::readPng(dir.file(reader->getTextureFilename(0)), page));
    }
    void onLoaded(void*) { ++loaded; }

    const Vorlane::BitmapFont::GlyphInfo& glyph(const std::string& character) {
        // A multi-byte UTF-8 sequence counts as one character: C3 A9 gives the glyph with id E9.
        unsigned int index = 0;
        return reader->getGlyph(index, character);
    }

    // Pixels of the glyph's rectangle on the page.
    void glyphBox(const Vorlane::BitmapFont::GlyphInfo& g, unsigned int& x, unsigned int& y, unsigned int& w,
                  unsigned int& h) {
        // The rectangle is stored as fractions of the page. Adding 0.5 before the truncating cast
        // rounds to the nearest pixel: 36.9999 becomes 37, not 36. The size is already in pixels
        // and needs no scaling.
        x = static_cast<unsigned int>(g.textureRect.upper_left.x * page.width + 0.5f);
        y = static_cast<unsigned int>(g.textureRect.upper_left.y * page.height + 0.5f);
        w = static_cast<unsigned int>(g.size.x);
        h = static_cast<unsigned int>(g.size.y);
    }

    TestSupport::TempDir dir;
    // The font last made, as the engine reads it.
    std::unique_ptr<Vorlane::BitmapFont> reader;
    ContentTools::RgbaImage page;
    int loaded = 0;
};

TEST_F(BitmapFontMakerTest, TheDescriptorHoldsMetricsKerningAndWhatTheFaceHas) {
    FontSummary summary;
    make(spec(0), summary);
    EXPECT_EQ(reader->getName(), "Test & Co");
    // 95 characters from space to tilde plus U+00E9; the absent U+E000 is reported as missing
    // instead of failing the font.
    EXPECT_EQ(summary.glyphCount, 96);
    EXPECT_EQ(summary.missing, std::vector<unsigned int>{0xE000});
    EXPECT_EQ(summary.pageCount, 1);
    EXPECT_EQ(reader->getNumTexturePages(), 1);
    EXPECT_EQ(page.width, static_cast<unsigned int>(summary.pageWidth));
    EXPECT_FLOAT_EQ(reader->getLineHeight(), static_cast<float>(summary.lineHeight));
    EXPECT_GT(reader->getLineHeight(), 24.0f);
    EXPECT_GT(reader->getBaseHeight(), 16.0f);
    EXPECT_LT(reader->getBaseHeight(), reader->getLineHeight());

    // The face kerns A before V: the pair measures less than its two advances.
    EXPECT_GT(summary.kerningCount, 0);
    float apart = glyph("A").xAdvance + glyph("V").xAdvance;
    EXPECT_LT(reader->measureString("AV", 1.0f).x, apart);
    // A pair without kerning measures exactly two advances, which shows that the shortfall for AV
    // comes from kerning.
    EXPECT_FLOAT_EQ(reader->measureString("AA", 1.0f).x, 2 * glyph("A").xAdvance);
    // A capital stands on the baseline; a descender goes below it.
    EXPECT_NEAR(glyph("H").offset.y + glyph("H").size.y, reader->getBaseHeight(), 1.0f);
    // Offsets run downwards from the top of the line, so offset plus height is the glyph's bottom
    // edge.
    EXPECT_GT(glyph("p").offset.y + glyph("p").size.y, reader->getBaseHeight() + 2.0f);
    // A space has no pixels to store, but still moves the pen.
    EXPECT_EQ(glyph(" ").size, Vorlane::Vector2(0, 0));
    EXPECT_GT(glyph(" ").xAdvance, 0.0f);
    EXPECT_EQ(glyph("\xC3\xA9").id, 0xE9u);
}

TEST_F(BitmapFontMakerTest, EveryGlyphsInkLiesInItsRectangleAndNowhereElse) {
    FontSummary summary;
    make(spec(0), summary);
    // One flag per page pixel, set for every glyph rectangle below; whatever stays unset must be
    // fully transparent.
    std::vector<bool> covered(size_t(page.width) * page.height, false);
    std::vector<std::string> characters = {"\xC3\xA9"};
    // Starts after the space, whose empty box would fail the ink check.
    for (char c = 0x21; c <= 0x7E; ++c) {
        characters.push_back(std::string(1, c));
    }
    for (const std::string& character : characters) {
        SCOPED_TRACE(character);
        const Vorlane::BitmapFont::GlyphInfo& g = glyph(character);
        unsigned int x0, y0, w, h;
        glyphBox(g, x0, y0, w, h);
        // These must hold before the loops, which index both the page and the flags by these
        // coordinates.
        ASSERT_LE(x0 + w, page.width);
        ASSERT_LE(y0 + h, page.height);
        unsigned int ink = 0;
        for (unsigned int y = y0; y < y0 + h; ++y) {
            for (unsigned int x = x0; x < x0 + w; ++x) {
                covered[size_t(y) * page.width + x] = true;
                ink += page.at(x, y)[3] > 128 ? 1 : 0;
                // Premultiplied white.
                EXPECT_EQ(page.at(x, y)[0], page.at(x, y)[3]);
            }
        }
        EXPECT_GT(ink, 0u);
    }
    for (unsigned int y = 0; y < page.height; ++y) {
        for (unsigned int x = 0; x < page.width; ++x) {
            if (!covered[size_t(y) * page.width + x]) {
                ASSERT_EQ(page.at(x, y)[3], 0) << x << ", " << y;
            }
        }
    }
}

TEST_F(BitmapFontMakerTest, OutlinedGlyphsAreBlackInsideAWhiteBorder) {
    FontSummary plainSummary;
    make(spec(0), plainSummary);
    // Copied as plain values because the second make() replaces the reader.
    float plainWidth = glyph("I").size.x;
    float plainLine = reader->getLineHeight();

    FontSummary summary;
    make(spec(3), summary);
    const Vorlane::BitmapFont::GlyphInfo& i = glyph("I");
    // An outline of 3 is added on both sides, so width and line height each grow by 6; the width
    // may differ by a pixel through rounding.
    EXPECT_NEAR(i.size.x, plainWidth + 6.0f, 1.0f);
    EXPECT_FLOAT_EQ(reader->getLineHeight(), plainLine + 6.0f);
    unsigned int x0, y0, w, h;
    glyphBox(i, x0, y0, w, h);
    const unsigned char* centre = page.at(x0 + w / 2, y0 + h / 2);
    EXPECT_EQ(centre[3], 255);
    EXPECT_LT(centre[0], 16);
    // Two pixels in from the left edge of the box: the border.
    const unsigned char* border = page.at(x0 + 2, y0 + h / 2);
    EXPECT_GT(border[3], 128);
    EXPECT_GT(border[0], 240);
}

// The clear pixels of a plain glyph that no path of clear pixels joins to the edge of its box:
// the counters of "o", "e" or "B".
std::vector<bool> countersOf(const FontTool::RenderedGlyph& glyph) {
    const int width = glyph.width;
    const int height = glyph.height;
    // Pixels are rows of four bytes with alpha last: at width 10, pixel (2, 1) has its alpha at (1
    // * 10 + 2) * 4 + 3 = 51.
    auto clear = [&](int x, int y) { return glyph.pixels[(size_t(y) * width + x) * 4 + 3] < 128; };
    std::vector<bool> reached(size_t(width) * height, false);
    std::vector<std::pair<int, int>> open;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((x == 0 || y == 0 || x == width - 1 || y == height - 1) && clear(x, y)) {
                reached[size_t(y) * width + x] = true;
                open.push_back({x, y});
            }
        }
    }
    // Flood fill from the clear edge pixels. A pixel is marked when it is pushed, so it enters the
    // list at most once and the loop ends.
    while (!open.empty()) {
        const std::pair<int, int> at = open.back();
        open.pop_back();
        // No diagonal steps, so the fill cannot slip into a counter between two ink pixels that
        // touch only at their corners.
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            const int x = at.first + step[0];
            const int y = at.second + step[1];
            if (x >= 0 && y >= 0 && x < width && y < height && !reached[size_t(y) * width + x] && clear(x, y)) {
                reached[size_t(y) * width + x] = true;
                open.push_back({x, y});
            }
        }
    }
    std::vector<bool> counters(reached.size(), false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Stricter than clear(): the half-covered pixels on a counter's rim belong to the
            // letter's own smooth edge and would show up in the outlined glyph too, so only fully
            // transparent ones count.
            counters[size_t(y) * width + x] = !reached[size_t(y) * width + x] &&
                                              glyph.pixels[(size_t(y) * width + x) * 4 + 3] == 0;
        }
    }
    return counters;
}

// The pointer refers into font.glyphs, so it is good only while that font lives and its list is
// unchanged. Null means the code was not rendered.
const FontTool::RenderedGlyph* findGlyph(const FontTool::RenderedFont& font, unsigned int code) {
    for (const FontTool::RenderedGlyph& glyph : font.glyphs) {
        if (glyph.code == code) {
            return &glyph;
        }
    }
    return nullptr;
}

// At the game's size the border is as wide as the counters of small letters: drawn inside
// them it fills them in. The counters stay clear and the border still rings the letter.
TEST_F(BitmapFontMakerTest, TheBorderLeavesTheLettersCountersClear) {
    FontSpec plain = spec(0);
    plain.pixelSize = 42;
    plain.codePoints = {'o', 'e', 'B', 'a', '8'};
    FontSpec outlined = plain;
    outlined.outline = 3;
    FontTool::RenderedFont plainFont;
    FontTool::RenderedFont outlinedFont;
    std::string error;
    ASSERT_TRUE(FontTool::renderBitmapFont(plain, plainFont, error)) << error;
    ASSERT_TRUE(FontTool::renderBitmapFont(outlined, outlinedFont, error)) << error;
    for (unsigned int code : plain.codePoints) {
        SCOPED_TRACE(std::string(1, static_cast<char>(code)));
        const FontTool::RenderedGlyph* bare = findGlyph(plainFont, code);
        const FontTool::RenderedGlyph* ringed = findGlyph(outlinedFont, code);
        ASSERT_TRUE(bare && ringed);
        const std::vector<bool> counters = countersOf(*bare);
        // Maps plain glyph coordinates to outlined ones. Left grows rightwards and top grows
        // upwards, hence the opposite order of subtraction: lefts of 2 and -1 give a shift of 3,
        // and so do tops of 30 and 33.
        const int shiftX = bare->left - ringed->left;
        const int shiftY = ringed->top - bare->top;
        int counterPixels = 0;
        int covered = 0;
        for (int y = 0; y < bare->height; ++y) {
            for (int x = 0; x < bare->width; ++x) {
                if (!counters[size_t(y) * bare->width + x]) {
                    continue;
                }
                ++counterPixels;
                const int ringedX = x + shiftX;
                const int ringedY = y + shiftY;
                ASSERT_LT(ringedX, ringed->width);
                ASSERT_LT(ringedY, ringed->height);
                covered += ringed->pixels[(size_t(ringedY) * ringed->width + ringedX) * 4 + 3] > 0 ? 1 : 0;
            }
        }
        // Without this, a letter in which no counter was found would pass the next check with
        // nothing tested.
        EXPECT_GT(counterPixels, 8);
        EXPECT_EQ(covered, 0) << "of " << counterPixels << " counter pixels";
        // The border: white and opaque two pixels left of the letter's ink on its middle row.
        const int row = bare->height / 2;
        int ink = 0;
        // Finds the first column of solid ink on the row; the assertion after it rules out a row
        // that has none.
        while (ink < bare->width && bare->pixels[(size_t(row) * bare->width + ink) * 4 + 3] < 128) {
            ++ink;
        }
        ASSERT_LT(ink, bare->width);
        // With ink at column 1 and a shift of 3, the letter starts at column 4 of the outlined
        // glyph, so column 2 is sampled, inside the three-pixel border.
        const unsigned char* border =
            &ringed->pixels[(size_t(row + shiftY) * ringed->width + ink + shiftX - 2) * 4];
        EXPECT_GT(border[3], 128);
        EXPECT_GT(border[0], 200);
    }
}

TEST_F(BitmapFontMakerTest, FacesAreAskedInOrderForEachCharacter) {
    FontSpec font = spec(0);
    font.trueTypePaths = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", kSans};
    font.codePoints = {'A', 0x3042};
    FontSummary summary;
    make(font, summary);
    EXPECT_EQ(summary.glyphCount, 2);
    EXPECT_TRUE(summary.missing.empty());
    // The bytes are U+3042. A width above 10 at size 24 shows that a real shape was drawn, not an
    // empty box.
    EXPECT_GT(glyph("\xE3\x81\x82").size.x, 10.0f);
}

TEST_F(BitmapFontMakerTest, AFontThatCannotBeMadeSaysWhy) {
    struct Case {
        const char* name;
        FontSpec font;
    };
    // Each case starts from the usable spec and breaks one thing, so the refusal can be traced to
    // it.
    std::vector<Case> cases;
    cases.push_back({"missing face", spec(0)});
    cases.back().font.trueTypePaths = {dir.file("none.ttf")};
    cases.push_back({"no face", spec(0)});
    cases.back().font.trueTypePaths.clear();
    cases.push_back({"nothing the face has", spec(0)});
    // One absent character among others is only reported, but here no glyph at all would be left.
    cases.back().font.codePoints = {0xE000};
    cases.push_back({"no size", spec(0)});
    cases.back().font.pixelSize = 0;
    cases.push_back({"glyphs larger than a page", spec(0)});
    // Glyphs at 200 pixels cannot fit a page limited to 128.
    cases.back().font.pixelSize = 200;
    cases.back().font.maxPageSize = 128;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontSummary summary;
        std::string error;
        EXPECT_FALSE(FontTool::makeBitmapFont(c.font, dir.file("Broken"), summary, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
