/*
 * Runs the credits screen: a text layout with a character and a tappable car crossing it, plus the
 * buttons and messages that lead elsewhere. Once the layout is built, _finishedLoadingWidgets
 * places the car's button and requests its skeleton, which arrives in _skeletonLoadedCallback.
 * mWalkTime is the shared clock: _updateCharacter advances it and _updateCar derives the car's
 * place from it, so they must run in that order. A tap just sets flags and a cooldown, which
 * _updateCar plays out over the following updates.
 */
#include "Screens/Screen_Credits.h"

#include "GameConstants.h"
#include "GameSettings.h"
#include "ScreenTypes.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/PlatformManager.h"

#include <cmath>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const unsigned int kTextScreenEnterMessage = 15;
const unsigned int kLayoutLoadedMessage = 17;
const unsigned int kVersionLineMessage = 18;
const unsigned int kInstalledMessage = 16;
const unsigned int kDialogueFirstAnswer = 12;
const unsigned int kWebPageMessage = 30;
const int kHiddenLevelDialogue = 2;
const int kWebPage = 6;
const int kInformationMusic = 1;
const unsigned int kFadeTransition = 1;
const size_t kVersionLineLength = 127;

const char* const kCarSkeleton = "/Skeletons/Armature_5.skeleton";
const char* const kHiddenLevel = "/Levels/sb3";

// The walk in screen fractions: in from beyond the right edge, out beyond the left.
const Vector2 kWalkStart(1.35f, 0.875f);
// The path is two screen widths long and takes 25 seconds, or 0.08 of a width per second; after
// 12.5 seconds x is 0.35.
const Vector2 kWalkEnd(-0.65f, 0.875f);

Vector2 screenPoint(const Vector2& fraction) { return ScreenCoord(fraction).toScreen(); }

Vector2 lerpVector(const Vector2& a, const Vector2& b, float t) { return Vector2(lerp(a.x, b.x, t), lerp(a.y, b.y, t)); }

}  // namespace

Screen_Credits::Screen_Credits()
    : CDScreen(ST_Credits),
      MessageReceiver(MC_GAME),
      mLightingTexture(_texture("/Textures/credits_lighting.png")),
      mEndCapTexture(_texture("/Textures/Endcap-01.jpg")),
      mShowCar(true),
      mAchievementReported(false),
      mLevelCountdown(0),
      mCharacter(nullptr),
      mWalkTime(0.0f),
      mCarTime(0.0f),
      mCarGrowing(false),
      mCarShrinking(false),
      mCarBig(false),
      mCarCooldown(0.0f),
      mCarBaseY(0.0f),
      mCarScale(1.0f, -1.0f),
      mCarButtonSize(0.0f, 0.0f) {
    // The manager gets the address of mBounceCurve, and the destructor cancels with that same
    // address. Until the curve is there, _updateCar uses a bounce of 0.
    CurveManager::getManager()->getCurve(&mBounceCurve, "/Curves/zero_to_one_with_bounce.xml", CallbackPtr());
}

Screen_Credits::~Screen_Credits() {
    // Whatever is still on its way must not reach a screen that is gone.
    if (mCarLoadedCallback) {
        // The callback is set only when a load was requested; it stays empty if the car was hidden
        // when the layout finished.
        Skeleton::cancelPendingLoads(mCarLoadedCallback);
    }
    CurveManager::getManager()->cancelCurveRequests(&mBounceCurve);
}

