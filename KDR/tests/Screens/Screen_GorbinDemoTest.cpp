/*
 * Tests the demo screen's download from the button press to the transition, along with its
 * failures and its closing. A press sends the connection check 31, a service answers with 32, and
 * a good answer leads to 52; after that, messages 53 carry the progress and 55 reports a failure.
 * The tests hand presses and progress straight to the screen, while the connection reply travels
 * through the BroadcastManager, where the order of receivers and their return values decide who
 * gets it. The global Cascadoria::downloading outlives a screen, so the fixture resets it before
 * and after each test.
 */
#include "Screens/Screen_GorbinDemo.h"

#include "Support/FlowRecorder.h"
#include "Support/KnownFonts.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Message.h"
#include "Utilities/MessageReceiver.h"

#include "TestSupport/HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::Screen_GorbinDemo;
using KDRTest::OpenedScreen;
using KDRTest::SentMessage;

namespace {

class DemoProbe : public Screen_GorbinDemo {
public:
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
    Widget_Label* label(int id) const { return _getLabel(id); }
    // Calls the handler directly, past any touch handling, so a press reaches the screen even when
    // the button is already hidden.
    void press(int id) { handleEvent(id, Widget::WidgetActionRet(), widget(id)); }
};

// Answers the connection check the way a platform service would, while it exists.
class ConnectionService : public MessageReceiver {
public:
    explicit ConnectionService(int connected) : MessageReceiver(MC_GAME), mConnected(connected) {}

    // Returning 0 leaves a message to other receivers and 1 takes it. The reply is broadcast from
    // inside the handling of the request, so by the time press() returns the demo has its answer
    // and no frame is needed in between.
    int messageRx(const Message& message) override {
        if (message.mID != 31) {
            return 0;
        }
        Message reply(MC_GAME, 32);
        reply.mProperties.setValueForKey("IsConnected", Property(mConnected));
        BroadcastManager::getInstancePtr()->messageTx(reply);
        return 1;
    }

private:
    int mConnected;
};

// Another screen that waits for a connection reply of its own.
class OtherAsker : public MessageReceiver {
public:
    OtherAsker() : MessageReceiver(MC_GAME), replies(0) {}
    // Takes the replies that get this far; a reply the demo has taken does not raise the count.
    int messageRx(const Message& message) override {
        if (message.mID != 32) {
            return 0;
        }
        ++replies;
        return 1;
    }
    int replies;
};

// The ids are what the tests steer by: 4 starts the download, 5 closes, 6 is the progress bar and
// 7 the label that turns while the download runs. Label 2 has its text scaled to the screen.
const char* const kGorbinDemoLayout =
    "<Widgets texturePath=\"/Textures/\">"
    "<Widget type=\"WT_LABEL\" id=\"1\" pos=\"0 0 384 80\" size=\"0 0 200 80\" texNormalName=\"logo.png\"/>"
    "<Widget type=\"WT_LABEL\" id=\"2\" pos=\"0 0 384 200\" size=\"0 0 100 100\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"4\" pos=\"0 0 300 350\" size=\"0 0 100 40\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"5\" pos=\"0 0 500 350\" size=\"0 0 100 40\"/>"
    "<Widget type=\"WT_PROGRESS_BAR\" id=\"6\" pos=\"0 0 384 300\" size=\"0 0 300 20\"/>"
    "<Widget type=\"WT_LABEL\" id=\"7\" pos=\"0 0 600 300\" size=\"0 0 40 40\"/>"
    "</Widgets>";

class GorbinDemoTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        GraphicsGL::getState() = GraphicsGL::State();
        // Set before the screen is opened, since the text scale checked in the first test is
        // worked out from this width.
        ScreenCoord::setScreenResolution(Vector2(768.0f, 432.0f));
        KDRTest::registerKnownFonts(dir);
        VorlaneTest::makeTestTexture(dir, "Textures/logo", VorlaneTest::filledImage(4, 4, 255, 0, 0, 255));
        dir.write("Data/SN_GorbinDemo.xml", kGorbinDemoLayout);
        loadTexts("WHOOPS\tWhoops\tW\t\nERROR_NETWORK\tNo network\tN\t\n");
        open("");
        Cascadoria::downloading = false;
        mLoader = makeMemberCallback(this, &GorbinDemoTest::load);
        // The loader has to be registered before openDemo below, as the manager asks it for screen
        // 30.
        ScreenManager::addScreenLoader(mLoader, 10);
        flow.place(28);
        demo = &openDemo();
    }

    void TearDown() override {
        // The screens go first, while the loader, the fonts and the database they were built with
        // still exist; the base class is torn down last.
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(mLoader);
        FontManager::getInstancePtr()->removeAllFonts();
        Cascadoria::downloading = false;
        PlayerDatabaseTest::TearDown();
    }

    void load(void* data) {
        auto* request = static_cast<ScreenLoaderParameters*>(data);
        // Only name 30 gets a screen from this loader; for any other name the result is null.
        request->result = request->screenName == 30 ? new DemoProbe() : nullptr;
    }

    DemoProbe& openDemo() {
        ScreenManager::pushScreen(30);
        ScreenManager::commitScreenChanges();
        // One update applies the push. The records are cleared after it, so a test sees only what
        // its own actions cause.
        ScreenManager::update(KDRTest::FlowRecorder::kFrame);
        flow.opened.clear();
        flow.messages.clear();
        return *static_cast<DemoProbe*>(ScreenManager::peekTop());
    }

    static Message progress(float value) {
        Message message(MC_GAME, 53);
        message.mProperties.setValueForKey("downloadProgress", Property(value));
        return message;
    }

    std::vector<unsigned int> sentIds() const {
        std::vector<unsigned int> ids;
        for (const SentMessage& message : flow.messages) {
            ids.push_back(message.id);
        }
        return ids;
    }

    KDRTest::FlowRecorder flow;
    CallbackPtr mLoader;
    // Borrowed from the screen manager, which holds the screen: not to be used once a settled
    // transition has taken the demo off the stack.
    DemoProbe* demo = nullptr;
};

