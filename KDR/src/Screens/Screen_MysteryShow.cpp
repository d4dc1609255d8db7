/*
 * Plays a short magic show in which a duck hops in, pauses, performs one of four tricks chosen by
 * the pack index, and then has the show closed. The update drives everything through one state and
 * the time spent in it, and within a trick a step counter makes sure that each change happens once
 * and in order. Sprites live as long as the screen, while the duck exists between enter and exit.
 * Positions are fractions of the screen plus the offset of the popup that hosts the show, so the
 * actors move along with it. The show ends through _finishAnimation, whether the trick has run
 * out, the player skips, or the layout fails to load.
 */
#include "Screens/Screen_MysteryShow.h"

#include "GameSettings.h"
#include "ScreenTypes.h"
#include "Screens/MysteryShowStage.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Math/MathHelpers.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"
#include "Screens/ScreenManager.h"
#include "Sound/SoundManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"
#include "Utilities/Message.h"

#include <cmath>
#include <string>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// Times are in seconds from the start of the current state, not from the start of the show.
const unsigned int kShowEventMessage = 11;
const float kSkipHintLength = 2.0f;
const float kArrivalLength = 2.0f;
const float kShortTrickLength = 3.0f;
const float kLongTrickLength = 6.0f;
const float kRollInLength = 1.5f;
const float kRollInHold = 3.5f;
const char* const kFanfare = "/Audio/Razavov/PELU003.wav";
const char* const kTrickEnd = "/Audio/Razavov/PELU019.wav";

// Ratio of the screen's diagonal to that of a 320 by 480 screen, used to scale sprites and duck. A
// 640 by 960 screen gives 2, and turning the screen changes nothing.
float sizeFactor() {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    return std::sqrt(screen.x * screen.x + screen.y * screen.y) / std::sqrt(320.0f * 320.0f + 480.0f * 480.0f);
}

// Returns a new, hidden sprite that the caller owns; the destructor deletes the three made here.
// They stay hidden until the trick that uses them begins.
Sprite* stageSprite(const char* name, const char* file, const CallbackPtr& events) {
    const float k = sizeFactor();
    Sprite* sprite = new Sprite(name, Vector2::Zero, 0.0f, Vector2(k, k), 0);
    sprite->loadFromXML(file, CallbackPtr());
    sprite->setVisible(false);
    sprite->setEventCallback(events);
    return sprite;
}

void playFile(const char* path) { SoundManager::getInstancePtr()->playSoundFile(path, 1.0f, 1.0f, false); }

void stopCurrent(Sprite& sprite) {
    if (const SharedPtr<SpriteAnimation>& current = sprite.getCurrentAnimation()) {
        current->stop();
    }
}

// The sprite's animation and its length, 0 when it has none of that name.
float lengthOf(const Sprite& sprite, const std::string& name) {
    const SharedPtr<SpriteAnimation> animation = sprite.getAnimation(name);
    return animation ? animation->getDuration() : 0.0f;
}

// A pack index of any sign picks one of the four tricks.
int trickIndex(int packIndex) { return ((packIndex % 4) + 4) % 4; }

}  // namespace

Screen_MysteryShow::Screen_MysteryShow()
    : CDScreen(ST_MysteryShow),
      mDuckActor(nullptr),
      mAnimState(MDAS_None),
      mStateTime(0.0f),
      mStepCount(0),
      mPackIndex(0),
      mSkipTimer(-1.0f),
      mFinished(false),
      mSpriteEvents(makeMemberCallback(this, &Screen_MysteryShow::_spriteEventCallback)) {
    mCurtain = stageSprite("MysteryCurtain", "/Sprites/mystery_curtain.sprite", mSpriteEvents);
    mBoxTop = stageSprite("BoxTop", "/Sprites/mystery_box_top.sprite", mSpriteEvents);
    mBoxBottom = stageSprite("BoxBottom", "/Sprites/mystery_box_bottom.sprite", mSpriteEvents);
}

