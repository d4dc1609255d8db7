/*
 * Sets up the parts of a world that its queries and level state depend on, and reads back private
 * tables, buffers and sounds. Fluid must be given before particles are added, and a grid before
 * its material cells are made, since each of those steps uses what the earlier one stored. Sounds
 * held one to a group are found by group number, those held in lists have their own accessors. A
 * second struct does the same for the game state, whose goals can also be altered to imitate
 * progress.
 */
#pragma once

#include "Fluids.h"
#include "GameConstants.h"
#include "GameState.h"
#include "World.h"

#include "Math/AABB.h"

namespace Cascadoria {

// Reaches into a world the way level loading and the world step will fill it, so that tests
// can set up a level's state without loading one.
struct WorldTestAccess {
    // Replaces the world's fluid with an empty one over the level bounds, lower corner first. The
    // reference lasts until the fluid is replaced or the world is deleted.
    static Fluids& giveFluids(World& world) {
        const Vorlane::AABB bounds(Vorlane::Vector2(-20.0f, -10.0f), Vorlane::Vector2(20.0f, 10.0f));
        world.mFluids.reset(new Fluids(CascadoriaConstants::NUM_PARTICLES, bounds));
        return *world.mFluids;
    }
    // Needs giveFluids first. The type indexes the description table, which supplies mass and
    // starting temperature, so a particle starts as its fluid normally would. It is placed at the
    // origin, and the value returned by addParticle is passed on.
    static int addFluid(World& world, int type) {
        const CascadoriaConstants::FluidDescription& d = CascadoriaConstants::FluidDescriptions[type];
        return world.mFluids->addParticle(type, d.particleMass, Vorlane::Vector2(0.0f, 0.0f), d.initialTemperature);
    }
    // These three only switch a type on. To have it off again, a test starts with a new world.
    static void setConverterFluid(World& world, int type) { world.mConverterFluidTypes[type] = true; }
    static void setTouchSpoutFluid(World& world, int type) { world.mTouchSpoutFluidTypes[type] = true; }
    static void setSpoutFluid(World& world, int type) { world.mSpoutFluidTypes[type] = true; }
    // The queries only ask whether the list is empty.
    static void addIcicle(World& world) { world.mIcyHots.push_back(nullptr); }
    // Stores a default dot at the cell, replacing one already there; repeated calls for one cell
    // still leave one dot.
    static void addCoalDot(World& world, const GridCell& cell) { world.mCoalDots[cell] = World::CoalDot(); }
    static void setDugStrokes(World& world, int strokes) { world.mDugStrokes = strokes; }
    static void setSolidifiedAlgae(World& world, bool solidified) { world.mHasSolidifiedAlgae = solidified; }

    // The world owns what it is given.
    static void addObject(World& world, InteractiveObject* object) { world.mObjects.push_back(object); }
    static size_t objectCount(const World& world) { return world.mObjects.size(); }
    // Unlike addObject, this touches just the list of platinum ducks. A duck that should also be
    // among the world's objects has to be added there separately.
    static void addPlatinumDuck(World& world, StarSeed* duck) { world.mPlatinumDucks.push_back(duck); }
    static void setBartleAlgaeHider(World& world, AlgaeHider* food) { world.mBartleAlgaeHider = food; }
    // The world takes ownership of the grid and deletes the one it had. A material grid made
    // earlier keeps its old size.
    static void setGrid(World& world, Grid* grid) { world.mGrid.reset(grid); }
    // Every cell empty; the size of the world's grid.
    static IndexGrid<World::MaterialInfo>& giveMaterialGrid(World& world) {
        // The size comes from mGrid, so setGrid or a loaded grid must come first; a null grid
        // would be dereferenced here.
        world.mMaterialGrid.reset(
            new IndexGrid<World::MaterialInfo>(world.mGrid->getNumDivWidth(), world.mGrid->getNumDivHeight()));
        // Only the material is written, with 0 for empty. The other fields keep what construction
        // gave them, so a test that depends on them sets them itself.
        for (int i = 0; i < world.mMaterialGrid->getNumCells(); ++i) {
            world.mMaterialGrid->getValueForIndex(static_cast<unsigned int>(i)).material = 0;
        }
        return *world.mMaterialGrid;
    }
    // After this gameState returns null, which lets a test see how the world answers without one.
    static void dropGameState(World& world) { world.mGameState.reset(); }
    static GameState* gameState(World& world) { return world.mGameState.get(); }

    // Two vis blocks side by side, whose buffer maps the test fills.
    static void giveVisBlocks(World& world) {
        // Each block is 25.6 wide and high, the first from x = 0 to 25.6 and the second on to
        // 51.2. All three grids are 2 x 1, so block 0 or 1 names the same block in each.
        world.mVisGrid.reset(new Grid(Vorlane::Vector2(0.0f, 0.0f), 51.2f, -25.6f, 2, 1));
        world.mFillVBOs.reset(new World::VBOGrid(2, 1));
        world.mEdgeVBOs.reset(new World::VBOGrid(2, 1));
    }
    // The map goes from material to buffer data. It is empty after giveVisBlocks, and what a test
    // inserts is seen by the world directly.
    static std::map<int, World::VBOData>& fillBuffers(World& world, int block) {
        return world.mFillVBOs->getValueForIndex(static_cast<unsigned int>(block));
    }
    static std::map<int, World::VBOData>& edgeBuffers(World& world, int block) {
        return world.mEdgeVBOs->getValueForIndex(static_cast<unsigned int>(block));
    }

