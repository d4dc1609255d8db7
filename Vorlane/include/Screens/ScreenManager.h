#pragma once

#include "Math/Vector2.h"
#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <map>
#include <vector>

namespace Vorlane {

class GameScreen;
class Transition;

// Handed to a screen loader: a loader that knows the name stores a new screen in result (the
// stack takes it over); one that does not stores null.
struct ScreenLoaderParameters {
    unsigned int screenName;
    GameScreen* result;
};

// The process-wide screen stack. The frame loop updates and draws it once a frame and the TV
// callbacks hand it input. Game code never changes the stack at once: it queues pushes, swaps
// and pops and releases them, either plainly (applied at the next update) or through screen
// transitions (applied once the first transition has covered the display). The stack owns
// its screens and the transitions it starts. Loop thread only.
class ScreenManager {
public:
    // Bits of a draw: 1 the screens, 2 the pre-draw callback, 4 the post-draw callback,
    // 8 the transitions; the frame loop draws 15.
    typedef unsigned int DrawMode;
    static const DrawMode DrawScreens = 1;
    static const DrawMode DrawPreCallback = 2;
    static const DrawMode DrawPostCallback = 4;
    static const DrawMode DrawTransitions = 8;
    static const DrawMode DrawAll = 15;

    // 0 releases the queued operations to the next update; anything else holds them.
    typedef unsigned int ScreenChangeMethod;

    // One queued operation.
    struct ScreenOperationDetails {
        enum Kind { Push = 0, Swap = 1, Pop = 2 };
        int kind;
        // Screens to pop; 1 for everything but a pop of all screens.
        unsigned int count;
        unsigned int screenName;
        PropertyList properties;
    };

    // Handed to the first-responder callback; setting consumed keeps the event from the screens.
    struct TouchFirstResponderParamameters {
        int eventType;  // 0 down, 1 moved, 2 up, 3 wheel up, 4 wheel down, 5 back button
        Vector2 position;          // pixels; (0, 0) for the wheel and the back button
        Vector2 previousPosition;  // pixels, moves only
        int touchId;
        bool consumed;
    };

    // Loaders are asked in ascending priority, equal ones in the order added.
    static void addScreenLoader(CallbackPtr loader, unsigned int priority);
    // The first entry, in priority order, holding this very callback.
    static void removeScreenLoader(CallbackPtr loader);

    static void setDrawLayerCount(unsigned int count);
    // The update callbacks get a pointer to the float frame time, the draw ones null.
    static void setPreUpdateCallback(CallbackPtr callback);
    static void setPostUpdateCallback(CallbackPtr callback);
    static void setPreDrawCallback(CallbackPtr callback);
    static void setPostDrawCallback(CallbackPtr callback);
    static void setTouchFirstResponderCallback(CallbackPtr callback);

    static void beginScreenChanges(ScreenChangeMethod method);
    // Pushes and swaps are dropped while no screen loader is registered.
    static void pushScreen(unsigned int screenName);
    static void pushScreen(unsigned int screenName, const PropertyList& properties);
    static void swapScreen(unsigned int screenName);
    static void swapScreen(unsigned int screenName, const PropertyList& properties);
    static void popScreen();
    // Pops as many screens as the stack holds now.
    static void popAllScreens();

    // Applies the queue at the next update.
    static void commitScreenChanges();
    // Starts one transition per kind; the first releases the queue once it covers the display.
    // When no kind gives a transition, the queue is released at once instead.
    static void commitScreenChanges(unsigned int kind, float duration);
    static void commitScreenChanges(unsigned int kind, float duration, const PropertyList& properties);
    static void commitScreenChanges(std::vector<unsigned int> kinds, float duration);
    static void commitScreenChanges(std::vector<unsigned int> kinds, float duration, const PropertyList& properties);

    static void update(float elapsedSeconds);
    static void draw(DrawMode mode);

    // Positions are fractions of the screen, scaled here by the screen resolution.
    static void touchDown(int touchId, Vector2 position);
    static void touchMoved(int touchId, Vector2 position, Vector2 previousPosition);
    static void touchUp(int touchId, Vector2 position);
    static void touchLost(int touchId);
    static void scrollWheelUp();
    static void scrollWheelDown();
    static void backButtonOnRemotePressed();
    static void accelerometerChanged(float x, float y, float z);
    // The top screen gets backKeyPressed() at the start of the next update.
    static void deferBackKeyPressed();

    static GameScreen* peekTop();
    static unsigned int getScreenCount();
    // 0 is the bottom screen.
    static GameScreen* getScreenAt(int index);
    // The lowest screen of that name; null when none.
    static GameScreen* getScreenWithName(unsigned int screenName);
    static bool isTransitioning();

    static void recreateGraphicsContext();
    // Exits and deletes every screen (top first) and every transition, and forgets the queue;
    // loaders, callbacks and the layer count stay.
    static void shutdown();

private:
    static bool _offerToFirstResponder(int eventType, Vector2 position, Vector2 previousPosition, int touchId);
    static void _queue(int kind, unsigned int count, unsigned int screenName, const PropertyList& properties);
    static void _commitWithTransitions(const std::vector<unsigned int>& kinds, float duration,
                                       const PropertyList* properties);
    static void _updateTransitions(float elapsedSeconds);
    static void _flushScreenChanges();
    static GameScreen* _loadScreen(unsigned int screenName);
    static void _pushScreen(GameScreen* screen);
    static void _popScreen();
    static void _swapScreen(GameScreen* screen);
    static void _deleteTop();

    static std::vector<GameScreen*> mScreenStack;
    static std::vector<ScreenOperationDetails> mPrepList;
    static ScreenChangeMethod mFlushMethod;
    static std::multimap<unsigned int, CallbackPtr> mLoaderFunctions;
    static std::vector<Transition*> mTransitions;
    static unsigned int mCurrentTransitionPhase;
    // A commit waits for a transition to cover the display.
    static bool mAwaitingCover;
    static unsigned int mLayerCount;
    static CallbackPtr mPreUpdateCallback;
    static CallbackPtr mPostUpdateCallback;
    static CallbackPtr mPreDrawCallback;
    static CallbackPtr mPostDrawCallback;
    static CallbackPtr mTouchFirstResponderCallback;
    static bool mBackKeyPressed;
};

}  // namespace Vorlane
