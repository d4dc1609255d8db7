#include "ScreenLoader.h"

#include "ScreenTypes.h"
#include "Screens/Screen_RodurTest.h"

#include "Screens/GameScreen.h"
#include "Screens/ScreenManager.h"

namespace Cascadoria {

namespace {

// A fresh screen for each request; the stack owns it from then on. Each game screen joins
// this switch as it is built; the ids without one make nothing yet.
Vorlane::GameScreen* newScreen(unsigned int screenType) {
    switch (screenType) {
        case ST_RodurTest:
            return new Screen_RodurTest();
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
