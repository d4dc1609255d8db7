#pragma once

#include "Runtime/Graphics/ScreenManager.h"

// What the TV screen manager reaches in the graphics layers around it.
class ScreenManagerTALOHost {
public:
    virtual ~ScreenManagerTALOHost() {}
    // The render manager's window rectangle.
    virtual int GetWindowWidth() = 0;
    virtual int GetWindowHeight() = 0;
    virtual void SetWindowRect(int x, int y, int width, int height) = 0;
    // Updates the graphics device's screen statistics, when there is a device.
    virtual void UpdateScreenStatistics(int width, int height) = 0;
    // The graphics device clears to opaque black and presents the frame.
    virtual void ClearAndPresentBlack() = 0;
};

// The TV edition of the screen manager: one fixed full screen whose size is the render
// window's; resolution requests resize that window and are kept in the preferences.
class ScreenManagerTALO : public ScreenManager {
public:
    explicit ScreenManagerTALO(ScreenManagerTALOHost& host) : m_Host(host) {}

    bool RequestResolution(int width, int height, bool fullscreen, int refreshRate) override;
    Resolution GetCurrentResolution() const override;
    int GetSleepTimeout() const override { return 0; }
    void SetSleepTimeout(int) override {}
    int GetWidth() const override { return m_Host.GetWindowWidth(); }
    int GetHeight() const override { return m_Host.GetWindowHeight(); }
    void SetScreenOrientation(int) override {}
    // 5 asks for automatic rotation and is only stored.
    void RequestOrientation(int orientation) override;
    int GetRequestedOrientation() const { return m_RequestedOrientation; }

    // Blanks both buffers, then switches the TV's 3D output: 0 off, 1 and 3 on.
    void SetStereo3DMode(int mode);

private:
    ScreenManagerTALOHost& m_Host;
};

// The process's screen manager, made by the engine's initialisation; null before.
ScreenManagerTALO* GetScreenManagerPtr();
void SetScreenManager(ScreenManagerTALO* manager);
ScreenManagerTALO& GetScreenManager();

// Installs the TV's blank custom cursor, "blank.png" beside the program.
bool SetBlankCursor();
