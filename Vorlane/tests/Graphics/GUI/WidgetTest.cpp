/*
 * Builds plain widgets, changes one setting at a time and compares the resulting box, angle, id or
 * answer with numbers worked out by hand. Several tests share makeWidget, which gives a 40 by 20
 * widget centred on (100, 50), and expectBox, which compares corners within 1e-4. A
 * RecordingWidget is used where the draw angle or the stored draw offset has to be read out.
 * Children are made on the heap and taken from their parent before they are deleted, because the
 * parent is a local that is destroyed later.
 */
#include "WidgetRecorder.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/SpriteBatch.h"

#include <gtest/gtest.h>

using namespace Vorlane;
using WidgetTest::RecordingWidget;

namespace {

// Radians in one degree: the tables below give degrees while the draw angle is in radians, so 90
// becomes 1.5708.
const float kDegree = 0.017453292f;

Widget makeWidget(WidgetOrientation orientation) {
    return Widget(3, WT_LABEL, Vector2(100, 50), Vector2(40, 20), orientation, 1);
}

// Failures are reported at these lines, not at the caller's, so `what` has to tell which case was
// being checked.
void expectBox(const AABB& box, Vector2 min, Vector2 max, const std::string& what) {
    EXPECT_TRUE(box.valid) << what;
    EXPECT_NEAR(box.min.x, min.x, 1e-4f) << what;
    EXPECT_NEAR(box.min.y, min.y, 1e-4f) << what;
    EXPECT_NEAR(box.max.x, max.x, 1e-4f) << what;
    EXPECT_NEAR(box.max.y, max.y, 1e-4f) << what;
}

TEST(WidgetTest, TheBoxIsCentredOnThePositionAndLandscapeSwapsItsSides) {
    struct Case {
        WidgetOrientation orientation;
        Vector2 min;
        Vector2 max;
    };
    // Upright, the half sides 20 and 10 give 100 ± 20 by 50 ± 10. In landscape they trade places
    // and give 100 ± 10 by 50 ± 20.
    const Case cases[] = {
        {WO_PORTRAIT_UP, Vector2(80, 40), Vector2(120, 60)},
        {WO_PORTRAIT_DOWN, Vector2(80, 40), Vector2(120, 60)},
        {WO_LANDSCAPE_UP, Vector2(90, 30), Vector2(110, 70)},
        {WO_LANDSCAPE_DOWN, Vector2(90, 30), Vector2(110, 70)},
    };
    for (const Case& c : cases) {
        Widget widget = makeWidget(c.orientation);
        expectBox(widget.getAABB(), c.min, c.max, "orientation " + std::to_string(c.orientation));
    }
}

TEST(WidgetTest, ScaleGrowsSizeAndBoxButTheAngleChangesNeither) {
    Widget widget = makeWidget(WO_PORTRAIT_UP);
    widget.setLocalScale(Vector2(2, 2));
    EXPECT_EQ(widget.getSize(), Vector2(80, 40));
    expectBox(widget.getAABB(), Vector2(60, 30), Vector2(140, 70), "scaled");
    // The box stays aligned to the axes and ignores the turn, so a widget at 45 degrees can be
    // drawn outside it.
    widget.setRotation(45);
    EXPECT_EQ(widget.getSize(), Vector2(80, 40));
    expectBox(widget.getAABB(), Vector2(60, 30), Vector2(140, 70), "scaled and turned");

    // Unlike the rotation, the orientation does change the box: the scaled 80 by 40 becomes 40 by
    // 80, so 100 ± 20 by 50 ± 40.
    widget.setOrientation(WO_LANDSCAPE_UP);
    expectBox(widget.getAABB(), Vector2(80, 10), Vector2(120, 90), "turned on its side");
    // The base size is the size before scaling. The scale of 2 is still in force, so 10 by 10
    // gives a box of 20 by 20.
    widget.setBaseSize(Vector2(10, 10));
    expectBox(widget.getAABB(), Vector2(90, 40), Vector2(110, 60), "new base size");
}

TEST(WidgetTest, TheBoxFollowsAParentThatMoved) {
    Widget parent(1, WT_GROUP, Vector2(0, 0), Vector2(10, 10), WO_PORTRAIT_UP, 1);
    Widget* child = new Widget(2, WT_LABEL, Vector2(), Vector2(40, 20), WO_PORTRAIT_UP, 1);
    parent.addChild(child);
    child->setLocalPosition(Vector2(100, 50));
    // The child itself is not touched here, so its box must take in the parent's change: the
    // centre becomes (10 + 100, 20 + 50) = (110, 70).
    parent.setLocalPosition(Vector2(10, 20));
    expectBox(child->getAABB(), Vector2(90, 60), Vector2(130, 80), "after the parent moved");
    // The parent's scale stretches both the child's offset and its size: the centre is (10 + 2 *
    // 100, 20 + 2 * 50) = (210, 120) and the sides are 80 by 40.
    parent.setLocalScale(Vector2(2, 2));
    expectBox(child->getAABB(), Vector2(170, 100), Vector2(250, 140), "after the parent grew");
    // Detached first, so that the parent holds no pointer to a deleted child when it is destroyed
    // at the end of the test.
    parent.removeChild(child);
    delete child;
}

TEST(WidgetTest, RotationIsSetInDegreesAndReadBackWithTheParentsAngle) {
    Widget parent(1, WT_GROUP, Vector2(0, 0), Vector2(10, 10), WO_PORTRAIT_UP, 1);
    Widget* child = new Widget(2, WT_LABEL, Vector2(), Vector2(40, 20), WO_PORTRAIT_UP, 1);
    parent.addChild(child);
    child->setRotation(90);
    EXPECT_NEAR(child->getLocalAngle(), 1.5708f, 1e-4f);
    EXPECT_NEAR(child->getRotation(), 90.0f, 1e-3f);
    // getRotation adds the parent's angle to the child's own, 30 + 90 = 120, while getLocalAngle
    // above gives the child's part alone, in radians.
    parent.setRotation(30);
    EXPECT_NEAR(child->getRotation(), 120.0f, 1e-3f);
    parent.removeChild(child);
    delete child;
}

TEST(WidgetTest, TheDrawAngleAddsTheOrientationAndWrapsOnce) {
    struct Case {
        WidgetOrientation orientation;
        float rotation;
        float expectedDegrees;
    };
    // The orientation adds 0, 90, 180 or 270 degrees. 180 + 200 = 380 wraps to 20, 270 + 100 = 370
    // wraps to 10, and 800 loses a single 360 and stays at 440.
    const Case cases[] = {
        {WO_PORTRAIT_DOWN, 200, 20}, {WO_PORTRAIT_UP, 0, 0},       {WO_PORTRAIT_UP, -30, 330},
        {WO_LANDSCAPE_UP, 10, 100},  {WO_LANDSCAPE_DOWN, 100, 10}, {WO_LANDSCAPE_DOWN, 0, 270},
        // Wrapped once only.
        {WO_PORTRAIT_UP, 800, 440},
    };
    for (const Case& c : cases) {
        RecordingWidget widget(1, Vector2(), Vector2(10, 10));
        widget.setOrientation(c.orientation);
        widget.setRotation(c.rotation);
        EXPECT_NEAR(widget.drawAngle(), c.expectedDegrees * kDegree, 1e-4f) << c.orientation << " " << c.rotation;
    }
}

TEST(WidgetTest, TypeNamesMatchExactly) {
    EXPECT_EQ(Widget::widgetEnumMap.size(), 18u);
    for (const auto& entry : Widget::widgetEnumMap) {
        // Starts from a fixed type, so a lookup that answers true without writing its result fails
        // for the names of other types.
        WidgetType found = WT_CLASSIC_CONTROLS;
        EXPECT_TRUE(Widget::getWidgetTypeFromString(entry.first, found)) << entry.first;
        EXPECT_EQ(found, entry.second) << entry.first;
    }
    WidgetType type = WT_LABEL;
    EXPECT_TRUE(Widget::getWidgetTypeFromString("WT_GROUP", type));
    EXPECT_EQ(type, 16);
    // Wrong case, a trailing space or a near miss must not match, and a failed lookup must leave
    // the caller's value as it was.
    const char* const unknown[] = {"wt_group", "WT_GROUP ", "", "WT_BUTTON"};
    for (const char* name : unknown) {
        type = WT_LABEL;
        EXPECT_FALSE(Widget::getWidgetTypeFromString(name, type)) << name;
        EXPECT_EQ(type, WT_LABEL) << name;
    }
    EXPECT_EQ(Widget::widgetEnumMap.at("WT_MOVING_TEXT_BOX"), 12);
    EXPECT_EQ(Widget::widgetEnumMap.at("WT_SLIDEWHEEL"), 13);
    EXPECT_EQ(Widget::widgetEnumMap.at("WT_FINGER_CATCHER"), 17);
}

TEST(WidgetTest, TheIdIsTheNodeName) {
    // A negative id, zero and the largest 32-bit int must all survive the way into the name string
    // and back.
    const int ids[] = {-7, 0, 42, 2147483647};
    for (int id : ids) {
        Widget widget(id, WT_LABEL, Vector2(), Vector2(1, 1), WO_PORTRAIT_UP, 1);
        EXPECT_EQ(widget.getWidgetName(), std::to_string(id));
        EXPECT_EQ(widget.getWidgetNameAsInt(), id);
        EXPECT_EQ(widget.getGroupID(), -1);
    }
}

TEST(WidgetTest, ADrawOffsetStaysForLaterPlainDraws) {
    RecordingWidget widget(1, Vector2(), Vector2(10, 10));
    SpriteBatch batch;
    widget.draw(&batch, Vector2(0, 0.5f));
    // The recorder overwrites drawnOffset on each draw, so the value checked comes from this
    // second call, which passes no offset.
    widget.draw(&batch);
    EXPECT_EQ(widget.drawnOffset, Vector2(0, 0.5f));
}

TEST(WidgetTest, ABaseWidgetNeverTakesAFingerAndNeverReports) {
    Widget widget = makeWidget(WO_PORTRAIT_UP);
    FingerInfo finger;
    // The finger lies on the widget's centre, so the refusals below cannot come from a miss.
    finger.curPos = Vector2(100, 50);
    Widget::WidgetActionRet ret;
    EXPECT_FALSE(widget.acceptNewFingerDown(0, &finger));
    EXPECT_FALSE(widget.acceptNewFingerEntered(0, &finger));
    EXPECT_TRUE(widget.releaseFingerMoved(0, &finger));
    EXPECT_TRUE(widget.releaseFingerStayed(0, &finger));
    EXPECT_TRUE(widget.releaseFingerLeft(0, &finger));
    EXPECT_FALSE(widget.update(0.03f, ret));
}

TEST(WidgetTest, CopiesKeepTheSourcesSettingsAndAssignmentKeepsTheTargetsName) {
    WidgetManager manager(nullptr, Vector2(1280, 720));
    Widget source(5, WT_LABEL, Vector2(100, 50), Vector2(40, 20), WO_LANDSCAPE_UP, 3);
    source.setWidgetMgr(&manager);
    source.setVisible(false);
    source.setSnapType(1);
    source.setAllowCustomize(false);

    Widget copy(source);
    EXPECT_EQ(copy.getWidgetNameAsInt(), 5);
    EXPECT_EQ(copy.getLayer(), 3);
    EXPECT_FALSE(copy.isVisible());
    expectBox(copy.getAABB(), Vector2(90, 30), Vector2(110, 70), "copy");

    // Assignment copies the local position (100, 50), not the place on the screen, so below this
    // parent the target's centre lands on (1100, 50).
    Widget parent(1, WT_GROUP, Vector2(1000, 0), Vector2(10, 10), WO_PORTRAIT_UP, 1);
    Widget* target = new Widget(9, WT_LABEL, Vector2(), Vector2(1, 1), WO_PORTRAIT_UP, 1);
    parent.addChild(target);
    *target = source;
    EXPECT_EQ(target->getWidgetNameAsInt(), 9);
    EXPECT_EQ(target->getParent(), &parent);
    EXPECT_EQ(target->getSnapType(), 1);
    EXPECT_FALSE(target->allowCustomize());
    expectBox(target->getAABB(), Vector2(1090, 30), Vector2(1110, 70), "assigned below a parent");

    // The copied manager pointer hears of new layers.
    target->setLayer(7);
    // Layers count from zero, so a widget on layer 7 needs eight of them.
    EXPECT_EQ(manager.getLayerCount(), 8);
    parent.removeChild(target);
    delete target;
}

TEST(WidgetTest, AnUnknownFontLeavesNoFont) {
    Widget widget = makeWidget(WO_PORTRAIT_UP);
    // A failed lookup ends in null and not in some fallback font, so users of getFont have to
    // expect null.
    widget.setFont("no such font");
    EXPECT_EQ(widget.getFont(), nullptr);
}

}  // namespace
