/*
 * Carries the TV's key, pointer, game-pad and motion callbacks over to the engine's input state.
 * Callbacks on the TV's threads only queue an event or overwrite the latest sensor sample, under
 * one lock; ProcessTVInputQueue then runs once a frame on the main thread, applies the events in
 * order and converts the samples. RegisterTVInputCallbacks must come first, as events are refused
 * until it raises the registered flag, and ShutdownTVInput lowers that flag and empties the queue
 * in one locked step. Screen, 3D output and movies are reached through a host pointer that is
 * never null.
 */
#include "PlatformDependent/TALO13Player/TVInput.h"

#include "PlatformDependent/TALO13Player/ScreenManagerTALO.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/PointerAsMouse.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StandardFolders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Static, so that it outlives every registration: a sensor sample arriving during the
// shutdown finds a lock, and then the lowered flag.
Mutex s_QueueMutex;
// Written with release and read with acquire, so a callback that sees it raised also sees the
// setup done before it. The decisive second look is made under s_QueueMutex.
std::atomic<bool> s_Registered{false};

// Says which fields of a queued event count and which handler HandleEvent picks.
enum EventKind { kKindKey = 0, kKindGamepad = 2, kKindPointerMove = 3 };

enum TVKey {
    kTVKeyWheel = 8,
    kTVKeyStatistics = 11,
    kTVKeyEnter = 28,
    kTVKeyUp = 103,
    kTVKeyLeft = 105,
    kTVKeyRight = 106,
    kTVKeyDown = 108,
    kTVKeyExit = 174,
    kTVKeyPointerSelect = 272,
    kTVKeyBack = 412,
    kTVKeyTerminate = 773,
    kTVKey3D = 821,
};

const float kStandardGravity = 0.1020408f;  // 1 / 9.8 m/s2
const float kGamepadDeadZone = 0.0625f;
const int kSideBySideStereo = 3;

// Game-pad button rows to joystick buttons, and game-pad axis codes to engine axes.
const int kGamepadButtons[20] = {16, 17, 0, 18, 19, 0, 13, 14, 0, 0, 10, 9, 0, 11, 12, 0, 0, 0, 0, 0};
// Indexed by the axis code. Codes 6 and 16 both land on axis 6, and 7 and 17 on axis 7, the two
// that UpdateHatKeys turns into keys; codes 2 and 5 give the trigger axes 4 and 5.
const int kGamepadAxes[20] = {0, 1, 4, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 6, 7, 18, 19};

// Upper bounds of the four sensor intervals, in seconds.
const float kSensorIntervals[4] = {0.007518797f, 0.014925373f, 0.022727273f, 0.030303031f};

// The input bridge without the player around it (tools and tests).
class AbsentHost : public TVInputHost {
public:
    int GetScreenHeight() override { return 0; }
    int GetStereoscopicMode() override { return 0; }
    bool IsStereoscopicEnabled() override { return false; }
    void SetStereo3DEnabled(bool) override { Report(); }
    bool IsMoviePlaying() override { return false; }
    int GetMovieKeyMode() override { return 0; }
    bool IsMovieStopRequested() override { return false; }
    void RequestMovieStop() override { Report(); }
    // Stays quiet, like the getters: the shutdown calls it whether or not a movie was ever
    // started.
    void StopMovie() override {}
    void ToggleRuntimeStatsView(int) override { Report(); }

private:
    // Called by the methods that ask for an effect. The getters skip it because some are polled
    // every frame, and their zero and false answers are enough to keep the bridge running.
    void Report() {
        if (m_Reported) return;
        m_Reported = true;
        ConsolePrintf("TVInputHost: none is set; the screen, 3D output, movies and statistics are not reached\n");
    }
    bool m_Reported = false;
};

TVInputHost& SilentHost() {
    static AbsentHost host;
    return host;
}

// Clamps before narrowing, since a bare cast would wrap: -5 becomes 0 rather than 65531, and 70000
// becomes 65535.
uint16_t ToScreenCoordinate(int value) { return static_cast<uint16_t>(std::min(std::max(value, 0), 0xFFFF)); }

