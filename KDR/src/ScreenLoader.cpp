#include "ScreenLoader.h"

#include "ScreenTypes.h"
#include "Screens/Screen_LevelSelect.h"

#include "Screens/GameScreen.h"
#include "Screens/ScreenManager.h"

namespace Cascadoria {

namespace {

// A fresh screen for each request; the stack owns it from then on. Each game screen joins
// this switch as it is built; the ids without one make nothing yet.
Vorlane::GameScreen* newScreen(unsigned int screenType) {
    switch (screenType) {
        case ST_LevelSelect:
            return new Screen_LevelSelect();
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
