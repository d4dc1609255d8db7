/*
 * Measures how fast the game draws and settles its graphics settings from the result. Entering
 * picks a starting level, applies it and loads the layout; once the layout is built, each update
 * on top of the stack adds to a shared elapsed time and frame count. When the measuring time is
 * up, the deciding step stores the result and leaves, lowers the level and restarts the count, or
 * gives up. Applying a level goes through the platform's GPU quality, so the running level screen
 * must rebuild its graphics before the next count means anything.
 */
#include "Screens/Screen_PerformanceTest.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "Notifications/NotificationSingleton.h"
#include "PlayerDatabase.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Screens/ScreenManager.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"
#include "Utilities/PlatformManager.h"

#include <string>

using namespace Vorlane;
using namespace CascadoriaConstants;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

namespace {

// These ids must match the widgets of the "PerformanceTest" layout. A missing widget is skipped
// when it is looked up, and the measurement goes on without it.
const int kProgressBar = 0;
const int kStatusLabel = 1;
const int kRateLabel = 2;
const unsigned int kGraphicsPercentMessage = 71;
// At or below this average a graphics level is too slow.
const float kSlowRate = 25.0f;
// Above these the game may aim at the higher frame rate.
const float kFastAverage = 35.0f;
// Higher than the limit for the final average because the running rate still contains the longest
// frames and is only provisional.
const float kFastRunningRate = 45.0f;

// Levels without a case of their own, level 1 among them, get the lowest quality.
PlatformManager::PlatformGPUQuality gpuQualityOf(int graphicsLevel) {
    switch (graphicsLevel) {
        case 4:
            return PlatformManager::GPU_QUALITY_HIGHEST;
        case 2:
            return PlatformManager::GPU_QUALITY_MEDIUM;
        default:
            return PlatformManager::GPU_QUALITY_LOW;
    }
}

}  // namespace

Screen_PerformanceTest::Screen_PerformanceTest()
    : CDScreen(ST_PerformanceTest),
      mElapsed(0.0f),
      mFrameCount(0),
      mGraphicsLevel(4),
      mWarmedUp(false),
      mFinished(false),
      mWidgetsLoaded(false),
      mLongestFrame(0.0f),
      mSecondLongestFrame(0.0f) {}

// For example, 120 frames in 4.0 s with hitches of 0.2 s and 0.1 s give 118 / 3.7, about 31.9 per
// second, where the plain rate would be 30. Zero elapsed time gives 0 instead of a division by
// zero.
float Screen_PerformanceTest::averageRate(int frameCount, float elapsed, float longestFrame, float secondLongestFrame) {
    const float trimmed = elapsed - longestFrame - secondLongestFrame;
    if (frameCount > 2 && trimmed > 0.0f) {
        return static_cast<float>(frameCount - 2) / trimmed;
    }
    return elapsed > 0.0f ? static_cast<float>(frameCount) / elapsed : 0.0f;
}

bool Screen_PerformanceTest::_hasRenderToTexture() const { return GraphicsGL::getExtensions().hasFramebufferObject; }

void Screen_PerformanceTest::enter() {
    _broadcastScreenEnter("Screen_PerformanceTest");
    // Starting at 1 leaves no lower level to try, so a single slow measurement ends in _giveUp.
    mGraphicsLevel = _hasRenderToTexture() ? 4 : 1;
    _applyGraphicsLevel();
    _buildUI();
}

void Screen_PerformanceTest::_applyGraphicsLevel() {
    PlatformManager* platform = PlatformManager::getInstancePtr();
    // The other four platform values are passed back unchanged; only the GPU quality differs.
    platform->setPlatform(platform->getPlatformType(), platform->getDisplayType(), platform->getFormFactor(),
                          platform->getCPUQuality(), gpuQualityOf(mGraphicsLevel));
    // The quality has to be set before this, so that the level rebuilds under the new value.
    if (GameScreen* level = ScreenManager::getScreenWithName(ST_RodurTest)) {
        level->recreateGraphicsContext();
    }
    GameSettings::loadFluidTextures();
}

void Screen_PerformanceTest::_buildUI() { _loadLayout("PerformanceTest"); }

void Screen_PerformanceTest::_finishedLoadingWidgets(void* parameters) {
    mWidgetsLoaded = _layoutBuilt(parameters);
    if (!mWidgetsLoaded) {
        Logger::printf("KDR", Logger::ERROR, "Performance test: its layout did not load; the test does not run\n");
    }
}

