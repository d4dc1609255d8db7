#include "FontLoading.h"

#include "IO/FileManager.h"
#include "Text/BitmapFont.h"
#include "VorlaneTest/TestFonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Vorlane::BitmapFont;
using Vorlane::Vector2;

namespace {

// Letters advance 10, the space 5, lines are 20 high; no kerning between lower-case letters.
class TextWrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        delete Vorlane::FileManager::getInstancePtr();
        ASSERT_EQ(VorlaneTest::loadFontText(font, dir, VorlaneTest::fontDescriptorXml(VorlaneTest::knownMetricsFont())),
                  1);
    }
    void TearDown() override { delete Vorlane::FileManager::getInstancePtr(); }

    TestSupport::TempDir dir;
    BitmapFont font;
};

struct WrapCase {
    const char* text;
    float width;
    const char* wrapped;
    int lines;  // counted from 1
};

TEST_F(TextWrapTest, WordWrappingBreaksBeforeWordsThatDoNotFit) {
    const WrapCase cases[] = {
        {"aa bb", 30, "aa \nbb ", 2},
        {"aa bb", 45, "aa bb", 1},
        // A word is never broken; one wider than the line starts a new line, even the first.
        {"abcd", 30, "\nabcd ", 2},
        {"aa bb cc", 50, "aa bb \ncc ", 2},
        // A text that fits keeps its line feeds and counts them.
        {"a\nb", 50, "a\nb", 2},
        // Line feeds inside a word end its lines; what follows starts afresh.
        {"aaa bb\ncc dd", 40, "aaa \nbb\ncc dd ", 3},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        int lines = 1;
        EXPECT_EQ(font.wrapString(lines, c.text, 1.0f, c.width), c.wrapped);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(font.wrapString(c.text, 1.0f, c.width), c.wrapped);
    }
}

TEST_F(TextWrapTest, CharacterWrappingBreaksAnywhere) {
    font.setLineWrapMode(BitmapFont::WrapAtCharacter);
    const WrapCase cases[] = {
        {"abcd", 25, "ab\ncd", 2},
        // Carriage returns come out as line feeds; with a line feed they are two breaks.
        {"ab\r\ncdef", 35, "ab\n\ncde\nf", 4},
        // A text that fits keeps its carriage returns and counts nothing.
        {"a\rb", 50, "a\rb", 1},
        // Multi-byte characters stay whole.
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 25, "\xC3\xA9\xC3\xA9\n\xC3\xA9", 2},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        int lines = 1;
        EXPECT_EQ(font.wrapString(lines, c.text, 1.0f, c.width), c.wrapped);
        EXPECT_EQ(lines, c.lines);
    }
    // Any mode other than words wraps at characters.
    font.setLineWrapMode(static_cast<BitmapFont::LineWrapMode>(7));
    EXPECT_EQ(font.wrapString("abcd", 1.0f, 25), "ab\ncd");
}

TEST_F(TextWrapTest, FittingKeepsHyphenatedWordsAndBreaksAfterHyphens) {
    struct Case {
        const char* text;
        Vector2 box;
        const char* result;
    };
    const Case cases[] = {
        {"well-known", {200, 100}, "well-known"},
        {"well-known", {60, 100}, "well-\nknown "},
        // A hyphen at the end of a line does not survive.
        {"re-", {200, 100}, "re"},
        {"", {200, 100}, ""},
        {"ab\ncd", {200, 100}, "ab\ncd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float scaleOut = 0.0f;
        EXPECT_EQ(font.wrapStringInSize(scaleOut, c.text, 1.0f, c.box), c.result);
        EXPECT_FLOAT_EQ(scaleOut, 1.0f);
    }
    int lines = 5;
    float scaleOut = 0.0f;
    font.wrapStringInSize(lines, scaleOut, "well-known", 1.0f, Vector2(60, 100));
    EXPECT_EQ(lines, 5);
}

TEST_F(TextWrapTest, FittingSearchesForAScaleWhenWrappingIsNotEnough) {
    // Four lines of 20 at scale 1 in a box 50 high: the search runs between 50/80 and 1.
    const std::string text = "aaaa bbbb cccc dddd";
    const Vector2 box(45, 50);
    int lines = 1;
    font.wrapString(lines, text, 1.0f, box.x);
    ASSERT_EQ(lines, 4);
    float scaleOut = 0.0f;
    std::string fitted = font.wrapStringInSize(scaleOut, text, 1.0f, box);
    EXPECT_GT(scaleOut, 0.625f);
    EXPECT_LT(scaleOut, 1.0f);
    int fittedLines = 1;
    EXPECT_EQ(font.wrapString(fittedLines, text, scaleOut, box.x), fitted);
    float height = fittedLines * font.getLineHeight() * scaleOut;
    EXPECT_LT(std::fabs(height - box.y), 5.0f);
}

TEST_F(TextWrapTest, TheScaleSearchEndsForBoxesThatAreNotNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (Vector2 box : {Vector2(45, nan), Vector2(nan, 10), Vector2(45, -infinity), Vector2(0, 0)}) {
        float scaleOut = 0.0f;
        font.wrapStringInSize(scaleOut, "aaaa bbbb cccc dddd", 1.0f, box);
        SUCCEED();
    }
}

}  // namespace
