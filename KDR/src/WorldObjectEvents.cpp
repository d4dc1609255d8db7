// What the world does when its level objects report: effects, sounds, notices to the game
// state and the play screen, and the blasts of bombs.

#include "World.h"
#include "WorldObjectEffects.h"

#include "Fluids.h"
#include "GameState.h"
#include "Interactive/AlgaeHider.h"
#include "Interactive/Bomb.h"
#include "Interactive/Collectible.h"
#include "Interactive/DirtyWall.h"
#include "Interactive/Fan.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/IcyHot.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/MysteryCave.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"
#include "Interactive/Switch.h"

#include "Animation/Animation.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

// Turns reports from level objects into particles, sounds and notices. The callbacks take an
// untyped pointer, cast it to the parameter struct of their sender and then act on the particle
// sets, sound state and object lists that the world shares between them. A bomb's blast clears
// material, pushes bodies and tells the game state before it walks the objects in its kill radius;
// that walk can set off more bombs and so re-enter the bomb callback. Many random draws come
// before the tests that may end a method, so moving a draw changes the random values that later
// effects get.
const float World::ALGAE_KILL_PLAY_LENGTH = 0.25f;
const float World::ALGAE_HARDEN_PLAY_LENGTH = 1.0f;

namespace {

const int kSprayImage = 30;
const int kBlastImage = 32;
const int kMagicPuffImage = 56;
const int kGreenStarImage = 57;
const int kYellowStarImage = 58;
// First of three neighbouring images: the icy-hot handler adds rand() % 3 and so picks 46, 47 or
// 48.
const int kFrostImage = 46;
const int kMudBubbleImage = 59;
const int kCaveOpenedSoundGroup = 290;

bool isStopped(SoundEffectInstance& sound) { return sound.getState() == SoundEffectInstance::STOPPED; }
bool isPaused(SoundEffectInstance& sound) { return sound.getState() == SoundEffectInstance::PAUSED; }
bool isPlaying(SoundEffectInstance& sound) { return sound.getState() == SoundEffectInstance::PLAYING; }

}  // namespace

// ---- Bombs --------------------------------------------------------------------------------

void World::_bombStateChangeCallback(void* parameters) {
    // The void pointer carries no type to test, so whoever raises this callback must pass exactly
    // this struct.
    const Bomb::BombCallbackParameters& report = *static_cast<Bomb::BombCallbackParameters*>(parameters);
    if (report.state == Bomb::BS_Armed) {
        mBombs.push_back(report.bomb);
        if (mTobble && !isGameWon()) {
            // Arming a second bomb while the character still reacts to an explosion must not cut
            // that reaction short, so the two explosion animations are left to play on.
            const std::string current = mTobble->getCurrentAnimationName();
            if (current != "BombExplodesStart" && current != "BombExplodesReaction") {
                mTobble->playAnimationFromGroup("BombStart", SkeletonActor::ASS_SOUNDS_ON, APM_ONCE, -1, true);
            }
        }
        return;
    }
    if (report.state != Bomb::BS_Exploded) {
        return;
    }
    if (mBombCallback) {
        // The flag lives on this stack frame: the receiver may read or write it during invoke but
        // must not keep the pointer.
        bool shake = true;
        mBombCallback->invoke(&shake);
    }
    if (!isGameWon() && mTobble) {
        mTobble->playAnimationFromGroup("BombExplodes", SkeletonActor::ASS_SOUNDS_ON, APM_ONCE, -1, true);
    }
    // The bomb leaves the list before the blast is worked out, so bombs set off further down find
    // a list without it.
    const auto listed = std::find(mBombs.begin(), mBombs.end(), report.bomb);
    // Erasing end() is undefined, so a bomb that was not listed has to be passed over here.
    if (listed != mBombs.end()) {
        mBombs.erase(listed);
    }
    for (int i = 0; i < 5; ++i) {
        const float ox = randomRange(-5.0f, 5.0f);
        const float oy = randomRange(-5.0f, 5.0f);
        const float s = randomRange(2.0f, 6.0f);
        const float e = randomRange(18.0f, 20.0f);
        const float angle = static_cast<float>(std::rand() % 360);
        const Vector2 at = report.position + Vector2(ox, oy);
        const int index = ObjectEffects::add(mEffectParticles.get(), at, at, angle, Vector2(s, s), 0.5f, 0.0f, kBlastImage, 0.1f);
        // Drawn before the index test, so a full or missing particle set does not change how many
        // random values this loop uses up.
        const float fade = randomRange(0.15f, 0.5f);
        if (index >= 0) {
            mEffectParticles->setParticleUseGravity(index, false);
            mEffectParticles->setParticleEndSize(index, Vector2(e, e));
            mEffectParticles->setParticleFadeLength(index, fade);
        }
    }
    // Works on a copy: a blast also breaks rock and coal, and adding those to the member would
    // make them diggable everywhere else that reads it.
    std::vector<int> materials = mDiggableMaterials;
    materials.insert(materials.end(), {MT_Rock, MT_RockHilight, MT_RockShadow, MT_Coal});
    // Both end points are the same, which shrinks the capsule to a circle around the bomb.
    _clearMaterialInCapsule(report.position, report.position, report.blastRadius, materials, true, true, false);
    _applyBombForce(report.position, report.blastRadius, report.blastPower);
    if (mGameState) {
        mGameState->_notifyExplosion(report.position, report.bomb);
    }
    // Comes last because it may run the whole blast of another bomb before it returns; by then
    // this one has finished its digging, its push and its notice. Other bombs react at a longer
    // reach than the remaining objects: with both radii at 5, a bomb 8 away goes off (8 < 10)
    // while a duck 8 away survives (8 is not below 5).
    _doKillRadius(report.bomb->getWorldPosition(), report.blastRadius, report.blastRadius + report.bomb->getBlastRadius(),
                  report.bomb);
}

