#include "GameInit.h"

#include "Graphics/ScreenCoord.h"
#include "Screens/ScreenManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ProfileTimer.h"

#include <cstdlib>
#include <ctime>

using namespace Vorlane;

// The screen geometry and the screen stack's set-up. Files, the database, the texture
// settings and the screens themselves join as the engine gets them.
void initGame() {
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    Logger::setMinimalSeverityToLog(Logger::ERROR);
    ProfileTimer::reserve(25);
    ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
    ScreenCoord::setDesignResolution(Vector2(320.0f, 480.0f));
    ScreenManager::setDrawLayerCount(2);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0.0f);
    ScreenManager::draw(ScreenManager::DrawAll);
}
