#pragma once

#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "Screens/Transition.h"

#include <map>

namespace Vorlane {

class Widget;

// Kind 5: covers nothing; it moves the widgets of the screens themselves. In the first half
// a box sweeps over the outgoing screens' widgets and slides each off as it reaches it; in
// the second half, once the stack has applied its changes, the incoming screens' widgets are
// moved off at once and slid back into place the same way. Directions are in units of the
// box that holds the widgets and the screen: by default out downwards and in from above. It
// draws only its caption. Screens take part by publishing their widget manager.
class Transition_Widget_Slide : public Transition {
public:
    Transition_Widget_Slide();

    void setup(float duration) override;
    void setup(float duration, const PropertyList& properties) override;
    unsigned int update(float elapsedSeconds) override;
    void draw() override;

    // Pixels.
    const Vector2& getInPosition() const { return mInPosition; }
    const Vector2& getRestPosition() const { return mRestPosition; }
    const Vector2& getOutPosition() const { return mOutPosition; }
    const Vector2& getCurrentPosition() const { return mCurrentPosition; }
    const Vector2& getInDirection() const { return mInDirection; }
    const Vector2& getOutDirection() const { return mOutDirection; }
    const AABB& getSweepBox() const { return mSweepBox; }
    bool getStagger() const { return mStagger; }
    // The widgets being moved: -1 waiting for the sweep, else the seconds of movement left.
    const std::map<Widget*, float>& getWidgetMap() const { return mWidgetMap; }

private:
    void _populateWidgetManagerMap();
    void _setPositionsByDirection(AABB box);
    void _findWidgetsInAABB();
    void _updateWidgetManagers(float dt);
    void _offsetWidgetManagers(const Vector2& delta);
    // Gathers the incoming widgets and puts them off at once.
    void _startOutro();
    // Moves the current position and the sweep box with it.
    void _moveCurrentTo(const Vector2& position);
    // Seconds each widget takes: a quarter of the duration, half without the stagger.
    float _moveTime() const;

    Vector2 mInPosition;
    Vector2 mRestPosition;
    Vector2 mOutPosition;
    Vector2 mCurrentPosition;
    Vector2 mInDirection;
    Vector2 mOutDirection;
    AABB mSweepBox;
    int mHighestWidgetIndex;
    int mNumScreens;
    bool mStagger;
    bool mIntro;
    bool mOutroStarted;
    std::map<Widget*, float> mWidgetMap;
};

}  // namespace Vorlane
