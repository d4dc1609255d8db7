#pragma once

#include <vector>

// A screen mode as scripts see it.
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    int reserved = 0;
};

// The engine's screen manager: screen size, full screen, cursor, focus and orientation,
// with requests from scripts applied once a frame by Update. Platforms derive their own.
class ScreenManager {
public:
    enum Orientation { kPortrait = 1, kPortraitUpsideDown = 2, kLandscapeLeft = 4, kLandscapeRight = 8 };

    virtual ~ScreenManager() {}

    // Applies a pending resolution request, a pending cursor-lock request and a pending
    // full-screen switch, in that order.
    virtual void Update();
    // The base changes nothing and refuses.
    virtual bool RequestResolution(int width, int height, bool fullscreen, int refreshRate);
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int) {}
    virtual bool IsApplicationFocused() const { return true; }
    // Whether the cursor is inside the window; setting it applies the cursor state again.
    virtual bool GetIsFocused() const { return m_CursorInWindow; }
    virtual void SetIsFocused(bool inside);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullScreen() const { return m_IsFullScreen; }
    virtual int GetScreenOrientation() const { return m_Orientation; }
    virtual void SetScreenOrientation(int orientation) { m_Orientation = orientation; }
    virtual void SetWidthAndHeight(int width, int height);
    virtual void RequestOrientation(int orientation) { SetScreenOrientation(orientation); }

    // Kept for the next Update; a second request in the same frame replaces the first.
    void SetRequestedResolution(int width, int height, bool fullscreen, int refreshRate);
    void SetRequestedLockCursor(bool lock);
    void RequestSetFullscreen(bool fullscreen);
    // Asks for the current size in the wanted mode when that differs from the current one.
    void SetFullscreen(bool fullscreen);
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    void SetAllowedOrientationFlag(int orientationBit, bool allowed);
    bool IsOrientationAllowed(int orientationBit) const { return (m_AllowedOrientations & orientationBit) != 0; }
    unsigned GetAllowedOrientations() const { return m_AllowedOrientations; }

protected:
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_RequestedFullscreenSwitch = -1;
    int m_RequestedRefreshRate = -1;
    bool m_RequestedFullScreen = false;
    bool m_AllowCursorLock = true;
    bool m_CursorInWindow = false;
    bool m_IsFullScreen = false;
    int m_Width = 0;
    int m_Height = 0;
    unsigned m_AllowedOrientations = 0;
    int m_Orientation = kPortrait;
    int m_RequestedOrientation = 0;

private:
    bool m_LockPending = false;
    bool m_RequestedLock = false;
};
