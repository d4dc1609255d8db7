/*
 * Steps the mystery show by hand through its states, a hop, an arrival and then one of four
 * tricks, and checks its timing, positions, drawing and ending. The show and the popup beneath it
 * are linked both ways: the show adds the popup's stage offset to its positions and asks the popup
 * to leave when it finishes or is skipped. The content comes from a staged folder, with a
 * temporary folder ahead of it where a test can replace single files. The file manager, the screen
 * resolution and the pack index are global, so each test sets them up and puts them back.
 */
#include "Screens/Screen_MysteryShow.h"

#include "GameSettings.h"
#include "ScreenTypes.h"
#include "Screens/MysteryShowStage.h"
#include "Support/ScreenFlow.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Utilities/PlatformManager.h"

#include "Graphics/OpenGL/GraphicsGL.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::Screen_MysteryShow;
using KDRTest::SentMessage;

namespace {

// Seconds per step. Measured times are whole numbers of steps, so they are compared within two
// steps, 0.06 seconds.
const float kMysteryShowFrame = 0.03f;

// The results popup as the show sees it: a stage offset the test sets and a count of the
// exit requests.
class StagePopup : public GameScreen, public Cascadoria::MysteryShowStage {
public:
    StagePopup() : GameScreen(Cascadoria::ST_Popup) {}
    void enter() override {}
    void exit() override {}
    void update(float, bool) override {}
    void draw(int) override {}
    Vector2 getStageTranslation() const override { return translation; }
    // Only counts. The popup stays on the stack, so a second request from the show would be
    // noticed.
    void startExiting() override { ++exitRequests; }

    Vector2 translation;
    int exitRequests = 0;
};

class Screen_MysteryShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The context comes first because loading the show's textures and looking up extension
        // functions both need one. The frame is 64 x 64, which the drawing test relies on.
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        const char* staged = std::getenv("KDR_STAGED_CONTENT");
        // A failed assertion in SetUp keeps the test body from running, so no test starts without
        // its content.
        ASSERT_TRUE(staged);
        // Deleting the instance makes the next call create a new one, without the base paths of an
        // earlier test.
        delete FileManager::getInstancePtr();
        // The temporary folder has to be searched before the staged one, or the files that tests
        // write there would not replace the staged files.
        FileManager::getInstancePtr()->addBasePath(overrides.path(), 0);
        FileManager::getInstancePtr()->addBasePath(staged, 1);
        savedResolution = ScreenCoord::getScreenResolution();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        savedPackIndex = Cascadoria::GameSettings::currentLevelPackIndex;
        // Differs from the indices the tests pass as PackIndex, which shows where a value came
        // from: the skip message must carry this 30, not the property.
        Cascadoria::GameSettings::currentLevelPackIndex = 30;
    }

    void TearDown() override {
        // The screens go first, while the managers they use still exist.
        ScreenManager::shutdown();
        Cascadoria::GameSettings::currentLevelPackIndex = savedPackIndex;
        ScreenCoord::setScreenResolution(savedResolution);
        TextureManager::getManager()->clearCache();
        delete CurveManager::getManager();
        delete FileManager::getInstancePtr();
    }

    // The show above a recorded screen and, unless told otherwise, the popup.
    Screen_MysteryShow* open(const PropertyList& list, bool withPopup = true) {
        flow.place(Cascadoria::ST_LevelSelect);
        if (withPopup) {
            flow.place(Cascadoria::ST_Popup);
        }
        ScreenManager::pushScreen(Cascadoria::ST_MysteryShow, list);
        ScreenManager::commitScreenChanges();
        // An update of no length: the show gets its first update while its state time is still
        // zero.
        ScreenManager::update(0.0f);
        return dynamic_cast<Screen_MysteryShow*>(ScreenManager::getScreenWithName(Cascadoria::ST_MysteryShow));
    }

    static PropertyList pack(int index) {
        PropertyList list;
        list.setValueForKey("PackIndex", Property(index));
        return list;
    }

    // Null when the popup is not on the stack.
    static StagePopup* popup() { return dynamic_cast<StagePopup*>(ScreenManager::getScreenWithName(Cascadoria::ST_Popup)); }

    // Read from the loaded animation, so the tests hold for any length of the hop. The hop state
    // lasts four times this value.
    static float hopLength(const Screen_MysteryShow& show) {
        return show.getDuckActor()->getAnimationLength("HopEntrance");
    }

    // Steps the show alone until its state changes; the time that took.
    static float untilStateChanges(Screen_MysteryShow& show, float limit) {
        const Screen_MysteryShow::MysteryDuckAnimationState state = show.getAnimState();
        float elapsed = 0.0f;
        // The limit ends the loop if the state never changes. The result is the first whole step
        // at or past the change: a state of 2 seconds measures about 2.01, or 67 steps.
        while (show.getAnimState() == state && elapsed < limit) {
            show.update(kMysteryShowFrame, true);
            elapsed += kMysteryShowFrame;
        }
        return elapsed;
    }

    TestSupport::TempDir overrides;
    KDRTest::ScreenFlow flow{{{Cascadoria::ST_Popup, [] { return new StagePopup(); }},
                              {Cascadoria::ST_MysteryShow, [] { return new Screen_MysteryShow(); }}}};
    Vector2 savedResolution;
    int savedPackIndex = 0;
};