bool IsNear(float value, float target) { return std::fabs(value - target) < 1e-6f; }

}  // namespace

// One callback's data, allocated by Enqueue and linked into the queue by its ListNode base.
// Whoever takes a node out of the list has to unlink and delete it.
struct TVInput::QueuedEvent : public ListNode {
    uint32_t code = 0;
    uint32_t value = 0;
    uint32_t deviceId = 0;
    // The key callback names no device: its keys are remote 0's without a lookup.
    bool fromDevice = false;
    uint32_t kind = kKindKey;
    uint16_t gamepadType = 0;
    int32_t gamepadValue = 0;
    uint16_t x = 0;
    uint16_t y = 0;

    // Copies the data but not the list links of the base, so the new node starts unlinked. A field
    // added to the struct must be added here too, or it arrives with its default value.
    void CopyFields(const QueuedEvent& other) {
        code = other.code;
        value = other.value;
        deviceId = other.deviceId;
        fromDevice = other.fromDevice;
        kind = other.kind;
        gamepadType = other.gamepadType;
        gamepadValue = other.gamepadValue;
        x = other.x;
        y = other.y;
    }
};

// The silent host stands in from the start, so no method has to test m_Host for null.
TVInput::TVInput() : m_Host(&SilentHost()), m_PointerHost(*this) {
    std::fill(m_GamepadAxes, m_GamepadAxes + kGamepadAxisCount, 0.0f);
}

TVInput::~TVInput() {
    Mutex::AutoLock lock(s_QueueMutex);
    FreeQueue(m_Queue);
}

// The mode is cached at once because the callbacks, on the TV's threads, read the cached copy and
// do not call the host.
void TVInput::SetHost(TVInputHost* host) {
    m_Host = host ? host : &SilentHost();
    m_StereoscopicMode.store(m_Host->GetStereoscopicMode(), std::memory_order_relaxed);
}

bool TVInput::IsRegistered() const { return s_Registered.load(std::memory_order_acquire); }

// The TV's volume and mute keys never reach the game; the 3D key only on a set with 3D.
bool TVInput::IsDroppedKey(unsigned int key) {
    if (key >= 113 && key <= 115) {
        return true;
    }
    return key == kTVKey3D && GetTVInput().m_StereoscopicMode.load(std::memory_order_relaxed) == 0;
}

// The first look saves an allocation while the bridge is down, and the node is built before the
// lock to keep the lock short. The caller keeps its own event, which is only copied.
bool TVInput::Enqueue(const QueuedEvent& event) {
    if (!s_Registered.load(std::memory_order_acquire)) {
        return false;
    }
    QueuedEvent* node = new QueuedEvent;
    node->CopyFields(event);
    Mutex::AutoLock lock(s_QueueMutex);
    // The shutdown may have come between the first look and the lock.
    if (!s_Registered.load(std::memory_order_relaxed)) {
        delete node;
        return false;
    }
    m_Queue.PushBack(*node);
    return true;
}

// The caller holds s_QueueMutex, because the TV's threads append to the same list.
void TVInput::FreeQueue(List& queue) {
    while (!queue.empty()) {
        QueuedEvent* node = static_cast<QueuedEvent*>(queue.First());
        node->Unlink();
        delete node;
    }
}

// Returns 0 for a dropped key and 1 for any other, even when Enqueue refuses the event because the
// bridge is not registered.
int TVInput::OnTVKeyEvent(unsigned int key, KORA_KEY_COND_T state, KORA_ADDITIONAL_INPUT_INFO_T* info) {
    (void)info;
    if (IsDroppedKey(key)) {
        return 0;
    }
    QueuedEvent event;
    event.code = key;
    event.value = static_cast<uint32_t>(state);
    GetTVInput().Enqueue(event);
    return 1;
}

