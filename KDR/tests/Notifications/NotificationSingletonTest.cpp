/*
 * Drives the notification queue one frame at a time against a fake clock and checks what it shows,
 * keeps waiting, stores and draws. The fixture starts each test with a fresh singleton and two
 * banners, "standard" and "other". A test then calls notify, or sends a message, and steps the
 * queue with frame() before looking at the result. Replacing or clearing the queue invalidates the
 * registrations, so the pointers held by the fixture must be renewed before they are used again.
 * Later tests reach past the queue itself to the PlayerData rows, the screen stack, the GL context
 * and the ScreenManager hooks.
 */
#include "Notifications/NotificationSingleton.h"

#include "Support/NotificationFixture.h"

#include "GameSettings.h"
#include "Notifications/HDAssetsNotification.h"

#include "Support/FlowRecorder.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"
#include "TestSupport/HeadlessGLContext.h"

#include <GLES/gl.h>
#include "Utilities/Message.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::GameSettings;
using Cascadoria::Notification;
using Cascadoria::NotificationSingleton;
using KDRTest::NotificationProbe;

namespace {

long gNow = 0;
// A plain function reading a file-level variable, because setClock receives a bare function
// pointer with no room for state. The time is in seconds and outlives each test, which is why
// SetUp resets it.
long testClock() { return gNow; }

const long kDay = 86400;

class NotificationSingletonTest : public KDRTest::NotificationFixture {
protected:
    // The base fixture goes first, then the singleton is torn down, so no banner or request from
    // an earlier test survives. The clock has to be set before the first frame(), since the
    // days-played check runs inside update.
    void SetUp() override {
        NotificationFixture::SetUp();
        NotificationSingleton::teardown();
        queue = NotificationSingleton::getInstancePtr();
        // Far from any stored day unless a test says otherwise: the days-played check finds
        // no row and does nothing.
        gNow = 0;
        queue->setClock(&testClock);
        standard = addBanner("standard");
        other = addBanner("other");
    }

    // A banner shown where it rests, without slides.
    NotificationProbe* addBanner(const std::string& name) {
        // No test deletes a banner it has registered. After clearNotifications or a teardown the
        // old pointer must not be read again; the tests that go on using banners add new ones. The
        // name must be free, or the expectation below fails.
        auto* banner = new NotificationProbe();
        banner->buildUI("/Data/one.xml");
        banner->setTransitionIn(restingAt(Vector2(384.0f, 400.0f)));
        EXPECT_TRUE(queue->addNotification(name, banner));
        return banner;
    }

    void frame() {
        float dt = kFrame;
        queue->update(&dt);
    }

    static std::string shown(NotificationProbe* banner) { return banner->getTextLabel()->getText(); }