TEST_F(Screen_MysteryShowTest, ThePackIndexPicksTheTrickAfterTheHopAndTheArrival) {
    const struct {
        // False opens the show without the property, which must give the wand.
        bool given;
        // The trick is the index modulo 4, wrapped upwards for negative values: 5 gives 1, the
        // curtain; -1 gives 3, the hat; -6 gives 2, the box. A plain C++ remainder would give -2
        // for the last.
        int index;
        Screen_MysteryShow::MysteryDuckAnimationState trick;
    } cases[] = {
        {false, 0, Screen_MysteryShow::MDAS_Wand}, {true, 1, Screen_MysteryShow::MDAS_Curtain},
        {true, 2, Screen_MysteryShow::MDAS_Box},   {true, 3, Screen_MysteryShow::MDAS_Hat},
        {true, 5, Screen_MysteryShow::MDAS_Curtain}, {true, 7, Screen_MysteryShow::MDAS_Hat},
        {true, -1, Screen_MysteryShow::MDAS_Hat},  {true, -6, Screen_MysteryShow::MDAS_Box},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Screen_MysteryShow* show = open(c.given ? pack(c.index) : PropertyList());
        ASSERT_TRUE(show);
        ASSERT_EQ(show->getAnimState(), Screen_MysteryShow::MDAS_HopEntrance);
        const float hop = hopLength(*show);
        ASSERT_GT(hop, 0.0f);
        EXPECT_NEAR(untilStateChanges(*show, 30.0f), 4.0f * hop, 2 * kMysteryShowFrame);
        EXPECT_EQ(show->getAnimState(), Screen_MysteryShow::MDAS_Arrival);
        EXPECT_NEAR(untilStateChanges(*show, 30.0f), 2.0f, 2 * kMysteryShowFrame);
        EXPECT_EQ(show->getAnimState(), c.trick);
        // Clears the stack, so that the next case opens its own popup and show.
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(0.0f);
    }
}

