/*
 * Drives an input manager through key, mouse and joystick writes, and checks what the readers
 * return before and after the per-frame calls. ProcessInput turns the written state into axis
 * values and NextFrame clears what belongs to a single frame, so the order of the two matters
 * throughout. Many tests address the default axes by index: 0 and 1 are the key axes Horizontal
 * and Vertical, 11 and 12 their joystick counterparts. The storage tests use a small text transfer
 * defined here and the shared transfer harness.
 */
#include "Runtime/Input/InputManager.h"

#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Input/Tests/InputTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The framework builds a new fixture for each test, so key states and changed axes do not carry
// over.
class InputManagerTest : public ::testing::Test {
protected:
    // The reference points into the axis vector, so adding or replacing axes can leave it
    // dangling; the tests fetch it anew for each use.
    InputAxis& Axis(int index) { return mInput->GetAxes()[index]; }
    // The axes of one frame, then the end-of-frame clearing.
    void Frame(float deltaTime) {
        // Must come before NextFrame, which clears the mouse deltas and the pressed and released
        // sets that the axes are computed from.
        mInput->ProcessInput(deltaTime);
        mInput->NextFrame();
    }

    ScopedInputManager mInput;
};

// A stand-in transfer: writing keeps every leaf as text under its path ("m_Axes[0].dead"),
// reading takes the leaves it holds and leaves the others alone.
class TextTransfer {
public:
    explicit TextTransfer(bool reading) : m_Reading(reading) {}
    bool IsReading() const { return m_Reading; }
    void Align() {}

    // Extends the path by the name for as long as the value is being handled. For the dead zone of
    // the first axis it grows from "m_Axes" to "m_Axes[0]" and then to "m_Axes[0].dead".
    template <class T>
    void Transfer(T& value, const char* name, int flags = 0) {
        // Collects the bare names in call order, without their path, so the same name appears once
        // per axis.
        if (flags & 0x800) {
            flagged.push_back(name);
        }
        std::string saved = m_Path;
        m_Path = m_Path.empty() ? name : m_Path + "." + name;
        Leaf(value);
        // Restored so that the next sibling starts from the parent's path again.
        m_Path = saved;
    }

    std::map<std::string, std::string> fields;
    std::vector<std::string> flagged;

private:
    template <class T>
    void Leaf(T& value) {
        // The choice is made at compile time because each branch compiles only for its own types:
        // a vector has no stream output, and a float has no size().
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            if (!m_Reading) {
                std::ostringstream text;
                text << value;
                fields[m_Path] = text.str();
                return;
            }
            auto found = fields.find(m_Path);
            if (found == fields.end()) {
                return;
            }
            // Strings are assigned whole, since stream extraction stops at a space and would read
            // "page up" as "page".
            if constexpr (std::is_same_v<T, std::string>) {
                value = found->second;
            } else {
                std::istringstream(found->second) >> value;
            }
        } else {
            // Visits the elements the container already has. Reading never changes its size, so
            // paths beyond the current count are not looked at.
            for (size_t i = 0; i < value.size(); ++i) {
                std::string saved = m_Path;
                m_Path += "[" + std::to_string(i) + "]";
                value[i].Transfer(*this);
                m_Path = saved;
            }
        }
    }

    bool m_Reading;
    std::string m_Path;
};

}  // namespace

TEST_F(InputManagerTest, APressAndReleaseWithinOneFrameStillCountsForThatFrame) {
    mInput->SetKeyState(kKeyUp, true);
    mInput->SetKeyState(kKeyUp, false);
    // The release has already arrived, yet the key must still read as held, or a tap shorter than
    // a frame would be lost to code that polls GetKey.
    EXPECT_TRUE(mInput->GetKey(kKeyUp));
    EXPECT_TRUE(mInput->GetKeyDown(kKeyUp));
    EXPECT_TRUE(mInput->GetKeyUp(kKeyUp));
    mInput->NextFrame();
    EXPECT_FALSE(mInput->GetKey(kKeyUp));
    EXPECT_FALSE(mInput->GetKeyDown(kKeyUp));
    EXPECT_FALSE(mInput->GetAnyKey());
}