// Walks all objects and picks the reaction by type tag, which is also what makes each static_cast
// below valid. Distances are compared with a strict less-than, so an object exactly on the radius
// is spared. The source is skipped, and types without a case are untouched by the blast here,
// whatever their distance.
void World::_doKillRadius(const Vector2& position, float killRadius, float bombRadius, InteractiveObject* source) {
    // Indexed: a bomb set off here reports at once and may change the lists it touches.
    for (size_t i = 0; i < mObjects.size(); ++i) {
        InteractiveObject* object = mObjects[i];
        if (object == source) {
            continue;
        }
        const float distance = (object->getWorldPosition() - position).length();
        switch (object->getInteractiveType()) {
            case InteractiveObject::IT_Bomb:
                if (distance < bombRadius) {
                    static_cast<Bomb*>(object)->setToExplode(true);
                }
                break;
            case InteractiveObject::IT_StarSeed:
                // An object already marked for removal is left alone, so two overlapping blasts in
                // one step do not run its death twice.
                if (distance < killRadius && !object->getKill()) {
                    static_cast<StarSeed*>(object)->killMe();
                }
                break;
            case InteractiveObject::IT_RodurBalloon:
                if (distance < killRadius && !object->getKill()) {
                    static_cast<RodurBalloon*>(object)->doPop(RodurBalloon::RBCR_PoppedByExplosion);
                }
                break;
            case InteractiveObject::IT_IcyHot:
                if (distance < killRadius && !object->getKill()) {
                    object->setKill(true);
                    // The icy-hot also leaves its own list at once, while its entry in mObjects
                    // stays; dropping that entry here would shift the indices of the running loop.
                    mIcyHots.erase(std::remove(mIcyHots.begin(), mIcyHots.end(), object), mIcyHots.end());
                }
                break;
            default: break;
        }
    }
}

// ---- Converters, mystery effects and ducks ---------------------------------------------------

void World::_spawnConverterParticle(FluidConverter* converter) {
    const float dx = randomRange(-0.1f, 0.1f);
    const float dy = randomRange(-0.1f, 0.1f);
    const float s = randomRange(1.0f, 1.75f);
    const float life = randomRange(1.0f, 1.5f);
    const float angle = radToDeg(std::atan2(dy, dx)) + 90.0f;
    // Stays -1 for a fluid without pictures, which the test below turns into no particle at all.
    int image = -1;
    switch (converter->getFluidType()) {
        case FT_Rodur: image = randomRange(34, 35); break;
        case FT_Contaminated: image = randomRange(36, 37); break;
        case FT_Lava: image = randomRange(38, 39); break;
        case FT_Steam: image = randomRange(40, 41); break;
        case FT_Mud: image = randomRange(42, 43); break;
        default: break;
    }
    if (!mEffectParticles || image < 0) {
        return;
    }
    const Vector2 at = converter->getWorldPosition();
    const int index = ObjectEffects::add(mEffectParticles.get(), at, at + Vector2(dx, dy), angle, Vector2(s, s), life, 0.0f, image);
    if (index >= 0) {
        mEffectParticles->setParticleUseGravity(index, false);
    }
}

