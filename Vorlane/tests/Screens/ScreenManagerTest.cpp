/*
 * Checks how the screen manager queues and applies stack changes, runs transitions, draws and
 * hands out input. Recording screens, loaders, scripted transitions and callbacks write one line
 * each time they are called, and most tests compare that journal with an expected list, so the
 * order of calls is tested along with the calls. Changes are queued first and applied by an
 * update; after such a flush the queue is held until a commit or a finished cover releases it. The
 * manager is static and shared by the tests, so the fixture undoes its settings after each one.
 */
#include "ScreenRecorder.h"

#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Screens/ScreenManager.h"
#include "Screens/ScreenTrace.h"
#include "Sound/MediaChannels.h"
#include "Sound/SoundManager.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"
#include "koraopenapi/KoraJournal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using ScreenTest::journal;
using ScreenTest::linesStartingWith;
using ScreenTest::note;
using ScreenTest::RecordingLoader;
using ScreenTest::RecordingScreen;
using ScreenTest::ScriptedTransitionLoader;

namespace {

typedef std::vector<std::string> Lines;

// 1/32 s: a frame time in the frame loop's range that adds up without rounding.
const float kFrame = 0.03125f;

// Read by firstResponder as its answer to an event. SetUp puts it back to false, so one test's
// choice does not reach the next.
bool gConsumeFirst = false;

void firstResponder(void* data) {
    // Writes event type, position cut to whole pixels, and touch id, as in "first 0 640,360 #2".
    // The tests see type 0 for a touch down, 2 for up, 4 for lost and 5 for the remote's back
    // button.
    auto* event = static_cast<ScreenManager::TouchFirstResponderParamameters*>(data);
    note("first " + std::to_string(event->eventType) + " " + std::to_string(static_cast<int>(event->position.x)) +
         "," + std::to_string(static_cast<int>(event->position.y)) + " #" + std::to_string(event->touchId));
    event->consumed = gConsumeFirst;
}

void preUpdate(void*) { note("pre-update"); }
// The data is a pointer to the frame time; std::to_string prints six decimals, so 1/32 appears as
// 0.031250.
void postUpdate(void* dt) { note("post-update " + std::to_string(*static_cast<float*>(dt))); }
// The expected lines hold plain "pre-draw" and "post-draw", so a data pointer passed to either
// callback would fail the draw test.
void preDraw(void* data) { note(data ? "pre-draw with data" : "pre-draw"); }
void postDraw(void* data) { note(data ? "post-draw with data" : "post-draw"); }

class ScreenManagerTest : public ::testing::Test {
protected:
    ScreenManagerTest() : mLoader("L") {}

    void SetUp() override {
        journal().clear();
        gConsumeFirst = false;
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        // A screen's label is the letter given here and a running number, so the second screen
        // made as "B" is B2. That tells a fresh screen from an earlier one of the same name.
        mLoader.knows(1, "A");
        mLoader.knows(2, "B");
        mLoader.knows(3, "C");
        mLoaderCallback = mLoader.callback();
        ScreenManager::addScreenLoader(mLoaderCallback, 50);
        mTransitionCallback = mTransitions.callback();
        TransitionLoader::addTransitionLoader(mTransitionCallback);
        // Made first: making it resets the channel table.
        SoundManager::getInstancePtr();
        KoraJournal::clear();
        // mediaStops counts the calls of this function; its result is forced so that a stop
        // reports 0 here.
        KoraJournal::forceResult("KORA_MEDIA_Stop", 0);
    }

    void TearDown() override {
        // The shutdown comes first, so screens that are left exit and are deleted while the
        // fixture still exists. The loaders' callbacks come off next, before the fixture members
        // they were made from are destroyed.
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(mLoaderCallback);
        TransitionLoader::removeTransitionLoader(mTransitionCallback);
        ScreenManager::setDrawLayerCount(1);
        ScreenManager::setTouchFirstResponderCallback(CallbackPtr());
        ScreenManager::setPreUpdateCallback(CallbackPtr());
        ScreenManager::setPostUpdateCallback(CallbackPtr());
        ScreenManager::setPreDrawCallback(CallbackPtr());
        ScreenManager::setPostDrawCallback(CallbackPtr());
        SoundManager::teardown();
        KoraJournal::clearForcedResults();
    }

