#pragma once

namespace Cascadoria {

// The ids under which the game's screen factory makes its screens; every push and swap
// names one. Ids not listed make no screen.
enum ScreenTypes : int {
    ST_RodurTest = 1,
    ST_LevelSelect = 2,
    ST_MainMenu = 3,
    ST_WorldSelect = 4,
    ST_MenuOverlay = 5,
    ST_Settings = 6,
    ST_Popup = 7,
    ST_Editor = 8,
    ST_EditorObjectSelect = 9,
    ST_EditorObjectEditor = 10,
    ST_ComicStrip = 11,
    ST_Dialogue = 12,
    ST_Collectibles = 13,
    ST_PuppetShow = 14,
    ST_Credits = 15,
    ST_AnimationTest = 16,
    ST_Achievements = 17,
    ST_AchievementsTest = 18,
    ST_PerformanceTest = 21,
    ST_FullScreenAlert = 22,
    ST_Challenges = 23,
    ST_SettingsProfile = 25,
    ST_SettingsReset = 26,
    ST_FoodPyramid = 27,
    ST_Hub = 28,
    ST_MysteryShow = 29,
    ST_GorbinDemo = 30,
    ST_GameTransition = 31,
    ST_Privacy = 32,
    ST_TermsOfService = 33,
    ST_Tutorial = 34
};

}  // namespace Cascadoria
