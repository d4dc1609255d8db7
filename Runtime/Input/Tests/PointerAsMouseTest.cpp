/*
 * Drives the pointer-to-mouse layer with a real input manager and a fake host. A test puts pointer
 * positions in the host and buttons in the input manager, then runs frames. The layer reads both,
 * writes the mouse position back to the input manager and queues GUI events and cursor draws on
 * the host, which records them for the checks. Update has to run before the input manager's
 * NextFrame, because that call clears the per-frame state the layer and the checks read.
 */
#include "Runtime/Input/PointerAsMouse.h"

#include "Runtime/Input/Tests/InputTestSupport.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One recorded cursor draw. The half is -1 when the cursor is drawn once for the whole screen, and
// 0 or 1 for the halves in side-by-side stereo.
struct Drawn {
    InstanceID texture;
    Rectf rect;
    int screenHalf;
};

// Stands in for the player: it answers from plain fields that a test sets and logs the calls it
// gets. The position array has two entries and is indexed unchecked, so only controllers 0 and 1
// may reach it.
class RecordingHost : public PointerAsMouseHost {
public:
    Vector2f GetControllerPointerPosition(int controller) override {
        ++pointerReads;
        return pointers[controller];
    }
    // Stores the position as well as logging the call, so a later read returns the forced place,
    // as a real moved cursor would.
    void SetControllerPointerPosition(int controller, const Vector2f& position) override {
        pointers[controller] = position;
        movedCursors.push_back(controller);
    }
    // GUI events count y from the other edge, so this height decides the expected y values.
    int GetScreenHeight() override { return 720; }
    int GetStereoscopicMode() override { return stereoMode; }
    bool IsStereoscopicEnabled() override { return stereoEnabled; }
    void QueueGUIEvent(const InputEvent& event) override { events.push_back(event); }
    InstanceID FindCursorTexture(const std::string& path) override {
        lookups.push_back(path);
        // Distinct ids tell the tests which cursor was found: 7 for the built-in one, 9 for the
        // one custom path, spelled in lower case, and 0 for no texture.
        return path.empty() ? 7 : (path == "cursors/hand.png" ? 9 : 0);
    }
    bool GetTextureSize(InstanceID, int& width, int& height) override {
        width = 32;
        height = 24;
        return true;
    }
    void BeginCursorDrawing(bool sideBySide) override { begun.push_back(sideBySide); }
    void DrawCursorTexture(InstanceID texture, const Rectf& rect, const ColorRGBAFloat& color,
                           int screenHalf) override {
        // The cursor is expected to be tinted at half strength, and this is checked on every draw.
        EXPECT_EQ(0.5f, color.r);
        EXPECT_EQ(0.5f, color.a);
        drawn.push_back({texture, rect, screenHalf});
    }
    void EndCursorDrawing() override { ++ended; }

    Vector2f pointers[2];
    int pointerReads = 0;
    std::vector<int> movedCursors;
    int stereoMode = 0;
    bool stereoEnabled = false;
    std::vector<InputEvent> events;
    std::vector<std::string> lookups;
    std::vector<bool> begun;
    std::vector<Drawn> drawn;
    int ended = 0;
};

class PointerAsMouseTest : public ::testing::Test {
protected:
    PointerAsMouseTest() { mPointer.SetHost(&mHost); }

    // One frame of the player: the update, then the end-of-frame clearing.
    void Frame() {
        // Button changes made by the test before this call are still fresh here; clearing first
        // would lose the down and up edges.
        mPointer.Update();
        mInput->NextFrame();
    }
    std::vector<int> EventTypes() const {
        std::vector<int> types;
        for (const InputEvent& event : mHost.events) types.push_back(event.type);
        return types;
    }

    // Members are destroyed in reverse order, so the pointer layer goes before the host it points
    // to and before the input manager.
    ScopedInputManager mInput;
    RecordingHost mHost;
    PointerAsMouse mPointer;
};

}  // namespace

TEST_F(PointerAsMouseTest, WithoutAControllerNothingHappens) {
    mHost.pointers[0] = Vector2f(50.0f, 60.0f);
    Frame();
    mPointer.DrawCursor();
    EXPECT_EQ(0, mHost.pointerReads);
    EXPECT_TRUE(mHost.events.empty());
    EXPECT_TRUE(mHost.begun.empty());
    EXPECT_EQ(0.0f, mInput->GetMousePosition().x);
}

TEST_F(PointerAsMouseTest, ChoosingAControllerIsPrintedOnceAndReleasesReturn) {
    mInput->SetKeyState(kKeyReturn, true);
    // Ends the frame of the key press, so Return is an ordinary held key when the controller is
    // chosen.
    mInput->NextFrame();
    TestSupport::CapturedOutput output;
    // Indices 2 and -2 are ignored without output, and choosing 1 a second time changes nothing,
    // so one line is printed.
    mPointer.SetPointerAsMouse(2);
    mPointer.SetPointerAsMouse(-2);
    mPointer.SetPointerAsMouse(1);
    mPointer.SetPointerAsMouse(1);
    EXPECT_EQ("----- SetPointerAsMouse: 1\n", output.text());
    EXPECT_EQ(1, mPointer.GetPointerControllerIndex());
    EXPECT_FALSE(mInput->GetKey(kKeyReturn));
    EXPECT_TRUE(mInput->GetKeyUp(kKeyReturn));
}