TEST_F(InputManagerTest, HeldKeysStayHeldAcrossFramesAndReportTheirEdgesOnce) {
    mInput->SetKeyState(StringToKeyCode("space"), true);
    EXPECT_TRUE(mInput->GetAnyKeyThisFrame());
    // "Jump" answers without a ProcessInput call, because buttons are read from the key sets and
    // not from the axis values.
    EXPECT_TRUE(mInput->GetButtonDown("Jump"));
    mInput->NextFrame();
    mInput->SetKeyState(StringToKeyCode("space"), true);  // a repeat is no new press
    EXPECT_TRUE(mInput->GetKey(StringToKeyCode("space")));
    EXPECT_TRUE(mInput->GetAnyKey());
    // The key is still held, but the repeated write must not enter it in this frame's pressed set
    // again.
    EXPECT_FALSE(mInput->GetAnyKeyThisFrame());
    EXPECT_TRUE(mInput->GetButton("Jump"));
    EXPECT_FALSE(mInput->GetButtonDown("Jump"));
    mInput->SetKeyState(StringToKeyCode("space"), false);
    EXPECT_TRUE(mInput->GetButtonUp("Jump"));
    EXPECT_FALSE(mInput->GetButton("Jump"));
}

TEST_F(InputManagerTest, CodesOutsideTheNumberingAreIgnored) {
    // 576 is the first code past the numbering; the last valid one is 575.
    mInput->SetKeyState(576, true);
    mInput->SetKeyState(-1, true);
    EXPECT_FALSE(mInput->GetAnyKey());
    EXPECT_FALSE(mInput->GetKey(576));
    EXPECT_FALSE(mInput->GetKeyDown(-5));
}

TEST_F(InputManagerTest, DefaultAxes) {
    const struct {
        const char* name;
        int type;
        const char* positive;
        const char* altPositive;
        const char* negative;
        float gravity;
        float dead;
        float sensitivity;
        bool snap;
        bool invert;
        int axis;
    } kAxes[] = {
        {"Horizontal", 0, "right", "d", "left", 3, 0.001f, 3, true, false, 0},
        {"Vertical", 0, "up", "w", "down", 3, 0.001f, 3, true, false, 0},
        {"Fire1", 0, "left ctrl", "mouse 0", "", 1000, 0.001f, 1000, false, false, 0},
        {"Fire2", 0, "left alt", "mouse 1", "", 1000, 0.001f, 1000, false, false, 0},
        {"Fire3", 0, "left cmd", "mouse 2", "", 1000, 0.001f, 1000, false, false, 0},
        {"Jump", 0, "space", "", "", 1000, 0.001f, 1000, false, false, 0},
        {"Mouse X", 1, "", "", "", 0, 0, 0.1f, false, false, 0},
        {"Mouse Y", 1, "", "", "", 0, 0, 0.1f, false, false, 1},
        {"Mouse ScrollWheel", 1, "", "", "", 0, 0, 0.1f, false, false, 2},
        {"Window Shake X", 3, "", "", "", 0, 0, 0.1f, false, false, 0},
        {"Window Shake Y", 3, "", "", "", 0, 0, 0.1f, false, false, 1},
        {"Horizontal", 2, "", "", "", 0, 0.19f, 1, false, false, 0},
        {"Vertical", 2, "", "", "", 0, 0.19f, 1, false, true, 1},
        {"Fire1", 0, "joystick button 0", "", "", 1000, 0.001f, 1000, false, false, 0},
        {"Fire2", 0, "joystick button 1", "", "", 1000, 0.001f, 1000, false, false, 0},
        {"Fire3", 0, "joystick button 2", "", "", 1000, 0.001f, 1000, false, false, 0},
        {"Jump", 0, "joystick button 3", "", "", 1000, 0.001f, 1000, false, false, 0},
    };
    // An assertion that ends the test, because the loop below would index past the end of a
    // shorter list.
    ASSERT_EQ(17u, mInput->GetAxes().size());
    // Names occur twice, as a key axis and as a joystick axis or button, so rows are matched by
    // position and the index is printed on failure.
    for (int i = 0; i < 17; ++i) {
        const InputAxis& axis = Axis(i);
        EXPECT_EQ(kAxes[i].name, axis.name) << i;
        EXPECT_EQ(kAxes[i].type, axis.type) << i;
        EXPECT_EQ(kAxes[i].positive, KeyCodeToString(axis.positiveButton)) << i;
        EXPECT_EQ(kAxes[i].altPositive, KeyCodeToString(axis.altPositiveButton)) << i;
        EXPECT_EQ(kAxes[i].negative, KeyCodeToString(axis.negativeButton)) << i;
        EXPECT_EQ(kAxes[i].gravity, axis.gravity) << i;
        EXPECT_EQ(kAxes[i].dead, axis.dead) << i;
        EXPECT_EQ(kAxes[i].sensitivity, axis.sensitivity) << i;
        EXPECT_EQ(kAxes[i].snap, axis.snap) << i;
        EXPECT_EQ(kAxes[i].invert, axis.invert) << i;
        EXPECT_EQ(kAxes[i].axis, axis.axis) << i;
        EXPECT_EQ(0, axis.joystickNumber) << i;
    }
    // The table has no column for the alternative negative button, so the two direction axes are
    // checked separately.
    EXPECT_EQ("a", KeyCodeToString(Axis(0).altNegativeButton));
    EXPECT_EQ("s", KeyCodeToString(Axis(1).altNegativeButton));
}

