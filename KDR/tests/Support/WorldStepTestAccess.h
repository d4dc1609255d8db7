/*
 * Opens the world's private step state to tests: they build a bare level or single particle sets,
 * seed timers and containers, run one reaction or pass, and read the result back. Most functions
 * forward to a private method or hand out a reference to the member itself, so writes take effect
 * in the world at once. Functions that give a grid or particle set replace the previous one, which
 * ends references taken from it. The material grid has to be given before its cells are reached,
 * and sounds are exposed read-only while many of their timers can be written.
 */
#pragma once

#include "Fluids.h"
#include "GameConstants.h"
#include "World.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "Math/Color.h"
#include "Sound/SoundEffectInstance.h"

#include <map>

#include <set>
#include <vector>

namespace Cascadoria {

// Reaches the world's step, reactions, pools and collision passes and the state they act on.
struct WorldStepTestAccess {
    // The parameter block that the fluid hands to a collision callback. A test fills one itself
    // and passes it to a reaction below, with no need to make particles meet.
    typedef Fluids::FluidCollisionCallbackParameters Batch;

    // The reactions a level registers, on the world's fluid.
    static void setupFluidCollisions(World& world) { world._setupFluidCollisions(); }

    // Each of these runs a single reaction on the batch by address, so whatever the reaction
    // writes into the batch is visible to the caller.
    static void atoB(World& world, Batch& batch) { world._fluidCollisionCallback_AtoB(&batch); }
    static void btoA(World& world, Batch& batch) { world._fluidCollisionCallback_BtoA(&batch); }
    static void rodurVsLava(World& world, Batch& batch) { world._fluidCollisionCallbackRodurVsLava(&batch); }
    static void contaminatedVsLava(World& world, Batch& batch) {
        world._fluidCollisionCallbackContaminatedVsLava(&batch);
    }
    static void mudVsMud(World& world, Batch& batch) { world._fluidCollisionCallbackMudVsMud(&batch); }
    static void rodurVsMud(World& world, Batch& batch) { world._fluidCollisionCallbackRodurVsMud(&batch); }
    static void moisten(World& world, Batch& batch) { world._fluidCollisionCallbackMoisten(&batch); }
    static void applyBombForce(World& world, const Vorlane::Vector2& centre, float radius, float force) {
        world._applyBombForce(centre, radius, force);
    }

    // The search is a template over a filter type; this fixes it to ConsiderPoolAny. The indices
    // found come back through pool, which is the caller's set.
    static void findFluidPool(World& world, const ParticleDescription& seed, float factor,
                              std::set<unsigned int>& pool) {
        world._findFluidPool<ConsiderPoolAny>(seed, factor, pool);
    }
    static void killFluidPool(World& world, const ParticleDescription& seed, float factor) {
        world._killFluidPool(seed, factor);
    }
    // The parameter order differs from the search: here the pool is passed in, for instance the
    // one findFluidPool filled, followed by the type to convert to.
    static void convertPool(World& world, const ParticleDescription& seed, std::set<unsigned int>& pool,
                            CascadoriaConstants::FluidType type) {
        world._convertPoolToFluidType(seed, pool, type);
    }
    // Works on grid cells rather than particles, so the world needs a material grid before this is
    // called.
    static void findMaterialPool(World& world, const GridCell& cell, CascadoriaConstants::MaterialType material,
                                 std::set<GridCell>& pool) {
        world._findMaterialPool(cell, material, pool);
    }

    // Runs the object collision pass alone, without the rest of a step.
    static void resolveObjectCollisions(World& world) { world._resolveObjectCollisions(); }

    // An empty level of 50 x 25 cells of 0.8 over the bounds (-20, -10) to (20, 10), as level
    // loading leaves it: the grid, the bounds, two vis blocks with their flags and buffer maps.
    static void giveEmptyLevel(World& world) {
        // 50 cells of 0.8 are 40 wide and 25 are 20 high, so from the upper-left corner (-20, 10)
        // the grid ends at (20, -10), the same rectangle as mBounds below. AABB takes its lower
        // corner first, while the grid starts from the upper one.
        giveMaterialGrid(world, 50, 25, Vorlane::Vector2(-20.0f, 10.0f));
        world.mBounds = Vorlane::AABB(Vorlane::Vector2(-20.0f, -10.0f), Vorlane::Vector2(20.0f, 10.0f));
        // Two blocks of 25.6, each 32 cells of 0.8 wide. The first covers columns 0 to 31 and the
        // second the remaining 18, so the block grid reaches past the level to x = 31.2 and y =
        // -15.6.
        world.mVisGrid.reset(new Grid(Vorlane::Vector2(-20.0f, 10.0f), 51.2f, -25.6f, 2, 1));
        // One flag per block, cleared so that the level starts with no block marked. The size must
        // match the 2 x 1 block grid.
        world.mVisRedrawFlags.reset(new IndexGrid<int>(2, 1));
        world.mVisRedrawFlags->setGridMemoryToZero();
        world.mFillVBOs.reset(new World::VBOGrid(2, 1));
        world.mEdgeVBOs.reset(new World::VBOGrid(2, 1));
        // Coverage is kept per material cell, not per block, hence 50 x 25 instead of 2 x 1.
        world.mQuadCoverage.reset(new IndexGrid<int>(50, 25));
        world.mQuadCoverage->setGridMemoryToZero();
    }

