/*
 * Supplies empty bodies for both widget callbacks, so events and focus changes are ignored here.
 */
#include "Graphics/GUI/WidgetManagerEventHandler.h"

namespace Vorlane {

void WidgetManagerEventHandler::handleEvent(int, const Widget::WidgetActionRet&, Widget*) {}

void WidgetManagerEventHandler::handleFocus(Widget*, FocusEvent) {}

}  // namespace Vorlane
