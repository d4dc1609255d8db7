#pragma once

class ScreenManager;

// What only the platform the player runs on knows or does: its screen manager, the display's
// refresh rate and frame cap, the pause and focus state, its input device and the stored
// preferences. Every call is the platform's to answer; the engine reaches everything else
// directly.
class PlayerPlatform {
public:
    virtual ~PlayerPlatform() {}

    // Made during InitializeEngine, destroyed by the engine clean-up; null before and after.
    virtual void CreateScreenManager() = 0;
    virtual void DestroyScreenManager() = 0;
    virtual ScreenManager* GetScreen() = 0;

    // The display's refresh rate (0 or less when unknown) and the frame loop's target frame
    // rate (-1 when none is set).
    virtual int GetDisplayRefreshRate() = 0;
    virtual int GetTargetFrameRate() = 0;

    // 0 running, 2 paused; set directly, nobody is told.
    virtual int GetPauseState() = 0;
    virtual void SetPauseState(int state) = 0;
    virtual bool IsApplicationFocused() = 0;
    // The focus message as the platform decides to pass it on to the scripts.
    virtual void SendApplicationFocus(bool focused) = 0;

    // The input device forgets everything pending and held; its end at shutdown.
    virtual void ResetInput() = 0;
    virtual void ShutdownInput() = 0;
    virtual void SavePreferences() = 0;
};

// The player's platform; null in tools and tests that run the engine without one, where
// the platform's steps are skipped (reported once).
void SetPlayerPlatform(PlayerPlatform* platform);
PlayerPlatform* GetPlayerPlatform();
