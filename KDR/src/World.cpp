/*
 * Builds a world that has no level yet, takes it apart again, and answers simple questions about
 * it. The constructor fills the lookup tables, hands the outline thicknesses to the value tweaker,
 * requests the sounds and makes the game state. The grids, the fluid and the vertex buffers do not
 * exist at that point, so the code here that uses them asserts or checks for null. A sound request
 * pairs a group with a hook, and the hook files the instance in a slot chosen by group or at the
 * end of a list, where order of arrival becomes the index. The destructor first cuts outside
 * references to members, and deletes the level objects only after the fluid and the game state are
 * gone.
 */
#include "World.h"

#include "Fluids.h"
#include "GameSettings.h"
#include "GameState.h"
#include "Interactive/AlgaeHider.h"
#include "Interactive/Collectible.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Curve.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Utilities/Assert.h"
#include "Utilities/ValueTweaker.h"

#include <GLES/gl.h>

#include <algorithm>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

const float World::SPOUT_PLAY_LENGTH = 0.5f;

namespace {

// Room in the ring buffer mPlopCounts.
const int kPlopCountCapacity = 5;

// Any neighbour mask outside this set keeps a solid cell through the grid clean-up.
const int kErosionSet[] = {40,  9,   3,   6,   20,  144, 192, 96,  8,   1,   2,   4,   16,  128, 64,  32,  24,
                           129, 66,  36,  57,  71,  156, 226, 120, 75,  30,  210, 189, 231, 108, 139, 54,  209,
                           48,  17,  65,  68,  12,  136, 130, 34,  72,  10,  18,  80,  19,  84,  200, 42,  153,
                           195, 60,  102, 13,  203, 62,  110, 160, 33,  5,   132, 219, 126, 0};

// Indexed (dx + 1) + (dy + 1) * 3; rows grow downward, so 2 is the cell above.
const int kNeighbourWeights[] = {1, 2, 4, 8, 0, 16, 32, 64, 128};

// Copied whole into mStripOverlaps, so the number of entries here must not exceed
// STRIP_OVERLAP_COUNT (8).
const int kStripOverlaps[] = {0, 5, 1, 1, 1, 5, 1, 2};

const float kOutlineThicknessDirt = 0.9f;
const float kOutlineThicknessRock = 0.9f;

const Color kDirtOutlineColor(240, 177, 121, 255);
// Shared by all three rock kinds: plain, highlight and shadow.
const Color kRockOutlineColor(47, 47, 130, 255);

unsigned int outlineColor(const Color& color, bool greyscale) {
    if (!greyscale) {
        return packColor(color);
    }
    const int grey = static_cast<int>(0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
    return packColor(Color(grey, grey, grey, 255));
}

}  // namespace

World::World(float cellSize, int maxGridWidth)
    : mCellSize(cellSize),
      mMaxGridWidth(maxGridWidth),
      mEdgeStripCellCount(0),
      mLevelHasLostRodur(false),
      mDiggingFinger(-1),
      mConfidenceReported(0),
      mDugStrokes(0),
      mStrokeDugDirt(false),
      mHasSolidifiedAlgae(false),
      mUVScale(0.0f, 0.0f),
      mLastFrameTime(0.0f),
      mBGUVScale(0.0f),
      mRoomPosition(0.0f, 0.0f),
      mRoomSize(27.5f, -27.5f),
      mTobble(nullptr),
      mRodurExitTime(0.0f),
      mPendingLoads(0),
      mHasDug(false),
      mLevelImageRead(false),
      mLevelLoaded(false),
      mLevelFilesIntact(false),
      mRockScrapeTime(0.0f),
      mPlopsThisStep(0),
      mManyPlopsTime(0.0f),
      mPlopLoopTime(0.0f),
      mPlopLoopPitch(1.0f),
      mSteamSoundTime(0.0f),
      mSpoutSwitchSoundTime(0.0f),
      mBalloonSoundTime(0.0f),
      mBalloonSoundSwapped(true),
      mYSwitchSoundTime(0.0f),
      mTopPieceShown(false),
      mTopPieceSize(0.0f),
      mCollectibleBurstPos(0.0f, 0.0f),
      mCollectibleBurstDelay(-1),
      mBonusLevel(false),
      mMysteryLevel(false),
      mMysteryMusicTime(0.0f),
      mLevelTime(0.0f),
      mRequireBartleDucks(false),
      mRequireTobbleDucks(false),
      mRequireHalloweenDucks(false),
      mSkipCollectibles(false),
      mMysteryDuckPosForBabies(0.0f, 0.0f),
      mBartleAlgaeHider(nullptr),
      mEditorMode(false),
      mPlatinumRun(false),
      mRodurTurnsIntoMud(true),
      mCementEnabled(true),
      mLegacyBalloonAlgaeCollisions(false),
      mTimeStretch(1.0f),
      mFluidTimeAccumulator(0.0f) {
    // Must come before the tweakables are registered, so that the thickness entries hold their
    // defaults when their addresses are handed out.
    _initLookupTables();
    _registerTweakables();
    // Both scratch lists get their full size once here, so that mesh building can reuse them from
    // block to block.
    mFillVerts.resize(MATERIAL_FILL_MAX_VERTS);
    mEdgeVerts.resize(MATERIAL_EDGE_MAX_VERTS);
    _requestSounds();
    mPlopCounts.setCapacity(kPlopCountCapacity);
    // The trailing parentheses set every flag to false; without them the arrays would start with
    // indeterminate values.
    mConverterFluidTypes.reset(new bool[FT_Size]());
    mTouchSpoutFluidTypes.reset(new bool[FT_Size]());
    mSpoutFluidTypes.reset(new bool[FT_Size]());
    // The game state receives a world that is still being built: there is no grid or fluid,
    // mUVScale is still zero, and mGameState itself stays null until the GameState constructor has
    // returned.
    mGameState.reset(new GameState(this));
    _calcUVScaleFactor();
}

World::~World() {
    // A tweak after this point must not write into the freed thickness table.
    ValueTweaker::removeMappingsForOwner(this);
    // Waiting curve requests point at members of this world, so they have to go before any member
    // does.
    _cancelLevelRequests();

    mGrid.reset();
    mMaterialGrid.reset();
    mQuadCoverage.reset();
    mFluids.reset();
    mEarlierFluids.reset();
    mConverterFluidTypes.reset();
    mTouchSpoutFluidTypes.reset();
    mSpoutFluidTypes.reset();
    mGameState.reset();

    // Has to run before the three resets below. It finds the buffers through mVisGrid, mFillVBOs
    // and mEdgeVBOs and returns at once if one of them is null, which would leave the GL names
    // allocated. The GL context must still be current.
    _destroyMaterialVBOs();
    mFillVBOs.reset();
    mEdgeVBOs.reset();
    mVisRedrawFlags.reset();
    mVisGrid.reset();
    mEdgeStripCells.reset();
    mEdgeStripPoints.reset();

    // At this point the grids, the fluid and the game state are already null, so an object's
    // destructor must not count on reaching them through the world. The effect particle sets still
    // exist.
    _deleteObjects();

    mEffectParticles.reset();
    mSecondaryParticles.reset();
    mCaveParticles.reset();
    mGlowParticles.reset();
    mFanRibbons.reset();
    mFanRibbons2.reset();
}

void World::_initLookupTables() {
    // The weights of the filled neighbours add up to a mask from 0 to 255, which is looked up in
    // mContourValues. A solid cell with only its upper left and upper neighbours filled gives 1 +
    // 2 = 3, which is in the set, so the cell is removed. With the whole row above filled it is 1
    // + 2 + 4 = 7, which is not, so the cell stays.
    mNeighbourWeights.assign(std::begin(kNeighbourWeights), std::end(kNeighbourWeights));
    mContourValues.insert(std::begin(kErosionSet), std::end(kErosionSet));

    const Direction U = DirUp;
    const Direction R = DirRight;
    const Direction D = DirDown;
    const Direction L = DirLeft;
    // Edge type, then: directions 1 and 2, corners 1 and 2, values 1 and 2, directions 3 and 4.
    const struct {
        // In each pair the first member serves the forward walk and the second the backward walk;
        // the corners are the start and the end corner.
        Direction first, second;
        Vector2 firstCorner, secondCorner;
        int firstValue, secondValue;
        Direction third, fourth;
    } walks[EDGE_WALK_INFO_COUNT] = {
        {U, U, Vector2(1, 1), Vector2(1, 1), -1, -1, U, U},    {R, L, Vector2(-1, 1), Vector2(1, 1), 8, 1, U, U},
        {D, U, Vector2(1, 1), Vector2(1, -1), 1, 2, R, R},     {D, L, Vector2(1, 1), Vector2(1, 1), 1, -1, R, U},
        {L, R, Vector2(1, -1), Vector2(-1, -1), 2, 4, D, D},   {R, L, Vector2(-1, 1), Vector2(1, 1), 8, 1, U, U},
        {L, U, Vector2(1, -1), Vector2(1, -1), 2, -1, D, R},   {L, L, Vector2(1, -1), Vector2(1, 1), 2, -1, D, U},
        {U, D, Vector2(-1, -1), Vector2(-1, 1), 4, 8, L, L},   {R, D, Vector2(-1, 1), Vector2(-1, 1), 8, -1, U, L},
        {D, U, Vector2(1, 1), Vector2(1, -1), 1, -1, R, R},    {D, D, Vector2(1, 1), Vector2(-1, 1), 1, -1, R, L},
        {U, R, Vector2(-1, -1), Vector2(-1, -1), 4, -1, L, D}, {R, R, Vector2(-1, 1), Vector2(-1, -1), 8, -1, U, D},
        {U, U, Vector2(-1, -1), Vector2(1, -1), 4, -1, L, R},  {U, U, Vector2(1, 1), Vector2(1, 1), -1, -1, U, U},
    };
    // The index is an edge mask of Direction bits. Mask 1 (up) walks forward to the right, from
    // corner (-1, 1) to (1, 1), and backward to the left. Mask 3 (up and right) leaves downward or
    // to the left, and both its corners are (1, 1), where the two sides meet. Masks 0 and 15 share
    // one filler row with -1 for both run edges. The row order therefore must not change.
    for (int edgeType = 0; edgeType < EDGE_WALK_INFO_COUNT; ++edgeType) {
        const auto& w = walks[edgeType];
        // The turns are the same for every mask: left going forward, right going backward.
        mEdgeWalkInfos[edgeType] = EdgeWalkInfo(w.first, w.second, TurnLeft, TurnRight, w.firstCorner,
                                                w.secondCorner, w.firstValue, w.secondValue, w.third, w.fourth);
    }

    std::copy(std::begin(kStripOverlaps), std::end(kStripOverlaps), mStripOverlaps);

    // Zero is also what the highlight and shadow rock kinds keep: they get a colour below but no
    // thickness, until a tweak sets one.
    std::fill(std::begin(mOutlineThicknesses), std::end(mOutlineThicknesses), 0.0f);
    mOutlineThicknesses[MT_Dirt] = kOutlineThicknessDirt;
    mOutlineThicknesses[MT_Rock] = kOutlineThicknessRock;

    // Read once, while the world is built. Changing the setting later does not by itself repack
    // the colours of an existing world.
    const bool greyscale = GameSettings::greyscaleMode;
    std::fill(std::begin(mOutlineColors), std::end(mOutlineColors), 0u);
    mOutlineColors[MT_Dirt] = outlineColor(kDirtOutlineColor, greyscale);
    mOutlineColors[MT_Rock] = outlineColor(kRockOutlineColor, greyscale);
    mOutlineColors[MT_RockHilight] = outlineColor(kRockOutlineColor, greyscale);
    mOutlineColors[MT_RockShadow] = outlineColor(kRockOutlineColor, greyscale);
}

// Hands out raw addresses of array elements inside this world. They stay valid because a world is
// never copied, and the owner argument is what lets the destructor withdraw all of them in one
// call.
void World::_registerTweakables() {
    ValueTweaker::mapTweakableValue("OUTLINE_THICKNESS_DIRT", &mOutlineThicknesses[MT_Dirt], this);
    ValueTweaker::mapTweakableValue("OUTLINE_THICKNESS_ROCK", &mOutlineThicknesses[MT_Rock], this);
    ValueTweaker::mapTweakableValue("OUTLINE_THICKNESS_ROCKHILIGHT", &mOutlineThicknesses[MT_RockHilight], this);
    ValueTweaker::mapTweakableValue("OUTLINE_THICKNESS_ROCKSHADOW", &mOutlineThicknesses[MT_RockShadow], this);
}

void World::_requestSounds() {
    SoundManager* sounds = SoundManager::getInstancePtr();
    const PropertyList none;
    // Each request carries the hook that will receive the instance. A group sent to _gotOtherSE
    // also needs a case in that hook's switch, or its sound is dropped.
    auto request = [&](int group, void (World::*hook)(void*)) {
        sounds->newSoundFromGroup(group, makeMemberCallback(this, hook), none);
    };

    request(1, &World::_gotOtherSE);
    request(285, &World::_gotOtherSE);
    for (int group = 30; group <= 32; ++group) {
        request(group, &World::_gotAlgaeSE);
    }
    // Steam and water make no mixing sound, but keep their places in the list.
    for (int type = 0; type < FT_Size; ++type) {
        // mMixSounds is indexed by fluid type. The empty entries are pushed directly while the
        // others arrive through _gotMixSE, so the index fits the type only if the hooks run in the
        // order of the requests, once for each.
        if (type < FT_Mud) {
            mMixSounds.push_back(SoundPtr());
            mMixSoundTimes.push_back(0.0f);
        } else {
            request(40 + type, &World::_gotMixSE);
        }
    }
    for (int group = 70; group <= 74; ++group) {
        request(group, &World::_gotSpoutSE);
    }
    for (int group : {113, 180, 201, 202}) {
        request(group, &World::_gotOtherSE);
    }
    // The order of these two fixes the fan sound index: group 250 comes first, 260 second.
    request(250, &World::_gotFanSE);
    request(260, &World::_gotFanSE);
    for (int group : {261, 271, 300, 301}) {
        request(group, &World::_gotOtherSE);
    }
}

void World::_calcUVScaleFactor() {
    // For the play screen's width of 213 this is 1 / (85.2 + 1), about 0.0116 per world unit. The
    // added 1 keeps the divisor at 1 or more even for a width of zero. The v scale is negated, so
    // v rises as world y falls.
    const float u = 1.0f / (0.4f * static_cast<float>(mMaxGridWidth) + 1.0f);
    mUVScale = Vector2(u, -u);
}

void World::_destroyVBOs(std::map<int, VBOData>& buffers) {
    for (auto& entry : buffers) {
        VBOData& buffer = entry.second;
        buffer.arrays.destroy();
        // An id of 0 means the buffer was never created. Setting it back to 0 and clearing the map
        // below makes a second call harmless.
        if (buffer.bufferId != 0) {
            glDeleteBuffers(1, &buffer.bufferId);
            buffer.bufferId = 0;
        }
    }
    buffers.clear();
}

void World::_destroyMaterialVBOs() {
    // Without these grids no level has created buffers, so there is nothing to release.
    if (!mVisGrid || !mFillVBOs || !mEdgeVBOs) {
        return;
    }
    const int blocks = mVisGrid->getNumDivWidth() * mVisGrid->getNumDivHeight();
    // Limits the loop to the smaller count, so that no index runs past a buffer grid whose size
    // differs from that of the vis grid.
    const int fillBlocks = std::min(blocks, mFillVBOs->getNumCells());
    const int edgeBlocks = std::min(blocks, mEdgeVBOs->getNumCells());
    for (int block = 0; block < fillBlocks; ++block) {
        _destroyVBOs(mFillVBOs->getValueForIndex(static_cast<unsigned int>(block)));
    }
    for (int block = 0; block < edgeBlocks; ++block) {
        _destroyVBOs(mEdgeVBOs->getValueForIndex(static_cast<unsigned int>(block)));
    }
}

void World::_deleteObjects() {
    // Objects going with the level report nothing: a spout deleted before its balloon would
    // have the balloon report letting go into a world that is going away.
    for (InteractiveObject* object : mObjects) {
        if (object->getInteractiveType() == InteractiveObject::IT_RodurBalloon) {
            static_cast<RodurBalloon*>(object)->setCallback(CallbackPtr());
        }
    }
    // Each pointer leaves the list before its object is deleted, so code reached from a destructor
    // never finds the dying object in mObjects. The list is read afresh on every pass, which
    // tolerates changes made along the way. Only mObjects is emptied: the typed lists that point
    // into it are left to the caller.
    while (!mObjects.empty()) {
        InteractiveObject* object = mObjects.back();
        mObjects.pop_back();
        delete object;
    }
}

// Accessors and settings

Vector2 World::snapPositionToGridCenters(const Vector2& position) const {
    // The result is a cell corner, despite the name: the point is shifted by half a cell, its cell
    // looked up, and the shift taken off that cell's centre. Along x, with cells 0.8 wide starting
    // at 0, 0.7 becomes 1.1, which lies in the cell centred on 1.2, and 1.2 - 0.4 gives the corner
    // at 0.8.
    VORLANE_ASSERT(mGrid);
    const Vector2& halfStep = mGrid->getHalfCellStep();
    return mGrid->getCellPos(mGrid->getCellForPos(position + halfStep)) - halfStep;
}

Vector2 World::getMaterialCellSize() const {
    // The size comes from the grid that loading builds, not from mCellSize, so a level must be
    // loaded.
    VORLANE_ASSERT(mGrid);
    return Vector2(mGrid->getDivWidth(), mGrid->getDivHeight());
}

void World::setBGTexture(const TexturePtr& texture, const TexturePtr& overlay) {
    mBGTexture = texture;
    mBGTexture2 = overlay;
}

void World::setMysteryBGTexture(const TexturePtr& texture) { mMysteryBGTexture = texture; }

// The order of calls is the index: the texture of material m ends up at position m - 1.
void World::addMaterialTexture(const TexturePtr& texture) { mMaterialTextures.push_back(texture); }

void World::addAlgaeTexture(const TexturePtr& texture) { mAlgaeTextures.push_back(texture); }

void World::addCoalTexture(const TexturePtr& texture) { mCoalTextures.push_back(texture); }

World::TexturePtr World::getBGTex() const { return mBGTexture; }

bool World::hasConvertedLiquid() const {
    for (InteractiveObject* object : mObjects) {
        if (object->getInteractiveType() == InteractiveObject::IT_Spout &&
            static_cast<Spout*>(object)->hasConvertedLiquid()) {
            return true;
        }
    }
    return false;
}

// The null checks here and below matter while the game state is being constructed or destroyed:
// mGameState is null during both, and a question asked then is answered with 0.
int World::getNumStars(int type) const { return mGameState ? mGameState->getNumSecondaryGoalsOfType(type) : 0; }

int World::getNumStarSuccesses(int type) const {
    return mGameState ? mGameState->getNumSecondaryGoalSuccesses(type) : 0;
}

int World::getNumStarFailures(int type) const {
    return mGameState ? mGameState->getNumSecondaryGoalFailures(type) : 0;
}

int World::getExtraDropCount() const { return mGameState ? mGameState->getGoalOverflow() : 0; }

int World::getCollectibleID() const {
    for (InteractiveObject* object : mObjects) {
        if (object->getInteractiveType() == InteractiveObject::IT_Collectible) {
            return static_cast<Collectible*>(object)->getCollectibleID();
        }
    }
    return -1;
}

void World::setAllowMotionBlur(bool allow) {
    // Without a fluid the setting is dropped, not remembered, so it has to be set after the level
    // has made its fluid.
    if (mFluids) {
        mFluids->setAllowMotionBlur(allow);
    }
}

void World::setTopPieceDimensions(bool shown, float size) {
    mTopPieceShown = shown;
    mTopPieceSize = size;
}

bool World::isGameWon() { return mGameState && mGameState->isGameWon(); }

bool World::isGameOver() { return mGameState && mGameState->isGameOver(); }

int World::getGameOverCase() const { return mGameState ? mGameState->getFailCase() : 0; }

Vector2 World::getPlatinumDuckPosition() const {
    if (mPlatinumDucks.empty()) {
        return Vector2(0.0f, 0.0f);
    }
    return mPlatinumDucks.front()->getWorldPosition();
}

void World::clearBartleAlgaeHider() {
    if (mBartleAlgaeHider) {
        mBartleAlgaeHider->removeAll();
    }
}

// Sound hooks: each files the instance the sound manager made for one request.

void World::_gotOtherSE(void* parameters) {
    auto* loaded = static_cast<SoundEffectInstanceLoadedParameters*>(parameters);
    SoundPtr* slot = nullptr;
    switch (loaded->groupId) {
        case 1: slot = &mDigSound; break;
        case 285: slot = &mRockScrapeSound; break;
        case 113: slot = &mSwitchSound; break;
        case 180: slot = &mSteamSound; break;
        case 201: slot = &mBalloonSound; break;
        case 202: slot = &mBalloonSound2; break;
        case 261: slot = &mSpoutSwitchSound; break;
        case 271: slot = &mYSwitchSound; break;
        case 300: slot = &mManyPlopsSound; break;
        case 301: slot = &mPlopLoopSound; break;
        default: return;
    }
    *slot = loaded->instance;
}

// The three lists grow together and share one index, the sound's channel. Pitch starts at the
// neutral 1.
void World::_gotAlgaeSE(void* parameters) {
    auto* loaded = static_cast<SoundEffectInstanceLoadedParameters*>(parameters);
    mAlgaeSounds.push_back(loaded->instance);
    mAlgaeSoundPitches.push_back(1.0f);
    mAlgaeSoundTimes.push_back(0.0f);
}

// Appends at the next fluid type's place, after the empty entries pushed by _requestSounds.
void World::_gotMixSE(void* parameters) {
    auto* loaded = static_cast<SoundEffectInstanceLoadedParameters*>(parameters);
    mMixSounds.push_back(loaded->instance);
    mMixSoundTimes.push_back(0.0f);
}

void World::_gotSpoutSE(void* parameters) {
    auto* loaded = static_cast<SoundEffectInstanceLoadedParameters*>(parameters);
    mSpoutSounds.push_back(loaded->instance);
    mSpoutSoundTimes.push_back(0.0f);
}

void World::_gotFanSE(void* parameters) {
    auto* loaded = static_cast<SoundEffectInstanceLoadedParameters*>(parameters);
    mFanSounds.push_back(loaded->instance);
    // The time starts at -1, which means idle, where the other sound lists start at 0. The mode
    // below counts the running fans that use this sound, none so far.
    mFanSoundTimes.push_back(-1.0f);
    mFanSoundModes.push_back(0);
}

}  // namespace Cascadoria
