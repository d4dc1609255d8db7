#include "Notifications/HDAssetsNotification.h"

#include "Support/FlowRecorder.h"
#include "Support/NotificationFixture.h"

#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Screens/ScreenManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::HDAssetsNotification;
using Cascadoria::Notification;
using Cascadoria::NotificationSingleton;
using KDRTest::OpenedScreen;
using KDRTest::SentMessage;

namespace {

// The offer text (1), accept (2) and decline (3), the progress bar (4) and its caption (5).
const char* const kLayout =
    "<Widgets>"
    "<Widget type=\"WT_LABEL\" id=\"1\" pos=\"0 0 0 -20\" size=\"0 0 300 40\" textColorRGB=\"10 20 30\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"2\" pos=\"0 0 -60 20\" size=\"0 0 100 30\" textColorRGB=\"200 150 100\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"3\" pos=\"0 0 60 20\" size=\"0 0 100 30\"/>"
    "<Widget type=\"WT_PROGRESS_BAR\" id=\"4\" pos=\"0 0 0 20\" size=\"0 0 260 20\" visible=\"false\"/>"
    "<Widget type=\"WT_LABEL\" id=\"5\" pos=\"0 0 0 -20\" size=\"0 0 300 40\" visible=\"false\"/>"
    "</Widgets>";

class OfferProbe : public HDAssetsNotification {
public:
    Widget* widget(int id) const { return mWidgetMgr.getWidget(id); }
    Widget_ProgressBar* bar() const { return static_cast<Widget_ProgressBar*>(widget(4)); }
};

class HDAssetsNotificationTest : public KDRTest::NotificationFixture {
protected:
    void SetUp() override {
        NotificationFixture::SetUp();
        dir.write("Data/hd.xml", kLayout);
        loadTexts("WHOOPS\tWhoops\tW\t\nERROR_NETWORK\tNo network\tN\t\n");
        offer.buildUI("/Data/hd.xml");
        offer.setTextLabelWithWidgetID(1);
        offer.setTransitionIn(restingAt(Vector2(384.0f, 400.0f)));
    }

    static void send(unsigned int id, const char* key = nullptr, const Property& value = Property(0)) {
        Message message(MC_GAME, id);
        if (key) {
            message.mProperties.setValueForKey(key, value);
        }
        BroadcastManager::getInstancePtr()->messageTx(message);
    }

