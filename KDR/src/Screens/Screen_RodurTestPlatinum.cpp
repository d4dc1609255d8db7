// The platinum-duck show at the start of a level: the camera zooms onto the duck, the world
// slows down, the duck transforms with a puff and its sounds, a glow spins over it and the
// camera zooms back. Stages 1 to 6 run, 7 is finished.
#include "Screens/Screen_RodurTest.h"

#include "GameConstants.h"
#include "Interactive/StarSeed.h"
#include "World.h"

#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "SceneGraph/Camera.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Utilities/Callback.h"

#include <algorithm>
#include <cmath>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Once this stage is reached the show no longer advances, and _updatePlatinumDuckPS stops counting
// stage time.
const int kFinishedStage = 7;
const int kMegaDuckSounds = 280;
const int kTeleportDuckSounds = 282;
const int kBabyDuckSounds = 283;
const int kMegaPuffSounds = 286;
const float kPoofScale = 0.5f;
const float kLateMegaSoundDelay = 1.25f;
const float kShakeAmplitude = 0.5f;
const float kShakeFrequency = 12.0f;
// The teleporting duck's empty HUD icon sits under the glow.
const size_t kGlowIconEntry = 7;

SoundIndexes soundGroup(int group) { return static_cast<SoundIndexes>(group); }

}  // namespace

// Moves the show on by one stage and lets the method for the duck's kind set that stage up. It
// also starts the show, going from stage 0 to 1. Without a world or ducks, or after the last
// stage, it changes nothing, and _updatePlatinumDuckPS relies on that to leave its loop.
void Screen_RodurTest::_goNextPlatinumDuckPS() {
    if (!mWorld || mWorld->getPlatinumDucks().empty() || mPlatinumDuckStage >= kFinishedStage) {
        return;
    }
    ++mPlatinumDuckStage;
    // The time beyond the old stage carries over into the new one.
    mPlatinumStageTime -= mPlatinumStageLength;
    // Zero is the default, so a stage that sets no length is over at once. It also lets a stage
    // call this method again from its own setup without taking time off twice.
    mPlatinumStageLength = 0.0f;
    switch (mPlatinumDuckType) {
        case StarSeed::ST_Mega:
            _enterMegaDuckStage();
            break;
        case StarSeed::ST_Baby:
            _enterBabyDuckStage();
            break;
        case StarSeed::ST_Teleport:
            _enterTeleportDuckStage();
            break;
        default:
            break;
    }
}

// Stage plan of the mega duck: zoom in, two halves of the transform, shake, intro, zoom out, and
// back to normal speed. Each stage sets its length before it starts a zoom, because the zoom takes
// its timing from that length.
void Screen_RodurTest::_enterMegaDuckStage() {
    switch (mPlatinumDuckStage) {
        case 1:
            mMegaIntroShown = true;
            mPlatinumSequenceRunning = true;
            mPlatinumStageLength = MEGADUCK_ZOOMIN_TIME;
            _platinumZoomIn(mWorld->getPlatinumDuckPosition(), MEGADUCK_ZOOM_FACTOR);
            // The ducks themselves are not slowed yet; they take over the game speed in stage 5,
            // just before their intro.
            _setPlatinumSlowMotion(true, false);
            break;
        case 2:
            // The transform is split in two so that the puff falls in its middle. The glow shrinks
            // away during this first half.
            mPlatinumStageLength = MEGADUCK_TRANSFORM_TIME / 2.0f;
            break;
        case 3:
            mPlatinumStageLength = MEGADUCK_TRANSFORM_TIME / 2.0f;
            mWorld->makeMysteryPoof(mPlatinumDuckPos, kPoofScale);
            SoundManager::getInstancePtr()->playSoundFromGroup(kMegaPuffSounds, 1.0f, 1.0f);
            break;
        case 4:
            mPlatinumStageLength = MEGADUCK_SHAKE_TIME;
            _grabAndPlayMysteryDuckSound(soundGroup(kMegaDuckSounds), 0);
            // The shake is given the same time as the stage, so both end together.
            mCamera->shake(kShakeAmplitude, kShakeFrequency, MEGADUCK_SHAKE_TIME);
            break;
        case 5:
            mPlatinumStageLength = MEGADUCK_INTRO_TIME;
            _grabAndPlayMysteryDuckSound(soundGroup(kMegaDuckSounds), 1);
            // Starts a countdown that _updatePlatinumDuckPS runs beside the stage and that ends in
            // one more sound.
            mPlatinumDelay = kLateMegaSoundDelay;
            for (StarSeed* duck : mWorld->getPlatinumDucks()) {
                duck->setTimeStretch(mGameSpeed);
                duck->triggerPlatinumIntro();
            }
            break;
        case 6:
            mPlatinumStageLength = MEGADUCK_ZOOMOUT_TIME;
            _platinumZoomOut(mWorld->getPlatinumDuckPosition(), MEGADUCK_ZOOM_FACTOR);
            break;
        default:
            mPlatinumSequenceRunning = false;
            // Ducks are included here, since stage 5 gave them the slow speed as well.
            _setPlatinumSlowMotion(false, true);
            break;
    }
}

