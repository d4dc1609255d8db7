#pragma once

#include "Math/Vector2.h"

namespace Vorlane {

class Widget;

enum FingerState : int {
    // Put down and not yet offered to the widgets.
    FINGER_NEW = 0,
    // Moved since the last update.
    FINGER_MOVED = 1,
    // A lift is completed at once, so no widget ever sees a finger in this state.
    FINGER_LIFTED = 2,
    // Processed and not moved since.
    FINGER_HELD = 3,
};

// One tracked touch. The widget manager owns it and lends it to widgets in every finger
// call; a widget may keep the pointer only while it owns the finger.
struct FingerInfo {
    int state;
    // Screen pixels.
    Vector2 curPos;
    // Where the last processed move ended; the down position at first.
    Vector2 lastPos;
    // The owner, not owned; null while no widget holds the finger.
    Widget* widget;

    FingerInfo() : state(FINGER_NEW), curPos(), lastPos(), widget(nullptr) {}
};

}  // namespace Vorlane
