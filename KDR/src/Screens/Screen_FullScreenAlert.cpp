/*
 * Shows a notice over the whole screen and eases it in and out. Control passes along callbacks:
 * enter asks for the easing curve, its arrival loads the layout, and the finished layout gets its
 * pictures, positions and wrapped text before the entry starts. At that point the values the
 * widgets must end at are stored, and _animate blends towards them whenever the animation
 * advances. The properties have to be loaded before the layout finishes, because the texts,
 * picture names and full-screen flag are read then. The close button and the back key share one
 * closing path.
 */
#include "Screens/Screen_FullScreenAlert.h"

#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/MathHelpers.h"
#include "Screens/ScreenTrace.h"
#include "Text/FontManager.h"
#include "Utilities/Logger.h"

using namespace Vorlane;

namespace Cascadoria {

namespace {

const int kBackgroundId = 0;
const int kTextPanelId = 100;
const int kCloseId = 200;
// One above kLastFadedId, so the fading loop in _animate passes the title by; the title slides
// instead.
const int kTitleId = 101;
const int kTitleGroup = 1;
// The text panel fades with every label below it.
const int kLastFadedId = 100;

SharedPtr<Texture> fetchPicture(const std::string& name) {
    return TextureManager::getManager()->getTexture("/Textures/" + name, CallbackPtr(), FileManager::PP_TAGGED, false);
}

}  // namespace

Screen_FullScreenAlert::Screen_FullScreenAlert()
    : CDScreen(22),
      mBackgroundWidget(nullptr),
      mTextWidget(nullptr),
      mCloseWidget(nullptr),
      mImageFullScreen(false),
      mImageAspectRatio(-1.0f),
      mTextColor(Color::White),
      mTextAngle(0.0f),
      mTextScale(1.0f),
      mBackPressed(false) {}

void Screen_FullScreenAlert::loadPropertyList(const PropertyList& properties) {
    // Pairs each key with the string it fills. An absent key leaves its string as it was, so a
    // text that was not given stays empty.
    const struct {
        const char* key;
        std::string* value;
    } texts[] = {{"Text", &mText}, {"Text1", &mText1}, {"Text2", &mText2}, {"Image", &mImage}, {"BGImage", &mBGImage}};
    for (const auto& text : texts) {
        if (properties.keyExists(text.key)) {
            *text.value = properties[text.key].asString();
        }
    }
    if (properties.keyExists("ImageFullScreen")) {
        mImageFullScreen = properties["ImageFullScreen"].asInt() != 0;
    }
    // Without the key the ratio stays at -1, the exact value _layOutFullScreen tests for to mean
    // that none was given.
    if (properties.keyExists("ImageAspectRatio")) {
        mImageAspectRatio = properties["ImageAspectRatio"].asFloat();
    }
}

void Screen_FullScreenAlert::enter() {
    // Alerts carry no id of their own.
    ScreenTrace::popupShown("alert", -1);
    // Without the curve the layout never comes; the back key still closes the alert.
    if (!mAnimation.requestCurve(makeMemberCallback(this, &Screen_FullScreenAlert::_buildUI))) {
        Logger::printf("KDR", Logger::ERROR, "Full-screen alert: its easing curve did not arrive\n");
    }
}

void Screen_FullScreenAlert::_buildUI(void*) { _loadLayout("FullScreenAlert"); }

// The order matters. _layOutFullScreen changes the panel's size, angle and colour and moves the
// button, so the resting values are read after it, and the text is wrapped last, to the final
// width.
void Screen_FullScreenAlert::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        Logger::printf("KDR", Logger::ERROR, "Full-screen alert: its layout did not load\n");
        return;
    }
    mBackgroundWidget = _getLabel(kBackgroundId);
    mTextWidget = _getLabel(kTextPanelId);
    mCloseWidget = mWidgetManager->getWidget(kCloseId);
    // A picture for the panel takes precedence: when Image is set, BGImage is ignored, even if the
    // layout has no panel.
    if (!mImage.empty()) {
        if (mTextWidget) {
            mTextWidget->setBGTexture(fetchPicture(mImage));
        }
    } else if (!mBGImage.empty() && mBackgroundWidget) {
        mBackgroundWidget->setBGTexture(fetchPicture(mBGImage));
    }
    const Vector2 screen = ScreenCoord::getScreenResolution();
    if (mImageFullScreen) {
        _layOutFullScreen(screen);
    }
    if (mTextWidget) {
        mTextAngle = mTextWidget->getLocalAngle();
        mTextColor = mTextWidget->getTextDisplayColor();
    }
    mAnimation.startEntry();
    if (mCloseWidget) {
        mCloseRestPos = mCloseWidget->getLocalPosition();
    }
    _fitText(screen);
}