int TVInput::OnTVPointerEvent(int x, int y, unsigned int key, KORA_KEY_COND_T state,
                              KORA_ADDITIONAL_INPUT_INFO_T* info) {
    if (IsDroppedKey(key)) {
        return 0;
    }
    // A zeroed record replaces a null info, so the tests below need no null checks and the event
    // counts as coming from device 0.
    KORA_ADDITIONAL_INPUT_INFO_T none;
    std::memset(&none, 0, sizeof(none));
    const KORA_ADDITIONAL_INPUT_INFO_T& details = info ? *info : none;
    TVInput& input = GetTVInput();
    QueuedEvent event;
    event.deviceId = details.deviceId;
    event.fromDevice = true;
    bool pointerDevice = details.type == KORA_INPUT_TYPE_RELATIVE || details.type == KORA_INPUT_TYPE_ABSOLUTE;
    if (!pointerDevice) {
        event.code = key;
        event.value = static_cast<uint32_t>(state);
    } else if (key == 0 && details.code == KORA_INPUT_CODE_WHEEL) {
        event.code = kTVKeyWheel;
        // Squeezes the wheel into the state field: a value of 1 stays 1, which HandleKey turns
        // into a scroll of +1, and any other value becomes 0 and scrolls by -1.
        event.value = static_cast<uint32_t>(details.value) == 1 ? 1 : 0;
    } else if (input.GetSensorFlags() & kSensorPointer) {
        // The pointer comes from the sensor stream instead.
        return 1;
    } else {
        event.kind = kKindPointerMove;
        event.x = ToScreenCoordinate(x);
        event.y = ToScreenCoordinate(y);
    }
    input.Enqueue(event);
    return 1;
}

int TVInput::OnTVGamepadEvent(KORA_GAMEPAD_EVENT_T* record) {
    QueuedEvent event;
    event.kind = kKindGamepad;
    // A null record still queues an event, with type, code and value left at 0.
    if (record) {
        event.gamepadType = record->type;
        event.code = record->code;
        event.gamepadValue = record->value;
    }
    GetTVInput().Enqueue(event);
    return 0;
}

// Samples are not queued: a newer one overwrites the older, and the frame reads whatever came
// last. The flag is tested again under the lock because the shutdown may lower it in between.
// GetControllerSlot locks the same mutex again, so this relies on a mutex its holder can take
// twice.
void TVInput::OnTVMotionSensorEvent(KORA_MRCU_SENSOR_DATA_T sample) {
    if (!s_Registered.load(std::memory_order_acquire)) {
        return;
    }
    TVInput& input = GetTVInput();
    Mutex::AutoLock lock(s_QueueMutex);
    if (!s_Registered.load(std::memory_order_relaxed)) {
        return;
    }
    int remote = input.GetControllerSlot(kSensorIds, sample.deviceId);
    input.StoreSample(remote, sample.type, sample.words);
}

// The caller holds the lock and passes a slot from the device map, which holds only 0 and 1, so
// the index is in range.
void TVInput::StoreSample(int remote, uint32_t type, const int32_t* words) {
    TVSensorSample& raw = m_Samples[remote];
    switch (type) {
        case kSensorPointer:
            raw.pointerX = words[0];
            raw.pointerY = words[1];
            break;
        case kSensorGyro:
            // The words carry the bits of floats, here and in the two cases below, so they are
            // copied byte for byte; a cast would convert the integer value instead. The pointer
            // words above are real integers.
            std::memcpy(raw.gyro, words, sizeof(raw.gyro));
            break;
        case kSensorAcceleration:
            std::memcpy(raw.acceleration, words, sizeof(raw.acceleration));
            break;
        case kSensorOrientation:
            std::memcpy(raw.orientation, words, sizeof(raw.orientation));
            break;
        default:
            break;
    }
}

// Entering an unknown id means it is reported once, until InitMotionRemote clears the maps. Only a
// hit marks the remote connected: the first event of unknown id 7 prints the message and answers
// 0, the second finds the entry and sets the flag on remote 0.
int TVInput::GetControllerSlot(DeviceMap map, uint32_t deviceId) {
    Mutex::AutoLock lock(s_QueueMutex);
    std::map<uint32_t, int>& ids = m_DeviceIds[map];
    auto found = ids.find(deviceId);
    if (found != ids.end()) {
        m_Remotes[found->second].connected = true;
        return found->second;
    }
    ConsolePrintf("Unknown Controller: %d type: %d\n", static_cast<int>(deviceId), static_cast<int>(map));
    ids[deviceId] = 0;
    return 0;
}

