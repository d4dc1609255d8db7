#include "ScreenLoader.h"

#include "ScreenTypes.h"
#include "Screens/Screen_ComicStrip.h"
#include "Screens/Screen_MysteryShow.h"
#include "Screens/Screen_PuppetShow.h"

#include "Screens/Screen_MainMenu.h"
#include "Screens/Screen_WorldSelect.h"
#include "Screens/Screen_LevelSelect.h"
#include "Screens/Screen_Editor.h"

#include "Screens/GameScreen.h"
#include "Screens/Screen_Achievements.h"
#include "Screens/Screen_Dialogue.h"
#include "Screens/Screen_FullScreenAlert.h"
#include "Screens/ScreenManager.h"

namespace Cascadoria {

namespace {

// A fresh screen for each request; the stack owns it from then on. Each game screen joins
// this switch as it is built; the ids without one make nothing yet.
Vorlane::GameScreen* newScreen(unsigned int screenType) {
    switch (screenType) {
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
        case ST_Editor:
            return new Screen_Editor();
        default:
            return nullptr;
    }
}

}  // namespace

void ScreenLoader::screenFromName(void* parameters) {
    auto* request = static_cast<Vorlane::ScreenLoaderParameters*>(parameters);
    request->result = newScreen(request->screenName);
}

}  // namespace Cascadoria
