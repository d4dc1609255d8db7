// The global managers as mainData stores them: each record names a manager (time, physics,
// input, tags) and holds its stored fields. They are read, checked and woken as the player's
// start-up does and put in their slots; then the first frames run over a falling box and the
// floor it lands on, as the player loop steps them: time with a stall among even frames, the
// fixed steps with physics, interpolation and input. Whatever the settings, a frame's work
// stays bounded: the fuzzer's time-out is the check.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Threads/Thread.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

const int kSlots[] = {kTimeManager, kPhysicsManager, kInputManager, kTagManager};
const int kFrames = 8;
// Real seconds of each frame: even frames, one after a stall, one of no time.
const double kFrameSeconds[kFrames] = {0.0, 1.0 / 30, 1.0 / 30, 0.5, 1.0 / 30, 0.0, 1.0 / 60, 1.0 / 30};
// Settings within their ranges may ask for about 500,000 fixed steps in a stalled frame
// (steps of 0.0001 s at a scale of 99). A frame is shortened so that its advance asks for at
// most this many: the stored defaults ask for 17 in the stalled frame (its maximum 1/3 s at
// 50 steps a second), so they keep their clamped frame, and 32 steps reach every branch that
// ten thousand do; the physics of each step is most of an input's time.
const double kMostStepsAFrame = 32;
// A frame's fixed steps cover at most the maximum allowed timestep, so their count stays
// below maximum / fixed timestep whatever the settings; a count past that is a finding.
int MostStepsAFrame(const TimeManager& time) {
    return static_cast<int>(time.GetMaximumDeltaTime() / time.GetFixedDeltaTime()) + 2;
}

double gNow = 100.0;
double ReadClock() { return gNow; }
void Sleep(double seconds) { gNow += seconds; }

void StartOnce() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
    TimeSources clock;
    clock.realtime = ReadClock;
    clock.sleep = Sleep;
    TimeManager::SetTimeSources(clock);
    SetPlayerRunning(true);
}

Object* MakeManager(int slot) {
    Object* manager = Object::CreateByClassID(GetGlobalManagerTable().classIDs[slot], 0, kMemBaseObject,
                                              kCreateObjectDefault);
    manager->Reset();
    return manager;
}

// The input manager is made once: its blocks (the manager and its default axes) are the
// larger ones an input would ask for afresh, and the sanitizer's heap hands each of them a
// new address, which left a typical input with more blocks than it began with and so cost a
// heap scan. Its reset puts back the default axes and the consistency check clears every
// key, axis value and delta, which is all that a read or a frame changes.
Object& KeptInputManager() {
    static Object* manager = MakeManager(kInputManager);
    return *manager;
}

void ReadStored(Object& manager, const uint8_t* data, size_t size) {
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    manager.VirtualRedirectTransfer(reader);
    reader.GetCachedReader().End();
}

GameObject* MakeBox(const char* name, const Vector3f& position, bool moving) {
    GameObject* box = moving ? CreateGameObject(name, "Transform", "BoxCollider", "Rigidbody", nullptr)
                             : CreateGameObject(name, "Transform", "BoxCollider", nullptr);
    static_cast<Transform*>(box->FindComponentOfExactClass(Transform::GetClassIDStatic()))->SetPosition(position);
    return box;
}

void RunFrames() {
    TimeManager& time = *GetTimeManagerPtr();
    PhysicsManager& physics = *GetPhysicsManagerPtr();
    InputManager& input = *GetInputManagerPtr();
    time.ResetTime();
    for (double seconds : kFrameSeconds) {
        // A frame longer than the maximum advances by the maximum, so the frame is cut below it.
        const double stepsPerSecond = std::fabs(time.GetTimeScale()) / time.GetFixedDeltaTime();
        if (std::min<double>(seconds, time.GetMaximumDeltaTime()) * stepsPerSecond > kMostStepsAFrame) {
            seconds = kMostStepsAFrame / stepsPerSecond;
        }
        gNow += seconds;
        time.Update();
        if (std::fabs(time.GetTimeScale()) < 0.000001f) {
            physics.ZeroTimeStep();
        }
        int steps = 0;
        while (time.StepFixedTime()) {
            if (steps++ == 0) {
                physics.ResetInterpolations();
            }
            if (steps > MostStepsAFrame(time)) {
                __builtin_trap();
            }
            // The clock takes every step, so that the bound above holds for all of them, but
            // physics only the first ones: the frame after the start or a pause advances by
            // the start delta times the scale, which the frame cut above cannot shorten, and
            // thousands more steps of a box at rest reach nothing the first ones do not.
            if (steps <= kMostStepsAFrame) {
                physics.FixedUpdate();
            }
        }
        physics.Interpolate();
        input.ProcessInput(time.GetDeltaTime());
        input.NextFrame();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartOnce();
    KeptInputManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    Object* managers[std::size(kSlots)] = {};
    for (size_t i = 0; i < std::size(kSlots); ++i) {
        if (kSlots[i] == kInputManager) {
            managers[i] = &KeptInputManager();
            managers[i]->Reset();
        } else {
            managers[i] = MakeManager(kSlots[i]);
        }
    }
    // A later record of a manager reads over what an earlier one left.
    while (size >= 3) {
        const size_t which = data[0] % std::size(kSlots);
        const size_t length = std::min<size_t>(size - 3, data[1] | (data[2] << 8));
        ReadStored(*managers[which], data + 3, length);
        data += 3 + length;
        size -= 3 + length;
    }
    for (size_t i = 0; i < std::size(kSlots); ++i) {
        managers[i]->CheckConsistency();
        managers[i]->WakeAfterLoad(0);
        SetManagerInContext(kSlots[i], managers[i]);
    }
    GameObject* floor = MakeBox("floor", Vector3f(0, -1, 0), false);
    GameObject* falling = MakeBox("falling", Vector3f(0, 2, 0), true);
    RunFrames();
    DestroyObjectWithChecks(falling);
    DestroyObjectWithChecks(floor);
    for (size_t i = 0; i < std::size(kSlots); ++i) {
        SetManagerInContext(kSlots[i], nullptr);
        if (kSlots[i] != kInputManager) {
            DeleteObjectNow(managers[i]);
        }
    }
    return 0;
}
