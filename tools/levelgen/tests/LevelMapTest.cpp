/*
 * Feeds short level texts to buildLevel and checks what comes back: an image with one pixel per
 * map cell, an XML metafile for what the header lines declare, or an error message. Each test
 * passes in its own Level and error string, so no state carries over between tests. The last test
 * checks the table of material characters that the map rows are written in.
 */
#include "LevelGen/LevelMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string pixel(const ContentTools::RgbaImage& image, unsigned int x, unsigned int y) {
    // Four bytes per pixel, row after row: in a picture 3 wide, pixel (2,1) starts at byte (1 * 3
    // + 2) * 4 = 20. Widening y first keeps the product from wrapping in unsigned int.
    const unsigned char* p = &image.pixels[(size_t(y) * image.width + x) * 4];
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
           std::to_string(p[3]);
}

TEST(LevelMapTest, RowsBecomePaletteColoursAndMarksBecomeEmptyCells) {
    LevelGen::Level level;
    std::string error;
    ASSERT_TRUE(LevelGen::buildLevel("object D drain spout basic_drain\nmap\n#rD\n@\n", level, error)) << error;
    // ASSERT rather than EXPECT: with another size, the pixel reads below could run past the
    // buffer.
    ASSERT_EQ(level.image.width, 3u);
    ASSERT_EQ(level.image.height, 2u);
    EXPECT_EQ(pixel(level.image, 0, 0), "112,91,49,255");
    EXPECT_EQ(pixel(level.image, 1, 0), "71,71,71,255");
    EXPECT_EQ(pixel(level.image, 2, 0), "255,255,255,255");
    EXPECT_EQ(pixel(level.image, 0, 1), "255,234,0,255");
    // The short row is padded with empty cells.
    EXPECT_EQ(pixel(level.image, 2, 1), "255,255,255,255");
    // The mark D stands third in the first row, so its cell is 2,0: column before row, both
    // counted from 0.
    EXPECT_NE(level.metafile.find("<Object name=\"drain\">\n    <GridLocation value=\"2,0\"/>"), std::string::npos)
        << level.metafile;
    EXPECT_NE(level.metafile.find("<Property name=\"Filename\" value=\"/Objects/basic_drain.hs\"/>"),
              std::string::npos);
}

TEST(LevelMapTest, HeaderGivesPropertiesRoomsRegionsAndLocationsInOrder) {
    LevelGen::Level level;
    std::string error;
    // A dash leaves its field out of the metafile, and quotes keep the spaces of a value together.
    const std::string text =
        "# comment\n"
        "object 3,4;at:1.5,2.5 - - - Note=\"a & b\"\n"
        "room at:2,3\n"
        "level BonusLevel 1\n"
        "region 0,0 1,1 FluidType=steam InitialVelocity=\"0 10\"\n"
        "map\n"
        "..\n";
    ASSERT_TRUE(LevelGen::buildLevel(text, level, error)) << error;
    // Compares the whole text, so a change in order, indentation or escaping fails here.
    EXPECT_EQ(level.metafile,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Objects>\n"
              "  <Object>\n    <GridLocation value=\"3,4\"/>\n    <AbsoluteLocation value=\"1.5 2.5\"/>\n"
              "    <Properties>\n      <Property name=\"Note\" value=\"a &amp; b\"/>\n    </Properties>\n  </Object>\n"
              "  <Room>\n    <AbsoluteLocation value=\"2 3\"/>\n  </Room>\n"
              "  <Properties>\n    <Property name=\"BonusLevel\" value=\"1\"/>\n  </Properties>\n"
              "  <Region tlCell=\"0,0\" brCell=\"1,1\">\n    <Properties>\n"
              "      <Property name=\"FluidType\" value=\"steam\"/>\n"
              "      <Property name=\"InitialVelocity\" value=\"0 10\"/>\n    </Properties>\n  </Region>\n"
              "</Objects>\n");
}

TEST(LevelMapTest, MistakesAreReportedWithTheirLine) {
    // Lines count from 1 but columns from 0: q is the second character of its row, hence column 1.
    // A misused mark is reported at its object line, not at the row.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"map\n#q\n", "line 2: 'q' in column 1 is no material"},
        {"object D - - -\nmap\n..\n", "line 1: mark D must stand once in the map, stands 0 times"},
        {"object D - - -\nmap\nDD\n", "line 1: mark D must stand once in the map, stands 2 times"},
        {"objekt 1,1 - - -\nmap\n.\n", "line 1: unknown directive \"objekt\""},
        {"object 1,1 - - - NoEquals\nmap\n.\n", "line 1: \"NoEquals\" is not Key=Value"},
        {"level Name \"open\nmap\n.\n", "line 1: a quote is not closed"},
        {"level Name x\n", "the map has no rows (a line \"map\" and then the rows)"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot match.
        LevelGen::Level level;
        std::string error;
        EXPECT_FALSE(LevelGen::buildLevel(c.text, level, error)) << c.text;
        EXPECT_EQ(error, c.message);
    }
}

TEST(LevelMapTest, EveryMaterialHasItsOwnCharacter) {
    std::string row;
    for (int material = 0; material < 13; ++material) {
        row += LevelGen::materialChar(material);
    }
    // The position is the material number: '.' is 0, '@' is 7, 'm' is 12. A new material needs the
    // loop bound raised as well as its character added here.
    EXPECT_EQ(row, ".#rhsac@xwlvm");
}

}  // namespace