// The baby ducks have a long and a short show. The short one takes no zoom and no transform time
// and goes almost straight to stage 5, where the ducks light up one after another. Input is barred
// from stage 1 until the show has finished.
void Screen_RodurTest::_enterBabyDuckStage() {
    const size_t ducks = mWorld->getPlatinumDucks().size();
    switch (mPlatinumDuckStage) {
        case 1:
            mPlatinumInputAllowed = false;
            // Only the first show on this screen of a heavy-intro level is the long one.
            mPlatinumHeavyMode = mHeavyIntro && !mBabyIntroShown;
            // Must follow the line above, which still needs to know whether the show has run
            // before.
            mBabyIntroShown = true;
            mPlatinumStageLength = mPlatinumHeavyMode ? BABYDUCK_ZOOMIN_TIME : 0.0f;
            if (mPlatinumHeavyMode) {
                _platinumZoomIn(mPlatinumDuckPos, BABYDUCK_ZOOM_FACTOR);
            }
            _setPlatinumSlowMotion(true, true);
            break;
        // Without the heavy intro the transform stages pass at once and take no time.
        case 2:
            if (!mPlatinumHeavyMode) {
                // The nested call enters the next stage and sets its length, so this one has to
                // break without touching it. In the short show a single call runs from stage 2
                // through 3 and 4 to 5.
                _goNextPlatinumDuckPS();
                break;
            }
            mPlatinumStageLength = BABYDUCK_TRANSFORM_TIME / 2.0f;
            break;
        case 3:
            if (!mPlatinumHeavyMode) {
                _goNextPlatinumDuckPS();
                break;
            }
            mPlatinumStageLength = BABYDUCK_TRANSFORM_TIME / 2.0f;
            mWorld->makeMysteryPoof(mPlatinumDuckPos, kPoofScale);
            mWorld->makeMysteryBabySplash(mPlatinumDuckPos);
            _grabAndPlayMysteryDuckSound(soundGroup(kBabyDuckSounds), -1);
            break;
        case 4:
            _goNextPlatinumDuckPS();
            break;
        case 5:
            // One step more than there are ducks: with 4 ducks there are 5 steps. The first passes
            // before any duck lights up, and the fourth duck lights up as the last step begins.
            mPlatinumStageLength =
                static_cast<float>(ducks + 1) * (mPlatinumHeavyMode ? BABYDUCK_HEAVYINTRO_TIME : BABYDUCK_INTRO_TIME);
            if (mPlatinumHeavyMode) {
                // The camera goes back while the ducks light up, so the zoom is spread over this
                // whole stage rather than over stage 6.
                _platinumZoomOut(mPlatinumDuckPos, BABYDUCK_ZOOM_FACTOR);
            }
            break;
        case 6:
            mPlatinumStageLength = BABYDUCK_ZOOMOUT_TIME;
            for (StarSeed* duck : mWorld->getPlatinumDucks()) {
                duck->triggerPlatinumIntro();
            }
            break;
        default:
            _setPlatinumSlowMotion(false, true);
            mPlatinumInputAllowed = true;
            break;
    }
}

