/*
 * Turns a numeric screen id into a newly allocated screen object. The caller passes an untyped
 * record; the public method reads the id from it, runs it through one switch and writes the
 * resulting pointer back into the same record. No id or pointer is remembered between requests, so
 * asking twice for the same id gives two independent screens. A new screen needs an id in the
 * enum, its header included here and a case in the switch.
 */
#include "ScreenLoader.h"

#include "ScreenTypes.h"
#include "Screens/Screen_ComicStrip.h"
#include "Screens/Screen_MysteryShow.h"
#include "Screens/Screen_PuppetShow.h"

#include "Screens/LegalTextScreen.h"
#include "Screens/Screen_Credits.h"
#include "Screens/Screen_Settings.h"
#include "Screens/Screen_SettingsProfile.h"
#include "Screens/Screen_SettingsReset.h"
#include "Screens/Screen_Tutorial.h"
#include "Screens/Screen_MainMenu.h"
#include "Screens/Screen_WorldSelect.h"
#include "Screens/Screen_LevelSelect.h"
#include "Screens/Screen_RodurTest.h"
#include "Screens/Screen_Editor.h"
#include "Screens/Screen_EditorObjectEditor.h"
#include "Screens/Screen_EditorObjectSelect.h"
#include "Screens/Screen_Popup.h"

#include "Screens/GameScreen.h"
#include "Screens/Screen_Achievements.h"
#include "Screens/Screen_Challenges.h"
#include "Screens/Screen_Collectibles.h"
#include "Screens/Screen_FoodPyramid.h"
#include "Screens/Screen_Dialogue.h"
#include "Screens/Screen_FullScreenAlert.h"
#include "Screens/Screen_GorbinDemo.h"
#include "Screens/Screen_Hub.h"
#include "Screens/ScreenManager.h"
#include "Screens/Screen_PerformanceTest.h"
#include "Screens/Screen_AnimationTest.h"
#include "Screens/Screen_AchievementsTest.h"
#include "Screens/Screen_MenuOverlay.h"
#include "Screens/Screen_GameTransition.h"

namespace Cascadoria {

namespace {

// A fresh screen for each request; the stack owns it from then on. Every id of ScreenTypes
// has its screen here; any other id makes none.
Vorlane::GameScreen* newScreen(unsigned int screenType) {
    // The ids have gaps: 19, 20 and 24 lie inside the range 1 to 34 but have no case, so they end
    // in the default like an unknown number. A range check could not replace the switch. Two ids
    // given the same value in the enum would stop this from compiling, since case values must
    // differ.
    switch (screenType) {
        case ST_Settings:
            return new Screen_Settings();
        case ST_SettingsProfile:
            return new Screen_SettingsProfile();
        case ST_SettingsReset:
            return new Screen_SettingsReset();
        case ST_Credits:
            return new Screen_Credits();
        case ST_Privacy:
            return new Screen_Privacy();
        case ST_TermsOfService:
            return new Screen_TermsOfService();
        case ST_Tutorial:
            return new Screen_Tutorial();
        case ST_MainMenu:
            return new Screen_MainMenu();
        case ST_ComicStrip:
            return new Screen_ComicStrip();
        case ST_MysteryShow:
            return new Screen_MysteryShow();
        case ST_PuppetShow:
            return new Screen_PuppetShow();
        case ST_WorldSelect:
            return new Screen_WorldSelect();
        case ST_Dialogue:
            return new Screen_Dialogue();
        case ST_FullScreenAlert:
            return new Screen_FullScreenAlert();
        case ST_Achievements:
            return new Screen_Achievements();
        case ST_LevelSelect:
            return new Screen_LevelSelect();
        case ST_Challenges:
            return new Screen_Challenges();
        case ST_Collectibles:
            return new Screen_Collectibles();
        case ST_FoodPyramid:
            return new Screen_FoodPyramid();
        case ST_PerformanceTest:
            return new Screen_PerformanceTest();
        case ST_AnimationTest:
            return new Screen_AnimationTest();
        case ST_AchievementsTest:
            return new Screen_AchievementsTest();
        case ST_RodurTest:
            return new Screen_RodurTest();
        case ST_Hub:
            return new Screen_Hub();
        case ST_GorbinDemo:
            return new Screen_GorbinDemo();
        case ST_Editor:
            return new Screen_Editor();
        case ST_MenuOverlay:
            return new Screen_MenuOverlay();
        case ST_GameTransition:
            return new Screen_GameTransition();
        case ST_EditorObjectSelect:
            return new Screen_EditorObjectSelect();
        case ST_EditorObjectEditor:
            return new Screen_EditorObjectEditor();
        case ST_Popup:
            return new Screen_Popup();
        // Null is an ordinary answer, not an error. It goes back to the caller as it is, so the
        // caller has to test the result before using it.
        default:
            return nullptr;
    }
}

}  // namespace

// The pointer must lead to a Vorlane::ScreenLoaderParameters. The cast checks nothing at run time,
// and a null pointer would be dereferenced on the next line.
void ScreenLoader::screenFromName(void* parameters) {
    auto* request = static_cast<Vorlane::ScreenLoaderParameters*>(parameters);
    // The slot is written on each request, so for id 19 an earlier value is replaced by null.
    // Nothing is deleted here, so the record must not arrive as the sole holder of a screen.
    request->result = newScreen(request->screenName);
}

}  // namespace Cascadoria
