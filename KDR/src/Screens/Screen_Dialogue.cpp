/*
 * Shows a popup with texts, pictures and buttons, and broadcasts the chosen answer after it has
 * slid out. The values from loadPropertyList must be in place before the layout is built. From
 * enter the work runs as a chain: the easing curve is requested, its callback loads the layout,
 * and _finishedLoadingWidgets sets up the widgets for the dialogue type and starts the entry.
 * Buttons and the back key meet in _close, which stores the answer and starts the closing; update
 * sends it when that ends. Failures in the chain go through _abandon, which closes without an
 * answer.
 */
#include "Screens/Screen_Dialogue.h"

#include "GameSettings.h"

#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Screens/ScreenTrace.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <algorithm>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// The answer follows the widget, whatever the dialogue type.
const struct {
    // handleEvent looks up a tapped widget here, and _showsAButton uses the same rows to decide
    // whether the dialogue can be answered at all. A button without a row would do nothing and
    // would not count.
    int widget;
    int answer;
} kButtonAnswers[] = {{10, 12}, {11, 13}, {12, 14}, {13, 63}, {14, Screen_Dialogue::NoAnswer}};

// Has to equal the answer of widget 13 in the table above, or _sendAnswer would leave out the
// message text.
const unsigned int kShareAnswer = 63;
const int kHeaderLabel = 2;
const int kBodyLabel = 3;
const int kCentrePicture = 5;
// The faded range 0 to 9 takes in the pictures 4 to 6 and the glows 7 to 9, but not the buttons,
// which slide instead.
const int kLastFadedLabel = 9;

// The special pictures are shown from the background of a source widget of the layout.
const struct {
    const char* name;
    int sourceWidget;
    int glowWidget;
} kSpecialPictures[] = {{"MEGA", 22, 9}, {"DUCKLING", 20, 8}, {"MYSTERY", 21, 7}};

SharedPtr<Texture> fetchTexture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

// A missing key changes nothing. A special name records widget numbers and leaves the texture
// empty, because the layout holding the picture is not loaded yet; "MEGA" gives source 22 and glow
// 9. Other values are taken as a texture path and fetched at once.
void readPicture(const PropertyList& properties, const char* key, int& sourceWidget, int* glowWidget,
                 SharedPtr<Texture>& texture, bool& hasImage) {
    if (!properties.keyExists(key)) {
        return;
    }
    hasImage = true;
    const std::string value = properties[key].asString();
    for (const auto& special : kSpecialPictures) {
        if (value == special.name) {
            sourceWidget = special.sourceWidget;
            // The side pictures pass null here, since the glow belongs to the centre picture.
            if (glowWidget) {
                *glowWidget = special.glowWidget;
            }
            return;
        }
    }
    texture = fetchTexture(value);
}

// Where the back key closes the dialogue, and with which answer; the other types ignore it.
bool backKeyAnswer(int dialogueType, int& answer) {
    // For yes/no and yes/no/later the back key gives the answer of the last button, NO or the
    // later one. When the result is false, answer is left as it was.
    switch (dialogueType) {
        case Screen_Dialogue::DT_OK:
            answer = 12;
            return true;
        case Screen_Dialogue::DT_YesNo:
            answer = 13;
            return true;
        case Screen_Dialogue::DT_YesNoLater:
            answer = 14;
            return true;
        default:
            return false;
    }
}

// At eased 0 the widget is at its start, at 1 at rest. A null widget is skipped, so a layout may
// lack some of the buttons.
void slide(Widget* widget, const Vector2& from, const Vector2& rest, float eased) {
    if (widget) {
        widget->setLocalPosition(from.lerp(rest, eased));
    }
}

}  // namespace

// A widget number of -1 means none, which _showPictures and update test for. A dialogue without an
// ID sends -1 with its answer.
Screen_Dialogue::Screen_Dialogue()
    : CDScreen(12),
      mHeaderColor(),
      mDialogueType(DT_OK),
      mAnswerMessage(NoAnswer),
      mDialogueID(-1),
      mHasImage(false),
      mImageLeftWidget(-1),
      mImageWidget(-1),
      mImageRightWidget(-1),
      mGlowWidget(-1),
      mShowShare(true),
      mTextScale(1.0f),
      mLayoutAnswered(false) {}