// The teleporting duck has no transform: its intro is triggered with the zoom in stage 1, and
// stages 2 and 3 are passed over within the same call.
void Screen_RodurTest::_enterTeleportDuckStage() {
    switch (mPlatinumDuckStage) {
        case 1:
            // Has to come before the loop below, which hands the new mGameSpeed to each duck.
            _setPlatinumSlowMotion(true, false);
            mPlatinumSequenceRunning = true;
            mPlatinumStageLength = TELEPORTDUCK_ZOOMIN_TIME;
            _platinumZoomIn(mWorld->getPlatinumDuckPosition(), TELEPORTDUCK_ZOOM_FACTOR);
            for (StarSeed* duck : mWorld->getPlatinumDucks()) {
                duck->setTimeStretch(mGameSpeed);
                duck->triggerPlatinumIntro();
            }
            mTeleportIntroShown = true;
            break;
        case 2:
        case 3:
            _goNextPlatinumDuckPS();
            break;
        case 4:
            mPlatinumStageLength = TELEPORTDUCK_INTRO_TIME;
            _grabAndPlayMysteryDuckSound(soundGroup(kTeleportDuckSounds), 0);
            break;
        case 5:
            // No length is set, so the update loop goes on to stage 6 at its next check.
            break;
        case 6:
            mPlatinumStageLength = TELEPORTDUCK_ZOOMOUT_TIME;
            _grabAndPlayMysteryDuckSound(soundGroup(kTeleportDuckSounds), 1);
            _platinumZoomOut(mWorld->getPlatinumDuckPosition(), TELEPORTDUCK_ZOOM_FACTOR);
            break;
        default:
            mPlatinumSequenceRunning = false;
            _setPlatinumSlowMotion(false, true);
            break;
    }
}

// Sets the game speed and passes it to the world, and to the ducks only on request, since a duck
// keeps its own time stretch. The shows switch it off with the ducks included, so that none stays
// slow.
void Screen_RodurTest::_setPlatinumSlowMotion(bool on, bool ducksToo) {
    mGameSpeed = on ? mHeavyIntroGameSpeed : 1.0f;
    mWorld->setTimeStretch(mGameSpeed);
    if (!ducksToo) {
        return;
    }
    for (StarSeed* duck : mWorld->getPlatinumDucks()) {
        duck->setTimeStretch(mGameSpeed);
    }
}

// Needs mPlatinumStageLength to be set already. A stage of 2 seconds passes on 1.6.
void Screen_RodurTest::_platinumZoomIn(const Vector2& position, float zoomFactor) {
    _focusOnPosition(position, zoomFactor, 0.8f * mPlatinumStageLength, 0.0f, true, false);
}

// For a stage of 2 seconds the two times are 1.6 and 0.2, together 90 percent of it, so both fit
// inside the stage.
void Screen_RodurTest::_platinumZoomOut(const Vector2& position, float zoomFactor) {
    _focusOnPosition(position, zoomFactor, 0.8f * mPlatinumStageLength, 0.1f * mPlatinumStageLength, false, false);
}

// Drives the show frame by frame. Stage 0 does not count as running, so the first
// _goNextPlatinumDuckPS has to come from elsewhere.
void Screen_RodurTest::_updatePlatinumDuckPS(float elapsed) {
    const auto running = [this]() { return mPlatinumDuckStage != 0 && mPlatinumDuckStage != kFinishedStage; };
    if (running()) {
        mPlatinumStageTime += elapsed;
        // A loop rather than a single test, because one long frame can cover several stages and
        // stages of zero length have to pass without waiting for another frame.
        while (running() && mPlatinumStageTime >= mPlatinumStageLength) {
            const int stage = mPlatinumDuckStage;
            _goNextPlatinumDuckPS();
            // A duck list emptied under the show would otherwise hold the loop forever.
            if (mPlatinumDuckStage == stage) {
                break;
            }
        }
        // Comes after the loop so that it sees the stage and the time left over from any change in
        // this frame.
        _lightBabyDucksInTurn();
        // Zero or less means no sound is waiting. The sound plays on the pass that crosses zero,
        // and later passes fail this test.
        if (mPlatinumDelay > 0.0f) {
            mPlatinumDelay -= elapsed;
            if (mPlatinumDelay <= 0.0f) {
                SoundManager::getInstancePtr()->playSoundSpecific(kTeleportDuckSounds, 1, 1.0f);
            }
        }
    }
    // Runs outside the show too, so the glow already bobs and turns while stage 0 waits.
    mPlatinumSpinTime += elapsed;
}

