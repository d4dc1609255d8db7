/*
 * Offers a download of another game's assets and follows it through broadcast messages. The
 * download button sends a connection check; the reply either starts the download or opens an error
 * dialogue. Progress messages then fill the bar until completion replaces the whole screen stack
 * with the transition screen, while a failure puts the buttons back for another try. Flags guard
 * the steps that must not run twice: one for a pending request, one for leaving, and one for the
 * awaited reply.
 */
#include "Screens/Screen_GorbinDemo.h"

#include "GameSettings.h"
#include "ScreenTypes.h"
#include "Screens/Screen_MainMenu.h"

#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Message.h"

using namespace Vorlane;

namespace Cascadoria {

bool downloading = false;

namespace {

const int kLogo = 1;
const int kDescription = 2;
const int kDownloadButton = 4;
const int kCloseButton = 5;
const int kProgressBar = 6;
const int kGear = 7;
// A sound group, unrelated to the message that has the same number below.
const unsigned int kNetworkErrorSound = 11;

enum DemoMessage : unsigned int {
    DM_Analytics = 11,
    DM_ConnectionCheck = 31,
    DM_ConnectionReply = 32,
    DM_StartDownload = 52,
    DM_DownloadProgress = 53,
    DM_Closed = 54,
    DM_DownloadFailed = 55
};

// For messages that carry no properties; the analytics report is built by hand because it needs
// some.
void send(unsigned int id) {
    Message message(MC_GAME, id);
    BroadcastManager::getInstancePtr()->messageTx(message);
}

// Layer 4 is drawn in both bands.
const CDScreen::DrawBand kBands[] = {
    {true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, -1, 4},
    {false, 0, 0, 4, -1},
};

}  // namespace

Screen_GorbinDemo::Screen_GorbinDemo()
    : CDScreen(ST_GorbinDemo),
      MessageReceiver(MC_GAME),
      mDownloadRequested(false),
      mClosing(false),
      mEntered(false),
      mAwaitingConnectionReply(false) {}

void Screen_GorbinDemo::enter() {
    mEntered = true;
    _goEnter();
}

void Screen_GorbinDemo::update(float dt, bool isTop) {
    if (!isTop) {
        return;
    }
    mWidgetManager->update(dt);
    if (downloading) {
        if (Widget* gear = mWidgetManager->getWidget(kGear)) {
            // The step is about 2 degrees, so a full turn takes 180 updates.
            gear->applyAngleOffset(GEAR_ROTATION_SPEED);
        }
    }
}

void Screen_GorbinDemo::draw(int pass) {
    if (pass == 0) {
        return;
    }
    if (!mEntered) {
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return;
    }
    // The 2 is the number of entries in kBands and must change with it.
    _drawBands(pass, kBands, 2);
}

void Screen_GorbinDemo::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    if (widgetId == kDownloadButton) {
        _downloadButtonPressed();
    } else if (widgetId == kCloseButton) {
        _closeButtonPressed();
    }
}

void Screen_GorbinDemo::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        return;
    }
    Widget_Label* logo = _getLabel(kLogo);
    const std::string language = TextManager::getISOCodeForCurrentLanguage();
    // Every English variant keeps the layout's logo.
    if (logo && logo->getBGTexture() && language != TextManager::getISOCodeForLanguage(static_cast<Language>(0))) {
        PropertyList marker;
        marker.setValueForKey("loc_texture", Property(1));
        // For the code "fr" this asks for /Textures/kdg_ui_logo_fr.png. The answer comes to the
        // callback, and if there is no such file the layout's logo simply stays.
        FileManager::getInstancePtr()->fileExists("/Textures/kdg_ui_logo_" + language + ".png",
                                                  makeMemberCallback(this, &Screen_GorbinDemo::_localizedLogoExistsCallback),
                                                  marker, FileManager::PP_TAGGED);
    }
    if (Widget_Label* description = _getLabel(kDescription)) {
        // The text may use only what the padding leaves: a label of 400 by 200 with total paddings
        // of 20 and 10 wraps in 380 by 190.
        const Vector2 padding(description->getTotalPaddingH(), description->getTotalPaddingV());
        _wrapTextInBox(*description, description->getSize() - padding);
    }
    _show(kProgressBar, false);
    _show(kGear, false);
}

void Screen_GorbinDemo::_localizedLogoExistsCallback(void* record) {
    auto* found = static_cast<FileManager::FileExistsCallbackParameters*>(record);
    Widget_Label* logo = _getLabel(kLogo);
    // Just the presence of the marker key is tested, not its value. The logo is looked up again
    // here instead of being carried over from the request.
    if (!found->exists || !found->userData.keyExists("loc_texture") || !logo) {
        return;
    }
    logo->setBGTexture(
        TextureManager::getManager()->getTexture(found->path, CallbackPtr(), FileManager::PP_TAGGED, false));
}