TEST_F(Screen_MysteryShowTest, EachTrickAsksThePopupToLeaveAtItsFinishTime) {
    const struct {
        int index;
        // Seconds from the start of the trick, not from the start of the show.
        float finish;
    } cases[] = {{0, 3.0f}, {1, 6.0f}, {2, 6.0f}, {3, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Screen_MysteryShow* show = open(pack(c.index));
        ASSERT_TRUE(show);
        // The first call runs through the hop and the second through the arrival, so the time
        // below starts with the trick.
        untilStateChanges(*show, 30.0f);
        untilStateChanges(*show, 30.0f);
        float elapsed = 0.0f;
        while (popup()->exitRequests == 0 && elapsed < 10.0f) {
            show->update(kMysteryShowFrame, true);
            elapsed += kMysteryShowFrame;
        }
        EXPECT_NEAR(elapsed, c.finish, 2 * kMysteryShowFrame);
        EXPECT_TRUE(show->isFinished());
        // About 3 more seconds of updates after the request, during which a repeated one would
        // raise the count.
        for (int frame = 0; frame < 100; ++frame) {
            show->update(kMysteryShowFrame, true);
        }
        EXPECT_EQ(popup()->exitRequests, 1) << "the show asks once and plays on";
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        ScreenManager::update(0.0f);
    }
}

TEST_F(Screen_MysteryShowTest, TheDuckHopsInToTheCentreAndEverythingRidesOnTheStage) {
    Screen_MysteryShow* show = open(pack(2));
    ASSERT_TRUE(show);
    // No update follows before the duck's position is read, so that position must take the offset
    // at the time of the call.
    popup()->translation = Vector2(0.0f, 100.0f);
    EXPECT_FLOAT_EQ(show->getDuckPosition().x, 1.2f * 1280.0f) << "the hop starts beyond the right edge";
    EXPECT_FLOAT_EQ(show->getDuckPosition().y, 0.92f * 720.0f + 100.0f);
    const float hop = hopLength(*show);
    // Stops within one step of the middle of the hop, which lasts four animation lengths.
    while (show->getStateTime() + kMysteryShowFrame < 2.0f * hop) {
        show->update(kMysteryShowFrame, true);
    }
    // The duck moves evenly from 1.2 to 0.5 of the width. Halfway through it would be at 0.85,
    // which is x 1088 on this screen.
    EXPECT_NEAR(show->getDuckPosition().x, 1280.0f * (1.2f - 0.7f * show->getStateTime() / (4.0f * hop)), 0.01f);
    untilStateChanges(*show, 30.0f);
    EXPECT_FLOAT_EQ(show->getDuckPosition().x, 0.5f * 1280.0f) << "the hop ends at the centre";
    untilStateChanges(*show, 30.0f);
    ASSERT_EQ(show->getAnimState(), Screen_MysteryShow::MDAS_Box);
    // 0.3 seconds into the trick the box is still on its way; at 2 seconds, below, it has reached
    // the centre.
    for (int frame = 0; frame < 10; ++frame) {
        show->update(kMysteryShowFrame, true);
    }
    EXPECT_TRUE(show->getBoxTop().isVisible());
    EXPECT_LT(show->getBoxTop().getLocalPosition().x, 0.5f * 1280.0f) << "the box rolls in from the left";
    // Changed while the box is rolling, to show that the box and the duck follow a moving stage
    // and do not keep the offset they started with.
    popup()->translation = Vector2(0.0f, 300.0f);
    while (show->getStateTime() < 2.0f) {
        show->update(kMysteryShowFrame, true);
    }
    EXPECT_FLOAT_EQ(show->getBoxTop().getLocalPosition().x, 0.5f * 1280.0f);
    EXPECT_FLOAT_EQ(show->getBoxTop().getLocalPosition().y, 0.779f * 720.0f + 300.0f);
    EXPECT_FLOAT_EQ(show->getBoxBottom().getLocalPosition().y, 0.86f * 720.0f + 300.0f);
    EXPECT_FLOAT_EQ(show->getDuckPosition().y, 0.92f * 720.0f + 300.0f);
}

// The box's body on a 64 x 64 frame of the 1280 x 720 screen: its centre stands at 0.86 of
// the height, 9 pixels of it, and moves up with the stage.
TEST_F(Screen_MysteryShowTest, TheBoxIsDrawnWhereTheStageHasIt) {
    Screen_MysteryShow* show = open(pack(2));
    ASSERT_TRUE(show);
    untilStateChanges(*show, 30.0f);
    untilStateChanges(*show, 30.0f);
    while (show->getStateTime() < 2.0f) {
        show->update(kMysteryShowFrame, true);
    }
    typedef TestSupport::HeadlessGLContext::Pixel Pixel;
    const Pixel body = {90, 50, 140, 255};
    auto drawnAt = [&](int rowFromTop) {
        GraphicsGL::setViewport(0, 0, 64, 64);
        // Cleared before each drawing, so that the last check cannot find the box left over from
        // an earlier one.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        show->draw(1);
        // OpenGL counts rows from the bottom, so row 56 from the top is read at 7.
        return TestSupport::HeadlessGLContext::forProcess(1, 64, 64).pixel(32, 63 - rowFromTop);
    };
    EXPECT_EQ(drawnAt(56), body);
    // 180 of 720 pixels is a quarter of the height, or 16 of the 64 rows, which takes the box from
    // row 56 to row 40.
    popup()->translation = Vector2(0.0f, -180.0f);
    // The box takes the new offset in an update, so one has to run before it is drawn again.
    show->update(kMysteryShowFrame, true);
    EXPECT_EQ(drawnAt(40), body);
    EXPECT_NE(drawnAt(56), body);
}

TEST_F(Screen_MysteryShowTest, WithoutThePopupTheStageStandsStillAndTheShowPopsItselfOnce) {
    Screen_MysteryShow* show = open(pack(3), false);
    ASSERT_TRUE(show);
    EXPECT_FLOAT_EQ(show->getDuckPosition().y, 0.92f * 720.0f);
    Widget::WidgetActionRet tap;
    tap.valInt1 = 3;
    // The first tap shows the hint and the second ends the show. The third must do nothing:
    // another pop would remove the level selection screen underneath.
    show->handleEvent(1, tap, nullptr);
    show->handleEvent(1, tap, nullptr);
    show->handleEvent(1, tap, nullptr);
    EXPECT_TRUE(show->isFinished());
    ScreenManager::update(0.0f);
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{Cascadoria::ST_LevelSelect}));
}

