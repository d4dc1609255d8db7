/*
 * Runs the panel slide and page change that the settings pages share. mSlideTimer counts down from
 * the full duration, _slideOffset turns it into a position, and _updatePanelSlide moves the
 * widgets by the difference between two such positions. An entry slide ends at the resting place;
 * an exit slide ends by replacing the screen stack with mNextScreen. The background's scroll
 * offset and the mirrored flag travel to the next page as properties.
 */
#include "Screens/SettingsScreen.h"

#include "GameConstants.h"
#include "GameSettings.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Math/CurveManager.h"
#include "Screens/ScreenManager.h"
#include "Utilities/BroadcastManager.h"

#include <algorithm>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const unsigned int kCloudSyncMessage = 86;

// Layer 1 multiplies what lies below; layers 2 and up are premultiplied.
const CDScreen::DrawBand kSettingsBands[] = {
    {false, 0, 0, 0, 0},
    {true, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, 1, 1},
    {true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 2, -1},
};

}  // namespace

const char* const SettingsScreen::SlideCurveName = "/Curves/ease_in_out.xml";

SettingsScreen::SettingsScreen(unsigned int screenTypeId)
    : CDScreen(screenTypeId),
      MessageReceiver(MC_GAME),
      mTileOffset(0.0f, 0.0f),
      mSlideTimer(0.0f),
      mReverseIntro(false),
      mLeaving(false),
      mNextScreen(0) {}

// The curve request holds the address of mSlideCurve and a callback into this object, so it must
// be cancelled before either goes away.
SettingsScreen::~SettingsScreen() { CurveManager::getManager()->cancelCurveRequests(&mSlideCurve); }

void SettingsScreen::exit() {
    if (GameSettings::getCloudSyncSetting()) {
        _broadcastGameMessage(kCloudSyncMessage);
    }
}

// The 3 is the number of rows in kSettingsBands and must follow the table.
void SettingsScreen::draw(int pass) { _drawBands(pass, kSettingsBands, 3); }

void SettingsScreen::_requestSlideCurve() {
    CurveManager::getManager()->getCurve(&mSlideCurve, SlideCurveName,
                                         makeMemberCallback(this, &SettingsScreen::_curveLoadCallback));
}

// The cast is unchecked: parameters must be the block handed to a curve-loaded callback. The
// returned reference lasts only as long as that block.
const std::string& SettingsScreen::_loadedCurveName(void* parameters) {
    return static_cast<CurveManager::CurveLoadedCallbackParameters*>(parameters)->name;
}

Vector2 SettingsScreen::_slideOffset(float t) const {
    Vector2 far = ScreenCoord(CascadoriaConstants::SETTINGS_OFFSET).toScreen();
    Vector2 rest = ScreenCoord(0.0f, 0.0f).toScreen();
    // If the far end is 800 and rest is 0, entry runs from 800 to 0 and exit from 0 to -800.
    // Reversing flips both signs, so a mirrored exit runs from 0 to 800.
    if (mLeaving) {
        const Vector2 oldFar = far;
        far = rest;
        rest = oldFar * -1.0f;
    }
    if (mReverseIntro) {
        far = far * -1.0f;
        rest = rest * -1.0f;
    }
    // s falls from 1 to 0 as the timer runs out, so the curve is read from its end to its start.
    // The clamp makes a timer that drops below zero land exactly on the final place. Until the
    // curve is loaded the slide is linear.
    const float s = std::clamp(t / CascadoriaConstants::SETTINGS_INTRO_DURATION, 0.0f, 1.0f);
    const float eased = mSlideCurve ? mSlideCurve->evaluate(s) : s;
    return rest + (far - rest) * eased;
}

void SettingsScreen::_moveWidgets(int firstWidget, int lastWidget, const Vector2& offset) {
    for (int id = firstWidget; id <= lastWidget; ++id) {
        if (Widget* widget = mWidgetManager->getWidget(id)) {
            widget->applyPositionOffset(offset);
        }
    }
}

void SettingsScreen::_startEntrySlide(int firstWidget, int lastWidget) {
    // _slideOffset reads mLeaving and mReverseIntro, so both must be set before the starting
    // offset is taken.
    mLeaving = false;
    _moveWidgets(firstWidget, lastWidget, _slideOffset(CascadoriaConstants::SETTINGS_INTRO_DURATION));
    mSlideTimer = CascadoriaConstants::SETTINGS_INTRO_DURATION;
}

// No widget is moved here, because an exit slide starts from the resting place.
void SettingsScreen::_startExitSlide(unsigned int nextScreen, bool reverse) {
    mNextScreen = nextScreen;
    mLeaving = true;
    mReverseIntro = reverse;
    mSlideTimer = CascadoriaConstants::SETTINGS_INTRO_DURATION;
}

void SettingsScreen::_updatePanelSlide(float dt, int firstWidget, int lastWidget) {
    if (mSlideTimer <= 0.0f) {
        return;
    }
    // Moving by differences leaves each widget's own layout position intact, since only the
    // slide's share is added.
    const Vector2 before = _slideOffset(mSlideTimer);
    mSlideTimer -= dt;
    _moveWidgets(firstWidget, lastWidget, _slideOffset(mSlideTimer) - before);
    // The timer is now spent, so later updates return at the top and the page change is requested
    // once.
    if (mSlideTimer <= 0.0f && mLeaving) {
        _pushNextScreen(PropertyList());
    }
}

void SettingsScreen::_pushNextScreen(PropertyList properties) {
    properties.setValueForKey("TileOffset", Property(_backgroundTileOffset()));
    _addLeavingKeys(properties);
    // The key is present only for a mirrored slide, so its absence means the normal direction.
    if (mReverseIntro) {
        properties.setValueForKey("ReverseIntro", Property(1));
    }
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(mNextScreen, properties);
    ScreenManager::commitScreenChanges();
}

void SettingsScreen::_startBackground() {
    if (Widget_Label* background = _getLabel(WI_BACKGROUND)) {
        background->setTileAnimation(CascadoriaConstants::TILE_SPEED);
        // Scrolling resumes one TILE_SPEED beyond the offset handed over.
        background->setTileOffset(mTileOffset + CascadoriaConstants::TILE_SPEED);
    }
}

Vector2 SettingsScreen::_backgroundTileOffset() const {
    const Widget_Label* background = _getLabel(WI_BACKGROUND);
    // Without a background label the stored offset is passed on instead.
    return background ? background->getTileOffset() : mTileOffset;
}

void SettingsScreen::_setButtonTextures(int id, const char* normal, const char* hilight) {
    Widget_PushButton* button = _getPushButton(id);
    if (!button) {
        return;
    }
    button->setTexture(_texture(normal));
    button->setHilightTexture(_texture(hilight));
}

}  // namespace Cascadoria
