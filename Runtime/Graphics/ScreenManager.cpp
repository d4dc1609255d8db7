#include "Runtime/Graphics/ScreenManager.h"

void ScreenManager::Update() {
    if (m_ResolutionPending) {
        m_ResolutionPending = false;
        RequestResolution(m_RequestedResolution.width, m_RequestedResolution.height, m_RequestedFullScreen,
                          m_RequestedResolution.refreshRate);
    }
    if (m_LockPending) {
        m_LockPending = false;
        SetLockCursor(m_RequestedLock);
    }
}

bool ScreenManager::RequestResolution(int width, int height, bool fullscreen, int) {
    m_Width = width;
    m_Height = height;
    m_IsFullScreen = fullscreen;
    return true;
}

Resolution ScreenManager::GetCurrentResolution() const {
    Resolution current;
    current.width = GetWidth();
    current.height = GetHeight();
    return current;
}

void ScreenManager::SetIsFocused(bool focused) {
    m_IsFocused = focused;
    m_CursorVisible = GetShowCursor();
}

void ScreenManager::SetRequestedResolution(int width, int height, bool fullscreen, int refreshRate) {
    m_RequestedResolution.width = width;
    m_RequestedResolution.height = height;
    m_RequestedResolution.refreshRate = refreshRate;
    m_RequestedFullScreen = fullscreen;
    m_ResolutionPending = true;
}

void ScreenManager::SetRequestedLockCursor(bool lock) {
    m_RequestedLock = lock;
    m_LockPending = true;
}

void ScreenManager::SetAllowCursorLock(bool allow) {
    m_AllowCursorLock = allow;
    if (!allow) {
        SetLockCursor(false);
    }
}
