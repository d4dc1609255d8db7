/*
 * Runs the two ends of a frame on the one shared StandIn state. At the start, input from the
 * backend and the script events now due go to the program's callbacks, and then the media channels
 * are updated. At the end, the picture is captured if asked for, the frame period is waited out
 * and the frame number goes up. That number decides which script events are due, so they advance
 * only as frames end.
 */
#include "koraopenapi/KoraStandIn.h"
#include "FrameCapture.h"
#include "StandIn.h"

#include <thread>

using namespace KoraInternal;

namespace {

void deliver(StandIn& state, const InputEvent& event) {
    KORA_ADDITIONAL_INPUT_INFO_T info = {};
    const KORA_SYSTEM_CALLBACKS_T& callbacks = state.callbacks;
    switch (event.kind) {
        case InputEvent::Key:
            if (callbacks.keyCallback) {
                callbacks.keyCallback(event.key, static_cast<KORA_KEY_COND_T>(event.condition), &info);
            }
            break;
        case InputEvent::Pointer:
            // Kept even when no callback is set: a wheel event has no position of its own and is
            // reported at the last one stored here.
            state.pointerX = event.x;
            state.pointerY = event.y;
            // As the remote sends them: its buttons as key input, its moves as absolute ones.
            info.type = event.key != 0 ? KORA_INPUT_TYPE_KEY : KORA_INPUT_TYPE_ABSOLUTE;
            info.deviceId = pointerDeviceId(0);
            if (callbacks.mouseCallback) {
                callbacks.mouseCallback(event.x, event.y, event.key, static_cast<KORA_KEY_COND_T>(event.condition),
                                        &info);
            }
            break;
        case InputEvent::Wheel:
            info.type = KORA_INPUT_TYPE_RELATIVE;
            info.code = KORA_INPUT_CODE_WHEEL;
            info.value = event.value;
            info.deviceId = pointerDeviceId(0);
            if (callbacks.mouseCallback) {
                callbacks.mouseCallback(state.pointerX, state.pointerY, 0, KORA_KEY_COND_WHEEL, &info);
            }
            break;
        case InputEvent::System:
            if (callbacks.msgCallback) {
                callbacks.msgCallback(static_cast<KORA_MSG_TYPE_T>(event.value), 0, nullptr, 0);
            }
            break;
        case InputEvent::Sensor:
            deliverSensorSample(event);
            break;
        case InputEvent::Gamepad:
            deliverGamepadEvent(event);
            break;
    }
}

// Due times advance by whole periods, so a slightly late frame shortens the next wait. At 50
// frames a second, a frame due at 100 ms that arrives at 110 does not sleep, and the next is due
// at 120; one arriving at 130 is more than 20 ms late, so the next is due at 150.
void keepPace(StandIn& state) {
    if (state.settings.frameRate <= 0.0) {
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / state.settings.frameRate));
    Clock::time_point now = Clock::now();
    if (state.nextFrameDue > now) {
        std::this_thread::sleep_until(state.nextFrameDue);
    } else if (now - state.nextFrameDue > period) {
        // Too far behind (a stall): start the pace again instead of rushing to catch up.
        state.nextFrameDue = now;
    }
    state.nextFrameDue += period;
}

}  // namespace

int KORA_STANDIN_IsHeadless(void) {
    StandIn& state = standIn();
    return (!state.backend || state.backend->headless()) ? 1 : 0;
}

int KORA_STANDIN_MultisampleAllowed(void) {
    StandIn& state = standIn();
    return (!state.initialized || state.settings.multisample) ? 1 : 0;
}

void KORA_STANDIN_BeginFrame(void) {
    StandIn& state = standIn();
    if (!state.initialized) {
        return;
    }
    std::vector<InputEvent> events;
    state.backend->pollEvents(events);
    // The index only moves forward, so a script event is delivered once, and this needs the script
    // sorted by frame. An event whose frame has already passed is still taken.
    while (state.nextScriptEvent < state.script.size() && state.script[state.nextScriptEvent].frame <= state.frame) {
        events.push_back(state.script[state.nextScriptEvent++]);
    }
    for (const InputEvent& event : events) {
        // A callback may finalise the API.
        if (!state.initialized) {
            return;
        }
        deliver(state, event);
    }
    // Checked again because the last event's callback may have finalised the API after the loop's
    // own check.
    if (state.initialized) {
        KORA_STANDIN_UpdateMedia();
    }
}

void KORA_STANDIN_EndFrame(void) {
    StandIn& state = standIn();
    if (!state.initialized) {
        return;
    }
    const Settings& settings = state.settings;
    if (!settings.captureFolder.empty() && !state.captureFailed && state.frame % settings.captureEvery == 0) {
        if (!captureFrame(settings.captureFolder, state.frame, state.width, state.height)) {
            // One failure ends capturing, so that the same error is not reported frame after
            // frame.
            state.captureFailed = true;
            reportError("frame capture stopped");
        }
    }
    keepPace(state);
    ++state.frame;
}
