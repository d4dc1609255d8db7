/*
 * Checks how a scrollable view turns finger steps, releases, snaps and dollies into an offset, and
 * how that offset moves the group it shows. The fixture calls the view directly: grab hands it a
 * finger, drag reports one step and update passes time, so a test decides which step falls into
 * which frame. A drag changes the offset at once, whereas speed, spring-back, coasting and dollies
 * need updates. The last case goes through a WidgetManager instead, to cover the handover of a
 * finger from a button to the view.
 */
#include "../../SceneGraph/VectorExpectations.h"
#include "WidgetRecorder.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Vorlane;

namespace {

const float kSixtieth = 1.0f / 60.0f;

// A view of 200 by 400 at (100, 200) over content of 200 by 1000: the offset may run from
// -300 to 300 down and not at all across.
class Widget_ScrollableGroupTest : public ::testing::Test {
protected:
    Widget_ScrollableGroupTest()
        : view(1, Vector2(100, 200), Vector2(200, 400)), content(2, Vector2(100, 200), Vector2(200, 1000)) {
        // Attached in the body because members are built in declaration order, view before
        // content, so both exist only from here on. The limits follow from the sizes: (1000 - 400)
        // / 2 = 300 down and (200 - 200) / 2 = 0 across.
        view.setGroup(&content);
    }

    void update(float dt = kSixtieth) { view.update(dt, ret); }

    // One drag step of the finger the view holds.
    void drag(Vector2 step) {
        // Saved first, so that the two positions differ by exactly one step; in the other order
        // they would be equal.
        finger.lastPos = finger.curPos;
        finger.curPos += step;
        view.releaseFingerMoved(0, &finger);
    }

    void grab() {
        // Equal positions keep the first drag down to its own step. A failed ASSERT_TRUE returns
        // from grab alone, so the calling test would carry on.
        finger.curPos = finger.lastPos = Vector2(100, 200);
        ASSERT_TRUE(view.acceptNewFingerEntered(0, &finger));
    }

    // Let go at rest beyond the upper end, reached by dragging: past the end at half speed.
    void setOffsetY(float y) {
        grab();
        drag(Vector2(0, 300 - view.getOffset().y));
        // Doubled because the view halves it: 340 asks for 80 and gains 40. This works for y
        // between 300 and 400, since a candidate beyond 500 is refused. No update runs before the
        // release, so no drag speed is measured.
        drag(Vector2(0, (y - 300) * 2.0f));
        view.releaseFingerUp(0, &finger);
        ASSERT_NEAR(view.getOffset().y, y, 1e-3f);
    }

