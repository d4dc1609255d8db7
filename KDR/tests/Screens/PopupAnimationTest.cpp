/*
 * Checks the popup animation's curve request and the timing of its two halves. The fixture gives
 * both tests new curve and file managers over an empty temporary folder, so the curve can be found
 * only after a test has written it. One test counts callbacks through a small counter object, and
 * the other puts a screen on the stack and steps the animation until it reports that it has
 * stopped.
 */
#include "Screens/PopupAnimation.h"

#include "IO/FileManager.h"
#include "Math/CurveManager.h"

#include "Support/FlowRecorder.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

using Cascadoria::PopupAnimation;
using namespace Vorlane;

namespace {

struct Arrivals {
    void arrived(void*) { ++count; }
    int count = 0;
};

class PopupAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        delete CurveManager::getManager();
        delete FileManager::getInstancePtr();
        FileManager::getInstancePtr()->addBasePath(content.path(), 0);
    }
    void TearDown() override {
        ScreenManager::shutdown();
        delete CurveManager::getManager();
        delete FileManager::getInstancePtr();
    }

    TestSupport::TempDir content;
};

TEST_F(PopupAnimationTest, TheCurveArrivesOnceOrNever) {
    Arrivals arrivals;
    {
        // The popup is destroyed before the waiting requests are counted, so the zero below shows
        // that an unanswered request does not outlive it.
        PopupAnimation missing;
        EXPECT_FALSE(missing.requestCurve(makeMemberCallback(&arrivals, &Arrivals::arrived)));
        EXPECT_FALSE(missing.hasCurve());
    }
    EXPECT_EQ(CurveManager::getManager()->getWaitingCurveRequestCount(PopupAnimation::CurvePath), 0u);
    content.write("Curves/ease_in_out.xml", "<XnaContent><Asset Type=\"Framework:Curve\"><PreLoop>Constant</PreLoop>"
                                            "<PostLoop>Constant</PostLoop><Keys>0 0 1 1 Smooth 1 1 1 1 Smooth</Keys></Asset></XnaContent>");
    delete CurveManager::getManager();
    for (int popup = 0; popup < 2; ++popup) {
        PopupAnimation animation;
        EXPECT_TRUE(animation.requestCurve(makeMemberCallback(&arrivals, &Arrivals::arrived)));
        // The keys run from (0, 0) to (1, 1) with every tangent 1, which makes the curve a
        // straight line: 0.25 in gives 0.25 out.
        EXPECT_NEAR(animation.ease(0.25f), 0.25f, 1e-5);
    }
    EXPECT_EQ(arrivals.count, 2);
}

// Each half lasts half a second whether or not the frame time divides it, and only the step
// that ends a closing says so, popping the screen on top.
TEST_F(PopupAnimationTest, EachHalfEndsOnTheStepThatReachesZero) {
    KDRTest::FlowRecorder flow;
    // At 0.03 a step, sixteen steps cover 0.48 and the seventeenth passes 0.5; 2.0 overshoots at
    // once, and the timer must still stop at exactly zero.
    const struct {
        float dt;
        int steps;
    } cases[] = {{0.03125f, 16}, {0.125f, 4}, {0.03f, 17}, {0.5f, 1}, {2.0f, 1}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.dt);
        PopupAnimation animation;
        bool ended = true;
        EXPECT_FALSE(animation.step(item.dt, ended)) << "nothing runs before the entry";
        EXPECT_FALSE(ended);
        flow.place(3);
        for (bool closing : {false, true}) {
            closing ? animation.startClosing() : animation.startEntry();
            std::vector<bool> endings;
            while (animation.step(item.dt, ended)) {
                endings.push_back(ended);
            }
            std::vector<bool> expected(item.steps, false);
            expected.back() = closing;
            EXPECT_EQ(endings, expected) << (closing ? "closing" : "entry");
            EXPECT_EQ(animation.getTimer(), 0.0f);
            ScreenManager::update(0.0f);
            EXPECT_EQ(ScreenManager::getScreenCount(), closing ? 0u : 1u);
        }
    }
}

}  // namespace
