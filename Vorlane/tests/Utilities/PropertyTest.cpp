/*
 * Checks how Property stores a typed value, writes it as text and reads it back, and how
 * PropertyList maps names to such values. A typed Property answers only its own reader, while one
 * built from text is parsed by whichever reader is called. The list tests then cover when a lookup
 * inserts, when it returns null and when it stops the program.
 */
#include "Utilities/PropertyList.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

TEST(PropertyTest, TextFormsOfEachSetter) {
    struct Case {
        Property property;
        int tag;
        const char* text;
    };
    const Case cases[] = {
        {Property(42), 1, "42"},
        {Property(0.5f), 2, "0.5"},
        {Property(1e-07f), 2, "1e-07"},
        {Property(1234567.0f), 2, "1.23457e+06"},
        {Property(Vector2(1.5f, -2.0f)), 3, "1.5 -2"},
        {Property(Rect(1, 2, 3, 4)), 4, "1 2 3 4"},
        {Property(Color(255, 128, 0, 255)), 5, "255 128 0 255"},
        {Property(AABB(Vector2(0, 1), Vector2(2, 3))), 6, "0 1 2 3"},
        {Property(std::string("hello")), 0, "hello"},
        {Property(), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.tag, c.property.getType());
        EXPECT_EQ(c.text, c.property.asString());
    }
}

// No conversion takes place between typed values: the int 42 read as a float gives 0, not 42. Rect
// and AABB default to a unit box rather than an empty one.
TEST(PropertyTest, ReadersOfAnotherTypeGiveTheirDefault) {
    Property fromInt(42);
    EXPECT_EQ(0.0f, fromInt.asFloat());
    EXPECT_EQ(42, fromInt.asInt());
    Property fromFloat(2.5f);
    EXPECT_EQ(0, fromFloat.asInt());
    EXPECT_EQ(Vector2::Zero, fromFloat.asVector2());
    EXPECT_EQ(Color::White, fromFloat.asColor());
    Rect rect = fromFloat.asRect();
    EXPECT_EQ(Vector2(0, 0), rect.upper_left);
    EXPECT_EQ(Vector2(1, 1), rect.size);
    AABB box = fromInt.asAABB();
    EXPECT_EQ(Vector2(1, 1), box.max);
    EXPECT_EQ(1, box.valid);
}

TEST(PropertyTest, PlainTextParsesWithAnyReader) {
    Property text(std::string("2.5"));
    EXPECT_EQ(2, text.asInt());
    EXPECT_EQ(2.5f, text.asFloat());

    // Leading blanks are skipped and the one number fills x. The parts that are missing keep the
    // defaults, so y stays 0 and the size stays 1 by 1.
    Rect rect = Property(std::string(" 7")).asRect();
    EXPECT_EQ(Vector2(7, 0), rect.upper_left);
    EXPECT_EQ(Vector2(1, 1), rect.size);

    AABB box = Property(std::string("junk")).asAABB();
    EXPECT_EQ(1, box.valid);
    EXPECT_EQ(Vector2(0, 0), box.min);

    EXPECT_EQ(Color(255, 128, 0, 255), Property(Color(255, 128, 0, 255)).asColor());
    EXPECT_EQ(Vector2(3, 0), Property(std::string("3")).asVector2());
}

// Text that is parsed starts from opaque black, not from the white that a Property of another type
// gives. Channels are clamped to 0..255, so "300 -4 5 6" reads as 255, 0, 5, 6.
TEST(PropertyTest, ColorTextWithMissingChannelsGivesZeroAndOpaque) {
    struct Case {
        const char* text;
        Color expected;
    };
    const Case cases[] = {
        {"10 20", Color(10, 20, 0, 255)},
        {"", Color(0, 0, 0, 255)},
        {"1 2 3", Color(1, 2, 3, 255)},
        {"300 -4 5 6", Color(255, 0, 5, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, Property(std::string(c.text)).asColor());
    }
}

TEST(PropertyListTest, LookupInsertAndReplace) {
    PropertyList list;
    EXPECT_EQ(nullptr, list.getValueForKey("missing"));
    EXPECT_EQ(0u, list.size());
    // The non-const operator[] inserts an empty Property for a new name, whereas getValueForKey
    // above left the size at 0.
    list["added"];
    EXPECT_EQ(1u, list.size());
    EXPECT_TRUE(list.keyExists("added"));

    list.setValueForKey("n", Property(1));
    list.setValueForKey("n", Property(2));
    EXPECT_EQ(2u, list.size());
    EXPECT_EQ(2, list.getValueForKey("n")->asInt());

    list.removeValueForKey("added");
    list.removeValueForKey("never there");
    EXPECT_EQ(1u, list.size());

    PropertyList copy(list);
    copy["n"].setValue(5);
    EXPECT_EQ(2, list["n"].asInt());

    std::string order;
    list.setValueForKey("B", Property(0));
    list.setValueForKey("a", Property(0));
    for (PropertyList::const_iterator it = list.begin(); it != list.end(); ++it) {
        order += it->first;
    }
    // Names are ordered by character code, so "B" (66) comes before "a" (97) and "n" (110).
    EXPECT_EQ("Ban", order);
}

TEST(PropertyListDeathTest, ConstLookupOfAMissingNameStops) {
    const PropertyList list;
    // A const list cannot insert the name, so the lookup asserts. The pattern is a regular
    // expression, hence the escaped parentheses.
    EXPECT_DEATH((void)list["missing"], "mPropertyMap.find\\(key\\) != mPropertyMap.end\\(\\)");
}

}  // namespace
