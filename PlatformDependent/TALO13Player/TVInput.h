#pragma once

#include "PlatformDependent/TALO13Player/TVPointerHost.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"

#include <koraopenapi/KoraMotion.h>
#include <koraopenapi/KoraSystem.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the input bridge reaches beyond the input manager: stereoscopic output, the movie
// player, the managed runtime-statistics overlay and the screen. The player implements it.
class TVInputHost {
public:
    virtual ~TVInputHost() {}
    virtual int GetScreenHeight() = 0;
    // 0 when the set has no 3D output, 3 for side by side.
    virtual int GetStereoscopicMode() = 0;
    virtual bool IsStereoscopicEnabled() = 0;
    virtual void SetStereo3DEnabled(bool enabled) = 0;
    virtual bool IsMoviePlaying() = 0;
    virtual int GetMovieKeyMode() = 0;
    virtual bool IsMovieStopRequested() = 0;
    virtual void RequestMovieStop() = 0;
    // Stops the movie, if any, and clears its stop request.
    virtual void StopMovie() = 0;
    // The managed overlay's ToggleView with the view index.
    virtual void ToggleRuntimeStatsView(int view) = 0;
};

// One motion remote as the engine sees it.
struct TVRemote {
    Vector3f acceleration;      // in g
    Vector3f userAcceleration;  // acceleration minus gravity
    Vector3f gravity;           // low-pass filtered acceleration
    Quaternionf rawOrientation;
    Quaternionf attitude;
    Vector3f rotationRate;
    Quaternionf calibration;
    Vector2f pointer;  // screen pixels, y from the bottom
    bool gyroEnabled = true;
    bool connected = false;  // an event of this remote was seen
};

// The latest sensor values of one remote, as the TV's sensor thread wrote them.
struct TVSensorSample {
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    float gyro[3] = {0.0f, 0.0f, 0.0f};
    float acceleration[3] = {0.0f, 0.0f, 0.0f};
    float orientation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The TV's input callbacks turned into the engine's input. Keys, the pointer and game-pad
// events are queued by the callbacks on the TV's threads and drained once a frame on the
// main thread; sensor samples are kept as the latest values per remote and converted once a
// frame. One queue lock guards the queue, the samples, the device-id maps and the connected
// flags; a flag raised by the registration and lowered by the shutdown decides whether the
// callbacks take anything at all.
class TVInput {
public:
    enum { kRemoteCount = 2, kGamepadAxisCount = 20 };
    enum SensorFlags { kSensorPointer = 1, kSensorGyro = 2, kSensorAcceleration = 4, kSensorOrientation = 8 };
    enum DeviceMap { kPointerIds = 0, kSensorIds = 1 };

    TVInput();
    ~TVInput();
    TVInput(const TVInput&) = delete;
    TVInput& operator=(const TVInput&) = delete;

    // Null returns to a host with no screen, no 3D output and no movie, which reports itself
    // once when it is first reached.
    void SetHost(TVInputHost* host);
    TVInputHost& GetHost() { return *m_Host; }

    // The TV's callbacks, on its threads.
    static int OnTVKeyEvent(unsigned int key, KORA_KEY_COND_T state, KORA_ADDITIONAL_INPUT_INFO_T* info);
    static int OnTVPointerEvent(int x, int y, unsigned int key, KORA_KEY_COND_T state,
                                KORA_ADDITIONAL_INPUT_INFO_T* info);
    static int OnTVGamepadEvent(KORA_GAMEPAD_EVENT_T* event);
    static void OnTVMotionSensorEvent(KORA_MRCU_SENSOR_DATA_T sample);

    // Main thread. The registration also makes the bridge the pointer emulation's source.
    void RegisterTVInputCallbacks();
    void ProcessTVInputQueue();
    void ResetTVInputState();
    void ShutdownTVInput();
    void InitMotionRemote();
    bool IsRegistered() const;

    // The remote of a TV device id; an unknown id is reported and entered as remote 0.
    int GetControllerSlot(DeviceMap map, uint32_t deviceId);

    // Per remote; indexes other than 0 and 1 answer the defaults and change nothing.
    Quaternionf GetGyroAttitude(int remote) const;
    Vector3f GetGyroGravity(int remote) const;
    Vector3f GetGyroRotationRate(int remote) const;
    Vector3f GetGyroRotationRateUnbiased(int remote) const { return GetGyroRotationRate(remote); }
    Vector3f GetGyroUserAcceleration(int remote) const;
    bool IsGyroEnabled(int remote) const;
    void SetGyroEnabled(int remote, bool enabled);
    float GetGyroUpdateInterval(int remote) const;
    void SetGyroUpdateInterval(int remote, float seconds);
    void CalibrateMotion(int remote);
    Vector2f GetControllerPointerPosition(int remote) const;
    void SetControllerPointerPosition(int remote, const Vector2f& position);

    Vector3f GetInputAcceleration() const { return GetGyroGravity(0); }
    static bool IsGyroAvailable() { return true; }
    static int GetMainGyroIndex() { return 0; }

    void StartMultiRemotePairing();
    void CompleteMultiRemotePairing();
    bool IsMultiPairingActive() const { return m_PairingActive; }

    // The TV has no touch screen and reports no joystick of its own.
    static bool GetMultiTouchEnabled() { return false; }
    static void SetMultiTouchEnabled(bool) {}
    static int GetTouchCount() { return 0; }
    static bool IsControllerConnected() { return false; }
    static std::vector<std::string> GetJoystickNames() { return {"Unknown"}; }

    uint32_t GetSensorFlags() const { return m_SensorFlags.load(std::memory_order_relaxed); }
    int GetSensorIntervalIndex() const { return m_IntervalIndex; }
    float GetGamepadAxis(int axis) const { return axis >= 0 && axis < kGamepadAxisCount ? m_GamepadAxes[axis] : 0.0f; }
    bool IsRuntimeStatsEnabled() const { return m_RuntimeStatsEnabled; }
    int GetRuntimeStatsView() const { return m_RuntimeStatsView; }

private:
    struct QueuedEvent;

    static bool IsDroppedKey(unsigned int key);
    // Appends under the queue lock; false when the bridge is not registered.
    bool Enqueue(const QueuedEvent& event);
    void FreeQueue(List& queue);
    void HandleEvent(const QueuedEvent& event);
    void HandleKey(int remote, uint32_t code, uint32_t state);
    void HandleGamepad(uint16_t type, uint16_t code, int32_t value);
    void UpdateHatKeys();
    void ConvertMotionSamples(int screenHeight);
    void ResetRemotes();
    void StoreSample(int remote, uint32_t type, const int32_t* words);
    static bool IsRemote(int remote) { return remote >= 0 && remote < kRemoteCount; }

    TVInputHost* m_Host;
    TVPointerHost m_PointerHost;
    List m_Queue;
    std::map<uint32_t, int> m_DeviceIds[2];
    TVRemote m_Remotes[kRemoteCount];
    TVSensorSample m_Samples[kRemoteCount];
    std::atomic<uint32_t> m_SensorFlags{kSensorGyro | kSensorAcceleration | kSensorOrientation};
    // The callbacks drop the 3D key by it; refreshed on the main thread.
    std::atomic<int> m_StereoscopicMode{0};
    int m_IntervalIndex = 3;
    float m_GamepadAxes[kGamepadAxisCount];
    float m_FrameScroll = 0.0f;
    bool m_RuntimeStatsEnabled = false;
    int m_RuntimeStatsView = 1;
    bool m_PairingActive = false;
};

// The process's input bridge.
TVInput& GetTVInput();