TEST_F(PointerAsMouseTest, ThePointerBecomesTheMouseAndMovesAreToldInGUICoordinates) {
    mPointer.SetPointerAsMouse(0);
    mHost.pointers[0] = Vector2f(100.0f, 200.0f);
    // Calls Update without NextFrame, because the mouse delta checked below would be cleared by
    // it.
    mPointer.Update();
    EXPECT_EQ(100.0f, mInput->GetMousePosition().x);
    EXPECT_EQ(200.0f, mInput->GetMousePosition().y);
    EXPECT_EQ(100.0f, mInput->GetMouseDelta().x);
    ASSERT_EQ(1u, mHost.events.size());
    const InputEvent& move = mHost.events[0];
    EXPECT_EQ(InputEvent::kMouseMove, move.type);
    EXPECT_EQ(100.0f, move.mousePosition.x);
    // The y axis is flipped for the GUI: 720 - 200 = 520, while the input manager keeps 200.
    EXPECT_EQ(520.0f, move.mousePosition.y);
    EXPECT_EQ(1.0f, move.pressure);
    EXPECT_EQ(1, move.clickCount);
    mInput->NextFrame();

    // Standing still tells nothing.
    Frame();
    EXPECT_EQ(1u, mHost.events.size());
    EXPECT_EQ(0.0f, mInput->GetMouseDelta().x);
}

TEST_F(PointerAsMouseTest, ButtonsGiveDownDragAndUp) {
    mPointer.SetPointerAsMouse(0);
    mHost.pointers[0] = Vector2f(10.0f, 10.0f);
    Frame();
    mInput->SetMouseButton(0, true);
    Frame();
    mHost.pointers[0] = Vector2f(20.0f, 10.0f);
    Frame();
    mInput->SetMouseButton(0, false);
    Frame();
    mInput->SetMouseButton(1, true);
    mHost.pointers[0] = Vector2f(30.0f, 10.0f);
    Frame();
    // Frame by frame: a move with no button, a press in place, a move while held, a release, then
    // button 1 pressed during a move. That last frame gives a single drag carrying button 1 and no
    // down event.
    const std::vector<int> expected = {InputEvent::kMouseMove, InputEvent::kMouseDown, InputEvent::kMouseDrag,
                                       InputEvent::kMouseUp, InputEvent::kMouseDrag};
    EXPECT_EQ(expected, EventTypes());
    EXPECT_EQ(0, mHost.events[2].button);
    EXPECT_EQ(1, mHost.events[4].button);
}

TEST_F(PointerAsMouseTest, AForcedButtonIsAppliedAtTheNextUpdateAndOnlyButtonZeroIsAccepted) {
    mPointer.SetPointerAsMouse(1);
    mPointer.ForcePointerButton(1, 1, 1);
    // The refused button 1 leaves the record at -1, which means that no forced state is waiting.
    EXPECT_EQ(-1, mPointer.GetRecord(1).pendingButtonState);
    mPointer.ForcePointerButton(1, 0, 1);
    Frame();
    EXPECT_TRUE(mInput->GetMouseButton(0));
    EXPECT_EQ(std::vector<int>{InputEvent::kMouseDown}, EventTypes());
    mPointer.ForcePointerButton(1, 0, 0);
    Frame();
    EXPECT_FALSE(mInput->GetMouseButton(0));
    EXPECT_EQ(InputEvent::kMouseUp, mHost.events.back().type);
}

TEST_F(PointerAsMouseTest, AForcedLocationMovesTheCursorAndIsToldOnceInForceModeEveryFrame) {
    mPointer.SetPointerAsMouse(0);
    mPointer.ForcePointerLocation(0, 300, 400);
    // The host's cursor is moved at once, without waiting for an update.
    EXPECT_EQ(std::vector<int>{0}, mHost.movedCursors);
    EXPECT_EQ(300.0f, mPointer.GetPointerLocation(0).x);
    Frame();
    Frame();
    EXPECT_EQ(std::vector<int>{InputEvent::kMouseMove}, EventTypes());

    mPointer.ForcePointerMode(0, true);
    // In force mode the host's own position is ignored: the mouse stays at 300, and each of the
    // two frames sends a move, giving 1 + 2 = 3 events.
    mHost.pointers[0] = Vector2f(1.0f, 1.0f);
    Frame();
    Frame();
    EXPECT_EQ(3u, mHost.events.size());
    EXPECT_EQ(300.0f, mInput->GetMousePosition().x);
    EXPECT_TRUE(mPointer.GetForcePointerMode(0));
    EXPECT_FALSE(mPointer.GetForcePointerMode(2));
}

