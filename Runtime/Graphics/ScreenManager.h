#pragma once

#include <vector>

// A screen mode as scripts see it.
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    int reserved = 0;
};

// The engine's screen manager: screen size, cursor, focus and orientation, with requests
// from scripts applied at the end of a player-loop step. Platforms derive their own.
class ScreenManager {
public:
    virtual ~ScreenManager() {}

    // Applies a pending resolution request and a pending cursor-lock request.
    virtual void Update();
    virtual bool RequestResolution(int width, int height, bool fullscreen, int refreshRate);
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    virtual int GetSleepTimeout() const { return 0; }
    virtual void SetSleepTimeout(int) {}
    virtual bool IsApplicationFocused() const { return true; }
    virtual bool GetIsFocused() const { return m_IsFocused; }
    virtual void SetIsFocused(bool focused);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullScreen() const { return m_IsFullScreen; }
    virtual int GetScreenOrientation() const { return m_Orientation; }
    virtual void SetScreenOrientation(int orientation) { m_Orientation = orientation; }
    virtual void RequestOrientation(int orientation) { SetScreenOrientation(orientation); }

    // Kept for the next Update.
    void SetRequestedResolution(int width, int height, bool fullscreen, int refreshRate);
    void SetRequestedLockCursor(bool lock);
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }

protected:
    int m_Width = 0;
    int m_Height = 0;
    bool m_IsFullScreen = true;
    bool m_IsFocused = true;
    int m_Orientation = 0;
    bool m_AllowCursorLock = true;
    bool m_CursorVisible = true;

private:
    bool m_ResolutionPending = false;
    Resolution m_RequestedResolution;
    bool m_RequestedFullScreen = true;
    bool m_LockPending = false;
    bool m_RequestedLock = false;
};
