/*
 * Keeps a column of rows whose look is driven by one number per row in mRowStates. Once the layout
 * is built, the platform services are asked what applies; their answers arrive in messageRx, which
 * raises rows to shown, while handleEvent sends the log-outs and sets rows going. The update step
 * turns these states into positions, colours and visibility, so the other methods only change a
 * state and leave the placing to it. One slide timer serves both entry and exit, and clicks are
 * ignored while it runs.
 */
#include "Screens/Screen_SettingsProfile.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_PushButton.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/PlatformManager.h"

#include <algorithm>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const unsigned int kLayoutReportMessage = 7;
const unsigned int kAskCloud = 87;
const unsigned int kAskFacebook = 66;
const unsigned int kAskTwitter = 59;
const unsigned int kFacebookLogOut = 69;
const unsigned int kTwitterLogOut = 62;
const unsigned int kAccountLogOut = 9;
const unsigned int kResetDatabase = 29;
const unsigned int kResetDone = 99;

// The answers of the platform services: the row each shows and the flag it carries.
const struct {
    unsigned int message;
    const char* flag;
    int row;
} kRowAnswers[] = {
    {8, "loggedIn", Screen_SettingsProfile::WI_ACCOUNT_LOG_OUT},
    {67, "isLoggedIn", Screen_SettingsProfile::WI_FACEBOOK_LOG_OUT},
    {88, "iCloudAvailable", Screen_SettingsProfile::WI_CLOUD_SYNC},
    {60, "isLoggedInTwitter", Screen_SettingsProfile::WI_TWITTER_LOG_OUT},
};

// Each id here gets a state when the layout is built. 25 is left out because WI_RESET_NOW is no
// row of the list, so it gets no state and is never moved.
const int kRows[] = {20, 21, 22, 23, 24, 26};

Color faded(float k) {
    // Colour and alpha share one value, so 0.5 gives 127 in all four channels. The clamp is needed
    // because a curve value above 1 would not fit an unsigned char.
    const unsigned char value = static_cast<unsigned char>(std::clamp(k, 0.0f, 1.0f) * 255.0f);
    return Color(value, value, value, value);
}

}  // namespace

Screen_SettingsProfile::Screen_SettingsProfile()
    : SettingsScreen(ST_SettingsProfile), mFirstRowPosition(1.0f, 1.0f), mRowSpacing(0.0f, 20.0f), mCurveLoaded(false) {}

void Screen_SettingsProfile::loadPropertyList(const PropertyList& properties) {
    // The reset page adds this key after a finished reset; its presence is enough, the value is
    // not read.
    if (properties.keyExists("ReloadFonts")) {
        GameSettings::reloadGameFonts();
    }
    if (const Property* offset = properties.getValueForKey("TileOffset")) {
        mTileOffset = offset->asVector2();
    }
    if (const Property* reverse = properties.getValueForKey("ReverseIntro")) {
        mReverseIntro = reverse->asInt() == 1;
    }
}

void Screen_SettingsProfile::enter() {
    _broadcastScreenEnter("Screen_SettingsProfile");
    _requestSlideCurve();
    _loadLayout("SettingsProfile");
}

void Screen_SettingsProfile::_curveLoadCallback(void* parameters) {
    // _layOutRows evaluates mSlideCurve only once this flag is up, so no other curve may raise it.
    if (_loadedCurveName(parameters) == SlideCurveName) {
        mCurveLoaded = true;
    }
}

float Screen_SettingsProfile::getRowState(int id) const {
    // Looked up with find because operator[] would insert a state for an unknown id, and the
    // layout would then treat it as a row.
    auto row = mRowStates.find(id);
    return row == mRowStates.end() ? RowHidden : row->second;
}

void Screen_SettingsProfile::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        return;
    }
    // The rows stand where the first two rows stand in the layout.
    if (_hasWidgets("Screen_SettingsProfile", {WI_RESET_PAGE, WI_CLOUD_SYNC, WI_FACEBOOK_LOG_OUT,
                                               WI_TWITTER_LOG_OUT, WI_ACCOUNT_LOG_OUT, WI_FACEBOOK_POSTS})) {
        mFirstRowPosition = mWidgetManager->getWidget(WI_RESET_PAGE)->getWorldPosition();
        // With the reset row at y 100 and the cloud row at y 140, the spacing is 40 down.
        mRowSpacing = mWidgetManager->getWidget(WI_CLOUD_SYNC)->getWorldPosition() - mFirstRowPosition;
        _updateCloudButton();
        for (int id : kRows) {
            mRowStates[id] = RowHidden;
        }
        mRowStates[WI_RESET_PAGE] = RowShown;
    }
    _startBackground();
    // Asked only after the rows were set to hidden; an answer taken earlier would be wiped out by
    // that loop.
    for (unsigned int id : {kAskCloud, kAskFacebook, kAskTwitter, kLayoutReportMessage}) {
        _broadcastGameMessage(id);
    }
    mLeaving = false;
    mSlideTimer = CascadoriaConstants::SETTINGS_INTRO_DURATION;
}

