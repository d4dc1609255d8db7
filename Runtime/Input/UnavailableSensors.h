#pragma once

#include "Runtime/Math/Vector3.h"

// What scripts read of the handheld sensors the TV does not have: the device orientation is
// unknown, there are no acceleration events, the compass is off and the location service,
// though allowed, never runs.
class UnavailableSensors {
public:
    struct Location {
        float latitude = 0.0f;
        float longitude = 0.0f;
        float altitude = 0.0f;
        float horizontalAccuracy = 0.0f;
        float verticalAccuracy = 0.0f;
        double timestamp = 0.0;
    };

    static int GetDeviceOrientation() { return 0; }
    static int GetAccelerationEventCount() { return 0; }
    static bool GetCompassEnabled() { return false; }
    static void SetCompassEnabled(bool) {}
    static float GetMagneticHeading() { return 0.0f; }
    static float GetTrueHeading() { return 0.0f; }
    static float GetHeadingAccuracy() { return 0.0f; }
    static Vector3f GetCompassRawVector() { return Vector3f(); }
    static double GetCompassTimestamp() { return 0.0; }
    static bool IsLocationServiceEnabledByUser() { return true; }
    // 0 stopped; the service is never running (2).
    static int GetLocationServiceStatus() { return 0; }
    static void StartLocationService() {}
    static void StopLocationService() {}
    // All zeros, after telling the console that the service is not running.
    static Location GetLastLocation();
};
