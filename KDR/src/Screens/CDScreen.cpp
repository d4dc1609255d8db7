/*
 * Gives screens a common base that forwards touches to a widget manager, plays button sounds,
 * loads layouts, changes the screen stack and draws widgets in layer bands. A layout load starts
 * in _loadLayout and reports to _finishedLoadingWidgets; the widget lookups are useful from then
 * on. The methods that leave the screen share the latch mBackKeyLatched, and while it is set they
 * do nothing. Drawing first sets up the projection and the sprite batch in _beginScreenDraw, then
 * draws the widgets.
 */
#include "Screens/CDScreen.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "PlayerDatabase.h"

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/MathHelpers.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Sound/SoundManager.h"
#include "Text/FontManager.h"
#include "Utilities/Assert.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <algorithm>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// The three message numbers are sent under MC_GAME. Listeners compare bare numbers, as
// _isTextScreenMessage does, so a value changed here must also change wherever it is listened for.
const unsigned int kScreenEventMessage = 11;
const unsigned int kTextScreenEnterMessage = 15;
const unsigned int kLayoutLoadedMessage = 17;
const int kInformationMusic = 1;
const unsigned int kFadeTransition = 1;

// The stored switch as 1 or 0; false when the row is missing.
bool readSetting(const char* name, bool& on) {
    using namespace CascadoriaConstants;
    DatabaseIterator row(SettingsFieldNames[SE_Value], PlayerDatabase::SettingsTable,
                         PlayerDatabase::isParameter(SettingsFieldNames[SE_Name]), {Property(name)});
    // The output is written only once a row is found, so after a false return the caller's
    // variable still holds its old value.
    if (!row.next()) {
        return false;
    }
    on = row.getBoolAtIndex(0);
    return true;
}

}  // namespace

// Bands are drawn in array order, so later ones cover earlier ones. Layer 0 keeps the blending
// already in force, layer 2 blends as premultiplied colour, and the band from layer 3 blends with
// straight alpha. A widget on layer 1 falls into none of these bands.
const CDScreen::DrawBand CDScreen::StandardBands[StandardBandCount] = {
    {false, 0, 0, 0, 0},
    {true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 2, 2},
    {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 3, -1},
};

// The manager receives this screen while derived classes are still unbuilt, so a virtual call made
// through it now would reach the versions of this class.
CDScreen::CDScreen(unsigned int screenTypeId)
    : GameScreen(screenTypeId), mWidgetManager(new WidgetManager(this, ScreenCoord::getScreenResolution())) {}

// Members are destroyed after this body, so the manager still exists while it destroys its
// widgets. The members of a derived screen are already gone by then, so widget clean-up must not
// reach them.
CDScreen::~CDScreen() { mWidgetManager->clearAndDestroyAllWidgets(); }

// A finger still down when another screen covers this one may never send its touchUp here.
// Forgetting the fingers keeps a button from staying held.
void CDScreen::beingStacked() { mWidgetManager->resetFingers(); }

void CDScreen::touchDown(int touchId, Vector2 position) { mWidgetManager->touchDown(touchId, position); }

void CDScreen::touchMoved(int touchId, Vector2 position, Vector2 previousPosition) {
    mWidgetManager->touchMoved(touchId, position, previousPosition);
}

void CDScreen::touchUp(int touchId, Vector2 position) { mWidgetManager->touchUp(touchId, position); }

// The type test comes before the cast to a push button, and a null widget ends the call first.
// Disabled buttons stay silent too.
void CDScreen::handleFocus(Widget* widget, FocusEvent event) {
    if (!widget || widget->getWidgetType() != WT_PUSH_BUTTON) {
        return;
    }
    // A button that acts on its down gives its own feedback.
    if (!widget->getEnabled() || static_cast<Widget_PushButton*>(widget)->getReactOnDown()) {
        return;
    }
    // Sliding off a button counts as a release, just like lifting the finger, so both play the
    // release sound.
    if (event == FE_DOWN) {
        SoundManager::getInstancePtr()->playSoundFromGroup(PressSoundGroup, 1.0f, 1.0f);
    } else if (event == FE_LEFT || event == FE_UP) {
        SoundManager::getInstancePtr()->playSoundFromGroup(ReleaseSoundGroup, 1.0f, 1.0f);
    }
}

void CDScreen::_broadcastScreenEnter(const char* className) {
    Message message(MC_GAME, kScreenEventMessage);
    message.mProperties.setValueForKey("Event", Property("ScreenEvent"));
    message.mProperties.setValueForKey("ScreenEnter", Property(className));
    BroadcastManager::getInstancePtr()->messageTx(message);
}