void TVInput::ProcessTVInputQueue() {
    m_StereoscopicMode.store(m_Host->GetStereoscopicMode(), std::memory_order_relaxed);
    // The events are taken out first: a handler that resets the bridge empties the queue,
    // not the list being walked.
    List pending;
    {
        Mutex::AutoLock lock(s_QueueMutex);
        // Cleared before the events run, so a frame without a wheel event passes a scroll of 0 on
        // below.
        m_FrameScroll = 0.0f;
        pending.Swap(m_Queue);
    }
    while (!pending.empty()) {
        QueuedEvent* node = static_cast<QueuedEvent*>(pending.First());
        // Unlinked before it is handled, so the node belongs to this loop alone and can be deleted
        // afterwards.
        node->Unlink();
        HandleEvent(*node);
        delete node;
    }
    // Asked for before the lock is taken, so the host is not called while the TV's threads wait.
    int screenHeight = m_Host->GetScreenHeight();
    {
        Mutex::AutoLock lock(s_QueueMutex);
        ConvertMotionSamples(screenHeight);
    }
    if (InputManager* manager = GetInputManagerPtr()) {
        manager->SetMouseScrollDelta(m_FrameScroll);
    }
    // Back, exit and the game pad only request a stop. It is carried out here, after the whole
    // batch of events.
    if (m_Host->IsMovieStopRequested()) {
        m_Host->StopMovie();
    }
}

void TVInput::HandleEvent(const QueuedEvent& event) {
    switch (event.kind) {
        case kKindGamepad:
            HandleGamepad(event.gamepadType, static_cast<uint16_t>(event.code), event.gamepadValue);
            break;
        case kKindPointerMove: {
            int remote = GetControllerSlot(kPointerIds, event.deviceId);
            float height = static_cast<float>(m_Host->GetScreenHeight());
            // The TV counts y from the top and the engine from the bottom: on a screen 1080 high,
            // y 100 becomes 980.
            m_Remotes[remote].pointer = Vector2f(static_cast<float>(event.x), height - static_cast<float>(event.y));
            break;
        }
        case kKindKey:
            HandleKey(event.fromDevice ? GetControllerSlot(kPointerIds, event.deviceId) : 0, event.code, event.value);
            break;
        default:
            break;
    }
}

