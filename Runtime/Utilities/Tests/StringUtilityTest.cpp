/*
 * Fixes the exact results of the string helpers: byte sizes, ASCII case handling, comparison,
 * number formatting and parsing, replacement and trimming. Most tests walk a table whose rows sit
 * on either side of a limit, where a change would show first.
 */
#include "Runtime/Utilities/StringUtility.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

TEST(StringUtilityTest, FormatBytesPicksTheUnitByMagnitude) {
    struct Case {
        int64_t bytes;
        const char* expected;
    };
    // A unit starts at half its size: 512 bytes are already 0.5 KB, and 524288 are 0.5 MB. Just
    // below a limit the rounded figure reads 512.0 of the smaller unit. GB is the largest unit and
    // has two decimals, so 5 * 2^40 bytes become 5120.00 GB.
    const Case cases[] = {
        {-1, "Unknown"},
        {0, "0 B"},
        {511, "511 B"},
        {512, "0.5 KB"},
        {1023, "1.0 KB"},
        {524287, "512.0 KB"},
        {524288, "0.5 MB"},
        {600000, "0.6 MB"},
        {536870911, "512.0 MB"},
        {536870912, "0.50 GB"},
        {int64_t(5) << 40, "5120.00 GB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatBytes(c.bytes), c.expected) << c.bytes;
    }
}

TEST(StringUtilityTest, CaseFoldingTouchesOnlyAsciiLetters) {
    // The characters @ [ ` and { lie directly beside the letter ranges in ASCII, so a limit that
    // is off by one would change them.
    EXPECT_EQ(ToLower("Assets/ÄB_Z@[`{"), "assets/Äb_z@[`{");
    EXPECT_EQ(ToUpperChar('a'), 'A');
    EXPECT_EQ(ToUpperChar('z'), 'Z');
    EXPECT_EQ(ToUpperChar('{'), '{');
    EXPECT_EQ(ToLowerChar('@'), '@');
    EXPECT_EQ(ToLowerChar('\xC4'), '\xC4');
}

TEST(StringUtilityTest, StrICmpComparesLowerCasedBytes) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"abc", "ABD", -1},
        {"LogFile", "logfile", 0},
        {"abc", "ab", 1},
        {"", "", 0},
        {"ab", "abc", -1},
        // No folding outside ASCII; high bytes compare as unsigned.
        {"\xC4", "\xE4", -1},
        {"\xC4", "a", 1},
    };
    for (const Case& c : cases) {
        int result = StrICmp(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because the table states just the sign.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
    // The size of the result is fixed as well: the difference of the lower-cased bytes, here -2.
    EXPECT_EQ(StrICmp("a", "C"), 'a' - 'c');
}

TEST(StringUtilityTest, BeginsWithComparesThePrefixBytes) {
    EXPECT_TRUE(BeginsWith("BuildPlayer-Level", "BuildPlayer-"));
    EXPECT_TRUE(BeginsWith("anything", ""));
    EXPECT_FALSE(BeginsWith("Build", "BuildPlayer"));
    // The comparison is case-sensitive, unlike StrICmp.
    EXPECT_FALSE(BeginsWith("buildplayer", "Build"));
    EXPECT_TRUE(BeginsWith(std::string("level1"), "level"));
    EXPECT_FALSE(BeginsWith(std::string("lev"), "level"));
}

TEST(StringUtilityTest, NumbersToText) {
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(FloatToString(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(FloatToString(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(FloatToString(-std::numeric_limits<float>::infinity()), "-Infinity");
    // FLT_MAX has 39 digits before the point; with the point and six decimals that makes 46
    // characters, which fit here and must come through FloatToString uncut.
    char largest[64];
    std::snprintf(largest, sizeof(largest), "%f", static_cast<double>(FLT_MAX));
    EXPECT_EQ(FloatToString(FLT_MAX), largest);
    EXPECT_EQ(FloatToString(1.5f), "1.500000");
    // 0.25 is exact in binary, so one decimal is a tie, and it goes to the even digit: 0.2, not
    // 0.3.
    EXPECT_EQ(FloatToString(0.25f, "%.1f"), "0.2");
}

TEST(StringUtilityTest, FormatStringCutsLongResults) {
    EXPECT_EQ(FormatString("%s-%d", "level", 3), "level-3");
    std::string long20000(20000, 'x');
    std::string text = FormatString("%s", long20000.c_str());
    // A long result keeps its first 10239 characters, so callers cannot count on text beyond that
    // length.
    EXPECT_EQ(text.size(), 10239u);
    EXPECT_EQ(text, long20000.substr(0, 10239));
}

TEST(StringUtilityTest, StringToIntReadsLikeAtol) {
    struct Case {
        const char* text;
        int expected;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first other character.
    // Values out of range stick to the int limits instead of wrapping. The minimum is written as a
    // subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {"42", 42},           {"  -17xyz", -17}, {"+8", 8},         {"", 0},
        {"abc", 0},           {"3.9", 3},        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringToInt(c.text), c.expected) << c.text;
    }
}

TEST(StringUtilityTest, StringToFloatSimpleStopsAtTheFirstOtherByte) {
    struct Case {
        const char* text;
        float expected;
        int consumed;
    };
    // Exponents are not read: \"1e5\" gives 1 with one character consumed. A lone sign counts as
    // consumed although the value is 0, so a count above zero does not prove that a digit was
    // found.
    const Case cases[] = {
        {"12.5", 12.5f, 4}, {"-0.25 rest", -0.25f, 5}, {"+3", 3.0f, 2}, {"1e5", 1.0f, 1},
        {"7.", 7.0f, 2},    {".5", 0.5f, 2},            {"x", 0.0f, 0},  {"-", 0.0f, 1},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the count is written even when nothing could be read.
        int consumed = -1;
        EXPECT_FLOAT_EQ(StringToFloatSimple(c.text, &consumed), c.expected) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_FLOAT_EQ(StringToFloatSimple("2.75"), 2.75f);
}

TEST(StringUtilityTest, ReplaceAllDoesNotReplaceWhatItInserted) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        size_t start;
        const char* expected;
    };
    // The search goes on behind the inserted text; otherwise replacing \"a\" with \"aa\" would not
    // end. An empty search text changes nothing. A start of 2 passes over the dot at index 1 and
    // replaces the one at 3, and a start beyond the end is harmless.
    const Case cases[] = {
        {"aaa", "a", "aa", 0, "aaaaaa"},
        {"aaa", "", "b", 0, "aaa"},
        {"a.b.c", ".", "/", 2, "a.b/c"},
        {"abab", "ab", "", 0, ""},
        {"abc", "x", "y", 0, "abc"},
        {"abc", "a", "b", 10, "abc"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ReplaceAll(text, c.find, c.replacement, c.start);
        EXPECT_EQ(text, c.expected) << c.text << " " << c.find << " -> " << c.replacement;
    }
}

TEST(StringUtilityTest, TrimAndConcat) {
    EXPECT_EQ(Trim("  x  ", " "), "x");
    EXPECT_EQ(Trim("    ", " "), "");
    EXPECT_EQ(Trim("", " "), "");
    // The second argument is a set of characters, not a sequence, and blanks inside the text stay.
    EXPECT_EQ(Trim("\t a b \t", " \t"), "a b");
    EXPECT_EQ(ConcatStrings("Managed", "/"), "Managed/");
    EXPECT_EQ(ConcatStrings("", ""), "");
}