// The duck is deleted here too, in case exit did not run. After exit the pointer is null and
// deleting it does nothing.
Screen_MysteryShow::~Screen_MysteryShow() {
    delete mDuckActor;
    delete mCurtain;
    delete mBoxTop;
    delete mBoxBottom;
}

void Screen_MysteryShow::loadPropertyList(const PropertyList& properties) {
    // Without the property the index stays 0, which picks the first trick.
    if (properties.keyExists("PackIndex")) {
        mPackIndex = properties["PackIndex"].asInt();
    }
}

void Screen_MysteryShow::enter() {
    const float k = sizeFactor();
    // The duck has to exist before _buildUI, because the layout's callback starts its entrance. It
    // begins at 1.2 screen widths, outside the right edge.
    mDuckActor = new SkeletonActor();
    mDuckActor->loadSkeletonWithAnimationDescriptions("MysteryDuckActor", "/Skeletons/mystery_duck.skeleton",
                                                     "/Animations/Mystery_Duck.xml");
    mDuckActor->init(_stageCoord(1.2f, 0.75f), "", Vector2(k, k), true);
    _buildUI();
    playFile(kFanfare);
}

void Screen_MysteryShow::exit() {
    delete mDuckActor;
    mDuckActor = nullptr;
}

void Screen_MysteryShow::_buildUI() { _loadLayout("MysteryShow"); }

// The show starts only when the layout is there. If it is not, the show ends at once, so the
// player is not left in front of a stage where nothing happens.
void Screen_MysteryShow::_finishedLoadingWidgets(void* parameters) {
    if (_layoutBuilt(parameters)) {
        _playAnimation(MDAS_HopEntrance);
        return;
    }
    Logger::printf("KDR", Logger::ERROR, "Screen_MysteryShow: /Data/SN_MysteryShow.xml did not load; the show ends\n");
    _finishAnimation();
}

// Looks the popup up anew each time. The cast gives null if there is no popup or it is not a
// stage, and callers then use no offset.
MysteryShowStage* Screen_MysteryShow::_stage() const {
    return dynamic_cast<MysteryShowStage*>(ScreenManager::getScreenWithName(ST_Popup));
}

// Turns screen fractions into pixels. On a 320 by 480 screen, 0.5 and 0.79 give 160 and 379.2,
// before the stage's offset is added.
Vector2 Screen_MysteryShow::_stageCoord(float x, float y) const {
    const Vector2 screen = ScreenCoord::getScreenResolution();
    const MysteryShowStage* stage = _stage();
    return Vector2(x * screen.x, y * screen.y) + (stage ? stage->getStageTranslation() : Vector2::Zero);
}

float Screen_MysteryShow::_hopLength() const {
    return mDuckActor ? mDuckActor->getAnimationLength("HopEntrance") : 0.0f;
}

// A hop without length (missing or broken animation) would never end the entrance.
bool Screen_MysteryShow::_hopDone() const {
    const float length = _hopLength();
    // Four loops of the hop make up the entrance: an animation of 0.5 seconds ends it after 2. The
    // negated comparison also catches a length that is not a number.
    return !(length > 0.0f) || mStateTime > 4.0f * length;
}

