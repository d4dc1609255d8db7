#pragma once

#include "Containers/SharedPtr.h"
#include "Math/Color.h"
#include "Math/Vector2.h"

#include <string>

namespace Vorlane {
class Texture;
}

// The game's shared vocabulary and tuning. The levels are tuned to exactly these numbers.
namespace CascadoriaConstants {

enum FluidType : int { FT_Steam = 0, FT_Rodur = 1, FT_Mud = 2, FT_Contaminated = 3, FT_Lava = 4, FT_Size = 5 };

// Equal to the index of the material's colour in LevelEditorPalette.
enum MaterialType : int {
    MT_Empty = 0,
    MT_Dirt = 1,
    MT_Rock = 2,
    MT_RockHilight = 3,
    MT_RockShadow = 4,
    MT_Algae = 5,
    MT_Coal = 6,
    MT_Solid = 7,
    MT_SpawnContaminated = 8,
    MT_SpawnRodur = 9,
    MT_SpawnLava = 10,
    MT_SpawnSteam = 11,
    MT_SpawnMud = 12
};

enum StorylineType : int { SL_Tobble = 0, SL_Bartle = 1, SL_LostLevels = 2, SL_Mystery = 3 };

// Bits: a fluid collides with a cell when its collision mask and the cell's layer share one.
enum CollisionLayer : int { CL_Ground = 1, CL_Algae = 2 };

// The PackType column of LevelPackInfo.
enum PackType : int {
    // A story pack that stars unlock.
    PT_Regular = 0,
    // No levels by nature (promotion and teaser tiles); left out of pack numbers.
    PT_NoLevels = 1,
    // Opens on its StartDate.
    PT_Dated = 2,
    // A story pack that shows a coming-soon tile while it has no levels.
    PT_ComingSoon = 3
};

// A sound of the game's sound list; the values come with the list, none are named here.
enum SoundIndexes : int {};

// Simulation step and fluid system.
inline constexpr float PhysicsUpdateRate = 1.0f / 60.0f;
inline constexpr float PhysicsUpdateScaleFactor = 1.5f;
inline constexpr int NUM_PARTICLES = 400;
inline constexpr float H_DISTANCE = 2.5f;
inline constexpr float H_DISTANCE_SQR = 6.25f;
inline constexpr float COLLISION_DISTANCE = 1.5f;
inline constexpr float CONSTRAINT_DISTANCE_FACTOR = 0.5f;
inline constexpr float CONSTRAINT_RESOLUTION_FACTOR = 0.6f;
inline constexpr int DEFAULT_COLLISION_RECORD_AMOUNT = 250;
inline constexpr float PARTICLE_COLLISION_RADIUS = 0.1f;
inline constexpr float GRAVITY_MAG = 10.0f;

// Fluid reactions with the ground.
inline constexpr int ALGAE_GROW_COUNT = 1;
inline constexpr int DIRT_KILL_COUNT = 35;
inline constexpr int ROCK_CELLS_PER_LAVA_VS_ALGAE = 16;
inline constexpr float CONTAMINATED_VS_LAVA_BOMB_RADIUS = 6.0f;
inline constexpr float CONTAMINATED_VS_LAVA_BOMB_POWER = 400.0f;
inline constexpr float CONTAMINATED_VS_LAVA_BOMB_RADIUS_KILL_PERCENT = 0.3f;

// Touch, digging and the material grid.
inline constexpr float TOUCH_RADIUS = 3.0f;
inline constexpr float INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS = 4.5f;
inline constexpr float INTERACTIVE_OBJECT_MAX_DRAG_VEL = 80.0f;
inline constexpr float TILT_FACTOR_BONUS = 0.8f;
inline constexpr int VIS_BLOCK_SHIFT_SIZE = 5;
inline constexpr int MATERIAL_EDGE_MAX_VERTS = 1000;
inline constexpr int MATERIAL_FILL_MAX_VERTS = 1500;
inline constexpr int GRID_NEAREST_SEARCH_MAX_RADIUS = 8;
inline constexpr int GRID_NEAREST_SEARCH_MAX_PATH_LENGTH = 10;
inline constexpr int GRID_NEAREST_EDGE_SEARCH_MAX_RADIUS = 2;

// Level objects.
inline constexpr int RUBBER_DUCKY_CUT_RADIUS = 4;
inline constexpr int DRAIN_CUT_RADIUS = 4;
inline constexpr int SWITCH_CUT_RADIUS = 3;
inline constexpr int NUMBER_RODUR_PARTICLES_FOR_SEED_HATCH = 5;
inline constexpr int NUMBER_RODUR_PARTICLES_FOR_BOMB_HATCH = 0;
inline constexpr float SEED_ABSORB_PERIOD = 0.35f;
inline constexpr float MEGADUCK_ABSORB_PERIOD = 0.35f;
inline constexpr float BOMB_ABSORB_PERIOD = 0.1f;
inline constexpr float MEGADUCK_SHOCKWAVE_TIME = 4.0f;
inline constexpr float SWITCH_MOMENTARY_DEFAULT_TIMEOUT = 0.5f;
inline constexpr float COLLECTIBLE_TAP_DURATION = 0.3f;
inline constexpr float FAN_ACTIVATE_LENGTH = 2.0f;
inline constexpr unsigned char FAN_OPACITY_BASE = 85;
inline constexpr int VACUUM_UPDATES_PER_OCCLUSION_UPDATE = 4;

// Drawing layers of the world.
inline constexpr int WORLD_LAYER_BG = 0;
inline constexpr int WORLD_LAYER_PARTICLES = 1;
inline constexpr int WORLD_LAYER_TOP_PARTICLES = 3;

// Camera and presentation of the play screen.
inline constexpr float CAMERA_SCROLL_EXTRA_BUFFER = -0.0f;
inline constexpr float TOBBLE_FOCUS_ZOOM_FACTOR = 0.6f;
inline constexpr float TOBBLE_FOCUS_ZOOM_DURATION = 0.5f;
inline constexpr float MEGADUCK_ZOOMIN_TIME = 1.5f;
inline constexpr float MEGADUCK_TRANSFORM_TIME = 0.4f;
inline constexpr float MEGADUCK_SHAKE_TIME = 2.0f;
inline constexpr float MEGADUCK_INTRO_TIME = 1.75f;
inline constexpr float MEGADUCK_ZOOMOUT_TIME = 0.5f;
inline constexpr float MEGADUCK_ZOOM_FACTOR = 0.4f;
inline constexpr float TELEPORTDUCK_ZOOMIN_TIME = 1.5f;
inline constexpr float TELEPORTDUCK_INTRO_TIME = 4.0f;
inline constexpr float TELEPORTDUCK_ZOOMOUT_TIME = 0.5f;
inline constexpr float TELEPORTDUCK_ZOOM_FACTOR = 0.7f;
inline constexpr float BABYDUCK_ZOOMIN_TIME = 1.5f;
inline constexpr float BABYDUCK_TRANSFORM_TIME = 0.4f;
inline constexpr float BABYDUCK_INTRO_TIME = 0.15f;
inline constexpr float BABYDUCK_HEAVYINTRO_TIME = 0.35f;
inline constexpr float BABYDUCK_ZOOMOUT_TIME = 0.3f;
inline constexpr float BABYDUCK_ZOOM_FACTOR = 0.7f;

// Mystery-duck effects of the world.
inline constexpr float MYSTERY_POOF_STARTRADIUS = 3.5f;
inline constexpr float MYSTERY_POOF_VELOCITY = 0.15f;
inline constexpr float MYSTERY_POOF_LIFETIME = 0.75f;
inline constexpr float MYSTERY_POOF_MINSIZE = 2.5f;
inline constexpr float MYSTERY_POOF_MAXSIZE = 3.5f;
inline constexpr float MYSTERY_POOF_APEX = 0.075f;
inline constexpr float MYSTERY_STARBLAST_AMOUNT = 40.0f;
inline constexpr float MYSTERY_STARBLAST_ANGLE = 90.0f;
inline constexpr float MYSTERY_STARBLAST_STARTRADIUS = 3.0f;
inline constexpr float MYSTERY_STARBLAST_MINVELOCITY = 0.02f;
inline constexpr float MYSTERY_STARBLAST_MAXVELOCITY = 0.4f;
inline constexpr float MYSTERY_STARBLAST_YELLOW_BOOST = 2.0f;
inline constexpr float MYSTERY_STARBLAST_MINSIZE = 1.0f;
inline constexpr float MYSTERY_STARBLAST_MAXSIZE = 4.0f;
inline constexpr float MYSTERY_STARBLAST_MAXROT = 5.0f;
inline constexpr float MYSTERY_STARBLAST_LIFETIME = 0.6f;
inline constexpr float MYSTERY_STARBLAST_APEX = 0.075f;
inline constexpr float MYSTERY_SINGLESTAR_SIZE = 1.2f;
inline constexpr float MYSTERY_SINGLESTAR_SPAWNRADIUS = 2.5f;
inline constexpr float MYSTERY_SINGLESTAR_SPEEDRATIO = 0.175f;
inline constexpr float MYSTERY_SINGLESTAR_LIFETIME = 2.5f;
inline constexpr float MYSTERY_SINGLESTAR_APEX = 0.5f;
inline constexpr float MYSTERY_WARNINGSTAR_SIZE = 2.0f;
inline constexpr float MYSTERY_WARNINGSTAR_SPAWNRADIUS = 2.5f;
inline constexpr float MYSTERY_WARNINGSTAR_LIFETIME = 0.5f;
inline constexpr float MYSTERY_WARNINGSTAR_APEX = 0.075f;

// User interface, flow and achievements. Pack and level indices are 0-based positions.
inline constexpr float DEFAULT_TRANSITION_FADE_LENGTH = 0.5f;
inline constexpr float DEFAULT_TRANSITION_FADE_PAUSE_LENGTH = 0.1f;
inline constexpr float DESIRED_TEXT_LINE_HEIGHT = 21.0f;
inline constexpr float SETTINGS_INTRO_DURATION = 0.25f;
inline constexpr int CompletionRatePromptIncrement = 10;
inline constexpr int BARTLE_CINEMATIC_INDEX_OFFSET = 100;
inline constexpr int MYSTERY_CINEMATIC_INDEX_OFFSET = 200;
inline constexpr int POISONWATERLOSSES_ACHIEVEMENT = 20;
inline constexpr int RETRY_ACHIEVEMENT_PRESSED_COUNT = 7;
inline constexpr int SINGLECUT_ACHIEVEMENT_LEVEL_PACK_INDEX = 1;
inline constexpr int SINGLECUT_ACHIEVEMENT_LEVEL_INDEX = 6;
inline constexpr int QUICKFINISH_ACHIEVEMENT_STORYLINE = 0;
inline constexpr int QUICKFINISH_ACHIEVEMENT_LEVEL_PACK_INDEX = 2;
inline constexpr int QUICKFINISH_ACHIEVEMENT_LEVEL_INDEX = 16;
inline constexpr float QUICKFINISH_ACHIEVEMENT_TIME = 21.0f;
inline constexpr int QUICKFINISH_2_ACHIEVEMENT_STORYLINE = 1;
inline constexpr int QUICKFINISH_2_ACHIEVEMENT_LEVEL_PACK_INDEX = 0;
inline constexpr int QUICKFINISH_2_ACHIEVEMENT_LEVEL_INDEX = 4;
inline constexpr float QUICKFINISH_2_ACHIEVEMENT_TIME = 16.0f;
inline constexpr int VORUZOD_DASH_ACHIEVEMENT_LEVEL_PACK_INDEX = 4;
inline constexpr int VORUZOD_DASH_ACHIEVEMENT_LEVEL_INDEX = 16;
inline constexpr float VORUZOD_DASH_ACHIEVEMENT_TIME = 8.0f;
inline constexpr int NO_CONVERTER_ACHIEVEMENT_LEVEL_PACK_INDEX = 4;
inline constexpr int NO_CONVERTER_ACHIEVEMENT_LEVEL_INDEX = 2;
inline constexpr int LASTDROP_ACHIEVEMENT_LEVEL_PACK_INDEX = 1;
inline constexpr int LASTDROP_ACHIEVEMENT_LEVEL_INDEX = 8;

// Converters. None fails: an unknown fluid name is water, an unknown dryness name 0, an
// unknown storyline name the main storyline, and a storyline out of range prints "tobble".
FluidType stringToFluidType(const std::string& name);
float stringToDryness(const std::string& name);
StorylineType strToStoryline(const std::string& name);
std::string storyLineToStr(StorylineType storyline);
bool _musicGroupIsLevelMusic(int group);

// Level-image colours; the index of the nearest colour is the pixel's MaterialType.
inline constexpr int NumColorsInLevelEditorPalette = 13;
inline constexpr Vorlane::Color LevelEditorPalette[NumColorsInLevelEditorPalette] = {
    {255, 255, 255, 255},  // MT_Empty
    {112, 91, 49, 255},    // MT_Dirt
    {71, 71, 71, 255},     // MT_Rock
    {166, 166, 166, 255},  // MT_RockHilight
    {40, 40, 40, 255},     // MT_RockShadow
    {25, 139, 38, 255},    // MT_Algae
    {178, 8, 21, 255},     // MT_Coal
    {255, 234, 0, 255},    // MT_Solid (room marker)
    {139, 25, 135, 255},   // MT_SpawnContaminated
    {43, 33, 254, 255},    // MT_SpawnRodur
    {190, 101, 47, 255},   // MT_SpawnLava
    {0, 3, 143, 255},      // MT_SpawnSteam
    {63, 50, 27, 255},     // MT_SpawnMud
};

// The parameters of one fluid type. The cement colours serve particles whose cement mark is 1.
struct FluidDescription {
    typedef Vorlane::SharedPtr<Vorlane::Texture> TexturePtr;

