#include "KitTesting.h"

#include "audiokit_testing.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace {

struct TestingState {
    std::mutex lock;
    FMOD::StandInDevices devices;
    std::map<std::string, FMOD_RESULT> failures;
};

// Built on the first call, which the language makes thread-safe, so the order in which files
// initialize their statics doesn't matter.
TestingState& State() {
    static TestingState state;
    return state;
}

// Keeps the per-call check free of locking in the normal run.
std::atomic<bool> gAnyFailure{false};
std::atomic<bool> gDeviceListChanged{false};
std::atomic<int> gSystemInits{0};

}  // namespace

namespace AudioKitTesting {

void SetDevices(int count, FMOD_CAPS caps, FMOD_SPEAKERMODE speakerMode) {
    std::lock_guard<std::mutex> guard(State().lock);
    State().devices = FMOD::StandInDevices{true, count < 0 ? 0 : count, caps, speakerMode};
}

void FailCall(const char* call, FMOD_RESULT result) {
    std::lock_guard<std::mutex> guard(State().lock);
    State().failures[call] = result;
    // Raised while the lock is still held, so a thread that sees the flag waits for the lock and
    // then finds the entry.
    gAnyFailure = true;
}

void SignalDeviceListChanged() { gDeviceListChanged = true; }

int SystemInitCount() { return gSystemInits.load(); }

// The init count is left alone, so a test should compare it with an earlier reading instead of
// expecting zero.
void ClearAll() {
    std::lock_guard<std::mutex> guard(State().lock);
    State().devices = FMOD::StandInDevices();
    State().failures.clear();
    gAnyFailure = false;
    gDeviceListChanged = false;
}

}  // namespace AudioKitTesting

namespace FMOD {

StandInDevices GetStandInDevices() {
    std::lock_guard<std::mutex> guard(State().lock);
    return State().devices;
}

FMOD_RESULT InjectedResult(const char* call) {
    if (!gAnyFailure) {
        return FMOD_OK;
    }
    std::lock_guard<std::mutex> guard(State().lock);
    auto found = State().failures.find(call);
    return found == State().failures.end() ? FMOD_OK : found->second;
}

// Reading and clearing in one atomic step reports a signal to one caller only; two signals before
// a poll count as one.
bool TakeDeviceListChange() { return gDeviceListChanged.exchange(false); }

void CountSystemInit() { ++gSystemInits; }

}  // namespace FMOD