TEST_F(InputManagerTest, TheHorizontalKeyAxisRisesFallsAndSnaps) {
    int right = StringToKeyCode("right");
    int left = StringToKeyCode("left");
    mInput->SetKeyState(right, true);
    Frame(0.1f);
    // One frame of 0.1 s at a sensitivity of 3 per second gives 0.3, while the raw value jumps
    // straight to 1.
    EXPECT_NEAR(0.3f, Axis(0).value, 1e-5f);
    EXPECT_EQ(1.0f, Axis(0).rawValue);
    EXPECT_NEAR(0.3f, mInput->GetAxis("Horizontal"), 1e-5f);
    EXPECT_EQ(1.0f, mInput->GetAxisRaw("Horizontal"));
    // Six frames would add up to 1.8; the value has to stop at exactly 1.
    for (int frame = 0; frame < 5; ++frame) {
        Frame(0.1f);
    }
    EXPECT_EQ(1.0f, Axis(0).value);

    // Both directions held: the value stays, the raw value is 0.
    mInput->SetKeyState(left, true);
    Frame(0.1f);
    EXPECT_EQ(1.0f, Axis(0).value);
    EXPECT_EQ(0.0f, Axis(0).rawValue);

    // Released: falls by the gravity of 3 per second down to 0, and stays there.
    mInput->SetKeyState(left, false);
    mInput->SetKeyState(right, false);
    Frame(0.1f);
    // 1 - 3 * 0.1 = 0.7.
    EXPECT_NEAR(0.7f, Axis(0).value, 1e-5f);
    // Ten more frames could take off 3.0, so this also shows that the fall ends at 0 and does not
    // swing to the negative side.
    for (int frame = 0; frame < 10; ++frame) {
        Frame(0.1f);
    }
    EXPECT_EQ(0.0f, Axis(0).value);

    // Left while the value is positive: snap to 0 first, then fall.
    mInput->SetKeyState(right, true);
    Frame(0.1f);
    mInput->SetKeyState(right, false);
    mInput->SetKeyState(left, true);
    Frame(0.1f);
    // The value stood at 0.3 when the direction changed. The frame that snaps ends at exactly 0,
    // and the movement to the left begins one frame later.
    EXPECT_EQ(0.0f, Axis(0).value);
    Frame(0.1f);
    EXPECT_NEAR(-0.3f, Axis(0).value, 1e-5f);
    EXPECT_EQ(-1.0f, mInput->GetAxisRaw("Horizontal"));
}

