/*
 * Checks that a location query gives zero latitude and timestamp and prints the exact console
 * message.
 */
#include "Runtime/Input/UnavailableSensors.h"

#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

TEST(UnavailableSensors, TheLastLocationIsZeroAndTheConsoleSaysWhy) {
    TestSupport::CapturedOutput output;
    UnavailableSensors::Location location = UnavailableSensors::GetLastLocation();
    EXPECT_EQ(0.0f, location.latitude);
    EXPECT_EQ(0.0, location.timestamp);
    EXPECT_EQ(
        "Location service updates are not enabled. Check Handheld.locationServiceStatus before querying last "
        "location.\n",
        output.text());
    // The message sends scripts to the status, which must not read as running (2).
    EXPECT_NE(2, UnavailableSensors::GetLocationServiceStatus());
}
