/*
 * Runs a text page on the helpers of CDScreen, which enter it, draw its bands, recognise its
 * messages and leave it. One flag, read from the properties, decides both which button is hidden
 * and which screen follows, so it must be set before the layout is finished.
 */
#include "Screens/Screen_Tutorial.h"

#include "ScreenTypes.h"

using namespace Vorlane;

namespace Cascadoria {

Screen_Tutorial::Screen_Tutorial()
    : CDScreen(ST_Tutorial), MessageReceiver(MC_GAME), mFromMainMenu(false), mForwardPressed(false) {}

void Screen_Tutorial::loadPropertyList(const PropertyList& properties) {
    // The key's presence is enough; its value is not read.
    if (properties.keyExists("FromMainMenu")) {
        mFromMainMenu = true;
    }
}

void Screen_Tutorial::enter() { _enterTextScreen("Screen_Tutorial", "Tutorial"); }

void Screen_Tutorial::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        return;
    }
    _textScreenLayoutBuilt();
    if (Widget* hidden = mWidgetManager->getWidget(mFromMainMenu ? WI_BACK : WI_FORWARD)) {
        hidden->setVisible(false);
    }
}

void Screen_Tutorial::update(float dt, bool) { mWidgetManager->update(dt); }

void Screen_Tutorial::draw(int pass) { _drawStandardBands(pass); }

unsigned int Screen_Tutorial::_nextScreen() const { return mFromMainMenu ? ST_WorldSelect : ST_Settings; }

void Screen_Tutorial::forwardKeyPressed() {
    if (mForwardPressed) {
        return;
    }
    mForwardPressed = true;
    // The leave itself is shared with back, so that forward and back together leave once.
    _leaveScreen(_nextScreen());
}

// Back uses the same target as forward, so on the way in from the main menu it too goes on to
// world selection.
void Screen_Tutorial::backKeyPressed() { _leaveScreen(_nextScreen()); }

void Screen_Tutorial::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    if (widgetId == WI_FORWARD) {
        forwardKeyPressed();
    } else if (widgetId == WI_BACK) {
        backKeyPressed();
    }
}

int Screen_Tutorial::messageRx(const Message& message) { return _isTextScreenMessage(message) ? 1 : 0; }

}  // namespace Cascadoria