TEST_F(PointerAsMouseTest, SideBySideStereoHalvesThePointer) {
    mHost.stereoMode = 3;
    mHost.stereoEnabled = true;
    mPointer.SetPointerAsMouse(0);
    mHost.pointers[0] = Vector2f(800.0f, 100.0f);
    mPointer.Update();
    // Side by side, each eye has half the width, so 800 becomes 400.
    EXPECT_EQ(400.0f, mInput->GetMousePosition().x);
}

TEST_F(PointerAsMouseTest, DroppingTheControllerWhileTheButtonIsDownOnlyTellsTheRelease) {
    mPointer.SetPointerAsMouse(0);
    mInput->SetMouseButton(0, true);
    mInput->SetMouseButton(1, true);
    Frame();
    int reads = mHost.pointerReads;
    // Dropping the controller releases both buttons in the input manager at once, but the GUI
    // learns of button 0's release only at the next update. That update does not read the pointer,
    // and the one after it sends nothing, so the total is one down and one up.
    mPointer.SetPointerAsMouse(-1);
    EXPECT_FALSE(mInput->GetMouseButton(0));
    EXPECT_TRUE(mInput->GetMouseButtonUp(0));
    EXPECT_TRUE(mInput->GetMouseButtonUp(1));
    Frame();
    Frame();
    EXPECT_EQ(reads, mHost.pointerReads);
    EXPECT_EQ(InputEvent::kMouseUp, mHost.events.back().type);
    EXPECT_EQ(2u, mHost.events.size());
}

TEST_F(PointerAsMouseTest, TheBuiltInCursorIsDrawnAtThePointerWithItsHotSpot) {
    mPointer.SetPointerAsMouse(0);
    mHost.pointers[0] = Vector2f(100.0f, 200.0f);
    mPointer.Update();
    mPointer.DrawCursor();
    mPointer.DrawCursor();
    // Two draws share one lookup, because the found texture is kept.
    EXPECT_EQ(std::vector<std::string>{""}, mHost.lookups);
    ASSERT_EQ(2u, mHost.drawn.size());
    EXPECT_EQ(7, mHost.drawn[0].texture);
    // The hot spot shifts x by -12, from 100 to 88, and y by 4, from 200 to 204. The negative
    // height draws the 24-pixel texture upside down relative to the y axis.
    EXPECT_EQ(Rectf(88.0f, 204.0f, 32.0f, -24.0f), mHost.drawn[0].rect);
    EXPECT_EQ(-1, mHost.drawn[0].screenHalf);
    EXPECT_EQ(2, mHost.ended);
    EXPECT_EQ(-12.0f, mPointer.GetPointerOffset(0).x);
}

TEST_F(PointerAsMouseTest, ACustomCursorIsLookedUpInLowerCaseAgainAfterItIsForgotten) {
    mPointer.SetPointerAsMouse(1);
    mPointer.SetPointerTextureForDevice(1, "Cursors/Hand.png", Vector2f(2.0f, 3.0f));
    // The getter keeps the caller's spelling; only the lookup uses lower case. An index out of
    // range gives an empty path.
    EXPECT_EQ("Cursors/Hand.png", mPointer.GetPointerTexturePath(1));
    EXPECT_EQ("", mPointer.GetPointerTexturePath(5));
    mPointer.DrawCursor();
    // Forgetting drops the found texture but keeps the path and hot spot, so the next draw looks
    // the same cursor up again.
    mPointer.ForgetPointerTextures();
    mPointer.DrawCursor();
    const std::vector<std::string> lookups = {"cursors/hand.png", "cursors/hand.png"};
    EXPECT_EQ(lookups, mHost.lookups);
    ASSERT_EQ(2u, mHost.drawn.size());
    EXPECT_EQ(9, mHost.drawn[1].texture);
    EXPECT_EQ(2.0f, mHost.drawn[1].rect.x);
    EXPECT_EQ(3.0f, mHost.drawn[1].rect.y);
}

TEST_F(PointerAsMouseTest, SideBySideStereoDrawsTheCursorOnBothHalvesAtTwiceTheX) {
    mHost.stereoMode = 3;
    mHost.stereoEnabled = true;
    mPointer.SetPointerAsMouse(0);
    mPointer.ForcePointerLocation(0, 100, 50);
    mPointer.DrawCursor();
    EXPECT_EQ(std::vector<bool>{true}, mHost.begun);
    ASSERT_EQ(2u, mHost.drawn.size());
    // The hot spot is applied before doubling: (100 - 12) * 2 = 176. Both halves are drawn within
    // a single begin call.
    EXPECT_EQ(176.0f, mHost.drawn[0].rect.x);
    EXPECT_EQ(0, mHost.drawn[0].screenHalf);
    EXPECT_EQ(1, mHost.drawn[1].screenHalf);
}
