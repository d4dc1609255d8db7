/*
 * Shows a long text as a column of label blocks and moves the column with the wheel. The layout
 * loaded from enter reports to _finishedLoadingWidgets, which records the first block's layout
 * position as the upper stop. Each wheel step then takes the first block's current height, adds or
 * subtracts a step, and _scrollTo clamps the result and restacks the other blocks below. Until the
 * stop is recorded, _scrollTo does nothing.
 */
#include "Screens/LegalTextScreen.h"

#include "ScreenTypes.h"

#include <algorithm>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const LegalTextScreen::Form kPrivacy = {ST_Privacy, "Screen_Privacy", "Privacy", 6, 5120.0f - 512.0f};
const LegalTextScreen::Form kTermsOfService = {ST_TermsOfService, "Screen_TermsOfService", "TermsOfService", 8,
                                               7168.0f - 512.0f};

}  // namespace

LegalTextScreen::LegalTextScreen(const Form& form)
    : CDScreen(form.screenType), MessageReceiver(MC_GAME), mForm(form), mScrollTop(0.0f), mHasScrollTop(false) {}

void LegalTextScreen::enter() { _enterTextScreen(mForm.className, mForm.layoutName); }

void LegalTextScreen::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        return;
    }
    _textScreenLayoutBuilt();
    if (Widget* first = mWidgetManager->getWidget(WI_FIRST_BLOCK)) {
        mScrollTop = first->getLocalPosition().y;
        mHasScrollTop = true;
    }
}

void LegalTextScreen::update(float dt, bool) { mWidgetManager->update(dt); }

void LegalTextScreen::draw(int pass) { _drawStandardBands(pass); }

void LegalTextScreen::backKeyPressed() { _leaveScreen(ST_Credits); }

void LegalTextScreen::scrollWheelUp() {
    if (Widget* first = mWidgetManager->getWidget(WI_FIRST_BLOCK)) {
        _scrollTo(first->getLocalPosition().y + ScrollStep);
    }
}

void LegalTextScreen::scrollWheelDown() {
    if (Widget* first = mWidgetManager->getWidget(WI_FIRST_BLOCK)) {
        _scrollTo(first->getLocalPosition().y - ScrollStep);
    }
}

void LegalTextScreen::_scrollTo(float y) {
    if (!mHasScrollTop) {
        return;
    }
    // Heights grow downwards, so the layout place is the largest value and scrolling down
    // subtracts. With a top of 600 and a range of 4608, the first block stays between -4008 and
    // 600.
    y = std::clamp(y, mScrollTop - mForm.scrollRange, mScrollTop);
    Widget* previous = mWidgetManager->getWidget(WI_FIRST_BLOCK);
    const float x = previous->getLocalPosition().x;
    previous->setLocalPosition(Vector2(x, y));
    for (int id = WI_FIRST_BLOCK + 1; id <= mForm.lastBlock; ++id) {
        Widget* block = mWidgetManager->getWidget(id);
        // A missing block leaves no gap, since the next one is stacked under the last block found.
        if (!block) {
            continue;
        }
        // Positions are block centres: a block at 600 and 1000 high puts the next, 400 high, at
        // 600 + 500 + 200 = 1300.
        const float below = previous->getLocalPosition().y + previous->getSize().y * 0.5f + block->getSize().y * 0.5f;
        block->setLocalPosition(Vector2(x, below));
        previous = block;
    }
}

void LegalTextScreen::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    if (widgetId == WI_BACK) {
        backKeyPressed();
    }
}

int LegalTextScreen::messageRx(const Message& message) { return _isTextScreenMessage(message) ? 1 : 0; }

Screen_Privacy::Screen_Privacy() : LegalTextScreen(kPrivacy) {}

Screen_TermsOfService::Screen_TermsOfService() : LegalTextScreen(kTermsOfService) {}

}  // namespace Cascadoria
