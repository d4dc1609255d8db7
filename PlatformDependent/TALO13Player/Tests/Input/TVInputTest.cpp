/*
 * Drives the TV input bridge through its static callbacks, as the TV would, and checks what
 * reaches the input manager, the pointer emulation and the host. Callbacks queue or store what
 * they are given, a drain applies it on the main thread, and the input manager's NextFrame then
 * ends the frame, so most tests go through send, drain, check. The bridge, the pointer emulation
 * and the call journal are shared by the whole process; the fixture resets them around each test.
 * Later tests cover a scripted run, callbacks from several threads and the cursor's pixels.
 */
#include "PlatformDependent/TALO13Player/TVInput.h"

#include "PlatformDependent/TALO13Player/Tests/TVStandIn.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Input/PointerAsMouse.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Input/Tests/InputTestSupport.h"
#include "Runtime/Utilities/StandardFolders.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <koraopenapi/KoraJournal.h>
#include <koraopenapi/koraopenapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Answers the bridge from plain fields that a test sets and records what the bridge asks for.
// StopMovie also clears moviePlaying, so a test that wants a second movie has to set the flag
// again.
class RecordingHost : public TVInputHost {
public:
    // Pointer positions are flipped against this height: a y of 100 from the top becomes 620 from
    // the bottom.
    int GetScreenHeight() override { return 720; }
    int GetStereoscopicMode() override { return stereoMode; }
    bool IsStereoscopicEnabled() override { return stereoEnabled; }
    void SetStereo3DEnabled(bool enabled) override {
        stereoEnabled = enabled;
        stereoChanges.push_back(enabled);
    }
    bool IsMoviePlaying() override { return moviePlaying; }
    int GetMovieKeyMode() override { return movieKeyMode; }
    bool IsMovieStopRequested() override { return movieStopRequested; }
    void RequestMovieStop() override { movieStopRequested = true; }
    void StopMovie() override {
        ++movieStops;
        movieStopRequested = false;
        moviePlaying = false;
    }
    void ToggleRuntimeStatsView(int view) override { statsViews.push_back(view); }

    // In these tests mode 1 lets the 3D key toggle stereo, mode 0 makes the callback refuse the
    // key, and mode 3 lets the press pass without effect.
    int stereoMode = 1;
    bool stereoEnabled = false;
    std::vector<bool> stereoChanges;
    bool moviePlaying = false;
    int movieKeyMode = 0;
    bool movieStopRequested = false;
    int movieStops = 0;
    std::vector<int> statsViews;
};

// A remote's pointer and its motion sensor are separate devices with ids of their own. Remote 1's
// sensor is id 4, which the tests write out.
const uint32_t kRemote0Pointer = 1;
const uint32_t kRemote0Sensor = 2;
const uint32_t kRemote1Pointer = 3;

// The tests use type 1 for keys, type 2 with code 8 for the wheel and type 3 for moves. Fields
// that are not passed in stay zero.
KORA_ADDITIONAL_INPUT_INFO_T PointerInfo(uint16_t type, uint32_t deviceId, uint16_t code = 0, int32_t value = 0) {
    KORA_ADDITIONAL_INPUT_INFO_T info;
    std::memset(&info, 0, sizeof(info));
    info.type = type;
    info.code = code;
    info.value = value;
    info.deviceId = deviceId;
    return info;
}

KORA_MRCU_SENSOR_DATA_T Sample(uint32_t deviceId, uint32_t type, const float* values, int count) {
    KORA_MRCU_SENSOR_DATA_T sample;
    std::memset(&sample, 0, sizeof(sample));
    sample.deviceId = deviceId;
    sample.type = type;
    // Copies the bits of the floats, because assigning them to the words would convert the values.
    // The count must fit both the caller's array and the record.
    std::memcpy(sample.words, values, sizeof(float) * count);
    return sample;
}

class TVInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mTV.initialized());
        // The fresh folder holds no Data/EnableRuntimeStats, so the statistics key stays off
        // unless a test writes that file and registers again.
        SetApplicationPath(mDir.file("player"));
        KoraJournal::clear();
        KoraJournal::clearForcedResults();
        // The bridge keeps a pointer to the host, which is why TearDown takes it away again before
        // the fixture's member is destroyed.
        mInput.SetHost(&mHost);
        TestSupport::CapturedOutput quiet;
        mInput.RegisterTVInputCallbacks();
        mInput.ResetTVInputState();
    }
    void TearDown() override {
        TestSupport::CapturedOutput quiet;
        // The shutdown comes first, so the bridge has stopped taking events by the time its host
        // is removed.
        mInput.ShutdownTVInput();
        mInput.SetHost(nullptr);
        GetPointerAsMouse().SetPointerAsMouse(-1);
        KoraJournal::clearForcedResults();
    }

    // State 0 is a press, 1 a release and 2 a repeat. The helper is static and touches no fixture
    // member, so other threads can call it too.
    static void Key(unsigned int key, int state) {
        TVInput::OnTVKeyEvent(key, static_cast<KORA_KEY_COND_T>(state), nullptr);
    }
    static void PointerKey(uint32_t deviceId, unsigned int key, int state) {
        KORA_ADDITIONAL_INPUT_INFO_T info = PointerInfo(1, deviceId);
        TVInput::OnTVPointerEvent(0, 0, key, static_cast<KORA_KEY_COND_T>(state), &info);
    }
    static void Gamepad(uint16_t type, uint16_t code, int32_t value) {
        KORA_GAMEPAD_EVENT_T event;
        std::memset(&event, 0, sizeof(event));
        event.type = type;
        event.code = code;
        event.value = value;
        TVInput::OnTVGamepadEvent(&event);
    }
    // One frame: the drain, then the input manager's end of frame.
    void Drain() {
        TestSupport::CapturedOutput quiet;
        mInput.ProcessTVInputQueue();
    }
    // Ends the frame in the input manager, after which GetKeyDown and GetKeyUp no longer report
    // this frame's changes while held keys stay down.
    void NextFrame() { mManager->NextFrame(); }

    TVStandIn mTV;
    TestSupport::TempDir mDir;
    ScopedInputManager mManager;
    RecordingHost mHost;
    // A reference to the process's one bridge, not a fresh object, so whatever a test leaves in it
    // would be met by the next.
    TVInput& mInput = GetTVInput();
};

}  // namespace

