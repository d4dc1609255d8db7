/*
 * Exercises ValueTweaker, a static registry of named, typed values that come from a file or from
 * setTweakableValue and can be read back as text or by type. A variable mapped to a name receives
 * the current value at once and every accepted change after that, until the mappings of its owner
 * are removed. Mapped variables and owners here are locals of the tests, so a test whose mapping
 * takes hold removes it before they go out of scope.
 */
#include "Utilities/ValueTweaker.h"

#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vorlane;

namespace {

// The registry is process-wide and never forgets a name: each test uses names of its own.

TEST(ValueTweakerTest, TweakFileFeedsValuesAndMappedVariables) {
    // A line counts only if it has exactly three parts: "BAD;int" has two and "ALSO;BAD;x;y" has
    // four, so neither name is registered. The heading line is not registered either. Type names
    // are accepted in any case, as "Float" and "color" show.
    TestSupport::TempDir dir;
    std::string path = dir.write("tweaks.txt",
                                 "name;type;value\n"
                                 "GRAVITY;Float;-9.5\n"
                                 "TINT;color;255 0 0 128\n"
                                 "BAD;int\n"
                                 "ALSO;BAD;x;y\n");
    VorlaneTest::LogCapture log;
    TestSupport::CapturedOutput out;
    ValueTweaker::loadFromFile(path);
    EXPECT_TRUE(log.contains("got elements! name[GRAVITY]  datatype[Float]  value[-9.5]\n"));
    EXPECT_FALSE(log.contains("name[BAD]"));
    // The message must go through the Logger and not straight to the program's output.
    EXPECT_EQ("", out.text());

    EXPECT_EQ(-9.5f, ValueTweaker::getTweakableValueFloat("GRAVITY"));
    EXPECT_EQ(Color(255, 0, 0, 128), ValueTweaker::getTweakableValueColor("TINT"));
    EXPECT_EQ("ERR", ValueTweaker::getTweakableValueString("BAD"));
    EXPECT_EQ("ERR", ValueTweaker::getTweakableValueString("ALSO"));
    EXPECT_EQ("ERR", ValueTweaker::getTweakableValueString("name"));

    // Only the address of the owner matters; it is the key by which the mappings are removed
    // later.
    int owner = 0;
    float gravity = 0.0f;
    ValueTweaker::mapTweakableValue("GRAVITY", &gravity, &owner);
    EXPECT_EQ(-9.5f, gravity);
    ValueTweaker::setTweakableValue("GRAVITY", 2.5f);
    EXPECT_EQ(2.5f, gravity);
    ValueTweaker::removeMappingsForOwner(&owner);
    ValueTweaker::setTweakableValue("GRAVITY", 4.0f);
    // Removing the mapping leaves the variable at its last value, 2.5, while the registry itself
    // moves on to 4.
    EXPECT_EQ(2.5f, gravity);
    EXPECT_EQ(4.0f, ValueTweaker::getTweakableValueFloat("GRAVITY"));
}

TEST(ValueTweakerTest, AFileThatCannotBeOpenedChangesNothing) {
    TestSupport::TempDir dir;
    ValueTweaker::loadFromFile(dir.file("missing.txt"));
    // The path of a folder is tried as well, since it exists but cannot be read as a tweak file.
    ValueTweaker::loadFromFile(dir.path());
    EXPECT_EQ("ERR", ValueTweaker::getTweakableValueString("name"));
}

// The first value fixes the type of a name. Here that is float, so the int 7 and the text "9"
// marked as an int are dropped without changing 1.25, while the text "3" marked as a float is
// taken. Reading as an int afterwards gives 0, not 3, because typed reads do not convert.
TEST(ValueTweakerTest, AValueOfAnotherTypeLeavesATweakableAlone) {
    ValueTweaker::setTweakableValue("TYPED_F", 1.25f);
    ValueTweaker::setTweakableValue("TYPED_F", 7);
    EXPECT_EQ(1.25f, ValueTweaker::getTweakableValueFloat("TYPED_F"));
    ValueTweaker::setTweakableValue("TYPED_F", "9", ValueTweaker::VDT_INT);
    EXPECT_EQ("1.25", ValueTweaker::getTweakableValueString("TYPED_F"));
    ValueTweaker::setTweakableValue("TYPED_F", "3", ValueTweaker::VDT_FLOAT);
    EXPECT_EQ("3", ValueTweaker::getTweakableValueString("TYPED_F"));
    EXPECT_EQ(3.0f, ValueTweaker::getTweakableValueFloat("TYPED_F"));
    // Typed reads of another type give their defaults.
    EXPECT_EQ(0, ValueTweaker::getTweakableValueInt("TYPED_F"));
    EXPECT_EQ(Color::White, ValueTweaker::getTweakableValueColor("TYPED_F"));
    Rect rect = ValueTweaker::getTweakableValueRect("TYPED_F");
    EXPECT_EQ(Vector2(0, 0), rect.upper_left);
    EXPECT_EQ(Vector2(1, 1), rect.size);
}

TEST(ValueTweakerTest, TypedValuesAreStoredInTheirTextForm) {
    ValueTweaker::setTweakableValue("FORM_V", Vector2(1.5f, -2.0f));
    ValueTweaker::setTweakableValue("FORM_C", Color(10, 20, 30, 255));
    ValueTweaker::setTweakableValue("FORM_R", Rect(1.0f, 2.0f, 3.5f, 4.0f));
    ValueTweaker::setTweakableValue("FORM_I", -42);
    ValueTweaker::setTweakableValue("FORM_F", 1.0f / 3.0f);
    EXPECT_EQ("1.5 -2", ValueTweaker::getTweakableValueString("FORM_V"));
    EXPECT_EQ(Vector2(1.5f, -2.0f), ValueTweaker::getTweakableValueVector2("FORM_V"));
    EXPECT_EQ("10 20 30 255", ValueTweaker::getTweakableValueString("FORM_C"));
    EXPECT_EQ(Color(10, 20, 30, 255), ValueTweaker::getTweakableValueColor("FORM_C"));
    EXPECT_EQ("1 2 3.5 4", ValueTweaker::getTweakableValueString("FORM_R"));
    Rect rect = ValueTweaker::getTweakableValueRect("FORM_R");
    EXPECT_EQ(Vector2(1.0f, 2.0f), rect.upper_left);
    EXPECT_EQ(Vector2(3.5f, 4.0f), rect.size);
    EXPECT_EQ("-42", ValueTweaker::getTweakableValueString("FORM_I"));
    EXPECT_EQ(-42, ValueTweaker::getTweakableValueInt("FORM_I"));
    // Six significant digits are kept, so the text of a float may stand for a slightly different
    // number than the one that was set.
    EXPECT_EQ("0.333333", ValueTweaker::getTweakableValueString("FORM_F"));
}

// Text is stored without being checked against its type, and gaps show only when it is read. "5 6"
// fills the corner of a Rect and leaves its size at 1 by 1, "1 2 3" leaves alpha at 255, and
// "many" reads as 0.
TEST(ValueTweakerTest, PartsMissingFromTheTextKeepTheirDefaults) {
    ValueTweaker::setTweakableValue("PART_V", "7", ValueTweaker::VDT_VECTOR2);
    ValueTweaker::setTweakableValue("PART_R", "5 6", ValueTweaker::VDT_RECT);
    ValueTweaker::setTweakableValue("PART_C", "1 2 3", ValueTweaker::VDT_COLOR);
    ValueTweaker::setTweakableValue("PART_I", "many", ValueTweaker::VDT_INT);
    EXPECT_EQ(Vector2(7.0f, 0.0f), ValueTweaker::getTweakableValueVector2("PART_V"));
    Rect rect = ValueTweaker::getTweakableValueRect("PART_R");
    EXPECT_EQ(Vector2(5.0f, 6.0f), rect.upper_left);
    EXPECT_EQ(Vector2(1.0f, 1.0f), rect.size);
    EXPECT_EQ(Color(1, 2, 3, 255), ValueTweaker::getTweakableValueColor("PART_C"));
    EXPECT_EQ(0, ValueTweaker::getTweakableValueInt("PART_I"));
}

// Reading a name that was never set does not fail: the text form is "ERR" and the typed reads give
// fixed defaults. No test may set NEVER_SET, or these checks would see its value.
TEST(ValueTweakerTest, UnknownNamesReadAsDefaults) {
    EXPECT_EQ("ERR", ValueTweaker::getTweakableValueString("NEVER_SET"));
    EXPECT_EQ(0, ValueTweaker::getTweakableValueInt("NEVER_SET"));
    EXPECT_EQ(0.0f, ValueTweaker::getTweakableValueFloat("NEVER_SET"));
    EXPECT_EQ(Vector2(0, 0), ValueTweaker::getTweakableValueVector2("NEVER_SET"));
    Rect rect = ValueTweaker::getTweakableValueRect("NEVER_SET");
    EXPECT_EQ(Vector2(0, 0), rect.upper_left);
    EXPECT_EQ(Vector2(1, 1), rect.size);
    EXPECT_EQ(Color::White, ValueTweaker::getTweakableValueColor("NEVER_SET"));

    int owner = 0;
    float variable = 8.0f;
    // Mapping does not create the tweakable: the variable keeps its 8 and the name still reads as
    // "ERR".
    ValueTweaker::mapTweakableValue("NEVER_SET", &variable, &owner);
    EXPECT_EQ(8.0f, variable);
    EXPECT_EQ("ERR", ValueTweaker::getTweakableValueString("NEVER_SET"));
}

// The pointer type selects the overload, and so the type that is compared with the tweakable's
// own. The message gives that type as a number, where 2 is Float.
TEST(ValueTweakerTest, MappingOfAMismatchedTypeIsReportedAndIgnored) {
    ValueTweaker::setTweakableValue("MISMATCH_F", 0.5f);
    int owner = 0;
    int number = 11;
    std::string text = "kept";
    VorlaneTest::LogCapture log;
    TestSupport::CapturedOutput out;
    ValueTweaker::mapTweakableValue("MISMATCH_F", &number, &owner);
    ValueTweaker::mapTweakableValue("MISMATCH_F", &text, &owner);
    EXPECT_TRUE(log.contains("Error!  trying to map a int to a tweakable (MISMATCH_F) with mismatched type: 2\n"));
    EXPECT_TRUE(log.contains("Error!  trying to map a string to a tweakable (MISMATCH_F) with mismatched type: 2\n"));
    EXPECT_EQ(2u, log.errorCount());
    EXPECT_EQ("", out.text());
    // A change after the refused calls shows that no mapping was kept; otherwise number or text
    // could be overwritten here.
    ValueTweaker::setTweakableValue("MISMATCH_F", 0.75f);
    EXPECT_EQ(11, number);
    EXPECT_EQ("kept", text);
}

// A second mapping by the same owner replaces the first. a1 therefore stays at "first", which it
// received when it was mapped, while a2 and b follow to "second". Once ownerA is removed, only b
// receives "third".
TEST(ValueTweakerTest, EveryOwnerHasOneVariablePerTweakable) {
    ValueTweaker::setTweakableValue("OWNERS_S", "first", ValueTweaker::VDT_STRING);
    int ownerA = 0;
    int ownerB = 0;
    std::string a1, a2, b;
    ValueTweaker::mapTweakableValue("OWNERS_S", &a1, &ownerA);
    ValueTweaker::mapTweakableValue("OWNERS_S", &a2, &ownerA);
    ValueTweaker::mapTweakableValue("OWNERS_S", &b, &ownerB);
    ValueTweaker::setTweakableValue("OWNERS_S", "second", ValueTweaker::VDT_STRING);
    EXPECT_EQ("first", a1);
    EXPECT_EQ("second", a2);
    EXPECT_EQ("second", b);
    ValueTweaker::removeMappingsForOwner(&ownerA);
    ValueTweaker::setTweakableValue("OWNERS_S", "third", ValueTweaker::VDT_STRING);
    EXPECT_EQ("second", a2);
    EXPECT_EQ("third", b);
    ValueTweaker::removeMappingsForOwner(&ownerB);
}

TEST(ValueTweakerTest, EveryTypeReachesItsMappedVariable) {
    int owner = 0;
    Vector2 vector;
    Rect rect;
    Color color;
    int number = 0;
    // The values are set before mapping because a name has to exist, with the matching type, for a
    // mapping to take hold.
    ValueTweaker::setTweakableValue("MAPPED_V", Vector2(1, 2));
    ValueTweaker::setTweakableValue("MAPPED_R", Rect(1, 2, 3, 4));
    ValueTweaker::setTweakableValue("MAPPED_C", Color(1, 2, 3, 4));
    ValueTweaker::setTweakableValue("MAPPED_I", 5);
    ValueTweaker::mapTweakableValue("MAPPED_V", &vector, &owner);
    ValueTweaker::mapTweakableValue("MAPPED_R", &rect, &owner);
    ValueTweaker::mapTweakableValue("MAPPED_C", &color, &owner);
    ValueTweaker::mapTweakableValue("MAPPED_I", &number, &owner);
    ValueTweaker::setTweakableValue("MAPPED_V", Vector2(-1, -2));
    // Set as text to show that this way also updates the mapped variable: "9 8 7 6" becomes corner
    // (9, 8) and size (7, 6).
    ValueTweaker::setTweakableValue("MAPPED_R", "9 8 7 6", ValueTweaker::VDT_RECT);
    ValueTweaker::setTweakableValue("MAPPED_C", Color(5, 6, 7, 8));
    ValueTweaker::setTweakableValue("MAPPED_I", 6);
    EXPECT_EQ(Vector2(-1, -2), vector);
    EXPECT_EQ(Vector2(9, 8), rect.upper_left);
    EXPECT_EQ(Vector2(7, 6), rect.size);
    EXPECT_EQ(Color(5, 6, 7, 8), color);
    EXPECT_EQ(6, number);
    ValueTweaker::removeMappingsForOwner(&owner);
}

// Numbers outside the known types get a name of their own instead of failing. In the other
// direction case is ignored, and an unknown word such as "colour" becomes VDT_STRING.
TEST(ValueTweakerTest, TypeNames) {
    const struct {
        int type;
        const char* name;
    } names[] = {{0, "String"}, {1, "Int"}, {2, "Float"}, {3, "Vector2"}, {4, "Rect"}, {5, "Color"}, {6, "UNSUPORTED"}};
    for (const auto& c : names) {
        EXPECT_EQ(c.name, ValueTweaker::_ValueTypeToString(c.type));
    }
    const struct {
        const char* text;
        ValueTweaker::ValueDataType type;
    } parsed[] = {{"INT", ValueTweaker::VDT_INT},         {"Float", ValueTweaker::VDT_FLOAT},
                  {"vector2", ValueTweaker::VDT_VECTOR2}, {"Rect", ValueTweaker::VDT_RECT},
                  {"COLOR", ValueTweaker::VDT_COLOR},     {"String", ValueTweaker::VDT_STRING},
                  {"colour", ValueTweaker::VDT_STRING},   {"", ValueTweaker::VDT_STRING}};
    for (const auto& c : parsed) {
        EXPECT_EQ(c.type, ValueTweaker::_StringToValueType(c.text)) << c.text;
    }
}

}  // namespace
