#pragma once

#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"

namespace Vorlane {

class WidgetManager;

// One screen of the game on the screen stack. The stack creates it through a screen loader,
// hands it its properties, enters it, feeds it frames and input while it is on the stack,
// and exits and deletes it when it is popped or swapped out. Positions are screen pixels.
class GameScreen {
public:
    explicit GameScreen(unsigned int screenName);
    virtual ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    virtual void enter() = 0;
    // The screen is about to be deleted.
    virtual void exit() = 0;
    virtual void recreateGraphicsContext() {}
    // Another screen is being pushed above this one.
    virtual void beingStacked() {}
    // The screen above this one was popped.
    virtual void regainedTop() {}
    virtual void update(float elapsedSeconds, bool isTop) = 0;
    virtual void draw(int layer) = 0;
    // The properties given with the push or swap, before enter().
    virtual void loadPropertyList(const PropertyList& properties);
    virtual void touchDown(int touchId, Vector2 position);
    virtual void touchMoved(int touchId, Vector2 position, Vector2 previousPosition);
    virtual void touchUp(int touchId, Vector2 position);
    virtual void touchLost(int touchId);
    virtual void scrollWheelUp() {}
    virtual void scrollWheelDown() {}
    virtual void backButtonOnRemotePressed() { backKeyPressed(); }
    virtual void backKeyPressed() {}
    virtual void accelerometerChanged(float x, float y, float z);
    // False lets input through to the screen below.
    virtual bool consumesInput() { return true; }
    // 1 covering, 2 covered, 3 uncovering, 4 done.
    virtual void notifyTransitionPhaseChange(unsigned int phase);

    unsigned int getName() const { return mScreenName; }
    // Null unless the screen gives its widgets to the widget-slide transition.
    WidgetManager* getWidgetManager() const { return mWidgetManager; }

protected:
    // Set by a screen once a back press (or a one-shot button) has started its exit, so that
    // further presses are ignored; the stack never reads it.
    bool mBackKeyLatched;
    WidgetManager* mWidgetManager;

private:
    unsigned int mScreenName;
};

}  // namespace Vorlane
