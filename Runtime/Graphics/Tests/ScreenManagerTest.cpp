/*
 * Checks the screen manager's default answers and its delayed requests, the latter through a
 * subclass that records calls instead of reaching a platform. Requests for a resolution, full
 * screen or a cursor lock wait until Update, which passes them to the overrides once.
 * SetFullscreen and SetAllowCursorLock act at once. The tests therefore compare the recorded lists
 * before and after Update.
 */
#include "Runtime/Graphics/ScreenManager.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down what reaches the platform and keeps the cursor state.
class RecordingScreen : public ScreenManager {
public:
    // Gives the base class a known size, which comes back as 1280x720 in requests that name no
    // size of their own.
    RecordingScreen() { SetWidthAndHeight(1280, 720); }

    bool RequestResolution(int width, int height, bool fullscreen, int refreshRate) override {
        requests.push_back(std::to_string(width) + "x" + std::to_string(height) + (fullscreen ? " full " : " window ") +
                           std::to_string(refreshRate));
        // Takes over the mode as if the switch had succeeded at once; the flag itself belongs to
        // the base class.
        m_IsFullScreen = fullscreen;
        return true;
    }
    bool GetLockCursor() const override { return locked; }
    void SetLockCursor(bool lock) override {
        locked = lock;
        lockCalls.push_back(lock);
    }
    void SetShowCursor(bool show) override { shows.push_back(show); }

    std::vector<std::string> requests;
    std::vector<bool> lockCalls;
    std::vector<bool> shows;
    bool locked = false;
};

}  // namespace

TEST(ScreenManagerTest, BaseAnswers) {
    ScreenManager screen;
    EXPECT_FALSE(screen.RequestResolution(640, 480, true, 60));
    EXPECT_EQ(0, screen.GetWidth());
    EXPECT_FALSE(screen.IsFullScreen());
    EXPECT_EQ(ScreenManager::kPortrait, screen.GetScreenOrientation());
    EXPECT_EQ(-1, screen.GetSleepTimeout());
    EXPECT_FALSE(screen.GetIsFocused());
    // The two focus answers differ on a new object: the one before is false, this one is true.
    EXPECT_TRUE(screen.IsApplicationFocused());
    EXPECT_TRUE(screen.GetShowCursor());
    EXPECT_FALSE(screen.GetLockCursor());
    EXPECT_EQ(0.0f, screen.GetDPI());
    EXPECT_TRUE(screen.GetResolutions().empty());
    EXPECT_EQ(0u, screen.GetAllowedOrientations());
    screen.SetWidthAndHeight(800, 600);
    Resolution current = screen.GetCurrentResolution();
    EXPECT_EQ(800, current.width);
    EXPECT_EQ(600, current.height);
    EXPECT_EQ(0, current.refreshRate);
}

TEST(ScreenManagerTest, OnlyTheLastResolutionRequestOfAFrameIsApplied) {
    RecordingScreen screen;
    screen.SetRequestedResolution(640, 480, false, 50);
    screen.SetRequestedResolution(1024, 576, true, 60);
    EXPECT_TRUE(screen.requests.empty());
    screen.Update();
    // A second Update must find nothing pending, otherwise the list would hold the request twice.
    screen.Update();
    EXPECT_EQ((std::vector<std::string>{"1024x576 full 60"}), screen.requests);
}

TEST(ScreenManagerTest, FullScreenSwitchesAskOnlyForAChange) {
    RecordingScreen screen;
    // The screen starts windowed, so asking for a window again must not reach the override.
    screen.RequestSetFullscreen(false);
    screen.Update();
    EXPECT_TRUE(screen.requests.empty());
    screen.RequestSetFullscreen(true);
    screen.Update();
    screen.Update();
    EXPECT_EQ((std::vector<std::string>{"1280x720 full 0"}), screen.requests);

    // The capabilities are shared and outlive this test, so a copy is kept and put back at the
    // end.
    DeviceCapabilities saved = GetDeviceCaps();
    GetDeviceCaps().disallowFullScreen = true;
    screen.SetFullscreen(true);
    // With full screen disallowed the call still makes a request, but for a window, and without
    // waiting for Update.
    EXPECT_EQ("1280x720 window 0", screen.requests.back());
    GetDeviceCaps() = saved;
}

TEST(ScreenManagerTest, CursorLockRequestsAndPermission) {
    RecordingScreen screen;
    screen.SetRequestedLockCursor(true);
    EXPECT_TRUE(screen.lockCalls.empty());
    screen.Update();
    EXPECT_TRUE(screen.locked);
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.locked);
    EXPECT_FALSE(screen.GetAllowCursorLock());
    // Allowing the lock again does not bring it back: the list ends with the forced release.
    screen.SetAllowCursorLock(true);
    EXPECT_FALSE(screen.locked);
    EXPECT_EQ((std::vector<bool>{true, false}), screen.lockCalls);
}

TEST(ScreenManagerTest, CursorInWindowAppliesTheCursorAgain) {
    RecordingScreen screen;
    screen.SetIsFocused(true);
    EXPECT_TRUE(screen.GetIsFocused());
    screen.SetIsFocused(false);
    EXPECT_FALSE(screen.GetIsFocused());
    EXPECT_EQ((std::vector<bool>{true, true}), screen.shows);
}

TEST(ScreenManagerTest, OrientationFlags) {
    ScreenManager screen;
    screen.SetAllowedOrientationFlag(ScreenManager::kPortrait, true);
    // Kept to show that setting and clearing one flag leaves the other flags as they were.
    unsigned before = screen.GetAllowedOrientations();
    screen.SetAllowedOrientationFlag(ScreenManager::kLandscapeLeft, true);
    EXPECT_TRUE(screen.IsOrientationAllowed(ScreenManager::kLandscapeLeft));
    screen.SetAllowedOrientationFlag(ScreenManager::kLandscapeLeft, false);
    EXPECT_EQ(before, screen.GetAllowedOrientations());
    EXPECT_TRUE(screen.IsOrientationAllowed(ScreenManager::kPortrait));
    screen.SetScreenOrientation(ScreenManager::kLandscapeRight);
    EXPECT_EQ(ScreenManager::kLandscapeRight, screen.GetScreenOrientation());
}
