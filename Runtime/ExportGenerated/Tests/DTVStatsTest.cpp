/*
 * Checks two texts the managed statistics build: the screen resolution with its anti-aliasing
 * suffix and a byte count in larger units.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

TEST_F(BindingTest, ScreenResolutionNamesItsSamplesFromTwoOn) {
    NullGfxDevice device;
    SetGfxDevice(&device);
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.screenWidth = 1280;
    stats.screenHeight = 720;
    const std::pair<int, const char*> cases[] = {{4, "1280x720 4xAA"}, {2, "1280x720 2xAA"}, {1, "1280x720"}, {0, "1280x720"}};
    for (const auto& c : cases) {
        stats.screenAntiAliasing = c.first;
        ManagedOutcome outcome = InvokeManaged(GameMethod("TVScripts", "ScreenRes"), nullptr, nullptr);
        EXPECT_EQ(c.second, ManagedText(outcome.result));
    }
    // The device lives on this test's stack, so it must stop being the current one before the
    // scope ends.
    SetGfxDevice(nullptr);
}

TEST_F(BindingTest, RuntimeStatsFormatByteCounts) {
    // 1536 / 1024 = 1.5, so the expected text shows a fraction.
    long long bytes = 1536;
    void* arguments[] = {&bytes};
    ManagedOutcome outcome = InvokeManaged(GameMethod("TVScripts", "Bytes"), nullptr, arguments);
    EXPECT_EQ("1.5 KB", ManagedText(outcome.result));
}