// Beyond the dead zone of 0.19 the remaining range is stretched to 0-1: (0.595 - 0.19) / (1 -
// 0.19) = 0.405 / 0.81 = 0.5. The raw value skips both the dead zone and the clamp, so 1.5 stays
// 1.5.
TEST_F(InputManagerTest, JoystickAxesHonourTheDeadZoneAndClamp) {
    const struct {
        float raw;
        float horizontal;
    } kCases[] = {{0.1f, 0.0f}, {-0.1f, 0.0f}, {0.595f, 0.5f}, {-0.595f, -0.5f}, {-1.5f, -1.0f}, {1.5f, 1.0f}};
    for (const auto& entry : kCases) {
        // Written to joystick 1, while the default axes have joystick number 0; the value reaches
        // them through the combined row that ProcessInput fills.
        mInput->SetJoystickAxis(1, 0, entry.raw);
        mInput->SetJoystickAxis(1, 1, entry.raw);
        // A delta time of 0 is enough, as joystick axes take their value at once and do not build
        // it up over time.
        mInput->ProcessInput(0.0f);
        EXPECT_NEAR(entry.horizontal, Axis(11).value, 1e-5f) << entry.raw;
        EXPECT_EQ(entry.raw, Axis(11).rawValue) << entry.raw;
        // The joystick's vertical axis is inverted.
        EXPECT_NEAR(-entry.horizontal, Axis(12).value, 1e-5f) << entry.raw;
        EXPECT_EQ(-entry.raw, Axis(12).rawValue) << entry.raw;
    }
}

TEST_F(InputManagerTest, TheCombinedRowTakesTheLargestMagnitudeAndTheLowerJoystickOnATie) {
    // Joysticks 2 and 5 tie at a magnitude of 0.4, so the lower one supplies the value with its
    // sign. On axis 4 the -0.9 of joystick 11 beats 0.2, which also covers the last row.
    mInput->SetJoystickAxis(2, 3, -0.4f);
    mInput->SetJoystickAxis(5, 3, 0.4f);
    mInput->SetJoystickAxis(3, 4, 0.2f);
    mInput->SetJoystickAxis(11, 4, -0.9f);
    mInput->ProcessInput(0.0f);
    EXPECT_EQ(-0.4f, mInput->GetJoystickAxis(0, 3));
    EXPECT_EQ(-0.9f, mInput->GetJoystickAxis(0, 4));
    EXPECT_EQ(0.0f, mInput->GetJoystickAxis(0, 5));
    // Row 12 and axis 20 are the first indices out of range. Without the check, axis 20 of row 1
    // would land on axis 0 of row 2 in the two-dimensional array.
    mInput->SetJoystickAxis(12, 0, 1.0f);
    mInput->SetJoystickAxis(1, 20, 1.0f);
    EXPECT_EQ(0.0f, mInput->GetJoystickAxis(12, 0));
    EXPECT_EQ(0.0f, mInput->GetJoystickAxis(1, 20));
}

TEST_F(InputManagerTest, GetAxisTakesTheLargestMagnitudeAndTheEarlierEntryOnATie) {
    // The values are set by hand and ProcessInput is not called, since it would compute them anew.
    Axis(0).value = 0.2f;
    Axis(11).value = -0.7f;
    EXPECT_EQ(-0.7f, mInput->GetAxis("Horizontal"));
    Axis(0).value = 0.5f;
    Axis(11).value = -0.5f;
    EXPECT_EQ(0.5f, mInput->GetAxis("Horizontal"));
    // An unknown name yields 0 or false and is no error.
    EXPECT_EQ(0.0f, mInput->GetAxis("Sideways"));
    EXPECT_FALSE(mInput->GetButton("Sideways"));
}

TEST_F(InputManagerTest, ButtonDownAndUpOnlyConsiderKeyAxes) {
    InputAxis joystick("Steer");
    joystick.type = InputAxis::kJoystickAxis;
    // A joystick axis normally has no button; giving it one separates GetButton, which accepts any
    // axis type, from the down and up readers.
    joystick.positiveButton = StringToKeyCode("q");
    mInput->GetAxes().push_back(joystick);
    mInput->SetKeyState(StringToKeyCode("q"), true);
    EXPECT_TRUE(mInput->GetButton("Steer"));
    EXPECT_FALSE(mInput->GetButtonDown("Steer"));
    mInput->SetKeyState(StringToKeyCode("q"), false);
    EXPECT_FALSE(mInput->GetButtonUp("Steer"));
}