TEST_F(TVInputTest, RemoteKeysDriveGetKeyAndTheDefaultAxes) {
    Key(106, 0);
    Drain();
    EXPECT_TRUE(mManager->GetKey(kKeyRight));
    EXPECT_TRUE(mManager->GetKeyDown(kKeyRight));
    mManager->ProcessInput(0.1f);
    // A held key moves the axis by 3 per second: 0.1 s gives 0.3, and a second step gives 0.6.
    // Vertical is pressed a frame later and has just reached 0.3.
    EXPECT_NEAR(0.3f, mManager->GetAxis("Horizontal"), 1e-5f);
    NextFrame();

    Key(106, 2);  // repeat: still down, no new press
    Key(103, 0);
    Drain();
    EXPECT_FALSE(mManager->GetKeyDown(kKeyRight));
    EXPECT_TRUE(mManager->GetKey(kKeyRight));
    mManager->ProcessInput(0.1f);
    EXPECT_NEAR(0.6f, mManager->GetAxis("Horizontal"), 1e-5f);
    EXPECT_NEAR(0.3f, mManager->GetAxis("Vertical"), 1e-5f);
    NextFrame();

    Key(106, 1);
    Key(412, 0);
    Drain();
    EXPECT_TRUE(mManager->GetKeyUp(kKeyRight));
    EXPECT_TRUE(mManager->GetKey(kKeyEscape));
}

TEST_F(TVInputTest, VolumeKeysNeverReachTheGameAndThe3DKeyOnlyWithA3DSet) {
    // Both callbacks answer 0 for these keys, and the final GetAnyKey shows that none of them was
    // queued.
    for (unsigned int key : {113u, 114u, 115u}) {
        EXPECT_EQ(0, TVInput::OnTVKeyEvent(key, KORA_KEY_COND_PRESS, nullptr)) << key;
        KORA_ADDITIONAL_INPUT_INFO_T info = PointerInfo(1, kRemote0Pointer);
        EXPECT_EQ(0, TVInput::OnTVPointerEvent(0, 0, key, KORA_KEY_COND_PRESS, &info)) << key;
    }
    EXPECT_EQ(1, TVInput::OnTVKeyEvent(821, KORA_KEY_COND_PRESS, nullptr));
    // The callback checks the mode when the key arrives. The press above was accepted under mode
    // 1, so the drain still toggles stereo, while the next press is refused at once.
    mHost.stereoMode = 0;
    Drain();
    EXPECT_EQ(std::vector<bool>{true}, mHost.stereoChanges);
    EXPECT_EQ(0, TVInput::OnTVKeyEvent(821, KORA_KEY_COND_PRESS, nullptr));
    EXPECT_FALSE(mManager->GetAnyKey());
}

TEST_F(TVInputTest, NothingIsQueuedOnceTheBridgeIsShutDown) {
    mInput.ShutdownTVInput();
    EXPECT_FALSE(mInput.IsRegistered());
    // The callback still answers 1 after the shutdown, so its result does not tell whether the key
    // was queued; the drain below shows that it was not.
    EXPECT_EQ(1, TVInput::OnTVKeyEvent(103, KORA_KEY_COND_PRESS, nullptr));
    Gamepad(KORA_GAMEPAD_TYPE_BUTTON, 304, 0);
    Drain();
    EXPECT_FALSE(mManager->GetAnyKey());
    mInput.RegisterTVInputCallbacks();
}

TEST_F(TVInputTest, OkClicksOnThePointerRemoteAndIsReturnTwoOnTheOther) {
    GetPointerAsMouse().SetPointerAsMouse(0);
    PointerKey(kRemote0Pointer, 272, 0);
    // Remote 1 does not drive the mouse, so its keys go to a second set of codes: 28 becomes
    // Return2 and 103 becomes Up2, and neither touches remote 0's keys.
    PointerKey(kRemote1Pointer, 28, 0);
    PointerKey(kRemote1Pointer, 103, 0);
    Drain();
    EXPECT_TRUE(mManager->GetMouseButton(0));
    EXPECT_FALSE(mManager->GetKey(kKeyReturn));
    EXPECT_TRUE(mManager->GetKey(kKeyReturn2));
    EXPECT_TRUE(mManager->GetKey(kKeyUp2));
    EXPECT_FALSE(mManager->GetKey(kKeyUp));
    NextFrame();

    // With no remote acting as the mouse, OK on remote 0 is an ordinary Return again.
    GetPointerAsMouse().SetPointerAsMouse(-1);
    PointerKey(kRemote0Pointer, 28, 0);
    Drain();
    EXPECT_TRUE(mManager->GetKey(kKeyReturn));
}