// Spreads eight puffs evenly on a circle, 45 degrees apart, each moving straight outwards because
// start offset and velocity are turned by the same angle. The scale stretches radius, speed and
// size but not lifetime or apex, so a poof of scale 2 is twice as wide and lasts just as long.
void World::makeMysteryPoof(const Vector2& position, float scale) {
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * PI / 4.0f;
        const Vector2 at = position + VectorTools::rotateVector(Vector2(MYSTERY_POOF_STARTRADIUS * scale, 0.0f), angle);
        const Vector2 v = VectorTools::rotateVector(Vector2(MYSTERY_POOF_VELOCITY * scale, 0.0f), angle);
        const float size = randomRange(MYSTERY_POOF_MINSIZE, MYSTERY_POOF_MAXSIZE) * scale;
        const float turn = randomRange(0.0f, 360.0f);
        const int index = ObjectEffects::add(mSecondaryParticles.get(), at, at - v, turn, Vector2(size, size),
                                    MYSTERY_POOF_LIFETIME, 0.0f, kMagicPuffImage);
        // starFinish checks the index itself, but the slerp call after it does not, and a missing
        // set also yields -1 here.
        if (index >= 0) {
            ObjectEffects::starFinish(mSecondaryParticles.get(), index, MYSTERY_POOF_APEX);
            mSecondaryParticles->setParticleSizeSlerp(index, true, true);
        }
    }
}

// Throws forty stars from one point in random directions. Passing position - v as the previous
// position makes v the first step of the particle.
void World::makeMysteryBabySplash(const Vector2& position) {
    for (int i = 0; i < 40; ++i) {
        const float size = randomRange(1.0f, 4.0f);
        const float life = randomRange(0.2f, 2.0f);
        const float speed = randomRange(0.04f, 0.12f);
        const Vector2 v = VectorTools::rotateVector(Vector2(speed, 0.0f), randomRange(0.0f, TWO_PI));
        const float angle = static_cast<float>(std::rand() % 360);
        const float spin = randomRange(-TWO_PI, TWO_PI);
        const int image = std::rand() % 2 == 1 ? kYellowStarImage : kGreenStarImage;
        const int index = ObjectEffects::add(mSecondaryParticles.get(), position, position - v, angle, Vector2(size, size), life,
                                    spin, image);
        // Reaches full size after a tenth of its life: a star that lives 2.0 has its apex at 0.2.
        // An index of -1 is ignored by starFinish, so no test is needed.
        ObjectEffects::starFinish(mSecondaryParticles.get(), index, life * 0.1f);
    }
}

// Puts the mark in front of the extension: "levels/pond.xml" becomes "levels/pond__m.xml". Without
// an extension it goes at the end, so "a.b/pond" becomes "a.b/pond__m" and an empty name becomes
// "__m". Folders are recognised by the forward slash alone.
std::string World::mysteryLevelName(const std::string& levelName) {
    const size_t dot = levelName.rfind('.');
    const size_t slash = levelName.rfind('/');
    // A dot of a folder is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return levelName + "__m";
    }
    return levelName.substr(0, dot) + "__m" + levelName.substr(dot);
}

// Sets the scale rather than multiplying it, so repeated calls with a growing value do not build
// up on each other. Ducks of other types keep theirs.
void World::scaleDucks(float scale, int starType) {
    for (StarSeed* duck : mDucks) {
        if (duck->getStarType() == starType) {
            duck->setLocalScale(Vector2(scale, scale));
        }
    }
}

// Marks the ducks and leaves mDucks as it is, which keeps the loop's iterators valid.
void World::removeDucks(int starType) {
    for (StarSeed* duck : mDucks) {
        if (duck->getStarType() == starType) {
            duck->setKill(true);
        }
    }
}