    // A material grid of the size, every cell empty, with cells of 0.8 from the origin downward.
    static void giveMaterialGrid(World& world, int columns, int rows,
                                 const Vorlane::Vector2& origin = Vorlane::Vector2(0.0f, 0.0f)) {
        // The height is negated so that rows go down from the origin: 50 x 25 cells give a width
        // of 40 and a height of -20. The material grid gets the same columns and rows, so a cell
        // of one is a cell of the other.
        world.mGrid.reset(new Grid(origin, 0.8f * static_cast<float>(columns), -0.8f * static_cast<float>(rows),
                                   columns, rows));
        world.mMaterialGrid.reset(new IndexGrid<World::MaterialInfo>(columns, rows));
        for (int i = 0; i < columns * rows; ++i) {
            World::MaterialInfo& info = world.mMaterialGrid->getValueForIndex(static_cast<unsigned int>(i));
            // The whole record is reset first, then the listed fields are set explicitly, so the
            // starting state of a cell does not hang on what its default constructor does with
            // them.
            info = World::MaterialInfo();
            // The one field that starts at -1; the others set here start at 0, which for the
            // material means an empty cell.
            info.closestEdgeIndex = -1;
            info.material = 0;
            info.hitCount = 0;
            info.collisionStatus = 0;
            info.collisionLayer = 0;
            info.edgeSmoothing = info.edgeOutline = info.edgeCollision = 0;
        }
    }
    // x is the column and y the row, counted from the grid's upper-left corner. The reference
    // writes straight into the material grid, so it holds until a new grid is given.
    static World::MaterialInfo& cell(World& world, int x, int y) {
        return world.mMaterialGrid->getValueForGridCell(GridCell(x, y));
    }

    // A test can pass a small capacity to see what the world does when the set is full.
    static Vorlane::ParticleSet& giveEffectParticles(World& world, unsigned int capacity = 500) {
        world.mEffectParticles.reset(new Vorlane::ParticleSet(capacity));
        return *world.mEffectParticles;
    }
    static std::vector<float>& mixSoundTimes(World& world) { return world.mMixSoundTimes; }

    // What the step reads and writes.
    static float fluidTimeAccumulator(const World& world) { return world.mFluidTimeAccumulator; }
    static float levelTime(const World& world) { return world.mLevelTime; }
    static void setMysteryLevel(World& world, bool mystery) { world.mMysteryLevel = mystery; }
    static void setBonusLevel(World& world, bool bonus) { world.mBonusLevel = bonus; }
    // The world owns the object from here on, so it should come from new and not be deleted by the
    // test.
    static void addObject(World& world, InteractiveObject* object) { world.mObjects.push_back(object); }
    static std::vector<InteractiveObject*>& objects(World& world) { return world.mObjects; }
    // This and the accessors below return the world's own containers. Adding or erasing through
    // them changes what the next step works on.
    static std::map<int, World::TouchOwner>& touchOwners(World& world) { return world.mTouchOwners; }
    static std::vector<Switch*>& runningSwitches(World& world) { return world.mSwitches; }
    static std::map<Switch*, World::SwitchAnimInfo>& switchPulses(World& world) { return world.mSwitchPulses; }
    static std::vector<StarSeed*>& poisonDucks(World& world) { return world.mPoisonDucks; }
    static std::vector<IcyHot*>& icyHots(World& world) { return world.mIcyHots; }
    static std::vector<Bomb*>& litBombs(World& world) { return world.mBombs; }
    static std::map<GridCell, World::CoalDot>& coalDots(World& world) { return world.mCoalDots; }
    static std::vector<Vorlane::Color>& coalColors(World& world) { return world.mCoalColors; }
    static std::map<GridCell, World::AlgaeDot>& algaeDots(World& world) { return world.mAlgaeDots; }
    // Position and delay are set together, as the burst needs both. The delay starts at 2, and a
    // test follows it with collectibleBurstDelay.
    static void startCollectibleBurst(World& world, const Vorlane::Vector2& position) {
        world.mCollectibleBurstPos = position;
        world.mCollectibleBurstDelay = 2;
    }
    static int collectibleBurstDelay(const World& world) { return world.mCollectibleBurstDelay; }
    static Vorlane::ParticleSet& giveSecondaryParticles(World& world) {
        world.mSecondaryParticles.reset(new Vorlane::ParticleSet(100));
        return *world.mSecondaryParticles;
    }
    static Vorlane::ParticleSet& giveGlowParticles(World& world) {
        world.mGlowParticles.reset(new Vorlane::ParticleSet(15));
        return *world.mGlowParticles;
    }
    // The flag picks which of the two ribbon sets is replaced.
    static Vorlane::RibbonParticleSet<10>& giveFanRibbons(World& world, bool second) {
        // Must be a reference: reset has to act on the world's member, not on a local copy of the
        // pointer.
        auto& set = second ? world.mFanRibbons2 : world.mFanRibbons;
        set.reset(new Vorlane::RibbonParticleSet<10>(100));
        return *set;
    }
    static void setTimeStretch(World& world, float stretch) { world.mTimeStretch = stretch; }
    static float lastFrameTime(const World& world) { return world.mLastFrameTime; }
    // Replaces flags set up by giveEmptyLevel, so call it after that one. The size is the caller's
    // choice and is not checked against the block grid.
    static IndexGrid<int>& giveVisRedrawFlags(World& world, int columns, int rows) {
        world.mVisRedrawFlags.reset(new IndexGrid<int>(columns, rows));
        return *world.mVisRedrawFlags;
    }
    static void setDugStrokes(World& world, int strokes) { world.mDugStrokes = strokes; }
    static int confidenceReported(const World& world) { return world.mConfidenceReported; }