TEST_F(GorbinDemoTest, TheProgressWidgetsStartHidden) {
    EXPECT_FALSE(demo->widget(6)->isVisible());
    EXPECT_FALSE(demo->widget(7)->isVisible());
    EXPECT_TRUE(demo->widget(4)->isVisible());
    // 21 / 20 twice on a screen 768 wide.
    EXPECT_NEAR(demo->label(2)->getTextScale(), 2.1f, 1e-4);
}

// Press, reachable network, progress up to exactly 1: the transition takes over.
TEST_F(GorbinDemoTest, ADownloadRunsFromPressToTransition) {
    ConnectionService service(1);
    demo->press(4);
    // The second press must add nothing: four ids are expected below, not eight, because the first
    // press has already started the download.
    demo->press(4);
    EXPECT_EQ(sentIds(), (std::vector<unsigned int>{11, 31, 32, 52}));
    EXPECT_EQ(flow.messages[0], (SentMessage{11, {"Event=s:game_action", "action=s:download_assets",
                                                  "context=s:gorbin_demo", "device_id=s:NULL", "player_id=s:NULL"}}));
    EXPECT_TRUE(Cascadoria::downloading);
    EXPECT_FALSE(demo->widget(4)->isVisible());
    EXPECT_TRUE(demo->widget(6)->isVisible());
    EXPECT_TRUE(demo->widget(7)->isVisible());

    const float angle = demo->widget(7)->getRotation();
    demo->update(0.5f, true);
    // Half a second turns the label by 2.0, a rate of 4 per second.
    EXPECT_NEAR(demo->widget(7)->getRotation() - angle, 2.0f, 1e-3);

    // 0.999 moves the bar but opens nothing, even after the flow has settled; the transition waits
    // for 1.0 itself.
    EXPECT_EQ(demo->messageRx(progress(0.999f)), 1);
    EXPECT_NEAR(static_cast<Widget_ProgressBar*>(demo->widget(6))->getValue(), 0.999f, 1e-6);
    flow.settle();
    EXPECT_TRUE(flow.opened.empty());
    EXPECT_EQ(demo->messageRx(progress(1.0f)), 1);
    flow.settle();
    // The demo asks the transition to unload the characters and is replaced by it, which leaves 31
    // alone on the stack.
    EXPECT_EQ(flow.opened, (std::vector<OpenedScreen>{{31, {"UnloadCharacters=i:1"}}}));
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{31});
}