    NotificationSingleton* queue = nullptr;
    NotificationProbe* standard = nullptr;
    NotificationProbe* other = nullptr;
};

TEST_F(NotificationSingletonTest, ANameIsRegisteredOnce) {
    // Can live on the stack only because the name is already taken: a refused banner stays with
    // the caller.
    Notification second;
    EXPECT_FALSE(queue->addNotification("standard", &second));
    EXPECT_EQ(queue->getNotification("standard"), standard);
}

// Waiting requests come out largest priority first.
TEST_F(NotificationSingletonTest, TheLargestWaitingPriorityIsShownFirst) {
    // The smaller priority is requested first, so plain arrival order would show "low" and fail.
    // One frame takes a single request, which leaves one pending.
    queue->notify("low", "standard", 1.0f, 0);
    queue->notify("high", "other", 1.0f, 2);
    frame();
    EXPECT_EQ(queue->getCurrentKey(), "other");
    EXPECT_EQ(shown(other), "high");
    EXPECT_EQ(queue->getPendingCount(), 1u);
}

// A smaller value sends the showing one out at once, never to return; an equal or larger
// one waits.
TEST_F(NotificationSingletonTest, ASmallerPriorityPreemptsTheShowingOne) {
    // This rule runs opposite to the one for waiting requests: among those waiting the largest
    // value wins, but only a smaller value interrupts the showing banner. Making both comparisons
    // alike breaks one of the two tests.
    const struct {
        int showing;
        int arriving;
        bool preempts;
    } cases[] = {{2, 0, true}, {0, 2, false}, {2, 2, false}};
    for (const auto& item : cases) {
        SCOPED_TRACE(std::to_string(item.showing) + " then " + std::to_string(item.arriving));
        queue->notify("first", "standard", -1.0f, item.showing);
        // The first frame takes the request and starts the banner, the second brings it to
        // NS_SHOWING. The duration of -1 keeps it there, so only the arriving request can send it
        // out.
        frame();
        frame();
        ASSERT_EQ(standard->getState(), Notification::NS_SHOWING);
        queue->notify("second", "other", -1.0f, item.arriving);
        // Checked before any further frame: the preemption happens within notify itself.
        EXPECT_EQ(standard->getState(), item.preempts ? Notification::NS_TRANSITION_OUT : Notification::NS_SHOWING);
        frame();
        frame();
        EXPECT_EQ(queue->getCurrentKey(), item.preempts ? "other" : "standard");
        if (item.preempts) {
            EXPECT_EQ(shown(other), "second");
            EXPECT_EQ(queue->getPendingCount(), 0u);
        }
        // Clearing also drops the registrations, so both names are free to be added again for the
        // next case.
        queue->clearNotifications();
        standard = addBanner("standard");
        other = addBanner("other");
        frame();
    }
}

TEST_F(NotificationSingletonTest, AnUnregisteredKeyIsLoggedAndDropped) {
    VorlaneTest::LogCapture log;
    queue->notify("nobody", "missing", 1.0f, 0);
    EXPECT_TRUE(log.contains("No notification \"missing\""));
    EXPECT_EQ(queue->getPendingCount(), 0u);
    frame();
    EXPECT_FALSE(queue->isNotifying());
}

// A banner that cannot show its text stays hidden; the queue drops it and goes on.
TEST_F(NotificationSingletonTest, ARequestThatCannotShowIsDropped) {
    // The layout is loaded but no label is chosen with setTextLabelWithWidgetID, as the HD assets
    // test does for the same file. Priority 5 puts this request ahead of "next", so the queue has
    // to fail on it before reaching the good one.
    auto* unlabelled = new NotificationProbe();
    unlabelled->buildUI("/Data/two.xml");
    queue->addNotification("unlabelled", unlabelled);
    queue->notify("lost", "unlabelled", 1.0f, 5);
    queue->notify("next", "standard", 1.0f, 0);
    frame();
    frame();
    frame();
    EXPECT_EQ(queue->getCurrentKey(), "standard");
    EXPECT_EQ(shown(standard), "next");
}

TEST_F(NotificationSingletonTest, TheAchievementTextIsShownOnTheStandardBanner) {
    // An unnamed local struct can only be handed over as a bare address, so the order and types of
    // its members must match what notifyAchievement reads: the text, then the seconds.
    struct {
        std::string text;
        float seconds;
    } notice = {"Well done", 3.0f};
    queue->notifyAchievement(&notice);
    frame();
    EXPECT_EQ(shown(standard), "Well done");
}

// Only a press inside the showing banner is kept from the screens; moves and releases reach
// both.
TEST_F(NotificationSingletonTest, PressesOnTheBannerAreConsumed) {
    // Kind 0 is a press. This one lands exactly where the banner will rest, so only the absence of
    // a showing banner keeps it unconsumed.
    ScreenManager::TouchFirstResponderParamameters idle = {0, Vector2(384.0f, 400.0f), Vector2(), 0, false};
    queue->touchFirstResponder(&idle);
    EXPECT_FALSE(idle.consumed) << "nothing showing";
    queue->notify("Tap me", "standard", -1.0f, 0);
    frame();
    const struct {
        int kind;
        Vector2 position;
        bool consumed;
    } cases[] = {{0, Vector2(384.0f, 400.0f), true}, {0, Vector2(50.0f, 50.0f), false},
                 {1, Vector2(384.0f, 400.0f), false}, {2, Vector2(384.0f, 400.0f), false},
                 {5, Vector2(384.0f, 400.0f), false}};
    for (const auto& item : cases) {
        ScreenManager::TouchFirstResponderParamameters touch = {item.kind, item.position, item.position, 0, false};
        queue->touchFirstResponder(&touch);
        EXPECT_EQ(touch.consumed, item.consumed) << "kind " << item.kind << " at " << item.position.x;
    }
}

// Message 43 offers the HD assets once while the offer is not showing, and is always handled.
TEST_F(NotificationSingletonTest, ADownloadAvailableOffersTheHDAssets) {
    loadTexts("HD_ASSETS\tGet the sharp pictures\tHD\t\n");
    auto* offer = new Cascadoria::HDAssetsNotification();
    offer->buildUI("/Data/two.xml");
    offer->setTextLabelWithWidgetID(1);
    offer->setTransitionIn(restingAt(Vector2(384.0f, 400.0f)));
    // The queue looks the offer up under this exact name, and takes its text from the HD_ASSETS
    // entry loaded above.
    queue->addNotification("hd_assets", offer);
    const struct {
        int available;
        size_t pendingAfter;
    } steps[] = {{0, 0}, {1, 1}};
    for (const auto& step : steps) {
        Message message(MC_GAME, 43);
        message.mProperties.setValueForKey("isDownloadAvailable", Property(step.available));
        EXPECT_EQ(queue->messageRx(message), 1);
        EXPECT_EQ(queue->getPendingCount(), step.pendingAfter);
    }
    frame();
    EXPECT_EQ(queue->getCurrentKey(), "hd_assets");
    EXPECT_EQ(offer->getTextLabel()->getText(), "Get the sharp pictures");
    // The offer is now the current banner, so a repeated message still returns 1 but adds no
    // second request.
    Message again(MC_GAME, 43);
    again.mProperties.setValueForKey("isDownloadAvailable", Property(1));
    EXPECT_EQ(queue->messageRx(again), 1);
    EXPECT_EQ(queue->getPendingCount(), 0u);
    Message unrelated(MC_GAME, 44);
    EXPECT_EQ(queue->messageRx(unrelated), 0);
}

// The rows as the days-played check leaves them.
struct Days {
    int lastPlayed;
    int consecutive;
};

Days storedDays() {
    // The value -99 remains when no row is read, which lets a test tell a missing row from a
    // stored 0.
    int last = -99, consecutive = -99;
    GameSettings::readPlayerFact(CascadoriaConstants::PE_DateLastPlayed, last);
    GameSettings::readPlayerFact(CascadoriaConstants::PE_ConsecutiveDaysPlayed, consecutive);
    return Days{last, consecutive};
}

std::string daysRows(int lastPlayed, int consecutive) {
    return "INSERT INTO PlayerData (EventName, EventValue) VALUES ('DateLastPlayed', " + std::to_string(lastPlayed) +
           "), ('ConsecutiveDaysPlayed', " + std::to_string(consecutive) + ");";
}

// Days in local time: played yesterday adds one to the run, a gap ends it, today or a day
// still to come (a clock set back) changes nothing.
TEST_F(NotificationSingletonTest, TheDaysPlayedInARowAreCountedOncePerDay) {
    const int today = 20000;
    const struct {
        const char* name;
        int lastPlayed;
        int consecutive;
        Days after;
    } cases[] = {{"yesterday", today - 1, 3, {today, 4}},
                 {"the tenth day", today - 1, 8, {today, 9}},
                 {"two days ago", today - 2, 5, {today, 0}},
                 {"today", today, 5, {today, 5}},
                 {"in the future", today + 2, 5, {today + 2, 5}}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        open(daysRows(item.lastPlayed, item.consecutive));
        // A queue that has made its check waits for the next midnight, and every case uses the
        // same time, so each needs a new queue.
        NotificationSingleton::teardown();
        queue = NotificationSingleton::getInstancePtr();
        queue->setClock(&testClock);
        gNow = today * kDay + 3600;
        frame();
        const Days after = storedDays();
        EXPECT_EQ(after.lastPlayed, item.after.lastPlayed);
        EXPECT_EQ(after.consecutive, item.after.consecutive);
    }
}

TEST_F(NotificationSingletonTest, TheDaysCheckRunsAgainFromTheNextMidnight) {
    const int today = 20000;
    open(daysRows(today - 1, 1));
    // 80000 seconds into the day is 22:13:20. The next check comes only 6410 seconds later, so a
    // queue that waited a full 24 hours would miss it and leave the count at 2.
    gNow = today * kDay + 80000;
    frame();
    EXPECT_EQ(storedDays().consecutive, 2);
    // Past midnight, but not yet a day after the first check.
    gNow = (today + 1) * kDay + 10;
    frame();
    EXPECT_EQ(storedDays().consecutive, 3);
    EXPECT_EQ(storedDays().lastPlayed, today + 1);
    gNow += 3600;
    frame();
    EXPECT_EQ(storedDays().consecutive, 3);
}

TEST_F(NotificationSingletonTest, WithoutTheRowNothingIsCounted) {
    // The run is stored but the last day is not. The check must neither change the 4 nor create
    // the missing row.
    open("INSERT INTO PlayerData (EventName, EventValue) VALUES ('ConsecutiveDaysPlayed', 4);");
    gNow = 20000 * kDay;
    frame();
    EXPECT_EQ(storedDays().consecutive, 4);
    EXPECT_EQ(storedDays().lastPlayed, -99);
}

// After new assets arrive the menu screen on top is built afresh; during play the rebuild
// waits for a menu screen.
TEST_F(NotificationSingletonTest, TheRebuildWaitsForAMenuScreen) {
    KDRTest::FlowRecorder flow;
    // Placed bottom first, so screen 1 is on top and holds the rebuild back until it is popped.
    flow.place(2);
    flow.place(1);
    queue->reloadSkeletons();
    queue->draw(nullptr);
    ScreenManager::update(kFrame);
    EXPECT_TRUE(queue->isSkeletonReloadPending());
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{2, 1}));
    ScreenManager::popScreen();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(kFrame);
    // The rebuild is started from draw, which clears the pending flag at once; the screen change
    // itself takes effect in the following update. The stack reads {2} before and after, so only
    // the count of opened screens proves that a new one was built.
    queue->draw(nullptr);
    EXPECT_FALSE(queue->isSkeletonReloadPending());
    ScreenManager::update(kFrame);
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{2}));
    EXPECT_EQ(flow.opened.size(), 1u) << "level select opened anew";
}

