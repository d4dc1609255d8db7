#pragma once

#include "fmod.hpp"

// What tests make of the kit: stand-in sound devices and calls made to fail. Process-wide;
// ClearAll returns to the real devices and no faults.
namespace AudioKitTesting {

// Stand-in devices for the device output (autodetect): count drivers, each reporting the
// caps and speaker mode given. They are mixed only when pulled (System::mixBlocks,
// System::update), as the pulled null output is.
void SetDevices(int count, FMOD_CAPS caps, FMOD_SPEAKERMODE speakerMode);
// The named call ("System_Create", "System::init", ...) answers result from now on.
void FailCall(const char* call, FMOD_RESULT result);
// The next System::update reports that the device list changed to the system callback.
void SignalDeviceListChanged();
// Successful System::init calls in this process: every start or restart of a system counts.
int SystemInitCount();
void ClearAll();

}  // namespace AudioKitTesting