// ---- Mystery caves and the second character's meal -------------------------------------------

void World::_mysteryCaveStateChangeCallback(void* parameters) {
    const MysteryCave::MysteryCaveCallbackParameters& report =
        *static_cast<MysteryCave::MysteryCaveCallbackParameters*>(parameters);
    switch (report.type) {
        case MysteryCave::MCCT_CaveReady:
            // A cave without a material reports -1 and must not be stamped into the level.
            if (report.cave && _shouldCutHoleFor(report.cave) && report.cave->getMaterial() != -1) {
                _stampCave(report.cave);
            }
            break;
        case MysteryCave::MCCT_FluidTouched:
            // One touched cave opens the whole level: every mystery cave starts its death and
            // every spout is revealed, with one sound for all of them. The loop holds iterators,
            // so neither call may add to or remove from mObjects.
            for (InteractiveObject* object : mObjects) {
                if (object->getInteractiveType() == InteractiveObject::IT_MysteryCave) {
                    static_cast<MysteryCave*>(object)->triggerDeath();
                } else if (object->getInteractiveType() == InteractiveObject::IT_Spout) {
                    static_cast<Spout*>(object)->reveal();
                }
            }
            SoundManager::getInstancePtr()->playSoundSpecific(kCaveOpenedSoundGroup, 0, 1.0f);
            break;
        case MysteryCave::MCCT_DustPuff:
        // Both kinds share the placing, life and finish of one star. A spawned particle is yellow,
        // goes to the cave set and flies along the reported angle at up to 0.04; a dust puff is
        // green, goes to the effect set and drifts any way at up to 0.02. The braces are required,
        // since a jump to a later label may not pass these initialised locals.
        case MysteryCave::MCCT_SpawnParticle: {
            const bool glowing = report.type == MysteryCave::MCCT_SpawnParticle;
            const Vector2 cell = getMaterialCellSize();
            const float ox = randomRange(-2.0f, 2.0f);
            const float oy = randomRange(-2.0f, 2.0f);
            // The offset is counted in material cells, so with cells 0.5 wide the star starts at
            // most 1.0 away on each axis.
            const Vector2 at = report.position + Vector2(ox * cell.x, oy * cell.y);
            Vector2 v;
            if (glowing) {
                v = VectorTools::rotateVector(Vector2(randomRange(0.0f, 0.04f), 0.0f), report.angle);
            } else {
                const float speed = randomRange(0.0f, 0.02f);
                const float direction = randomRange(0.0f, TWO_PI);
                v = Vector2(std::cos(direction), std::sin(direction)) * speed;
            }
            const float life = randomRange(2.5f, 5.0f);
            const float angle = static_cast<float>(std::rand() % 360);
            const float spin = randomRange(-2.0f, 2.0f);
            ParticleSet* set = glowing ? mCaveParticles.get() : mEffectParticles.get();
            const int index = ObjectEffects::add(set, at, at - v, angle, Vector2(0.8f, 0.8f), life, spin,
                                        glowing ? kYellowStarImage : kGreenStarImage);
            ObjectEffects::starFinish(set, index, life / 5.0f);
            break;
        }
        default: break;
    }
}

// Reacts to the animation's marker with value 0 and ignores its other events. Each such marker
// takes the first algae hider found in mObjects, and with none left nothing happens.
void World::_bartleChompAnimationCallback(void* parameters) {
    const AnimationEventCallbackParameters& event = *static_cast<AnimationEventCallbackParameters*>(parameters);
    if (event.type != AET_MARKER || event.value != 0) {
        return;
    }
    const auto food = std::find_if(mObjects.begin(), mObjects.end(), [](const InteractiveObject* object) {
        return object->getInteractiveType() == InteractiveObject::IT_AlgaeHider;
    });
    if (food == mObjects.end()) {
        return;
    }
    InteractiveObject* eaten = *food;
    const Vector2 at = eaten->getWorldPosition();
    for (int i = 0; i < 5; ++i) {
        const float dx = randomRange(-0.1f, 0.1f);
        const float dy = randomRange(-0.1f, 0.1f);
        const float size = randomRange(0.5f, 1.0f);
        const float life = randomRange(0.9f, 1.1f);
        const float angle = static_cast<float>(std::rand() % 360);
        ObjectEffects::add(mEffectParticles.get(), at, at + Vector2(dx, dy), angle, Vector2(size, size), life, 0.0f, kSprayImage);
    }
    // The meal comes in the post-update, outside the step's walk over the objects.
    _removeObject(static_cast<size_t>(food - mObjects.begin()));
}

