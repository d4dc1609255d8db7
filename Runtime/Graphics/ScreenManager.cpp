/*
 * Holds resolution, cursor-lock and full-screen requests in fields until Update hands them to
 * virtual methods, where a derived class can do the platform's work. Width and height of -1, a
 * flag and a switch value of -1 mark which requests are absent. SetFullscreen and
 * SetAllowCursorLock act at once instead of waiting for Update.
 */
#include "Runtime/Graphics/ScreenManager.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"

void ScreenManager::Update() {
    if (m_RequestedWidth != -1 && m_RequestedHeight != -1) {
        RequestResolution(m_RequestedWidth, m_RequestedHeight, m_RequestedFullScreen, m_RequestedRefreshRate);
        m_RequestedWidth = -1;
        m_RequestedHeight = -1;
    }
    if (m_LockPending) {
        // Cleared before the call, so a lock request made from inside SetLockCursor stays pending
        // for the next Update.
        m_LockPending = false;
        SetLockCursor(m_RequestedLock);
    }
    if (m_RequestedFullscreenSwitch != -1) {
        bool fullscreen = m_RequestedFullscreenSwitch != 0;
        m_RequestedFullscreenSwitch = -1;
        SetFullscreen(fullscreen);
    }
}

bool ScreenManager::RequestResolution(int, int, bool, int) { return false; }

Resolution ScreenManager::GetCurrentResolution() const {
    Resolution current;
    current.width = GetWidth();
    current.height = GetHeight();
    return current;
}

void ScreenManager::SetIsFocused(bool inside) {
    m_CursorInWindow = inside;
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetWidthAndHeight(int width, int height) {
    m_Width = width;
    m_Height = height;
}

void ScreenManager::SetRequestedResolution(int width, int height, bool fullscreen, int refreshRate) {
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullScreen = fullscreen;
    m_RequestedRefreshRate = refreshRate;
}

void ScreenManager::SetRequestedLockCursor(bool lock) {
    m_RequestedLock = lock;
    m_LockPending = true;
}

void ScreenManager::RequestSetFullscreen(bool fullscreen) { m_RequestedFullscreenSwitch = fullscreen ? 1 : 0; }

void ScreenManager::SetFullscreen(bool fullscreen) {
    // Where the device disallows full screen the wish becomes windowed: a windowed screen then
    // stays as it is, and a full-screen one is asked to leave.
    bool wanted = fullscreen && !GetDeviceCaps().disallowFullScreen;
    if (wanted != IsFullScreen()) {
        RequestResolution(GetWidth(), GetHeight(), wanted, 0);
    }
}

void ScreenManager::SetAllowCursorLock(bool allow) {
    m_AllowCursorLock = allow;
    if (!allow) {
        SetLockCursor(false);
    }
}

void ScreenManager::SetAllowedOrientationFlag(int orientationBit, bool allowed) {
    if (allowed) {
        m_AllowedOrientations |= static_cast<unsigned>(orientationBit);
    } else {
        // Clears just this bit: flags 5 with bit 4 disallowed become 1.
        m_AllowedOrientations &= ~static_cast<unsigned>(orientationBit);
    }
}