void Screen_SettingsProfile::_addLeavingKeys(PropertyList& properties) const {
    // The settings page slides in only when it is told not to skip it.
    properties.setValueForKey("SkipIntro", Property(0));
}

void Screen_SettingsProfile::update(float dt, bool) {
    _layOutRows(dt);
    mWidgetManager->update(dt);
}

// Walks the rows in id order, as the map is sorted, and carries one running position down the
// list. With the first row at y 100 and a spacing of 40 it starts at 60: the reset row lands at
// 100, a hidden cloud row adds nothing, and a shown Facebook row lands at 140.
void Screen_SettingsProfile::_layOutRows(float dt) {
    Vector2 position = mFirstRowPosition - mRowSpacing;
    // The timer runs ahead of the curve check below, so a leave completes even if the curve has
    // not arrived.
    if (mSlideTimer > 0.0f) {
        mSlideTimer -= dt;
        position += _slideOffset(mSlideTimer);
        if (mSlideTimer <= 0.0f && mLeaving) {
            _pushNextScreen(PropertyList());
        }
    }
    if (!mCurveLoaded) {
        return;
    }
    for (auto& row : mRowStates) {
        Widget* widget = mWidgetManager->getWidget(row.first);
        float& state = row.second;
        if (state > 0.0f && state <= RowGoing) {
            // Above 0.5 a going row keeps its full spacing and fades; from 0.5 down the spacing
            // shrinks. At 0.25 the curve is read at 0.75 * 0.5 = 0.375 and gives the share of the
            // spacing still used.
            if (state <= 0.5f) {
                position += mRowSpacing * mSlideCurve->evaluate(0.75f * std::clamp(state / 0.5f, 0.0f, 1.0f));
            } else {
                position += mRowSpacing;
                // A state of 0.755 gives (0.755 - 0.51) / 0.49 = 0.5, read at 0.375. Between 0.5
                // and 0.51 the fraction is negative and the clamp holds it at 0.
                const float k = mSlideCurve->evaluate(0.75f * std::clamp((state - 0.51f) / 0.49f, 0.0f, 1.0f));
                if (widget && widget->getWidgetType() == WT_PUSH_BUTTON) {
                    auto* button = static_cast<Widget_PushButton*>(widget);
                    button->setTextureColor(faded(k));
                    button->setTextDisplayColor(faded(k));
                }
            }
            state -= dt;
            // The countdown may end a little below 0; the tests above treat that as hidden too.
            if (state <= 0.0f && widget) {
                widget->setVisible(false);
            }
        } else if (state > RowGoing) {
            position += mRowSpacing;
        } else if (widget) {
            widget->setVisible(false);
        }
        if (widget) {
            widget->setLocalPosition(position);
        }
    }
}

void Screen_SettingsProfile::backKeyPressed() {
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    _startExitSlide(ST_Settings, true);
}

void Screen_SettingsProfile::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    if (mSlideTimer > 0.0f) {
        return;
    }
    switch (widgetId) {
        case WI_BACK:
            backKeyPressed();
            break;
        case WI_RESET_PAGE:
            _startExitSlide(ST_SettingsReset, false);
            break;
        case WI_CLOUD_SYNC:
            GameSettings::setCloudSyncSetting(!GameSettings::getCloudSyncSetting());
            _updateCloudButton();
            break;
        case WI_FACEBOOK_LOG_OUT:
            _broadcastGameMessage(kFacebookLogOut);
            mRowStates[WI_FACEBOOK_LOG_OUT] = RowGoing;
            mRowStates[WI_FACEBOOK_POSTS] = RowGoing;
            // The value -1 also keeps messageRx from bringing the posts row back with a later
            // login answer.
            GameSettings::setAllowFacebookPublishing(-1);
            break;
        case WI_TWITTER_LOG_OUT:
            _broadcastGameMessage(kTwitterLogOut);
            mRowStates[WI_TWITTER_LOG_OUT] = RowGoing;
            break;
        case WI_ACCOUNT_LOG_OUT:
            _broadcastGameMessage(kAccountLogOut);
            mRowStates[WI_ACCOUNT_LOG_OUT] = RowGoing;
            break;
        case WI_RESET_NOW:
            _broadcastGameMessage(kResetDatabase);
            _broadcastGameMessage(kResetDone);
            AchievementManager::getInstancePtr()->resetAchievementProgress();
            break;
        case WI_FACEBOOK_POSTS: {
            int allow = GameSettings::getAllowFacebookPublishing();
            // 1 - allow swaps 0 and 1. Any other value, such as the -1 of a log-out, is written
            // back unchanged.
            if (allow == 0 || allow == 1) {
                allow = 1 - allow;
            }
            GameSettings::setAllowFacebookPublishing(allow);
            _updateAllowFacebookPostsButton();
            break;
        }
        default:
            break;
    }
}