// Stands between the animation and the world. The animation holds a reference to this small object
// and not to the world, so the link can be cut with forget() while the animation still keeps its
// callback; invoke then does nothing.
class World::ChompForwarder : public Callback {
public:
    explicit ChompForwarder(World* world) : mWorld(world) {}
    void invoke(void* parameters) override {
        if (mWorld) {
            mWorld->_bartleChompAnimationCallback(parameters);
        }
    }
    void forget() { mWorld = nullptr; }

private:
    World* mWorld;
};

// Runs when the owning world goes away. The animation may outlive it and still hold the forwarder,
// and without this call its next marker would reach a destroyed world.
World::ChompHook::~ChompHook() {
    if (forwarder) {
        static_cast<ChompForwarder*>(forwarder.get())->forget();
    }
}

// Attaches this world to the "win_eat" animation. A missing actor, skeleton or animation ends it
// early and leaves an earlier hook in force.
void World::_hookChompAnimation(SkeletonActor* actor) {
    Skeleton* skeleton = actor ? actor->getSkeleton() : nullptr;
    Animation* eating = skeleton ? skeleton->getAnimationManager()->getAnimation("win_eat") : nullptr;
    if (!eating) {
        return;
    }
    // The old forwarder is silenced before it is replaced; otherwise an animation hooked earlier
    // could go on delivering chomps beside the new one.
    if (mChompHook.forwarder) {
        static_cast<ChompForwarder*>(mChompHook.forwarder.get())->forget();
    }
    mChompHook.forwarder = CallbackPtr(new ChompForwarder(this));
    eating->setEventCallback(mChompHook.forwarder);
}

// ---- Switches, icy-hots, dirty walls, fans and collectibles --------------------------------------

void World::_switchStateChangeCallback(void* parameters) {
    Switch::SwitchCallbackParameters* change = static_cast<Switch::SwitchCallbackParameters*>(parameters);
    Switch* source = change->object;
    if (change->state == 0) {
        if (mSwitchSound) {
            // A sound that is already playing fits neither branch and runs on without a restart.
            if (isStopped(*mSwitchSound)) {
                mSwitchSound->play(1.0f);
            } else if (isPaused(*mSwitchSound)) {
                mSwitchSound->resume();
            }
        }
        // Each switch may be listed once: state 1 removes a single entry, so a second one would
        // keep the sound going.
        if (std::find(mSwitches.begin(), mSwitches.end(), source) == mSwitches.end()) {
            mSwitches.push_back(source);
        }
        if (source->getSwitchType() == Switch::ST_Flip) {
            // Assigning a fresh value also restarts the pulse of a switch that is flipped again
            // before the last one ended.
            mSwitchPulses[source] = SwitchAnimInfo();
        }
    } else if (change->state == 1) {
        const auto listed = std::find(mSwitches.begin(), mSwitches.end(), source);
        if (listed != mSwitches.end()) {
            mSwitches.erase(listed);
        }
        if (mSwitches.empty() && mSwitchSound && isPlaying(*mSwitchSound)) {
            mSwitchSound->pause();
        }
    }
    if (mGameState) {
        mGameState->_switchChangeCallback(change);
    }
}