    void frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            offer.update(kFrame);
        }
    }

    std::vector<int> visible() const {
        std::vector<int> ids;
        for (int id = 1; id <= 5; ++id) {
            if (offer.widget(id)->isVisible()) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    KDRTest::FlowRecorder flow;
    OfferProbe offer;
};

TEST_F(HDAssetsNotificationTest, TheOfferIsShownUnwrapped) {
    offer.goNotify("A rather long offer of sharper pictures", -1.0f);
    EXPECT_EQ(offer.getTextLabel()->getText(), "A rather long offer of sharper pictures");
    EXPECT_EQ(offer.getState(), Notification::NS_TRANSITION_IN);
    EXPECT_EQ(visible(), (std::vector<int>{1, 2, 3}));
}

// Accept asks for the network; connected, the download starts; not, the error dialogue opens
// and the offer stays. An answer nobody asked for is ignored.
TEST_F(HDAssetsNotificationTest, AcceptingAsksForTheNetworkFirst) {
    offer.goNotify("Offer", -1.0f);
    send(32, "IsConnected", Property(1));
    EXPECT_EQ(flow.messages.size(), 1u) << "unasked answer";
    flow.messages.clear();
    offer.handleEvent(2, Widget::WidgetActionRet(), offer.widget(2));
    send(32, "IsConnected", Property(1));
    EXPECT_EQ(flow.messages, (std::vector<SentMessage>{{31, {}}, {32, {"IsConnected=i:1"}}, {44, {}}}));
    flow.messages.clear();
    offer.handleEvent(2, Widget::WidgetActionRet(), offer.widget(2));
    send(32, "IsConnected", Property(0));
    ScreenManager::update(kFrame);
    EXPECT_EQ(flow.messages, (std::vector<SentMessage>{{31, {}}, {32, {"IsConnected=i:0"}}}));
    EXPECT_EQ(flow.opened, (std::vector<OpenedScreen>{
                               {12, {"Body=s:No network", "DialogueType=i:0", "Header=s:Whoops", "ID=i:6"}}}));
    EXPECT_EQ(offer.getPhase(), HDAssetsNotification::PH_OFFER);
}

// Started: the offer fades out and the progress fades in, half a second each; the bar follows
// the progress; complete: the rebuild is asked for and two seconds later the banner leaves.
TEST_F(HDAssetsNotificationTest, TheDownloadRunsThroughItsPhases) {
    offer.goNotify("Offer", -1.0f);
    frames(2);
    ASSERT_EQ(offer.getState(), Notification::NS_SHOWING);
    send(45);
    EXPECT_EQ(offer.getPhase(), HDAssetsNotification::PH_OFFER_FADING);
    frames(8);
    // The eighth frame fades by the time before it: 7 / 16 of the way.
    EXPECT_NEAR(static_cast<Widget_PushButton*>(offer.widget(2))->getTextureColor().a, 255.0f * 9.0f / 16.0f, 1.5f);
    frames(8);
    EXPECT_EQ(offer.getPhase(), HDAssetsNotification::PH_PROGRESS_FADING);
    EXPECT_EQ(visible(), (std::vector<int>{4, 5}));
    frames(16);
    EXPECT_EQ(offer.getPhase(), HDAssetsNotification::PH_DOWNLOADING);
    for (float progress : {0.25f, 0.75f}) {
        send(46, "downloadProgress", Property(progress));
        EXPECT_FLOAT_EQ(offer.bar()->getValue(), progress);
    }
    send(47);
    EXPECT_EQ(offer.getPhase(), HDAssetsNotification::PH_COMPLETE);
    EXPECT_TRUE(NotificationSingleton::getInstancePtr()->isSkeletonReloadPending());
    frames(64);
    EXPECT_EQ(offer.getState(), Notification::NS_SHOWING);
    frames(1);
    EXPECT_EQ(offer.getPhase(), HDAssetsNotification::PH_ENDING);
    // Without a slide the banner is gone in the frame it leaves.
    EXPECT_EQ(offer.getState(), Notification::NS_HIDDEN);
    // The next showing starts from the offer again.
    offer.goNotify("Offer", -1.0f);
    EXPECT_EQ(offer.getPhase(), HDAssetsNotification::PH_OFFER);
    EXPECT_EQ(visible(), (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(offer.bar()->getValue(), 0.0f);
    EXPECT_EQ(static_cast<Widget_PushButton*>(offer.widget(2))->getTextDisplayColor(), Color(200, 150, 100, 255));
}

// During the slide-in a decline only ends the slide (the offer has no time limit); showing,
// it sends the banner out.
TEST_F(HDAssetsNotificationTest, DeclineDuringTheSlideInOnlyEndsTheSlide) {
    offer.setTransitionIn(slideUpTo(Vector2(384.0f, 400.0f)));
    offer.goNotify("Offer", -1.0f);
    offer.handleEvent(3, Widget::WidgetActionRet(), offer.widget(3));
    EXPECT_EQ(offer.getState(), Notification::NS_SHOWING);
    frames(40);
    EXPECT_EQ(offer.getState(), Notification::NS_SHOWING);
    offer.handleEvent(3, Widget::WidgetActionRet(), offer.widget(3));
    EXPECT_EQ(offer.getState(), Notification::NS_TRANSITION_OUT);
}

TEST_F(HDAssetsNotificationTest, BeforeItsLayoutLoadedItRefusesToShow) {
    HDAssetsNotification unloaded;
    unloaded.goNotify("Offer", -1.0f);
    EXPECT_EQ(unloaded.getState(), Notification::NS_HIDDEN);
}

}  // namespace