TEST_F(Screen_MysteryShowTest, ATapShowsTheHintAndASecondTapSkips) {
    Screen_MysteryShow* show = open(pack(0));
    ASSERT_TRUE(show);
    Widget::WidgetActionRet tap;
    tap.valInt1 = 3;
    show->handleEvent(1, tap, nullptr);
    EXPECT_EQ(popup()->exitRequests, 0);
    // 70 steps are about 2.1 seconds, long enough for the hint to disappear.
    for (int frame = 0; frame < 70; ++frame) {
        show->update(kMysteryShowFrame, true);
    }
    show->handleEvent(1, tap, nullptr);
    EXPECT_EQ(popup()->exitRequests, 0) << "the hint had gone: this tap shows it again";
    // Cleared just before the skip, so that the comparison below covers only what the skip sends
    // and also fails on an extra message.
    flow.messages.clear();
    show->handleEvent(1, tap, nullptr);
    EXPECT_EQ(popup()->exitRequests, 1);
    EXPECT_EQ(flow.messages, (std::vector<SentMessage>{
                                 SentMessage{11, {"Event=s:MiscEvent", "MysteryCinematicSkipped=i:30"}}}));
    EXPECT_EQ(show->getAnimState(), Screen_MysteryShow::MDAS_HopEntrance) << "the skip does not stop the step";
}

TEST_F(Screen_MysteryShowTest, CoveredTheShowStandsStill) {
    Screen_MysteryShow* show = open(pack(0));
    ASSERT_TRUE(show);
    // The second argument tells the show that it is covered. Time passes in this call, yet the
    // state time must stay at zero.
    show->update(kMysteryShowFrame, false);
    EXPECT_FLOAT_EQ(show->getStateTime(), 0.0f);
}

// A hop whose armature animation is missing has no length and would otherwise last for ever.
TEST_F(Screen_MysteryShowTest, AHopWithoutLengthIsOverAtOnce) {
    // Written before the show is opened, because the animations are loaded then. The hop names an
    // armature animation that does not exist, while the arrival keeps a valid one so that the show
    // can go on.
    overrides.write("Animations/Mystery_Duck.xml",
                    "<?xml version=\"1.0\"?><AnimationList><Animations>"
                    "<Animation name=\"HopEntrance\" armatureName=\"no_such_hop\"/>"
                    "<Animation name=\"Arrival\" armatureName=\"duck_arrive\"/></Animations></AnimationList>");
    Screen_MysteryShow* show = open(pack(0));
    ASSERT_TRUE(show);
    // The only update so far had a length of zero, and four times a length of zero is already
    // over.
    EXPECT_EQ(show->getAnimState(), Screen_MysteryShow::MDAS_Arrival) << "over in the first update";
    EXPECT_FLOAT_EQ(show->getDuckPosition().x, 0.5f * 1280.0f);
    EXPECT_NEAR(untilStateChanges(*show, 30.0f), 2.0f, 2 * kMysteryShowFrame);
    EXPECT_EQ(show->getAnimState(), Screen_MysteryShow::MDAS_Wand);
}

TEST_F(Screen_MysteryShowTest, ALayoutThatDoesNotLoadEndsTheShow) {
    overrides.write("Data/SN_MysteryShow.xml", "<Layout/>");
    // Capturing starts before the show is opened, since the failure is logged while it loads.
    VorlaneTest::LogCapture log;
    Screen_MysteryShow* show = open(pack(0));
    ASSERT_TRUE(show);
    EXPECT_TRUE(show->isFinished());
    // The popup is asked to leave although no trick was played; otherwise it would wait for a show
    // that never runs.
    EXPECT_EQ(popup()->exitRequests, 1);
    EXPECT_TRUE(log.contains("SN_MysteryShow"));
}

}  // namespace