    // The journal lines written by one update.
    static Lines step(float dt = kFrame) {
        // Emptied before the update, so lines from earlier calls, such as a transition's setup
        // during a commit, are not in the result.
        journal().clear();
        ScreenManager::update(dt);
        return journal();
    }

    // Pushes the screens of these names and applies them, then empties the journal.
    static void stack(const std::vector<unsigned int>& names) {
        for (unsigned int name : names) {
            ScreenManager::pushScreen(name);
        }
        // The commit is needed when an earlier update has already flushed the queue, which is then
        // held. After this helper's own update it is held again, so a test must commit its next
        // changes.
        ScreenManager::commitScreenChanges();
        ScreenManager::update(kFrame);
        journal().clear();
    }

    static Lines labels() {
        Lines found;
        // Index 0 is the bottom of the stack, so the result reads bottom to top. The cast relies
        // on the test loaders making RecordingScreens.
        for (unsigned int index = 0; index < ScreenManager::getScreenCount(); ++index) {
            found.push_back(static_cast<RecordingScreen*>(ScreenManager::getScreenAt(static_cast<int>(index)))->label());
        }
        return found;
    }

    static int mediaStops() {
        int stops = 0;
        for (const std::string& function : KoraJournal::functions()) {
            stops += function == "KORA_MEDIA_Stop" ? 1 : 0;
        }
        return stops;
    }

    RecordingLoader mLoader;
    CallbackPtr mLoaderCallback;
    ScriptedTransitionLoader mTransitions;
    CallbackPtr mTransitionCallback;
};

}  // namespace

TEST_F(ScreenManagerTest, PushesOfOneBatchEnterInOrderAndStopTheSoundsEachTime) {
    // Each new screen marks an effect channel as playing, so each push finds a sound to stop: two
    // pushes, two stops. The journal also shows that A1 enters before B1 is asked for and is
    // stacked after B1 has entered.
    mLoader.setUp = [](RecordingScreen&) { _setChannelStatus(kFirstEffectChannel, CHANNEL_PLAYING); };
    ScreenManager::pushScreen(1);
    ScreenManager::pushScreen(2);
    ScreenManager::commitScreenChanges();
    Lines expected = {"L asked 1", "A1 properties", "A1 enter", "L asked 2", "B1 properties", "B1 enter",
                      "A1 beingStacked", "B1 update top", "A1 update"};
    EXPECT_EQ(step(), expected);
    EXPECT_EQ(labels(), (Lines{"A1", "B1"}));
    EXPECT_EQ(mediaStops(), 2);
}

TEST_F(ScreenManagerTest, AScreenGetsItsPropertiesBeforeItEnters) {
    PropertyList properties;
    properties.setValueForKey("Level", Property(3));
    ScreenManager::pushScreen(1, properties);
    // The same list is changed after the push. A1 must still report Level=3, so the queued change
    // has to keep the values as they were when it was queued.
    properties.setValueForKey("Level", Property(4));
    ScreenManager::swapScreen(2, properties);
    step();
    // A1 has no update line: the swap belongs to the same flush, so A1 is gone before the screens
    // are updated.
    EXPECT_EQ(linesStartingWith("A1 "), (Lines{"A1 properties Level=3", "A1 enter", "A1 exit", "A1 deleted"}));
    EXPECT_EQ(linesStartingWith("B1 ")[0], "B1 properties Level=4");
    EXPECT_EQ(linesStartingWith("B1 ")[1], "B1 enter");
}

TEST_F(ScreenManagerTest, ChangesQueuedDuringAFlushApplyInTheSameFlush) {
    // Screen 1 queues a push while it enters, and screen 2 queues one even earlier, while it gets
    // its properties. C1 is still loaded only after B1 has entered and A1 has been stacked, so a
    // change in progress is finished before the next begins.
    mLoader.setUp = [](RecordingScreen& screen) {
        if (screen.getName() == 1) {
            screen.onEnter = [] { ScreenManager::pushScreen(2); };
        } else if (screen.getName() == 2) {
            screen.onProperties = [] { ScreenManager::pushScreen(3); };
        }
    };
    ScreenManager::pushScreen(1);
    Lines lines = step();
    EXPECT_EQ(labels(), (Lines{"A1", "B1", "C1"}));
    Lines expected = {"L asked 1",     "A1 properties", "A1 enter",        "L asked 2",     "B1 properties",
                      "B1 enter",      "A1 beingStacked", "L asked 3",     "C1 properties", "C1 enter",
                      "B1 beingStacked", "C1 update top", "B1 update",     "A1 update"};
    EXPECT_EQ(lines, expected);
}

