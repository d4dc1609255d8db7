#include "Screens/Screen_Tutorial.h"

#include "GameConstants.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_Label.h"

using namespace Vorlane;

namespace Cascadoria {

namespace {

const unsigned int kTextScreenEnterMessage = 15;
const unsigned int kLayoutLoadedMessage = 17;
const int kInformationMusic = 1;

}  // namespace

Screen_Tutorial::Screen_Tutorial()
    : CDScreen(ST_Tutorial), MessageReceiver(MC_GAME), mFromMainMenu(false), mForwardPressed(false) {}

void Screen_Tutorial::loadPropertyList(const PropertyList& properties) {
    if (properties.keyExists("FromMainMenu")) {
        mFromMainMenu = true;
    }
}

void Screen_Tutorial::enter() {
    _broadcastScreenEnter("Screen_Tutorial");
    _broadcastGameMessage(kTextScreenEnterMessage);
    _loadLayout("Tutorial");
    _playScreenMusic(kInformationMusic);
}

void Screen_Tutorial::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        return;
    }
    _broadcastGameMessage(kLayoutLoadedMessage);
    if (Widget_Label* background = _getLabel(WI_BACKGROUND)) {
        background->setTileAnimation(CascadoriaConstants::TILE_SPEED);
    }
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