// Enters a state, starts what belongs to it and sets its clock to zero. Asking for the current
// state again does nothing, so an animation is not restarted. mStepCount is left alone: it is
// still 0 when the trick begins, because the entrance and the arrival do not use it.
void Screen_MysteryShow::_playAnimation(MysteryDuckAnimationState state) {
    if (state == mAnimState) {
        return;
    }
    const char* duckAnimation = nullptr;
    AnimationPlaybackMode mode = APM_ONCE;
    switch (state) {
        case MDAS_Arrival:
            duckAnimation = "Arrival";
            break;
        case MDAS_HopEntrance:
            duckAnimation = "HopEntrance";
            mode = APM_LOOP;
            break;
        case MDAS_Wand:
            duckAnimation = "WandIntro";
            break;
        case MDAS_Hat:
            duckAnimation = "HatIntro";
            break;
        case MDAS_Curtain:
            mCurtain->playAnimation("roll_in");
            break;
        case MDAS_Box:
            mBoxTop->playAnimation("CLOSED");
            mBoxBottom->playAnimation("CLOSED");
            SoundManager::getInstancePtr()->newSoundFromGroup(
                RevealSoundGroup, makeMemberCallback(this, &Screen_MysteryShow::_gotSE), PropertyList());
            // Filled by _gotSE; the test covers a sound that has not been delivered.
            if (mRevealSound) {
                mRevealSound->play(1.0f);
            }
            break;
        default:
            break;
    }
    if (duckAnimation && mDuckActor) {
        mDuckActor->playAnimation(duckAnimation, 0.0f, mode, -1, false);
    }
    mAnimState = state;
    mStateTime = 0.0f;
}

void Screen_MysteryShow::_gotSE(void* parameters) {
    mRevealSound = static_cast<SoundEffectInstanceLoadedParameters*>(parameters)->instance;
}

void Screen_MysteryShow::_finishAnimation() {
    if (MysteryShowStage* stage = _stage()) {
        // The popup takes the show away together with itself.
        stage->startExiting();
    } else if (!mFinished) {
        // Without the popup nobody else takes the show away.
        ScreenManager::popScreen();
        ScreenManager::commitScreenChanges();
    }
    // Set in both cases, so that the trick timers, which go on running while the stage leaves, do
    // not end the show again.
    mFinished = true;
}

// Called every frame by the longer tricks and by the hat; mFinished limits the closing sound and
// the ending to one time.
void Screen_MysteryShow::_finishTrickAfter(float t, float length) {
    if (t > length && !mFinished) {
        playFile(kTrickEnd);
        _finishAnimation();
    }
}

void Screen_MysteryShow::update(float dt, bool isTop) {
    // While another screen lies on top the show stands still, timers included, and later goes on
    // from the same point.
    if (!isTop) {
        return;
    }
    if (mDuckActor) {
        mDuckActor->update(dt);
    }
    mStateTime += dt;
    const float t = mStateTime;
    switch (mAnimState) {
        case MDAS_HopEntrance:
            if (_hopDone()) {
                _playAnimation(MDAS_Arrival);
            }
            break;
        case MDAS_Arrival:
            if (t > kArrivalLength) {
                // Depends on the four trick states following each other from MDAS_Wand on in the
                // enumeration. Inserting or reordering states there changes which trick a pack
                // gets.
                _playAnimation(static_cast<MysteryDuckAnimationState>(MDAS_Wand + trickIndex(mPackIndex)));
            }
            break;
        case MDAS_Wand:
            // The closing sound comes a second before the wand trick ends, and the step counter
            // keeps it from sounding again in each frame of that second.
            if (t > 2.0f && t < 3.0f && mStepCount == 0) {
                ++mStepCount;
                playFile(kTrickEnd);
            }
            if (t > kShortTrickLength && !mFinished) {
                _finishAnimation();
            }
            break;
        case MDAS_Curtain:
            _updateCurtain(t);
            break;
        case MDAS_Box:
            _updateBox(t);
            break;
        case MDAS_Hat:
            _finishTrickAfter(t, kShortTrickLength);
            break;
        default:
            break;
    }
    if (mAnimState == MDAS_HopEntrance && _hopDone()) {
        _playAnimation(MDAS_Arrival);
    }
    mCurtain->update(dt);
    mBoxTop->update(dt);
    mBoxBottom->update(dt);
    mWidgetManager->update(dt);
    // Counts down only while the hint is showing. When the timer drops below zero the hint is
    // hidden and the next press shows it again instead of skipping.
    if (mSkipTimer > 0.0f) {
        mSkipTimer -= dt;
        if (mSkipTimer <= 0.0f) {
            if (Widget* hint = mWidgetManager->getWidget(WI_SkipHint)) {
                hint->setVisible(false);
            }
        }
    }
}

