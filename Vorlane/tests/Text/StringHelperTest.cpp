/*
 * Pins down the exact results of the string and UTF-8 helpers, mostly through tables of input and
 * expected output. The helpers are static functions called without any set-up, so the tests can
 * run in any order. Many rows record edge cases that callers may depend on, such as text with no
 * separator, a trailing delimiter or a shift by the full width.
 */
#include "Text/StringHelper.h"
#include "Text/UTF8Helper.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

// Each delimiter closes a piece, and text after the last one forms another only if it is not
// empty. Leading and inner empty pieces are kept, but "a,b,,c," has no fifth piece, and empty text
// gives none at all.
TEST(StringHelperTest, Split) {
    typedef std::vector<std::string> Pieces;
    const struct {
        const char* text;
        Pieces pieces;
    } cases[] = {
        {"a,b,,c,", {"a", "b", "", "c"}},
        {",a", {"", "a"}},
        {"", {}},
        {"abc", {"abc"}},
        {",,", {"", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.pieces, StringHelper::split(c.text, ',')) << c.text;
    }
    // The overload with an output list appends and leaves earlier entries in place.
    Pieces out{"kept"};
    StringHelper::split("x;y", ';', out);
    EXPECT_EQ((Pieces{"kept", "x", "y"}), out);
}

// The extension runs from the dot to the end, even across a slash, so "/a.b/c" gives ".b/c". With
// no dot the whole text comes back. getPath keeps the final slash and is empty without one,
// whereas removeLastPathComponent returns such text unchanged and skips a trailing slash: "a/b/"
// becomes "a/".
TEST(StringHelperTest, ExtensionsAndPaths) {
    const struct {
        const char* path;
        const char* extension;
        const char* withoutExtension;
        const char* folder;
        const char* name;
        const char* parent;
    } cases[] = {
        {"/Textures/menu.png", ".png", "/Textures/menu", "/Textures/", "menu.png", "/Textures/"},
        {"README", "README", "README", "", "README", "README"},
        {"/a.b/c", ".b/c", "/a", "/a.b/", "c", "/a.b/"},
        {"/Levels/level1.xml", ".xml", "/Levels/level1", "/Levels/", "level1.xml", "/Levels/"},
        {"a/b/c", "a/b/c", "a/b/c", "a/b/", "c", "a/b/"},
        {"a/b/", "a/b/", "a/b/", "a/b/", "", "a/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.extension, StringHelper::getExtension(c.path));
        EXPECT_EQ(c.withoutExtension, StringHelper::removeExtension(c.path));
        EXPECT_EQ(c.folder, StringHelper::getPath(c.path));
        EXPECT_EQ(c.name, StringHelper::removePath(c.path));
        EXPECT_EQ(c.parent, StringHelper::removeLastPathComponent(c.path));
    }
    EXPECT_EQ("/Textures/menu.ver", StringHelper::changeExtension("/Textures/menu.png", ".ver"));
    // Exactly one slash joins the parts, whether both or neither bring their own. An empty first
    // part still gets the slash, which makes the result "/x".
    EXPECT_EQ("Data/x.txt", StringHelper::appendPath("Data/", "/x.txt"));
    EXPECT_EQ("Data/x.txt", StringHelper::appendPath("Data", "x.txt"));
    EXPECT_EQ("/x", StringHelper::appendPath("", "x"));
    EXPECT_TRUE(StringHelper::stringContains("level12", "l1"));
    EXPECT_EQ("mixed case", StringHelper::toLower("MiXeD CASE"));
}

TEST(StringHelperTest, LineEndings) {
    EXPECT_EQ("line", StringHelper::cleanLineEnding("line\r"));
    // The final carriage return is removed only if it is the sole one; text with an earlier one
    // stays as it is.
    EXPECT_EQ("a\rb\r", StringHelper::cleanLineEnding("a\rb\r"));
    EXPECT_EQ("plain", StringHelper::cleanLineEnding("plain"));
}

TEST(StringHelperTest, Numbers) {
    EXPECT_EQ("-12", StringHelper::intToStr(-12));
    EXPECT_EQ("4000000000", StringHelper::uIntToStr(4000000000u));
    EXPECT_EQ("12.3", StringHelper::floatToStr(12.34f, 1));
    // Without a precision eight decimals are printed, which exposes the nearest float to 12.34.
    EXPECT_EQ("12.34000015", StringHelper::floatToStr(12.34f));
    // The prefix selects the base: "0x1F" is 16 + 15 = 31 and "010" is octal 8. Parsing stops at
    // the first character that does not fit, and text with no number gives 0.
    const struct {
        const char* text;
        int value;
    } ints[] = {{"0x1F", 31}, {"010", 8}, {"42abc", 42}, {"-7", -7}, {"abc", 0}, {"", 0}};
    for (const auto& c : ints) {
        EXPECT_EQ(c.value, StringHelper::strToInt(c.text)) << c.text;
    }
    EXPECT_EQ(2.5f, StringHelper::strToFloat(" 2.5x"));
    EXPECT_EQ(0.0f, StringHelper::strToFloat("none"));
    // The minus sign counts as a digit place, so -42 needs 3.
    EXPECT_EQ(3, StringHelper::numDigits<int>(-42));
    EXPECT_EQ(1, StringHelper::numDigits<int>(0));
    EXPECT_EQ(10, StringHelper::numDigits(4000000000u));
}

// A percent sign and the letter after it are replaced by the first property, in key order, whose
// key starts with that letter; "%n" thus takes "name" and not "number". If no key fits, only the
// percent sign is dropped, and one at the end of the text disappears.
TEST(StringHelperTest, PlaceholderFormatting) {
    PropertyList properties;
    properties.setValueForKey("s", Property(3));
    PropertyList seven;
    seven.setValueForKey("s", Property(7));
    PropertyList several;
    several.setValueForKey("name", Property(std::string("Ana")));
    several.setValueForKey("number", Property(2));  // "name" comes first in key order
    const struct {
        const char* text;
        const PropertyList* properties;
        const char* expected;
    } cases[] = {
        {"You have %s stars", &properties, "You have 3 stars"},
        {"100%", &properties, "100"},
        {"%sx", &seven, "7x"},
        {"s%s", &seven, "s7"},
        {"%q and %n", &several, "q and Ana"},
        {"no placeholders", &several, "no placeholders"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, StringHelper::formatString(c.text, *c.properties)) << c.text;
    }
}

// The count comes from the lead byte alone. Continuation bytes (0x80 to 0xBF) and values from 0xF8
// up give 0, so a caller that advances by the count must handle zero or it would never move on.
TEST(UTF8HelperTest, CodeByteCounts) {
    const struct {
        unsigned char byte;
        int count;
    } cases[] = {{0x41, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC3, 2}, {0xE2, 3},
                 {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFF, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.count, UTF8Helper::getNumCodeBytes(c.byte)) << int(c.byte);
    }
}

// The payload bits of each byte are joined. For the euro sign these are 0x2, 0x02 and 0x2C, giving
// 0x2000 + 0x80 + 0x2C = 0x20AC.
TEST(UTF8HelperTest, DecodesSequences) {
    const unsigned char euro[] = {0xE2, 0x82, 0xAC};
    const unsigned char eAcute[] = {0xC3, 0xA9};
    const unsigned char emoji[] = {0xF0, 0x9F, 0x98, 0x80};
    const unsigned char letter[] = {'A'};
    EXPECT_EQ(0x20ACu, UTF8Helper::decimalForUTF8Bytes(euro, 3));
    EXPECT_EQ(0xE9u, UTF8Helper::decimalForUTF8Bytes(eAcute, 2));
    EXPECT_EQ(0x1F600u, UTF8Helper::decimalForUTF8Bytes(emoji, 4));
    EXPECT_EQ(0x41u, UTF8Helper::decimalForUTF8Bytes(letter, 1));
    // A length above four bytes is rejected with 0.
    EXPECT_EQ(0u, UTF8Helper::decimalForUTF8Bytes(emoji, 5));
}

TEST(UTF8HelperTest, Shifts) {
    EXPECT_EQ(0x100u, UTF8Helper::shiftBits(1, 8, UTF8Helper::SHIFT_LEFT));
    EXPECT_EQ(0x1u, UTF8Helper::shiftBytes(0x100, 1, UTF8Helper::SHIFT_RIGHT));
    // C++ leaves a shift by the full width of the type undefined, so the helper has to treat 32
    // bits or 4 bytes as a case of its own and return 0.
    EXPECT_EQ(0u, UTF8Helper::shiftBits(1, 32, UTF8Helper::SHIFT_LEFT));
    EXPECT_EQ(0u, UTF8Helper::shiftBytes(0xFFFFFFFFu, 4, UTF8Helper::SHIFT_RIGHT));
    // 7 is neither direction, and the value comes back unshifted.
    EXPECT_EQ(5u, UTF8Helper::shiftBits(5, 3, 7));
}

}  // namespace