TEST_F(TVInputTest, AnUnknownDeviceIsReportedOnceAndCountsAsRemoteZero) {
    TestSupport::CapturedOutput output;
    EXPECT_EQ(0, mInput.GetControllerSlot(TVInput::kPointerIds, 77));
    // Asking for id 77 again adds no second line to the output. Pointer and sensor ids are told
    // apart in the report as type 0 and type 1.
    EXPECT_EQ(0, mInput.GetControllerSlot(TVInput::kPointerIds, 77));
    EXPECT_EQ(1, mInput.GetControllerSlot(TVInput::kSensorIds, 4));
    EXPECT_EQ(0, mInput.GetControllerSlot(TVInput::kSensorIds, 99));
    EXPECT_EQ("Unknown Controller: 77 type: 0\nUnknown Controller: 99 type: 1\n", output.text());
}

// The key callback's keys name no device: they are remote 0's keys and no unknown controller.
TEST_F(TVInputTest, KeysFromTheKeyCallbackAreRemoteZerosWithoutAnUnknownController) {
    TestSupport::CapturedOutput output;
    EXPECT_EQ(1, TVInput::OnTVKeyEvent(106, KORA_KEY_COND_PRESS, nullptr));
    Drain();
    EXPECT_TRUE(mManager->GetKey(kKeyRight));
    EXPECT_FALSE(mManager->GetKey(kKeyRight2));
    EXPECT_EQ("", output.text());
}

TEST_F(TVInputTest, TheBackKeyStopsAMovieOnPressAndOnRelease) {
    for (int state : {0, 1}) {
        mHost.moviePlaying = true;
        Key(412, state);
        Drain();
        // The count runs on across both passes: the press makes it 1 and the release makes it 2.
        // The key is used up by the movie, so Escape is not set.
        EXPECT_EQ(state + 1, mHost.movieStops) << state;
        EXPECT_FALSE(mManager->GetKey(kKeyEscape));
    }
}

TEST_F(TVInputTest, InMovieKeyModeOneAnyKeyStopsTheMovie) {
    mHost.moviePlaying = true;
    mHost.movieKeyMode = 1;
    Key(103, 0);
    Drain();
    EXPECT_EQ(1, mHost.movieStops);
    // The key that stops the movie does not reach the game as well.
    EXPECT_FALSE(mManager->GetKey(kKeyUp));
}

TEST_F(TVInputTest, ExitAndTerminateRequestTheQuit) {
    // A release of 174 does nothing; the quit comes with the press.
    Key(174, 1);
    Drain();
    EXPECT_FALSE(mManager->ShouldQuit());
    Key(174, 0);
    Drain();
    EXPECT_TRUE(mManager->ShouldQuit());
    mManager->CancelQuit();

    // While a movie plays, the same press stops the movie instead of quitting.
    mHost.moviePlaying = true;
    Key(174, 0);
    Drain();
    EXPECT_FALSE(mManager->ShouldQuit());
    EXPECT_EQ(1, mHost.movieStops);

    // 773 quits and calls StopMovie as well, although the stop before it has already cleared
    // moviePlaying. That is why the count goes to 2.
    Key(773, 0);
    Drain();
    EXPECT_TRUE(mManager->ShouldQuit());
    EXPECT_EQ(2, mHost.movieStops);
    mManager->CancelQuit();
}

TEST_F(TVInputTest, WheelNotchesOfOneFrameLeaveOneScrollValue) {
    GetPointerAsMouse().SetPointerAsMouse(0);
    const struct {
        int32_t direction;
        int notches;
        float scroll;
    } kCases[] = {{1, 2, 1.0f}, {-1, 2, -1.0f}, {1, 1, 1.0f}, {1, 0, 0.0f}};
    for (const auto& entry : kCases) {
        for (int notch = 0; notch < entry.notches; ++notch) {
            KORA_ADDITIONAL_INPUT_INFO_T info = PointerInfo(2, kRemote0Pointer, 8, entry.direction);
            TVInput::OnTVPointerEvent(5, 5, 0, KORA_KEY_COND_WHEEL, &info);
        }
        Drain();
        EXPECT_EQ(entry.scroll, mManager->GetMouseScrollDelta()) << entry.direction << " " << entry.notches;
        NextFrame();
    }
    // Only the remote that drives the mouse scrolls.
    KORA_ADDITIONAL_INPUT_INFO_T info = PointerInfo(2, kRemote1Pointer, 8, 1);
    TVInput::OnTVPointerEvent(5, 5, 0, KORA_KEY_COND_WHEEL, &info);
    Drain();
    EXPECT_EQ(0.0f, mManager->GetMouseScrollDelta());
}

TEST_F(TVInputTest, PointerMovesSetTheRemotesPointerFromTheBottom) {
    KORA_ADDITIONAL_INPUT_INFO_T info = PointerInfo(3, kRemote1Pointer);
    TVInput::OnTVPointerEvent(400, 100, 0, KORA_KEY_COND_MOVE, &info);
    Drain();
    EXPECT_EQ(Vector2f(400.0f, 620.0f), mInput.GetControllerPointerPosition(1));
    EXPECT_EQ(Vector2f(), mInput.GetControllerPointerPosition(0));
    // Remote 2 does not exist, and the bridge answers with the zero vector.
    EXPECT_EQ(Vector2f(), mInput.GetControllerPointerPosition(2));
}