// One duck lights up per step of stage 5, the first after one step.
void Screen_RodurTest::_lightBabyDucksInTurn() {
    const std::vector<StarSeed*>& ducks = mWorld->getPlatinumDucks();
    // The first duck's kind stands for the whole list.
    if (mPlatinumDuckStage != 5 || ducks.empty() || ducks.front()->getStarType() != StarSeed::ST_Baby) {
        return;
    }
    const float step = mPlatinumHeavyMode ? BABYDUCK_HEAVYINTRO_TIME : BABYDUCK_INTRO_TIME;
    const int last = static_cast<int>(ducks.size()) - 1;
    // Before the first step has passed the index is -1 and no duck is lit. With steps of 0.5
    // seconds, a time of 1.2 gives 2 - 1 = 1, the second duck. The upper bound holds the last duck
    // during the extra step.
    const int index = std::clamp(static_cast<int>(std::floor(mPlatinumStageTime / step)) - 1, -1, last);
    if (index >= 0 && !ducks[static_cast<size_t>(index)]->isPlatinumIntroTriggered()) {
        // The value rises by 0.2 per duck: 1.0, 1.2, 1.4 and so on. The trigger test above keeps a
        // duck from being lit again on the following frames.
        ducks[static_cast<size_t>(index)]->triggerPlatinumLightIntro(1.0f + 0.2f * static_cast<float>(index));
    }
}

// Only asks for the sound; _gotMysterySE plays it when the instance is handed over. An index of -1
// leaves the choice to the group, any other index names one sound in it.
void Screen_RodurTest::_grabAndPlayMysteryDuckSound(SoundIndexes group, int index) {
    const CallbackPtr callback = makeMemberCallback(this, &Screen_RodurTest::_gotMysterySE);
    const PropertyList none;
    SoundManager* sound = SoundManager::getInstancePtr();
    if (index == -1) {
        sound->newSoundFromGroup(group, callback, none);
    } else {
        sound->newSoundSpecific(group, index, callback, none);
    }
}

// Keeps the instance in a member and plays it at once. The cast holds only while this callback is
// used for sound requests, and a missing instance is passed over in silence.
void Screen_RodurTest::_gotMysterySE(void* data) {
    auto* loaded = static_cast<SoundEffectInstanceLoadedParameters*>(data);
    mMysterySoundInstance = loaded->instance;
    if (mMysterySoundInstance) {
        mMysterySoundInstance->play(1.0f);
    }
}

void Screen_RodurTest::_drawPlatinumDuck(SpriteBatch* batch) {
    // A level without platinum ducks keeps the kind of an earlier level; nothing of it shows.
    if (!isPlatinumRun() || !mWorld || !mWorld->getPlatinumDuckAvailable()) {
        return;
    }
    // The two never show together: the glow belongs to stages 0 to 2 and the stars to stage 5.
    _drawPlatinumGlow(*batch);
    _drawFlyingStars(*batch);
}