void TVInput::HandleKey(int remote, uint32_t code, uint32_t state) {
    // States 0 and 2 both count as down, but only 0 is a fresh press. The toggles below test
    // press, so that they act once per key stroke.
    bool down = state == 0 || state == 2;
    bool press = state == 0;
    bool moviePlaying = m_Host->IsMoviePlaying();
    // In movie key mode 1 every key event, a release included, requests the stop and goes no
    // further, so the game sees none of it.
    if (moviePlaying && m_Host->GetMovieKeyMode() == 1) {
        m_Host->RequestMovieStop();
        return;
    }
    InputManager* input = GetInputManagerPtr();
    bool pointerRemote = remote == GetPointerAsMouse().GetPointerControllerIndex();
    bool first = remote == 0;
    auto setKey = [input, down](int key) {
        if (input) {
            input->SetKeyState(key, down);
        }
    };
    switch (code) {
        case kTVKeyUp:
            setKey(first ? kKeyUp : kKeyUp2);
            break;
        case kTVKeyDown:
            setKey(first ? kKeyDown : kKeyDown2);
            break;
        case kTVKeyRight:
            setKey(first ? kKeyRight : kKeyRight2);
            break;
        case kTVKeyLeft:
            setKey(first ? kKeyLeft : kKeyLeft2);
            break;
        case kTVKeyEnter:
        case kTVKeyPointerSelect:
            // The remote that drives the pointer clicks with this key; another remote sends
            // return, in the variant for its slot.
            setKey(pointerRemote ? kKeyMouse0 : (first ? kKeyReturn : kKeyReturn2));
            break;
        case kTVKeyBack:
            if (moviePlaying) {
                m_Host->RequestMovieStop();
            } else {
                setKey(first ? kKeyEscape : kKeyEscape2);
            }
            break;
        case kTVKeyExit:
            if (press && moviePlaying) {
                m_Host->RequestMovieStop();
            } else if (press && input) {
                input->QuitApplication();
            }
            break;
        case kTVKeyTerminate:
            if (input) {
                input->QuitApplication();
            }
            m_Host->StopMovie();
            break;
        case kTVKey3D:
            if (press && m_Host->GetStereoscopicMode() != kSideBySideStereo && !moviePlaying) {
                m_Host->SetStereo3DEnabled(!m_Host->IsStereoscopicEnabled());
                // Clears keys held across the switch and events queued since this frame's batch
                // was taken out. The rest of the batch is still handled.
                ResetTVInputState();
            }
            break;
        case kTVKeyStatistics:
            if (press && m_RuntimeStatsEnabled) {
                // The view starts at 1 and cycles through 2, 0 and back to 1.
                m_RuntimeStatsView = (m_RuntimeStatsView + 1) % 3;
                m_Host->ToggleRuntimeStatsView(m_RuntimeStatsView);
            }
            break;
        case kTVKeyWheel:
            if (pointerRemote) {
                // Assigned rather than added, so several wheel events in one frame scroll by one
                // step and the last one decides.
                m_FrameScroll = state == 0 ? -1.0f : 1.0f;
            }
            break;
        default:
            break;
    }
}

void TVInput::HandleGamepad(uint16_t type, uint16_t code, int32_t value) {
    bool moviePlaying = m_Host->IsMoviePlaying();
    InputManager* input = GetInputManagerPtr();
    if (type == KORA_GAMEPAD_TYPE_BUTTON) {
        // Code 278 shares row 10 with code 314. The range test below rejects other codes outside
        // 304 to 323, such as 303, which gives -1.
        int row = code == 278 ? 10 : static_cast<int>(code) - 304;
        if (row >= 0 && row < 20) {
            if (moviePlaying) {
                // A value of 0 means pressed. While a movie plays, a press stops it in key mode 1
                // or when the row maps to button 17; other buttons are swallowed.
                if (value == 0 && (m_Host->GetMovieKeyMode() == 1 || kGamepadButtons[row] == 17)) {
                    m_Host->RequestMovieStop();
                }
                return;
            }
            if (input) {
                input->SetKeyState(kKeyJoystickButton0 + kGamepadButtons[row], value == 0);
            }
        }
    } else if (type == KORA_GAMEPAD_TYPE_AXIS && !moviePlaying && code < 20) {
        // Results by axis: a trigger value of 0 gives -1, 127 about 0 and 254 about 1; the hat
        // keeps its raw value; a stick value of 32767 gives about 1. Results below 0.0625 in size
        // become 0, so a stick value of 2000, about 0.061, is dropped, while 2100, about 0.064, is
        // kept without rescaling.
        int axis = kGamepadAxes[code];
        float v = static_cast<float>(value);
        float result;
        if (axis == 4 || axis == 5) {
            // The triggers run from 0 to 254 with 127 at rest.
            result = -(1.0f - v * 0.007874016f);
        } else if (axis == 6 || axis == 7) {
            result = v;
        } else {
            result = v * 0.00003051851f;
        }
        m_GamepadAxes[axis] = std::fabs(result) < kGamepadDeadZone ? 0.0f : result;
    }
    UpdateHatKeys();
}

