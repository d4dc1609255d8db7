/*
 * Tests the GUIClip stack: where a pushed rectangle lands on screen, how points move between
 * screen and clip space, and what is reported when the calls don't balance. The fixture owns one
 * event, and GUIClip rewrites its mouse position in place on a push, pop or matrix change, so the
 * expectations follow that event from step to step. Tests call Begin themselves, because some need
 * an empty stack, another scroll or another event type first.
 */
#include "Runtime/GUI/GUIClip.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Input/InputEvent.h"

#include <gtest/gtest.h>

namespace {

class GUIClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUIClip::InitializeState();
        GUIClip::SetAbsoluteGUIScroll(Vector2f(0, 0));
        event.type = InputEvent::kMouseDrag;
        event.mousePosition = Vector2f(150, 120);
        event.delta = Vector2f(4, -2);
    }
    void TearDown() override { GUIClip::CleanupState(); }
    void Begin() { GUIClip::Begin(event, event.type); }
    void Push(const Rectf& rect, const Vector2f& scroll = Vector2f(0, 0)) {
        GUIClip::Push(event, event.type, rect, scroll, Vector2f(0, 0), false);
    }
    // Needs at least one entry, since back() on an empty stack is undefined; the tests call it
    // after Begin.
    const GUIClipEntry& Top() { return GUIClip::GetState().stack.back(); }
    size_t Depth() { return GUIClip::GetState().stack.size(); }

    InputEvent event;
};

TEST_F(GUIClipTest, PushesNestInsideTheirParentAndMoveTheMouseIntoTheirSpace) {
    Begin();
    EXPECT_FLOAT_EQ(150.0f, event.mousePosition.x);
    Push(Rectf(100, 100, 200, 100));
    EXPECT_FLOAT_EQ(50.0f, event.mousePosition.x);
    EXPECT_FLOAT_EQ(20.0f, event.mousePosition.y);
    EXPECT_FLOAT_EQ(4.0f, event.delta.x);
    EXPECT_TRUE(GUIClip::GetEnabled());
    // The pointer becomes 50 - 10 + 5 = 45, with the scroll subtracted. The visible x range is 5
    // to 25, so the pointer lies outside it and GetEnabled turns false.
    Push(Rectf(10, 10, 20, 20), Vector2f(-5, 0));
    EXPECT_FLOAT_EQ(110.0f, Top().screenRect.x);
    EXPECT_FLOAT_EQ(45.0f, event.mousePosition.x);
    EXPECT_FALSE(GUIClip::GetEnabled());
    EXPECT_FLOAT_EQ(5.0f, GUIClip::GetVisibleRect().x);
    EXPECT_FLOAT_EQ(-5.0f, Top().globalScrollOffset.x);
    // Unclip of a point undoes clip, and the rectangle form uses the global scroll.
    const Vector2f back = GUIClip::Unclip(GUIClip::Clip(Vector2f(130, 115)));
    EXPECT_FLOAT_EQ(130.0f, back.x);
    EXPECT_FLOAT_EQ(115.0f, back.y);
    EXPECT_FLOAT_EQ(25.0f, GUIClip::Clip(Rectf(130, 115, 1, 1)).x);
    GUIClip::Pop(event, event.type);
    EXPECT_FLOAT_EQ(50.0f, event.mousePosition.x);
}

TEST_F(GUIClipTest, APushLeftOfItsParentStartsAtTheEdgeWithTheCutAsScroll) {
    Begin();
    Push(Rectf(100, 100, 200, 100));
    const Vector2f before = GUIClip::Unclip(Vector2f(0, 0));
    // The child would span 80 to 130 on screen, but its parent starts at 100. The width drops from
    // 50 to 30, and the 20 cut off are kept as a scroll of -20, which leaves the content's origin
    // at 100 - 20 = 80.
    Push(Rectf(-20, 10, 50, 20));
    EXPECT_FLOAT_EQ(100.0f, Top().screenRect.x);
    EXPECT_FLOAT_EQ(30.0f, Top().screenRect.width);
    EXPECT_FLOAT_EQ(-20.0f, Top().scrollOffset.x);
    // The content's unclipped position is unchanged.
    EXPECT_FLOAT_EQ(before.x - 20.0f, GUIClip::Unclip(Vector2f(0, 0)).x);
}

TEST_F(GUIClipTest, APushOutsideItsParentHasNoSizeAtTheNearerEdge) {
    Begin();
    Push(Rectf(100, 100, 200, 100));
    // The expected corner is the larger of the parent's start and the child's: 100 + 500 = 600
    // here, and for the second push 100 instead of 100 - 300 = -200.
    Push(Rectf(500, 300, 40, 40));
    EXPECT_FLOAT_EQ(600.0f, Top().screenRect.x);
    EXPECT_FLOAT_EQ(400.0f, Top().screenRect.y);
    EXPECT_FLOAT_EQ(0.0f, Top().screenRect.width);
    EXPECT_FLOAT_EQ(0.0f, Top().screenRect.height);
    GUIClip::Pop(event, event.type);
    Push(Rectf(-300, -300, 40, 40));
    EXPECT_FLOAT_EQ(100.0f, Top().screenRect.x);
    EXPECT_FLOAT_EQ(0.0f, Top().screenRect.width);
    EXPECT_FLOAT_EQ(0.0f, Top().screenRect.height);
}