// Draws the layers of the glow around one centre with one common scale. The light baby show and
// the teleporting duck have none, and from stage 3 on it is gone.
void Screen_RodurTest::_drawPlatinumGlow(SpriteBatch& batch) {
    const bool glows =
        mPlatinumDuckType == StarSeed::ST_Mega || (mPlatinumDuckType == StarSeed::ST_Baby && mPlatinumHeavyMode);
    if (!glows || mPlatinumDuckStage > 2) {
        return;
    }
    Vector2 scale = mWorld->getGridScale();
    // The length is tested because it divides the time below.
    if (mPlatinumDuckStage == 2 && mPlatinumStageLength > 0.0f) {
        // Swells, then shrinks to nothing while the duck transforms.
        const float t = mPlatinumStageTime / mPlatinumStageLength;
        const Vector2 swollen(1.2f, 1.2f);
        // The scale reaches 1.2 at 30 percent of the stage and zero at its end. At t = 0.15 it is
        // halfway to 1.2, at t = 0.65 halfway down again; at 0.3 both branches meet, so there is
        // no jump.
        scale = t < 0.3f ? scale.slerp(swollen, t / 0.3f) : swollen.slerpin(Vector2::Zero, (t - 0.3f) / 0.7f);
    }
    // Bobs by half a unit either way, once every 2 seconds: up 0.5 at 0.5 seconds and down 0.5 at
    // 1.5.
    const Vector2 centre(mPlatinumDuckPos.x, mPlatinumDuckPos.y + 0.5f * std::sin(PI * mPlatinumSpinTime));
    const auto quad = [&](const SharedPtr<Texture>& texture, float angle, const Vector2& size) {
        if (texture) {
            batch.drawQuad(texture, centre, angle, size * scale, Color::White, Multiply);
        }
    };
    quad(mTeleportGlowTexture, 0.0f, Vector2(8.30769f, -10.3846f));
    // This layer turns by a quarter circle per second, while the others stand still.
    quad(mTeleportBurstTexture, mPlatinumSpinTime * PI / 2.0f, Vector2(9.23076f, -11.5385f));
    if (mHudDuckEmptyTextures.size() > kGlowIconEntry) {
        quad(mHudDuckEmptyTextures[kGlowIconEntry], 0.0f, Vector2(6.34615f, -7.84616f));
    }
}

// In the heavy baby show the stars swirl out from the show's centre to each duck in turn.
void Screen_RodurTest::_drawFlyingStars(SpriteBatch& batch) {
    if (mPlatinumDuckType != StarSeed::ST_Baby || !mPlatinumHeavyMode || mPlatinumDuckStage != 5) {
        return;
    }
    const std::vector<StarSeed*>& ducks = mWorld->getPlatinumDucks();
    for (size_t i = 0; i < ducks.size(); ++i) {
        // Star i arrives after i + 1 steps, the moment _lightBabyDucksInTurn lights duck i. With
        // steps of 0.5 seconds the third star lands at 1.5.
        const float t = mPlatinumStageTime / (static_cast<float>(i + 1) * BABYDUCK_HEAVYINTRO_TIME);
        // A star that has arrived is no longer drawn, as its duck is lit by then.
        if (t > 1.0f) {
            continue;
        }
        const bool odd = i % 2 == 1;
        Vector2 position = mPlatinumDuckPos.slerp(ducks[i]->getWorldPosition(), t);
        // The straight path is turned around the centre by an angle that falls from half a circle
        // to zero, which makes the swirl and still ends on the duck. Odd and even stars swirl in
        // opposite directions.
        position = mPlatinumDuckPos + VectorTools::rotateVector(position - mPlatinumDuckPos,
                                                                (1.0f - t) * PI * (odd ? 1.0f : -1.0f));
        const SharedPtr<Texture>& star = odd ? mStarGreenTexture : mStarYellowTexture;
        if (!star) {
            continue;
        }
        // The spin changes direction by pairs: stars 0 and 1 turn one way, 2 and 3 the other.
        const float turn = (i / 2) % 2 == 1 ? 1.0f : -1.0f;
        // Grows from nothing to 3 halfway and back to nothing on arrival, so stars neither pop in
        // nor vanish abruptly.
        const float size = 3.0f * std::sin(PI * t);
        batch.drawQuad(star, position, mPlatinumSpinTime * 2.0f * PI * 1.5f * turn, Vector2(size, -size),
                       Color::White, Multiply);
    }
}

}  // namespace Cascadoria
