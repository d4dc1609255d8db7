/*
 * Takes a level from its file names to the moment it is ready. loadLevel clears what an earlier
 * level left, resets the object state and requests the image; objects started through
 * _startObjectLoad report to interactiveObjectLoaded, which lets them cut their place into the
 * ground. mPendingLoads and mObjectsLoading track the outstanding reports, and
 * _levelDoneLoadingCheck finishes the level once none is left. loadLevelObjects swaps the objects
 * on ground that stays, with mKeepingGround holding back the mesh work. Effect resources, object
 * parenting and the GL buffers of each block are set up here as well.
 */
#include "World.h"

#include "Fluids.h"
#include "GameState.h"
#include "Interactive/AlgaeHider.h"
#include "Interactive/Bomb.h"
#include "Interactive/IcyHot.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"
#include "Interactive/Switch.h"

#include "Graphics/OpenGL/VertexFormats.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Particles/RibbonParticleSet.h"
#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/Curve.h"
#include "Math/CurveManager.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Matched as substrings of an object's file name. The extension is part of each entry, so
// "broken_pipe.hs" does not match the bartle variant, which needs an entry of its own.
const char* const kDrainFiles[] = {"basic_drain.hs", "broken_pipe.hs", "broken_pipe_bartle.hs", "mystery_drain.hs"};

// Names of the effect pictures in image-index order.
std::vector<std::string> effectTextureNames() {
    // Position in this list is the image index, so an insertion shifts every picture after it.
    // DIG_1 to DIG_17 take 0 to 16, EXPLODE_FRAG_1 is 17 and the converter pairs start at 34;
    // there are 60 names in all.
    std::vector<std::string> names;
    for (int i = 1; i <= 17; ++i) {
        names.push_back("DIG_" + std::to_string(i));
    }
    for (int i = 1; i <= 6; ++i) {
        names.push_back("EXPLODE_FRAG_" + std::to_string(i));
    }
    names.insert(names.end(), {"Bubble_MURKY", "Bubble_SLUDGE"});
    for (int i = 1; i <= 3; ++i) {
        names.push_back("STEAM_" + std::to_string(i));
    }
    names.insert(names.end(), {"STEAM_MURKY", "SPRAY_MURKY", "SPRAY_SLUDGE", "EXIT", "EXPLODE_BLAST", "Pulse_Pulse"});
    for (const char* converter : {"rodur", "poison", "ooze", "steam", "mud"}) {
        for (int i = 0; i <= 1; ++i) {
            names.push_back(std::string("converter_") + converter + "_" + std::to_string(i));
        }
    }
    names.insert(names.end(), {"ember_0", "ember_1", "frost_0", "frost_1", "frost_2", "frost_glow", "frost_snowflake",
                               "frost_sparkle", "poison_duck_0", "poison_duck_1", "gift_particle_red_01",
                               "gift_particle_red_02", "magic_puff", "magic_star_green", "magic_star_yellow",
                               "bubble_mud"});
    return names;
}

SharedPtr<Texture> levelTexture(const std::string& name) {
    return TextureManager::getManager()->getTexture(name, CallbackPtr(), FileManager::PP_TAGGED, false);
}

// The rocking curve cycles; the manager's default curve, which stands in for a missing
// file, is shared and stays as it is.
void makeCurveCycle(void* parameters) {
    auto* loaded = static_cast<CurveManager::CurveLoadedCallbackParameters*>(parameters);
    if (loaded->curve && loaded->curve.get() != CurveManager::getManager()->getDefaultCurve().get()) {
        loaded->curve->setPostLoop(Curve::CLT_CYCLE);
    }
}

// The climb starts at the parent, so a node is not its own ancestor; the caller has to rule out
// that case itself.
bool isAncestorOf(const PCSNode* candidate, const PCSNode* node) {
    for (const PCSNode* above = node->getParent(); above; above = above->getParent()) {
        if (above == candidate) {
            return true;
        }
    }
    return false;
}

