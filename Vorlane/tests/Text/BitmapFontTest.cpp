/*
 * Checks how a bitmap font is read from its XML descriptor and how it then answers glyph lookups
 * and text measurements. The tests describe a font, turn it into XML and pass it to loadFontText,
 * which writes a file, loads it and returns the number of loaded notifications, so a result of 1
 * stands for a successful load. That notification has to arrive before load returns, because the
 * listener is a local of the helper. Many expected numbers build on the known-metrics font, whose
 * lines are 20 high and whose measured letters advance by 10.
 */
#include "FontLoading.h"

#include "IO/FileManager.h"
#include "Text/BitmapFont.h"
#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestFonts.h"

#include <gtest/gtest.h>

using Vorlane::BitmapFont;
using Vorlane::Vector2;
using VorlaneTest::FontDescription;
using VorlaneTest::fontDescriptorXml;
using VorlaneTest::knownMetricsFont;
using VorlaneTest::loadFontText;

namespace {

class BitmapFontTest : public ::testing::Test {
protected:
    // The file manager is a process-wide singleton, so it is deleted before and after each test to
    // keep file state from reaching the next one.
    void SetUp() override { delete Vorlane::FileManager::getInstancePtr(); }
    void TearDown() override { delete Vorlane::FileManager::getInstancePtr(); }

    // The known-metrics font, loaded.
    void loadKnown() { ASSERT_EQ(loadFontText(font, dir, fontDescriptorXml(knownMetricsFont())), 1); }

    // Looks up the first character of the text only. getGlyph writes to the index it is given, so
    // each call starts with its own zero.
    const BitmapFont::GlyphInfo& glyphOf(const std::string& text) {
        unsigned int index = 0;
        return font.getGlyph(index, text);
    }