// The first push needs no commit because the queue starts released. That flush holds it again, so
// B1 stays away through two updates.
TEST_F(ScreenManagerTest, AFlushHoldsTheQueueUntilTheNextRelease) {
    ScreenManager::pushScreen(1);
    step();
    EXPECT_EQ(labels(), (Lines{"A1"}));
    ScreenManager::pushScreen(2);
    step();
    step();
    EXPECT_EQ(labels(), (Lines{"A1"}));
    ScreenManager::commitScreenChanges();
    // Queued after the commit and still applied with B1, because the commit only releases the
    // queue and the update does the work.
    ScreenManager::pushScreen(3);
    step();
    EXPECT_EQ(labels(), (Lines{"A1", "B1", "C1"}));
    ScreenManager::popScreen();
    // Kind 0 releases the queue without a transition, so the pop applies on the next update.
    ScreenManager::beginScreenChanges(0);
    step();
    EXPECT_EQ(labels(), (Lines{"A1", "B1"}));
}

TEST_F(ScreenManagerTest, PopAllThenPushEmptiesTheStackTopFirstBeforeTheNewScreen) {
    stack({1, 2, 3});
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(2);
    ScreenManager::commitScreenChanges();
    // The screens leave one at a time, so B1 and A1 each regain the top just before they exit. The
    // new screen is B2, not the old B1, and is loaded after the stack is empty.
    Lines expected = {"C1 exit",  "C1 deleted",    "B1 regainedTop", "B1 exit",  "B1 deleted",
                      "A1 regainedTop", "A1 exit", "A1 deleted",     "L asked 2", "B2 properties",
                      "B2 enter", "B2 update top"};
    EXPECT_EQ(step(), expected);
}

// With one screen on the stack, popAllScreens queues one pop, although a push is already waiting.
// The flush pushes B1 and then pops it, which leaves A1.
TEST_F(ScreenManagerTest, PopAllCountsTheScreensWhenItIsQueued) {
    stack({1});
    ScreenManager::pushScreen(2);
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    step();
    EXPECT_EQ(labels(), (Lines{"A1"}));
}

TEST_F(ScreenManagerTest, APopReleasesTheTexturesThatNothingElseHolds) {
    stack({1, 2});
    TextureManager* textures = TextureManager::getManager();
    SharedPtr<Texture> held = textures->getTexture("/Screens/held.png", CallbackPtr(), FileManager::PP_TAGGED, true);
    // The returned pointer is dropped, so only the cache holds this texture. The pop lets it go
    // and keeps the one in held: the count falls from 2 to 1.
    textures->getTexture("/Screens/loose.png", CallbackPtr(), FileManager::PP_TAGGED, true);
    ASSERT_EQ(textures->countInvalidateTextures(), 2);
    ScreenManager::popScreen();
    ScreenManager::commitScreenChanges();
    step();
    EXPECT_EQ(textures->countInvalidateTextures(), 1);
    textures->clearCache();
}

TEST_F(ScreenManagerTest, ASwapEntersTheNewScreenOnceAndKeepsTheSounds) {
    stack({1, 2});
    // Set after the stack is built, so only C1 marks the channel as playing. A swap that stopped
    // sounds as a push does would then show up in mediaStops.
    mLoader.setUp = [](RecordingScreen&) { _setChannelStatus(kFirstEffectChannel, CHANNEL_PLAYING); };
    KoraJournal::clear();
    ScreenManager::swapScreen(3);
    ScreenManager::commitScreenChanges();
    // C1 enters before B1 exits, and A1 is told again that it is stacked although it was already
    // below.
    Lines expected = {"L asked 3",  "C1 properties",   "C1 enter",      "B1 exit",
                      "B1 deleted", "A1 beingStacked", "C1 update top", "A1 update"};
    EXPECT_EQ(step(), expected);
    EXPECT_EQ(labels(), (Lines{"A1", "C1"}));
    EXPECT_EQ(mediaStops(), 0);
    // The swap left the channel playing, so the test sets it back to idle itself.
    _setChannelStatus(kFirstEffectChannel, CHANNEL_IDLE);
}

