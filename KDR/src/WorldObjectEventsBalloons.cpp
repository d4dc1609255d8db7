// What the world does when its water balloons report: the pop's sounds and pieces and the
// release of the fluid, the stretching sound while a spout fills one, the letting go.

#include "World.h"
#include "WorldObjectEffects.h"

#include "Fluids.h"
#include "GameState.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Math/MathHelpers.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

// Answers the reports of water balloons. A pop is handled in two steps: the stored particles are
// counted by fluid and turned into a set of sound choices, and then those sounds are played, the
// pieces thrown and the fluid released into the world. Filling on a spout keeps a stretching sound
// alive by renewing its timer and raises its pitch with the load. The game state is told last,
// after a popped balloon has let go of its fluid.
const float World::BALLOON_STRETCH_PLAY_LENGTH = 0.75f;

namespace {

const int kPopSoundGroup = 203;
const int kFluidSoundGroup = 204;
const int kSteamSoundGroup = 205;
const int kMudSoundGroup = 82;
const int kLetGoSoundGroup = 200;
const int kPopPieces = 10;
const int kSprayImage = 30;

// 0 small, 1 middle, 2 large.
int sizeClass(int count) { return count < 11 ? 0 : (count < 26 ? 1 : 2); }

}  // namespace

// Chooses sounds from counts alone and plays nothing. For 30 stored particles with 12 of steam and
// no mud, the pop is large (2), the steam middle (1) and the remaining 18 middle (1). Mud lowers
// the pop to 0.25 and the fluid to 0.5, so that its own sound stands out. A balloon of pure steam
// skips the fluid part.
World::BalloonPopSounds World::_balloonPopSounds(int stored, int steam, int mud) {
    BalloonPopSounds sounds;
    const bool holdsMud = mud > 0;
    sounds.popClass = sizeClass(stored);
    sounds.popVolume = holdsMud ? 0.25f : 1.0f;
    int last = sounds.popClass;
    if (steam > 0) {
        sounds.steamClass = sizeClass(steam);
        last = sounds.steamClass;
    }
    if (stored > steam) {
        sounds.fluidClass = sizeClass(stored - steam);
        sounds.fluidVolume = holdsMud ? 0.5f : 1.0f;
        sounds.mudSound = holdsMud;
        last = sounds.fluidClass;
    }
    // Limited to 1 or 2, from the class chosen last. A small balloon has class 0, and a spread of
    // 0 would leave the pieces with no movement.
    sounds.spread = static_cast<float>(std::min(std::max(last, 1), 2));
    return sounds;
}

void World::_rodurBalloonCallback(void* parameters) {
    RodurBalloon::RodurBalloonCallbackParameters& report =
        *static_cast<RodurBalloon::RodurBalloonCallbackParameters*>(parameters);
    if (RodurBalloon::isPopReason(report.reason)) {
        int steam = 0;
        int mud = 0;
        // Counted before the pop, which empties the balloon.
        for (const RodurBalloon::RodurBalloonStoredParticle& particle : report.particles) {
            steam += particle.fluidType == FT_Steam ? 1 : 0;
            mud += particle.fluidType == FT_Mud ? 1 : 0;
        }
        _balloonPopped(report.balloon, _balloonPopSounds(static_cast<int>(report.particles.size()), steam, mud));
    } else if (report.reason == RodurBalloon::RBCR_TookInParticlesOnSpout) {
        _balloonStretched(report.balloon, report.fluidType);
    } else if (report.reason == RodurBalloon::RBCR_DetachedFromSpout) {
        SoundManager::getInstancePtr()->playSoundFromGroup(kLetGoSoundGroup, 1.0f, 1.0f);
    }
    // The game state keeps the pops and passes over the rest.
    if (mGameState) {
        mGameState->_notifyBalloonCallback(&report);
    }
}

