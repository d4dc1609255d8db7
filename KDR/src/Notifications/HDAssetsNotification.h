#pragma once

#include "Notifications/Notification.h"

#include "Math/Color.h"
#include "Utilities/MessageReceiver.h"

#include <string>

namespace Cascadoria {

// The banner that offers the high-definition assets and then shows the download's progress
// in place of the offer. It talks to the download service by game messages: it asks for the
// network on accept (31, answered by 32), starts the download (44), follows it (45 started,
// 46 progress, 47 complete), and two seconds after completion slides away.
class HDAssetsNotification : public Notification, public Vorlane::MessageReceiver {
public:
    enum Phase { PH_OFFER = 0, PH_OFFER_FADING = 1, PH_PROGRESS_FADING = 2, PH_DOWNLOADING = 3, PH_COMPLETE = 4,
                 PH_ENDING = 5 };

    HDAssetsNotification();

    void widgetsLoaded() override;
    // Refused until the layout has loaded; every showing starts from the offer.
    void goNotify(const std::string& text, float duration) override;
    using Notification::goNotify;
    NotificationState update(float dt) override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

    int getPhase() const { return mPhase; }

private:
    void _restoreOffer();
    void _fadeOffer(float fraction);
    void _fadeInProgress(float fraction);
    void _showProgress();
    void _showNetworkError();

    Vorlane::Color mButtonTextColor;
    Vorlane::Color mLabelColor;
    int mPhase;
    float mPhaseTime;
    bool mDownloadRequested;
    bool mWidgetsReady;
};

}  // namespace Cascadoria
