/*
 * Plays a comic made from a fixed list of panels, feeds it time and touches, and moves on to level
 * select when it is over. The constructor fills the strip, so its panels exist before enter loads
 * the layout with the finger catcher and the restart button. The end of the strip is learned in
 * two ways, from update returning true and from handleTouch returning false, and both lead to
 * endStrip, which acts once. The strip is drawn in pass 0 and the widgets in pass 1.
 */
#include "Screens/Screen_ComicStrip.h"

#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/Rect.h"
#include "Screens/ComicStrip.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"

#include <string>
#include <vector>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const unsigned int kFadeTransition = 1;
const float kEndFadeLength = 1.0f;

struct Panel {
    const char* texture;
    // Keys and values exactly as the strip reads them; the rest take its defaults.
    std::vector<std::pair<const char*, Property>> keys;
};

// Views are (x, y, w, h): centre offset from the panel's centre and size, in pixels.
std::vector<Panel> comicPanels(float w, float h) {
    // On a 1000 by 600 screen the first picture is 1000 by 1200. Its view is 600 high and centred
    // at +300, then at -300, so the camera travels from exactly one half of the picture to the
    // other. Where StartRect equals EndRect the camera holds still, as in the first two views of
    // Cutscene-5.
    return {
        {"/Textures/Cutscene-0.png",
         {{"Size", Property(Vector2(w, 2 * h))}, {"StartRect", Property(Rect(0, 0.5f * h, w, h))},
          {"EndRect", Property(Rect(0, -0.5f * h, w, h))}, {"PrePause", Property(4.0f)},
          {"Duration", Property(5.0f)}, {"PostPause", Property(3.0f)}, {"Transition", Property(1)},
          {"TransitionLength", Property(1.5f)}}},
        {"/Textures/Cutscene-1.png",
         {{"StartRect", Property(Rect(0, 0.1f * h, 0.7f * w, 0.7f * h))}, {"EndRect", Property(Rect(0, 0, w, h))},
          {"Duration", Property(4.0f)}, {"PostPause", Property(2.0f)}, {"Transition", Property(0)},
          {"TransitionLength", Property(0.5f)}}},
        {"/Textures/Cutscene-2.png", {{"Duration", Property(3.0f)}}},
        {"/Textures/Cutscene-3.png", {{"Duration", Property(2.0f)}}},
        {"/Textures/Cutscene-4.png",
         {{"Duration", Property(3.0f)}, {"Transition", Property(1)}, {"TransitionLength", Property(1.5f)},
          {"CameraShake", Property(2)}, {"CameraShakeDelay", Property(0.0f)}}},
        {"/Textures/Cutscene-5.png",
         {{"StartRect", Property(Rect(-0.3f * w, -0.1f * h, 0.3f * w, 0.3f * h))},
          {"EndRect", Property(Rect(-0.3f * w, -0.1f * h, 0.3f * w, 0.3f * h))}, {"Duration", Property(2.0f)}}},
        {"/Textures/Cutscene-5.png",
         {{"StartRect", Property(Rect(-0.2f * w, 0.3f * h, 0.3f * w, 0.3f * h))},
          {"EndRect", Property(Rect(-0.2f * w, 0.3f * h, 0.3f * w, 0.3f * h))}, {"Duration", Property(2.0f)}}},
        {"/Textures/Cutscene-5.png",
         {{"StartRect", Property(Rect(0, 0, 0.9f * w, 0.9f * h))}, {"Duration", Property(4.0f)}}},
    };
}

// The callers queue their pops and pushes first; this commits them together under one white fade.
void commitWhiteFade() {
    PropertyList fade;
    fade.setValueForKey(Transition::tk_color, Property(Color::White));
    ScreenManager::commitScreenChanges(kFadeTransition, kEndFadeLength, fade);
}

}  // namespace

Screen_ComicStrip::Screen_ComicStrip() : CDScreen(ST_ComicStrip), mComicStrip(new ComicStrip()), mEnded(false) {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    for (const Panel& panel : comicPanels(screen.x, screen.y)) {
        PropertyList properties;
        for (const auto& key : panel.keys) {
            properties.setValueForKey(key.first, key.second);
        }
        mComicStrip->addPanel(
            TextureManager::getManager()->getTexture(panel.texture, CallbackPtr(), FileManager::PP_TAGGED, false),
            properties);
    }
    // The same call a new finger makes in handleEvent, but its result is dropped here, so it
    // cannot end the strip.
    mComicStrip->handleTouch();
}

Screen_ComicStrip::~Screen_ComicStrip() {}

void Screen_ComicStrip::enter() { _buildUI(); }

void Screen_ComicStrip::_buildUI() { _loadLayout("ComicStrip"); }

// The unnamed argument is the top flag: the strip advances whether or not this screen is on top.
void Screen_ComicStrip::update(float dt, bool) {
    mWidgetManager->update(dt);
    if (mComicStrip->update(dt)) {
        endStrip();
    }
}

void Screen_ComicStrip::draw(int pass) {
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    if (pass == 0) {
        // The strip's quads lie at z 0: drawn one step back, and flushed before the model-view
        // matrix is reset, or the near plane would cut them all away.
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        mComicStrip->draw(mSpriteBatch);
        mSpriteBatch.flush();
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
        return;
    }
    if (pass == 1) {
        const Vector2 screen = ScreenCoord::getScreenResolution();
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
        // Pixel coordinates with y growing downwards. The near plane is at 0.1, so widgets at z 0
        // need the step back of 0.11 below to fall just behind it.
        GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, 0.1f, 1.0f);
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        mWidgetManager->drawAll(mSpriteBatch);
    }
    mSpriteBatch.flush();
}

void Screen_ComicStrip::endStrip() {
    if (mEnded) {
        return;
    }
    // Set before the stack is touched, so a later call, from update or from another finger, queues
    // nothing more.
    mEnded = true;
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_LevelSelect);
    commitWhiteFade();
}

void Screen_ComicStrip::handleEvent(int widgetId, const Widget::WidgetActionRet& result, Widget* widget) {
    // Restarting replaces the screen with a new one instead of rewinding the strip, so mEnded and
    // the strip's state start afresh.
    if (widgetId == WI_Restart) {
        ScreenManager::popAllScreens();
        ScreenManager::pushScreen(ST_ComicStrip);
        commitWhiteFade();
        return;
    }
    auto* catcher = dynamic_cast<Widget_FingerCatcher*>(widget);
    if (widgetId != WI_FingerCatcher || result.valInt1 < 1 || !catcher) {
        return;
    }
    for (const auto& caught : catcher->getFingerMap()) {
        // Zero frames held picks out fingers that have just landed; without the test a resting
        // finger would skip a panel on each event.
        if (caught.second.framesHeld == 0 && !mComicStrip->handleTouch()) {
            endStrip();
        }
    }
}

void Screen_ComicStrip::backKeyPressed() {
    if (mBackKeyLatched) {
        return;
    }
    // The latch keeps a repeated press from queueing a second pop.
    mBackKeyLatched = true;
    ScreenManager::popScreen();
    // A restarted comic is alone on the stack, which must not run empty.
    if (ScreenManager::getScreenCount() == 1) {
        ScreenManager::pushScreen(ST_LevelSelect);
    }
    ScreenManager::commitScreenChanges();
}

}  // namespace Cascadoria