void World::_icyHotStateChangeCallback(void* parameters) {
    const IcyHot::IcyHotCallbackParameters& report = *static_cast<IcyHot::IcyHotCallbackParameters*>(parameters);
    if (report.event != 1 || !mSecondaryParticles) {
        return;
    }
    const Vector2 at = report.position + Vector2(randomRange(-0.5f, 0.5f), 0.0f);
    // The previous position has the greater y, so the puff moves towards smaller y.
    const Vector2 previous = at + Vector2(0.0f, randomRange(0.02f, 0.04f));
    const float s = randomRange(3.0f, 4.0f);
    const float life = randomRange(0.65f, 0.75f);
    // Between 90 and 179 degrees, turned to radians, in either direction.
    const float spin = ObjectEffects::randomSpin(90, 90);
    const float angle = degToRad(static_cast<float>(std::rand() % 360));
    const int image = kFrostImage + std::rand() % 3;
    const int index = ObjectEffects::add(mSecondaryParticles.get(), at, previous, angle, Vector2(s, s), life, spin, image);
    if (index >= 0) {
        mSecondaryParticles->setParticleUseGravity(index, false);
        mSecondaryParticles->setParticleFadeLength(index, life * 1.5f);
    }
}

void World::_dirtyWallStateChangeCallback(void* parameters) {
    const DirtyWall::DirtyWallCallbackParameters& dust = *static_cast<DirtyWall::DirtyWallCallbackParameters*>(parameters);
    if (!mSecondaryParticles) {
        return;
    }
    const float s = randomRange(1.25f, 2.5f);
    const float life = randomRange(1.0f, 2.0f);
    // Half the area on each side of the centre: an area of 4 by 2 gives x from -2 to 2 and y from
    // -1 to 1. The point is rotated before the wall's position is added, so it stays on a tilted
    // wall.
    const Vector2 half = dust.particleArea * 0.5f;
    const float x = randomRange(-half.x, half.x);
    const float y = randomRange(-half.y, half.y);
    const Vector2 at = dust.position + VectorTools::rotateVector(Vector2(x, y), dust.angle);
    const int index = ObjectEffects::add(mSecondaryParticles.get(), at, at, 0.0f, Vector2(s, s), life, 0.0f, kMudBubbleImage);
    if (index >= 0) {
        mSecondaryParticles->setParticleUseGravity(index, false);
        mSecondaryParticles->setParticleEndSize(index, Vector2(2.0f * s, 2.0f * s));
        mSecondaryParticles->setParticleFadeLength(index, life / 4.0f);
        // With a life of 2.0 the two apex times are 0.5 and 1.75, and the fade length above is
        // 0.5.
        mSecondaryParticles->setParticleSizeApex(index, life / 4.0f, 7.0f * life / 8.0f);
        mSecondaryParticles->setParticleSizeSlerp(index, true, false);
    }
}

// Keeps a count of running fans and a volume timer for each of two sounds, index 1 for fans with
// fromDrain set to 1 and index 0 for the rest.
void World::_fanCallback(void* parameters) {
    const FanCallbackParameters& change = *static_cast<FanCallbackParameters*>(parameters);
    const size_t k = change.fromDrain == 1 ? 1 : 0;
    if (k >= mFanSoundTimes.size() || k >= mFanSoundModes.size()) {
        return;
    }
    if (change.on) {
        // A time of exactly -1 marks a sound with no fade under way. It starts silent and gets the
        // full activation time; a further fan that switches on meanwhile just raises the count.
        if (mFanSoundTimes[k] == -1.0f && k < mFanSounds.size() && mFanSounds[k]) {
            mFanSounds[k]->setVolume(0.0f);
            mFanSoundTimes[k] = FAN_ACTIVATE_LENGTH;
        }
        // Counted even when no sound is loaded, so that the matching switch-off brings the number
        // back.
        ++mFanSoundModes[k];
        return;
    }
    --mFanSoundModes[k];
    // With two fans running, the first to stop leaves a count of 1 and the timer alone; the second
    // brings it to 0 and resets the timer.
    if (!(mFanSoundModes[k] > 0) && mFanSoundModes[k] != -1) {
        mFanSoundTimes[k] = 0.0f;
    }
}