TEST_F(InputManagerTest, MouseAxesScaleTheDeltasAndNextFrameClearsThem) {
    mInput->SetMouseDelta(Vector2f(10.0f, -20.0f));
    mInput->SetMouseScrollDelta(1.0f);
    mInput->ProcessInput(0.02f);
    // 10 * 0.1 = 1. The frame time of 0.02 plays no part, because a mouse delta is already the
    // movement of one frame.
    EXPECT_NEAR(1.0f, mInput->GetAxis("Mouse X"), 1e-6f);
    // -20 * 0.1 = -2, so mouse axes are not limited to the range from -1 to 1.
    EXPECT_NEAR(-2.0f, mInput->GetAxis("Mouse Y"), 1e-6f);
    EXPECT_NEAR(0.1f, mInput->GetAxis("Mouse ScrollWheel"), 1e-6f);
    // For mouse axes the raw value includes the sensitivity too.
    EXPECT_NEAR(-2.0f, mInput->GetAxisRaw("Mouse Y"), 1e-6f);
    EXPECT_EQ(0.0f, mInput->GetAxis("Window Shake X"));
    mInput->NextFrame();
    // Clearing the deltas alone leaves the axis values as they were; they drop to 0 when the axes
    // are next processed.
    mInput->ProcessInput(0.02f);
    EXPECT_EQ(0.0f, mInput->GetAxis("Mouse X"));
    EXPECT_EQ(0.0f, mInput->GetMouseScrollDelta());
}

TEST_F(InputManagerTest, ResetClearsKeysAxesAndJoysticksButKeepsTheMousePosition) {
    mInput->SetMousePosition(Vector2f(100.0f, 200.0f));
    mInput->SetKeyState(kKeyRight, true);
    mInput->SetJoystickAxis(1, 0, 0.8f);
    // Gives the axes nonzero values first; otherwise the checks for 0 below would pass without any
    // reset.
    mInput->ProcessInput(0.1f);
    mInput->ResetInputState();
    EXPECT_FALSE(mInput->GetAnyKey());
    EXPECT_EQ(0.0f, Axis(0).value);
    EXPECT_EQ(0.0f, Axis(11).rawValue);
    EXPECT_EQ(0.0f, mInput->GetJoystickAxis(1, 0));
    EXPECT_EQ(100.0f, mInput->GetMousePosition().x);
    EXPECT_EQ(200.0f, mInput->GetMousePosition().y);
}

TEST_F(InputManagerTest, ResetBringsBackTheDefaultAxes) {
    // An emptied list shows that Reset builds the axes again and does not merely adjust existing
    // ones.
    mInput->GetAxes().clear();
    mInput->SetCompositionString("ka");
    mInput->Reset();
    EXPECT_EQ(17u, mInput->GetAxes().size());
    EXPECT_EQ("", mInput->GetCompositionString());
}

TEST_F(InputManagerTest, QuitIsRequestedAndCancelled) {
    EXPECT_FALSE(mInput->ShouldQuit());
    mInput->QuitApplication();
    EXPECT_TRUE(mInput->ShouldQuit());
    mInput->CancelQuit();
    EXPECT_FALSE(mInput->ShouldQuit());
}

TEST_F(InputManagerTest, AxesAreStoredWithButtonsByName) {
    TextTransfer writer(false);
    mInput->Transfer(writer);
    EXPECT_EQ("Horizontal", writer.fields["m_Axes[0].m_Name"]);
    // Buttons are written as key names, so the stored data does not depend on the numeric codes.
    EXPECT_EQ("left", writer.fields["m_Axes[0].negativeButton"]);
    EXPECT_EQ("right", writer.fields["m_Axes[0].positiveButton"]);
    EXPECT_EQ("a", writer.fields["m_Axes[0].altNegativeButton"]);
    EXPECT_EQ("", writer.fields["m_Axes[5].negativeButton"]);
    EXPECT_EQ("0.19", writer.fields["m_Axes[11].dead"]);
    EXPECT_EQ("2", writer.fields["m_Axes[11].type"]);
    EXPECT_EQ("1", writer.fields["m_Axes[12].axis"]);
    EXPECT_EQ("0", writer.fields["m_Axes[12].joyNum"]);
    const std::vector<std::string> flagged = {"m_Axes", "negativeButton", "positiveButton", "sensitivity", "type"};
    // Only the first five entries are compared: the list itself, then the flagged fields of the
    // first axis in the order they are transferred. The other axes repeat the same names.
    EXPECT_EQ(flagged, std::vector<std::string>(writer.flagged.begin(), writer.flagged.begin() + 5));
}