void Screen_PerformanceTest::update(float dt, bool isTop) {
    // Time spent under another screen is not counted, so it cannot lower the average.
    if (!mWidgetsLoaded || !isTop) {
        return;
    }
    mWidgetManager->update(dt);
    if (mFinished) {
        return;
    }
    mElapsed += dt;
    ++mFrameCount;
    _trackLongestFrames(dt);
    if (!mWarmedUp) {
        if (mElapsed < static_cast<float>(WarmUpSeconds)) {
            return;
        }
        // The overshoot is dropped: a warm-up ending at 1.02 s starts the measurement at 0, not
        // 0.02. This same frame goes on to show an empty bar and a rate of 0.
        mElapsed = 0.0f;
        mFrameCount = 0;
        mWarmedUp = true;
    }
    if (Widget* bar = mWidgetManager->getWidget(kProgressBar)) {
        if (bar->getWidgetType() == WT_PROGRESS_BAR) {
            static_cast<Widget_ProgressBar*>(bar)->updateValue(mElapsed / static_cast<float>(MeasureSeconds));
        }
    }
    _showRunningRate();
    if (mElapsed >= static_cast<float>(MeasureSeconds)) {
        _decide();
    }
}

// Kept across the warm-up and every measurement.
void Screen_PerformanceTest::_trackLongestFrames(float dt) {
    if (dt <= mSecondLongestFrame) {
        return;
    }
    // With 0.05 and 0.03 held, a frame of 0.04 replaces only the 0.03, while one of 0.06 pushes
    // 0.05 down to second place.
    if (dt > mLongestFrame) {
        mSecondLongestFrame = mLongestFrame;
        mLongestFrame = dt;
    } else {
        mSecondLongestFrame = dt;
    }
}

void Screen_PerformanceTest::_showRunningRate() {
    const float rate = mFrameCount > 0 && mElapsed > 0.0f ? static_cast<float>(mFrameCount) / mElapsed : 0.0f;
    if (Widget_Label* label = _getLabel(kRateLabel)) {
        label->setText(std::to_string(static_cast<int>(rate)));
    }
    // Provisional: _decide overwrites this when the average is good enough.
    GameSettings::TargetFramerate = rate > kFastRunningRate ? 1 : 0;
}

void Screen_PerformanceTest::_decide() {
    const float average = averageRate(mFrameCount, mElapsed, mLongestFrame, mSecondLongestFrame);
    Logger::printf("KDR", Logger::INFO, "Avg framerate: [%f] Highest Frame: [%f] Second Highest Frame: [%f] \n",
                   static_cast<double>(average), static_cast<double>(mLongestFrame),
                   static_cast<double>(mSecondLongestFrame));
    if (average > kSlowRate) {
        GameSettings::TargetFramerate = average > kFastAverage ? 1 : 0;
        GameSettings::storeSetting("Graphics", mGraphicsLevel);
        GameSettings::storeSetting("TargetFramerate", GameSettings::TargetFramerate);
        _leaveAllTo(ST_WorldSelect);
        // From here update still runs the widgets but counts nothing, so a decision is not taken
        // twice.
        mFinished = true;
    } else if (mGraphicsLevel > 1) {
        _lowerGraphicsLevel();
    } else {
        _giveUp();
    }
}

void Screen_PerformanceTest::_lowerGraphicsLevel() {
    // Goes from 4 to 2, then from 2 to 1. The warm-up is not repeated, since mWarmedUp stays set.
    --mGraphicsLevel;
    // Level 3 has nothing of its own to offer.
    if (mGraphicsLevel == 3) {
        --mGraphicsLevel;
    }
    _applyGraphicsLevel();
    mElapsed = 0.0f;
    mFrameCount = 0;
    if (Widget_Label* status = _getLabel(kStatusLabel)) {
        status->setText(TextManager::getString(mGraphicsLevel == 2 ? "FRAMERATE_CHECK_1" : "FRAMERATE_CHECK_2"));
    }
}

void Screen_PerformanceTest::_giveUp() {
    // Stores 0, a value below the levels the test itself tries, and leaves the TargetFramerate
    // setting unstored.
    GameSettings::storeSetting("Graphics", 0);
    Message percent(MC_GAME, kGraphicsPercentMessage);
    percent.mProperties.setValueForKey("percent", Property(0.75f));
    BroadcastManager::getInstancePtr()->messageTx(percent);
    _leaveAllTo(ST_Hub);
    mFinished = true;
    NotificationSingleton::getInstancePtr()->buildNotifications();
}

// Every pass: the widgets are drawn once per draw layer of the game.
void Screen_PerformanceTest::draw(int) {
    _beginScreenDraw();
    mWidgetManager->drawAll(mSpriteBatch);
    mSpriteBatch.flush();
}

}  // namespace Cascadoria