    // Declared before the font, so the folder outlives it: members are destroyed in reverse order.
    TestSupport::TempDir dir;
    BitmapFont font;
};

TEST_F(BitmapFontTest, TheDescriptorGivesNameMetricsPagesAndGlyphs) {
    FontDescription description = knownMetricsFont();
    description.pages = {"first.png", "second.png"};
    // In order: id, x, y, width, height, x offset, y offset, advance and page. Page 1 is valid
    // only because the line above lists two pages.
    description.glyphs.push_back({'W', 128, 64, 32, 16, -1, 3, 30, 1});
    ASSERT_EQ(loadFontText(font, dir, fontDescriptorXml(description)), 1);

    EXPECT_EQ(font.getName(), "Known");
    EXPECT_FLOAT_EQ(font.getLineHeight(), 20.0f);
    EXPECT_FLOAT_EQ(font.getBaseHeight(), 16.0f);
    EXPECT_EQ(font.getNumTexturePages(), 2);
    EXPECT_EQ(font.getTextureFilename(1), "second.png");
    // An index past the last page or below zero gives an empty name instead of failing.
    EXPECT_EQ(font.getTextureFilename(2), "");
    EXPECT_EQ(font.getTextureFilename(-1), "");
    // Loading a descriptor records the file names of the pages but attaches no textures; those are
    // set by whoever manages the font.
    EXPECT_FALSE(font.getTexture(0));

    const BitmapFont::GlyphInfo& w = glyphOf("W");
    EXPECT_EQ(w.id, static_cast<uint32_t>('W'));
    // Texture rectangles are fractions of the page: with a page of 256 by 128, x is 128 / 256 =
    // 0.5, y is 64 / 128 = 0.5, and the size is 32 / 256 by 16 / 128. Size, offset and advance
    // stay in pixels.
    EXPECT_FLOAT_EQ(w.textureRect.upper_left.x, 0.5f);
    EXPECT_FLOAT_EQ(w.textureRect.upper_left.y, 0.5f);
    EXPECT_FLOAT_EQ(w.textureRect.size.x, 0.125f);
    EXPECT_FLOAT_EQ(w.textureRect.size.y, 0.125f);
    EXPECT_EQ(w.size, Vector2(32, 16));
    EXPECT_EQ(w.offset, Vector2(-1, 3));
    EXPECT_FLOAT_EQ(w.xAdvance, 30.0f);
    EXPECT_EQ(w.page, 1);
}

// The scale is applied while loading, so the getters and glyphs already return scaled values: line
// height 60 x 0.5 = 30, base 16 x 0.5 = 8, advance 42 x 0.5 = 21. Kerning has to shrink with them,
// or pairs would sit too close together.
TEST_F(BitmapFontTest, TheDrawScaleMultipliesEveryMetric) {
    FontDescription description = knownMetricsFont();
    description.drawScale = 0.5f;
    description.lineHeight = 60;
    description.glyphs.push_back({'W', 0, 0, 40, 20, 4, 6, 42, 0});
    description.kernings.push_back({'A', 'V', -4});
    ASSERT_EQ(loadFontText(font, dir, fontDescriptorXml(description)), 1);

    EXPECT_FLOAT_EQ(font.getLineHeight(), 30.0f);
    EXPECT_FLOAT_EQ(font.getBaseHeight(), 8.0f);
    const BitmapFont::GlyphInfo& w = glyphOf("W");
    EXPECT_EQ(w.size, Vector2(20, 10));
    EXPECT_EQ(w.offset, Vector2(2, 3));
    EXPECT_FLOAT_EQ(w.xAdvance, 21.0f);
    // The later pair replaced the earlier one: (5 - 2 + 5) at scale 1.
    EXPECT_FLOAT_EQ(font.measureString("AV", 1.0f).x, 8.0f);
}

TEST_F(BitmapFontTest, ControlCodesAlwaysHaveEmptyGlyphsAndLaterCharsReplaceEarlierOnes) {
    FontDescription description = knownMetricsFont();
    // Id 10 is the line feed. The descriptor gives it a visible size and an advance of 99, and
    // both must be ignored, or a line break would widen its line.
    description.glyphs.push_back({10, 0, 0, 30, 30, 0, 0, 99, 0});
    description.glyphs.push_back({'a', 0, 0, 8, 12, 1, 2, 17, 0});
    ASSERT_EQ(loadFontText(font, dir, fontDescriptorXml(description)), 1);
    // The last entry is U+2028, the Unicode line separator, in UTF-8.
    for (const char* code : {"\n", "\r", "\xE2\x80\xA8"}) {
        const BitmapFont::GlyphInfo& glyph = glyphOf(code);
        // An id other than the question mark shows that these are glyphs of their own and not the
        // fallback for missing characters, which would have a width.
        EXPECT_NE(glyph.id, static_cast<uint32_t>('?'));
        EXPECT_FLOAT_EQ(glyph.xAdvance, 0.0f);
        EXPECT_EQ(glyph.size, Vector2(0, 0));
    }
    EXPECT_FLOAT_EQ(glyphOf("a").xAdvance, 17.0f);
}

TEST_F(BitmapFontTest, OnlyInfoBeforeCommonIsRead) {
    // The second info element comes after common and carries another face, so the name shows which
    // of the two was used.
    const std::string xml =
        "<font><info face=\"First\"/><common lineHeight=\"7\" scaleW=\"2\" scaleH=\"2\"/>"
        "<info face=\"Late\"/></font>";
    ASSERT_EQ(loadFontText(font, dir, xml), 1);
    EXPECT_EQ(font.getName(), "First");
    EXPECT_FLOAT_EQ(font.getLineHeight(), 7.0f);
}

// With no common element the page size counts as 1 by 1, so dividing by it leaves the pixel values
// as they are: x stays 2 and the height stays 5.
TEST_F(BitmapFontTest, AFontWithoutCommonHasUnitPagesAndNoMetrics) {
    const std::string xml =
        "<font><info face=\"Bare\"/><chars><char id=\"65\" x=\"2\" y=\"3\" width=\"4\" height=\"5\" "
        "xadvance=\"6\"/></chars></font>";
    ASSERT_EQ(loadFontText(font, dir, xml), 1);
    const BitmapFont::GlyphInfo& a = glyphOf("A");
    EXPECT_FLOAT_EQ(a.textureRect.upper_left.x, 2.0f);
    EXPECT_FLOAT_EQ(a.textureRect.size.y, 5.0f);
    EXPECT_FLOAT_EQ(font.getLineHeight(), 0.0f);
}

TEST_F(BitmapFontTest, ABrokenOrMissingFileLeavesTheFontEmptyAndTellsNoOne) {
    struct Case {
        const char* name;
        const char* contents;
        const char* logged;
    };
    // A null contents pointer marks the case where no file is written and only a path to a
    // nonexistent file is passed.
    const Case cases[] = {{"not XML", "<font><info", "is not a font descriptor"},
                          {"another root", "<notafont/>", "is not a font descriptor"},
                          {"missing", nullptr, "cannot read the font file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VorlaneTest::LogCapture log;
        // Each case gets a new font, log and listener, so nothing left by one case can satisfy the
        // checks of another.
        BitmapFont broken;
        VorlaneTest::LoadListener listener;
        std::string path = c.contents ? dir.write("broken.fnt", c.contents) : dir.file("nothing.fnt");
        broken.load(path, listener.callback());
        // A failed load sends no notification, so code waiting for the callback cannot take it as
        // a sign that loading has ended.
        EXPECT_EQ(listener.calls, 0);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(broken.getNumTexturePages(), 0);
        EXPECT_FLOAT_EQ(broken.getLineHeight(), 0.0f);
        // No glyph at all: lookups and measuring still answer safely.
        unsigned int index = 0;
        EXPECT_EQ(broken.getGlyph(index, "A").id, 0u);
        EXPECT_EQ(broken.measureString("AB", 1.0f), Vector2(0, 0));
    }
}

TEST_F(BitmapFontTest, BadPageSizesAndCountsAreLoggedAndFallBack) {
    // Holds a page width of 0, a page count of -3 and a glyph on page 4. The load still succeeds
    // and notifies once, with the problems visible only in the log.
    const std::string xml =
        "<font><common scaleW=\"0\" scaleH=\"64\" pages=\"-3\" lineHeight=\"10\"/>"
        "<chars><char id=\"65\" x=\"2\" width=\"4\" height=\"5\" xadvance=\"6\" page=\"4\"/></chars></font>";
    VorlaneTest::LogCapture log;
    ASSERT_EQ(loadFontText(font, dir, xml), 1);
    EXPECT_EQ(log.errorCount(), 3u);
    const BitmapFont::GlyphInfo& a = glyphOf("A");
    // The zero width is replaced by 1, which avoids a division by zero: 2 / 1 = 2.
    EXPECT_FLOAT_EQ(a.textureRect.upper_left.x, 2.0f);
    EXPECT_FLOAT_EQ(font.measureString("A", 1.0f).x, 6.0f);
}

TEST_F(BitmapFontTest, GlyphLookupDecodesUTF8AndFallsBackToTheQuestionMark) {
    // A failed load inside loadKnown returns only from that helper, since ASSERT_EQ leaves just
    // the function it stands in; this body would then go on with an empty font.
    loadKnown();
    const std::string text = "a\xC3\xA9\xE2\x98\x86z";  // a, é, U+2606 (not in the font), z
    struct Step {
        unsigned int id;
        unsigned int indexAfter;
    };
    // getGlyph leaves the index on the last byte of the character it decoded, and the caller steps
    // past it. The two bytes of é are 1 and 2, so the index ends at 2; the three bytes of U+2606
    // end at 5. At index 7, the end of the text, the result is the glyph with id 0 and the index
    // stays put.
    const Step steps[] = {{'a', 0}, {0xE9, 2}, {'?', 5}, {'z', 6}, {0, 7}};
    unsigned int index = 0;
    for (const Step& step : steps) {
        EXPECT_EQ(font.getGlyph(index, text).id, step.id);
        EXPECT_EQ(index, step.indexAfter);
        ++index;
    }

    FontDescription withoutQuestionMark;
    // With no question mark to fall back on, a missing character gives the glyph with id 0.
    withoutQuestionMark.glyphs = {{'b', 0, 0, 8, 12, 1, 2, 10, 0}};
    BitmapFont other;
    ASSERT_EQ(loadFontText(other, dir, fontDescriptorXml(withoutQuestionMark), "other.fnt"), 1);
    index = 0;
    EXPECT_EQ(other.getGlyph(index, "x").id, 0u);
}

// A character that a font lacks is a warning, once per character and font, however often
// it is looked up.
TEST_F(BitmapFontTest, AMissingCharacterIsWarnedOfOncePerCharacterAndFont) {
    loadKnown();
    BitmapFont other;
    ASSERT_EQ(loadFontText(other, dir, fontDescriptorXml(knownMetricsFont()), "other.fnt"), 1);
    // Capturing starts after both loads, so only messages from the lookups are collected.
    VorlaneTest::LogCapture log;
    for (int round = 0; round < 3; ++round) {
        glyphOf("\xE2\x98\x86");  // U+2606
        glyphOf("\xE2\x98\x85");  // U+2605
        unsigned int index = 0;
        other.getGlyph(index, "\xE2\x98\x86");
        glyphOf("a");
    }
    std::vector<std::string> warnings;
    for (const auto& entry : log.entries()) {
        if (entry.severity == Vorlane::Logger::WARN) {
            warnings.push_back(entry.message);
        }
    }
    // Three rounds make nine lookups of missing characters, but just three distinct pairs of font
    // and character: two for the first font and one for the other. The same character is reported
    // again for the second font, so the record is kept per font.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("U+2606"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("U+2605"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("U+2606"), std::string::npos) << warnings[2];
    EXPECT_NE(warnings[0].find(font.getName()), std::string::npos) << warnings[0];
}

TEST_F(BitmapFontTest, MeasuringCountsAdvancesKerningAndLines) {
    loadKnown();
    struct Case {
        const char* text;
        float scale;
        Vector2 size;
    };
    // Width is that of the widest line and height is the number of lines times 20, both times the
    // scale. "a b" at scale 2 is (10 + 5 + 10) x 2 = 50 wide. Empty text has no height at all, not
    // one line. Kerning depends on order, so "VA" keeps its full 20. The literal with U+2606 is
    // split before the b because a hex escape would otherwise take that letter as another digit.
    const Case cases[] = {
        {"", 1, {0, 0}},
        {"ab", 1, {20, 20}},
        {"a b", 2, {50, 40}},
        // Kerning: (advance(A) - 2 + advance(V)) x 2.
        {"AV", 2, {36, 40}},
        {"VA", 1, {20, 20}},
        // A carriage return and a line feed are two breaks.
        {"A\r\nB", 1, {10, 60}},
        {"abc\nd", 1, {30, 40}},
        // é is one character; U+2606 has no glyph and counts nothing.
        {"\xC3\xA9", 1, {10, 20}},
        {"a\xE2\x98\x86" "b", 1, {20, 20}},
        // Text ends at its first zero byte.
        {"ab\0cd", 1, {20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Vector2 size = font.measureString(c.text, c.scale);
        EXPECT_FLOAT_EQ(size.x, c.size.x);
        EXPECT_FLOAT_EQ(size.y, c.size.y);
    }
    // The table holds C strings, which already end at the zero byte when converted. Passing the
    // length of 5 gets the zero byte and the letters behind it into measureString itself.
    EXPECT_FLOAT_EQ(font.measureString(std::string("ab\0cd", 5), 1).x, 20.0f);
}

TEST_F(BitmapFontTest, MeasuringACharacter) {
    loadKnown();
    EXPECT_EQ(font.measureCharacter('a', 2.0f), Vector2(20, 40));
    EXPECT_EQ(font.measureCharacter(' ', 1.0f), Vector2(5, 20));
    // Line breaks keep the unscaled line height.
    EXPECT_EQ(font.measureCharacter('\n', 3.0f), Vector2(0, 20));
    // A character with no glyph measures zero in both directions. Measuring does not use the
    // question mark that getGlyph would return.
    EXPECT_EQ(font.measureCharacter(0x2606, 1.0f), Vector2(0, 0));
}

}  // namespace