TEST_F(GUIClipTest, UnbalancedStacksAreReportedAndLeftAsTheySay) {
    ReportRecorder reports;
    GUIClip::Push(event, 0, Rectf(0, 0, 1, 1), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ("GUIClip pushing empty stack not allowed.", reports.messages().back());
    EXPECT_EQ(0u, Depth());
    Begin();
    // The base entry made by Begin is not for Pop to remove; End takes it away.
    GUIClip::Pop(event, 3);
    EXPECT_EQ("Invalid GUIClip stack popping", reports.messages().back());
    EXPECT_EQ(1u, Depth());
    Push(Rectf(0, 0, 10, 10));
    Push(Rectf(0, 0, 5, 5));
    // With three entries on the stack End reports the surplus but still removes one. End(12) below
    // also finds a surplus and removes one, without a report.
    GUIClip::End(7);
    EXPECT_EQ("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced (type:7)",
              reports.messages().back());
    EXPECT_EQ(2u, Depth());
    const size_t reported = reports.messages().size();
    GUIClip::End(12);
    EXPECT_EQ(1u, Depth());
    GUIClip::End(7);
    EXPECT_EQ(0u, Depth());
    EXPECT_EQ(reported, reports.messages().size());
    GUIClip::End(7);
    EXPECT_EQ("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced (type:7)",
              reports.messages().back());
    GUIClip::End(11);
    EXPECT_EQ(reported + 1, reports.messages().size());
    Begin();
    Push(Rectf(0, 0, 10, 10));
    GUIClip::EndThroughException();
    EXPECT_EQ(0u, Depth());
}

TEST_F(GUIClipTest, AMatrixWithoutInverseIsRefused) {
    Begin();
    Matrix4x4f doubled;
    doubled.SetScale(Vector3f(2, 2, 1));
    GUIClip::SetMatrix(event, event.type, doubled);
    EXPECT_FLOAT_EQ(20.0f, GUIClip::Unclip(Vector2f(10, 10)).x);
    EXPECT_FLOAT_EQ(75.0f, event.mousePosition.x);
    ReportRecorder reports;
    Matrix4x4f flat;
    // A zero scale on z makes the matrix singular. Its x scale of 3 differs from the 2 in force,
    // so a matrix taken by mistake would give 30 instead of 20.
    flat.SetScale(Vector3f(3, 3, 0));
    GUIClip::SetMatrix(event, event.type, flat);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 "
              "on Z-axis?",
              reports.messages()[0]);
    EXPECT_FLOAT_EQ(20.0f, GUIClip::Unclip(Vector2f(10, 10)).x);
    // Begin goes back to the identity.
    Begin();
    EXPECT_FLOAT_EQ(10.0f, GUIClip::Unclip(Vector2f(10, 10)).x);
}

TEST_F(GUIClipTest, TheAbsoluteScrollMovesTheBaseEntry) {
    // The scroll has to be set before Begin, which places the base entry by it.
    GUIClip::SetAbsoluteGUIScroll(Vector2f(5, 7));
    Begin();
    const Vector2f origin = GUIClip::Unclip(Vector2f(0, 0));
    EXPECT_FLOAT_EQ(5.0f, origin.x);
    EXPECT_FLOAT_EQ(7.0f, origin.y);
}

TEST_F(GUIClipTest, AScrollWheelKeepsItsDeltaThroughPushesAndPops) {
    event.type = InputEvent::kScrollWheel;
    event.delta = Vector2f(0, 3);
    Begin();
    Push(Rectf(100, 100, 200, 100), Vector2f(-30, -40));
    Push(Rectf(10, 10, 50, 50));
    GUIClip::Pop(event, event.type);
    GUIClip::Reapply(event, event.type);
    EXPECT_FLOAT_EQ(0.0f, event.delta.x);
    EXPECT_FLOAT_EQ(3.0f, event.delta.y);
}

TEST_F(GUIClipTest, TheClipTextureMatrixMapsTheRectangleInsideTheMask) {
    const Rectf rect(40, 30, 200, 100);
    const Matrix4x4f c = GUIClip::MakeClipTextureMatrix(rect);
    const Vector3f low = c.MultiplyPoint3(Vector3f(40, 30, 0));
    const Vector3f high = c.MultiplyPoint3(Vector3f(240, 130, 0));
    // The mask keeps a margin of 1/16 on each side, so the 200 wide rectangle covers 14/16 of it
    // and x scales by 0.875 / 200 = 0.004375.
    EXPECT_FLOAT_EQ(0.0625f, low.x);
    EXPECT_FLOAT_EQ(0.0625f, low.y);
    EXPECT_FLOAT_EQ(0.9375f, high.x);
    EXPECT_FLOAT_EQ(0.9375f, high.y);
    EXPECT_FLOAT_EQ(1.0f, low.z);
    // A zero width is not caught: the scale becomes infinite.
    EXPECT_TRUE(std::isinf(GUIClip::MakeClipTextureMatrix(Rectf(0, 0, 0, 10)).Get(0, 0)));
}

}  // namespace