// Timeline of the curtain trick: it rolls in until 1.5 seconds, rests until 3.5, opens, stays open
// for 1.65, closes and opens again. With 0.4 seconds each for opening and closing, it closes at
// 5.55 and reopens at 5.95, just before the end at 6. Longer animations push the last opening past
// that end.
void Screen_MysteryShow::_updateCurtain(float t) {
    const float opening = lengthOf(*mCurtain, "curtainopen");
    const float closing = lengthOf(*mCurtain, "curtainclose");
    // Set in every frame, so that the curtain follows a moving stage even when nothing else
    // changes.
    mCurtain->setLocalPosition(_stageCoord(0.5f, 0.79f));
    if (t < kRollInLength) {
        mCurtain->setVisible(true);
        mCurtain->setLocalPosition(_stageCoord(slerpout(-0.4f, 0.5f, t / kRollInLength), 0.79f));
    } else if (t < kRollInHold) {
        // Ends the rolling animation once the curtain has arrived.
        stopCurrent(*mCurtain);
    } else if (t < kRollInHold + opening + 1.65f) {
        // Each window lasts many frames, and the counter lets the change happen in the first of
        // them. Later windows test for the count left by the one before, so the order is fixed.
        if (mStepCount == 0) {
            ++mStepCount;
            mCurtain->setLocalPosition(_stageCoord(0.5f, 0.79f));
            stopCurrent(*mCurtain);
            mCurtain->playAnimation("curtainopen");
            if (mDuckActor) {
                mDuckActor->playAnimation("CurtainIntro", 0.0f, APM_ONCE, -1, false);
            }
        }
    } else if (t < kRollInHold + opening + closing + 1.65f) {
        if (mStepCount == 1) {
            ++mStepCount;
            stopCurrent(*mCurtain);
            mCurtain->playAnimation("curtainclose");
        }
    } else if (mStepCount == 2) {
        ++mStepCount;
        stopCurrent(*mCurtain);
        mCurtain->playAnimation("curtainopen");
    }
    _finishTrickAfter(t, kLongTrickLength);
}

// Timeline of the box trick: it slides in until 1.5 seconds, opens at 3.5, shows its open state
// once the opening has run, and moves 2 seconds later. With an opening of 0.4 seconds that gives
// 3.9 and 5.9, shortly before the end at 6.
void Screen_MysteryShow::_updateBox(float t) {
    const float opening = lengthOf(*mBoxTop, "open");
    // Lid and bottom are separate sprites, so both helpers treat them together; otherwise they
    // would drift apart or show different animations.
    auto place = [this](float x) {
        mBoxTop->setLocalPosition(_stageCoord(x, 0.779f));
        mBoxBottom->setLocalPosition(_stageCoord(x, 0.86f));
    };
    auto play = [this](const char* name) {
        stopCurrent(*mBoxTop);
        stopCurrent(*mBoxBottom);
        mBoxTop->playAnimation(name);
        mBoxBottom->playAnimation(name);
    };
    place(0.5f);
    if (t < kRollInLength) {
        mBoxTop->setVisible(true);
        mBoxBottom->setVisible(true);
        place(slerpout(-0.4f, 0.5f, t / kRollInLength));
    } else if (t < kRollInHold) {
        if (mRevealSound && mRevealSound->getState() == 0) {
            mRevealSound->stop();
        }
    } else if (t < kRollInHold + opening) {
        if (mStepCount == 0) {
            ++mStepCount;
            place(0.5f);
            play("open");
            playFile("/Audio/Razavov/PELU011.wav");
            if (mDuckActor) {
                mDuckActor->playAnimation("BoxIntro", 0.0f, APM_ONCE, -1, false);
            }
        }
    } else if (t < kRollInHold + opening + 2.0f) {
        if (mStepCount == 1) {
            ++mStepCount;
            play("opened");
        }
    } else if (mStepCount == 2) {
        ++mStepCount;
        play("move");
        playFile("/Audio/Razavov/PELU012.wav");
    }
    _finishTrickAfter(t, kLongTrickLength);
}