// Runs after a game-pad event and sends the stored axes again, changed or not. At -1 axis 7 holds
// key 335 and at +1 key 336; in the centre both are released. Axis 6 does the same with 337 and
// 338.
void TVInput::UpdateHatKeys() {
    InputManager* input = GetInputManagerPtr();
    if (!input) {
        return;
    }
    input->SetKeyState(335, IsNear(m_GamepadAxes[7], -1.0f));
    input->SetKeyState(336, IsNear(m_GamepadAxes[7], 1.0f));
    input->SetKeyState(337, IsNear(m_GamepadAxes[6], -1.0f));
    input->SetKeyState(338, IsNear(m_GamepadAxes[6], 1.0f));
    for (int axis = 0; axis < kGamepadAxisCount; ++axis) {
        input->SetJoystickAxis(1, axis, m_GamepadAxes[axis]);
    }
}

// The caller holds the lock, as the TV's sensor thread writes m_Samples. A kind of sensor whose
// flag is off is skipped, so its last converted values stay.
void TVInput::ConvertMotionSamples(int screenHeight) {
    uint32_t flags = GetSensorFlags();
    for (int r = 0; r < kRemoteCount; ++r) {
        TVRemote& remote = m_Remotes[r];
        const TVSensorSample& raw = m_Samples[r];
        if (flags & kSensorGyro) {
            remote.rotationRate = Vector3f(raw.gyro[0], -raw.gyro[2], raw.gyro[1]) * kStandardGravity;
        }
        if (flags & kSensorAcceleration) {
            // The second and third axes change places: a raw value of 9.8 on the third becomes 1
            // on the engine's y.
            Vector3f a = Vector3f(raw.acceleration[0], raw.acceleration[2], raw.acceleration[1]) * kStandardGravity;
            remote.acceleration = a;
            // Each frame moves gravity a tenth of the way to the new reading, so its pace follows
            // the frame rate. From gravity 0 and a steady 1, it goes to 0.1, then 0.19. It must be
            // updated before the next line, which takes user acceleration as the remainder: 0.9,
            // then 0.81.
            remote.gravity = a * 0.1f + remote.gravity * 0.9f;
            remote.userAcceleration = a - remote.gravity;
        }
        if (flags & kSensorOrientation) {
            remote.rawOrientation =
                Quaternionf(-raw.orientation[1], raw.orientation[3], raw.orientation[0], raw.orientation[2]);
            // With the gyro off the attitude freezes, while the raw orientation keeps following
            // the samples.
            if (remote.gyroEnabled) {
                remote.attitude = remote.calibration * remote.rawOrientation;
            }
        }
        if (flags & kSensorPointer) {
            remote.pointer = Vector2f(static_cast<float>(raw.pointerX),
                                      static_cast<float>(screenHeight) - static_cast<float>(raw.pointerY));
        }
    }
}

// Also discards calibration and turns each remote's gyro setting back on, as those are the
// record's defaults.
void TVInput::ResetRemotes() {
    Mutex::AutoLock lock(s_QueueMutex);
    for (int r = 0; r < kRemoteCount; ++r) {
        m_Remotes[r] = TVRemote();
        m_Samples[r] = TVSensorSample();
    }
}

// The game-pad callback is registered first, but the flag goes up only after the remotes, flags
// and device maps are ready, so earlier events are refused. A failed registration is printed and
// the rest of the setup goes on.
void TVInput::RegisterTVInputCallbacks() {
    if (KORA_GAMEPAD_RegisterCallback(OnTVGamepadEvent, 0) != 0) {
        std::puts("[ERROR] NDK GAMEPAD Register Callback FAILED!");
    }
    SetBlankCursor();
    GetPointerAsMouse().SetHost(&m_PointerHost);
    ResetRemotes();
    // The pointer flag is left out, so pointer moves come through OnTVPointerEvent until a pairing
    // completes.
    m_SensorFlags.store(kSensorGyro | kSensorAcceleration | kSensorOrientation, std::memory_order_relaxed);
    m_IntervalIndex = 3;
    m_StereoscopicMode.store(m_Host->GetStereoscopicMode(), std::memory_order_relaxed);
    InitMotionRemote();
    s_Registered.store(true, std::memory_order_release);
    if (!m_RuntimeStatsEnabled && IsRegularFile(JoinPath(GetDataPath(), "/EnableRuntimeStats"))) {
        m_RuntimeStatsEnabled = true;
    }
}

