#pragma once

#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <map>

namespace Vorlane {

// The process-wide screen stack: the frame loop steps and draws it, the TV callbacks hand it
// input. This first form has no screens yet: it holds the loaders, the layer count and the
// frame and first-responder callbacks, and routes input to the first responder only.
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

    // Handed to the first-responder callback; setting consumed keeps the event from the screens.
    struct TouchFirstResponderParamameters {
        int eventType;  // 0 down, 1 moved, 2 up, 3 wheel up, 4 wheel down, 5 back button
        Vector2 position;          // pixels; (0, 0) for the wheel and the back button
        Vector2 previousPosition;  // pixels, moves only
        int touchId;
        bool consumed;
    };

    static void update(float dt);
    static void draw(DrawMode mode);

    // Positions are fractions of the screen, scaled here by the screen resolution.
    static void touchDown(int finger, Vector2 position);
    static void touchUp(int finger, Vector2 position);
    static void touchMoved(int finger, Vector2 position, Vector2 previousPosition);
    static void scrollWheelUp();
    static void scrollWheelDown();
    static void backButtonOnRemotePressed();

    // Releases the queued screen changes to the next update.
    static void commitScreenChanges();
    // Screens are asked of the loaders in ascending priority, equal ones in the order added.
    static void addScreenLoader(CallbackPtr loader, unsigned int priority);
    static void setDrawLayerCount(unsigned int count);

    // The post-update callback gets a pointer to the float frame time, the post-draw one null.
    static void setPostUpdateCallback(CallbackPtr callback);
    static void setPostDrawCallback(CallbackPtr callback);
    static void setTouchFirstResponderCallback(CallbackPtr callback);

private:
    // False when the first responder consumed the event.
    static bool _offerToFirstResponder(int eventType, Vector2 position, Vector2 previousPosition, int touchId);

    static std::multimap<unsigned int, CallbackPtr> mLoaderFunctions;
    static unsigned int mFlushMethod;
    static unsigned int mLayerCount;
    static CallbackPtr mPostUpdateCallback;
    static CallbackPtr mPostDrawCallback;
    static CallbackPtr mTouchFirstResponderCallback;
};

}  // namespace Vorlane
