// What the world does when its spouts and Y-switches report.

#include "World.h"
#include "WorldObjectEffects.h"

#include "GameSettings.h"
#include "GameState.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"
#include "Interactive/YSwitch.h"
#include "ScreenTypes.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

// Time given to mSpoutSwitchSoundTime each time an unmuted spout with a vacuum reports a particle
// that is not steam.
const float World::VACUUM_LIQUID_LENGTH = 0.25f;

namespace {

const int kSprayImage = 30;

}  // namespace

// Adds one spray particle at the position, with a random offset of up to 0.1 on each axis and
// random size, life, spin and angle.
void World::_smallSpray(const Vector2& position) {
    const float dx = randomRange(-0.1f, 0.1f);
    const float dy = randomRange(-0.1f, 0.1f);
    const float s = randomRange(0.75f, 1.25f);
    const float life = randomRange(0.75f, 1.25f);
    const float spin = ObjectEffects::randomSpin(30, 30);
    const float angle = static_cast<float>(std::rand() % 360);
    ObjectEffects::add(mEffectParticles.get(), position, position + Vector2(dx, dy), angle, Vector2(s, s), life, spin,
              kSprayImage);
}

// ---- Spouts and Y-switches --------------------------------------------------------------------

void World::_spoutStateChangeCallback(void* parameters) {
    // Reports that arrive while loads are pending are dropped completely, so the game state does
    // not hear of them either.
    if (mPendingLoads > 0) {
        return;
    }
    const Spout::SpoutCallbackParameters& report = *static_cast<Spout::SpoutCallbackParameters*>(parameters);
    if (report.reason == Spout::SCR_Particle) {
        const int fluid = report.fluidType;
        // The fluid number indexes mSpoutSoundTimes, so it is checked against the enum range and
        // against the vector's real size before use.
        if (fluid >= 0 && fluid < FT_Size && !report.mute && static_cast<size_t>(fluid) < mSpoutSoundTimes.size()) {
            // A new sound starts only when the fluid's time has run out and the spout reports none
            // playing. Since each particle renews the time, a steady stream causes one start
            // instead of one per particle. The sound group follows the fluid number: fluid 2 plays
            // group 82.
            if (mSpoutSoundTimes[fluid] <= 0.0f && !report.soundPlaying) {
                SoundManager::getInstancePtr()->playSoundFromGroup(80 + fluid, 1.0f, 1.0f);
            }
            mSpoutSoundTimes[fluid] = SPOUT_PLAY_LENGTH;
        }
        const float dx = randomRange(-0.1f, 0.1f);
        const float dy = randomRange(-0.1f, 0.1f);
        const float s = randomRange(0.75f, 1.25f);
        const float life = randomRange(0.75f, 1.25f);
        const float spin = ObjectEffects::randomSpin(30, 30);
        if (mEffectParticles) {
            const float angle = static_cast<float>(std::rand() % 360);
            ObjectEffects::add(mEffectParticles.get(), report.position, report.position + Vector2(dx, dy), angle, Vector2(s, s),
                      life, spin, kSprayImage);
        }
        if (report.fluidConverter) {
            _spawnConverterParticle(report.fluidConverter);
        }
        if (report.hasVacuum && !report.mute && fluid != FT_Steam) {
            mSpoutSwitchSoundTime = VACUUM_LIQUID_LENGTH;
        }
    } else if (report.reason == Spout::SCR_MysteryFinished) {
        _goToMysteryLevel();
    }
    // Runs for every reason, including those that have no branch above.
    if (mGameState) {
        mGameState->_notifySpoutActivity(report.spout);
    }
}

// Replaces the whole screen stack with the mystery level belonging to the current one. The old
// screens are popped before the new one is pushed, since the other order would remove the new
// screen as well, and the commit comes last with the finished fade settings.
void World::_goToMysteryLevel() {
    PropertyList properties;
    properties["Level"] = mysteryLevelName(mLevelName);
    properties["CameraSize"] = Property(Vector2(64.0f, 96.0f));
    properties["CameraPos"] = Property(Vector2(0.0f, 0.0f));
    GameSettings::currentLevelIsBonus = false;
    GameSettings::currentLevelIsSecret = false;
    GameSettings::currentLevelName = "???";
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_RodurTest, properties);
    PropertyList fade;
    GameSettings::setStandardFadeProperties(fade);
    // Set after the standard fade properties, so that this pause length is the one that counts.
    fade.setValueForKey(Transition::tk_pauseLength, Property(DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
    ScreenManager::commitScreenChanges(1, DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

// Reasons 1 and 2 extend the switch sound, reason 1 also adds a spray, and reason 0 spawns a
// particle if the report carries a fluid converter.
void World::_ySwitchStateChangeCallback(void* parameters) {
    if (mPendingLoads > 0) {
        return;
    }
    const YSwitch::YSwitchCallbackParameters& report = *static_cast<YSwitch::YSwitchCallbackParameters*>(parameters);
    if (report.reason == 1 || report.reason == 2) {
        // The longer time wins, so a weak wobble cannot cut short a strong one: with 0.4 left, a
        // wobble of 0.2 leaves 0.4.
        mYSwitchSoundTime = maxf(mYSwitchSoundTime, report.wobble);
    }
    if (report.reason == 1) {
        _smallSpray(report.position);
    }
    if (report.reason == 0 && report.fluidConverter) {
        _spawnConverterParticle(report.fluidConverter);
    }
}

// Hands the parameters on unread. Unlike the two state callbacks, it does not wait for pending
// loads.
void World::_ySwitchSwitchedCallback(void* parameters) {
    if (mGameState) {
        mGameState->_ySwitchFlipped(parameters);
    }
}

}  // namespace Cascadoria
