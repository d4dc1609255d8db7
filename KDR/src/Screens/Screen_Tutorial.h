#pragma once

#include "Screens/CDScreen.h"

#include "Utilities/MessageReceiver.h"

namespace Cascadoria {

// The how-to-play page. Reached with the stack emptied, either from the main menu on the
// first play ("FromMainMenu": going on leads to world selection) or from the settings (back
// leads there again); only the button that fits the way in is shown.
class Screen_Tutorial : public CDScreen, public Vorlane::MessageReceiver {
public:
    enum WidgetIds { WI_BACKGROUND = 0, WI_FORWARD = 1, WI_BACK = 3 };

    Screen_Tutorial();

    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void enter() override;
    void exit() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void backKeyPressed() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

    void forwardKeyPressed();

    bool isFromMainMenu() const { return mFromMainMenu; }

protected:
    void _finishedLoadingWidgets(void* parameters) override;

private:
    unsigned int _nextScreen() const;

    bool mFromMainMenu;
    bool mForwardPressed;
};

}  // namespace Cascadoria