// Keys that are absent leave the current values alone, so the constructor's defaults stand for
// whatever the caller omits.
void Screen_Dialogue::loadPropertyList(const PropertyList& properties) {
    if (properties.keyExists("DialogueType")) {
        mDialogueType = properties["DialogueType"].asInt();
    }
    if (properties.keyExists("Header")) {
        mTexts.resize(std::max<size_t>(mTexts.size(), 1));
        mTexts[0] = properties["Header"].asString();
    }
    if (properties.keyExists("Body")) {
        // Growing to at least two entries keeps the body at index 1 even without a header, whose
        // entry is then empty. The size therefore tells _finishedLoadingWidgets whether there is a
        // body.
        mTexts.resize(std::max<size_t>(mTexts.size(), 2));
        mTexts[1] = properties["Body"].asString();
    }
    readPicture(properties, "Image", mImageWidget, &mGlowWidget, mImageTexture, mHasImage);
    readPicture(properties, "ImageLeft", mImageLeftWidget, nullptr, mImageLeftTexture, mHasImage);
    readPicture(properties, "ImageRight", mImageRightWidget, nullptr, mImageRightTexture, mHasImage);
    if (properties.keyExists("ID")) {
        mDialogueID = properties["ID"].asInt();
    }
    // The presence of the key is what counts; its value is not read.
    if (properties.keyExists("NoTwitter")) {
        mShowShare = false;
    }
    if (properties.keyExists("YesText")) {
        mYesText = properties["YesText"].asString();
    }
    if (properties.keyExists("NoText")) {
        mNoText = properties["NoText"].asString();
    }
    if (properties.keyExists("LaterText")) {
        mLaterText = properties["LaterText"].asString();
    }
    if (properties.keyExists("TextScale")) {
        mTextScale = properties["TextScale"].asFloat();
    }
}

void Screen_Dialogue::enter() {
    ScreenTrace::popupShown("dialogue", mDialogueID);
    // The layout is loaded from the curve's callback, not from here, so a curve that cannot be had
    // ends the dialogue before anything is built.
    if (!mAnimation.requestCurve(makeMemberCallback(this, &Screen_Dialogue::_buildUI))) {
        _abandon("its easing curve did not arrive");
    }
}

void Screen_Dialogue::_buildUI(void*) {
    // Cleared before the load and set by _finishedLoadingWidgets. The test below relies on that
    // call coming before _loadLayout returns; a layout finishing later would count as refused.
    mLayoutAnswered = false;
    _loadLayout("Dialogue");
    if (!mLayoutAnswered) {
        _abandon("its layout was refused");
    }
}

void Screen_Dialogue::_finishedLoadingWidgets(void* parameters) {
    mLayoutAnswered = true;
    if (!_layoutBuilt(parameters)) {
        _abandon("its layout did not load");
        return;
    }
    const Vector2 screen = ScreenCoord::getScreenResolution();
    // Moves and resizes widgets, so it must come before the body is fitted and before the rest
    // positions are stored; otherwise the buttons would slide back to their unadjusted places.
    _configureType(screen.x, screen.y);
    // A missing file loads as an empty layout, and an unknown type shows no button.
    if (!_showsAButton()) {
        _abandon("it has no button to answer with");
        return;
    }
    Widget_Label* header = _getLabel(kHeaderLabel);
    if (!mTexts.empty() && header) {
        header->setVisible(true);
        header->setText(mTexts[0]);
    }
    if (mTexts.size() >= 2) {
        _fitBody();
    }
    // The share dialogue has its row in widgets 12, 13 and 14, the others in 10, 11 and 12. A and
    // B stand for the two that slide in from the left and the right.
    const bool share = mDialogueType == DT_Share;
    if (Widget* ok = mWidgetManager->getWidget(12)) {
        mRestPos12 = ok->getLocalPosition();
    }
    if (Widget* left = mWidgetManager->getWidget(share ? 13 : 10)) {
        mRestPosA = left->getLocalPosition();
    }
    if (Widget* right = mWidgetManager->getWidget(share ? 14 : 11)) {
        mRestPosB = right->getLocalPosition();
    }
    for (int id : {0, 1}) {
        if (Widget* widget = mWidgetManager->getWidget(id)) {
            widget->setVisible(true);
        }
    }
    if (Widget* panel = mWidgetManager->getWidget(0)) {
        // The full size the panel grows to; _animate starts it at half of this.
        mPanelSize = panel->getSize();
    }
    mAnimation.startEntry();
    if (header) {
        // Must be read before the first _animate, which writes faded colours into the header.
        mHeaderColor = header->getTextDisplayColor();
    }
}

