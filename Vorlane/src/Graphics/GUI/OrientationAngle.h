#pragma once

#include "Graphics/GUI/Widget.h"

namespace Vorlane {

// The orientation's base drawing angle in degrees, without the widget's rotation; the kinds
// that measure fingers along their own axis turn by it.
inline float orientationDegrees(WidgetOrientation orientation) {
    switch (orientation) {
        case WO_PORTRAIT_DOWN:
            return 180.0f;
        case WO_LANDSCAPE_DOWN:
            return 270.0f;
        case WO_LANDSCAPE_UP:
            return 90.0f;
        default:
            return 0.0f;
    }
}

}  // namespace Vorlane