// Keeps a parent scale of zero from putting infinity or NaN into a child's local transform.
float dividedOrZero(float value, float by) { return by != 0.0f ? value / by : 0.0f; }

// The point `lengthFactor` world scales in front of the object, along its angle plus a quarter turn.
Vector2 pointInFront(const InteractiveObject& object, float lengthFactor) {
    // At angle 0 the point lies straight along +y. The distance uses the length of the scale
    // vector, so a scale of (1, 1) and a factor of 2 reach about 2.83 units, not 2.
    const float angle = object.getLocalAngle() + 1.5707964f;
    const float length = lengthFactor * object.getWorldScale().length();
    return object.getWorldPosition() + Vector2(std::cos(angle), std::sin(angle)) * length;
}

bool isDrainFile(const std::string& file) {
    for (const char* drain : kDrainFiles) {
        if (StringHelper::stringContains(file, drain)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Start

void World::loadLevel(const std::string& levelImage, CallbackPtr onDone) {
    // Only the last extension is replaced: "cave.1.png" leads to "cave.1.xml", and a name without
    // a dot simply gets ".xml" added.
    const size_t dot = levelImage.find_last_of('.');
    const std::string stem = dot == std::string::npos ? levelImage : levelImage.substr(0, dot);
    loadLevel(levelImage, stem + ".xml", onDone);
}

void World::loadLevel(const std::string& levelImage, const std::string& metaFile, CallbackPtr onDone) {
    // An existing grid is the sign that an earlier level has to be cleared.
    if (mGrid) {
        _clearEarlierLevel();
    }
    mLevelName = levelImage;
    // Drops the saved copy of the earlier ground, so that clearLevelObjects cannot put it back
    // into this level, which might have the same number of cells.
    mLoadedGround.clear();
    mRoomPosition = Vector2(-1.0f, -1.0f);
    // The old fluid system is only set aside, because _createGrids builds the new one from it.
    // Until then mFluids is null.
    if (mFluids) {
        mEarlierFluids = std::move(mFluids);
    }
    // Has to precede the image request: it sets mLevelFilesIntact to true, which a failing image
    // read then clears, and it stores the metafile name and the callback for the rest of the load.
    _resetLevelObjects(metaFile, onDone);
    createGridFromFile(levelImage);
}

// Removes the objects but keeps the grids. The first call after a load saves the ground as it
// stands, and later calls put that copy back, undoing what digging and objects have changed since.
void World::clearLevelObjects() {
    if (!mGrid || !mMaterialGrid) {
        return;
    }
    _clearEarlierLevel();
    // Passing the stored name keeps it, while the empty callback drops the one of the earlier
    // load.
    _resetLevelObjects(mMetaFileName, CallbackPtr());
    const unsigned int cells = static_cast<unsigned int>(mMaterialGrid->getNumCells());
    // The size tells whether a copy exists: loadLevel empties it, so a fresh level differs here
    // and takes the saving branch.
    if (mLoadedGround.size() != cells) {
        mLoadedGround.assign(mMaterialGrid->data(), mMaterialGrid->data() + cells);
        mLoadedRoomPosition = mRoomPosition;
    } else {
        mMaterialGrid->assign(mLoadedGround.data());
        mRoomPosition = mLoadedRoomPosition;
    }
}

// Replaces the objects of a loaded level without reading its image again. Objects still in place,
// or a finished load, are cleared away first.
void World::loadLevelObjects(const std::string& metaFile, CallbackPtr onDone) {
    if (!mGrid || !mMaterialGrid) {
        Logger::printf("KDR", Logger::ERROR, "objects of %s need a loaded level; none are read\n", metaFile.c_str());
        return;
    }
    if (!mObjects.empty() || mLevelLoaded) {
        clearLevelObjects();
    }
    _resetLevelObjects(metaFile, onDone);
    // Set around the metafile read, so loadLevelPart2 and loadLevelDone leave the mesh buffers and
    // polygons alone. The flag covers only work done within that call; a load that finishes later
    // finds it false and rebuilds the polygons.
    mKeepingGround = true;
    loadLevelMetaFile();
    mKeepingGround = false;
}

// Brings the per-object state back to its start without touching the grids. Callers with a level
// in place run _clearEarlierLevel first.
void World::_resetLevelObjects(const std::string& metaFile, CallbackPtr onDone) {
    mMetaFileName = metaFile;
    mLoadDoneCallback = onDone;
    // Arms _levelDoneLoadingCheck again, which does nothing while this is true.
    mLevelLoaded = false;
    mLevelFilesIntact = true;
    std::fill(mConverterFluidTypes.get(), mConverterFluidTypes.get() + FT_Size, false);
    std::fill(mTouchSpoutFluidTypes.get(), mTouchSpoutFluidTypes.get() + FT_Size, false);
    std::fill(mSpoutFluidTypes.get(), mSpoutFluidTypes.get() + FT_Size, false);
    if (mGameState) {
        mGameState->reset();
    }
    // These lists hold plain pointers to objects, so they are emptied before _deleteObjects runs
    // and cannot name one that is gone.
    mSpouts.clear();
    mDucks.clear();
    mGoalPreset = "";
    mPoisonDucks.clear();
    _deleteObjects();
    std::fill(mFanSoundTimes.begin(), mFanSoundTimes.end(), -1.0f);
}

// Drops what belongs to the old level beyond the lists that _resetLevelObjects handles. The grids
// and fluid system stay, since clearLevelObjects goes on using them.
void World::_clearEarlierLevel() {
    _cancelLevelRequests();
    mIcyHots.clear();
    mPlatinumDucks.clear();
    mRegions.clear();
    mCoalColors.clear();
    mCoalTextures.clear();
    mAlgaeDots.clear();
    mCoalDots.clear();
    mBombs.clear();
    mSwitches.clear();
    mSwitchPulses.clear();
    mWorldProperties = PropertyList();
    mBonusLevel = false;
    mMysteryLevel = false;
    mBartleAlgaeHider = nullptr;
    mTobble = nullptr;
    mMysteryDuckPosForBabies = Vector2(0.0f, 0.0f);
    // The count and the set change together. With the set empty, a late report from an old object
    // is ignored and cannot lower the count of the new level.
    mPendingLoads = 0;
    mObjectsLoading.clear();
    std::fill(std::begin(mParticlesLeftLevel), std::end(mParticlesLeftLevel), 0);
    // The game state keeps the fluid system it was made with.
    if (mGameState) {
        mGameState.reset(new GameState(this));
    }
}

// Splits the text at spaces and switches on a flag for each known word. Flags are not switched off
// here, and other words have no effect beyond staying in mLevelRequirements, which loadLevelDone
// passes to the game state.
void World::setLevelRequirements(std::string& requirements) {
    mLevelRequirements = requirements;
    size_t start = 0;
    // The bound includes the end of the string, where substr still gives an empty piece. An empty
    // text or a trailing space therefore makes one harmless extra round, and then start is past
    // the end.
    while (start <= requirements.size()) {
        size_t end = requirements.find(' ', start);
        if (end == std::string::npos) {
            end = requirements.size();
        }
        const std::string piece = requirements.substr(start, end - start);
        if (piece == "bartleducks") {
            mRequireBartleDucks = true;
        } else if (piece == "tobbleducks") {
            mRequireTobbleDucks = true;
        } else if (piece == "halloweenducks") {
            mRequireHalloweenDucks = true;
        }
        start = end + 1;
    }
}

// Objects

void World::_startObjectLoad(InteractiveObject* object, const std::string& name, const std::string& file,
                             const PropertyList& properties) {
    // Counted and registered before init, which may report back at once; a report from an
    // unregistered object would be ignored and the count would stay too high.
    ++mPendingLoads;
    mObjectsLoading.insert(object);
    object->setName(name);
    object->setWorld(this);
    object->init(file, properties, makeMemberCallback(this, &World::interactiveObjectLoaded));
}

// Receives the address of an object pointer, not the object. The pointer is only compared until it
// is found among the awaited ones, so a stale one is not followed.
void World::interactiveObjectLoaded(void* objectRef) {
    InteractiveObject* object = objectRef ? *static_cast<InteractiveObject**>(objectRef) : nullptr;
    const auto awaited = mObjectsLoading.find(object);
    if (awaited == mObjectsLoading.end()) {
        Logger::printf("KDR", Logger::WARN, "a load report of an object the level does not wait for is ignored\n");
        return;
    }
    // Removed before anything else is done, so a second report from the same object is ignored and
    // cannot lower the count twice.
    mObjectsLoading.erase(awaited);
    // An object that is not in this run, or whose file failed and which the step is about to
    // remove, leaves nothing behind.
    if (_shouldCutHoleFor(object) && !object->hasLoadFailed()) {
        _applyLoadedObjectToGrid(object);
    }
    // Lowered only after the object has changed the grid, because the check on the next line may
    // build the polygons from it.
    --mPendingLoads;
    _levelDoneLoadingCheck();
}

// Applies what a loaded object does to the ground and enters it in the lists for its kind. The
// branches exclude each other: a spout with a drain file name is handled as a drain and does not
// reach the spout fluid flags.
void World::_applyLoadedObjectToGrid(InteractiveObject* object) {
    if (!mGrid || !mMaterialGrid) {
        return;
    }
    const int type = object->getInteractiveType();
    if (type == InteractiveObject::IT_StarSeed) {
        StarSeed* duck = static_cast<StarSeed*>(object);
        const bool mega = duck->getStarType() == StarSeed::ST_Mega;
        // An ST_Mega duck clears rock, algae and coal around it as well; the other types clear
        // dirt only.
        const std::vector<int> materials = mega ? std::vector<int>{MT_Dirt, MT_Rock, MT_RockHilight, MT_RockShadow,
                                                                   MT_Algae, MT_Coal}
                                                : std::vector<int>{MT_Dirt};
        // Both ends of the capsule are the same point, so the cleared area is a circle. The drain
        // and switch cuts below do the same.
        const Vector2 position = duck->getWorldPosition();
        _clearMaterialInCapsule(position, position, duck->getCutRadius(), materials, false, false,
                                duck->getStarType() != StarSeed::ST_Normal);
        if (duck->getAllowedFluid() == FT_Contaminated) {
            mPoisonDucks.push_back(duck);
        }
    } else if (isDrainFile(object->getFilename())) {
        // The file name alone does not prove the type, so the cast is checked: an object that is
        // no Spout cuts nothing.
        const Spout* drain = dynamic_cast<const Spout*>(object);
        if (drain && drain->shouldCutHole()) {
            const Vector2 mouth = pointInFront(*object, 2.0f);
            _clearMaterialInCapsule(mouth, mouth, static_cast<float>(DRAIN_CUT_RADIUS), {MT_Dirt}, false, true,
                                    false);
        }
    } else if (type == InteractiveObject::IT_Switch) {
        if (static_cast<Switch*>(object)->getSwitchType() == Switch::ST_Flip) {
            const Vector2 front = pointInFront(*object, 5.0f);
            _clearMaterialInCapsule(front, front, static_cast<float>(SWITCH_CUT_RADIUS), {MT_Dirt}, false, true,
                                    false);
        }
    } else if (type != InteractiveObject::IT_Spout) {
        if (type == InteractiveObject::IT_IcyHot) {
            IcyHot* icyHot = static_cast<IcyHot*>(object);
            if (icyHot->getTempertureType() == 0 && icyHot->getObjectType() == 0) {
                mIcyHots.push_back(icyHot);
            }
        } else if (type == InteractiveObject::IT_AlgaeHider) {
            _addAlgaeHiderAlgaeDots(static_cast<AlgaeHider*>(object));
        }
    } else {
        const int fluid = static_cast<Spout*>(object)->getInfiniteSpoutFluidType();
        // A type outside the array, such as a negative one, marks no fluid.
        if (fluid >= 0 && fluid < FT_Size) {
            mSpoutFluidTypes[fluid] = true;
        }
    }
    // Stands outside the type branches, so it applies to every kind of object and works on the
    // ground their cuts have left.
    if (object->getClearMaterialGrid()) {
        _fillMaterialGridUsingObjectShape(object, MT_Solid, true);
    }
}

// Takes the object out of the lists and pointers kept here and in the game state, but does not
// delete it. Any new list of objects needs a line here, or it would keep a dangling pointer.
void World::_forgetObject(InteractiveObject* object) {
    auto erase = [object](auto& list) { list.erase(std::remove(list.begin(), list.end(), object), list.end()); };
    erase(mObjects);
    erase(mDucks);
    erase(mPlatinumDucks);
    erase(mPoisonDucks);
    erase(mIcyHots);
    erase(mSpouts);
    erase(mSwitches);
    erase(mBombs);
    // Erasing from a map invalidates the current iterator, so the loop goes on from the one erase
    // returns and steps forward by itself only when the entry stays.
    for (auto it = mSwitchPulses.begin(); it != mSwitchPulses.end();) {
        it = static_cast<InteractiveObject*>(it->first) == object ? mSwitchPulses.erase(it) : std::next(it);
    }
    if (mGameState) {
        mGameState->forgetObject(object);
    }
    if (mBartleAlgaeHider == object) {
        mBartleAlgaeHider = nullptr;
    }
    // A load that has not reported yet will not report for a deleted object.
    if (mObjectsLoading.erase(object) != 0) {
        // Lowered only if the object was still awaited; one that has reported was already counted
        // down. Completion is not checked here, so the caller has to see to it.
        --mPendingLoads;
    }
}

// Attaches objects to the parents they name while keeping their place in the world. The first
// object with a matching name is taken, and a name that matches nothing leaves the child
// unattached.
void World::_setupObjectParents() {
    for (InteractiveObject* child : mObjects) {
        const std::string& parentName = child->getParentName();
        if (parentName.empty()) {
            continue;
        }
        InteractiveObject* parent = nullptr;
        for (InteractiveObject* candidate : mObjects) {
            if (candidate->getName() == parentName) {
                parent = candidate;
                break;
            }
        }
        // An object naming itself has to be caught here, since isAncestorOf looks only at nodes
        // above.
        if (!parent || parent == child) {
            continue;
        }
        // Riding on its own descendant would close a loop in the node tree.
        if (isAncestorOf(child, parent)) {
            Logger::printf("KDR", Logger::ERROR, "object %s cannot ride on %s, which rides on it; it stays apart\n",
                           child->getName().c_str(), parentName.c_str());
            continue;
        }
        // World values are read before addChild, because afterwards the child's local values count
        // relative to the parent.
        const Vector2 childPosition = child->getWorldPosition();
        const float childAngle = child->getWorldAngle();
        const Vector2 childScale = child->getWorldScale();
        const Vector2 parentPosition = parent->getWorldPosition();
        const float parentAngle = parent->getWorldAngle();
        const Vector2 parentScale = parent->getWorldScale();
        const Vector2 offset = childPosition - parentPosition;
        // Undoes the parent's transform: subtract its position, divide by its scale, then turn
        // back by its angle. With a parent at (10, 0), scale 2 and angle 0, a child at (16, 4)
        // gets the local position (3, 2), and a child scale of 3 becomes 1.5.
        const Vector2 localPosition = VectorTools::rotateVector(
            Vector2(dividedOrZero(offset.x, parentScale.x), dividedOrZero(offset.y, parentScale.y)), -parentAngle);
        const float localAngle = childAngle - parentAngle;
        const Vector2 localScale(dividedOrZero(childScale.x, parentScale.x),
                                 dividedOrZero(childScale.y, parentScale.y));

        parent->addChild(child);
        child->setLocalPosition(localPosition);
        child->setLocalAngle(localAngle);
        child->setLocalScale(localScale);
        child->setWorldPosDirty(true);
        child->setWorldScaleDirty(true);
        child->setWorldAngleDirty(true);
    }
}

// Effect resources and completion

void World::loadLevelPart2() {
    // Ground that is kept still has its mesh buffers, and making new ones would replace the
    // vertices already uploaded.
    if (!mKeepingGround) {
        _initializeMaterialVBOs();
    }
    mDiggableMaterials.assign(1, MT_Dirt);
    // The colours are appended, so the list has to be empty here; _clearEarlierLevel sees to that
    // between levels.
    mCoalColors.push_back(Color(255, 218, 148, 255));
    mCoalColors.push_back(Color(255, 167, 0, 255));
    mCoalColors.push_back(Color(150, 10, 0, 255));

    // New sets replace the old ones, so effect particles of an earlier level end here.
    mEffectParticles.reset(new ParticleSet(500));
    mSecondaryParticles.reset(new ParticleSet(100));
    mCaveParticles.reset(new ParticleSet(100));
    mGlowParticles.reset(new ParticleSet(15));
    mFanRibbons.reset(new RibbonParticleSet<10>(100));
    mFanRibbons->setParticleDamping(0.02f);
    mFanRibbons2.reset(new RibbonParticleSet<10>(100));
    mFanRibbons2->setParticleDamping(-0.02f);

    // Objects read into a kept level draw with the effect pictures the level fetched: the
    // same sixty names would only be looked up again.
    if (!mKeepingGround || mEffectTextures.empty()) {
        mEffectTextures.clear();
        for (const std::string& name : effectTextureNames()) {
            mEffectTextures.push_back(levelTexture("/Textures/" + name + ".png"));
        }
    }
    // Needs the game state's preset to be known by now; without a game state the ordinary room is
    // used.
    const bool bartle = mGameState && mGameState->isPreset(GameState::PRESET_BARTLE);
    mRoomTexture = levelTexture(bartle ? "/Textures/Bartle_Room.png" : "/Textures/room.png");
    mRoomOverlayTexture = levelTexture(bartle ? "/Textures/Bartle_Room_Overlay.png" : "/Textures/room_overlay.png");

    CurveManager* curves = CurveManager::getManager();
    // The manager is given the addresses of these members and may fill them later.
    // _cancelLevelRequests withdraws the requests by the same addresses, so a new curve member
    // needs a line there too.
    curves->getCurve(&mAlgaeGrowCurve, "/Curves/zero_to_one_with_bounce.xml", CallbackPtr());
    curves->getCurve(&mAlgaeRockCurve, "/Curves/rocking_curve.xml", CallbackPtr(new Callback(&makeCurveCycle)));

    mTouchEvents.clear();
    mTouchOwners.clear();
    for (int n = 0; n <= 4; ++n) {
        addCoalTexture(levelTexture("/Textures/coal_" + std::to_string(n) + ".png"));
    }
    if (!mKeepingGround || !mRibbonTexture) {
        mRibbonTexture = levelTexture("/Textures/particle_wind_ribbon_4.png");
    }
    // Needed for levels whose objects have all reported already, or that have none: no further
    // report would come to finish them.
    _levelDoneLoadingCheck();
}

// Finishes the level once per reset, when no object is awaited. It can be called at any time, and
// does nothing while loads are pending or after completion.
void World::_levelDoneLoadingCheck() {
    if (mPendingLoads != 0 || mLevelLoaded) {
        return;
    }
    // Set first, so that a check triggered from loadLevelDone or from the callback returns at
    // once.
    mLevelLoaded = true;
    loadLevelDone();
    // The local handle keeps the callback alive while it runs, even if it starts another load and
    // so replaces mLoadDoneCallback.
    CallbackPtr done = mLoadDoneCallback;
    if (done) {
        done->invoke(nullptr);
    }
}

// Polygons are built only now, when the awaited objects have cut their holes; building them
// earlier would leave those holes out of the mesh.
void World::loadLevelDone() {
    if (!mKeepingGround) {
        rebuildPolygonsForGrid();
    }
    if (!mLevelRequirements.empty() && mGameState) {
        mGameState->setAdditionalRequirements(mLevelRequirements);
    }
}

// The same four materials have fill buffers in _initializeMaterialVBOs, so keep the two lists in
// step.
void World::rebuildPolygonsForGrid() { createPolygonsForGrid({MT_Dirt, MT_Rock, MT_RockHilight, MT_RockShadow}); }

void World::_cancelLevelRequests() {
    CurveManager* curves = CurveManager::getManager();
    curves->cancelCurveRequests(&mAlgaeGrowCurve);
    curves->cancelCurveRequests(&mAlgaeRockCurve);
}

// Mesh buffers

void World::_initializeMaterialVBOs() {
    // The grids come from _createGrids; before that there are no blocks to give buffers to.
    if (!mVisGrid || !mFillVBOs || !mEdgeVBOs) {
        return;
    }
    // Each block gets six buffers: fills for the four materials, and edges for dirt and plain rock
    // only. Dirt is marked dynamic because digging changes its mesh.
    const int blocks = mVisGrid->getNumDivWidth() * mVisGrid->getNumDivHeight();
    for (int block = 0; block < blocks; ++block) {
        std::map<int, VBOData>& fill = mFillVBOs->getValueForIndex(static_cast<unsigned int>(block));
        std::map<int, VBOData>& edge = mEdgeVBOs->getValueForIndex(static_cast<unsigned int>(block));
        _createMaterialVBO(fill, MT_Dirt, true, GL_DYNAMIC_DRAW);
        _createMaterialVBO(edge, MT_Dirt, false, GL_DYNAMIC_DRAW);
        _createMaterialVBO(fill, MT_Rock, true, GL_STATIC_DRAW);
        _createMaterialVBO(edge, MT_Rock, false, GL_STATIC_DRAW);
        _createMaterialVBO(fill, MT_RockHilight, true, GL_STATIC_DRAW);
        _createMaterialVBO(fill, MT_RockShadow, true, GL_STATIC_DRAW);
    }
    // Leaves no buffer bound; otherwise later code that passes client memory pointers would have
    // them read as offsets into the last buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Reserves one buffer at its largest size and records its vertex layout. Fill vertices carry
// texture coordinates, edge vertices carry a colour.
void World::_createMaterialVBO(std::map<int, VBOData>& buffers, int material, bool fill, unsigned int usage) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    // GL hands out no buffer named 0, so this means failure. No entry is made in the map for the
    // material then.
    if (name == 0) {
        Logger::printf("KDR", Logger::ERROR, "no GL buffer for the ground of material %d; that block draws none\n",
                       material);
        return;
    }
    const GLsizei stride = static_cast<GLsizei>(fill ? sizeof(PositionTextureVert) : sizeof(PositionColorVert));
    const int vertices = fill ? MATERIAL_FILL_MAX_VERTS : MATERIAL_EDGE_MAX_VERTS;
    glBindBuffer(GL_ARRAY_BUFFER, name);
    // Null data reserves the room without filling it. Later uploads have to stay within this
    // vertex maximum, and vertexCount is 0 until there is something to draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices) * stride, nullptr, usage);

    VBOData& data = buffers[material];
    data.bufferId = name;
    data.vertexCount = 0;
    data.arrays.create(name);
    data.arrays.bind();
    // With a buffer bound, these pointers are byte offsets. Two floats of position fill bytes 0 to
    // 7, so the second attribute starts at 8; both vertex structs must keep that layout.
    data.arrays.setVertexPointer(2, GL_FLOAT, stride, reinterpret_cast<const GLvoid*>(0));
    const GLvoid* second = reinterpret_cast<const GLvoid*>(static_cast<uintptr_t>(8));
    if (fill) {
        data.arrays.setTexCoordPointer(2, GL_FLOAT, stride, second);
    } else {
        data.arrays.setColorPointer(4, GL_UNSIGNED_BYTE, stride, second);
    }
    data.arrays.unbind();
}

}  // namespace Cascadoria