void CDScreen::_broadcastGameMessage(unsigned int id) {
    Message message(MC_GAME, id);
    BroadcastManager::getInstancePtr()->messageTx(message);
}

// The two broadcasts go out before the load starts, so listeners hear of the entry before the
// message that the layout is built.
void CDScreen::_enterTextScreen(const char* className, const std::string& layout) {
    _broadcastScreenEnter(className);
    _broadcastGameMessage(kTextScreenEnterMessage);
    _loadLayout(layout);
    _playScreenMusic(kInformationMusic);
}

// Call this once the widgets exist. Id 0 is taken as the background; if it is absent or not a
// label, the tile animation is simply left out.
void CDScreen::_textScreenLayoutBuilt() {
    _broadcastGameMessage(kLayoutLoadedMessage);
    if (Widget_Label* background = _getLabel(0)) {
        background->setTileAnimation(CascadoriaConstants::TILE_SPEED);
    }
}

// Number 16 matches by itself. Number 12 matches only with an "ID" property equal to 2, so a 12
// without that property gives false.
bool CDScreen::_isTextScreenMessage(const Message& message) {
    if (message.mID == 16) {
        return true;
    }
    const Property* id = message.mProperties.getValueForKey("ID");
    return message.mID == 12 && id && id->asInt() == 2;
}

void CDScreen::_playScreenMusic(int group) {
    SoundManager* sound = SoundManager::getInstancePtr();
    // Music of the same group that is still playing is left alone, so moving between screens that
    // share a group does not restart the track.
    if (sound->getCurrentMusicGroup() != group || !sound->isMusicPlaying()) {
        sound->playMusicFromGroup(group, false);
    }
}

// The name "Credits" loads "/Data/SN_Credits.xml". The callback is bound to this object, so the
// screen must still exist when the load finishes.
void CDScreen::_loadLayout(const std::string& name) {
    WidgetHelper::loadWidgetsXML("/Data/SN_" + name + ".xml", mWidgetManager.get(),
                                 makeMemberCallback(this, &CDScreen::_finishedLoadingWidgets));
}

// The pointer must be the record handed to the finished callback. Testing the result first keeps a
// screen from looking up widgets that a failed load did not create.
bool CDScreen::_layoutBuilt(void* finishedParameters) {
    return static_cast<WidgetHelper::FinishedLoadingWidgetsParameters*>(finishedParameters)->success;
}

void CDScreen::_leaveScreen(unsigned int fallbackScreen) {
    if (mBackKeyLatched) {
        return;
    }
    // Latched before the stack changes, so a second tap or back key during the fade cannot pop
    // another screen.
    mBackKeyLatched = true;
    ScreenManager::popScreen();
    // The count is read after the pop. The fallback joins the same commit, so leaving and arriving
    // show as one fade.
    if (ScreenManager::getScreenCount() == 1) {
        ScreenManager::pushScreen(fallbackScreen);
    }
    _commitWithStandardFade();
}

// Shares the latch with _leaveScreen but pushes no fallback and asks for no standard fade, so it
// suits screens known to lie above another one.
void CDScreen::_popOnce() {
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    ScreenManager::popScreen();
    ScreenManager::commitScreenChanges();
}

void CDScreen::_leaveAllTo(unsigned int screen) {
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    // Clearing the stack before the push means that going back from the new screen cannot return
    // to the earlier ones.
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(screen);
    _commitWithStandardFade();
}

