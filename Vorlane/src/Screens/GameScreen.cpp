/*
 * Sets up the state shared by screens, including the name ScreenManager finds them by, and gives
 * the input and transition events empty handlers, so a derived screen overrides those it needs.
 */
#include "Screens/GameScreen.h"

namespace Vorlane {

GameScreen::GameScreen(unsigned int screenName)
    : mBackKeyLatched(false), mWidgetManager(nullptr), mScreenName(screenName) {}

GameScreen::~GameScreen() {}

void GameScreen::loadPropertyList(const PropertyList&) {}

void GameScreen::touchDown(int, Vector2) {}

void GameScreen::touchMoved(int, Vector2, Vector2) {}

void GameScreen::touchUp(int, Vector2) {}

void GameScreen::touchLost(int) {}

void GameScreen::accelerometerChanged(float, float, float) {}

void GameScreen::notifyTransitionPhaseChange(unsigned int) {}

}  // namespace Vorlane