    typedef Vorlane::SharedPtr<Vorlane::SoundEffectInstance> SoundPtr;
    // The timers come back writable so that a test can wind one down without stepping the world
    // for that long, while the sounds are const: the test can look at them but not swap them.
    static float& steamSoundTime(World& world) { return world.mSteamSoundTime; }
    static const SoundPtr& steamSound(World& world) { return world.mSteamSound; }
    static const std::vector<SoundPtr>& mixSounds(World& world) { return world.mMixSounds; }
    static std::vector<float>& algaeSoundTimes(World& world) { return world.mAlgaeSoundTimes; }
    static const std::vector<SoundPtr>& algaeSounds(World& world) { return world.mAlgaeSounds; }
    static std::vector<float>& spoutSoundTimes(World& world) { return world.mSpoutSoundTimes; }
    static const std::vector<SoundPtr>& spoutSounds(World& world) { return world.mSpoutSounds; }
    static float& balloonSoundTime(World& world) { return world.mBalloonSoundTime; }
    static const SoundPtr& balloonSound(World& world) { return world.mBalloonSound; }
    static float& spoutSwitchSoundTime(World& world) { return world.mSpoutSwitchSoundTime; }
    static const SoundPtr& spoutSwitchSound(World& world) { return world.mSpoutSwitchSound; }
    static float& ySwitchSoundTime(World& world) { return world.mYSwitchSoundTime; }
    static const SoundPtr& ySwitchSound(World& world) { return world.mYSwitchSound; }
    static std::vector<float>& fanSoundTimes(World& world) { return world.mFanSoundTimes; }
    static std::vector<int>& fanSoundModes(World& world) { return world.mFanSoundModes; }
    static const std::vector<SoundPtr>& fanSounds(World& world) { return world.mFanSounds; }
    // The count can be set to imitate a busy step. The times and pitch below it are read-only
    // because the world derives its answer there.
    static int& plopsThisStep(World& world) { return world.mPlopsThisStep; }
    static float manyPlopsTime(const World& world) { return world.mManyPlopsTime; }
    static float plopLoopTime(const World& world) { return world.mPlopLoopTime; }
    static float plopLoopPitch(const World& world) { return world.mPlopLoopPitch; }
    static const SoundPtr& manyPlopsSound(World& world) { return world.mManyPlopsSound; }
    static const SoundPtr& plopLoopSound(World& world) { return world.mPlopLoopSound; }
    static float& rockScrapeTime(World& world) { return world.mRockScrapeTime; }
    static const SoundPtr& rockScrapeSound(World& world) { return world.mRockScrapeSound; }
    static void setLevelHasLostRodur(World& world, bool lost) { world.mLevelHasLostRodur = lost; }
    // Replaces the whole list; materials set earlier do not stay diggable unless they are passed
    // again.
    static void setDiggableMaterials(World& world, const std::vector<int>& materials) {
        world.mDiggableMaterials = materials;
    }
};

}  // namespace Cascadoria