TEST_F(ScreenManagerTest, ASwapOnAnEmptyStackPushes) {
    ScreenManager::swapScreen(3);
    EXPECT_EQ(step(), (Lines{"L asked 3", "C1 properties", "C1 enter", "C1 update top"}));
}

// A failed load costs one logged error and leaves the stack as it was; the push behind the two
// failures still applies in the same flush.
TEST_F(ScreenManagerTest, AnUnknownNameIsLoggedAndTheRestOfTheQueueApplies) {
    VorlaneTest::LogCapture log;
    ScreenManager::pushScreen(99);
    ScreenManager::swapScreen(98);
    ScreenManager::pushScreen(1);
    step();
    EXPECT_EQ(labels(), (Lines{"A1"}));
    EXPECT_TRUE(log.contains("ERROR loading screen with name [99], loader returned NULL."));
    EXPECT_TRUE(log.contains("ERROR loading screen with name [98], loader returned NULL."));
    EXPECT_EQ(log.errorCount(), 2u);
}

TEST_F(ScreenManagerTest, PopOnAnEmptyStackOnlyLogs) {
    VorlaneTest::LogCapture log;
    ScreenManager::popScreen();
    EXPECT_EQ(step(), Lines{});
    EXPECT_TRUE(log.contains("ScreenManager::_popScreen"));
    EXPECT_EQ(ScreenManager::peekTop(), nullptr);
}

TEST_F(ScreenManagerTest, PushesAndSwapsWithoutALoaderAreDropped) {
    ScreenManager::removeScreenLoader(mLoaderCallback);
    ScreenManager::pushScreen(1);
    ScreenManager::swapScreen(2);
    // The loader is back before the update, so an empty journal proves that the changes were
    // dropped when they were queued, not when they were applied.
    ScreenManager::addScreenLoader(mLoaderCallback, 50);
    EXPECT_EQ(step(), Lines{});
    EXPECT_EQ(ScreenManager::getScreenCount(), 0u);
}

// Lower priorities are asked first, so Early at 10 comes before L and Late at 50, and L before
// Late because SetUp added it earlier. Asking stops at the first loader that returns a screen: L
// answers 1, so Late hears only 5.
TEST_F(ScreenManagerTest, LoadersAreAskedByPriorityThenInTheOrderAdded) {
    RecordingLoader early("Early");
    RecordingLoader late("Late");
    late.knows(1, "X");
    late.knows(5, "E");
    CallbackPtr earlyCallback = early.callback();
    CallbackPtr lateCallback = late.callback();
    ScreenManager::addScreenLoader(lateCallback, 50);
    ScreenManager::addScreenLoader(earlyCallback, 10);
    ScreenManager::pushScreen(1);
    ScreenManager::pushScreen(5);
    Lines lines = step();
    EXPECT_EQ(linesStartingWith("Early"), (Lines{"Early asked 1", "Early asked 5"}));
    EXPECT_EQ(linesStartingWith("L "), (Lines{"L asked 1", "L asked 5"}));
    EXPECT_EQ(linesStartingWith("Late"), (Lines{"Late asked 5"}));
    EXPECT_EQ(labels(), (Lines{"A1", "E1"}));
    // Without L, name 1 falls through to Late, which makes X1. A1 stays on the stack, since
    // removing a loader does not touch its screens.
    ScreenManager::removeScreenLoader(mLoaderCallback);
    ScreenManager::pushScreen(1);
    ScreenManager::commitScreenChanges();
    step();
    EXPECT_EQ(labels(), (Lines{"A1", "E1", "X1"}));
    // Both loaders are locals, so their callbacks come off before they are destroyed. L is added
    // again to restore what SetUp made.
    ScreenManager::removeScreenLoader(earlyCallback);
    ScreenManager::removeScreenLoader(lateCallback);
    ScreenManager::addScreenLoader(mLoaderCallback, 50);
}

