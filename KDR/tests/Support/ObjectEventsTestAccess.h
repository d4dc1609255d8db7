/*
 * Static functions that run World's event handlers directly and expose the members those handlers
 * read or change, so that a test can fire one event with a record it built and then look at the
 * result. Nothing is stored here: all state lives in the World passed in. Particle sets have to be
 * installed with giveEffectSets before effects(), secondary() or cave(world) dereferences them.
 * Accessors returning a reference give live, writable state, while those returning a value give
 * the state at the time of the call.
 */
#pragma once

#include "World.h"

#include "Utilities/Callback.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "Sound/SoundEffectInstance.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Cascadoria {

// Reaches the world's object-event callbacks and what they change.
struct ObjectEventsTestAccess {
    // Installs new particle sets and ribbon sets in place of whatever the world held. References
    // taken from effects(), secondary() or cave() before this call must be fetched again.
    static void giveEffectSets(World& world) {
        world.mEffectParticles.reset(new Vorlane::ParticleSet(500));
        world.mSecondaryParticles.reset(new Vorlane::ParticleSet(100));
        world.mCaveParticles.reset(new Vorlane::ParticleSet(100));
        world.mFanRibbons.reset(new Vorlane::RibbonParticleSet<10>(100));
        world.mFanRibbons2.reset(new Vorlane::RibbonParticleSet<10>(100));
    }
    static Vorlane::ParticleSet& effects(World& world) { return *world.mEffectParticles; }
    static Vorlane::ParticleSet& secondary(World& world) { return *world.mSecondaryParticles; }
    static Vorlane::ParticleSet& cave(World& world) { return *world.mCaveParticles; }
    // Leaves the pointer empty, so that a handler can be run in a world without this set.
    // secondary() must not be called afterwards until giveEffectSets has run again.
    static void dropSecondary(World& world) { world.mSecondaryParticles.reset(); }

    // The record reaches the handler as an untyped pointer, here and in the other forwarders
    // below, so the compiler can't catch a mismatch: the test must pass the type that handler
    // casts to. The handler has finished by the time the call returns.
    static void bomb(World& world, void* record) { world._bombStateChangeCallback(record); }
    static void duck(World& world, void* record) { world._starSeedStateChangeCallback(record); }
    static std::vector<StarSeed*>& poisonDucks(World& world) { return world.mPoisonDucks; }
    // Shares its name with the accessor above: with a record it runs the handler, without one it
    // returns the particle set.
    static void cave(World& world, void* record) { world._mysteryCaveStateChangeCallback(record); }
    static void chomp(World& world, void* record) { world._bartleChompAnimationCallback(record); }
    static void switched(World& world, void* record) { world._switchStateChangeCallback(record); }
    static void icyHot(World& world, void* record) { world._icyHotStateChangeCallback(record); }
    static void dirtyWall(World& world, void* record) { world._dirtyWallStateChangeCallback(record); }
    static void algae(World& world, void* record) { world._algaeHiderCallback(record); }
    static void fan(World& world, void* record) { world._fanCallback(record); }
    static void collected(World& world, void* record) { world._collectibleCollected(record); }
    // The material is a plain int cast to the enum without a range check, so the caller must pass
    // a value that MaterialType has.
    static void fillUnder(World& world, InteractiveObject* object, int material, bool overwrite) {
        world._fillMaterialGridUsingObjectShape(object, static_cast<CascadoriaConstants::MaterialType>(material),
                                                overwrite);
    }
    static void placeAlgae(World& world, AlgaeHider* food) { world._addAlgaeHiderAlgaeDots(food); }
    // _removeObject takes an index, so the pointer is looked up first: the third object in the
    // list gives 2. The object must be in the list, since a failed search would give the list's
    // size, one past the last index.
    static void removeObject(World& world, InteractiveObject* object) {
        const auto found = std::find(world.mObjects.begin(), world.mObjects.end(), object);
        world._removeObject(static_cast<size_t>(found - world.mObjects.begin()));
    }

    static void balloon(World& world, void* record) { world._rodurBalloonCallback(record); }
    // The world's own balloon handler, as loading binds it.
    static Vorlane::CallbackPtr balloonCallback(World& world) {
        // Where balloon() runs the handler at once, this returns a callback tied to this world,
        // which an object can hold and run later.
        return Vorlane::makeMemberCallback(&world, &World::_rodurBalloonCallback);
    }
    // Needs no world: the choice of sounds is a static function of the three amounts, so a test
    // can try combinations without loading anything.
    static World::BalloonPopSounds popSounds(int stored, int steam, int mud) {
        return World::_balloonPopSounds(stored, steam, mud);
    }
    static World::SoundPtr balloonSound(World& world) { return world.mBalloonSound; }
    static World::SoundPtr balloonSound2(World& world) { return world.mBalloonSound2; }
    static bool balloonSoundSwapped(World& world) { return world.mBalloonSoundSwapped; }
    // Returned by reference so that a test can set the time itself before the next balloon event
    // instead of running frames until it is reached.
    static float& balloonSoundTime(World& world) { return world.mBalloonSoundTime; }

    static void spout(World& world, void* record) { world._spoutStateChangeCallback(record); }
    static void ySwitch(World& world, void* record) { world._ySwitchStateChangeCallback(record); }
    static void ySwitched(World& world, void* record) { world._ySwitchSwitchedCallback(record); }
    // Sets the counter alone; no load is started or finished by it.
    static void setPendingLoads(World& world, int pending) { world.mPendingLoads = pending; }
    static void setLevelName(World& world, const std::string& name) { world.mLevelName = name; }
    static std::vector<float>& spoutSoundTimes(World& world) { return world.mSpoutSoundTimes; }
    static float& spoutSwitchSoundTime(World& world) { return world.mSpoutSwitchSoundTime; }
    static float& ySwitchSoundTime(World& world) { return world.mYSwitchSoundTime; }

    static std::vector<Bomb*>& bombs(World& world) { return world.mBombs; }
    static std::vector<IcyHot*>& icyHots(World& world) { return world.mIcyHots; }
    static std::vector<Switch*>& switches(World& world) { return world.mSwitches; }
    // Look entries up with find() or count(): operator[] on this live map would add a pulse for a
    // switch that has none.
    static std::map<Switch*, World::SwitchAnimInfo>& pulses(World& world) { return world.mSwitchPulses; }
    static World::SoundPtr switchSound(World& world) { return world.mSwitchSound; }
    static std::vector<float>& fanSoundTimes(World& world) { return world.mFanSoundTimes; }
    static std::vector<int>& fanSoundModes(World& world) { return world.mFanSoundModes; }
    static std::vector<float>& algaeSoundTimes(World& world) { return world.mAlgaeSoundTimes; }
    static std::vector<float>& algaeSoundPitches(World& world) { return world.mAlgaeSoundPitches; }
    // A copy, like burstPosition: call it again after each step to see the new value.
    static int burstDelay(World& world) { return world.mCollectibleBurstDelay; }
    static Vorlane::Vector2 burstPosition(World& world) { return world.mCollectibleBurstPos; }
    static AlgaeHider* bartleFood(World& world) { return world.mBartleAlgaeHider; }
    // Stores the pointer and does nothing else; the algae dots come from a separate call to
    // placeAlgae.
    static void setBartleFood(World& world, AlgaeHider* food) { world.mBartleAlgaeHider = food; }
    // The world's own bomb handler, as loading binds it.
    static Vorlane::CallbackPtr bombCallback(World& world) {
        return Vorlane::makeMemberCallback(&world, &World::_bombStateChangeCallback);
    }
};

}  // namespace Cascadoria
