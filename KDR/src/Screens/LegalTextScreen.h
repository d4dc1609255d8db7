#pragma once

#include "Screens/CDScreen.h"

#include "Utilities/MessageReceiver.h"

namespace Cascadoria {

// A long text in a column of label blocks that the remote's wheel scrolls, opened from the
// credits with the stack emptied; back returns there. The privacy policy and the terms of
// service are its two forms.
class LegalTextScreen : public CDScreen, public Vorlane::MessageReceiver {
public:
    enum WidgetIds { WI_BACKGROUND = 0, WI_BACK = 1, WI_FIRST_BLOCK = 2 };

    // Pixels the text moves per wheel step.
    static constexpr float ScrollStep = 72.0f;

    struct Form {
        unsigned int screenType;
        const char* className;
        const char* layoutName;
        int lastBlock;
        // How far the first block may move up from its layout place.
        float scrollRange;
    };

    explicit LegalTextScreen(const Form& form);

    void enter() override;
    void exit() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void backKeyPressed() override;
    void scrollWheelUp() override;
    void scrollWheelDown() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

    float getScrollTop() const { return mScrollTop; }

protected:
    void _finishedLoadingWidgets(void* parameters) override;

private:
    // Moves the first block to y, clamped to the scroll range, and stacks the rest under it.
    void _scrollTo(float y);

    Form mForm;
    float mScrollTop;
    // The wheel waits for the layout's first block.
    bool mHasScrollTop;
};

class Screen_Privacy : public LegalTextScreen {
public:
    Screen_Privacy();
};

class Screen_TermsOfService : public LegalTextScreen {
public:
    Screen_TermsOfService();
};

}  // namespace Cascadoria