void World::_balloonPopped(RodurBalloon* balloon, const BalloonPopSounds& sounds) {
    SoundManager* manager = SoundManager::getInstancePtr();
    // The sounds depend on the counts alone, so they play even when the report names no balloon.
    manager->playSoundSpecific(kPopSoundGroup, sounds.popClass, sounds.popVolume);
    if (sounds.steamClass >= 0) {
        manager->playSoundSpecific(kSteamSoundGroup, sounds.steamClass, 1.0f);
    }
    if (sounds.fluidClass >= 0) {
        manager->playSoundSpecific(kFluidSoundGroup, sounds.fluidClass, sounds.fluidVolume);
        if (sounds.mudSound) {
            manager->playSoundFromGroup(kMudSoundGroup, 1.0f, 1.0f);
        }
    }
    if (!balloon) {
        return;
    }
    _balloonPieces(balloon->getWorldPosition(), sounds.spread);
    if (!mFluids) {
        Logger::printf("KDR", Logger::WARN, "Balloon %s popped in a world without fluid; its %u particles are lost\n",
                       balloon->getNameText(), static_cast<unsigned>(balloon->getStoredParticles().size()));
        return;
    }
    // The balloon empties itself, so that a second release gives nothing back.
    balloon->pop(mFluids.get());
}

void World::_balloonPieces(const Vector2& position, float spread) {
    for (int i = 0; i < kPopPieces; ++i) {
        // The spread scales the starting speed: 1 allows steps up to 0.2 on each axis, 2 up to
        // 0.4.
        const float dx = randomRange(-0.2f, 0.2f) * spread;
        const float dy = randomRange(-0.2f, 0.2f) * spread;
        float s = randomRange(2.0f, 3.0f);
        const float life = randomRange(0.75f, 1.0f);
        const float spin = ObjectEffects::randomSpin(30, 30);
        int image = randomRange(54, 55);
        // About one piece in five becomes a droplet at a quarter of the size, 0.5 to 0.75 instead
        // of 2 to 3. The end size below is halved from this reduced value.
        if (std::rand() % 5 == 0) {
            image = kSprayImage;
            s *= 0.25f;
        }
        const float angle = static_cast<float>(std::rand() % 360);
        const int index = ObjectEffects::add(mEffectParticles.get(), position, position + Vector2(dx, dy), angle,
                                             Vector2(s, s), life, spin, image);
        if (index >= 0) {
            mEffectParticles->setParticleEndSize(index, Vector2(s, s) * 0.5f);
        }
    }
}

// Called for each intake, so the sound lasts as long as fluid keeps coming. mBalloonSoundSwapped
// is false while the steam sound is current and true for the other one; a sound changes hands only
// when the kind of fluid does. Steam after water parks the water sound in the spare, and water
// after steam fetches it back.
void World::_balloonStretched(RodurBalloon* balloon, int fluidType) {
    if (fluidType == FT_Steam) {
        if (mBalloonSoundSwapped && mBalloonSound) {
            mBalloonSound->pause();
            // The spare keeps the other sound, so that other fluid after steam switches back to it.
            mBalloonSoundSpare = mBalloonSound;
            mBalloonSound = mBalloonSound2;
            mBalloonSoundSwapped = false;
        }
    } else if (!mBalloonSoundSwapped && mBalloonSound) {
        // The outgoing sound has to be paused before the pointer moves on, since later code
        // reaches just the current one.
        mBalloonSound->pause();
        mBalloonSound = mBalloonSoundSpare;
        mBalloonSoundSwapped = true;
    }
    mBalloonSoundTime = BALLOON_STRETCH_PLAY_LENGTH;
    if (mBalloonSound && balloon) {
        // A capacity value of 0 gives normal pitch, 0.5 gives 1.5 and 1 gives double.
        mBalloonSound->setPitch(lerp(1.0f, 2.0f, balloon->getCapacityInterpVal()));
    }
    // Drawn before the spout is looked up, so the draw happens with or without one.
    const bool spray = std::rand() % 2 == 0;
    Spout* spout = balloon ? balloon->getAttachedSpout() : nullptr;
    if (spray && spout) {
        _smallSpray(spout->getWorldPosition());
    }
}

}  // namespace Cascadoria