TEST_F(TVInputTest, ThePointerAsMouseFollowsTheRemoteAndTellsTheGUI) {
    // Overrides the event hook alone, so events are kept for the checks while positions and screen
    // height still come through the real bridge.
    class GUIHost : public TVPointerHost {
    public:
        using TVPointerHost::TVPointerHost;
        void QueueGUIEvent(const InputEvent& event) override { events.push_back(event); }
        std::vector<InputEvent> events;
    } gui(mInput);
    PointerAsMouse& pointer = GetPointerAsMouse();
    pointer.SetHost(&gui);
    pointer.SetPointerAsMouse(0);
    KORA_ADDITIONAL_INPUT_INFO_T move = PointerInfo(3, kRemote0Pointer);
    TVInput::OnTVPointerEvent(300, 200, 0, KORA_KEY_COND_MOVE, &move);
    PointerKey(kRemote0Pointer, 272, 0);
    Drain();
    // The drain has to run before this, since it sets the remote's pointer that Update reads.
    pointer.Update();
    EXPECT_EQ(Vector2f(300.0f, 520.0f), mManager->GetMousePosition());
    ASSERT_EQ(2u, gui.events.size());
    // The button went down in the same frame: the move is a drag.
    EXPECT_EQ(InputEvent::kMouseDrag, gui.events[0].type);
    EXPECT_EQ(InputEvent::kMouseDown, gui.events[1].type);
    // The GUI counts y from the top and the mouse position from the bottom, so one pointer is 200
    // here and 520 above.
    EXPECT_EQ(Vector2f(300.0f, 200.0f), gui.events[1].mousePosition);
    // The host is a local object, so the shared pointer emulation has to let go of it before the
    // test returns.
    pointer.SetHost(nullptr);
}

TEST_F(TVInputTest, GamePadAxesAndTriggers) {
    // Sticks are divided by 32767, with small values cut to 0: 2047 would be 0.062 but reads 0,
    // while 16384 gives 0.5000153. Triggers run from 0 to 254 and map as value / 127 - 1, so 0 is
    // -1, 127 is 0 and 254 is 1. Codes and axes differ: code 2 feeds axis 4 and code 3 feeds axis
    // 2.
    const struct {
        uint16_t code;
        int32_t value;
        int axis;
        float expected;
    } kCases[] = {
        {0, 2047, 0, 0.0f},  {0, 32767, 0, 1.0f},   {0, -32767, 0, -1.0f}, {1, 16384, 1, 0.5000153f},
        {2, 0, 4, -1.0f},    {2, 127, 4, 0.0f},     {2, 254, 4, 1.0f},     {5, 254, 5, 1.0f},
        {3, -32767, 2, -1.0f}, {19, 32767, 19, 1.0f},
    };
    for (const auto& entry : kCases) {
        Gamepad(KORA_GAMEPAD_TYPE_AXIS, entry.code, entry.value);
        Drain();
        EXPECT_NEAR(entry.expected, mInput.GetGamepadAxis(entry.axis), 1e-5f) << entry.code << " " << entry.value;
        EXPECT_NEAR(entry.expected, mManager->GetJoystickAxis(1, entry.axis), 1e-5f) << entry.code;
    }
    // The default joystick axes read the game pad through the combined row.
    Gamepad(KORA_GAMEPAD_TYPE_AXIS, 0, 32767);
    Drain();
    mManager->ProcessInput(0.0f);
    EXPECT_EQ(1.0f, mManager->GetAxis("Horizontal"));
}

TEST_F(TVInputTest, AHatHoldsItsKeyUntilItReturns) {
    // One hat code serves two keys, chosen by the sign of the value. The return to 0 names
    // neither, so the bridge has to release whichever was held.
    const struct {
        uint16_t code;
        int32_t value;
        int key;
    } kHats[] = {{17, -1, 335}, {17, 1, 336}, {16, -1, 337}, {16, 1, 338}};
    for (const auto& hat : kHats) {
        Gamepad(KORA_GAMEPAD_TYPE_AXIS, hat.code, hat.value);
        Drain();
        NextFrame();
        Gamepad(KORA_GAMEPAD_TYPE_BUTTON, 304, 0);  // any later event keeps it held
        Drain();
        EXPECT_TRUE(mManager->GetKey(hat.key)) << hat.key;
        Gamepad(KORA_GAMEPAD_TYPE_AXIS, hat.code, 0);
        Drain();
        EXPECT_TRUE(mManager->GetKeyUp(hat.key)) << hat.key;
        NextFrame();
        EXPECT_FALSE(mManager->GetKey(hat.key)) << hat.key;
    }
}

TEST_F(TVInputTest, GamePadButtonsBecomeJoystickButtons) {
    // Button numbers do not follow the codes in order: 304 is button 16, while 306 is button 0. As
    // with keys, value 0 is a press and 1 a release.
    const struct {
        uint16_t code;
        int button;
    } kButtons[] = {{304, 16}, {305, 17}, {306, 0}, {278, 10}, {315, 9}, {317, 11}};
    for (const auto& entry : kButtons) {
        Gamepad(KORA_GAMEPAD_TYPE_BUTTON, entry.code, 0);
        Drain();
        EXPECT_TRUE(mManager->GetKey(kKeyJoystickButton0 + entry.button)) << entry.code;
        Gamepad(KORA_GAMEPAD_TYPE_BUTTON, entry.code, 1);
        Drain();
        EXPECT_TRUE(mManager->GetKeyUp(kKeyJoystickButton0 + entry.button)) << entry.code;
        NextFrame();
    }
    Gamepad(KORA_GAMEPAD_TYPE_BUTTON, 306, 0);
    Drain();
    // Code 306 is joystick button 0, which the default Fire1 listens to.
    EXPECT_TRUE(mManager->GetButtonDown("Fire1"));
    // Rows outside the table and a null record change no key.
    NextFrame();
    Gamepad(KORA_GAMEPAD_TYPE_BUTTON, 400, 0);
    TVInput::OnTVGamepadEvent(nullptr);
    Drain();
    EXPECT_FALSE(mManager->GetAnyKeyThisFrame());
}