TEST_F(GorbinDemoTest, AnUnreachableNetworkShowsTheErrorAndFreesTheButton) {
    {
        // The service lives only in this block. The second press further down therefore gets no
        // answer, and its ids end at 31 instead of going on to 32 and 52.
        ConnectionService service(0);
        demo->press(4);
    }
    flow.settle();
    EXPECT_EQ(flow.opened, (std::vector<OpenedScreen>{
                               {12, {"Body=s:No network", "DialogueType=i:0", "Header=s:Whoops"}}}));
    EXPECT_FALSE(Cascadoria::downloading);
    flow.messages.clear();
    demo->press(4);
    // That the check is sent again shows the failed attempt no longer blocks the button.
    EXPECT_EQ(sentIds(), (std::vector<unsigned int>{11, 31}));
}

TEST_F(GorbinDemoTest, AFailedDownloadReturnsToIdle) {
    ConnectionService service(1);
    demo->press(4);
    demo->messageRx(progress(0.5f));
    // The failure message carries no properties; its id is enough to bring the button back, hide
    // both progress widgets and set the bar from 0.5 to 0.
    EXPECT_EQ(demo->messageRx(Message(MC_GAME, 55)), 1);
    EXPECT_TRUE(demo->widget(4)->isVisible());
    EXPECT_FALSE(demo->widget(6)->isVisible());
    EXPECT_FALSE(demo->widget(7)->isVisible());
    EXPECT_EQ(static_cast<Widget_ProgressBar*>(demo->widget(6))->getValue(), 0.0f);
    EXPECT_FALSE(Cascadoria::downloading);
    flow.messages.clear();
    demo->press(4);
    // The whole sequence runs a second time, so nothing of the failed download is left to hold it
    // up.
    EXPECT_EQ(sentIds(), (std::vector<unsigned int>{11, 31, 32, 52}));
}

// A reply the demo did not ask for goes on to whoever asked.
TEST_F(GorbinDemoTest, OnlyItsOwnConnectionReplyIsTaken) {
    OtherAsker other;
    Message reply(MC_GAME, 32);
    reply.mProperties.setValueForKey("IsConnected", Property(1));
    BroadcastManager::getInstancePtr()->messageTx(reply);
    // The demo has not asked yet, so it lets the reply pass: the other asker counts it and no
    // download starts.
    EXPECT_EQ(other.replies, 1);
    EXPECT_FALSE(Cascadoria::downloading);
    EXPECT_TRUE(demo->widget(4)->isVisible());

    // Asked, then answered once: the second reply is the other asker's.
    demo->press(4);
    BroadcastManager::getInstancePtr()->messageTx(reply);
    // Now the demo is waiting and takes the reply, so the count stays at 1. With that its wait is
    // over, and the next identical reply passes through and raises the count to 2.
    EXPECT_EQ(other.replies, 1);
    EXPECT_TRUE(Cascadoria::downloading);
    BroadcastManager::getInstancePtr()->messageTx(reply);
    EXPECT_EQ(other.replies, 2);
}

// Close and back are one action, once; a running download stays marked.
TEST_F(GorbinDemoTest, ClosingReturnsToTheHubOnce) {
    ConnectionService service(1);
    demo->press(4);
    flow.messages.clear();
    demo->backKeyPressed();
    // Comes before the flow settles, while the demo still exists and is on its way out; the single
    // 54 below shows that this second request to close is dropped.
    demo->press(5);
    EXPECT_EQ(sentIds(), (std::vector<unsigned int>{54}));
    flow.settle();
    EXPECT_EQ(flow.opened, (std::vector<OpenedScreen>{{28, {}}}));
    EXPECT_EQ(flow.stack(), std::vector<unsigned int>{28});
    EXPECT_TRUE(Cascadoria::downloading);
}

}  // namespace
