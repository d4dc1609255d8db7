// The world select screen's frames: the arrival animations and their dialogues, the press
// jiggle, drawing and input.
#include "Screens/Screen_WorldSelect.h"

#include "GameSettings.h"
#include "ScreenTypes.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const unsigned int kFadeTransition = 1;

}  // namespace

void Screen_WorldSelect::update(float dt, bool) {
    mTime += dt;
    mWidgetManager->update(dt);
}

void Screen_WorldSelect::draw(int layer) {
    if (layer == 0) {
        return;
    }
    _beginScreenDraw();
    mWidgetManager->drawLayerRange(mSpriteBatch, 0, 0);
    mSpriteBatch.flush();
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    GraphicsGL::setAlphaBlending(true, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    mWidgetManager->drawLayerRange(mSpriteBatch, 1, 1);
    mSpriteBatch.flush();
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    mWidgetManager->drawLayerRange(mSpriteBatch, 2, -1);
    // The dated pack's opening plays above every widget.
    if (mCalendarPackID != -1 && mCalendarSprite) {
        mCalendarSprite->draw(&mSpriteBatch);
    }
    mSpriteBatch.flush();
}

void Screen_WorldSelect::touchDown(int touchId, Vector2 position) {
    if (!mInputBlocked) {
        mWidgetManager->touchDown(touchId, position);
    }
}

void Screen_WorldSelect::touchMoved(int touchId, Vector2 position, Vector2 previousPosition) {
    if (!mInputBlocked) {
        mWidgetManager->touchMoved(touchId, position, previousPosition);
    }
}

void Screen_WorldSelect::touchUp(int touchId, Vector2 position) {
    if (!mInputBlocked) {
        mWidgetManager->touchUp(touchId, position);
    }
}

void Screen_WorldSelect::backKeyPressed() {
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_MainMenu);
    PropertyList fade;
    fade.setValueForKey(Transition::tk_pauseLength, Property(DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
    GameSettings::setStandardFadeProperties(fade);
    ScreenManager::commitScreenChanges(kFadeTransition, DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

void Screen_WorldSelect::handleEvent(int, const Widget::WidgetActionRet&, Widget*) {}

int Screen_WorldSelect::messageRx(const Message&) { return 0; }

void Screen_WorldSelect::_spriteAnimationEventCallback(void*) {}

}  // namespace Cascadoria