void World::_fanParticleCallback(void* parameters) {
    const FanParticleCallbackParameters& wind = *static_cast<FanParticleCallbackParameters*>(parameters);
    InteractiveObject* fan = wind.object;
    // Stops short of 1 so that the floor below cannot reach one edge too far.
    const float u = randomRange(0.0f, 0.999f);
    const float v = randomRange(0.0f, 1.0f);
    const int volume = fan->getVolumeShapeIndex();
    if (!fan->hasVacuum() || volume >= fan->getShapeCount() || fan->getShapeCount() < 1 ||
        fan->getShapePointCount(0) < 2) {
        return;
    }
    const int points = fan->getShapePointCount(static_cast<unsigned int>(volume));
    if (points < 3) {
        return;
    }
    // Picks an edge of the volume shape beyond its first two points. With six points, u from 0 to
    // 0.999 gives k from 2 to 4; with three points k is 2 and the modulo closes the edge back to
    // point 0.
    const int k = static_cast<int>(std::floor(static_cast<float>(points - 1 - 2) * u + 2.0f));
    const Vector2 mouth0 = fan->getShapeGlobalPoint(0, 0);
    const Vector2 mouth1 = fan->getShapeGlobalPoint(0, 1);
    const Vector2 along = (mouth1 - mouth0).normalisedCopy();
    const unsigned int shape = static_cast<unsigned int>(volume);
    // Starts on the mouth at fraction u, pushed one unit off it at a right angle.
    Vector2 a = mouth0.lerp(mouth1, u) + Vector2(-along.y, along.x);
    Vector2 b = fan->getShapeGlobalPoint(shape, static_cast<unsigned int>(k))
                    .lerp(fan->getShapeGlobalPoint(shape, static_cast<unsigned int>((k + 1) % points)), v);
    if (wind.fromDrain == 1) {
        // A drain pulls: swapping the ends makes the ribbon run from the far edge to the mouth.
        std::swap(a, b);
    }
    const float q = lerp(0.05f, 0.12f, getInterpVal(fan->getVacuumForce(), 10.0f, 100.0f)) + randomRange(0.0f, 0.001f);
    const float z = randomRange(0.45f, 0.65f);
    // A size and a signed spin are drawn and not used; the draws that follow depend on them.
    randomRange(2.5f, 4.0f);
    randomRange(0.0f, 3.0f);
    std::rand();
    const float distance = (a - b).length();
    // Both values are divisors in the life below, so a zero-length path or a first frame without
    // time ends here.
    if (distance <= 0.0f || mLastFrameTime <= 0.0f) {
        return;
    }
    // Time to cover the path at a step of distance * q per frame, stretched by 1.85. The distance
    // cancels out: a frame of 0.016 and q = 0.08 give 0.2 * 1.85 = 0.37 for a path of any length.
    const float life = distance / (distance * q / mLastFrameTime) * 1.85f;
    // About one call in ten goes on to add a ribbon.
    if (std::rand() % 10 != 0) {
        return;
    }
    RibbonParticleSet<10>* ribbons = wind.fromDrain == 1 ? mFanRibbons2.get() : mFanRibbons.get();
    if (!ribbons) {
        return;
    }
    const Vector2 zero(0.0f, 0.0f);
    int index = -1;
    // The previous position lies behind a, seen from b, so the ribbon heads for b.
    ribbons->addParticle(1.0f, a, a + (a - b) * q, 0.0f, Vector2(z, z), zero, zero, life, 0.0f, kSprayImage, index);
    if (index < 0) {
        return;
    }
    RibbonParticle<10>& ribbon = ribbons->getParticle(index);
    ribbon.fadeLength = randomRange(0.5f, 0.6f) * life;
    if (wind.fromDrain == 1) {
        ribbon.life *= 0.625f;
    } else {
        ribbon.turnMode = u < 0.5f ? 2 : 0;
    }
}

void World::_collectibleCollected(void* parameters) {
    Collectible* collectible = static_cast<Collectible::CollectedCallbackParameters*>(parameters)->collectible;
    // The burst is only noted here, as a delay and a copied position, and this comes before the
    // callback test so that it does not depend on a listener.
    mCollectibleBurstDelay = 2;
    mCollectibleBurstPos = collectible->getWorldPosition();
    if (!mCollectibleCallback) {
        return;
    }
    // Filled on the stack and valid during invoke; a receiver that needs it later must copy it.
    CollectibleCallbackParameters found;
    found.collectibleId = collectible->getCollectibleID();
    found.ghost = collectible->isGhost();
    found.position = collectible->getWorldPosition();
    found.spriteSize = collectible->getSpriteWorldSize();
    found.bartleMode = collectible->getBartleMode();
    mCollectibleCallback->invoke(&found);
}

}  // namespace Cascadoria
