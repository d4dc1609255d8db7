/*
 * Moves a banner from the offer to download progress and then to its exit, driven by both incoming
 * messages and update. mPhase decides what the banner shows, while Notification's separate state
 * slides it in and out; goToNextState links the two. Accepting only asks for a connection: the
 * download is requested once the reply arrives, and the offer starts to fade when the service says
 * it has started. A widget missing from the layout is skipped, so the rest still runs.
 */
#include "Notifications/HDAssetsNotification.h"

#include "Notifications/NotificationSingleton.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Message.h"

using namespace Vorlane;

namespace Cascadoria {

namespace {

const int kOfferLabel = 1;
const int kAcceptButton = 2;
const int kDeclineButton = 3;
const int kProgressBar = 4;
const int kProgressCaption = 5;
const float kFadeSeconds = 0.5f;
const float kCompleteSeconds = 2.0f;
const int kErrorSoundGroup = 11;
const int kNetworkErrorDialogue = 6;

const Color kTransparent(0, 0, 0, 0);

// This class sends 31 and 44 and receives the other four.
enum DownloadMessage : unsigned int {
    DM_CheckConnection = 31,
    DM_Connection = 32,
    DM_StartDownload = 44,
    DM_Started = 45,
    DM_Progress = 46,
    DM_Complete = 47
};

// static_cast checks nothing, so the type tag is tested first; Kind and type must name the same
// widget class.
template <typename Kind>
Kind* widgetOf(WidgetManager& widgets, int id, WidgetType type) {
    Widget* widget = widgets.getWidget(id);
    return widget && widget->getWidgetType() == type ? static_cast<Kind*>(widget) : nullptr;
}

void send(unsigned int id) {
    Message message(MC_GAME, id);
    BroadcastManager::getInstancePtr()->messageTx(message);
}

}  // namespace

HDAssetsNotification::HDAssetsNotification()
    : MessageReceiver(MC_GAME),
      mButtonTextColor(Color::White),
      mLabelColor(),
      mPhase(PH_OFFER),
      mPhaseTime(0.0f),
      mDownloadRequested(false),
      mWidgetsReady(false) {}

// The base class calls this after each successful load, reloads included. The layout's colours
// must be saved before a fade overwrites them, because _restoreOffer and the fades work from them.
void HDAssetsNotification::widgetsLoaded() {
    if (auto* accept = widgetOf<Widget_PushButton>(mWidgetMgr, kAcceptButton, WT_PUSH_BUTTON)) {
        mButtonTextColor = accept->getTextDisplayColor();
    }
    if (auto* offer = widgetOf<Widget_Label>(mWidgetMgr, kOfferLabel, WT_LABEL)) {
        mLabelColor = offer->getTextDisplayColor();
    }
    mWidgetsReady = true;
}

// Replaces the base version: the text goes in without wrapping or scaling, and a missing label
// does not stop the slide.
void HDAssetsNotification::goNotify(const std::string& text, float duration) {
    if (!mWidgetsReady) {
        return;
    }
    // While the phase is still the offer, nothing has faded, so there is nothing to undo.
    if (mPhase != PH_OFFER) {
        _restoreOffer();
    }
    if (mTextLabel) {
        mTextLabel->setText(text);
    }
    _startSlideIn(duration);
}

void HDAssetsNotification::_restoreOffer() {
    if (auto* accept = widgetOf<Widget_PushButton>(mWidgetMgr, kAcceptButton, WT_PUSH_BUTTON)) {
        accept->setTextureColor(Color::White);
        accept->setTextDisplayColor(mButtonTextColor);
        accept->setVisible(true);
    }
    if (auto* decline = widgetOf<Widget_PushButton>(mWidgetMgr, kDeclineButton, WT_PUSH_BUTTON)) {
        decline->setTextureColor(Color::White);
        decline->setVisible(true);
    }
    if (auto* offer = widgetOf<Widget_Label>(mWidgetMgr, kOfferLabel, WT_LABEL)) {
        offer->setTextDisplayColor(mLabelColor);
        offer->setVisible(true);
    }
    if (auto* caption = widgetOf<Widget_Label>(mWidgetMgr, kProgressCaption, WT_LABEL)) {
        caption->setTextDisplayColor(kTransparent);
        caption->setVisible(false);
    }
    if (auto* bar = widgetOf<Widget_ProgressBar>(mWidgetMgr, kProgressBar, WT_PROGRESS_BAR)) {
        bar->setColor(kTransparent);
        bar->setVisible(false);
        // Emptied so the next download does not open with the last one's value.
        bar->updateValue(0.0f);
    }
    mPhase = PH_OFFER;
    mPhaseTime = 0.0f;
}

// A fraction of 0 is the full offer and 1 is nothing: 0.125 seconds into the fade gives 0.25, so
// three quarters of the colour remains.
void HDAssetsNotification::_fadeOffer(float fraction) {
    if (auto* accept = widgetOf<Widget_PushButton>(mWidgetMgr, kAcceptButton, WT_PUSH_BUTTON)) {
        accept->setTextureColor(Color::White.lerp(kTransparent, fraction));
        accept->setTextDisplayColor(mButtonTextColor.lerp(kTransparent, fraction));
    }
    if (auto* decline = widgetOf<Widget_PushButton>(mWidgetMgr, kDeclineButton, WT_PUSH_BUTTON)) {
        decline->setTextureColor(Color::White.lerp(kTransparent, fraction));
    }
    if (auto* offer = widgetOf<Widget_Label>(mWidgetMgr, kOfferLabel, WT_LABEL)) {
        offer->setTextDisplayColor(mLabelColor.lerp(kTransparent, fraction));
    }
}

void HDAssetsNotification::_showProgress() {
    for (int id : {kAcceptButton, kDeclineButton, kOfferLabel}) {
        if (Widget* widget = mWidgetMgr.getWidget(id)) {
            widget->setVisible(false);
        }
    }
    if (auto* caption = widgetOf<Widget_Label>(mWidgetMgr, kProgressCaption, WT_LABEL)) {
        // Starts transparent so that turning visible shows nothing until _fadeInProgress raises
        // the colour.
        caption->setTextDisplayColor(kTransparent);
        caption->setVisible(true);
    }
    if (auto* bar = widgetOf<Widget_ProgressBar>(mWidgetMgr, kProgressBar, WT_PROGRESS_BAR)) {
        bar->setColor(kTransparent);
        bar->setVisible(true);
    }
}

void HDAssetsNotification::_fadeInProgress(float fraction) {
    if (auto* bar = widgetOf<Widget_ProgressBar>(mWidgetMgr, kProgressBar, WT_PROGRESS_BAR)) {
        bar->setColor(kTransparent.lerp(Color::White, fraction));
    }
    if (auto* caption = widgetOf<Widget_Label>(mWidgetMgr, kProgressCaption, WT_LABEL)) {
        // The caption has no saved colour of its own and borrows the offer label's.
        caption->setTextDisplayColor(kTransparent.lerp(mLabelColor, fraction));
    }
}

// The colours come from the time before it advances: a fade's first frame shows factor 0.
Notification::NotificationState HDAssetsNotification::update(float dt) {
    const float fraction = mPhaseTime / kFadeSeconds;
    switch (mPhase) {
        case PH_OFFER_FADING:
            _fadeOffer(fraction);
            mPhaseTime += dt;
            if (mPhaseTime >= kFadeSeconds) {
                mPhase = PH_PROGRESS_FADING;
                mPhaseTime = 0.0f;
                // Hides the offer outright, which finishes a fade whose last drawn fraction was
                // below 1.
                _showProgress();
            }
            break;
        case PH_PROGRESS_FADING:
            _fadeInProgress(fraction);
            mPhaseTime += dt;
            if (mPhaseTime >= kFadeSeconds) {
                mPhase = PH_DOWNLOADING;
                mPhaseTime = 0.0f;
            }
            break;
        case PH_COMPLETE:
            mPhaseTime += dt;
            if (mPhaseTime > kCompleteSeconds) {
                // Set before leaving, so that goToNextState runs once; a second call on the next
                // frame would cut the slide-out short.
                mPhase = PH_ENDING;
                goToNextState();
            }
            break;
        default:
            break;
    }
    // Runs last, so a state change made above already takes effect in this frame.
    return Notification::update(dt);
}

void HDAssetsNotification::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    if (widgetId == kDeclineButton) {
        goToNextState();
    } else if (widgetId == kAcceptButton) {
        // Set before sending, so a reply that arrives during the send is still recognised as ours.
        mDownloadRequested = true;
        send(DM_CheckConnection);
    }
}

