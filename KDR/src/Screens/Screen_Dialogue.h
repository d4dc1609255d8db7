#pragma once

#include "Screens/CDScreen.h"
#include "Screens/PopupAnimation.h"

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Vector2.h"

#include <string>
#include <vector>

namespace Cascadoria {

// The game's modal message box (screen 12): a header, a body, up to three pictures and the
// buttons of its dialogue type. It eases in, and once a button or the back key chose an
// answer it eases out, pops itself and broadcasts the answer (game message 12, 13, 14 or 63)
// with the opener's "ID"; the opener knows its answer by that ID alone.
class Screen_Dialogue : public CDScreen {
public:
    enum DialogueType { DT_OK = 0, DT_YesNo = 1, DT_YesNoLater = 2, DT_Share = 3, DT_OKSettings = 4 };

    // The closing sends nothing.
    static const int NoAnswer = -1;

    Screen_Dialogue();

    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void enter() override;
    void exit() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override { _drawAllWidgets(pass); }
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    void backKeyPressed() override;

protected:
    // Runs once the easing curve is here: the layout comes next.
    void _buildUI(void*);
    void _finishedLoadingWidgets(void* parameters) override;

    // The first answer chosen holds: later presses and the back key change nothing.
    void _close(int answerMessage);
    // Without its easing curve or its layout the dialogue has no buttons; it closes at once
    // with no answer rather than blocking input for good.
    void _abandon(const char* reason);
    void _sendAnswer();

    void _configureType(float screenWidth, float screenHeight);
    bool _showsAButton() const;
    void _showYesNo();
    void _raiseButtonRow(float screenHeight);
    void _configureShare(float screenWidth);
    void _showPictures();
    void _showPicture(int id, const Vorlane::SharedPtr<Vorlane::Texture>& texture);
    void _fitBody();
    void _showButton(int id, const std::string& text);
    // Moves the body right by a share of the screen and narrows it beside a picture.
    void _makeRoomForPicture(float shift);
    void _animate(float eased, float screenWidth, float screenHeight);

    Vorlane::Color mHeaderColor;
    int mDialogueType;
    int mAnswerMessage;
    std::vector<std::string> mTexts;
    int mDialogueID;
    bool mHasImage;
    int mImageLeftWidget;
    int mImageWidget;
    int mImageRightWidget;
    int mGlowWidget;
    Vorlane::Vector2 mPanelSize;
    PopupAnimation mAnimation;
    bool mShowShare;
    Vorlane::Vector2 mRestPosA;
    Vorlane::Vector2 mRestPosB;
    Vorlane::Vector2 mRestPos12;
    Vorlane::SharedPtr<Vorlane::Texture> mImageTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mImageLeftTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mImageRightTexture;
    std::string mYesText;
    std::string mNoText;
    std::string mLaterText;
    float mTextScale;
    // The layout loader called back; it refuses a file that is still loading.
    bool mLayoutAnswered;
};

}  // namespace Cascadoria