void Screen_Credits::enter() {
    _broadcastScreenEnter("Screen_Credits");
    _broadcastGameMessage(kTextScreenEnterMessage);
    _loadLayout("Credits");
    mLevelCountdown = 0;
    mCharacter = CharacterManager::getInstancePtr()->getSkeletonActorWithID(0);
    if (mCharacter) {
        const Vector2 screen = ScreenCoord::getScreenResolution();
        // The size follows the screen's diagonal relative to 320 by 480: a 640 by 960 screen gives
        // a ratio of 2 and so a scale of 2 * 0.8 * 0.7 = 1.12.
        const float scale = screen.length() / Vector2(320.0f, 480.0f).length() * 0.8f * 0.7f;
        // This place lasts until the first update, which puts the character on the walk's path at
        // height 0.875.
        mCharacter->init(screenPoint(Vector2(1.35f, 0.8f)), "MainMenu", Vector2(scale, scale), true);
        mCharacter->playAnimation("Walk", SkeletonActor::ASS_SOUNDS_ON, 0.0f, APM_LOOP, -1, true);
    }
    _playScreenMusic(kInformationMusic);
    messageRx(Message(MC_GAME, kVersionLineMessage));
}

void Screen_Credits::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        return;
    }
    Widget* carButton = mWidgetManager->getWidget(WI_CAR);
    if (carButton && mShowCar) {
        carButton->setVisible(true);
        const bool tablet = PlatformManager::getInstancePtr()->getFormFactor() == PlatformManager::FORM_FACTOR_TABLET;
        const Vector2 scale = tablet ? Vector2(1.0f, 1.0f) : Vector2(0.5f, 0.5f);
        // The car waits beyond the left edge, at the height the layout gives its button, until
        // _updateCar moves it.
        const Vector2 start(-0.1f * ScreenCoord::getScreenResolution().x, carButton->getLocalPosition().y);
        mCarLoadedCallback = makeMemberCallback(this, &Screen_Credits::_skeletonLoadedCallback);
        Skeleton::loadSkeletonWithCallback(kCarSkeleton, mCarLoadedCallback, start, 0.0f, scale, "Skidbox");
        carButton->setLocalPosition(start);
        mCarScale = Vector2(scale.x, -scale.y);
        // Height and button size are kept as the small state; _updateCar measures growth against
        // them.
        mCarBaseY = carButton->getLocalPosition().y;
        mCarButtonSize = carButton->getBaseSize();
    } else if (carButton) {
        carButton->setVisible(false);
    }
    _broadcastGameMessage(kLayoutLoadedMessage);
    if (Widget_Label* background = _getLabel(WI_BACKGROUND)) {
        background->setTileAnimation(CascadoriaConstants::TILE_SPEED);
    }
}

void Screen_Credits::_skeletonLoadedCallback(void* parameters) {
    auto* loaded = static_cast<Skeleton::SkeletonLoadedCallbackParameters*>(parameters);
    // Takes ownership of the loaded skeleton. A null one leaves the pointer empty, and update and
    // draw then leave the car out.
    mCarSkeleton.reset(loaded->skeleton);
    if (!mCarSkeleton) {
        return;
    }
    mCarSkeleton->setScreenSpace(true);
    mCarSkeleton->getAnimationManager()->playAnimation("drive", APM_LOOP, -1);
}

void Screen_Credits::_fillVersionLine() {
    Widget_Label* line = _getLabel(WI_VERSION);
    if (!line) {
        return;
    }
    // The layout's text is a template, never a format: only its first "%s" is replaced.
    std::string text = line->getText();
    const size_t placeholder = text.find("%s");
    if (placeholder != std::string::npos) {
        text.replace(placeholder, 2, GameSettings::versionNumberString);
    }
    // Text beyond 127 bytes is cut off; shorter text passes unchanged, since substr stops at the
    // end of the string.
    line->setText(text.substr(0, kVersionLineLength));
}

void Screen_Credits::update(float dt, bool) {
    // Has to come before _updateCar, which reads the walk time set here.
    _updateCharacter(dt);
    if (mShowCar && mCarSkeleton) {
        _updateCar(dt);
    }
    // The achievement goes out on the first update of this screen object; the flag stops later
    // updates from repeating it.
    if (!mAchievementReported) {
        AchievementManager::getInstancePtr()->reportAchievement("ACH_WHO", 100.0f, true);
        mAchievementReported = true;
    }
    mWidgetManager->update(dt);
    // Zero means that no level is pending. An answer sets 3, the next updates count 2, 1, 0, and
    // the one that reaches 0 starts the level.
    if (mLevelCountdown > 0 && --mLevelCountdown == 0) {
        GameSettings::goPlayLevel(kHiddenLevel, -1, {});
    }
}