void Screen_Dialogue::_configureType(float screenWidth, float screenHeight) {
    switch (mDialogueType) {
        case DT_OK:
            _showButton(12, TextManager::getString("OK"));
            if (mImageTexture) {
                _showPicture(kCentrePicture, mImageTexture);
                _makeRoomForPicture(0.05f * screenWidth);
                if (Widget_Label* header = _getLabel(kHeaderLabel)) {
                    header->setTextScale(2.0f);
                }
            }
            break;
        case DT_YesNo:
            _showPictures();
            _showYesNo();
            break;
        case DT_YesNoLater:
            _showYesNo();
            _showButton(12, mLaterText.empty() ? TextManager::getString("RATE_LATER") : mLaterText);
            _raiseButtonRow(screenHeight);
            break;
        case DT_Share:
            _configureShare(screenWidth);
            break;
        case DT_OKSettings:
            _showButton(10, TextManager::getString("OK"));
            _showButton(11, TextManager::getString("SETTINGS"));
            break;
        default:
            break;
    }
}

bool Screen_Dialogue::_showsAButton() const {
    for (const auto& button : kButtonAnswers) {
        // Only visible push buttons count, so a layout that has the widgets but leaves them hidden
        // does not pass.
        Widget_PushButton* shown = _getPushButton(button.widget);
        if (shown && shown->isVisible()) {
            return true;
        }
    }
    return false;
}

void Screen_Dialogue::_showYesNo() {
    // An empty text counts as not given and falls back to the translated default.
    _showButton(10, mYesText.empty() ? TextManager::getString("YES") : mYesText);
    _showButton(11, mNoText.empty() ? TextManager::getString("NO") : mNoText);
}

// The third button takes the row of the first two, which move up a button's height.
void Screen_Dialogue::_raiseButtonRow(float screenHeight) {
    // With buttons 100 high at y 500, the upper row goes to 500 - 105 = 395. On a screen 1000
    // high, the whole set then rises by another 5.
    const float spacing = 1.05f;
    Widget* yes = mWidgetManager->getWidget(10);
    const float height = yes ? yes->getSize().y : 0.0f;
    if (yes) {
        const float rowY = yes->getLocalPosition().y - height * spacing;
        for (int id : {10, 11}) {
            if (Widget* button = mWidgetManager->getWidget(id)) {
                button->setLocalPosition(Vector2(button->getLocalPosition().x, rowY));
            }
        }
    }
    for (int id = 10; id <= 14; ++id) {
        if (Widget* button = mWidgetManager->getWidget(id)) {
            button->setLocalPosition(button->getLocalPosition() + Vector2(0.0f, -0.005f * screenHeight));
        }
    }
    if (Widget* body = mWidgetManager->getWidget(kBodyLabel)) {
        // The body moves up by half of what it loses in height. With 105 taken off, its centre
        // rises 52.5, so its top edge stays put and its bottom edge makes way for the raised row.
        body->setLocalPosition(body->getLocalPosition() + Vector2(0.0f, -height * spacing / 2.0f));
        const Vector2 size = body->getBaseSize();
        body->setBaseSize(Vector2(size.x, size.y - height * spacing));
    }
}

void Screen_Dialogue::_configureShare(float screenWidth) {
    _showButton(12, TextManager::getString("OK"));
    Widget* ok = mWidgetManager->getWidget(12);
    Widget* shareButton = mWidgetManager->getWidget(13);
    Widget* close = mWidgetManager->getWidget(14);
    if (close) {
        close->setVisible(true);
    }
    // With sharing off, the close button takes the share button's place, so the row has no gap.
    // This comes before the centring below, which measures the row up to the close button.
    if (mShowShare && shareButton) {
        shareButton->setVisible(true);
    } else if (!mShowShare && shareButton && close) {
        close->setLocalPosition(shareButton->getWorldPosition());
    }
    // The visible row is centred on the OK button's place in the layout.
    if (ok && close) {
        const float left = ok->getWorldPosition().x - ok->getSize().x / 2.0f;
        const float right = close->getWorldPosition().x + close->getSize().x / 2.0f;
        // With OK at 400 and close at 700, both 200 wide, the row spans 300 to 800 and its middle
        // is 550. The shift is 150, and the moved row spans 150 to 650, centred on 400.
        const float shift = left + (right - left) / 2.0f - ok->getWorldPosition().x;
        for (int id : {12, 13, 14}) {
            if (Widget* button = mWidgetManager->getWidget(id)) {
                button->applyPositionOffset(Vector2(-shift, 0.0f));
            }
        }
    }
    if (mImageTexture) {
        _showPicture(kCentrePicture, mImageTexture);
        _makeRoomForPicture(0.1f * screenWidth);
    }
}

