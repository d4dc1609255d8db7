/*
 * Slides the widgets themselves off the screen and brings the next screens' widgets in, without a
 * covering picture. A map holds the travel time left for each widget, and a box as large as the
 * screen and all widgets sweeps across to start those whose position it reaches. Update moves the
 * box, starts widgets and then moves them, in that order. After the cover is reported the map is
 * filled again from the screens then on the stack, and those widgets are shifted out before they
 * travel back.
 */
#include "Screens/Transition_Widget_Slide.h"

#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Math/MathHelpers.h"
#include "Screens/GameScreen.h"
#include "Screens/ScreenManager.h"
#include "Utilities/Logger.h"

#include <algorithm>

namespace Vorlane {

namespace {

// Marks a widget the box has not reached. It is below zero so that the movement step skips it,
// while 0 means arrived.
const float kWaiting = -1.0f;
// Widget ids are looked up one by one up to the highest: a setting beyond this is no id.
const int kMostWidgetIds = 65536;

}  // namespace

Transition_Widget_Slide::Transition_Widget_Slide()
    : mInDirection(0.0f, 1.0f),
      mOutDirection(0.0f, -1.0f),
      mHighestWidgetIndex(-1),
      mNumScreens(-1),
      mStagger(true),
      mIntro(true),
      mOutroStarted(false) {}

void Transition_Widget_Slide::setup(float duration) {
    _resetTiming(duration);
    mOutroStarted = false;
    mHighestWidgetIndex = -1;
    mNumScreens = -1;
    mInDirection = Vector2(0.0f, 1.0f);
    mOutDirection = Vector2(0.0f, -1.0f);
    // Must be set before the widgets are gathered, since it decides where the sweep box starts.
    mIntro = true;
    mStagger = true;
    // Without properties the outgoing widgets are gathered here, or the first half would
    // move nothing.
    _populateWidgetManagerMap();
}

void Transition_Widget_Slide::setup(float duration, const PropertyList& properties) {
    Transition::setup(duration, properties);
    if (properties.keyExists(tk_highestWidgetIndex)) {
        int highest = properties[tk_highestWidgetIndex].asInt();
        // Negative values pass, as the setting can just raise a manager's own highest id, not
        // lower it.
        if (highest <= kMostWidgetIds) {
            mHighestWidgetIndex = highest;
        } else {
            Logger::printf("Vorlane", Logger::ERROR,
                           "Transition_Widget_Slide - highestWidgetIndex [%d] is no widget id; looking up to %d\n",
                           highest, mHighestWidgetIndex);
        }
    }
    if (properties.keyExists(tk_numScreensInStack)) {
        mNumScreens = properties[tk_numScreensInStack].asInt();
    }
    if (properties.keyExists(tk_slideDirection)) {
        // The general direction sets both halves, the second as its opposite: (1, 0) gives (-1, 0)
        // for the way in. The two specific keys follow so that they can override it.
        mInDirection = properties[tk_slideDirection].asVector2();
        mOutDirection = mInDirection * -1.0f;
    }
    if (properties.keyExists(tk_slideDirectionIn)) {
        mInDirection = properties[tk_slideDirectionIn].asVector2();
    }
    if (properties.keyExists(tk_slideDirectionOut)) {
        mOutDirection = properties[tk_slideDirectionOut].asVector2();
    }
    _readFlag(properties, tk_slideStagger, mStagger);
    _readFlag(properties, tk_widgetSlideIn, mInFlag);
    _readFlag(properties, tk_widgetSlideOut, mOutFlag);
    if (mInFlag) {
        _populateWidgetManagerMap();
    } else {
        // The step that completes the cover moves mapped widgets without looking at this flag, so
        // an empty map is what keeps them still.
        mWidgetMap.clear();
    }
    _moveCurrentTo(mInPosition);
}

// Fills the map with plain widget pointers, so a widget must stay alive as long as updates can
// still move it. The box grows to hold every widget gathered and then sets the positions of the
// sweep.
void Transition_Widget_Slide::_populateWidgetManagerMap() {
    mWidgetMap.clear();
    AABB box;
    int screens = static_cast<int>(ScreenManager::getScreenCount());
    // The setting counts screens below the top one. With 5 screens on the stack, 2 gives first
    // index 2 and so screens 4, 3 and 2; the default of -1 is clamped to index 4, the top screen
    // alone. An empty stack skips the loop.
    int first = clampi(screens - mNumScreens - 1, 0, std::max(screens - 1, 0));
    for (int index = screens - 1; index >= first; --index) {
        WidgetManager* manager = ScreenManager::getScreenAt(index)->getWidgetManager();
        if (!manager) {
            continue;
        }
        int highest = std::max(manager->getHighestWidgetIndex(), mHighestWidgetIndex);
        for (int id = 0; id <= highest; ++id) {
            Widget* widget = manager->getWidget(id);
            if (widget && widget->getWidgetType() != WT_GROUP) {
                mWidgetMap[widget] = kWaiting;
                box.expandToInclude(widget->getAABB());
            }
        }
    }
    _setPositionsByDirection(box);
}

// Widens the box to the whole screen, so the widgets and the sweep share one travel distance. With
// all widgets inside an 800 by 600 screen and direction (0, 1), the centre is (400, 300) and the
// in position (400, 900), one full box away.
void Transition_Widget_Slide::_setPositionsByDirection(AABB box) {
    box.expandToInclude(Vector2(0.0f, 0.0f));
    box.expandToInclude(ScreenCoord::getScreenResolution());
    Vector2 size = box.getSize();
    Vector2 centre = box.getCenter();
    mInPosition = centre + size * mInDirection;
    mOutPosition = centre + size * mOutDirection;
    mRestPosition = centre;
    mCurrentPosition = mIntro ? mInPosition : mRestPosition;
    mSweepBox = AABB(mCurrentPosition - size * 0.5f, mCurrentPosition + size * 0.5f);
}

// Shifts the sweep box by the same amount as the position, keeping whatever distance there is
// between them.
void Transition_Widget_Slide::_moveCurrentTo(const Vector2& position) {
    Vector2 delta = position - mCurrentPosition;
    mCurrentPosition = position;
    mSweepBox.min += delta;
    mSweepBox.max += delta;
}

// A staggered widget gets a quarter of the duration, because the sweep that starts it takes up to
// another quarter. At 2 seconds the last one starts at 0.5 and arrives at 1.0.
float Transition_Widget_Slide::_moveTime() const { return mDuration / 4.0f * (mStagger ? 1.0f : 2.0f); }

void Transition_Widget_Slide::_findWidgetsInAABB() {
    for (auto& entry : mWidgetMap) {
        if (entry.second == kWaiting && mSweepBox.contains(entry.first->getWorldPosition())) {
            entry.second = _moveTime();
        }
    }
}

// The path is read by time left, so a widget starts at "to" and ends at "from": in the first half
// it leaves rest for the in position, in the second it returns from the out position to rest.
// Applying the difference between two points on the path adds up to the full distance and leaves
// the widget's own position otherwise intact.
void Transition_Widget_Slide::_updateWidgetManagers(float dt) {
    float moveTime = _moveTime();
    const Vector2& from = mIntro ? mInPosition : mRestPosition;
    const Vector2& to = mIntro ? mRestPosition : mOutPosition;
    auto path = [&](float left) {
        float fraction = moveTime > 0.0f ? clampf(left / moveTime, 0.0f, 1.0f) : 0.0f;
        return from.slerp(to, fraction);
    };
    for (auto& entry : mWidgetMap) {
        if (entry.second <= 0.0f) {
            continue;
        }
        Vector2 before = path(entry.second);
        // Stopping at exactly 0 lands the widget on the end of its path and excludes it from later
        // steps.
        entry.second = std::max(entry.second - dt, 0.0f);
        entry.first->applyPositionOffset(path(entry.second) - before);
    }
}

void Transition_Widget_Slide::_offsetWidgetManagers(const Vector2& delta) {
    for (auto& entry : mWidgetMap) {
        entry.first->applyPositionOffset(delta);
    }
}

unsigned int Transition_Widget_Slide::update(float elapsedSeconds) {
    mElapsedTime += elapsedSeconds;
    float t = mElapsedTime;
    float half = mDuration / 2.0f;
    float quarter = mDuration / 4.0f;
    // Progress over one quarter of the duration. A zero duration counts as complete instead of
    // dividing by zero.
    auto fraction = [&](float value) { return quarter > 0.0f ? clampf(value / quarter, 0.0f, 1.0f) : 1.0f; };
    if (t < half) {
        if (mInFlag) {
            _moveCurrentTo(mInPosition.slerp(mRestPosition, fraction(t)));
            mFontColor = mFontStartColor.lerp(mFontTargetColor, fraction(t - quarter));
            _findWidgetsInAABB();
            _updateWidgetManagers(elapsedSeconds);
        }
        return PHASE_COVERING;
    }
    if (!mCovered) {
        _moveCurrentTo(mRestPosition);
        _findWidgetsInAABB();
        _updateWidgetManagers(elapsedSeconds);
        // The first call past the middle still reports covering, and the cover is announced on the
        // next one.
        if (!mFullCover) {
            mFullCover = true;
            return PHASE_COVERING;
        }
        // Switched before the outro gathers its widgets, as both the box's start and the widgets'
        // paths depend on it.
        mIntro = false;
        mCovered = true;
        return PHASE_COVERED;
    }
    if (t < mDuration + mPauseLength) {
        if (mOutFlag) {
            if (!mOutroStarted) {
                _startOutro();
            }
            // Stays at 0 during the pause. With a duration of 2 and a pause of 1, the box sweeps
            // from 2.0 to 2.5 and staggered widgets have until 3.0 to arrive.
            float progress = fraction(t - half - mPauseLength);
            _moveCurrentTo(mRestPosition.slerp(mOutPosition, progress));
            mFontColor = mFontTargetColor.lerp(mFontStartColor, progress);
            _findWidgetsInAABB();
            _updateWidgetManagers(elapsedSeconds);
        }
        return PHASE_UNCOVERING;
    }
    if (mOutFlag) {
        _moveCurrentTo(mOutPosition);
        _findWidgetsInAABB();
        _updateWidgetManagers(elapsedSeconds);
    }
    return PHASE_DONE;
}

void Transition_Widget_Slide::_startOutro() {
    // The screens now on the stack, after the stack applied its changes under cover.
    _populateWidgetManagerMap();
    if (!mStagger) {
        // Every offset widget lies in the box centred on the out position: all start at once.
        Vector2 half = mSweepBox.getSize() * 0.5f;
        mSweepBox = AABB(mOutPosition - half, mOutPosition + half);
    }
    // Follows the gathering, which has to measure the widgets at their resting places.
    _offsetWidgetManagers(mOutPosition - mRestPosition);
    mOutroStarted = true;
}

// Paints no quad of its own; the effect lies in the offsets given to the widgets.
void Transition_Widget_Slide::draw() {
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _startDrawing();
    _finishDrawing();
}

}  // namespace Vorlane