TEST_F(TVInputTest, DuringAMovieTheGamePadOnlyStopsIt) {
    mHost.moviePlaying = true;
    Gamepad(KORA_GAMEPAD_TYPE_BUTTON, 304, 0);  // joystick button 16: no stop
    Gamepad(KORA_GAMEPAD_TYPE_AXIS, 0, 32767);
    Drain();
    EXPECT_EQ(0, mHost.movieStops);
    EXPECT_FALSE(mManager->GetAnyKey());
    // The stick's value is dropped during the movie and not kept for later, so the axis still
    // reads 0.
    EXPECT_EQ(0.0f, mInput.GetGamepadAxis(0));
    Gamepad(KORA_GAMEPAD_TYPE_BUTTON, 305, 1);  // a release does nothing
    Drain();
    EXPECT_EQ(0, mHost.movieStops);
    Gamepad(KORA_GAMEPAD_TYPE_BUTTON, 305, 0);  // joystick button 17 stops it
    Drain();
    EXPECT_EQ(1, mHost.movieStops);
}

TEST_F(TVInputTest, MotionSamplesBecomeRotationGravityAndAttitude) {
    // The gyro is divided by 9.8 to 1, 2 and 0.5, and then read as x, minus z, y: 1, -0.5 and 2.
    const float gyro[3] = {9.8f, 19.6f, 4.9f};
    const float acceleration[3] = {0.0f, 9.8f, -9.8f};
    const float orientation[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    TVInput::OnTVMotionSensorEvent(Sample(kRemote0Sensor, 2, gyro, 3));
    TVInput::OnTVMotionSensorEvent(Sample(kRemote0Sensor, 4, acceleration, 3));
    TVInput::OnTVMotionSensorEvent(Sample(kRemote0Sensor, 8, orientation, 4));
    Drain();
    Vector3f rate = mInput.GetGyroRotationRate(0);
    EXPECT_NEAR(1.0f, rate.x, 1e-5f);
    EXPECT_NEAR(-0.5f, rate.y, 1e-5f);
    EXPECT_NEAR(2.0f, rate.z, 1e-5f);
    // Raw y and z trade places; gravity follows a tenth of the way each frame.
    Vector3f gravity = mInput.GetGyroGravity(0);
    EXPECT_NEAR(0.0f, gravity.x, 1e-5f);
    EXPECT_NEAR(-0.1f, gravity.y, 1e-5f);
    EXPECT_NEAR(0.1f, gravity.z, 1e-5f);
    // User acceleration is the sample less the gravity: 1 - 0.1 = 0.9.
    EXPECT_NEAR(0.9f, mInput.GetGyroUserAcceleration(0).z, 1e-5f);
    Drain();
    // With no new sample the last one is used again: 0.1 + 0.1 * (1 - 0.1) = 0.19.
    EXPECT_NEAR(0.19f, mInput.GetGyroGravity(0).z, 1e-5f);
    EXPECT_NEAR(0.19f, mInput.GetInputAcceleration().z, 1e-5f);
    Quaternionf attitude = mInput.GetGyroAttitude(0);
    EXPECT_NEAR(-0.5f, attitude.x, 1e-6f);
    EXPECT_NEAR(0.5f, attitude.w, 1e-6f);
    EXPECT_TRUE(mInput.IsGyroEnabled(0));
    EXPECT_FALSE(mInput.IsGyroEnabled(1));  // nothing of remote 1 was seen
    EXPECT_EQ(Vector3f(), mInput.GetGyroRotationRate(1));
    // A remote index out of range gives the identity rotation, with w at 1, and not a quaternion
    // of zeros.
    EXPECT_EQ(0.0f, mInput.GetGyroAttitude(5).x);
    EXPECT_EQ(1.0f, mInput.GetGyroAttitude(5).w);
}

TEST_F(TVInputTest, AfterCalibrationTheAttitudeIsTheIdentityUntilTheRemoteTurns) {
    const float orientation[4] = {0.1f, 0.7f, 0.1f, 0.7f};
    TVInput::OnTVMotionSensorEvent(Sample(kRemote0Sensor, 8, orientation, 4));
    Drain();
    // The current orientation becomes the reference, and later attitudes are measured from it. The
    // second pass of the loop shows that a drain without new samples keeps it.
    mInput.CalibrateMotion(0);
    for (int frame = 0; frame < 2; ++frame) {
        Quaternionf attitude = mInput.GetGyroAttitude(0);
        EXPECT_NEAR(0.0f, attitude.x, 1e-6f);
        EXPECT_NEAR(0.0f, attitude.y, 1e-6f);
        EXPECT_NEAR(0.0f, attitude.z, 1e-6f);
        EXPECT_NEAR(1.0f, attitude.w, 1e-6f);
        Drain();
    }
    const float turned[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    TVInput::OnTVMotionSensorEvent(Sample(kRemote0Sensor, 8, turned, 4));
    Drain();
    // The turn leads back from a reference whose w was 0.7, so the result's w lies clearly away
    // from 1.
    EXPECT_GT(std::fabs(mInput.GetGyroAttitude(0).w - 1.0f), 0.1f);
}

TEST_F(TVInputTest, SensorIntervals) {
    // A request gets the shortest offered interval that is not below it: 0.01 gives 0.0149
    // although 0.0075 is nearer. A request longer than all of them gets the longest. The setting
    // is shared, so it is made for remote 0 and read back from remote 1.
    const struct {
        float seconds;
        int index;
        float interval;
    } kCases[] = {{0.001f, 0, 0.007518797f}, {0.01f, 1, 0.014925373f}, {0.02f, 2, 0.022727273f},
                  {0.5f, 3, 0.030303031f}};
    for (const auto& entry : kCases) {
        mInput.SetGyroUpdateInterval(0, entry.seconds);
        EXPECT_EQ(entry.index, mInput.GetSensorIntervalIndex()) << entry.seconds;
        EXPECT_EQ(entry.interval, mInput.GetGyroUpdateInterval(1)) << entry.seconds;
    }
    EXPECT_EQ(0.0f, mInput.GetGyroUpdateInterval(2));
    KoraJournal::clear();
    // The table above ended at index 3, so this first request is a real change and reaches the TV.
    // Index 2 is passed to it as 3.
    mInput.SetGyroUpdateInterval(1, 0.02f);
    mInput.SetGyroUpdateInterval(1, 0.021f);  // the same index: the TV is not asked again
    std::vector<KoraJournal::Call> calls = KoraJournal::calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("KORA_MRCU_SetSensorDataInterval", calls[0].function);
    EXPECT_EQ("3", calls[0].arguments);
}

TEST_F(TVInputTest, TurningTheGyroOffReRegistersWithoutTheMotionSensors) {
    KoraJournal::clear();
    TestSupport::CapturedOutput output;
    mInput.SetGyroEnabled(0, false);
    EXPECT_EQ(0u, mInput.GetSensorFlags());
    // No sensor left to register: the TV refuses, and the failure is told.
    EXPECT_NE(std::string::npos, output.text().find("[ERROR] NDK MRCU Sensor Register Callback FAILED!"));
    mInput.SetGyroEnabled(0, true);
    // 14 is 2 + 4 + 8, the sample types of gyro, acceleration and orientation.
    EXPECT_EQ(14u, mInput.GetSensorFlags());
    std::vector<std::string> functions = KoraJournal::functions();
    // Each change unregisters, looks both remotes up and registers again. The interval is set once
    // in this list, after the registration that succeeds and not after the refused one.
    std::vector<std::string> expected = {
        "KORA_MRCU_UnregisterSensorCallback", "KORA_MRCU_GetDeviceID",  "KORA_MRCU_GetDeviceID",
        "KORA_MRCU_RegisterSensorCallback",   "KORA_MRCU_UnregisterSensorCallback", "KORA_MRCU_GetDeviceID",
        "KORA_MRCU_GetDeviceID",              "KORA_MRCU_RegisterSensorCallback",   "KORA_MRCU_SetSensorDataInterval",
    };
    EXPECT_EQ(expected, functions);
    EXPECT_NE(std::string::npos, output.text().find("MAIN: mouseID: 1 sensorID: 2   SECOND: mouseID: 3 sensorID: 4\n"));
}

TEST_F(TVInputTest, PairingTakesThePointerFromTheSensorStream) {
    TestSupport::CapturedOutput output;
    // The forced failure shows that a refused start leaves pairing inactive, so the
    // CompleteMultiRemotePairing below has nothing to finish.
    KoraJournal::forceResult("KORA_MRCU_SetMultiPairingMode", -1);
    mInput.StartMultiRemotePairing();
    EXPECT_FALSE(mInput.IsMultiPairingActive());
    EXPECT_NE(std::string::npos, output.text().find("[ERROR] Multi MRCU Pairing Mode Failed\n"));
    KoraJournal::clearForcedResults();
    mInput.CompleteMultiRemotePairing();  // not pairing: nothing
    EXPECT_EQ(14u, mInput.GetSensorFlags());

    mInput.StartMultiRemotePairing();
    EXPECT_TRUE(mInput.IsMultiPairingActive());
    mInput.CompleteMultiRemotePairing();
    EXPECT_FALSE(mInput.IsMultiPairingActive());
    // Completing the pairing adds type 1, the pointer samples, to the 14 from before, and picks
    // the shortest interval.
    EXPECT_EQ(15u, mInput.GetSensorFlags());
    EXPECT_EQ(0, mInput.GetSensorIntervalIndex());

    // The pointer now comes from the sensor samples; the pointer callback's moves are dropped.
    KORA_ADDITIONAL_INPUT_INFO_T move = PointerInfo(3, kRemote0Pointer);
    TVInput::OnTVPointerEvent(10, 10, 0, KORA_KEY_COND_MOVE, &move);
    KORA_MRCU_SENSOR_DATA_T sample;
    std::memset(&sample, 0, sizeof(sample));
    sample.deviceId = kRemote0Sensor;
    sample.type = 1;
    // Pointer samples carry whole numbers and not float bits, so Sample() is not used here. The y
    // of 20 becomes 720 - 20 = 700, while the dropped move would have left 710.
    sample.words[0] = 640;
    sample.words[1] = 20;
    TVInput::OnTVMotionSensorEvent(sample);
    Drain();
    EXPECT_EQ(Vector2f(640.0f, 700.0f), mInput.GetControllerPointerPosition(0));
}

TEST_F(TVInputTest, SettingThePointerMovesTheTVCursorForTheMouseRemoteOnly) {
    KoraJournal::clear();
    // No remote drives the mouse yet, so remote 1 may move the TV's cursor. The TV gets whole
    // pixels counted from the top: 100.5 is cut to 100, and 700 becomes 720 - 700 = 20.
    mInput.SetControllerPointerPosition(1, Vector2f(100.5f, 700.0f));
    GetPointerAsMouse().SetPointerAsMouse(0);
    mInput.SetControllerPointerPosition(1, Vector2f(1.0f, 1.0f));
    mInput.SetControllerPointerPosition(2, Vector2f(1.0f, 1.0f));
    mInput.SetControllerPointerPosition(0, Vector2f(5.0f, 710.0f));
    std::vector<KoraJournal::Call> calls = KoraJournal::calls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("100, 20", calls[0].arguments);
    EXPECT_EQ("5, 10", calls[1].arguments);
    // The fraction is kept in the bridge, and the refused call with 1, 1 has not changed the
    // stored position.
    EXPECT_EQ(Vector2f(100.5f, 700.0f), mInput.GetControllerPointerPosition(1));
}

TEST_F(TVInputTest, The3DKeyTogglesStereoAndResetsInputButNotDuringAMovieOrSideBySide) {
    Key(821, 0);
    Drain();
    EXPECT_EQ(std::vector<bool>{true}, mHost.stereoChanges);
    // The three presses and releases from here on must change nothing: side by side, during a
    // movie, and a release. Any toggle would add another entry to stereoChanges.
    mHost.stereoMode = 3;
    Key(821, 0);
    Drain();
    mHost.stereoMode = 1;
    mHost.moviePlaying = true;
    Key(821, 0);
    Drain();
    mHost.moviePlaying = false;
    Key(821, 1);
    Drain();
    EXPECT_EQ(std::vector<bool>{true}, mHost.stereoChanges);
}

TEST_F(TVInputTest, AResetDuringTheDrainLeavesTheRestOfTheFramesEventsIntact) {
    Key(106, 0);
    // This key's toggle resets the input in the middle of the drain. Were that reset to empty the
    // events still being worked through, the key and the stick queued after it would be lost.
    Key(821, 0);
    Key(103, 0);
    Gamepad(KORA_GAMEPAD_TYPE_AXIS, 0, 32767);
    Drain();
    EXPECT_EQ(std::vector<bool>{true}, mHost.stereoChanges);
    // The reset cleared what came before it; what came after it still counts.
    EXPECT_FALSE(mManager->GetKey(kKeyRight));
    EXPECT_TRUE(mManager->GetKey(kKeyUp));
    EXPECT_EQ(1.0f, mInput.GetGamepadAxis(0));
}

TEST_F(TVInputTest, TheStatisticsKeyCyclesTheOverlayWhenTheDataFolderAsksForIt) {
    Key(11, 0);
    Drain();
    EXPECT_TRUE(mHost.statsViews.empty());
    mInput.ShutdownTVInput();
    // The file is looked for while registering, so it has to exist before the call below and the
    // bridge has to be shut down first.
    mDir.write("Data/EnableRuntimeStats", "");
    mInput.RegisterTVInputCallbacks();
    EXPECT_TRUE(mInput.IsRuntimeStatsEnabled());
    for (int press = 0; press < 3; ++press) {
        Key(11, 0);
        Key(11, 1);
        Drain();
    }
    mInput.ResetTVInputState();
    // The view starts at 1, so three presses give 2, 0 and 1, and the releases add nothing. The
    // last 1 comes from the reset.
    const std::vector<int> expected = {2, 0, 1, 1};
    EXPECT_EQ(expected, mHost.statsViews);
}

TEST_F(TVInputTest, ResetClearsTheQueueTheGamePadAndTheManager) {
    Gamepad(KORA_GAMEPAD_TYPE_AXIS, 0, 32767);
    Drain();
    Key(103, 0);
    mManager->SetKeyState(kKeyMouse0, true);
    mInput.ResetTVInputState();
    // Draining after the reset shows that the key still waiting in the queue was thrown away and
    // not just delayed.
    Drain();
    EXPECT_EQ(0.0f, mInput.GetGamepadAxis(0));
    EXPECT_FALSE(mManager->GetAnyKey());
    EXPECT_FALSE(mManager->GetMouseButton(0));
}

TEST_F(TVInputTest, TheStandInsScriptReachesTheEngine) {
    // The fixture has already started the TV, and the script is picked up by a new start, so the
    // first one is ended here.
    KORA_SYSTEM_Finalize();
    ::setenv("KORA_INPUT",
             mDir.write("events.txt",
                        "0 key 106 0\n"
                        "0 sensor 0 acceleration 0 9.8 0\n"
                        "0 gamepad axis 2 254\n"
                        "1 system 3\n")
                 .c_str(),
             1);
    char program[] = "player";
    char* argv[] = {program, nullptr};
    KORA_SYSTEM_CALLBACKS4_T callbacks = {
        [](KORA_MSG_TYPE_T type, unsigned int, unsigned char*, unsigned short) {
            if (type == KORA_MSG_TERMINATE) GetInputManager().QuitApplication();
            return 0;
        },
        TVInput::OnTVKeyEvent, TVInput::OnTVPointerEvent, nullptr};
    ASSERT_EQ(0, KORA_SYSTEM_Initialize(1, argv, &callbacks));
    ::unsetenv("KORA_INPUT");
    {
        TestSupport::CapturedOutput quiet;
        mInput.RegisterTVInputCallbacks();
    }
    // The number at the head of a script line is its frame. Frame 0 brings the key, the sample and
    // the trigger, and frame 1 the terminate message, so both frames run before the quit is seen.
    for (int frame = 0; frame < 2 && !mManager->ShouldQuit(); ++frame) {
        KORA_STANDIN_BeginFrame();
        Drain();
        KORA_STANDIN_EndFrame();
    }
    EXPECT_TRUE(mManager->GetKey(kKeyRight));
    // The latest sample is converted again each frame: two frames of the filter.
    EXPECT_NEAR(0.19f, mInput.GetGyroGravity(0).z, 1e-5f);
    EXPECT_EQ(1.0f, mInput.GetGamepadAxis(4));
    EXPECT_TRUE(mManager->ShouldQuit());
    mManager->CancelQuit();
}

// The TV's threads call in while the main thread drains, sets the remotes up again and
// finally shuts the bridge down; ThreadSanitizer checks the locking.
TEST_F(TVInputTest, CallbacksFromOtherThreadsDuringDrainsAndShutdown) {
    const int kRounds = 2000;
    std::atomic<int> keysSent{0};
    std::vector<std::thread> threads;
    // The threads use just the static callbacks and helpers, while the input manager is left to
    // the main thread.
    threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round) {
            Key(103, 0);
            Key(103, 1);
            keysSent.fetch_add(1);
        }
    });
    threads.emplace_back([&] {
        const float gyro[3] = {1.0f, 2.0f, 3.0f};
        for (int round = 0; round < kRounds; ++round) {
            TVInput::OnTVMotionSensorEvent(Sample(kRemote0Sensor, 2, gyro, 3));
            // Id 99 belongs to no remote, so the handling of unknown devices is also exercised
            // against the drains.
            TVInput::OnTVMotionSensorEvent(Sample(99, 2, gyro, 3));
        }
    });
    threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round) {
            Gamepad(KORA_GAMEPAD_TYPE_AXIS, 0, 32767);
            KORA_ADDITIONAL_INPUT_INFO_T move = PointerInfo(3, kRemote1Pointer);
            TVInput::OnTVPointerEvent(1, 2, 0, KORA_KEY_COND_MOVE, &move);
        }
    });
    // Drains, set-ups and resets while the threads send; the shutdown halfway through.
    for (int frame = 0; keysSent.load() < kRounds / 2; ++frame) {
        Drain();
        NextFrame();
        // Every tenth frame registers the remotes again and resets the state, so both also compete
        // with the callbacks and not just with the drains.
        if (frame % 10 == 0) {
            TestSupport::CapturedOutput quiet;
            mInput.InitMotionRemote();
            mInput.ResetTVInputState();
        }
        std::this_thread::yield();
    }
    {
        TestSupport::CapturedOutput quiet;
        mInput.ShutdownTVInput();
    }
    // From the shutdown on, whatever the threads still send is dropped.
    mManager->ResetInputState();
    // Joining first makes sure that the last drain comes after the final callback, so anything
    // wrongly queued would show up in the checks.
    for (std::thread& thread : threads) {
        thread.join();
    }
    Drain();
    EXPECT_FALSE(mManager->GetAnyKey());
    EXPECT_EQ(0.0f, mManager->GetJoystickAxis(1, 0));
    mInput.RegisterTVInputCallbacks();
}

