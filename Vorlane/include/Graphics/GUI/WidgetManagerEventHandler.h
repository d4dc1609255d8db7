#pragma once

#include "Graphics/GUI/Widget.h"

namespace Vorlane {

// What happened to a finger, as the widget manager tells the screen.
enum FocusEvent : int {
    // A widget took a new finger on its down.
    FE_DOWN = 0,
    // A widget took a finger that moved onto it.
    FE_ENTERED = 1,
    // The owner let go of a finger that moved or stayed outside it.
    FE_LEFT = 2,
    // The owner let go of a finger that moved inside it.
    FE_MOVED = 3,
    // The owner let go of a finger that stayed inside it.
    FE_STAYED = 4,
    // The owner received the finger's lift.
    FE_UP = 5,
    // Another widget took the finger from its owner.
    FE_LOST = 6,
};

// The receiver of a widget manager's reports, normally the screen that owns the manager.
// Nobody deletes a screen through this interface, hence no virtual destructor.
class WidgetManagerEventHandler {
public:
    WidgetManagerEventHandler() {}

    // A widget reported a result from its update; the widget id is its name as a number.
    virtual void handleEvent(int widgetId, const Widget::WidgetActionRet& ret, Widget* widget);
    virtual void handleFocus(Widget* widget, FocusEvent event);

protected:
    ~WidgetManagerEventHandler() {}
};

}  // namespace Vorlane
