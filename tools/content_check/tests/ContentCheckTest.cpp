/*
 * Checks the content checker by running it on a small game made in temporary folders: one source
 * file, a content tree that satisfies it, and a names table for names built at run time. Fixture
 * writes that complete state, and most tests then remove, replace or add a file before check()
 * runs over both folders. The outcome is judged by the text of the report's missing and errors
 * lines. The tests of table lines and of expansion need no folders and call those functions
 * directly.
 */
#include "ContentCheck.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using ContentCheck::NamesTable;
using ContentCheck::Report;
using TestSupport::TempDir;

namespace {

const char* const kTable =
    "call text getString 1\n"
    "call sound playSoundFromGroup 1\n"
    "call file getTexture 1\n"
    "text ITEM_NAME_ => ITEM_NAME_{} 0-2\n"
    "file /Textures/coal_ => /Textures/coal_{02}.png 1-2\n"
    "sound kBase + fluid => {} 50-51\n"
    "ignore /metaTemp.xml\n";

// A game source that asks for one name of each kind, a name built at run time of each kind,
// and names in comments, in a conditional and behind a variable.
const char* const kSource =
    "const int kClickSound = 140;\n"
    "const int kBase = 50;\n"
    "// getString(\"IN_A_COMMENT\") and \"/Textures/commented.png\" are not asked for\n"
    "void f(int fluid, int group, bool b) {\n"
    "    show(\"/Textures/ui_atlas.imagelist\");\n"
    "    label(TextManager::getString(b ? \"GO\" : \"LEVEL\"));\n"
    "    label(TextManager::getString(\"ITEM_NAME_\" + std::to_string(fluid)));\n"
    "    sounds->playSoundFromGroup(kClickSound, 1.0f, 1.0f);\n"
    "    sounds->playSoundFromGroup(group, 1.0f, 1.0f);\n"
    "    sounds->playSoundFromGroup(kBase + fluid, 1.0f, 1.0f);\n"
    "    load(\"/Textures/coal_\" + std::to_string(fluid) + \".png\");\n"
    "    save(\"/metaTemp.xml\");\n"
    "    manager->getTexture(\"plain.png\", callback);\n"
    "    manager->getTexture(name + \"_lighting.png\", callback);\n"
    "}\n";

// Starts complete, so that one change accounts for one missing name. A name added to kSource needs
// its file, key or group here, or the tests that count missing names fail.
struct Fixture {
    TempDir sources, content;
    NamesTable table;

    Fixture() {
        std::vector<std::string> errors;
        table = ContentCheck::readNamesTable(kTable, errors);
        EXPECT_TRUE(errors.empty());
        sources.write("Screens/Screen.cpp", kSource);
        // UI/ and a.png join to UI/a.png, the name under which the sprite below looks for its
        // frame. The list also names its own picture, so ui_atlas.png has to be staged as well.
        content.write("Textures/ui_atlas.imagelist",
                      "<ImageList file=\"/Textures/ui_atlas.png\" imgSize=\"8 8\" textureBasePath=\"UI/\">\n"
                      "  <Image name=\"a.png\" rect=\"0 0 4 4\" offset=\"0 0\"/>\n</ImageList>\n");
        content.write("Textures/ui_atlas.png", "png");
        content.write("Textures/coal_01.png", "png");
        content.write("Textures/coal_02.png", "png");
        content.write("plain.png", "png");
        content.write("Sprites/s.sprite",
                      "<Sprite><Animation name=\"a\" textureBasePath=\"UI/\" atlas=\"/Textures/ui_atlas.imagelist\">"
                      "<Frame name=\"a.png\"/></Animation></Sprite>\n");
        content.write("Data/SN_Test.xml", "<Widgets texturePath=\"/Textures/UI/\">\n  <Widget type=\"WT_PUSH_BUTTON\" "
                                          "texNormalName=\"button.png\" text=\"PLAY\"/>\n</Widgets>\n");
        content.write("Textures/UI/button.png", "png");
        // The first column holds the keys: GO and LEVEL from the two branches of the conditional,
        // ITEM_NAME_0 to ITEM_NAME_2 from the text rule, and PLAY from the layout.
        content.write("Script/CD.txt", "TEXT_ID\tenglish\t\nGO\tGo!\t\nLEVEL\tLevel\t\nITEM_NAME_0\tA\t\n"
                                       "ITEM_NAME_1\tB\t\nITEM_NAME_2\tC\t\nPLAY\tPlay\t\n");
        content.write("Audio/sounds.xml", "<SoundList><Group id=\"140\"></Group><Group id=\"50\"></Group>"
                                          "<Group id=\"51\"></Group></SoundList>\n");
    }