void Screen_Dialogue::_showPictures() {
    const struct {
        int widget;
        int sourceWidget;
        // Points at the member, so a texture taken from a source widget is stored there too.
        SharedPtr<Texture>* texture;
    } pictures[] = {{kCentrePicture, mImageWidget, &mImageTexture},
                    {4, mImageLeftWidget, &mImageLeftTexture},
                    {6, mImageRightWidget, &mImageRightTexture}};
    for (const auto& picture : pictures) {
        // Neither a loaded texture nor a source widget: this picture was not asked for, and its
        // widget stays as the layout has it.
        if (!*picture.texture && picture.sourceWidget < 1) {
            continue;
        }
        if (picture.sourceWidget >= 1) {
            Widget_Label* source = _getLabel(picture.sourceWidget);
            if (source && source->getBGTexture()) {
                *picture.texture = fetchTexture(source->getBGTexture()->getFileName());
            }
        }
        _showPicture(picture.widget, *picture.texture);
        if (picture.widget == kCentrePicture && mGlowWidget >= 0) {
            if (Widget* glow = mWidgetManager->getWidget(mGlowWidget)) {
                glow->setVisible(true);
            }
        }
    }
}

void Screen_Dialogue::_showPicture(int id, const SharedPtr<Texture>& texture) {
    Widget_Label* picture = _getLabel(id);
    if (!picture) {
        return;
    }
    picture->setVisible(true);
    // Without a texture the widget is still shown, with the background it has from the layout.
    if (texture) {
        picture->setBGTexture(texture);
    }
}

void Screen_Dialogue::_makeRoomForPicture(float shift) {
    if (Widget* body = mWidgetManager->getWidget(kBodyLabel)) {
        body->setLocalPosition(body->getLocalPosition() + Vector2(shift, 0.0f));
        // A body 400 wide becomes 290. With a shift of 50, its left edge moves 105 to the right to
        // clear the picture, while its right edge moves in by 5.
        body->setBaseSize(Vector2(0.725f * body->getSize().x, body->getBaseSize().y));
    }
}

void Screen_Dialogue::_showButton(int id, const std::string& text) {
    if (Widget_PushButton* button = _getPushButton(id)) {
        button->setVisible(true);
        button->setDisplayText(text);
    }
}

// Runs after _configureType, because the text is wrapped to the size the body ends up with.
void Screen_Dialogue::_fitBody() {
    Widget_Label* body = _getLabel(kBodyLabel);
    if (!body) {
        return;
    }
    body->setVisible(true);
    const BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    if (!font) {
        Logger::printf("KDR", Logger::ERROR, "Dialogue %d: no font \"normal\"; the body is shown unwrapped\n",
                       mDialogueID);
        body->setText(mTexts[1]);
        return;
    }
    float scale = _bodyTextScale(*font);
    if (mDialogueType == DT_OK && !mHasImage) {
        // Padding is taken off so that the text is fitted to the inner area of the label.
        const Vector2 box = body->getSize() - Vector2(body->getTotalPaddingH(), body->getTotalPaddingV());
        float fitted = scale;
        // fitted is handed in to be changed; the label must use the scale that comes back, since
        // the line breaks were chosen for it.
        const std::string wrapped = font->wrapStringInSize(fitted, mTexts[1], scale, box);
        body->setText(wrapped);
        body->setTextScale(fitted);
        return;
    }
    if (mHasImage) {
        scale *= TextManager::getCurrentLanguage() == RUSSIAN ? 0.9f : 0.7f;
    }
    // The caller's factor comes on top of the reduction for pictures: 0.7 with a TextScale of 0.5
    // leaves 0.35 of the base scale.
    scale *= mTextScale;
    std::string& text = mTexts[1];
    const size_t firstBreak = text.find('\n');
    // Drops a line break only if it is both the first and the last character of its kind at the
    // end: "Done\n" loses it, while "One\nTwo\n" keeps both.
    if (firstBreak != std::string::npos && firstBreak + 1 == text.size()) {
        text.erase(firstBreak);
    }
    // This rewrites mTexts[1] itself, so the share message built in _sendAnswer uses the wrapped
    // body.
    text = font->wrapString(text, scale, body->getSize().x);
    body->setText(text);
    body->setTextScale(scale);
}

