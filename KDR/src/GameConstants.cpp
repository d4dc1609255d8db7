/*
 * Turns names into the enums the rest of the program works with, supplies the text tables those
 * enums index, and builds one parameter record per fluid. A fluid name becomes a FluidType, and
 * that number is the index into FluidDescriptions. Each record starts in the constructor, takes
 * the shared values from commonFluid, and is finished by its own function, whose later assignments
 * win. The text tables need no code to run before they are read, whereas the fluid records are
 * built during start-up and receive their textures later still.
 */
#include "GameConstants.h"

#include "Text/StringHelper.h"

#include "Graphics/Textures/Texture.h"

using Vorlane::Color;
using Vorlane::StringHelper;

namespace CascadoriaConstants {

// Matching ignores case and needs the whole name, so "WetMud" is found but "wet mud" is not. The
// mud names lose their wet or dry part here; a caller that needs it passes the same name to
// stringToDryness.
FluidType stringToFluidType(const std::string& name) {
    std::string lower = StringHelper::toLower(name);
    if (lower == "rodur") {
        return FT_Rodur;
    }
    if (lower == "contaminatedwater") {
        return FT_Contaminated;
    }
    // Two names share one fluid: "ooze" gets the same record as "lava", so tuning one tunes both.
    if (lower == "lava" || lower == "ooze") {
        return FT_Lava;
    }
    if (lower == "steam") {
        return FT_Steam;
    }
    if (lower == "mud" || lower == "wetmud" || lower == "drymud") {
        return FT_Mud;
    }
    // The fallback is FT_Rodur, which is 1, not the zero of the enum; zero is FT_Steam. An empty
    // name ends here too.
    return FT_Rodur;
}

// Keeps the difference that stringToFluidType drops: "DryMud" gives 1, while "mud", "wetmud" and
// names of other fluids give 0.
float stringToDryness(const std::string& name) { return StringHelper::toLower(name) == "drymud" ? 1.0f : 0.0f; }

// "tobble" has no test of its own and reaches SL_Tobble through the last return, so a misspelt
// name cannot be told apart from the real one.
StorylineType strToStoryline(const std::string& name) {
    std::string lower = StringHelper::toLower(name);
    if (lower == "bartle") {
        return SL_Bartle;
    }
    if (lower == "lostlevels") {
        return SL_LostLevels;
    }
    if (lower == "mystery") {
        return SL_Mystery;
    }
    return SL_Tobble;
}

// The inverse of strToStoryline for the four enum values. These spellings must match the
// lower-case ones tested there, or a storyline written out and read back would turn into
// SL_Tobble. An unknown name does not survive the trip: it comes back as "tobble".
std::string storyLineToStr(StorylineType storyline) {
    switch (storyline) {
        case SL_Bartle:
            return "bartle";
        case SL_LostLevels:
            return "lostlevels";
        case SL_Mystery:
            return "mystery";
        default:
            return "tobble";
    }
}

bool _musicGroupIsLevelMusic(int group) { return group == 2 || group == 4 || group == 7; }

// Constant text tables: they exist before any code runs, so that start-up code may read them.
const char* const GameplayTextures[GameplayTexturesCount][GameplayTextureColumns] = {
    {"/Textures/objects.png", "0.3", "0.59", "0.11", "1.0", "1.25"},
    {"/Textures/rock.png", "0.3", "0.59", "0.11", "1.0", "0.8"},
    {"/Textures/rock_shadow.png", "0.3", "0.59", "0.11", "1.0", "0.8"},
    {"/Textures/rock_hilight.png", "0.3", "0.59", "0.11", "1.0", "0.8"},
    {"/Textures/dirt.png", "0.3", "0.59", "0.11", "1.0", "1.5"},
    {"/Textures/bg_tile.png", "0.3", "0.59", "0.11", "1.0", "0.75"},
    {"/Textures/bg_tile_bright.png", "0.3", "0.59", "0.11", "1.0", "1.0"},
    {"/Textures/new_particle_atlas.png", "0.3", "0.59", "0.11", "1.0", "1.0"},
    {"/Textures/razavov.png", "0.3", "0.59", "0.11", "1.0", "1.0"},
    {"/Textures/room.png", "0.3", "0.59", "0.11", "1.0", "1.5"},
    {"/Textures/room_overlay.png", "0.3", "0.59", "0.11", "1.0", "1.0"},
    {"/Textures/Endcap-01.jpg", "0.3", "0.59", "0.11", "1.0", "1.0"},
    {"/Textures/level_end_cap.jpg", "0.3", "0.59", "0.11", "1.0", "1.0"},
    {"/Textures/UI_Tub.png", "0.3", "0.59", "0.11", "1.0", "1.0"},
    {"/Textures/tile_magenta.jpg", "0.3", "0.59", "0.11", "1.0", "1.0"},
    {"/Textures/tobble_level.png", "0.3", "0.59", "0.11", "1.0", "1.0"},
    {"/Textures/KDR_UI_rodur_light.png", "0.3", "0.59", "0.11", "1.0", "1.0"},
    {"/Textures/KDR_UI_rodur_dark.png", "0.3", "0.59", "0.11", "1.0", "1.0"},
    {"/Textures/tile_magenta_lighting.png", "0.3", "0.59", "0.11", "1.0", "1.0"},
};

// The position ties each string to its enumerator: PE_GUID is 11, and entry 11 is "GUID". Swapping
// two strings still compiles and silently exchanges their meanings. A list shorter than its Count
// leaves null pointers at the end, while a longer one does not compile. The same holds for the
// field lists below.
const char* const PlayerDataEventNames[PE_Count] = {
    "PoisonRodurLosses", "RubberRazavovKilled", "FirstCollectibleSighted", "LastHourCount", "TobbleTouched",
    "CloudSyncPrompted", "PreferredLanguage", "CheckBartleLevelsForFood", "NewBartleContent", "DateLastPlayed",
    "ConsecutiveDaysPlayed", "GUID", "FacebookLoggedIn",
};

const char* const LevelInfoFieldNames[LI_Count] = {
    "ID", "Name", "Filename", "PackName", "Stars", "Unlocked", "TimesPlayed", "TimesFinished", "ParTime",
    "BestScore", "CollectibleFound", "PlayTime", "TimesRetried", "IgnoreInStarCount", "Type", "StartDate",
    "EndDate", "Available", "IsBonus",
};

// Index this list with PI_ values only. The enumerators convert to plain int, so the compiler
// accepts one from another table, yet positions differ: "Unlocked" is 2 here, 5 in LevelInfo, 1 in
// the collectibles and 4 in the food table.
const char* const LevelPackInfoFieldNames[PI_Count] = {
    "ID", "PackName", "Unlocked", "HasPlayed", "StarsRequired", "TileTexture", "LightingColor", "CurtainTexture",
    "LockColor", "PackType", "Hidden", "StartDate", "Storyline", "DuckTextureSuffix", "FB_AlbumName", "GrayType",
    "HasAlerted", "PackIcon", "EndDate", "DisplayPackName",
};

const char* const SettingsFieldNames[SE_Count] = {"Name", "Value"};

const char* const CollectibleFieldNames[CI_Count] = {"ID", "Unlocked", "Basename", "HasViewed"};

const char* const AchievementFieldNames[AC_Count] = {
    "ID", "Hidden", "PreEarnedDescription", "EarnedDescription", "Image", "Points", "PercentComplete",
    "SortingGroup", "FacebookDescription",
};

const char* const BartleChallengeInfoFieldNames[BC_Count] = {
    "ID", "Available", "Completed", "LevelName", "LevelRequirements", "TimesPlayed", "TimesCompleted", "Desc",
};

const char* const MysteryChallengeInfoFieldNames[MC_Count] = {"ID", "LevelName", "Desc"};

// Because entry 0 is the table name, the columns start at 1 (PD_ID), and a loop over the columns
// must start there as well.
const char* const PlayerDataFieldNames[PD_Count] = {
    "PlayerData", "ID", "EventName", "EventValue", "EventStringValue",
};

const char* const FoodInfoFieldNames[FI_Count] = {
    "ID", "Basename", "ObjectName", "GroupName", "Unlocked", "HasViewed",
};

// A new column in the middle shifts the later ones: with one more entry before "DuckSQL1", that
// name moves from 12 to 13. The enum, this list and the table have to change together.
const char* const HubInfoFieldNames[HI_Count] = {
    "ID", "Storyline", "EntryName", "StorylineName", "TitleTexture", "MainTexture", "FrameTexture", "TextColor",
    "TextLine1", "TextLine2", "DuckCharacter", "ItemCharacter", "DuckSQL1", "DuckSQL2", "ItemSQL1", "ItemSQL2",
    "TextButton", "AlertText", "Comment",
};

namespace {

// Globals within one file are initialised from top to bottom, so this colour is ready when the
// FluidDescriptions initialiser runs the constructor that reads it.
const Color kNoColor(0, 0, 0, 255);

// The values every fluid shares; each record starts from these.
FluidDescription commonFluid(FluidType type) {
    // Whatever is not assigned below keeps the constructor's value, mostly zero. Colours, sizes,
    // viscosities and heat conductivity are therefore left for each fluid's own function to set.
    FluidDescription fluid;
    fluid.type = type;
    fluid.kernelRadius = 2.5f;
    // Must stay the square of kernelRadius, 2.5 * 2.5 = 6.25. Nothing computes it, so change both
    // together, along with H_DISTANCE and H_DISTANCE_SQR, which hold the same pair.
    fluid.kernelRadiusSqr = 6.25f;
    fluid.gravityScale = 1.0f;
    fluid.particleMass = 1.0f;
    fluid.stiffness = 3.0f;
    fluid.nearStiffness = 1000.0f;
    fluid.restDensity = 16.0f;
    fluid.moistureSpreadRate = 1.0f;
    fluid.freezeTemperature = 30.0f;
    fluid.boilTemperature = 300.0f;
    fluid.boilFluidType = -1;
    fluid.initialTemperature = 60.0f;
    // Far above the 999 limit, so orphan removal is off unless a fluid sets its own, lower value.
    fluid.orphanDensityMax = 9999999.0f;
    fluid.orphanSpeedSqrMax = 9999999.0f;
    fluid.orphanTime = 9999999.0f;
    fluid.collisionMask = CL_Ground;
    return fluid;
}

FluidDescription steam() {
    FluidDescription fluid = commonFluid(FT_Steam);
    fluid.lowDensityColor = Color(180, 180, 180, 255);
    fluid.highDensityColor = Color(200, 200, 200, 255);
    fluid.overlayLowDensityColor = Color(80, 80, 80, 80);
    fluid.overlayHighDensityColor = Color(100, 100, 100, 100);
    fluid.dryColor = Color(100, 100, 100, 255);
    fluid.colorDensityMin = 0.2f;
    fluid.colorDensityMax = 0.8f;
    fluid.sizeAtLowDensity = 5.0f;
    fluid.sizeAtHighDensity = 6.5f;
    fluid.overlaySizeMin = 2.0f;
    fluid.overlaySizeMax = 3.0f;
    // The one fluid that replaces the shared gravity scale; its size makes the pull 0.8 of the
    // usual strength, in the opposite direction.
    fluid.gravityScale = -0.8f;
    fluid.particleMass = 0.25f;
    fluid.stiffness = 1.0f;
    fluid.nearStiffness = 100.0f;
    fluid.restDensity = 1.0f;
    fluid.viscosityWet = 0.4f;
    fluid.viscosityDry = 0.4f;
    fluid.heatConductivity = 0.1f;
    fluid.renderStyle = 1;
    return fluid;
}

// Gravity, mass, stiffness, rest density and temperatures all come unchanged from commonFluid, so
// an edit to those values there retunes this fluid directly.
FluidDescription rodur() {
    FluidDescription fluid = commonFluid(FT_Rodur);
    fluid.lowDensityColor = Color(40, 252, 255, 255);
    fluid.highDensityColor = Color(0, 175, 205, 255);
    fluid.overlayLowDensityColor = Color(255, 255, 255, 255);
    fluid.overlayHighDensityColor = Color(255, 255, 255, 255);
    fluid.dryColor = Color(100, 100, 100, 255);
    fluid.colorDensityMin = 0.2f;
    fluid.colorDensityMax = 0.8f;
    fluid.sizeAtLowDensity = 1.6f;
    fluid.sizeAtHighDensity = 6.0f;
    fluid.overlaySizeMin = 1.6f;
    fluid.overlaySizeMax = 1.6f;
    fluid.viscosityWet = 0.2f;
    fluid.viscosityDry = 0.2f;
    fluid.heatConductivity = 0.3f;
    fluid.renderStyle = 0;
    return fluid;
}

FluidDescription mud() {
    FluidDescription fluid = commonFluid(FT_Mud);
    fluid.lowDensityColor = Color(184, 33, 12, 255);
    fluid.highDensityColor = Color(184, 33, 12, 255);
    fluid.overlayLowDensityColor = Color(13, 82, 70, 200);
    fluid.overlayHighDensityColor = Color(13, 82, 70, 200);
    fluid.dryColor = Color(240, 177, 121, 255);
    // Mud is the one record that sets cement colours; in the other four they remain the
    // constructor's opaque black.
    fluid.cementLowDensityColor = Color(99, 85, 148, 255);
    fluid.cementHighDensityColor = Color(99, 85, 148, 255);
    fluid.cementOverlayLowDensityColor = Color(165, 154, 198, 255);
    fluid.cementOverlayHighDensityColor = Color(38, 39, 124, 255);
    fluid.cementDryColor = Color(165, 153, 198, 255);
    fluid.colorDensityMin = 0.9f;
    fluid.colorDensityMax = 1.3f;
    fluid.sizeAtLowDensity = 1.6f;
    fluid.sizeAtHighDensity = 6.0f;
    fluid.overlaySizeMin = 0.5f;
    fluid.overlaySizeMax = 1.0f;
    // Wet and dry viscosity differ only for mud. The other fluids give both the same value, so
    // dryness makes no difference to that pair.
    fluid.viscosityWet = 0.6f;
    fluid.viscosityDry = 0.4f;
    fluid.heatConductivity = 0.1f;
    fluid.dryingRate = 0.1f;
    fluid.moistureSpreadRate = 0.05f;
    fluid.solidMaterial = MT_Dirt;
    fluid.alternateSolidMaterial = MT_Rock;
    fluid.renderStyle = 2;
    fluid.collidesWithSelf = true;
    fluid.collidesAtKernelRadius = true;
    // 1 | 2 = 3 shares a bit with both layers. The shared mask is 1, and 1 & 2 = 0, so the other
    // fluids do not collide with cells of the algae layer.
    fluid.collisionMask = CL_Ground | CL_Algae;
    return fluid;
}

FluidDescription contaminated() {
    FluidDescription fluid = commonFluid(FT_Contaminated);
    fluid.lowDensityColor = Color(210, 150, 254, 255);
    fluid.highDensityColor = Color(160, 67, 241, 255);
    fluid.overlayLowDensityColor = Color(115, 54, 125, 200);
    fluid.overlayHighDensityColor = Color(115, 54, 125, 200);
    fluid.dryColor = Color(240, 177, 121, 255);
    fluid.colorDensityMin = 0.9f;
    fluid.colorDensityMax = 1.3f;
    fluid.sizeAtLowDensity = 1.6f;
    fluid.sizeAtHighDensity = 6.0f;
    fluid.overlaySizeMin = 1.6f;
    fluid.overlaySizeMax = 2.5f;
    fluid.viscosityWet = 0.2f;
    fluid.viscosityDry = 0.2f;
    fluid.heatConductivity = 0.1f;
    // The float nearest to 9999.9, not 10000: it boils just below the ooze.
    fluid.boilTemperature = 9999.9f;
    fluid.renderStyle = 1;
    // Below 999, so orphan removal is on for this fluid. The speed limit is a square: 0.75
    // corresponds to a speed of about 0.87.
    fluid.orphanDensityMax = 0.25f;
    fluid.orphanSpeedSqrMax = 0.75f;
    fluid.orphanTime = 3.0f;
    return fluid;
}

FluidDescription lava() {
    FluidDescription fluid = commonFluid(FT_Lava);
    fluid.lowDensityColor = Color(199, 243, 49, 255);
    fluid.highDensityColor = Color(156, 201, 0, 255);
    fluid.overlayLowDensityColor = Color(255, 255, 255, 255);
    fluid.overlayHighDensityColor = Color(255, 255, 255, 255);
    fluid.dryColor = Color(100, 100, 100, 255);
    fluid.colorDensityMin = 0.9f;
    fluid.colorDensityMax = 1.3f;
    fluid.sizeAtLowDensity = 1.6f;
    fluid.sizeAtHighDensity = 6.0f;
    fluid.overlaySizeMin = 1.6f;
    fluid.overlaySizeMax = 1.6f;
    fluid.stiffness = 9.0f;
    fluid.nearStiffness = 1500.0f;
    fluid.restDensity = 36.0f;
    fluid.viscosityWet = 0.6f;
    fluid.viscosityDry = 0.6f;
    fluid.heatConductivity = 0.003f;
    // The three temperatures belong together: 3500 < 4000 < 10000 starts lava 500 above freezing
    // and well below boiling. With the shared initial value of 60 it would start beneath its own
    // freezing point.
    fluid.freezeTemperature = 3500.0f;
    fluid.boilTemperature = 10000.0f;
    fluid.initialTemperature = 4000.0f;
    fluid.renderStyle = 2;
    fluid.orphanDensityMax = 0.5f;
    fluid.orphanSpeedSqrMax = 0.8f;
    fluid.orphanTime = 3.0f;
    return fluid;
}

}  // namespace

// Zero is not neutral for every field: type 0 and boilFluidType 0 both mean FT_Steam, not "none".
// commonFluid replaces both, so a record built without it must set them itself.
FluidDescription::FluidDescription()
    : type(0),
      lowDensityColor(kNoColor),
      highDensityColor(kNoColor),
      overlayLowDensityColor(kNoColor),
      overlayHighDensityColor(kNoColor),
      dryColor(kNoColor),
      cementLowDensityColor(kNoColor),
      cementHighDensityColor(kNoColor),
      cementOverlayLowDensityColor(kNoColor),
      cementOverlayHighDensityColor(kNoColor),
      cementDryColor(kNoColor),
      colorDensityMin(0.0f),
      colorDensityMax(0.0f),
      sizeAtLowDensity(0.0f),
      sizeAtHighDensity(0.0f),
      overlaySizeMin(0.0f),
      overlaySizeMax(0.0f),
      kernelRadius(0.0f),
      kernelRadiusSqr(0.0f),
      gravityScale(0.0f),
      particleMass(0.0f),
      stiffness(0.0f),
      nearStiffness(0.0f),
      restDensity(0.0f),
      viscosityWet(0.0f),
      viscosityDry(0.0f),
      heatConductivity(0.0f),
      dryingRate(0.0f),
      moistureSpreadRate(0.0f),
      solidMaterial(0),
      alternateSolidMaterial(0),
      freezeTemperature(0.0f),
      boilTemperature(0.0f),
      boilFluidType(0),
      initialTemperature(0.0f),
      renderStyle(0),
      orphanDensityMax(0.0f),
      orphanSpeedSqrMax(0.0f),
      orphanTime(0.0f),
      collidesWithSelf(false),
      collidesAtKernelRadius(false),
      collisionMask(0) {}

// The copy operations and the destructor handle SharedPtr members to Texture, which the header
// only forward-declares. Defining them here, where Texture.h is included, gives them the complete
// type.
FluidDescription::FluidDescription(const FluidDescription& other) = default;
FluidDescription& FluidDescription::operator=(const FluidDescription& other) = default;

// Members go in reverse order: alphaTexture, secondTexture, then colorTexture.
FluidDescription::~FluidDescription() = default;

// The order must follow FluidType, so that each record's type equals its index: mud() sits at 2,
// as FT_Mud does. If FT_Size grows without a new entry, the last element is default-constructed
// and calls itself type 0. The array is filled by code at start-up, so initialisers of globals in
// other source files must not rely on it.
FluidDescription FluidDescriptions[FT_Size] = {steam(), rodur(), mud(), contaminated(), lava()};

}  // namespace CascadoriaConstants