    // The fixture writes no none.db; kTable has no query lines, so no expected name depends on a
    // database.
    Report check() { return ContentCheck::run({sources.path()}, content.path(), content.file("none.db"), table); }
};

bool reports(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(ContentCheckTest, WholeContentHasNothingMissing) {
    Fixture fixture;
    const Report report = fixture.check();
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list. The lower bound on checked catches a run that finds nothing missing because it
    // collected too little.
    EXPECT_TRUE(report.missing.empty()) << report.missing.front();
    // names: 1 list + the list's picture + 2 coal + 2 frames' atlas names + 2 keys + 3 items + 3 groups
    EXPECT_GE(report.checked, 12u);
}

TEST(ContentCheckTest, EachRemovedNameIsReportedWithWhereItWasAsked) {
    // Where the source file asks, expected stops after "asked at", since the line has its own
    // test; for content files it gives the whole place. A missing sprite frame is written as the
    // atlas, a #, and the base path joined to the frame.
    const struct {
        const char* removed;
        const char* replacement;  // what the file holds instead, or nullptr to remove it
        const char* expected;
    } cases[] = {
        {"Textures/ui_atlas.imagelist", nullptr, "file /Textures/ui_atlas.imagelist (asked at "},
        {"Textures/ui_atlas.png", nullptr, "file /Textures/ui_atlas.png (asked at /Textures/ui_atlas.imagelist)"},
        {"Textures/coal_02.png", nullptr, "file /Textures/coal_02.png (asked at "},
        {"plain.png", nullptr, "file /plain.png (asked at "},
        {"Script/CD.txt", "TEXT_ID\t\nGO\tGo\t\nITEM_NAME_0\t\nITEM_NAME_1\t\nITEM_NAME_2\t\nPLAY\t\n",
         "text LEVEL (asked at "},
        {"Script/CD.txt", "TEXT_ID\t\nGO\tGo\t\nLEVEL\t\nITEM_NAME_0\t\nITEM_NAME_2\t\nPLAY\t\n",
         "text ITEM_NAME_1 (asked at "},
        {"Script/CD.txt", "TEXT_ID\t\nGO\tGo\t\nLEVEL\t\nITEM_NAME_0\t\nITEM_NAME_1\t\nITEM_NAME_2\t\n",
         "text PLAY (asked at /Data/SN_Test.xml)"},
        {"Textures/UI/button.png", nullptr, "file /Textures/UI/button.png (asked at /Data/SN_Test.xml)"},
        {"Audio/sounds.xml", "<SoundList><Group id=\"50\"/><Group id=\"51\"/></SoundList>", "sound 140 (asked at "},
        {"Audio/sounds.xml", "<SoundList><Group id=\"140\"/><Group id=\"50\"/></SoundList>", "sound 51 (asked at "},
        {"Sprites/s.sprite",
         "<Sprite><Animation textureBasePath=\"UI/\" atlas=\"/Textures/ui_atlas.imagelist\"><Frame name=\"b.png\"/>"
         "</Animation></Sprite>",
         "file /Textures/ui_atlas.imagelist#UI/b.png (asked at /Sprites/s.sprite)"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, or the damage of earlier cases would add to the missing
        // names.
        Fixture fixture;
        if (c.replacement) {
            fixture.content.write(c.removed, c.replacement);
        } else {
            std::remove(fixture.content.file(c.removed).c_str());
        }
        const Report report = fixture.check();
        // One line is expected even for the image list, which both the source and the sprite name,
        // so a repeated request must be reported once. A failed ASSERT leaves the test function,
        // so missing[0] is not read from an empty list and the later cases do not run.
        ASSERT_EQ(report.missing.size(), 1u) << c.removed;
        EXPECT_NE(report.missing[0].find(c.expected), std::string::npos) << report.missing[0];
    }
}

TEST(ContentCheckTest, SourceNamesCarryTheirLine) {
    Fixture fixture;
    std::remove(fixture.content.file("Textures/ui_atlas.imagelist").c_str());
    const Report report = fixture.check();
    ASSERT_EQ(report.missing.size(), 1u);
    // The list is named on the fifth line of kSource, counting the comment line above it.
    EXPECT_NE(report.missing[0].find("Screens/Screen.cpp:5)"), std::string::npos) << report.missing[0];
}

TEST(ContentCheckTest, NamesBuiltAtRunTimeWithoutARangeAreErrors) {
    Fixture fixture;
    // kTable has a rule for kBase + fluid but none for kBase + i, so the second expression counts
    // as unexpanded although the constant is the same.
    fixture.sources.write("Other.cpp",
                          "void g(int i) { TextManager::getString(\"NEW_KEY_\" + std::to_string(i));\n"
                          "  play(\"/Audio/tune_%d.wav\"); sounds->playSoundFromGroup(kBase + i, 1, 1); }\n");
    const Report report = fixture.check();
    EXPECT_TRUE(reports(report.errors, "Other.cpp:1: text key \"NEW_KEY_\""));
    EXPECT_TRUE(reports(report.errors, "Other.cpp:2: file name \"/Audio/tune_%d.wav\""));
    EXPECT_TRUE(reports(report.errors, "Other.cpp:2: sound group \"kBase + i\""));
}

TEST(ContentCheckTest, TableLinesThatDoNotParseAreErrors) {
    // In order: a pattern without a placeholder, a rule without values, a range that runs
    // backwards, an unknown kind, a function name with parentheses, and a line that starts with no
    // known word.
    const char* const lines[] = {"text ITEM_ => ITEM_ 0-2", "file /a => /a{}.png", "sound x => {} 5-2",
                                 "query texts SELECT 1", "call sound play(1) 1", "nonsense"};
    for (const char* line : lines) {
        std::vector<std::string> errors;
        ContentCheck::readNamesTable(line, errors);
        EXPECT_EQ(errors.size(), 1u) << line;
    }
}

TEST(ContentCheckTest, ExpansionPadsNumbersToTheGivenWidthAndTakesWordsAsTheyAre) {
    // Width 2 pads 1 to 01, leaves 10 alone and does not cut 100; the word goes in unpadded, after
    // the numbers.
    const ContentCheck::Expansion expansion{"collectible_{02}.png", {1, 10, 100}, {"ko"}};
    EXPECT_EQ(ContentCheck::expand(expansion), (std::vector<std::string>{"collectible_01.png", "collectible_10.png",
                                                                        "collectible_100.png", "collectible_ko.png"}));
}

}  // namespace

namespace {

// Text keys that reach the call through a constant, a variable or a table of constants are
// asked for where they are written.
TEST(ContentCheckTest, TextKeysPassedThroughVariablesAndConstantsAreAskedFor) {
    Fixture fixture;
    fixture.sources.write("Keys.cpp",
                          "namespace { const char* const kTitle = \"TITLE_KEY\";\n"
                          "const char* const kRows[] = {\"ROW_ONE\", \"ROW_TWO\"}; }\n"
                          "void h(bool b, int i) {\n"
                          "    const char* key = b ? \"KEY_A\" : \"KEY_B\";\n"
                          "    label(TextManager::getString(kTitle));\n"
                          "    label(TextManager::getString(key));\n"
                          "    label(TextManager::getString(kRows[i]));\n"
                          "    if (key == \"NOT_A_KEY\") {}\n"
                          "}\n");
    // None of these keys is in the fixture's CD.txt, so a key that the check picks up shows in
    // missing.
    const Report report = fixture.check();
    for (const char* key : {"TITLE_KEY", "KEY_A", "KEY_B", "ROW_ONE", "ROW_TWO"}) {
        EXPECT_TRUE(reports(report.missing, std::string(key) + " (asked at ")) << key;
    }
    EXPECT_TRUE(reports(report.missing, "Keys.cpp:1)"));
    EXPECT_FALSE(reports(report.missing, "NOT_A_KEY"));
}

}  // namespace