    Widget_ScrollableGroup view;
    Widget_Group content;
    FingerInfo finger;
    Widget::WidgetActionRet ret;
};

TEST_F(Widget_ScrollableGroupTest, LimitsComeFromTheContentAndRelativePositionsMapOntoThem) {
    EXPECT_VEC_NEAR(Vector2(0, -300), view.getMinOffset());
    EXPECT_VEC_NEAR(Vector2(0, 300), view.getMaxOffset());
    struct Case {
        Vector2 relative;
        Vector2 offset;
    };
    // Relative positions run against the offset: -1 is the upper limit 300, 1 the lower limit
    // -300, and 0.5 gives -150. -3 is clamped, and across, where both limits are 0, even 1 gives
    // 0.
    const Case cases[] = {
        {Vector2(0, -1), Vector2(0, 300)},  {Vector2(0, 1), Vector2(0, -300)}, {Vector2(0, 0.5f), Vector2(0, -150)},
        {Vector2(0, -3), Vector2(0, 300)},  {Vector2(1, 0), Vector2(0, 0)},
    };
    for (const Case& c : cases) {
        view.snapTo(c.relative);
        EXPECT_VEC_NEAR(c.offset, view.getOffset()) << c.relative.x << ", " << c.relative.y;
    }

    // Content smaller than the view on both axes cannot scroll at all.
    Widget_Group small(3, Vector2(0, 0), Vector2(100, 100));
    view.setGroup(&small);
    EXPECT_VEC_NEAR(Vector2(0, 0), view.getMinOffset());
    EXPECT_VEC_NEAR(Vector2(0, 0), view.getMaxOffset());
}

TEST_F(Widget_ScrollableGroupTest, EachUpdatePlacesTheGroupWithTheOffsetOfTheUpdateBefore) {
    std::unique_ptr<Widget> row(new Widget(5, WT_CANVAS, Vector2(100, 500), Vector2(200, 50), WO_PORTRAIT_UP, 1));
    content.addWidget(row.get());
    // The argument is a widget id here, not a position. The offset changes at once, but the
    // content stays where it is until the update below.
    view.snapTo(5);
    EXPECT_VEC_NEAR(Vector2(0, -300), view.getOffset()) << "the row at 300 below the centre, at the limit";
    update();
    EXPECT_VEC_NEAR(Vector2(100, -100), content.getLocalPosition());
    EXPECT_VEC_NEAR(Vector2(100, 200), row->getLocalPosition()) << "the row now in the middle of the view";

    VorlaneTest::LogCapture log;
    // No member has the id 42, so neither call may move the offset or start an animation.
    view.snapTo(42);
    view.dollyTo(42, 1.0f);
    EXPECT_VEC_NEAR(Vector2(0, -300), view.getOffset());
    EXPECT_FALSE(view.isAnimating());
    EXPECT_GE(log.errorCount(), 1u);
}

TEST_F(Widget_ScrollableGroupTest, DraggingPastAnEndGoesAtHalfSpeedUpToTheLimit) {
    view.snapTo(Vector2(0, -1));
    grab();
    drag(Vector2(0, 10));
    EXPECT_NEAR(view.getOffset().y, 305.0f, 1e-4f);
    // The limit is tested on the step before halving: 305 + 196 = 501 is dropped whole, while 305
    // + 190 = 495 passes and then adds half, 95, to reach 400.
    drag(Vector2(0, 196));
    EXPECT_NEAR(view.getOffset().y, 305.0f, 1e-4f) << "a candidate of 501 is beyond 300 + 200: refused";
    drag(Vector2(0, 190));
    EXPECT_NEAR(view.getOffset().y, 400.0f, 1e-4f) << "a candidate of 495 is within the limit";
    drag(Vector2(0, -20));
    EXPECT_NEAR(view.getOffset().y, 390.0f, 1e-4f) << "back towards the range, still at half speed";

    view.snapTo(Vector2(0, 1));
    drag(Vector2(0, -10));
    EXPECT_NEAR(view.getOffset().y, -305.0f, 1e-4f);
    drag(Vector2(0, -196));
    EXPECT_NEAR(view.getOffset().y, -305.0f, 1e-4f);

    view.snapTo(Vector2(0, 0));
    drag(Vector2(0, 40));
    EXPECT_NEAR(view.getOffset().y, 40.0f, 1e-4f) << "inside the range one to one";
}

TEST_F(Widget_ScrollableGroupTest, TheDirectionMaskKeepsTheOtherAxisStill) {
    // Wide enough to scroll (1000 - 200) / 2 = 400 across, so it is the mask and not the limit
    // that holds x at 0.
    Widget_Group wide(3, Vector2(0, 0), Vector2(1000, 1000));
    view.setGroup(&wide);
    view.setDirectionMask(Vector2(0, 1));
    grab();
    drag(Vector2(50, 20));
    EXPECT_VEC_NEAR(Vector2(0, 20), view.getOffset());
}

TEST_F(Widget_ScrollableGroupTest, ReleasedBeyondAnEndItSpringsBackByHalvingTheDistance) {
    setOffsetY(340.0f);
    // The distance of 40 goes to 20, 10, 5 and 2.5; the next half, 1.25, is dropped, so the spring
    // ends exactly on 300 instead of creeping towards it.
    const float expected[] = {320.0f, 310.0f, 305.0f, 302.5f, 300.0f, 300.0f};
    for (float y : expected) {
        update();
        EXPECT_FLOAT_EQ(view.getOffset().y, y);
    }
}

TEST_F(Widget_ScrollableGroupTest, ReleasedMomentumIsDampedOncePerUpdate) {
    grab();
    // 500 / 60 pixels in 1/60 s make 500 a second. The update measures this, so it has to run
    // before the finger is released.
    drag(Vector2(0, 500.0f / 60.0f));
    update();
    EXPECT_NEAR(view.getVelocity().y, 500.0f, 1e-2f);
    view.releaseFingerUp(0, &finger);
    const float start = view.getOffset().y;
    // Damping comes before the move: 500 * 0.9 = 450, and 450 / 60 = 7.5 pixels.
    update();
    EXPECT_NEAR(view.getVelocity().y, 450.0f, 1e-2f);
    EXPECT_NEAR(view.getOffset().y, start + 7.5f, 1e-3f);
    update();
    EXPECT_NEAR(view.getVelocity().y, 405.0f, 1e-2f);

    // A down stops the coasting although the down itself goes to the widget beneath.
    FingerInfo down;
    EXPECT_FALSE(view.acceptNewFingerDown(3, &down));
    EXPECT_VEC_NEAR(Vector2(0, 0), view.getVelocity());
}

TEST_F(Widget_ScrollableGroupTest, AnUpdateWithoutTimeKeepsTheDragSpeedFinite) {
    grab();
    drag(Vector2(0, 6));
    update(0.5f);
    drag(Vector2(0, 6));
    // Dividing 6 pixels by no time would give an infinite speed, so the 6 / 0.5 = 12 of the update
    // before is kept.
    update(0.0f);
    EXPECT_TRUE(std::isfinite(view.getVelocity().y));
    EXPECT_NEAR(view.getVelocity().y, 12.0f, 1e-4f) << "the last speed stands";
}

TEST_F(Widget_ScrollableGroupTest, ADollyEasesToItsClampedTargetAndIgnoresTheFinger) {
    view.dollyTo(Vector2(0, 1), 1.0f);
    EXPECT_TRUE(view.isAnimating());
    update(0.25f);
    update(0.25f);
    EXPECT_NEAR(view.getOffset().y, -150.0f, 1e-3f) << "halfway after 0.5 s";
    EXPECT_TRUE(view.isAnimating());
    grab();
    drag(Vector2(0, 50));
    EXPECT_NEAR(view.getOffset().y, -150.0f, 1e-3f) << "the finger is ignored while it runs";
    view.releaseFingerUp(0, &finger);
    update(0.25f);
    // The ease is (1 - cos(0.75 pi)) / 2 = 0.854, and 0.854 * -300 = -256 is what this sum gives.
    EXPECT_NEAR(view.getOffset().y, -150.0f - 150.0f * std::sqrt(0.5f), 1e-2f) << "cosine ease at t = 0.75";
    update(0.25f);
    EXPECT_FLOAT_EQ(view.getOffset().y, -300.0f);
    EXPECT_FALSE(view.isAnimating()) << "ends on the update that reaches the duration";

    // A target beyond a limit is clamped before the dolly starts.
    view.dollyFromTo(Vector2(0, 0), Vector2(0, -5), 0.5f);
    update(0.5f);
    EXPECT_FLOAT_EQ(view.getOffset().y, 300.0f);

    // A scroll-wheel step from where the content stands.
    view.snapTo(Vector2(0, 0));
    view.dollyToFromCurrentPosition(Vector2(0, -0.5f), 0.125f);
    update(0.125f);
    EXPECT_FLOAT_EQ(view.getOffset().y, 150.0f);
}

TEST_F(Widget_ScrollableGroupTest, ADollyWithoutLengthJumpsToItsEnd) {
    // With length and time both 0 the progress would be 0 / 0, so the end has to be reached
    // without that division.
    view.dollyTo(Vector2(0, 1), 0.0f);
    update(0.0f);
    EXPECT_FLOAT_EQ(view.getOffset().y, -300.0f);
    EXPECT_FALSE(view.isAnimating());
}

TEST_F(Widget_ScrollableGroupTest, DownsAreRecordedOnlyWhenEnabledAndFree) {
    FingerInfo down;
    view.setEnabled(false);
    EXPECT_FALSE(view.acceptNewFingerDown(1, &down));
    EXPECT_FALSE(view.acceptNewFingerEntered(1, &down)) << "nothing recorded, nothing taken";

    view.setEnabled(true);
    grab();
    drag(Vector2(0, 30));
    update();
    // While the dragging finger's id is recorded another down changes nothing.
    EXPECT_FALSE(view.acceptNewFingerDown(2, &down));
    EXPECT_GT(view.getVelocity().y, 0.0f);
    view.releaseFingerUp(0, &finger);
    update();
    ASSERT_GT(view.getVelocity().y, 0.0f) << "coasting";
    EXPECT_FALSE(view.acceptNewFingerDown(1, &down));
    EXPECT_VEC_NEAR(Vector2(0, 0), view.getVelocity());
}

// The drag of a list row: the button beneath takes the down, the view of higher priority
// takes the finger over once it moves, and the button reports nothing.
TEST(Widget_ScrollableGroupManagerTest, ADragThatStartsOnAButtonInTheListScrollsIt) {
    WidgetTest::RecordingHandler handler;
    WidgetManager manager(&handler, Vector2(1280, 720));
    auto* view = new Widget_ScrollableGroup(1, Vector2(640, 360), Vector2(400, 400));
    auto* content = new Widget_Group(2, Vector2(640, 360), Vector2(400, 1200));
    auto* button = new Widget_PushButton(3, Vector2(640, 360), Vector2(200, 60));
    manager.addWidget(content, 5);
    manager.addWidget(button, 5);
    manager.addWidget(view, 0);
    content->addWidget(button);
    view->setGroup(content);

    manager.touchDown(0, Vector2(640, 360));
    manager.update(kSixtieth);
    EXPECT_TRUE(button->isPressed());
    // This move of 20 hands the finger over and does not scroll; the next one, from 340 to 300,
    // does, hence an offset of -40 and not -60.
    manager.touchMoved(0, Vector2(640, 340), Vector2());
    manager.update(kSixtieth);
    EXPECT_FALSE(button->isPressed()) << "the view took the finger";
    manager.touchMoved(0, Vector2(640, 300), Vector2());
    manager.update(kSixtieth);
    // A second update is needed because the group is placed with the offset of the update before;
    // the button then stands at 360 - 40 = 320.
    manager.update(kSixtieth);
    EXPECT_VEC_NEAR(Vector2(0, -40), view->getOffset());
    EXPECT_VEC_NEAR(Vector2(640, 320), button->getLocalPosition()) << "the row follows the content";
    manager.touchUp(0, Vector2(640, 300));
    manager.update(kSixtieth);
    EXPECT_TRUE(handler.events.empty());
}

}  // namespace
