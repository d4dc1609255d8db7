/*
 * Answers a location query with a console message and a default-constructed, all-zero location; no
 * state changes.
 */
#include "Runtime/Input/UnavailableSensors.h"

#include "Runtime/Utilities/LogAssert.h"

UnavailableSensors::Location UnavailableSensors::GetLastLocation() {
    ConsolePrintf(
        "Location service updates are not enabled. Check Handheld.locationServiceStatus before querying last "
        "location.\n");
    return Location();
}