void Screen_Credits::_updateCharacter(float dt) {
    // Unloading the characters takes actor 0 away under a screen that keeps running.
    mCharacter = CharacterManager::getInstancePtr()->getSkeletonActorWithID(0);
    // Without a character the walk time stands still too, so the car stays where it is on its
    // path.
    if (!mCharacter) {
        return;
    }
    mCharacter->update(dt);
    mWalkTime += dt;
    // Subtracting keeps the remainder, so the walk does not drift: 24.9 plus a step of 0.4 becomes
    // 0.3. The loop also copes with a step longer than a whole cycle.
    while (mWalkTime > WalkCycle) {
        mWalkTime -= WalkCycle;
    }
    mCharacter->setPosition(screenPoint(lerpVector(kWalkStart, kWalkEnd, mWalkTime / WalkCycle)));
}

void Screen_Credits::_updateCar(float dt) {
    Widget* carButton = mWidgetManager->getWidget(WI_CAR);
    // The small car's animation runs more than twice as fast as the big one's.
    mCarSkeleton->update(dt * (mCarBig ? 1.5f : 3.25f));
    mCarTime = mWalkTime - CarDelay;
    // For the first two seconds of a walk the car is still finishing its previous crossing: at
    // walk time 1 its time is -1 + 25 = 24, which puts it at -0.57 of the screen width.
    if (mCarTime < 0.0f) {
        mCarTime += WalkCycle;
    }
    const float width = ScreenCoord::getScreenResolution().x;
    const float x = lerp(1.35f * width, -0.65f * width, mCarTime / WalkCycle);
    // Progress runs from 0 at the tap to 1 when the cooldown is used up; with 0.2 seconds left of
    // 0.5 it is 0.6.
    const float bounce = mBounceCurve ? mBounceCurve->evaluate(1.0f - mCarCooldown / CarResizeTime) : 0.0f;
    Vector2 small = mCarScale, big = mCarScale * 2.0f;
    Vector2 smallButton = mCarButtonSize, bigButton = mCarButtonSize * 2.0f;
    if (mCarShrinking || mCarGrowing) {
        mCarCooldown -= dt;
        // Shrinking swaps the two ends, so the same interpolation serves both directions.
        if (mCarShrinking) {
            std::swap(small, big);
            std::swap(smallButton, bigButton);
        }
        mCarSkeleton->setLocalScale(lerpVector(small, big, bounce));
        if (carButton) {
            carButton->setBaseSize(lerpVector(smallButton, bigButton, bounce));
        }
        if (mCarCooldown <= 0.0f) {
            // Read before the flags are cleared: growing ends in the big state, shrinking in the
            // small one.
            mCarBig = mCarGrowing;
            mCarGrowing = false;
            mCarShrinking = false;
        }
    }
    const float height = carButton ? carButton->getSize().y : mCarButtonSize.y;
    // Positions are centres, so the car is raised by half its growth to keep its lower edge in
    // place. A button growing from 100 to 200 moves up 50, and its bottom stays 50 below the base
    // height.
    const Vector2 position(x, mCarBaseY - (height - mCarButtonSize.y) * 0.5f);
    mCarSkeleton->setLocalPosition(position);
    if (carButton) {
        carButton->setLocalPosition(position);
    }
}

void Screen_Credits::_tapCar(const Widget::WidgetActionRet& ret) {
    // Taps during a resize are ignored, so growing and shrinking are not both set.
    if (!ret.valBool || mCarCooldown > 0.0f) {
        return;
    }
    if (mCarBig) {
        mCarShrinking = true;
    } else {
        mCarGrowing = true;
    }
    mCarCooldown = CarResizeTime;
}