void Screen_FullScreenAlert::_layOutFullScreen(const Vector2& screen) {
    if (mTextWidget) {
        mTextWidget->setBaseSize(screen * 1.01f);
        // The width follows from the height. On a 1024 by 768 screen the panel is 775.68 high, and
        // a ratio of 1.5 makes it 1163.52 wide, reaching past both sides.
        if (mImageAspectRatio != -1.0f) {
            const float height = mTextWidget->getBaseSize().y;
            mTextWidget->setBaseSize(Vector2(mImageAspectRatio * height, height));
        }
        mTextWidget->setLocalPosition(ScreenCoord(0.5f, 0.5f).toScreen());
        mTextWidget->setLocalAngle(0.0f);
        mTextWidget->setTextEdgePaddingPercentSize(0.16f, 0.16f, 0.2f, 0.1f);
        mTextWidget->setFont("normal");
        mTextWidget->setTextDisplayColor(Color(36, 17, 31, 255));
        mTextWidget->setHAlignment(Widget_Label::HA_LEFT);
    }
    if (mCloseWidget) {
        mCloseWidget->setLocalPosition(Vector2(0.7f * screen.x, mCloseWidget->getLocalPosition().y));
    }
}

void Screen_FullScreenAlert::_fitText(const Vector2& screen) {
    const BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    // mTextScale keeps its initial 1 in this branch, so the entry still grows the text from 0.5 to
    // 1.
    if (mTextWidget && !font) {
        Logger::printf("KDR", Logger::ERROR, "Full-screen alert: no font \"normal\"; the text is shown unwrapped\n");
        mTextWidget->setText(mImageFullScreen ? mText1 + "\n \n" + mText2 : mText);
    } else if (mTextWidget) {
        const float scale = _bodyTextScale(*font);
        const float width = mTextWidget->getSize().x - mTextWidget->getTotalPaddingH();
        if (mImageFullScreen) {
            // Goes in as the body scale and comes back as the scale at which both texts fit the
            // box, which for a panel 800 high is 240 high. _animate needs that result as its end
            // value.
            float fitted = scale;
            const Vector2 box(width, 0.3f * mTextWidget->getSize().y);
            mTextWidget->setText(font->wrapStringInSize(fitted, mText1 + "\n \n" + mText2, scale, box));
            mTextScale = fitted;
        } else {
            mTextWidget->setText(font->wrapString(mText, scale, width));
            mTextScale = scale;
        }
        mTextWidget->setTextScale(mTextScale);
    }
    if (mImageFullScreen) {
        _addTitle(screen);
    }
}

void Screen_FullScreenAlert::_addTitle(const Vector2& screen) {
    auto* title = new Widget_Label(kTitleId, ScreenCoord(0.5f, 0.07f).toScreen(), Vector2(0.9f * screen.x, 0.1f * screen.y),
                                   SharedPtr<Texture>(), mText, "outlined", 0.0f, Widget_Label::VA_CENTER,
                                   Widget_Label::HA_CENTER);
    title->setTextDisplayColor(Color(26, 77, 43, 255));
    if (mCloseWidget) {
        title->setLayer(mCloseWidget->getLayer());
    }
    mWidgetManager->addWidget(title, kTitleGroup);
    mTitleRestPos = title->getLocalPosition();
}

// A covered alert stands still: neither its widgets nor its animation advance until it is on top
// again.
void Screen_FullScreenAlert::update(float dt, bool isTop) {
    if (!isTop) {
        return;
    }
    mWidgetManager->update(dt);
    bool closingEnded = false;
    if (!mAnimation.step(dt, closingEnded)) {
        return;
    }
    _animate(ScreenCoord::getScreenResolution());
}

// Each value is computed afresh from the curve's position, not added to the last one, so entry and
// closing can share this code. The sizes use the curve applied twice and so keep a different pace
// from the fade and the slides.
void Screen_FullScreenAlert::_animate(const Vector2& screen) {
    const float eased = mAnimation.eased();
    const float twiceEased = mAnimation.ease(eased);
    const Color background = Color(0, 0, 0, 0).lerp(Color(255, 255, 255, 255), eased);
    const Color text = Color(0, 0, 0, 0).lerp(mTextColor, eased);
    // Ids without a label are skipped. Each label found takes the panel's text colour, whatever
    // colour the layout gave it.
    for (int id = 0; id <= kLastFadedId; ++id) {
        if (Widget_Label* label = _getLabel(id)) {
            label->setBGColorBlend(background);
            label->setTextDisplayColor(text);
        }
    }
    if (mTextWidget) {
        mTextWidget->setLocalAngle(lerp(mTextAngle - 0.3f, mTextAngle, eased));
        mTextWidget->setTextScale(lerp(mTextScale / 2.0f, mTextScale, twiceEased));
        mTextWidget->setLocalScale(Vector2(0.5f, 0.5f).lerp(Vector2(1.0f, 1.0f), twiceEased));
    }
    if (mCloseWidget) {
        // Slides in from beyond the right edge: on a screen 1000 wide it starts at x 1500. Only x
        // moves, as both ends share the resting y.
        mCloseWidget->setLocalPosition(Vector2(1.5f * screen.x, mCloseRestPos.y).lerp(mCloseRestPos, eased));
    }
    if (Widget* title = mWidgetManager->getWidget(kTitleId)) {
        title->setLocalPosition(Vector2(mTitleRestPos.x, -0.2f * screen.y).lerp(mTitleRestPos, eased));
    }
}

void Screen_FullScreenAlert::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    if (widgetId == kCloseId) {
        backKeyPressed();
    }
}

void Screen_FullScreenAlert::backKeyPressed() {
    if (mBackPressed) {
        return;
    }
    // Not cleared again, so one alert object starts its closing a single time however often the
    // button or key is pressed.
    mBackPressed = true;
    mAnimation.startClosing();
}

}  // namespace Cascadoria