// Reads the device ids again and registers the sensor callback with the present flags and
// interval, so both must be set before the call. The lock is not held across the TV's calls. An id
// that arrives between the clearing and the refill is entered as remote 0 and then overwritten
// with its proper slot.
void TVInput::InitMotionRemote() {
    {
        Mutex::AutoLock lock(s_QueueMutex);
        m_DeviceIds[kPointerIds].clear();
        m_DeviceIds[kSensorIds].clear();
    }
    uint32_t pointerIds[kRemoteCount] = {0, 0};
    uint32_t sensorIds[kRemoteCount] = {0, 0};
    for (int r = 0; r < kRemoteCount; ++r) {
        // A remote the TV cannot name is left out rather than entered under id 0.
        if (KORA_MRCU_GetDeviceID(r, &pointerIds[r], &sensorIds[r]) != 0) {
            continue;
        }
        Mutex::AutoLock lock(s_QueueMutex);
        m_DeviceIds[kPointerIds][pointerIds[r]] = r;
        m_DeviceIds[kSensorIds][sensorIds[r]] = r;
    }
    ConsolePrintf("MAIN: mouseID: %d sensorID: %d   SECOND: mouseID: %d sensorID: %d\n",
                  static_cast<int>(pointerIds[0]), static_cast<int>(sensorIds[0]), static_cast<int>(pointerIds[1]),
                  static_cast<int>(sensorIds[1]));
    if (KORA_MRCU_RegisterSensorCallback(OnTVMotionSensorEvent, GetSensorFlags()) != 0) {
        std::puts("[ERROR] NDK MRCU Sensor Register Callback FAILED!");
        return;
    }
    KORA_MRCU_SetSensorDataInterval(m_IntervalIndex + 1);
}

// Motion data and calibration stay as they are. The statistics view is sent to the host again.
void TVInput::ResetTVInputState() {
    std::fill(m_GamepadAxes, m_GamepadAxes + kGamepadAxisCount, 0.0f);
    {
        Mutex::AutoLock lock(s_QueueMutex);
        FreeQueue(m_Queue);
    }
    // The reset clears every key and button, mouse buttons 0 and 1 with them.
    if (InputManager* input = GetInputManagerPtr()) {
        input->ResetInputState();
    }
    if (m_RuntimeStatsEnabled) {
        m_Host->ToggleRuntimeStatsView(m_RuntimeStatsView);
    }
}

void TVInput::ShutdownTVInput() {
    ConsolePrintf("----- Input Shutdown Called! Turning Off Camera and Motion Data ----- \n");
    m_Host->SetStereo3DEnabled(false);
    KORA_GAMEPAD_UnregisterCallback();
    KORA_MRCU_UnregisterSensorCallback();
    KORA_MRCU_SetMultiPairingMode(0);
    {
        // Flag and queue change under one lock: a callback still running either appended before
        // this and is freed here, or finds the flag lowered and adds nothing.
        Mutex::AutoLock lock(s_QueueMutex);
        s_Registered.store(false, std::memory_order_release);
        FreeQueue(m_Queue);
    }
    std::puts("- ------------------------ Resetting cursor");
    m_Host->StopMovie();
}

Quaternionf TVInput::GetGyroAttitude(int remote) const {
    return IsRemote(remote) ? m_Remotes[remote].attitude : Quaternionf::identity();
}

Vector3f TVInput::GetGyroGravity(int remote) const { return IsRemote(remote) ? m_Remotes[remote].gravity : Vector3f(); }

Vector3f TVInput::GetGyroRotationRate(int remote) const {
    return IsRemote(remote) ? m_Remotes[remote].rotationRate : Vector3f();
}

Vector3f TVInput::GetGyroUserAcceleration(int remote) const {
    return IsRemote(remote) ? m_Remotes[remote].userAcceleration : Vector3f();
}

bool TVInput::IsGyroEnabled(int remote) const {
    if (!IsRemote(remote)) {
        return false;
    }
    // The sensor thread sets connected under this lock. The other motion getters read values
    // converted on the main thread and take no lock.
    Mutex::AutoLock lock(s_QueueMutex);
    return m_Remotes[remote].connected && m_Remotes[remote].gyroEnabled;
}