    // Empty textures, colours (0, 0, 0, 255); the numbers are for whoever fills the record.
    FluidDescription();
    FluidDescription(const FluidDescription& other);
    FluidDescription& operator=(const FluidDescription& other);
    ~FluidDescription();

    int type;
    TexturePtr colorTexture;
    TexturePtr secondTexture;
    // Loaded with the other two; the fluid drawing does not read it.
    TexturePtr alphaTexture;
    Vorlane::Color lowDensityColor;
    Vorlane::Color highDensityColor;
    Vorlane::Color overlayLowDensityColor;
    Vorlane::Color overlayHighDensityColor;
    Vorlane::Color dryColor;
    Vorlane::Color cementLowDensityColor;
    Vorlane::Color cementHighDensityColor;
    Vorlane::Color cementOverlayLowDensityColor;
    Vorlane::Color cementOverlayHighDensityColor;
    Vorlane::Color cementDryColor;
    float colorDensityMin;
    float colorDensityMax;
    float sizeAtLowDensity;
    float sizeAtHighDensity;
    // Half sizes of the overlay-layer sprites at the ends of the colour density range.
    float overlaySizeMin;
    float overlaySizeMax;
    float kernelRadius;
    float kernelRadiusSqr;
    // Negative: the fluid rises.
    float gravityScale;
    float particleMass;
    float stiffness;
    float nearStiffness;
    float restDensity;
    float viscosityWet;
    float viscosityDry;
    float heatConductivity;
    float dryingRate;
    float moistureSpreadRate;
    int solidMaterial;
    int alternateSolidMaterial;
    float freezeTemperature;
    float boilTemperature;
    // -1 removes a boiling particle.
    int boilFluidType;
    float initialTemperature;
    // 0 refractive, 1 refractive with an overlay layer, 2 opaque.
    int renderStyle;
    // Orphan removal is off for a fluid whose orphanDensityMax exceeds 999.
    float orphanDensityMax;
    float orphanSpeedSqrMax;
    float orphanTime;
    bool collidesWithSelf;
    bool collidesAtKernelRadius;
    unsigned char collisionMask;
};

// Indexed by FluidType. The textures are filled in before any fluid is drawn.
extern FluidDescription FluidDescriptions[FT_Size];

inline constexpr Vorlane::Vector2 GRAVITY{-10.0f, -10.0f};
inline constexpr Vorlane::Vector2 PORTAL_TOUCH_SIZE_IN_GRID_CELLS{26.0f, 26.0f};
inline constexpr Vorlane::Vector2 TOBBLE_SPOUT_OFFSET{-4.0f, 8.0f};
inline constexpr Vorlane::Vector2 TOBBLE_OFFSET{0.0f, -5.0f};
inline constexpr Vorlane::Vector2 BARTLE_OFFSET{-3.3f, -4.6f};
inline constexpr Vorlane::Vector2 BARTLE_SPOUT_OFFSET{7.5f, 5.85f};
inline constexpr Vorlane::Vector2 BARTLE_FOOD_OFFSET{5.0f, -4.85f};
inline constexpr Vorlane::Vector2 TILE_SPEED{0.005f, 0.0025f};
inline constexpr Vorlane::Vector2 SETTINGS_OFFSET{1.0f, 0.0f};

// Texture path, then the colour filter's red, green, blue and alpha weights and the
// brightness, as decimal text.
inline constexpr int GameplayTexturesCount = 19;
inline constexpr int GameplayTextureColumns = 6;
extern const char* const GameplayTextures[GameplayTexturesCount][GameplayTextureColumns];

// Player facts kept as PlayerData rows; code takes a fact's name from here by index.
enum PlayerDataEvent : int {
    PE_PoisonRodurLosses,
    PE_RubberRazavovKilled,
    PE_FirstCollectibleSighted,
    PE_LastHourCount,
    PE_TobbleTouched,
    PE_CloudSyncPrompted,
    PE_PreferredLanguage,
    PE_CheckBartleLevelsForFood,
    PE_NewBartleContent,
    PE_DateLastPlayed,
    PE_ConsecutiveDaysPlayed,
    PE_GUID,
    PE_FacebookLoggedIn,
    PE_Count
};
extern const char* const PlayerDataEventNames[PE_Count];

// Column names of the player database, in the order of the tables' columns. Code names a
// column through its entry here.
enum LevelInfoField : int {
    LI_ID,
    LI_Name,
    LI_Filename,
    LI_PackName,
    LI_Stars,
    LI_Unlocked,
    LI_TimesPlayed,
    LI_TimesFinished,
    LI_ParTime,
    LI_BestScore,
    LI_CollectibleFound,
    LI_PlayTime,
    LI_TimesRetried,
    LI_IgnoreInStarCount,
    LI_Type,
    LI_StartDate,
    LI_EndDate,
    LI_Available,
    LI_IsBonus,
    LI_Count
};
extern const char* const LevelInfoFieldNames[LI_Count];

enum LevelPackInfoField : int {
    PI_ID,
    PI_PackName,
    PI_Unlocked,
    PI_HasPlayed,
    PI_StarsRequired,
    PI_TileTexture,
    PI_LightingColor,
    PI_CurtainTexture,
    // Tint of the lock water on a locked world-select tile.
    PI_LockColor,
    PI_PackType,
    PI_Hidden,
    PI_StartDate,
    PI_Storyline,
    PI_DuckTextureSuffix,
    PI_FB_AlbumName,
    PI_GrayType,
    PI_HasAlerted,
    PI_PackIcon,
    PI_EndDate,
    PI_DisplayPackName,
    PI_Count
};
extern const char* const LevelPackInfoFieldNames[PI_Count];

enum SettingsField : int { SE_Name, SE_Value, SE_Count };
extern const char* const SettingsFieldNames[SE_Count];

enum CollectibleField : int { CI_ID, CI_Unlocked, CI_Basename, CI_HasViewed, CI_Count };
extern const char* const CollectibleFieldNames[CI_Count];

enum AchievementField : int {
    AC_ID,
    AC_Hidden,
    AC_PreEarnedDescription,
    AC_EarnedDescription,
    AC_Image,
    AC_Points,
    AC_PercentComplete,
    AC_SortingGroup,
    AC_FacebookDescription,
    AC_Count
};
extern const char* const AchievementFieldNames[AC_Count];

enum BartleChallengeInfoField : int {
    BC_ID,
    BC_Available,
    BC_Completed,
    BC_LevelName,
    BC_LevelRequirements,
    BC_TimesPlayed,
    BC_TimesCompleted,
    BC_Desc,
    BC_Count
};
extern const char* const BartleChallengeInfoFieldNames[BC_Count];

enum MysteryChallengeInfoField : int { MC_ID, MC_LevelName, MC_Desc, MC_Count };
extern const char* const MysteryChallengeInfoFieldNames[MC_Count];

// The first entry is the table's own name.
enum PlayerDataField : int { PD_Table, PD_ID, PD_EventName, PD_EventValue, PD_EventStringValue, PD_Count };
extern const char* const PlayerDataFieldNames[PD_Count];

enum FoodInfoField : int { FI_ID, FI_Basename, FI_ObjectName, FI_GroupName, FI_Unlocked, FI_HasViewed, FI_Count };
extern const char* const FoodInfoFieldNames[FI_Count];

// The hub selects the whole list and reads the columns by position, so this order is the
// table's column order.
enum HubInfoField : int {
    HI_ID,
    HI_Storyline,
    HI_EntryName,
    HI_StorylineName,
    HI_TitleTexture,
    HI_MainTexture,
    HI_FrameTexture,
    HI_TextColor,
    HI_TextLine1,
    HI_TextLine2,
    HI_DuckCharacter,
    HI_ItemCharacter,
    HI_DuckSQL1,
    HI_DuckSQL2,
    HI_ItemSQL1,
    HI_ItemSQL2,
    HI_TextButton,
    HI_AlertText,
    HI_Comment,
    HI_Count
};
extern const char* const HubInfoFieldNames[HI_Count];

}  // namespace CascadoriaConstants
