#pragma once

#include "Screens/CDScreen.h"
#include "Screens/PopupAnimation.h"

#include "Math/Color.h"
#include "Math/Vector2.h"

#include <string>

namespace Cascadoria {

// A notice over the whole screen (screen 22): a text panel with an optional picture or
// background picture and a close button, or, in its full-screen form, a picture filling the
// screen with a title above and two texts on it. It eases in and, closed by its button or the
// back key, eases out and pops itself. It answers nothing.
class Screen_FullScreenAlert : public CDScreen {
public:
    Screen_FullScreenAlert();

    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void enter() override;
    void exit() override {}
    void regainedTop() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override { _drawAllWidgets(pass); }
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    // Closes once; the close button comes here too.
    void backKeyPressed() override;

protected:
    void _buildUI(void*);
    void _finishedLoadingWidgets(void* parameters) override;
    void _layOutFullScreen(const Vorlane::Vector2& screen);
    void _fitText(const Vorlane::Vector2& screen);
    void _addTitle(const Vorlane::Vector2& screen);
    void _animate(const Vorlane::Vector2& screen);

    // Not owned: widgets of the layout, null when it lacks them.
    Vorlane::Widget_Label* mBackgroundWidget;
    Vorlane::Widget_Label* mTextWidget;
    Vorlane::Widget* mCloseWidget;
    std::string mText;
    std::string mText1;
    std::string mText2;
    std::string mImage;
    std::string mBGImage;
    bool mImageFullScreen;
    float mImageAspectRatio;
    PopupAnimation mAnimation;
    Vorlane::Color mTextColor;
    float mTextAngle;
    Vorlane::Vector2 mCloseRestPos;
    Vorlane::Vector2 mTitleRestPos;
    float mTextScale;
    bool mBackPressed;
};

}  // namespace Cascadoria