void Screen_MysteryShow::_spriteEventCallback(void* parameters) {
    const SpriteEventCallbackParameters& event = *static_cast<SpriteEventCallbackParameters*>(parameters);
    // An event without a sprite or animation cannot be matched to a sound and is ignored.
    if (!event.sprite || !event.animation) {
        return;
    }
    const std::string& animation = event.animation->getName();
    const int kind = event.eventType;
    if (event.sprite == mCurtain) {
        // Rolling in repeats its sound with each loop until _updateCurtain stops the animation.
        if (animation == "roll_in" && (kind == AET_STARTED || kind == AET_LOOPED)) {
            playFile("/Audio/Razavov/PELU006.wav");
        } else if (animation == "curtainopen" && kind == AET_STARTED) {
            playFile("/Audio/Razavov/PELU007.wav");
        } else if (animation == "curtainclose" && kind == AET_STARTED) {
            playFile("/Audio/Razavov/PELU008.wav");
        }
    } else if (event.sprite == mBoxTop && animation == "move" && kind == AET_END_REACHED) {
        playFile("/Audio/Razavov/PELU013.wav");
    }
}

void Screen_MysteryShow::handleEvent(int, const Widget::WidgetActionRet& result, Widget*) {
    if (result.valInt1 != 3) {
        return;
    }
    // Skipping takes two presses: the first shows the hint for 2 seconds, and a second one within
    // that time skips the show.
    if (mSkipTimer < 0.0f) {
        mSkipTimer = kSkipHintLength;
        if (Widget* hint = mWidgetManager->getWidget(WI_SkipHint)) {
            hint->setVisible(true);
        }
        return;
    }
    Message message(MC_GAME, kShowEventMessage);
    message.mProperties.setValueForKey("Event", Property("MiscEvent"));
    message.mProperties.setValueForKey("MysteryCinematicSkipped", Property(GameSettings::currentLevelPackIndex));
    // Sent before the show ends, because _finishAnimation may remove this screen.
    BroadcastManager::getInstancePtr()->messageTx(message);
    _finishAnimation();
}

Vector2 Screen_MysteryShow::getDuckPosition() const {
    if (mAnimState != MDAS_HopEntrance) {
        return _stageCoord(0.5f, 0.92f);
    }
    const float length = _hopLength();
    // Share of the entrance covered so far, over the same four loops that _hopDone waits for. With
    // a hop of 0.5 seconds, the duck is halfway after 1 second, at 0.85 of the screen width. A hop
    // without length puts it straight at the centre.
    const float along = length > 0.0f ? mStateTime / (4.0f * length) : 1.0f;
    return _stageCoord(lerp(1.2f, 0.5f, along), 0.92f);
}

void Screen_MysteryShow::draw(int pass) {
    if (pass == 0) {
        return;
    }
    const Vector2 screen = ScreenCoord::getScreenResolution();
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    // Bottom is the screen height and top is 0, so y grows downwards and a duck at 0.92 stands
    // near the lower edge.
    GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, 0.1f, 1.0f);
    // The quads lie at z 0, in front of the near plane: the usual step back, rather than
    // whatever the screen below left in the model-view matrix.
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    // The step of 0.11 lies just beyond the near plane at 0.1; a smaller step than that would clip
    // everything.
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
    if (mDuckActor) {
        // The position is worked out anew for each draw, so the duck follows both its hop and the
        // stage's movement.
        mDuckActor->setPosition(getDuckPosition());
        mDuckActor->draw(&mSpriteBatch, true);
        mDuckActor->drawProps(&mSpriteBatch);
    }
    mCurtain->draw(&mSpriteBatch);
    mBoxBottom->draw(&mSpriteBatch);
    mBoxTop->draw(&mSpriteBatch);
    mWidgetManager->drawLayerRange(mSpriteBatch, 10, -1);
    mSpriteBatch.flush();
}

}  // namespace Cascadoria
