/*
 * Checks how a widget group passes position, scale, visibility and colour on to its members, and
 * where that passing stops. The tests build small trees of widgets, change the group, and read the
 * result back from the members. Moving shifts members from where they stand now, while scaling
 * lays them out again from the offsets recorded when they joined, so the two treat a member that
 * was moved on its own differently. The tests own the widgets and hand the groups plain pointers,
 * some to stack objects, so a group must not delete its members.
 */
#include "../../SceneGraph/VectorExpectations.h"
#include "../BatchFixture.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vorlane;

namespace {

// A plain widget of the given kind centred at the position.
std::unique_ptr<Widget> member(int id, Vector2 position, WidgetType type = WT_CANVAS) {
    return std::unique_ptr<Widget>(new Widget(id, type, position, Vector2(10, 10), WO_PORTRAIT_UP, 1));
}

TEST(Widget_GroupTest, MovingTheGroupCarriesItsMembersAndNestedGroupsCarryTheirOwn) {
    Widget_Group outer(1, Vector2(100, 100), Vector2(50, 50));
    Widget_Group inner(2, Vector2(120, 100), Vector2(20, 20));
    std::unique_ptr<Widget> a = member(3, Vector2(90, 80));
    std::unique_ptr<Widget> b = member(4, Vector2(130, 110));
    // The widget b joins the inner group alone, so the outer one can reach it only through inner.
    outer.addWidget(a.get());
    outer.addWidget(&inner);
    inner.addWidget(b.get());

    // The group moves by (200, 100), and that difference is added to the members: a goes from (90,
    // 80) to (290, 180).
    outer.setLocalPosition(Vector2(300, 200));
    EXPECT_VEC_NEAR(Vector2(300, 200), outer.getLocalPosition());
    EXPECT_VEC_NEAR(Vector2(290, 180), a->getLocalPosition());
    EXPECT_VEC_NEAR(Vector2(320, 200), inner.getLocalPosition());
    EXPECT_VEC_NEAR(Vector2(330, 210), b->getLocalPosition()) << "carried by the nested group";
    // The box follows, so that fingers find the member where it is drawn.
    EXPECT_TRUE(a->getAABB().contains(Vector2(290, 180)));

    // Members keep their current arrangement, not the one they had when added.
    a->setLocalPosition(Vector2(310, 200));
    // A shift of (-300, -200) from the last position takes a from (310, 200) to (10, 0). Working
    // from its add-time offset of (-10, -20) would have put it at (-10, -20).
    outer.setLocalPosition(Vector2(0, 0));
    EXPECT_VEC_NEAR(Vector2(10, 0), a->getLocalPosition());

    // Held as a plain widget, the virtual operation moves the group node alone.
    static_cast<Widget&>(outer).setLocalPosition(Vector2(50, 50));
    EXPECT_VEC_NEAR(Vector2(50, 50), outer.getLocalPosition());
    EXPECT_VEC_NEAR(Vector2(10, 0), a->getLocalPosition());

    // The offset is added to where things stand, so the members are not pulled back to the group
    // that just moved without them: a goes from (10, 0) to (15, -5).
    outer.applyPositionOffset(Vector2(5, -5));
    EXPECT_VEC_NEAR(Vector2(55, 45), outer.getLocalPosition());
    EXPECT_VEC_NEAR(Vector2(15, -5), a->getLocalPosition());
    EXPECT_VEC_NEAR(Vector2(25, -5), inner.getLocalPosition());
    EXPECT_VEC_NEAR(Vector2(35, 5), b->getLocalPosition()) << "through the nested group's offset";
}

TEST(Widget_GroupTest, ScalingSpreadsMembersByTheirAddTimeOffsets) {
    Widget_Group group(1, Vector2(100, 100), Vector2(50, 50));
    std::unique_ptr<Widget> a = member(3, Vector2(110, 90));
    group.addWidget(a.get());
    // Moved far away on its own, to show that scaling ignores the current position and starts from
    // the offset (10, -10) taken when it was added.
    a->setLocalPosition(Vector2(500, 500));

    group.setLocalScale(Vector2(2, 3));
    EXPECT_VEC_NEAR(Vector2(120, 70), a->getLocalPosition()) << "100 + (10, -10) times (2, 3)";
    EXPECT_VEC_NEAR(Vector2(2, 3), a->getLocalScale());
    EXPECT_VEC_NEAR(Vector2(20, 30), a->getSize());

    // The offset is added to the scale, not multiplied: (2, 3) becomes (3, 4), and a lands at 100
    // + 10 * 3 and 100 - 10 * 4.
    group.applyScaleOffset(Vector2(1, 1));
    EXPECT_VEC_NEAR(Vector2(3, 4), group.getLocalScale());
    EXPECT_VEC_NEAR(Vector2(130, 60), a->getLocalPosition());
    EXPECT_VEC_NEAR(Vector2(3, 4), a->getLocalScale());
}

TEST(Widget_GroupTest, MembersAreFoundByIdAndJoinOnceWithTheirFirstOffset) {
    Widget_Group group(1, Vector2(0, 0), Vector2(50, 50));
    std::unique_ptr<Widget> seven = member(7, Vector2(10, 0));
    std::unique_ptr<Widget> eight = member(8, Vector2(20, 0));
    group.addWidget(seven.get());
    group.addWidget(eight.get());
    EXPECT_EQ(group.getWidget(7), seven.get());
    EXPECT_EQ(group.getWidget(8), eight.get());
    EXPECT_EQ(group.getWidget(9), nullptr);

    seven->setLocalPosition(Vector2(40, 0));
    // A second add of the same widget must neither list it twice nor replace its offset (10, 0)
    // with the current (40, 0).
    group.addWidget(seven.get());
    ASSERT_EQ(group.getWidgets().size(), 2u);
    // Even a scale of 1 lays the members out again, which brings widget 7 back from x 40 to x 10.
    group.setLocalScale(Vector2(1, 1));
    EXPECT_VEC_NEAR(Vector2(10, 0), seven->getLocalPosition()) << "the first offset stays";
}

TEST(Widget_GroupTest, HidingReachesDirectMembersOnly) {
    Widget_Group outer(1, Vector2(0, 0), Vector2(50, 50));
    Widget_Group inner(2, Vector2(0, 0), Vector2(50, 50));
    std::unique_ptr<Widget> direct = member(3, Vector2(0, 0));
    std::unique_ptr<Widget> nested = member(4, Vector2(0, 0));
    outer.addWidget(direct.get());
    outer.addWidget(&inner);
    inner.addWidget(nested.get());

    // The inner group is hidden as a plain member, so its own flag changes but the call does not
    // go on to its members. This differs from moving and colouring, which do go down into nested
    // groups.
    outer.setVisible(false);
    EXPECT_FALSE(outer.isVisible());
    EXPECT_FALSE(direct->isVisible());
    EXPECT_FALSE(inner.isVisible());
    EXPECT_TRUE(nested->isVisible());
    outer.setVisible(true);
    EXPECT_TRUE(direct->isVisible());
}

TEST(Widget_GroupTest, AGroupTakesNoFingerReportsNothingAndCopiesShareTheMembers) {
    Widget_Group group(1, Vector2(0, 0), Vector2(50, 50));
    std::unique_ptr<Widget> a = member(3, Vector2(5, 0));
    group.addWidget(a.get());
    FingerInfo finger;
    EXPECT_FALSE(group.acceptNewFingerDown(0, &finger));
    EXPECT_FALSE(group.acceptNewFingerEntered(0, &finger));
    Widget::WidgetActionRet ret;
    // A false return means there is nothing to report for this frame.
    EXPECT_FALSE(group.update(0.03f, ret));

    // The copy holds the same member pointers, not clones, so moving the copy by (100, 0) moves
    // the widget that the first group also refers to, from x 5 to x 105.
    Widget_Group copy(group);
    EXPECT_EQ(copy.getWidget(3), a.get());
    copy.setLocalPosition(Vector2(100, 0));
    EXPECT_VEC_NEAR(Vector2(105, 0), a->getLocalPosition());
}

// The batch fixture supplies makeTexture, needed for a label with a background.
class Widget_GroupColourTest : public VorlaneTest::BatchFixture {};

TEST_F(Widget_GroupColourTest, ColouringReachesLabelsButtonsAndNestedGroupsByKind) {
    Widget_Group group(1, Vector2(0, 0), Vector2(50, 50));
    Widget_Group inner(2, Vector2(0, 0), Vector2(50, 50));
    Widget_Label plain(3, Vector2(0, 0), Vector2(10, 10));
    Widget_Label textured(4, Vector2(0, 0), Vector2(10, 10), makeTexture("bg"));
    Widget_PushButton button(5, Vector2(0, 0), Vector2(10, 10));
    Widget_Label nested(6, Vector2(0, 0), Vector2(10, 10));
    // Claims to be a label without being one: left alone rather than misread.
    std::unique_ptr<Widget> impostor = member(7, Vector2(0, 0), WT_LABEL);
    group.addWidget(&plain);
    group.addWidget(&textured);
    group.addWidget(&button);
    group.addWidget(&inner);
    group.addWidget(impostor.get());
    inner.addWidget(&nested);

    // One call covers the kinds side by side: a label's text, its background blend where it has a
    // texture, a button's texture and text, and the nested label by way of inner. The impostor has
    // no expectation of its own; the call simply has to get past it.
    group.setColor(Color::Red);
    EXPECT_EQ(plain.getTextDisplayColor(), Color::Red);
    EXPECT_EQ(plain.getBGColorBlend(), Color::White) << "no background to tint";
    EXPECT_EQ(textured.getTextDisplayColor(), Color::Red);
    EXPECT_EQ(textured.getBGColorBlend(), Color::Red);
    EXPECT_EQ(button.getTextureColor(), Color::Red);
    EXPECT_EQ(button.getTextDisplayColor(), Color::Red);
    EXPECT_EQ(nested.getTextDisplayColor(), Color::Red);
}

}  // namespace