TEST_F(ScreenManagerTest, UpdateRunsTheCallbacksAroundTheScreensTopDownThenTheTransitions) {
    stack({1, 2});
    mTransitions.script(100, {1});
    ScreenManager::commitScreenChanges(100, 0.5f);
    ScreenManager::setPreUpdateCallback(CallbackPtr(new Callback(preUpdate)));
    ScreenManager::setPostUpdateCallback(CallbackPtr(new Callback(postUpdate)));
    // The deferred key reaches the top screen once, just before its update. The second step has
    // neither the key nor the phase lines: screens hear of a phase when it changes, not on each
    // update.
    ScreenManager::deferBackKeyPressed();
    Lines expected = {"pre-update",          "B1 backKey", "B1 update top", "A1 update", "post-update 0.031250",
                      "T100 update 1",       "B1 phase 1", "A1 phase 1"};
    EXPECT_EQ(step(), expected);
    EXPECT_EQ(step(), (Lines{"pre-update", "B1 update top", "A1 update", "post-update 0.031250", "T100 update 1"}));
}

// The game's standard change: a half-second fade with a tenth of a second pause.
TEST_F(ScreenManagerTest, AFadeChangesTheStackOnTheUpdateAfterItReportsCovered) {
    stack({1});
    ScreenManager::pushScreen(2);
    // This update must leave the stack alone, since the earlier flush holds the queue. The push
    // thus waits for the fade to cover.
    step();
    PropertyList properties;
    properties.setValueForKey(Transition::tk_pauseLength, Property(0.1f));
    ScreenManager::commitScreenChanges(1, 0.5f, properties);
    EXPECT_TRUE(ScreenManager::isTransitioning());

    std::vector<Lines> stacks;
    Lines heard;
    for (int frame = 1; frame <= 21; ++frame) {
        for (const std::string& line : step()) {
            if (line.find(" phase ") != std::string::npos) {
                heard.push_back(std::to_string(frame) + ": " + line);
            }
        }
        stacks.push_back(labels());
    }
    // Full cover at 0.25 s (frame 8) is reported on frame 9; the push lands at the start of
    // frame 10; uncovering ends at 0.6 s (frame 20).
    Lines expectedHeard = {"1: A1 phase 1", "9: A1 phase 2", "10: B1 phase 3", "10: A1 phase 3",
                           "20: B1 phase 4", "20: A1 phase 4"};
    EXPECT_EQ(heard, expectedHeard);
    // The labels are taken after each update, and frame n is at index n - 1. A push that landed on
    // frame 9, as cover is reported, would fail here.
    for (int frame = 1; frame <= 21; ++frame) {
        Lines expected = frame < 10 ? Lines{"A1"} : Lines{"A1", "B1"};
        EXPECT_EQ(stacks[static_cast<size_t>(frame - 1)], expected) << "frame " << frame;
    }
    EXPECT_FALSE(ScreenManager::isTransitioning());
}

// Neither kind can be made, so the commit acts as a plain release: the waiting push applies on the
// next update and is not stuck behind a transition that does not exist.
TEST_F(ScreenManagerTest, ACommitWithoutATransitionReleasesTheQueueAndLogs) {
    stack({1});
    ScreenManager::pushScreen(2);
    VorlaneTest::LogCapture log;
    ScreenManager::commitScreenChanges(std::vector<unsigned int>{77, 78}, 0.5f);
    EXPECT_FALSE(ScreenManager::isTransitioning());
    EXPECT_TRUE(log.contains("no transition of kind [77, 78]"));
    step();
    EXPECT_EQ(labels(), (Lines{"A1", "B1"}));
}

TEST_F(ScreenManagerTest, TransitionsThatEndWithoutCoveringReleaseTheQueueAndLog) {
    stack({1});
    ScreenManager::pushScreen(2);
    step();
    // The script goes from 1 to 3 without the covered phase 2 that would release the queue. The
    // third update ends the transition and releases it instead, and the push lands on the update
    // after.
    mTransitions.script(100, {1, 3, 4});
    ScreenManager::commitScreenChanges(100, 0.5f);
    VorlaneTest::LogCapture log;
    step();
    step();
    EXPECT_EQ(labels(), (Lines{"A1"}));
    step();
    EXPECT_TRUE(log.contains("transitions ended without covering the display"));
    EXPECT_FALSE(ScreenManager::isTransitioning());
    step();
    EXPECT_EQ(labels(), (Lines{"A1", "B1"}));
}