void Screen_GorbinDemo::_downloadButtonPressed() {
    if (mDownloadRequested) {
        return;
    }
    // Blocks further presses until a negative reply or a failed download clears it, which is what
    // makes a retry possible.
    mDownloadRequested = true;
    Message report(MC_GAME, DM_Analytics);
    report.mProperties.setValueForKey("Event", Property("game_action"));
    report.mProperties.setValueForKey("device_id", Property("NULL"));
    report.mProperties.setValueForKey("player_id", Property("NULL"));
    report.mProperties.setValueForKey("context", Property("gorbin_demo"));
    report.mProperties.setValueForKey("action", Property("download_assets"));
    BroadcastManager::getInstancePtr()->messageTx(report);
    // Before the request: its answer may come back while it is being sent.
    mAwaitingConnectionReply = true;
    send(DM_ConnectionCheck);
}

void Screen_GorbinDemo::_closeButtonPressed() {
    // Also set when the download completes, so a late press of the button or back key cannot put
    // the hub in place of the transition screen.
    if (mClosing) {
        return;
    }
    mClosing = true;
    send(DM_Closed);
    // Popping has to come first; after the push it would take the hub away as well.
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_Hub);
    _commitWithStandardFade();
}

void Screen_GorbinDemo::_loadSounds(void* step) {
    SoundManager* sound = SoundManager::getInstancePtr();
    sound->setMusicBasePath(GameSettings::ContentBasePath);
    sound->init("/Audio/sounds.xml", 16000);
    auto* state = static_cast<LoadStepState*>(step);
    // A single call completes this step: it adds one to the progress and reports itself done.
    state->progress += 1;
    state->done = true;
}

int Screen_GorbinDemo::messageRx(const Message& message) {
    const PropertyList& properties = message.mProperties;
    switch (message.mID) {
        case DM_ConnectionReply:
            // Returning 0 marks the reply as not handled here, as for the ids this screen does not
            // know.
            if (!mAwaitingConnectionReply) {
                return 0;
            }
            mAwaitingConnectionReply = false;
            // A reply without the key counts as not connected.
            _connectionReplied(properties.keyExists("IsConnected") && properties["IsConnected"].asInt() != 0);
            return 1;
        case DM_DownloadProgress:
            // A message without a value sets the bar to 0 and cannot complete the download.
            _progressed(properties.keyExists("downloadProgress") ? properties["downloadProgress"].asFloat() : 0.0f);
            return 1;
        case DM_DownloadFailed:
            _downloadFailed();
            return 1;
        default:
            return 0;
    }
}

void Screen_GorbinDemo::_connectionReplied(bool connected) {
    if (connected) {
        _show(kDownloadButton, false);
        _show(kProgressBar, true);
        _show(kGear, true);
        // Set before the request goes out. If a failure came back while it was being sent,
        // _downloadFailed would clear the flag, and setting it afterwards would leave the gear
        // turning.
        downloading = true;
        send(DM_StartDownload);
        return;
    }
    // Released before the dialogue opens, so the button works again once the player is back.
    mDownloadRequested = false;
    PropertyList dialogue;
    dialogue.setValueForKey("DialogueType", Property(0));
    dialogue.setValueForKey("Header", Property(TextManager::getString("WHOOPS")));
    dialogue.setValueForKey("Body", Property(TextManager::getString("ERROR_NETWORK")));
    SoundManager::getInstancePtr()->playSoundFromGroup(kNetworkErrorSound, 1.0f, 1.0f);
    ScreenManager::pushScreen(ST_Dialogue, dialogue);
    ScreenManager::commitScreenChanges();
}

void Screen_GorbinDemo::_progressed(float progress) {
    Widget* bar = mWidgetManager->getWidget(kProgressBar);
    if (bar && bar->getWidgetType() == WT_PROGRESS_BAR) {
        static_cast<Widget_ProgressBar*>(bar)->updateValue(progress);
    }
    // Completion means exactly 1: at 0.999 the screen stays and waits for the next message.
    if (progress != 1.0f) {
        return;
    }
    mClosing = true;
    ScreenManager::popAllScreens();
    PropertyList unload;
    // The transition screen unloads for the value 1 and no other.
    unload.setValueForKey("UnloadCharacters", Property(1));
    ScreenManager::pushScreen(ST_GameTransition, unload);
    ScreenManager::commitScreenChanges();
}

// Returns the widgets to their state before the request, with the bar emptied so that a second
// attempt does not start from the old value.
void Screen_GorbinDemo::_downloadFailed() {
    _show(kDownloadButton, true);
    _show(kProgressBar, false);
    Widget* bar = mWidgetManager->getWidget(kProgressBar);
    if (bar && bar->getWidgetType() == WT_PROGRESS_BAR) {
        static_cast<Widget_ProgressBar*>(bar)->updateValue(0.0f);
    }
    _show(kGear, false);
    downloading = false;
    mDownloadRequested = false;
}

void Screen_GorbinDemo::_show(int widgetId, bool visible) {
    if (Widget* widget = mWidgetManager->getWidget(widgetId)) {
        widget->setVisible(visible);
    }
}

}  // namespace Cascadoria