// The showing banner is drawn over whatever the screens drew: the 768 x 432 screen maps onto
// the 64 x 64 context.
TEST_F(NotificationSingletonTest, TheShowingBannerIsDrawnOverTheScreens) {
    VorlaneTest::makeTestTexture(dir, "Textures/red", VorlaneTest::filledImage(4, 4, 255, 0, 0, 255));
    dir.write("Data/red.xml", "<Widgets><Widget type=\"WT_LABEL\" id=\"1\" pos=\"0 0 0 0\" size=\"0 0 200 50\""
                              " texBGName=\"/Textures/red.png\"/></Widgets>");
    auto* red = new NotificationProbe();
    red->buildUI("/Data/red.xml");
    // The point (384, 216) maps to pixel (32, 32): 384 * 64 / 768 and 216 * 64 / 432. That is the
    // pixel read below.
    red->setTransitionIn(restingAt(Vector2(384.0f, 216.0f)));
    queue->addNotification("red", red);
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
    // The OES entry points need a current context and must be fetched before the framebuffer call
    // that uses them.
    fetchOESEntryPoints();
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glDisable(GL_DEPTH_TEST);
    GraphicsGL::setViewport(0, 0, 64, 64);
    const TestSupport::HeadlessGLContext::Pixel white = {255, 255, 255, 255}, redPixel = {255, 0, 0, 255};
    const struct {
        bool requested;
        TestSupport::HeadlessGLContext::Pixel centre;
    } cases[] = {{false, white}, {true, redPixel}};
    for (const auto& item : cases) {
        if (item.requested) {
            queue->notify("", "red", -1.0f, 0);
            frame();
            frame();
        }
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        queue->draw(nullptr);
        EXPECT_EQ(context.pixel(32, 32), item.centre);
    }
}