void Screen_Credits::draw(int pass) {
    // The whole screen is drawn in the later pass, back to front: background layer, end cap,
    // lighting, remaining widgets, character, car and band.
    if (pass == 0) {
        return;
    }
    const Vector2 screen = ScreenCoord::getScreenResolution();
    _beginScreenDraw();
    mWidgetManager->drawLayerRange(mSpriteBatch, 0, 0);
    if (mEndCapTexture) {
        const Vector2 content = mEndCapTexture->getContentSize();
        // Fills the width and keeps the picture's proportions. A 2000 by 1000 picture on a 1000
        // wide screen becomes 500 high; with its centre 100 below the bottom edge, its upper 150
        // pixels show. An empty width gives height 0 instead of a division by zero.
        const float height = content.x > 0.0f ? screen.x * content.y / content.x : 0.0f;
        mSpriteBatch.drawQuad(0, mEndCapTexture, Vector2(screen.x * 0.5f, screen.y + 0.2f * height), 0.0f,
                              Vector2(screen.x, height), Color::White, Multiply);
    }
    // What is batched so far must be drawn before the blend mode changes, or it would be blended
    // like the lighting.
    mSpriteBatch.flush();

    // The source is weighted by one minus the colour already there, so the overlay brightens dark
    // areas more than bright ones.
    GraphicsGL::setAlphaBlending(true, GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    if (mLightingTexture) {
        mSpriteBatch.drawQuad(mLightingTexture, screen * 0.5f, 0.0f, Vector2(1280.0f, 1280.0f), Color::White, Multiply);
    }
    mSpriteBatch.flush();

    // Back to blending for premultiplied alpha before the widgets and figures are drawn.
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    mWidgetManager->drawLayerRange(mSpriteBatch, 1, 2);
    if (mCharacter) {
        mCharacter->draw(&mSpriteBatch, true);
    }
    if (mCarSkeleton) {
        mCarSkeleton->draw(&mSpriteBatch);
    }
    mSpriteBatch.flush();

    _drawBand(StandardBands[2]);
}

void Screen_Credits::backKeyPressed() { _leaveScreen(ST_Settings); }

void Screen_Credits::_openText(unsigned int screenType) {
    PropertyList fade;
    fade.setValueForKey(Transition::tk_pauseLength,
                        Property(CascadoriaConstants::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(screenType);
    GameSettings::setStandardFadeProperties(fade);
    ScreenManager::commitScreenChanges(kFadeTransition, CascadoriaConstants::DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

void Screen_Credits::handleEvent(int widgetId, const Widget::WidgetActionRet& ret, Widget*) {
    switch (widgetId) {
        case WI_BACK:
            backKeyPressed();
            break;
        case WI_CAR:
            _tapCar(ret);
            break;
        // The page is asked for by number in a broadcast; nothing is opened here.
        case WI_WEB_PAGE: {
            Message page(MC_GAME, kWebPageMessage);
            page.mProperties.setValueForKey("URLName", Property(kWebPage));
            BroadcastManager::getInstancePtr()->messageTx(page);
            break;
        }
        case WI_TERMS:
            _openText(ST_TermsOfService);
            break;
        case WI_PRIVACY:
            _openText(ST_Privacy);
            break;
        default:
            break;
    }
}

int Screen_Credits::messageRx(const Message& message) {
    const Property* value = nullptr;
    switch (message.mID) {
        case kVersionLineMessage:
            _fillVersionLine();
            return 0;
        case kInstalledMessage:
            value = message.mProperties.getValueForKey("installed");
            // A report without the value counts as not installed and hides the car.
            // _finishedLoadingWidgets reads the flag to decide whether the car is loaded.
            mShowCar = value && value->asInt() == 1;
            return 1;
        case kDialogueFirstAnswer:
            value = message.mProperties.getValueForKey("ID");
            // Dialogues share their answer numbers, so the ID tells this one's answer from
            // another's; a first answer with a different ID is left alone.
            if (value && value->asInt() == kHiddenLevelDialogue) {
                mLevelCountdown = HiddenLevelDelay;
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace Cascadoria