int HDAssetsNotification::messageRx(const Message& message) {
    switch (message.mID) {
        case DM_Started:
            // PH_OFFER does not advance mPhaseTime, so a fade that follows it begins at 0.
            mPhase = PH_OFFER_FADING;
            return 1;
        case DM_Progress:
            if (auto* bar = widgetOf<Widget_ProgressBar>(mWidgetMgr, kProgressBar, WT_PROGRESS_BAR)) {
                const Property* progress = message.mProperties.getValueForKey("downloadProgress");
                // A message without the value empties the bar.
                bar->updateValue(progress ? progress->asFloat() : 0.0f);
            }
            return 1;
        case DM_Complete:
            mPhase = PH_COMPLETE;
            mPhaseTime = 0.0f;
            NotificationSingleton::getInstancePtr()->reloadSkeletons();
            return 0;
        case DM_Connection:
            // Replies to another sender's query are ignored, and clearing the flag lets one accept
            // start only one download.
            if (mDownloadRequested) {
                mDownloadRequested = false;
                const Property* connected = message.mProperties.getValueForKey("IsConnected");
                // A reply lacking the property counts as no connection.
                if (connected && connected->asInt() == 1) {
                    send(DM_StartDownload);
                } else {
                    _showNetworkError();
                }
            }
            return 0;
        default:
            return 0;
    }
}

// mPhase is left alone, so the offer stays and can be accepted again.
void HDAssetsNotification::_showNetworkError() {
    PropertyList dialogue;
    dialogue.setValueForKey("DialogueType", Property(0));
    dialogue.setValueForKey("Header", Property(TextManager::getString("WHOOPS")));
    dialogue.setValueForKey("Body", Property(TextManager::getString("ERROR_NETWORK")));
    dialogue.setValueForKey("ID", Property(kNetworkErrorDialogue));
    SoundManager::getInstancePtr()->playSoundFromGroup(kErrorSoundGroup, 1.0f, 1.0f);
    ScreenManager::pushScreen(ST_Dialogue, dialogue);
    ScreenManager::commitScreenChanges();
}

}  // namespace Cascadoria