void Screen_SettingsProfile::_showRow(int id) {
    Widget* widget = mWidgetManager->getWidget(id);
    if (!widget) {
        return;
    }
    widget->setVisible(true);
    // A row that faded out earlier in this visit comes back in its own colours.
    if (widget->getWidgetType() == WT_PUSH_BUTTON) {
        auto* button = static_cast<Widget_PushButton*>(widget);
        button->setTextureColor(Color::White);
        button->setTextDisplayColor(Color::White);
    }
    mRowStates[id] = RowShown;
}

int Screen_SettingsProfile::messageRx(const Message& message) {
    for (const auto& answer : kRowAnswers) {
        if (message.mID != answer.message) {
            continue;
        }
        const Property* flag = message.mProperties.getValueForKey(answer.flag);
        // A missing flag or a value other than 1 leaves the row as it stands; it does not take a
        // shown row away.
        if (!flag || flag->asInt() != 1) {
            return 1;
        }
        _showRow(answer.row);
        // The posts row has no answer of its own and follows the Facebook one, unless the setting
        // is -1.
        if (answer.row == WI_FACEBOOK_LOG_OUT && GameSettings::getAllowFacebookPublishing() != -1) {
            _showRow(WI_FACEBOOK_POSTS);
            _updateAllowFacebookPostsButton();
        }
        if (answer.row == WI_CLOUD_SYNC) {
            _updateCloudButton();
        }
        return 1;
    }
    return 0;
}

void Screen_SettingsProfile::_updateCloudButton() {
    Widget_PushButton* button = _getPushButton(WI_CLOUD_SYNC);
    if (!button) {
        return;
    }
    if (GameSettings::getCloudSyncSetting()) {
        button->setDisplayText(TextManager::getString("WHISPERSYNC_ON"));
        _setButtonTextures(WI_CLOUD_SYNC, "/Textures/button.png", "/Textures/button_highlight.png");
    } else {
        button->setDisplayText(TextManager::getString("WHISPERSYNC_OFF"));
        _setButtonTextures(WI_CLOUD_SYNC, "/Textures/button_disabled.png", "/Textures/button_disabled_highlight.png");
    }
}

void Screen_SettingsProfile::_updateAllowFacebookPostsButton() {
    Widget_PushButton* button = _getPushButton(WI_FACEBOOK_POSTS);
    if (!button) {
        return;
    }
    const int allow = GameSettings::getAllowFacebookPublishing();
    if (allow == 1) {
        button->setDisplayText(TextManager::getString("FB_POST_ON"));
        _setButtonTextures(WI_FACEBOOK_POSTS, "/Textures/button.png", "/Textures/button_highlight.png");
    } else if (allow == 0) {
        button->setDisplayText(TextManager::getString("FB_POST_OFF"));
        _setButtonTextures(WI_FACEBOOK_POSTS, "/Textures/button_disabled.png",
                           "/Textures/button_disabled_highlight.png");
    }
    const Language language = TextManager::getCurrentLanguage();
    BitmapFont* font = FontManager::getInstancePtr()->getFont("normal");
    if ((language != ITALIAN && language != SPANISH_NTSC) || !font) {
        return;
    }
    const Vector2 size = button->getSize();
    const Vector2 padding = button->getEdgePadding();
    // A button of 200 by 80 with a padding of 20 by 10 leaves a box of 180 by 45.5.
    const Vector2 box(size.x - padding.x, 0.65f * (size.y - padding.y));
    float scale = _bodyTextScale(*font);
    if (language == ITALIAN && PlatformManager::getInstancePtr()->getFormFactor() == PlatformManager::FORM_FACTOR_TABLET) {
        scale *= 0.95f;
    }
    float fitted = scale;
    // Wraps the text the button holds by now, so this must come after the texts are set above. The
    // button then takes the scale left in fitted.
    const std::string wrapped = font->wrapStringInSize(fitted, button->getDisplayText(), scale, box);
    button->setDisplayText(wrapped);
    button->setTextScale(fitted);
}

}  // namespace Cascadoria
