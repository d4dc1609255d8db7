#pragma once

#include "fmod.hpp"

// The kit's side of the test hooks (audiokit_testing.h).
namespace FMOD {

struct StandInDevices {
    bool active = false;
    int count = 0;
    FMOD_CAPS caps = 0;
    FMOD_SPEAKERMODE speakerMode = FMOD_SPEAKERMODE_STEREO;
};

StandInDevices GetStandInDevices();
// FMOD_OK unless the call was made to fail.
FMOD_RESULT InjectedResult(const char* call);
// True once after SignalDeviceListChanged.
bool TakeDeviceListChange();
void CountSystemInit();

}  // namespace FMOD