    // From here to roomSize the accessors are read-only views of what the world holds, for
    // checking it rather than setting it up. Edge type and material are used as plain indices and
    // must lie within the tables.
    static const std::set<int>& contourValues(const World& world) { return world.mContourValues; }
    static const std::vector<int>& neighbourWeights(const World& world) { return world.mNeighbourWeights; }
    static const World::EdgeWalkInfo& edgeWalk(const World& world, int edgeType) {
        return world.mEdgeWalkInfos[edgeType];
    }
    static int stripOverlap(const World& world, int material) { return world.mStripOverlaps[material]; }
    static float outlineThickness(const World& world, int material) { return world.mOutlineThicknesses[material]; }
    static unsigned int outlineColor(const World& world, int material) { return world.mOutlineColors[material]; }
    static const Vorlane::Vector2& uvScale(const World& world) { return world.mUVScale; }
    static size_t fillVertCount(const World& world) { return world.mFillVerts.size(); }
    static size_t edgeVertCount(const World& world) { return world.mEdgeVerts.size(); }
    static int plopCapacity(const World& world) { return world.mPlopCounts.capacity(); }
    static const Vorlane::Vector2& roomSize(const World& world) { return world.mRoomSize; }

    typedef Vorlane::SharedPtr<Vorlane::SoundEffectInstance> SoundPtr;
    // The single sound slot of a group, or null for a group without one.
    static const SoundPtr* soundSlot(const World& world, int group) {
        switch (group) {
            case 1: return &world.mDigSound;
            case 285: return &world.mRockScrapeSound;
            case 113: return &world.mSwitchSound;
            case 180: return &world.mSteamSound;
            case 201: return &world.mBalloonSound;
            case 202: return &world.mBalloonSound2;
            case 261: return &world.mSpoutSwitchSound;
            case 271: return &world.mYSwitchSound;
            case 300: return &world.mManyPlopsSound;
            case 301: return &world.mPlopLoopSound;
            // Groups whose sounds the world keeps in lists, such as algae, mix, spout and fan
            // sounds, also end here and are read through the accessors below.
            default: return nullptr;
        }
    }
    // The sound lists and their time, pitch and mode lists are separate vectors, so a test
    // compares entries by the same index.
    static const std::vector<SoundPtr>& algaeSounds(const World& world) { return world.mAlgaeSounds; }
    static const std::vector<float>& algaeSoundPitches(const World& world) { return world.mAlgaeSoundPitches; }
    static const std::vector<float>& algaeSoundTimes(const World& world) { return world.mAlgaeSoundTimes; }
    static const std::vector<SoundPtr>& mixSounds(const World& world) { return world.mMixSounds; }
    static const std::vector<float>& mixSoundTimes(const World& world) { return world.mMixSoundTimes; }
    static const std::vector<SoundPtr>& spoutSounds(const World& world) { return world.mSpoutSounds; }
    static const std::vector<float>& spoutSoundTimes(const World& world) { return world.mSpoutSoundTimes; }
    static const std::vector<SoundPtr>& fanSounds(const World& world) { return world.mFanSounds; }
    static const std::vector<float>& fanSoundTimes(const World& world) { return world.mFanSoundTimes; }
    static const std::vector<int>& fanSoundModes(const World& world) { return world.mFanSoundModes; }
};

// The sound state of a game state, which no accessor shows.
struct GameStateTestAccess {
    typedef Vorlane::SharedPtr<Vorlane::SoundEffectInstance> SoundPtr;
    // The member itself is returned, so a held reference also shows a sound the game state sets
    // later.
    static const SoundPtr& dropSound(const GameState& state) { return state.mDropSound; }
    static const SoundPtr& rushSound(const GameState& state) { return state.mRushSound; }
    static int pendingDrops(const GameState& state) { return state.mPendingDrops; }
    static float dropCooloff(const GameState& state) { return state.mDropCooloff; }
    static float rushTimer(const GameState& state) { return state.mRushTimer; }
    static float winTimer(const GameState& state) { return state.mWinTimer; }
    static int mixingExplosions(const GameState& state) { return state.mMixingExplosions; }
    // Goals are read-only here, whereas the ducks below can be had both ways: ducks for checking
    // and duckGoals for changing the same vector.
    static const std::vector<GameState::Goal>& goals(const GameState& state) { return state.mGoals; }
    static const std::vector<GameState::SecondaryGoal>& ducks(const GameState& state) { return state.mDucks; }
    // To mark ducks filled or lost as the fluid would.
    static std::vector<GameState::SecondaryGoal>& duckGoals(GameState& state) { return state.mDucks; }
    static const std::vector<GameState::SecondaryGoal>& platinumDucks(const GameState& state) {
        return state.mPlatinumDucks;
    }
};

}  // namespace Cascadoria