// The built-in cursor picture, drawn by the pointer emulation through the TV host at the
// remote's pointer on the headless GLES 2.0 device.
TEST_F(TVInputTest, TheBuiltinCursorIsDrawnAtThePointer) {
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
    ASSERT_TRUE(context.valid()) << context.error();
    context.makeCurrent();
    std::unique_ptr<GfxDevice> device;
    {
        TestSupport::CapturedOutput quiet;
        device.reset(CreateGLES20GfxDevice());
    }
    // The device is made current before the runtime and the texture are created, since both are
    // used with it.
    SetGfxDevice(device.get());
    Lumeloom::InitializeRuntime();
    Texture2D* cursor = CreateObjectAtRuntime<Texture2D>();
    ASSERT_TRUE(cursor->InitTexture(8, 8, kTexFormatRGBA32, 0, 1));
    for (int i = 0; i < 64; ++i) {
        uint8_t* pixel = cursor->GetRawImageData() + i * 4;
        // Opaque red, which can be told from the black the target is cleared to.
        pixel[0] = 255;
        pixel[1] = pixel[2] = 0;
        pixel[3] = 255;
    }
    cursor->UpdateImageData();
    // FindCursorTexture looks this name up when it is given an empty path.
    GetBuiltinResourceStore().SetGeneratedResource(Texture2D::GetClassIDStatic(), "DefaultCursor.png",
                                                   cursor->GetInstanceID());

    TVPointerHost host(mInput);
    EXPECT_EQ(cursor->GetInstanceID(), host.FindCursorTexture(""));
    EXPECT_EQ(0, host.FindCursorTexture("cursors/absent"));
    int width = 0, height = 0;
    EXPECT_TRUE(host.GetTextureSize(cursor->GetInstanceID(), width, height));
    EXPECT_EQ(8, width);
    EXPECT_EQ(8, height);

    PointerAsMouse& pointer = GetPointerAsMouse();
    pointer.SetHost(&host);
    pointer.SetPointerAsMouse(0);
    // 30 across and 700 down on the 720-line screen: 20 up from the bottom.
    KORA_ADDITIONAL_INPUT_INFO_T move = PointerInfo(3, kRemote0Pointer);
    TVInput::OnTVPointerEvent(30, 700, 0, KORA_KEY_COND_MOVE, &move);
    Drain();
    pointer.Update();
    device->SetViewport(0, 0, 64, 64);
    device->Clear(kGfxClearAll, ColorRGBAFloat(0, 0, 0, 1), 1.0f, 0);
    pointer.DrawCursor();
    // The built-in cursor's hot spot puts its picture 12 left and 4 up of the pointer.
    uint8_t inside[4] = {}, outside[4] = {};
    // The pointer is at 30 across and 20 up, so the 8 by 8 picture covers 18 to 25 across and 16
    // to 23 up. The first pixel lies within it and the second well outside.
    device->ReadBackBufferPixels(22, 20, 1, 1, inside);
    device->ReadBackBufferPixels(40, 40, 1, 1, outside);
    EXPECT_EQ(255, inside[0]);
    EXPECT_EQ(0, inside[1]);
    EXPECT_EQ(0, outside[0]);
    int viewport[4] = {};
    device->GetViewport(viewport);
    EXPECT_EQ(64, viewport[2]);

    // The local host is detached first, and the store forgets the cursor's id before the texture
    // is deleted. Material and runtime are cleaned up while the device is still set, and the
    // device pointer is cleared before the unique_ptr destroys the device.
    pointer.SetHost(nullptr);
    GetBuiltinResourceStore().Clear();
    DeleteObjectNow(cursor);
    CleanupGUITextureMaterial();
    Lumeloom::CleanupRuntime();
    SetGfxDevice(nullptr);
}