// Hooked into the frame, the queue runs with every screen update; deleted, it leaves the frame.
TEST_F(NotificationSingletonTest, AHookedQueueRunsWithTheFrameAndLeavesItWhenDeleted) {
    queue->hookIntoFrame();
    queue->notify("a", "standard", 1.0f, 0);
    ScreenManager::update(kFrame);
    EXPECT_TRUE(queue->isNotifying());
    EXPECT_EQ(shown(standard), "a");
    // Both callbacks must be gone after this. If either stayed registered, the update or draw
    // below would call into a deleted queue.
    NotificationSingleton::teardown();
    ScreenManager::update(kFrame);
    ScreenManager::draw(ScreenManager::DrawPostCallback);
    queue = NotificationSingleton::getInstancePtr();
    queue->setClock(&testClock);
    standard = addBanner("standard");
    other = addBanner("other");
}

TEST_F(NotificationSingletonTest, ClearingDropsEverything) {
    // One request is showing and another waiting when the queue is cleared, so the current banner,
    // the pending list and the registrations are all covered.
    queue->notify("a", "standard", 1.0f, 0);
    frame();
    queue->notify("b", "other", 1.0f, 0);
    queue->clearNotifications();
    EXPECT_FALSE(queue->isNotifying());
    EXPECT_EQ(queue->getPendingCount(), 0u);
    EXPECT_EQ(queue->getNotification("standard"), nullptr);
    standard = addBanner("standard");
    other = addBanner("other");
}

}  // namespace
