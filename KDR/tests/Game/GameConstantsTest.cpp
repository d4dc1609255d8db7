/*
 * Pins the constant tables and the small conversion helpers that are looked up by enum value or by
 * position, so an edit that shifts, drops or retypes a row fails here. There is no fixture: the
 * tests call the free functions and read the tables directly and write to none of them, so they
 * can run in any order. Several loops run up to the tables' own size constants, which means a
 * newly added row is checked without touching the test. The remaining tests compare chosen rows
 * with literal values.
 */
#include "GameConstants.h"

#include "Text/StringHelper.h"

#include <gtest/gtest.h>

#include <string>

using namespace CascadoriaConstants;
using Vorlane::Color;

namespace {

// The fluid and its dryness come from two separate calls on the same name. "DryMud" and "mud" both
// give FT_Mud, and only stringToDryness tells them apart, with 1 against 0.
TEST(GameConstantsTest, FluidNamesConvertWithoutRegardToCase) {
    const struct {
        const char* name;
        FluidType fluid;
        float dryness;
    } cases[] = {
        {"rodur", FT_Rodur, 0.0f},
        {"RODUR", FT_Rodur, 0.0f},
        {"ContaminatedWater", FT_Contaminated, 0.0f},
        {"lava", FT_Lava, 0.0f},
        {"Ooze", FT_Lava, 0.0f},
        {"STEAM", FT_Steam, 0.0f},
        {"mud", FT_Mud, 0.0f},
        {"wetmud", FT_Mud, 0.0f},
        {"DryMud", FT_Mud, 1.0f},
        // Only "contaminatedwater" names contaminated water; anything unknown is water.
        {"poison", FT_Rodur, 0.0f},
        {"contaminated", FT_Rodur, 0.0f},
        {"", FT_Rodur, 0.0f},
        {"dry mud", FT_Rodur, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.fluid, stringToFluidType(c.name)) << c.name;
        EXPECT_EQ(c.dryness, stringToDryness(c.name)) << c.name;
    }
}

// Parsing ignores case but not spacing: "LostLevels" is recognised, while "lost levels" falls back
// to SL_Tobble just as the empty name does.
TEST(GameConstantsTest, StorylineNamesConvertBothWays) {
    const struct {
        const char* name;
        StorylineType storyline;
    } names[] = {
        {"tobble", SL_Tobble},   {"Bartle", SL_Bartle},        {"LostLevels", SL_LostLevels},
        {"mystery", SL_Mystery}, {"lost levels", SL_Tobble},   {"", SL_Tobble},
    };
    for (const auto& n : names) {
        EXPECT_EQ(n.storyline, strToStoryline(n.name)) << n.name;
    }
    // Round trip: the text written for a storyline must parse back to the same value, as
    // SL_LostLevels does by way of "lostlevels". The loop relies on the enumerators being
    // consecutive from SL_Tobble to SL_Mystery.
    for (int s = SL_Tobble; s <= SL_Mystery; ++s) {
        StorylineType storyline = static_cast<StorylineType>(s);
        EXPECT_EQ(storyline, strToStoryline(storyLineToStr(storyline))) << s;
    }
    EXPECT_EQ("lostlevels", storyLineToStr(SL_LostLevels));
    // Values just outside the enumerators, on either side, get the name of the same storyline that
    // strToStoryline falls back to.
    EXPECT_EQ("tobble", storyLineToStr(static_cast<StorylineType>(4)));
    EXPECT_EQ("tobble", storyLineToStr(static_cast<StorylineType>(-1)));
}

TEST(GameConstantsTest, OnlyMusicGroupsTwoFourAndSevenAreLevelMusic) {
    // The range starts below zero and runs past seven, so the neighbours of each accepted group
    // are checked as well as the groups themselves.
    for (int group = -1; group <= 12; ++group) {
        EXPECT_EQ(group == 2 || group == 4 || group == 7, _musicGroupIsLevelMusic(group)) << group;
    }
}

// Alpha plays no part in the distance. The differences are kept as int because they can be
// negative before squaring: (0, 0, 0) against (3, 4, 0) gives 9 + 16 = 25.
int squaredDistance(const Color& a, const Color& b) {
    int r = a.r - b.r;
    int g = a.g - b.g;
    int bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}

// Looking up a palette entry's own colour finds distance zero, and ties keep the lower index. If
// rows 3 and 7 shared a colour, the search for row 7 would return 3 and fail, so palette colours
// have to stay unique.
TEST(GameConstantsTest, EveryPaletteColourIsItsOwnMaterial) {
    for (int material = 0; material < NumColorsInLevelEditorPalette; ++material) {
        int index = -1;
        Color::getClosestColor(LevelEditorPalette[material], index, LevelEditorPalette, NumColorsInLevelEditorPalette);
        EXPECT_EQ(material, index);
        EXPECT_EQ(255, LevelEditorPalette[material].a);
    }
}

TEST(GameConstantsTest, LevelImageColoursMapToTheNearestMaterialAndTiesKeepTheLowerIndex) {
    const struct {
        Color pixel;
        int material;
        // The other palette entry at the same distance, -1 when the nearest is alone.
        int tiedWith;
    } cases[] = {
        {Color(0, 0, 0, 255), MT_RockShadow, -1},
        {Color(250, 250, 250, 0), MT_Empty, -1},
        {Color(110, 95, 50, 255), MT_Dirt, -1},
        {Color(255, 230, 10, 255), MT_Solid, -1},
        {Color(16, 87, 39, 255), MT_RockShadow, MT_Algae},
        {Color(5, 99, 183, 255), MT_SpawnRodur, MT_SpawnSteam},
        {Color(19, 84, 6, 255), MT_RockShadow, MT_SpawnMud},
    };
    for (const auto& c : cases) {
        // Starting from -1, which is no palette row, means the check below cannot pass on an index
        // that the search left unset.
        int index = -1;
        Color::getClosestColor(c.pixel, index, LevelEditorPalette, NumColorsInLevelEditorPalette);
        EXPECT_EQ(c.material, index) << int(c.pixel.r) << " " << int(c.pixel.g) << " " << int(c.pixel.b);
        // Confirms that the tie is real. If a palette edit moves one of the two colours, this
        // fails instead of leaving a case that no longer exercises the tie rule.
        if (c.tiedWith >= 0) {
            EXPECT_EQ(squaredDistance(c.pixel, LevelEditorPalette[c.material]),
                      squaredDistance(c.pixel, LevelEditorPalette[c.tiedWith]));
        }
    }
}

// The row number and the record's type field must agree, so the order of FluidDescriptions and the
// order of the FT_ enumerators can only be changed together.
TEST(GameConstantsTest, EachFluidRecordDescribesItsOwnType) {
    for (int fluid = 0; fluid < FT_Size; ++fluid) {
        const FluidDescription& description = FluidDescriptions[fluid];
        EXPECT_EQ(fluid, description.type);
        EXPECT_EQ(H_DISTANCE, description.kernelRadius);
        // The square is stored beside the radius rather than computed on use, so both fields have
        // to be changed in step.
        EXPECT_EQ(H_DISTANCE_SQR, description.kernelRadiusSqr);
        EXPECT_EQ(-1, description.boilFluidType);
        EXPECT_FALSE(description.colorTexture);
        EXPECT_FALSE(description.secondTexture);
        EXPECT_FALSE(description.alphaTexture);
    }
}

TEST(GameConstantsTest, FluidRecordsGiveTheFluidsTheirCharacter) {
    // Steam rises at 0.8 times the others' fall and is lighter.
    EXPECT_EQ(-0.8f, FluidDescriptions[FT_Steam].gravityScale);
    EXPECT_EQ(0.25f, FluidDescriptions[FT_Steam].particleMass);

    // Contaminated water boils just below 10000; ooze does not boil there.
    const float hot = 9999.95f;
    EXPECT_GE(hot, FluidDescriptions[FT_Contaminated].boilTemperature);
    EXPECT_LT(hot, FluidDescriptions[FT_Lava].boilTemperature);

    for (int fluid = 0; fluid < FT_Size; ++fluid) {
        const FluidDescription& d = FluidDescriptions[fluid];
        // A density limit of 999 or less is what this test counts as removing orphans; only such
        // records must also carry the 3.0 orphan time.
        bool orphansRemoved = d.orphanDensityMax <= 999.0f;
        EXPECT_EQ(fluid == FT_Contaminated || fluid == FT_Lava, orphansRemoved) << fluid;
        if (orphansRemoved) {
            EXPECT_EQ(3.0f, d.orphanTime);
        }
        // Mud alone touches itself, at its full kernel radius, and treats algae as ground.
        EXPECT_EQ(fluid == FT_Mud, d.collidesWithSelf) << fluid;
        EXPECT_EQ(fluid == FT_Mud, d.collidesAtKernelRadius) << fluid;
        // Comparing the bit test with the fluid check works in both directions: mud must have the
        // algae bit, and each other fluid must lack it.
        EXPECT_EQ(fluid == FT_Mud, (d.collisionMask & CL_Algae) != 0) << fluid;
        EXPECT_NE(0, d.collisionMask & CL_Ground) << fluid;
        EXPECT_EQ(fluid == FT_Mud, d.dryingRate > 0.0f) << fluid;
        // The freezing pass must not remove a particle the moment it is made.
        EXPECT_GT(d.initialTemperature, d.freezeTemperature) << fluid;
    }
    EXPECT_EQ(MT_Dirt, FluidDescriptions[FT_Mud].solidMaterial);
    EXPECT_EQ(MT_Rock, FluidDescriptions[FT_Mud].alternateSolidMaterial);
    EXPECT_EQ(Color(165, 153, 198, 255), FluidDescriptions[FT_Mud].cementDryColor);
}

TEST(GameConstantsTest, AFreshFluidRecordHasOpaqueBlackColoursAndNoTextures) {
    FluidDescription fresh;
    EXPECT_EQ(Color(0, 0, 0, 255), fresh.lowDensityColor);
    EXPECT_EQ(Color(0, 0, 0, 255), fresh.cementDryColor);
    EXPECT_FALSE(fresh.colorTexture);
    // A copied record must carry over both a plain number and a colour member.
    FluidDescription copy = FluidDescriptions[FT_Mud];
    EXPECT_EQ(FluidDescriptions[FT_Mud].moistureSpreadRate, copy.moistureSpreadRate);
    EXPECT_EQ(FluidDescriptions[FT_Mud].overlayLowDensityColor, copy.overlayLowDensityColor);
}

TEST(GameConstantsTest, GameplayTexturesCarryTheGreyscaleWeightsAndABrightness) {
    const struct {
        int row;
        const char* path;
        float brightness;
    } brightnesses[] = {
        {0, "/Textures/objects.png", 1.25f},     {1, "/Textures/rock.png", 0.8f},
        {4, "/Textures/dirt.png", 1.5f},         {5, "/Textures/bg_tile.png", 0.75f},
        {9, "/Textures/room.png", 1.5f},         {18, "/Textures/tile_magenta_lighting.png", 1.0f},
    };
    // A null cell stops the test through ASSERT before the row is read, because building a
    // std::string from a null pointer is undefined.
    for (int row = 0; row < GameplayTexturesCount; ++row) {
        for (int column = 0; column < GameplayTextureColumns; ++column) {
            ASSERT_NE(nullptr, GameplayTextures[row][column]) << row << " " << column;
        }
        // A find result of 0 means the path begins with "/Textures/", not merely that it contains
        // it.
        EXPECT_EQ(0u, std::string(GameplayTextures[row][0]).find("/Textures/")) << row;
        // Cells hold text, so the numbers are compared after parsing. The three weights add up to
        // 1: 0.3 + 0.59 + 0.11.
        EXPECT_EQ(0.3f, Vorlane::StringHelper::strToFloat(GameplayTextures[row][1])) << row;
        EXPECT_EQ(0.59f, Vorlane::StringHelper::strToFloat(GameplayTextures[row][2])) << row;
        EXPECT_EQ(0.11f, Vorlane::StringHelper::strToFloat(GameplayTextures[row][3])) << row;
        EXPECT_EQ(1.0f, Vorlane::StringHelper::strToFloat(GameplayTextures[row][4])) << row;
    }
    for (const auto& b : brightnesses) {
        EXPECT_STREQ(b.path, GameplayTextures[b.row][0]);
        EXPECT_EQ(b.brightness, Vorlane::StringHelper::strToFloat(GameplayTextures[b.row][5])) << b.path;
    }
}

// Positions are written as plain numbers, so a column inserted in the middle shifts the later
// names and fails. Positions 2, 3 and 18 are not compared; the count of 19 still fixes the length.
TEST(GameConstantsTest, TheHubColumnTableHasTheOrderTheHubReadsByPosition) {
    const struct {
        int position;
        const char* column;
    } positions[] = {
        {0, "ID"},         {1, "Storyline"},     {4, "TitleTexture"},   {5, "MainTexture"},
        {6, "FrameTexture"}, {7, "TextColor"},   {8, "TextLine1"},      {9, "TextLine2"},
        {10, "DuckCharacter"}, {11, "ItemCharacter"}, {12, "DuckSQL1"}, {13, "DuckSQL2"},
        {14, "ItemSQL1"},  {15, "ItemSQL2"},     {16, "TextButton"},    {17, "AlertText"},
    };
    EXPECT_EQ(19, HI_Count);
    for (const auto& p : positions) {
        EXPECT_STREQ(p.column, HubInfoFieldNames[p.position]);
    }
}

// Each enumerator must index its own name in the parallel string array. STREQ compares the
// characters, where EXPECT_EQ would compare the pointers.
TEST(GameConstantsTest, PlayerFactNamesAndTheFactTableNameStandWhereCodeLooksForThem) {
    EXPECT_STREQ("PoisonRodurLosses", PlayerDataEventNames[PE_PoisonRodurLosses]);
    EXPECT_STREQ("PreferredLanguage", PlayerDataEventNames[PE_PreferredLanguage]);
    EXPECT_STREQ("GUID", PlayerDataEventNames[PE_GUID]);
    EXPECT_STREQ("FacebookLoggedIn", PlayerDataEventNames[PE_FacebookLoggedIn]);
    EXPECT_STREQ("PlayerData", PlayerDataFieldNames[PD_Table]);
    EXPECT_STREQ("EventStringValue", PlayerDataFieldNames[PD_EventStringValue]);
}

}  // namespace