void CDScreen::_commitWithStandardFade() {
    PropertyList fade;
    fade.setValueForKey(Transition::tk_pauseLength,
                        Property(CascadoriaConstants::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
    GameSettings::setStandardFadeProperties(fade);
    ScreenManager::commitScreenChanges(kFadeTransition, CascadoriaConstants::DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

// Null covers both a missing id and a widget of another type, so callers need one test. The cast
// is valid only because the type was compared first; the next two lookups follow the same rule.
Widget_Label* CDScreen::_getLabel(int id) const {
    Widget* widget = mWidgetManager->getWidget(id);
    return widget && widget->getWidgetType() == WT_LABEL ? static_cast<Widget_Label*>(widget) : nullptr;
}

Widget_PushButton* CDScreen::_getPushButton(int id) const {
    Widget* widget = mWidgetManager->getWidget(id);
    return widget && widget->getWidgetType() == WT_PUSH_BUTTON ? static_cast<Widget_PushButton*>(widget) : nullptr;
}

Widget_Group* CDScreen::_getGroup(int id) const {
    Widget* widget = mWidgetManager->getWidget(id);
    return widget && widget->getWidgetType() == WT_GROUP ? static_cast<Widget_Group*>(widget) : nullptr;
}

// Gathers all missing ids before logging, so one line reports them together: with 3 and 7 absent
// it ends in "widgets 3 7". Each id brings its own leading space, which is why the format has
// none. An empty list gives true.
bool CDScreen::_hasWidgets(const char* screenName, std::initializer_list<int> ids) const {
    std::string missing;
    for (int id : ids) {
        if (!mWidgetManager->getWidget(id)) {
            missing += " " + std::to_string(id);
        }
    }
    if (missing.empty()) {
        return true;
    }
    Logger::printf("KDR", Logger::ERROR, "%s: the layout lacks the widgets%s\n", screenName, missing.c_str());
    return false;
}

// Moves the widgets first to last into the group and returns the y below the lowest counted one,
// plus a margin of 5 percent of the screen height. Ids from skipFirst to skipLast still join the
// group but do not count, nor do hidden ones under shownOnly. On a screen 1000 high, a lowest
// widget centred at 900 and 100 high gives 900 + 50 + 50 = 1000. If nothing counts, only the
// margin is returned.
float CDScreen::_gatherScrolledContent(Widget_Group& group, int first, int last, int skipFirst, int skipLast,
                                        bool shownOnly) const {
    float bottom = 0.0f;
    for (int id = first; id <= last; ++id) {
        Widget* widget = mWidgetManager->getWidget(id);
        // Gaps in the id range are allowed. The group's own id may lie inside it, and the group
        // must not become its own member.
        if (!widget || widget == &group) {
            continue;
        }
        group.addWidget(widget);
        if ((id < skipFirst || id > skipLast) && (!shownOnly || widget->isVisible())) {
            bottom = std::max(bottom, widget->getWorldPosition().y + widget->getSize().y / 2.0f);
        }
    }
    return bottom + ScreenCoord(0.0f, 0.05f).toScreen().y;
}

// Returns the middle of the content, which can differ from where the frame goes. On a screen 480
// high, content from 0 to 800 puts both at 400; content from 100 to 400 has its middle at 250 but
// its frame at 240. The call qualified with Widget bypasses the group's own override.
Vector2 CDScreen::_centreScrolledContent(Widget_Group& group, float top, float bottom) {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    const Vector2 centre(screen.x / 2.0f, (top + bottom) / 2.0f);
    // Only the frame moves, to where the scroller's top end puts it, so that the content shows
    // there as laid out; members dragged along showed half the excess height too low.
    group.Widget::setLocalPosition(Vector2(centre.x, std::max(screen.y, bottom - top) / 2.0f));
    group.setBaseSize(Vector2(group.getBaseSize().x, bottom - top));
    return centre;
}

void CDScreen::_coverScrolledContent(Widget_Label& backdrop, const Vector2& centre, float top, float bottom) {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    backdrop.setLocalPosition(centre);
    // One spare screen height at either end keeps the backdrop in view when the content is dragged
    // past its limits: content 800 high on a 480 screen gives 800 + 960 = 1760.
    backdrop.setBaseSize(Vector2(screen.x, (bottom - top) + 2.0f * screen.y));
    backdrop.setTile(Vector2(1.0f, 1.0f));
}

// The scroller fills the screen and its mask lets it move vertically only. The manager destroys it
// with the other widgets, so the returned pointer is for further set-up, not for deleting.
Widget_ScrollableGroup* CDScreen::_addVerticalScroller(int id, Widget_Group& group) {
    auto* scroller =
        new Widget_ScrollableGroup(id, ScreenCoord(0.5f, 0.5f).toScreen(), ScreenCoord(1.0f, 1.0f).toScreen());
    scroller->setGroup(&group);
    scroller->setDirectionMask(Vector2(0.0f, 1.0f));
    mWidgetManager->addWidget(scroller, 0);
    return scroller;
}

SharedPtr<Texture> CDScreen::_texture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

void CDScreen::_applyStoredMusicSwitch() {
    DatabaseIterator row(CascadoriaConstants::SettingsFieldNames[CascadoriaConstants::SE_Value],
                         PlayerDatabase::SettingsTable,
                         PlayerDatabase::isParameter(
                             CascadoriaConstants::SettingsFieldNames[CascadoriaConstants::SE_Name]),
                         {Property("MusicOn")});
    // This can only raise the volume. A stored off or a missing row leaves the volume as it is,
    // whereas _restoreSoundAfterDemo also sets it to 0.
    if (row.next() && row.getBoolAtIndex(0)) {
        SoundManager::getInstancePtr()->setMusicVolume(1.0f);
    }
}

float CDScreen::_bodyTextScale(const BitmapFont& font) {
    // A descriptor without a line height would give an endless scale.
    if (font.getLineHeight() <= 0.0f) {
        return 1.0f;
    }
    // A width of 320 gives the desired line height and 768 gives twice that; 544 is halfway and
    // gives 1.5 times. Dividing by the font's own line height makes the result independent of the
    // size the font was made at.
    const float wide = getInterpVal(ScreenCoord::getScreenResolution().x, 320.0f, 768.0f);
    return CascadoriaConstants::DESIRED_TEXT_LINE_HEIGHT / font.getLineHeight() * lerp(1.0f, 2.0f, wide);
}

void CDScreen::_wrapTextInBox(Widget_Label& label, const Vector2& box) {
    const BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    if (!font) {
        Logger::printf("KDR", Logger::ERROR, "Screen: no font \"normal\" to fit the text of widget %d\n",
                       label.getWidgetNameAsInt());
        return;
    }
    float scale = 1.0f;
    // The call also sets scale. Text and scale must be applied together, because the line breaks
    // fit the box only at that scale.
    const std::string wrapped = font->wrapStringInSize(scale, label.getText(), _bodyTextScale(*font), box);
    label.setText(wrapped);
    label.setTextScale(scale);
}

// Volumes are applied after init, so the stored switches act on the newly set up sound manager.
void CDScreen::_restoreSoundAfterDemo() {
    SoundManager* sound = SoundManager::getInstancePtr();
    sound->setMusicBasePath(GameSettings::ContentBasePath);
    sound->init("/Audio/sounds.xml", 16000);
    bool on = false;
    if (readSetting("AudioOn", on)) {
        sound->setSoundVolume(on ? 1.0f : 0.0f);
        GameSettings::soundOn = on;
    }
    // Set first so that a missing "MusicOn" row means music on. A missing "AudioOn" row instead
    // leaves soundOn unchanged.
    GameSettings::musicOn = true;
    if (readSetting("MusicOn", on)) {
        sound->setMusicVolume(on ? 1.0f : 0.0f);
        GameSettings::musicOn = on;
    }
    // Started last, so the first notes already play at the stored volume.
    if (GameSettings::musicOn) {
        sound->playMusicFromGroup(0, false);
    }
}

// With 0 as the top and the screen height as the bottom, y grows downwards. The visible depth runs
// from -0.1 to -1.0, so the shift to -0.11 puts flat widgets just behind the near plane; at 0 they
// would be clipped.
void CDScreen::_beginScreenDraw() {
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    const Vector2 screen = ScreenCoord::getScreenResolution();
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, 0.1f, 1.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
}

void CDScreen::_drawBand(const DrawBand& band) {
    if (band.setsBlend) {
        GraphicsGL::setAlphaBlending(true, band.sourceFactor, band.destinationFactor);
    }
    // Mode 0 is treated as a batch that is not running. The first band normally finds it open from
    // _beginScreenDraw, while a later band may have to start it again after a flush.
    if (mSpriteBatch.getBatchMode() == 0) {
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
    }
    mWidgetManager->drawLayerRange(mSpriteBatch, band.firstLayer, band.lastLayer);
    // Flushed per band, because waiting sprites are drawn with the blending in force at the flush
    // and would otherwise take the next band's factors.
    mSpriteBatch.flush();
}

// The band count must be positive even on pass 0, which draws nothing.
void CDScreen::_drawBands(int pass, const DrawBand* bands, int bandCount) {
    VORLANE_ASSERT(bandCount > 0);
    if (pass == 0) {
        return;
    }
    _beginScreenDraw();
    for (int index = 0; index < bandCount; ++index) {
        _drawBand(bands[index]);
    }
}

// Unlike _drawBands, this sets no blend factors itself and flushes once after all widgets.
void CDScreen::_drawAllWidgets(int pass) {
    if (pass == 0) {
        return;
    }
    _beginScreenDraw();
    mWidgetManager->drawAll(mSpriteBatch);
    mSpriteBatch.flush();
}

}  // namespace Cascadoria
