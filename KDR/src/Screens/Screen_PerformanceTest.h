#pragma once

#include "Screens/CDScreen.h"

namespace Cascadoria {

// Pushed over a running level (screen 21): counts the frames of four seconds after a
// one-second warm-up, lowering the graphics level from 4 to 2 to 1 while the level runs at
// 25 frames per second or less, then stores the graphics level and target frame rate in the
// Settings table and leaves for world selection, or for the hub when even level 1 is too
// slow. It cannot be left early.
class Screen_PerformanceTest : public CDScreen {
public:
    static const int WarmUpSeconds = 1;
    static const int MeasureSeconds = 4;

    Screen_PerformanceTest();

    void enter() override;
    void exit() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void loadPropertyList(const Vorlane::PropertyList&) override {}
    void beingStacked() override {}
    void regainedTop() override {}
    void backKeyPressed() override {}

    // Frames per second of one measurement, the two longest frames left out. A hitch that
    // takes all of the time, or too few frames, gives the plain rate instead.
    static float averageRate(int frameCount, float elapsed, float longestFrame, float secondLongestFrame);

protected:
    // Render to texture decides where the test starts; tests may pretend it is missing.
    virtual bool _hasRenderToTexture() const;
    void _buildUI();
    void _finishedLoadingWidgets(void* parameters) override;
    void _trackLongestFrames(float dt);
    void _showRunningRate();
    void _decide();
    void _lowerGraphicsLevel();
    void _giveUp();
    // Sets the GPU quality of the current graphics level and rebuilds what depends on it.
    void _applyGraphicsLevel();

    float mElapsed;
    int mFrameCount;
    int mGraphicsLevel;
    bool mWarmedUp;
    bool mFinished;
    bool mWidgetsLoaded;
    float mLongestFrame;
    float mSecondLongestFrame;
};

}  // namespace Cascadoria