// Kind 55 has no script and is skipped. T101 reports 4 from its first update, yet it is kept until
// T100, the first in the list, reaches 4 on the fourth update.
TEST_F(ScreenManagerTest, TheFirstTransitionDecidesAndAllAreDeletedLastFirst) {
    stack({1});
    mTransitions.script(100, {1, 2, 3, 4});
    mTransitions.script(101, {4});
    PropertyList properties;
    properties.setValueForKey("pauseLength", Property(0.1f));
    ScreenManager::commitScreenChanges(std::vector<unsigned int>{100, 55, 101}, 0.5f, properties);
    EXPECT_EQ(journal(), (Lines{"T100 setup 5 with 1", "T101 setup 5 with 1"}));
    step();
    step();
    step();
    EXPECT_TRUE(ScreenManager::isTransitioning());
    Lines expected = {"A1 update top", "T100 update 4", "T101 update 4", "A1 phase 4", "T101 deleted", "T100 deleted"};
    EXPECT_EQ(step(), expected);
    EXPECT_FALSE(ScreenManager::isTransitioning());
}

// Within a layer, screens are drawn bottom to top, the reverse of the update order. T100, the
// first transition, is drawn after T101 and so lies over it. The later cases show that each mode
// bit turns on its own part.
TEST_F(ScreenManagerTest, DrawGoesLayerByLayerThenTransitionsLastToFirstThenThePostDraw) {
    stack({1, 2});
    mTransitions.script(100, {1});
    mTransitions.script(101, {1});
    ScreenManager::commitScreenChanges(std::vector<unsigned int>{100, 101}, 0.5f);
    ScreenManager::setDrawLayerCount(2);
    ScreenManager::setPreDrawCallback(CallbackPtr(new Callback(preDraw)));
    ScreenManager::setPostDrawCallback(CallbackPtr(new Callback(postDraw)));
    struct Case {
        ScreenManager::DrawMode mode;
        Lines expected;
    };
    const Case cases[] = {
        {ScreenManager::DrawAll,
         {"pre-draw", "A1 draw 0", "B1 draw 0", "A1 draw 1", "B1 draw 1", "T101 draw", "T100 draw", "post-draw"}},
        {ScreenManager::DrawScreens, {"A1 draw 0", "B1 draw 0", "A1 draw 1", "B1 draw 1"}},
        {ScreenManager::DrawTransitions | ScreenManager::DrawPostCallback, {"T101 draw", "T100 draw", "post-draw"}},
        {ScreenManager::DrawPreCallback, {"pre-draw"}},
    };
    for (const Case& c : cases) {
        journal().clear();
        ScreenManager::draw(c.mode);
        EXPECT_EQ(journal(), c.expected) << "mode " << c.mode;
    }
}

// Positions come in as fractions of the display and are scaled by the resolution: (0.5, 0.25)
// becomes 0.5 * 1280 = 640 and 0.25 * 720 = 180. B1 consumes its input, so A1 has no line.
TEST_F(ScreenManagerTest, InputReachesTheTopScreenInPixels) {
    stack({1, 2});
    ScreenManager::touchDown(3, Vector2(0.5f, 0.25f));
    ScreenManager::touchMoved(3, Vector2(1.0f, 1.0f), Vector2(0.5f, 0.5f));
    ScreenManager::touchUp(3, Vector2(0.0f, 1.0f));
    ScreenManager::scrollWheelUp();
    ScreenManager::scrollWheelDown();
    ScreenManager::backButtonOnRemotePressed();
    ScreenManager::accelerometerChanged(7.0f, 0.0f, 0.0f);
    Lines expected = {"B1 down 3 640,180", "B1 moved 3 1280,720 from 640,360", "B1 up 3 0,720", "B1 wheelUp",
                      "B1 wheelDown",      "B1 backKey",                       "B1 tilt 7"};
    EXPECT_EQ(journal(), expected);
}