void Screen_Dialogue::update(float dt, bool isTop) {
    // While another screen is on top everything stands still, a closing animation and its pending
    // answer included.
    if (!isTop) {
        return;
    }
    mWidgetManager->update(dt);
    if (GameSettings::currentLevelIsMyst && mGlowWidget >= 0) {
        if (Widget* glow = mWidgetManager->getWidget(mGlowWidget)) {
            glow->setRotation(glow->getRotation() + 1.0f);
        }
    }
    bool closingEnded = false;
    if (!mAnimation.step(dt, closingEnded)) {
        return;
    }
    // The answer waits for the end of the closing, not the tap, so receivers do not act while the
    // dialogue is still sliding out.
    if (closingEnded) {
        _sendAnswer();
    }
    const Vector2 screen = ScreenCoord::getScreenResolution();
    _animate(mAnimation.eased(), screen.x, screen.y);
}

void Screen_Dialogue::_animate(float eased, float screenWidth, float screenHeight) {
    // Colour and alpha fade together, from transparent black at 0 to opaque white at 1.
    const Color shown = Color(0, 0, 0, 0).lerp(Color(255, 255, 255, 255), eased);
    for (int id = 0; id <= kLastFadedLabel; ++id) {
        Widget_Label* label = _getLabel(id);
        if (!label) {
            continue;
        }
        // Header and body fade their text only; their backgrounds are left alone.
        if (id != kHeaderLabel && id != kBodyLabel) {
            label->setBGColorBlend(shown);
        }
        label->setTextDisplayColor(shown);
    }
    if (Widget_Label* header = _getLabel(kHeaderLabel)) {
        // Has to follow the loop, which has just given the header the plain white fade.
        header->setTextDisplayColor(Color(0, 0, 0, 0).lerp(mHeaderColor, eased));
    }
    const bool share = mDialogueType == DT_Share;
    // On a 1000 by 600 screen the lower button comes from y 900, the left one from x -500 and the
    // right one from x 1500. Closing takes the same paths as eased falls back to 0.
    slide(mWidgetManager->getWidget(12), Vector2(mRestPos12.x, 1.5f * screenHeight), mRestPos12, eased);
    slide(mWidgetManager->getWidget(share ? 13 : 10), Vector2(-0.5f * screenWidth, mRestPosA.y), mRestPosA, eased);
    slide(mWidgetManager->getWidget(share ? 14 : 11), Vector2(1.5f * screenWidth, mRestPosB.y), mRestPosB, eased);
    if (Widget* panel = mWidgetManager->getWidget(0)) {
        // The eased value goes through the curve a second time, so the panel grows at a different
        // pace from the sliding buttons.
        panel->setBaseSize((mPanelSize / 2.0f).lerp(mPanelSize, mAnimation.ease(eased)));
    }
}

void Screen_Dialogue::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    for (const auto& button : kButtonAnswers) {
        if (button.widget == widgetId) {
            _close(button.answer);
            return;
        }
    }
}

void Screen_Dialogue::backKeyPressed() {
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    int answer = NoAnswer;
    // The share and OK/settings types give no answer here, so the dialogue stays open until a
    // button is tapped.
    if (backKeyAnswer(mDialogueType, answer)) {
        _close(answer);
    }
}

void Screen_Dialogue::_close(int answerMessage) {
    // The first answer wins: a second tap or the back key during the closing can neither change it
    // nor restart the animation.
    if (mAnimation.isClosing()) {
        return;
    }
    mAnswerMessage = answerMessage;
    mAnimation.startClosing();
}

void Screen_Dialogue::_abandon(const char* reason) {
    Logger::printf("KDR", Logger::ERROR, "Dialogue %d closes without an answer: %s\n", mDialogueID, reason);
    // Takes the same way out as a button, so an answer already chosen is not overwritten.
    _close(NoAnswer);
}

void Screen_Dialogue::_sendAnswer() {
    if (mAnswerMessage == NoAnswer) {
        return;
    }
    Message answer(MC_GAME, static_cast<unsigned int>(mAnswerMessage));
    // The ID lets a receiver tell which dialogue was answered; Screen_Credits checks it before
    // starting its hidden level.
    answer.mProperties.setValueForKey("ID", Property(mDialogueID));
    if (static_cast<unsigned int>(mAnswerMessage) == kShareAnswer) {
        // Texts that were not given count as empty. Header "Won" and body "Well done" give
        // "Won-Well done" followed by the tag; with neither, the dash and the tag remain.
        const std::string header = mTexts.empty() ? std::string() : mTexts[0];
        const std::string body = mTexts.size() < 2 ? std::string() : mTexts[1];
        answer.mProperties.setValueForKey("message", Property(header + "-" + body + " #KDR"));
    }
    BroadcastManager::getInstancePtr()->messageTx(answer);
}

}  // namespace Cascadoria
