#pragma once

#include "PlatformDependent/TALO13Player/ScreenManagerTALO.h"

// A 1280 x 720 window that does nothing with what the screen manager asks of it.
class FixedScreenHost : public ScreenManagerTALOHost {
public:
    int GetWindowWidth() override { return 1280; }
    int GetWindowHeight() override { return 720; }
    void SetWindowRect(int, int, int, int) override {}
    void UpdateScreenStatistics(int, int) override {}
    void ClearAndPresentBlack() override {}
};