// C1 lets input through and B1 consumes it, so the walk down stops at B1 and A1 hears nothing.
// Touches, the wheel and tilt all follow this rule.
TEST_F(ScreenManagerTest, AScreenThatDoesNotConsumeInputLetsItThroughToTheOneBelow) {
    mLoader.setUp = [](RecordingScreen& screen) { screen.consumes = screen.getName() != 3; };
    stack({1, 2, 3});
    ScreenManager::touchDown(0, Vector2(0.0f, 0.0f));
    ScreenManager::scrollWheelUp();
    ScreenManager::accelerometerChanged(1.0f, 0.0f, 0.0f);
    Lines expected = {"C1 down 0 0,0", "B1 down 0 0,0", "C1 wheelUp", "B1 wheelUp", "C1 tilt 1", "B1 tilt 1"};
    EXPECT_EQ(journal(), expected);
}

// The touch down is not consumed and goes on to A1; the touch up and the back button are, so they
// end at the responder. The back button carries no touch, hence 0,0 and #0.
TEST_F(ScreenManagerTest, TheFirstResponderSeesInputFirstAndMayConsumeIt) {
    stack({1});
    ScreenManager::setTouchFirstResponderCallback(CallbackPtr(new Callback(firstResponder)));
    ScreenManager::touchDown(2, Vector2(0.5f, 0.5f));
    gConsumeFirst = true;
    ScreenManager::touchUp(2, Vector2(0.5f, 0.5f));
    ScreenManager::backButtonOnRemotePressed();
    Lines expected = {"first 0 640,360 #2", "A1 down 2 640,360", "first 2 640,360 #2", "first 5 0,0 #0"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(ScreenManagerTest, InputIsDroppedWhileATransitionRuns) {
    // No screen consumes input here, so a missing line is due to the transition and not to a
    // screen above. Touches still reach the first responder, and tilt still reaches the screens.
    mLoader.setUp = [](RecordingScreen& screen) { screen.consumes = false; };
    stack({1, 2});
    ScreenManager::setTouchFirstResponderCallback(CallbackPtr(new Callback(firstResponder)));
    mTransitions.script(100, {1});
    ScreenManager::commitScreenChanges(100, 0.5f);
    journal().clear();
    ScreenManager::touchDown(0, Vector2(0.5f, 0.5f));
    ScreenManager::scrollWheelDown();
    ScreenManager::touchLost(0);
    ScreenManager::accelerometerChanged(2.0f, 0.0f, 0.0f);
    EXPECT_EQ(journal(), (Lines{"first 0 640,360 #0", "first 4 0,0 #0", "B1 tilt 2", "A1 tilt 2"}));
}

// These screens consume input, as the other tests show, but a lost touch is passed to all of them,
// top first.
TEST_F(ScreenManagerTest, ALostTouchReachesEveryScreen) {
    stack({1, 2, 3});
    ScreenManager::touchLost(4);
    EXPECT_EQ(journal(), (Lines{"C1 lost 4", "B1 lost 4", "A1 lost 4"}));
}

// The touch down reaches the responder, but with no screen on the stack the lost touch does not:
// there is no "first 4" line.
TEST_F(ScreenManagerTest, InputToAnEmptyStackReachesOnlyTheFirstResponder) {
    ScreenManager::setTouchFirstResponderCallback(CallbackPtr(new Callback(firstResponder)));
    ScreenManager::touchDown(0, Vector2(0.0f, 0.0f));
    ScreenManager::touchLost(0);
    ScreenManager::accelerometerChanged(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(journal(), (Lines{"first 0 0,0 #0"}));
}

TEST_F(ScreenManagerTest, QueriesFindScreensFromTheBottom) {
    // The loader could make a screen for name 4, but none is on the stack. A query searches the
    // stack and loads nothing, so it returns null.
    mLoader.knows(4, "A");
    EXPECT_EQ(ScreenManager::peekTop(), nullptr);
    EXPECT_EQ(ScreenManager::getScreenWithName(1), nullptr);
    stack({1, 2, 1, 3});
    EXPECT_EQ(ScreenManager::getScreenCount(), 4u);
    // Name 1 is on the stack twice, as A1 at index 0 and A2 at index 2; the search from the bottom
    // finds A1.
    EXPECT_EQ(static_cast<RecordingScreen*>(ScreenManager::getScreenWithName(1))->label(), "A1");
    EXPECT_EQ(static_cast<RecordingScreen*>(ScreenManager::peekTop())->label(), "C1");
    EXPECT_EQ(static_cast<RecordingScreen*>(ScreenManager::getScreenAt(2))->label(), "A2");
    EXPECT_EQ(ScreenManager::getScreenWithName(4), nullptr);
}

TEST_F(ScreenManagerTest, AScreenIndexOutOfRangeIsAProgrammingError) {
    stack({1});
    // One screen makes 0 the only valid index. The call runs in a child process, which must die
    // with "index" in its error output, so this test's own stack survives.
    EXPECT_DEATH(ScreenManager::getScreenAt(1), "index");
}

TEST_F(ScreenManagerTest, ANewGraphicsContextReachesTheScreensBottomFirst) {
    stack({1, 2});
    ScreenManager::recreateGraphicsContext();
    EXPECT_EQ(journal(), (Lines{"A1 recreate", "B1 recreate"}));
}

// Unlike a pop of all screens, shutdown does not tell A1 that it regained the top. The queued push
// is dropped, as C1 is neither loaded here nor by the update that follows. The running transition
// is deleted after the screens.
TEST_F(ScreenManagerTest, ShutdownExitsAndDeletesWhatIsLeftTopFirst) {
    stack({1, 2});
    mTransitions.script(100, {1});
    ScreenManager::commitScreenChanges(100, 0.5f);
    ScreenManager::pushScreen(3);
    journal().clear();
    ScreenManager::shutdown();
    EXPECT_EQ(journal(), (Lines{"B1 exit", "B1 deleted", "A1 exit", "A1 deleted", "T100 deleted"}));
    EXPECT_FALSE(ScreenManager::isTransitioning());
    EXPECT_EQ(step(), Lines{});
}

namespace {

// A screen with nothing but the base behaviour.
class PlainScreen : public GameScreen {
public:
    PlainScreen() : GameScreen(8) {}
    void enter() override {}
    void exit() override {}
    void update(float, bool) override {}
    void draw(int) override {}
    void backKeyPressed() override { ++backKeys; }
    // Opens the base's latch flag to the test, which expects it to be false on a new screen.
    bool latched() const { return mBackKeyLatched; }
    int backKeys = 0;
};

}  // namespace

TEST(GameScreen, TheRemoteBackButtonIsTheBackKeyAndTheBaseConsumesInput) {
    PlainScreen screen;
    EXPECT_EQ(screen.getName(), 8u);
    EXPECT_EQ(screen.getWidgetManager(), nullptr);
    EXPECT_FALSE(screen.latched());
    EXPECT_TRUE(screen.consumesInput());
    // The screen does not override this call, so the count of 1 shows that the base passes it on
    // to backKeyPressed.
    screen.backButtonOnRemotePressed();
    EXPECT_EQ(screen.backKeys, 1);
}

// A change is traced when it is applied, with the screens' names as ids. A swap names the old
// screen and then the new one, "swap 2 3", and the pop of all screens writes one line per screen,
// top first.
TEST_F(ScreenManagerTest, TracesEachScreenChangeWithTheScreensIdsWhenAsked) {
    TestSupport::TempDir folder;
    const std::string path = folder.file("trace.txt");
    ScreenTrace::openFile(path);
    ScreenManager::pushScreen(1);
    ScreenManager::pushScreen(2);
    ScreenManager::commitScreenChanges();
    step();
    ScreenManager::swapScreen(3);
    ScreenManager::commitScreenChanges();
    step();
    ScreenTrace::popupShown("results", 3);
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    step();
    ScreenTrace::openFile("");
    // No frame loop runs here: every line is of frame 0.
    const std::string expected = "0 push 1\n0 push 2\n0 swap 2 3\n0 popup results 3\n0 pop 3\n0 pop 1\n";
    EXPECT_EQ(TestSupport::readFile(path), expected);
    // Off again: nothing more is written.
    stack({1});
    EXPECT_EQ(TestSupport::readFile(path), expected);
}