TEST_F(InputManagerTest, ReadingTurnsNamesIntoCodesAndKeepsButtonsThatAreNotStored) {
    TextTransfer reader(true);
    reader.fields["m_Axes[0].positiveButton"] = "page up";
    // An unknown name is read as code 0, replacing the former "left", whereas a field that is
    // absent leaves the button alone.
    reader.fields["m_Axes[0].negativeButton"] = "no such key";
    // The only stored field of this axis, so its positive button must still be "up" afterwards.
    reader.fields["m_Axes[1].sensitivity"] = "7";
    mInput->Transfer(reader);
    EXPECT_EQ(StringToKeyCode("page up"), Axis(0).positiveButton);
    EXPECT_EQ(0, Axis(0).negativeButton);
    EXPECT_EQ(StringToKeyCode("d"), Axis(0).altPositiveButton);
    EXPECT_EQ(7.0f, Axis(1).sensitivity);
    EXPECT_EQ(StringToKeyCode("up"), Axis(1).positiveButton);

    // The unknown name never fires.
    mInput->SetKeyState(StringToKeyCode("left"), true);
    mInput->ProcessInput(0.1f);
    EXPECT_EQ(0.0f, Axis(0).value);
}

// A game's stored list replaces the default axes: a renamed key axis, a button on another
// key and an inverted joystick axis drive the readers; a field the list lacks keeps the
// reading manager's current button.
TEST_F(InputManagerTest, AStoredAxisListDrivesTheReadersAndAbsentFieldsKeepTheCurrentButtons) {
    // A second manager plays the part of the stored game, so that mInput still holds its default
    // axes when it reads the data.
    ScopedInputManager game;
    game->GetAxes().clear();
    InputAxis steer("Steer");
    steer.positiveButton = StringToKeyCode("page up");
    steer.negativeButton = StringToKeyCode("page down");
    // High enough for one frame to reach the limit: 1000 * 0.1 = 100, clamped to 1.
    steer.gravity = steer.sensitivity = 1000.0f;
    InputAxis shoot("Shoot");
    shoot.positiveButton = StringToKeyCode("joystick button 5");
    InputAxis throttle("Throttle");
    throttle.type = InputAxis::kJoystickAxis;
    throttle.axis = 2;
    throttle.invert = true;
    throttle.sensitivity = 1.0f;
    game->GetAxes() = {steer, shoot, throttle};
    transfertest::StoredNode stored = transfertest::Write(*game, "InputManager");

    transfertest::Read(*mInput, stored);
    // The 17 default axes shrink to the three stored ones, so the list is replaced and not merged
    // by name.
    ASSERT_EQ(3u, mInput->GetAxes().size());
    mInput->SetKeyState(StringToKeyCode("page up"), true);
    mInput->SetKeyState(StringToKeyCode("joystick button 5"), true);
    mInput->SetJoystickAxis(1, 2, 0.5f);
    mInput->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(1.0f, mInput->GetAxis("Steer"));
    EXPECT_TRUE(mInput->GetButton("Shoot"));
    EXPECT_NEAR(-0.5f, mInput->GetAxis("Throttle"), 0.001f);
    // "Horizontal" went away with the default list, so it now reads like any unknown name.
    EXPECT_FLOAT_EQ(0.0f, mInput->GetAxis("Horizontal"));

    // The first stored axis without its positive button: a fresh manager's first axis keeps
    // "right".
    std::vector<transfertest::StoredNode>& axes = stored.Find("m_Axes")->children.front().children;
    std::vector<transfertest::StoredNode>& fields = axes.front().children;
    // Works through references into the stored tree, so the field is gone from the data read next.
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [](const transfertest::StoredNode& field) { return field.name == "positiveButton"; }),
                 fields.end());
    // mInput can't be reused here: its first axis already has "page up", which would hide whether
    // the default button was kept.
    ScopedInputManager fresh;
    transfertest::Read(*fresh, stored);
    ASSERT_EQ(3u, fresh->GetAxes().size());
    EXPECT_EQ("Steer", fresh->GetAxes()[0].name);
    // The stored name and the default's "right" end up in one axis, because existing elements are
    // read over in place and keep what the data lacks.
    EXPECT_EQ("right", KeyCodeToString(fresh->GetAxes()[0].positiveButton));
    EXPECT_EQ("page down", KeyCodeToString(fresh->GetAxes()[0].negativeButton));
}