void TVInput::SetGyroEnabled(int remote, bool enabled) {
    if (!IsRemote(remote) || m_Remotes[remote].gyroEnabled == enabled) {
        return;
    }
    const uint32_t motion = kSensorGyro | kSensorAcceleration | kSensorOrientation;
    if (enabled) {
        m_SensorFlags.fetch_or(motion, std::memory_order_relaxed);
    } else {
        m_SensorFlags.fetch_and(~motion, std::memory_order_relaxed);
    }
    m_Remotes[remote].gyroEnabled = enabled;
    // The callback was registered with a fixed set of flags, so a change takes effect only by
    // registering again.
    KORA_MRCU_UnregisterSensorCallback();
    InitMotionRemote();
}

float TVInput::GetGyroUpdateInterval(int remote) const {
    return IsRemote(remote) ? kSensorIntervals[m_IntervalIndex] : 0.0f;
}

void TVInput::SetGyroUpdateInterval(int remote, float seconds) {
    if (!IsRemote(remote)) {
        return;
    }
    // A request above the third bound, such as 0.05, keeps index 3; 0.02 stops at index 2, and 0
    // or a negative value at index 0.
    int index = 3;
    for (int i = 0; i < 3; ++i) {
        if (seconds <= kSensorIntervals[i]) {
            index = i;
            break;
        }
    }
    if (index != m_IntervalIndex) {
        m_IntervalIndex = index;
        KORA_MRCU_SetSensorDataInterval(index + 1);
    }
}

void TVInput::CalibrateMotion(int remote) {
    if (!IsRemote(remote)) {
        return;
    }
    TVRemote& record = m_Remotes[remote];
    // The conjugate of a unit quaternion is its inverse, so the present pose becomes the zero
    // pose. The attitude is recomputed at once, and a read before the next frame already sees it.
    record.calibration = Conjugate(record.rawOrientation);
    record.attitude = record.calibration * record.rawOrientation;
}

Vector2f TVInput::GetControllerPointerPosition(int remote) const {
    return IsRemote(remote) ? m_Remotes[remote].pointer : Vector2f();
}

void TVInput::SetControllerPointerPosition(int remote, const Vector2f& position) {
    // A negative index means no remote drives the pointer, and then either remote may place it;
    // otherwise only the driving one may.
    int controller = GetPointerAsMouse().GetPointerControllerIndex();
    if (!IsRemote(remote) || (controller >= 0 && controller != remote)) {
        return;
    }
    float height = static_cast<float>(m_Host->GetScreenHeight());
    KORA_SYSTEM_SetCursorPosition(static_cast<uint16_t>(static_cast<int>(position.x)),
                                  static_cast<uint16_t>(static_cast<int>(height - position.y)));
    m_Remotes[remote].pointer = position;
}

void TVInput::StartMultiRemotePairing() {
    if (m_PairingActive) {
        return;
    }
    KORA_MRCU_UnregisterSensorCallback();
    if (KORA_MRCU_SetMultiPairingMode(1) != 0) {
        ConsolePrintf("[ERROR] Multi MRCU Pairing Mode Failed\n");
        return;
    }
    // Set only once the TV has accepted the mode, so completing after a failed start does nothing.
    m_PairingActive = true;
}

void TVInput::CompleteMultiRemotePairing() {
    if (!m_PairingActive) {
        return;
    }
    // From here OnTVPointerEvent discards pointer moves and ConvertMotionSamples supplies them for
    // both remotes. The flag and the shortest interval are set first because InitMotionRemote
    // passes them to the TV.
    m_SensorFlags.fetch_or(kSensorPointer, std::memory_order_relaxed);
    m_IntervalIndex = 0;
    InitMotionRemote();
    m_PairingActive = false;
}

TVInput& GetTVInput() {
    // Built on the first call, which the language makes safe even when that call comes from one of
    // the TV's threads.
    static TVInput input;
    return input;
}
