#pragma once

#include "GameConstants.h"
#include "Grid.h"
#include "IndexGridNative.h"

#include "Containers/RingBuffer.h"
#include "Containers/SharedPtr.h"
#include "Graphics/OpenGL/VertexArraysObject.h"
#include "Graphics/OpenGL/VertexFormats.h"
#include "Math/AABB.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "Utilities/Assert.h"
#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorlane {
class Curve;
struct FluidParticle;
class FluidParticleSet;
struct Particle;
class ParticleSet;
class SpriteBatch;
template <int N>
class RibbonParticleSet;
class SkeletonActor;
class SoundEffectInstance;
class Texture;
}  // namespace Vorlane

namespace Cascadoria {

class AlgaeHider;
class Bomb;
class Floater;
class FluidConverter;
class Fluids;
class GameState;
class IcyHot;
class InteractiveObject;
class MysteryCave;
class RodurBalloon;
class Spout;
class StarSeed;
class Switch;
struct ParticleDescription;

// Pool policy: every particle of the seed's type within reach joins the pool.
struct ConsiderPoolAny {
    bool operator()(Vorlane::FluidParticle*) const { return true; }
};

// ---- Ground policies ------------------------------------------------------------------------
// Each answers one question about a cell of material a and a neighbouring cell, or region,
// of material b: edge policies whether the two form an edge, same-region policies whether a
// belongs to b's region.

// Empty, algae or coal: cells fluid can be in.
inline bool isOpenMaterial(int material) {
    return material == CascadoriaConstants::MT_Empty || material == CascadoriaConstants::MT_Algae ||
           material == CascadoriaConstants::MT_Coal;
}
inline bool isRockMaterial(int material) {
    return material >= CascadoriaConstants::MT_Rock && material <= CascadoriaConstants::MT_RockShadow;
}
// Dirt, the rock kinds and the solid marker: the ground the fluid meets as one.
inline bool isGroundMaterial(int material) {
    return (material >= CascadoriaConstants::MT_Dirt && material <= CascadoriaConstants::MT_RockShadow) ||
           material == CascadoriaConstants::MT_Solid;
}

struct ConsiderEdgeDirt {
    bool operator()(int, int b) const { return isOpenMaterial(b); }
};
struct ConsiderEdgeCollision {
    bool operator()(int, int b) const { return isOpenMaterial(b); }
};
struct ConsiderEdgeRockOutline {
    bool operator()(int, int b) const { return b == CascadoriaConstants::MT_Dirt || isOpenMaterial(b); }
};
struct ConsiderEdgeRockSmoothing {
    bool operator()(int a, int b) const { return a != b; }
};
struct ConsiderEdgeDefault {
    bool operator()(int a, int b) const { return a != b; }
};
struct ConsiderEdgeAlgaeCoal {
    bool operator()(int, int b) const { return b == CascadoriaConstants::MT_Empty; }
};
struct ConsiderSameDefault {
    bool operator()(int a, int b) const { return a == b; }
};
struct ConsiderSameRockOutline {
    bool operator()(int a, int b) const { return isRockMaterial(a) == isRockMaterial(b); }
};
struct ConsiderSameAll {
    bool operator()(int a, int b) const { return isGroundMaterial(a) == isGroundMaterial(b); }
};
struct ConsiderSameAlgae {
    bool operator()(int a, int b) const {
        return (a == CascadoriaConstants::MT_Algae) == (b == CascadoriaConstants::MT_Algae);
    }
};

// One level while it is played or edited: the material grid the player digs, the particle
// fluid, the level objects, the goals, the effect particles, the sounds and the ground's
// vertex buffers per vis block (32 x 32 cells). Its owner builds a fresh world for every
// level, loads the level into it, steps, draws and feeds it, and deletes it. World units
// throughout; y grows upward. Never copied; loop thread only.
class World {
public:
    // ---- Cells, directions and ground records ------------------------------------------

    // Also the bits of every edge mask.
    enum Direction : int { DirUp = 1, DirRight = 2, DirDown = 4, DirLeft = 8 };
    enum TurnDirection : int { TurnLeft = 0, TurnRight = 1 };
    enum MovementDirection : int { MoveForward = 0, MoveBackward = 1 };
    // Which of a cell's three edge masks.
    enum EdgeTypeFlag : int { EdgeSmoothing = 0, EdgeOutline = 1, EdgeCollision = 2 };
    enum CollisionStatus : int { CS_Free = 0, CS_Edge = 1, CS_Interior = 2 };

    // One cell of the material grid. The grid's creation fills every field.
    struct MaterialInfo {
        // The collision outline segment given to this cell.
        Vorlane::Vector2 outlineStart;
        Vorlane::Vector2 outlineEnd;
        // Linear index of the nearest cell with an outline segment; -1 none.
        int closestEdgeIndex = 0;
        unsigned char material = 0;
        // Fluid hits, algae growth or heat received; wraps.
        unsigned char hitCount = 0;
        unsigned char collisionStatus = 0;
        unsigned char collisionLayer = 0;
        unsigned char edgeSmoothing = 0;
        unsigned char edgeOutline = 0;
        unsigned char edgeCollision = 0;

        MaterialInfo() : outlineStart(0.0f, 0.0f), outlineEnd(0.0f, 0.0f) {}
    };

    // How a strip walk moves through a cell of one edge mask; corners in half cells.
    struct EdgeWalkInfo {
        Direction forwardDir;
        Direction backwardDir;
        TurnDirection forwardTurn;
        TurnDirection backwardTurn;
        Vorlane::Vector2 startCorner;
        Vorlane::Vector2 endCorner;
        // -1 none.
        int forwardRunEdge;
        int backwardRunEdge;
        Direction auxDirForward;
        Direction auxDirBackward;

        EdgeWalkInfo()
            : forwardDir(DirUp),
              backwardDir(DirUp),
              forwardTurn(TurnLeft),
              backwardTurn(TurnLeft),
              startCorner(0.0f, 0.0f),
              endCorner(0.0f, 0.0f),
              forwardRunEdge(0),
              backwardRunEdge(0),
              auxDirForward(DirUp),
              auxDirBackward(DirUp) {}
        EdgeWalkInfo(Direction forward, Direction backward, TurnDirection turnForward, TurnDirection turnBackward,
                     const Vorlane::Vector2& start, const Vorlane::Vector2& end, int runForward, int runBackward,
                     Direction auxForward, Direction auxBackward)
            : forwardDir(forward),
              backwardDir(backward),
              forwardTurn(turnForward),
              backwardTurn(turnBackward),
              startCorner(start),
              endCorner(end),
              forwardRunEdge(runForward),
              backwardRunEdge(runBackward),
              auxDirForward(auxForward),
              auxDirBackward(auxBackward) {}
    };

    // One cell of an outline strip being walked.
    struct EdgeStripCell {
        GridCell cell;
        // Receives the collision pieces drawn near this cell.
        GridCell collisionCell;
        int edgeType;
        // 2 straight, 1 bevel corner, 0 notch corner.
        int cornerKind;
        bool hasCustomEdgePt[2];
        Vorlane::Vector2 customEdgePt[2];

        EdgeStripCell() : EdgeStripCell(GridCell(0, 0), 0) {}
        EdgeStripCell(const GridCell& stripCell, int type)
            : cell(stripCell),
              collisionCell(stripCell),
              edgeType(type),
              cornerKind(2),
              hasCustomEdgePt{false, false},
              customEdgePt{Vorlane::Vector2(0.0f, 0.0f), Vorlane::Vector2(0.0f, 0.0f)} {}

        // 0 replaces the entry point, 1 the exit point.
        void setCustomEdgePt(int i, const Vorlane::Vector2& point) {
            VORLANE_ASSERT((i >= 0) && (i < 2));
            hasCustomEdgePt[i] = true;
            customEdgePt[i] = point;
        }
        void setCollisionCell(const GridCell& target) { collisionCell = target; }
    };

    // The vertex buffer of one vis block and material.
    struct VBOData {
        Vorlane::VertexArraysObject arrays;
        // 0 until the buffer exists.
        unsigned int bufferId = 0;
        int vertexCount = 0;
    };

    struct AlgaeDot {
        Vorlane::Vector2 position;
        int imageIndex;
        // Radians.
        float baseAngle;
        float angle;
        Vorlane::Vector2 baseSize;
        Vorlane::Vector2 size;
        // Seconds since the dot was added.
        float age;
        // Phase added per step.
        float swaySpeed;
    };

    struct CoalDot {
        Vorlane::Vector2 position;
        int imageIndex;
        float angle;
        Vorlane::Vector2 size;
        Vorlane::Color color;
        // 0 to 2.5.
        float glowPhase;
        bool rising;
        // Draws a glow halo as well.
        bool hasGlow;
    };

    // ---- Ground records ---------------------------------------------------------------------

    // The distinct materials one clearing removed, in the order each was first removed.
    // Fixed room, so that digging every frame allocates nothing.
    class RemovedMaterials {
    public:
        RemovedMaterials() : mCount(0) {}

        bool contains(CascadoriaConstants::MaterialType material) const {
            for (int i = 0; i < mCount; ++i) {
                if (mMaterials[i] == material) {
                    return true;
                }
            }
            return false;
        }
        void add(CascadoriaConstants::MaterialType material) {
            if (!contains(material) && mCount < MATERIAL_ROOM) {
                mMaterials[mCount++] = material;
            }
        }
        bool empty() const { return mCount == 0; }
        size_t size() const { return static_cast<size_t>(mCount); }
        CascadoriaConstants::MaterialType operator[](size_t i) const { return mMaterials[i]; }
        const CascadoriaConstants::MaterialType* begin() const { return mMaterials; }
        const CascadoriaConstants::MaterialType* end() const { return mMaterials + mCount; }

    private:
        static const int MATERIAL_ROOM = CascadoriaConstants::MT_SpawnMud + 1;
        CascadoriaConstants::MaterialType mMaterials[MATERIAL_ROOM];
        int mCount;
    };

    // ---- Records of touches, objects and the metafile ----------------------------------

    struct TouchEvent {
        // 0 down, 1 moved, 2 up.
        int type;
        int touchId;
        Vorlane::Vector2 position;
        Vorlane::Vector2 previousPosition;

        TouchEvent(int eventType, int id, const Vorlane::Vector2& at, const Vorlane::Vector2& previous)
            : type(eventType), touchId(id), position(at), previousPosition(previous) {}
    };

    struct TouchOwner {
        // 0 the ground (the touch digs), 1 a level object.
        int ownerKind = 0;
        InteractiveObject* object = nullptr;
        Vorlane::Vector2 position = Vorlane::Vector2(0.0f, 0.0f);
    };

    struct SwitchAnimInfo {
        float elapsed = 0.0f;
        int stepsDone = 0;
    };

    struct WorldSpoutConnection {
        std::string name;
        float probability;
        // The Y-junction port: 0 none, 1 left, 2 right.
        int port;

        WorldSpoutConnection() : name(), probability(0.0f), port(0) {}
        WorldSpoutConnection(const std::string& target, float weight, int yPort)
            : name(target), probability(weight), port(yPort) {}
    };

    struct RegionInfo {
        GridCell topLeft;
        GridCell bottomRight;
        Vorlane::PropertyList properties;
    };

    struct RaycastResults {
        // Null when the ground was hit.
        InteractiveObject* object;
        int material;
        Vorlane::Vector2 position;
        float distance;

        RaycastResults() : position(0.0f, 0.0f) {}
    };

    struct CollectibleCallbackParameters {
        int collectibleId;
        bool ghost;
        Vorlane::Vector2 position;
        Vorlane::Vector2 spriteSize;
        bool bartleMode;

        CollectibleCallbackParameters() : position(0.0f, 0.0f), spriteSize(0.0f, 0.0f) {}
    };

    // Seconds one spout event keeps the spout's running sound alive.
    static const float SPOUT_PLAY_LENGTH;

    // ---- Construction and lifetime (World.cpp) ------------------------------------------

    // An empty world with its sounds, tables and game state; the play screen passes 0.8 and 213.
    World(float cellSize, int maxGridWidth);
    ~World();

    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- Accessors and settings (World.cpp) ----------------------------------------------

    Vorlane::AABB getBounds() const { return mBounds; }
    // The grid corner nearest to the position. Needs a loaded level.
    Vorlane::Vector2 snapPositionToGridCenters(const Vorlane::Vector2& position) const;
    Vorlane::Vector2 getMaterialCellSize() const;
    Vorlane::Vector2 getGridScale() const { return getMaterialCellSize(); }

    bool isEditorMode() const { return mEditorMode; }
    void setEditorMode(bool editorMode) { mEditorMode = editorMode; }
    static float getSpoutPlayLength() { return SPOUT_PLAY_LENGTH; }
    // Before the level loads.
    void setSkipCollectibles(bool skip) { mSkipCollectibles = skip; }
    void setPlatinumRun(bool platinumRun) { mPlatinumRun = platinumRun; }
    void setTimeStretch(float timeStretch) { mTimeStretch = timeStretch; }
    void setRodurTurnsIntoMud(bool turnsIntoMud) { mRodurTurnsIntoMud = turnsIntoMud; }
    void setCementEnabled(bool enabled) { mCementEnabled = enabled; }
    void setLegacyBalloonAlgaeCollisions(bool legacy) { mLegacyBalloonAlgaeCollisions = legacy; }
    void setBombCallback(const Vorlane::CallbackPtr& callback) { mBombCallback = callback; }
    void setCollectibleCallback(const Vorlane::CallbackPtr& callback) { mCollectibleCallback = callback; }

    void setBGTexture(const Vorlane::SharedPtr<Vorlane::Texture>& texture,
                      const Vorlane::SharedPtr<Vorlane::Texture>& overlay);
    void setMysteryBGTexture(const Vorlane::SharedPtr<Vorlane::Texture>& texture);
    // In material order, starting with material 1.
    void addMaterialTexture(const Vorlane::SharedPtr<Vorlane::Texture>& texture);
    void addAlgaeTexture(const Vorlane::SharedPtr<Vorlane::Texture>& texture);
    void addCoalTexture(const Vorlane::SharedPtr<Vorlane::Texture>& texture);
    Vorlane::SharedPtr<Vorlane::Texture> getBGTex() const;
    float getBGUVScale() const { return mBGUVScale; }

    bool hasConvertedLiquid() const;
    bool levelHasLostRodur() const { return mLevelHasLostRodur; }
    // Particles of the fluid type (-1 every type) taken out for leaving the level since it loaded.
    int getParticlesLeftLevel(int fluidType) const;
    // Ducks of a type (-1 every duck), of those filled, of those lost.
    int getNumStars(int type) const;
    int getNumStarSuccesses(int type) const;
    int getNumStarFailures(int type) const;
    Vorlane::SkeletonActor* getTobble() const { return mTobble; }
    // Puts the level's character at the room in its first pose, with none of the particles of
    // another level: the editor does so when a test play hands the shared actor back.
    void poseCharacter();
    int getExtraDropCount() const;
    // Of the first collectible; -1 when the level has none.
    int getCollectibleID() const;
    const Vorlane::Vector2& getRoomPosition() const { return mRoomPosition; }
    Fluids* getFluids() const { return mFluids.get(); }
    Vorlane::PropertyList& getWorldProperties() { return mWorldProperties; }
    std::vector<StarSeed*>& getPlatinumDucks() { return mPlatinumDucks; }
    const Vorlane::Vector2& getMysteryDuckPosForBabies() const { return mMysteryDuckPosForBabies; }
    void setAllowMotionBlur(bool allow);
    void setTopPieceDimensions(bool shown, float size);
    // The game state's verdict; false without one.
    bool isGameWon();
    bool isGameOver();
    int getGameOverCase() const;
    bool getPlatinumDuckAvailable() const { return !mPlatinumDucks.empty(); }
    // Of the first platinum duck; (0, 0) without one.
    Vorlane::Vector2 getPlatinumDuckPosition() const;
    void clearBartleAlgaeHider();
    std::vector<InteractiveObject*>& getInteractiveObjectList() { return mObjects; }
    std::vector<RegionInfo>& getWorldRegions() { return mRegions; }

    // ---- What the game state asks to judge the level (WorldQueries.cpp) ------------------

    bool isPlatinumRun() const;
    bool getHasCutDirt() const { return mDugStrokes != 0; }
    bool getHasSolidifiedAlgae() const { return mHasSolidifiedAlgae; }
    bool hasConverterFluidType(int fluidType) const;
    // -1 asks for any type.
    bool hasTouchSpoutFluidType(int fluidType) const;
    bool hasSpoutFluidType(int fluidType) const;
    bool hasIcicles() const { return !mIcyHots.empty(); }
    bool hasCoals() const { return !mCoalDots.empty(); }
    bool hasOrCanProduce(int fluidType) const;

    // ---- Drawing (WorldDrawing.cpp) ---------------------------------------------------------

    // Bits of draw()'s layers.
    enum DrawLayer : int {
        DL_Ground = 1,
        DL_Fluid = 2,
        DL_Objects = 4,
        // Background, grid sprites, effect particles and ribbons.
        DL_Scenery = 8,
        // Character, room and top effects.
        DL_Character = 16,
        DL_All = 31
    };

    // The level for the view of that centre and size into the current target, layer after
    // layer at rising depth. The batch is started on entry and on return.
    void draw(Vorlane::SpriteBatch* batch, Vorlane::Vector2 cameraPos, Vorlane::Vector2 cameraSize, int layers);
    // The ground meshes of the vis blocks in view.
    void _drawGrid(Vorlane::SpriteBatch* batch, const Vorlane::Vector2& cameraPos,
                   const Vorlane::Vector2& cameraSize);
    // Algae and coal dots, and the glow of glowing coal.
    void _drawGridSprites(Vorlane::SpriteBatch* batch);
    // The fluid's drawing callbacks; each record is a Fluids::DrawBackgroundCallbackParameters.
    void _drawRodurBG(void* record);
    void _drawFluidRefractionColor(void* record);
    void _drawFluidRefractionAlpha(void* record);

    // After a change of the GPU quality (or a lost context, once invalidateGraphicsContext
    // has run): the ground's buffers and meshes and the fluid's render targets and buffers
    // anew. Every GL name still held is deleted first.
    void recreateGraphicsContext();
    // After the GL context was lost: the names held went with it and must not be deleted.
    void invalidateGraphicsContext();

    // ---- Digging (WorldDigging.cpp) -------------------------------------------------------

    // Pointer events in world units. They only queue: the pre-update digs with them.
    void handleTouchDown(int finger, const Vorlane::Vector2& position);
    void handleTouchMoved(int finger, const Vorlane::Vector2& position, const Vorlane::Vector2& previousPosition);
    void handleTouchUp(int finger, const Vorlane::Vector2& position);
    // Of the cell holding the position, clamped into the grid.
    CascadoriaConstants::MaterialType getMaterialForPosition(const Vorlane::Vector2& position) const;
    // A straight move of a particle of the fluid type from from to to that meets ground the
    // fluid collides with ends the collision radius short of it, and true is returned; to is
    // left as it is when the move meets none or starts inside the ground.
    bool stopMoveAtGround(int fluidType, const Vorlane::Vector2& from, Vorlane::Vector2& to) const;

    // ---- Ground meshes and collision data (WorldMeshes.cpp) -----------------------------

    // Rebuilds the collision data and the meshes of the vis blocks flagged since the pre-update.
    void createPolygonsForGrid();
    // Every block, for the listed materials in order.
    void createPolygonsForGrid(const std::vector<CascadoriaConstants::MaterialType>& materials);
    // One block's fill and outline meshes for one material, built into the lists and uploaded.
    void createPolygonsForGrid(std::vector<Vorlane::PositionTextureVert>& fill,
                               std::vector<Vorlane::PositionColorVert>& outline, const GridCell& visCell,
                               CascadoriaConstants::MaterialType material);
    // The grid clean-up and edge masks of one block, and its collision outlines.
    void calculateCollisionForGrid(std::vector<Vorlane::PositionTextureVert>& fill,
                                   std::vector<Vorlane::PositionColorVert>& outline, const GridCell& visCell);
    void createCollisionForGrid(std::vector<Vorlane::PositionTextureVert>& fill,
                                std::vector<Vorlane::PositionColorVert>& outline, const GridCell& visCell);

    // ---- Rays through the level (WorldRaycast.cpp) -------------------------------------------

    // What a raycast filter receives for each object; setting ignore lets the ray pass it.
    struct RaycastFilterParameters {
        InteractiveObject* object;
        bool ignore;
    };

    // The first object (through rayIntersect) or ground cell along the segment. Ground nearer
    // than minGroundDistance and the pass materials do not stop the ray.
    bool raycast(const Vorlane::Vector2& start, const Vorlane::Vector2& end, float minGroundDistance,
                 const Vorlane::CallbackPtr& filter, const std::vector<CascadoriaConstants::MaterialType>& passMaterials,
                 RaycastResults& out);

    // ---- Level loading (WorldLoading.cpp, WorldLevelImage.cpp, WorldMetafile.cpp) ---------

    // The metafile is the image's name with ".xml" in place of its extension.
    void loadLevel(const std::string& levelImage, Vorlane::CallbackPtr onDone);
    // Loads once into a fresh world; `onDone` (may be empty) is invoked once, with a null
    // argument, when every object of the level has reported that it loaded.
    void loadLevel(const std::string& levelImage, const std::string& metaFile, Vorlane::CallbackPtr onDone);
    // After a load: false when its image or metafile was missing or not read whole. Such a
    // level still loads (without ground or without the metafile's objects), so a tool that
    // must not pass it off as the level asks here.
    bool levelFilesIntact() const { return mLevelFilesIntact; }
    // After a load: takes the level's objects away, and the ground back to where the first
    // such call found it (cuts of later objects undone).
    void clearLevelObjects();
    // Reads a metafile's objects into the loaded level's ground without building the ground or
    // its meshes again; objects already there are cleared first. A check that reads many
    // metafiles or object files against one level pays for the level once.
    void loadLevelObjects(const std::string& metaFile, Vorlane::CallbackPtr onDone);
    // Before loadLevel: the level's requirement words, separated by spaces.
    void setLevelRequirements(std::string& requirements);
    // Moves the character's spout and the character along with the room.
    void setRoomPosition(Vorlane::Vector2 position);
    // Takes a live object out of the level without deleting it: out of every list, off its
    // parent and children, and out of every link other objects keep to it. The caller
    // deletes it.
    void detachObject(InteractiveObject* object);

    // The steps of the load, each run by the service it waited for.
    void createGridFromFile(const std::string& imageName);
    void createGridFromFileDataCallback(void* data);
    void loadLevelMetaFile();
    void loadLevelMetaFileCallback(void* data);
    // The argument points to the object's pointer.
    void interactiveObjectLoaded(void* objectRef);
    void loadLevelPart2();
    void loadLevelDone();
    // The meshes of every vis block; also after the graphics context was lost.
    void rebuildPolygonsForGrid();

    // ---- Object events: effects the play screen calls too (WorldObjectEvents.cpp) ----------

    // Eight puffs on a circle of 3.5 k moving outward.
    void makeMysteryPoof(const Vorlane::Vector2& position, float scale);
    void makeMysteryBabySplash(const Vorlane::Vector2& position);
    // Every duck of the type; the game itself does not call these.
    void scaleDucks(float scale, int starType);
    void removeDucks(int starType);
    // The level's mystery version: "__m" before the file name's last '.', or at the end
    // without one.
    static std::string mysteryLevelName(const std::string& levelName);

    // ---- Sound hooks (World.cpp) -----------------------------------------------------------

    void _gotOtherSE(void* parameters);
    void _gotAlgaeSE(void* parameters);
    void _gotMixSE(void* parameters);
    void _gotSpoutSE(void* parameters);
    void _gotFanSE(void* parameters);

    // ---- The step (WorldStep.cpp) ---------------------------------------------------------

    // Seconds one fluid reaction keeps its mixing sound alive.
    static const float MIX_PLAY_LENGTH;

    // Once per frame before the fixed steps: the fluid's trails, the rebuild flags, the touches.
    void preUpdate(float frameTime);
    // One fixed step; the fluid itself always steps by PhysicsUpdateRate, as often as the
    // step's time adds up to it.
    void update(float stepTime);
    // Once per frame after the fixed steps.
    void postUpdate(float frameTime);
    void setAccelerometer(const Vorlane::Vector2& tilt);
    void checkOneTimeAchievements();
    // Stacking a screen over the world leaves its sounds as they are.
    void stopSounds() {}

private:
    friend struct WorldTestAccess;
    friend struct WorldDrawingTestAccess;
    friend struct WorldStepTestAccess;
    friend struct GroundTestAccess;

    // ---- Parts of the fixed step (WorldStep.cpp, WorldStepEffects.cpp, WorldStepSounds.cpp) ----

    void _updateObjects(float stepTime);
    void _removeObject(size_t position);
    // The spout connections, converters, balloon mouths, fan drains and switch targets that
    // other objects keep to the object.
    void _forgetLinksTo(InteractiveObject* object);
    void _updateEffectParticleSets(float stepTime);
    void _updateAlgaeDots(float stepTime);
    void _updateCoalDots(float stepTime);
    void _addIcyHotEffects();
    void _updateCollectibleBurst();
    void _addBombSmoke();
    void _addSwitchSparks();
    void _updateSwitchPulses(float stepTime);
    void _addSwitchPulse(const Vorlane::Vector2& position);
    void _addPoisonDuckBubbles();
    void _updateLoopingSounds(float stepTime);
    void _updateFanSounds(float stepTime);
    void _updateYSwitchSound(float stepTime);
    void _updatePlopSounds(float stepTime);
    void _updateRockScrape(float stepTime);
    void _updateWindRibbons(float frameTime);

    // ---- Object collisions (WorldObjectCollisions.cpp) ---------------------------------------

    // Fluid against the objects, once per fixed step after the ground collisions.
    void _resolveObjectCollisions();
    // Offers the object every live particle inside its shapes, listing those it takes.
    void _offerFluidToObject(InteractiveObject* object, std::vector<ParticleDescription>& removals);
    // Removes from the back until the list is empty.
    void _removeListedParticles(std::vector<ParticleDescription>& removals);
    void _resolveTeleportDuckCollisions(StarSeed* duck);

    // ---- Floaters against the level, objects and each other (WorldFloaterCollisions.cpp) ----

    // Keeps the floater's points out of the ground, or kills a floater that left the level.
    void _resolveFloaterVsLevel(Floater* floater);
    // True when the point was moved. A balloon point on coal only notes the pop.
    bool _collideFloaterPointWithGrid(Floater* floater, Vorlane::Particle& point, bool& popBalloon);
    bool _pushFloaterPointOffEdge(Vorlane::Particle& point, const MaterialInfo& edge);
    // An algae cell's edge facing the floater, as older levels collide balloons with algae.
    void _buildLegacyAlgaeEdge(MaterialInfo& info, const GridCell& cell, const Vorlane::Vector2& floaterPosition);
    // Ground corners inside the floater push its outline back.
    void _pushFloaterOffGroundCorners(Floater* floater);
    void _pushFloaterOffCorner(Floater* floater, const Vorlane::Vector2& corner);
    // Objects against objects: floater contacts and the teleporting ducks' path.
    void _resolveObjectVsObjectCollisions();
    void _resolveFloaterVsObjects(size_t floaterPosition);
    void _handleFloaterVsObjectCollision(Floater* floater, InteractiveObject* object);
    // The points of the first floater against the outline of the second.
    void _handleFloaterVsFloaterCollision(Floater* floater, Floater* other);
    // True when the contact popped the balloon, which ends it.
    bool _floaterTouchesObject(Floater* floater, InteractiveObject* object);

    // ---- Fluid reactions (WorldReactions.cpp) -----------------------------------------------

    // The eight pair reactions, registered once per level right after the fluid is made.
    void _setupFluidCollisions();
    void _fluidCollisionCallback_AtoB(void* batch);
    void _fluidCollisionCallback_BtoA(void* batch);
    void _fluidCollisionCallbackRodurVsLava(void* batch);
    void _fluidCollisionCallbackContaminatedVsLava(void* batch);
    void _fluidCollisionCallbackMudVsMud(void* batch);
    void _fluidCollisionCallbackRodurVsMud(void* batch);
    void _fluidCollisionCallbackMoisten(void* batch);
    // Adds a push away from the centre, of the full force, to every particle within the radius.
    void _applyBombForce(const Vorlane::Vector2& centre, float radius, float force);
    void _ringMixSound(int fluidType);

    // ---- Fluid and material pools (WorldPools.cpp) ---------------------------------------------

    // The indices of the seed's particles linked to it by steps shorter than its type's
    // kernel radius times the factor, the seed included.
    template <class Policy>
    void _findFluidPool(const ParticleDescription& seed, float radiusFactor, std::set<unsigned int>& pool,
                        const Policy& policy = Policy());
    template <class Policy>
    void _addParticleAndNeighbors(const ParticleDescription& particle, float radiusFactor,
                                  std::set<unsigned int>& pool, Vorlane::FluidParticleSet* particles,
                                  const Policy& policy);
    void _convertPoolToFluidType(const ParticleDescription& seed, std::set<unsigned int>& pool,
                                 CascadoriaConstants::FluidType fluidType);
    void _killFluidPool(const ParticleDescription& seed, float radiusFactor);
    // The cells of the material connected to the cell, which is taken whatever it holds;
    // the last row and the last column are never entered.
    void _findMaterialPool(const GridCell& cell, CascadoriaConstants::MaterialType material,
                           std::set<GridCell>& pool);

    typedef Vorlane::SharedPtr<Vorlane::Texture> TexturePtr;
    typedef Vorlane::SharedPtr<Vorlane::SoundEffectInstance> SoundPtr;
    typedef IndexGrid<std::map<int, VBOData>> VBOGrid;

    static const int EDGE_WALK_INFO_COUNT = 16;
    static const int STRIP_OVERLAP_COUNT = 8;
    static const int OUTLINE_MATERIAL_COUNT = 6;

    void _initLookupTables();
    void _registerTweakables();
    void _requestSounds();
    void _calcUVScaleFactor();
    // Releases the GL buffers of every vis block.
    void _destroyMaterialVBOs();
    static void _destroyVBOs(std::map<int, VBOData>& buffers);
    void _deleteObjects();

    // ---- Drawing helpers (WorldDrawing.cpp) --------------------------------------------------

    // The background texture's window for the view: it moves at 0.7 of the camera (parallax).
    Vorlane::Rect _backgroundWindow(const TexturePtr& texture, const Vorlane::Vector2& cameraPos,
                                    const Vorlane::Vector2& cameraSize) const;
    // The mystery background scrolling sideways over the top of the level, when there is one.
    void _drawMysteryBackground(Vorlane::SpriteBatch* batch, const Vorlane::Color& colour);
    bool _hasRoom() const;
    void _drawRoom(Vorlane::SpriteBatch* batch, const TexturePtr& texture, const Vorlane::Color& colour, int layer);
    void _drawRefractionHaze(void* record, const Vorlane::Color& colour, float sizeFactor);
    // Drops every block's buffer records without deleting their names.
    void _forgetMaterialVBOs();
    // Fetched at the first haze drawn, so that a frame looks up no path.
    TexturePtr mRefractionHazeTexture;

    // ---- Ground cells, edge masks and contours (WorldGround.cpp) ------------------------

    static Direction _turn(Direction direction, TurnDirection turn);
    // No bounds check: callers check.
    static GridCell _move(const GridCell& cell, Direction direction, int count);
    static bool _isRock(int material) { return isRockMaterial(material); }
    static int _getMaterialInfoEdgeType(const MaterialInfo& info, EdgeTypeFlag flag);
    bool _isInsideGrid(const GridCell& cell) const;
    MaterialInfo& _cellInfo(const GridCell& cell) { return mMaterialGrid->getValueForGridCell(cell); }
    int _materialAt(const GridCell& cell) const { return mMaterialGrid->getValueForGridCell(cell).material; }
    // The sides whose neighbour inside the grid makes the policy answer true.
    template <typename Policy>
    int _getGridEdgeValue(const GridCell& cell, int columns, int rows, Policy policy) const;
    // Smoothing, outline and collision masks at once; the outline mask copies the smoothing one.
    template <typename SmoothingPolicy, typename CollisionPolicy>
    void _getGridEdgeValue(const GridCell& cell, int columns, int rows, int material, SmoothingPolicy smoothing,
                           CollisionPolicy collision, unsigned char& s, unsigned char& o, unsigned char& c) const;
    template <typename SmoothingPolicy, typename OutlinePolicy, typename CollisionPolicy>
    void _getGridEdgeValue(const GridCell& cell, int columns, int rows, int material, SmoothingPolicy smoothing,
                           OutlinePolicy outline, CollisionPolicy collision, unsigned char& s, unsigned char& o,
                           unsigned char& c) const;
    // The three masks of the cell's material; the collision layer back to 3.
    void _assignEdgeTypes(const GridCell& cell);
    // The pattern of non-empty neighbours, 0 to 255.
    int _getGridContourValue(const GridCell& cell) const;

    // ---- Edge strips, rims and collision outlines (WorldStrips.cpp) ---------------------

    static const int STRIP_BUFFER_LENGTH = 32 * 32;

    // The walk of one strip between its phases.
    struct StripWalk;

    // The strip buffer and a point buffer with two entries per strip cell, once.
    void _createStripBuffers();
    // Mode bits: 1 smoothing triangles, 2 rim, 4 collision outline. A reach of -1 takes the
    // materials' strip overlaps.
    template <typename Policy>
    void _processSmoothingStrips(GridCell from, GridCell to, int material, Policy policy, EdgeTypeFlag flag,
                                 std::vector<Vorlane::PositionTextureVert>& fill,
                                 std::vector<Vorlane::PositionColorVert>& outline, int mode,
                                 CascadoriaConstants::CollisionLayer layer, int reach);
    template <typename Policy>
    void _walkStrip(const GridCell& start, const GridCell& from, const GridCell& to, int material, Policy policy,
                    EdgeTypeFlag flag, std::vector<Vorlane::PositionTextureVert>& fill,
                    std::vector<Vorlane::PositionColorVert>& outline, int mode,
                    CascadoriaConstants::CollisionLayer layer, int reach);
    template <typename Policy>
    void _collectStrip(StripWalk& walk, const GridCell& start, const GridCell& from, const GridCell& to,
                       int material, Policy policy, EdgeTypeFlag flag, int mode, MovementDirection direction);
    void _classifyStripCorners(StripWalk& walk);
    void _smoothStripCorners(StripWalk& walk, std::vector<Vorlane::PositionTextureVert>& fill, int mode);
    void _appendStripPositions(StripWalk& walk, int mode, CascadoriaConstants::CollisionLayer layer);
    void _appendStripRim(const StripWalk& walk, int material, std::vector<Vorlane::PositionColorVert>& outline);
    EdgeStripCell* _getEdgeStripCell(unsigned int index, unsigned int tail);
    Vorlane::Vector2 _getEdgeStripCellPosition(const EdgeStripCell* stripCell, const Vorlane::Vector2& halfCell,
                                               MovementDirection direction) const;
    static int _getEdgeTypeStraightAfterMe(int previous, MovementDirection direction);
    void _addSmoothingTriangle(const TexturePtr& texture, std::vector<Vorlane::PositionTextureVert>& fill,
                               const Vorlane::Vector2& origin, const Vorlane::Vector2& p0, const Vorlane::Vector2& p1,
                               const Vorlane::Vector2& p2) const;
    Vorlane::Vector2 _uvForPos(const TexturePtr& texture, float x, float y, const Vorlane::Vector2& origin) const;
    void _considerOutlineForCollision(const GridCell& cell, const Vorlane::Vector2& a, const Vorlane::Vector2& b,
                                      CascadoriaConstants::CollisionLayer layer);
    static void _expandCells(GridCell& low, GridCell& high, const GridCell& cell);
    void _resetColStatusForVisBlock(const GridCell& visCell);
    static GridCell _materialCellToVisCell(const GridCell& cell);
    static GridCell _visCellToMaterialCell(const GridCell& visCell);
    // The material's texture, or none for materials without one.
    TexturePtr _materialTexture(int material) const;
    int _stripOverlap(int material) const;

    // ---- Ground meshes (WorldMeshes.cpp) ------------------------------------------------

    // Grows a fill rectangle from the start cell within endX, endY, marking what it covers.
    void _findLargestQuadFromStartingGridCell(IndexGrid<int>& covered, const GridCell& start, int material,
                                              int& width, int& height, int endX, int endY);
    bool _searchRightWithHeight(IndexGrid<int>& covered, const GridCell& start, int material, int& width,
                                int height, int endX);
    bool _searchDownWithWidth(IndexGrid<int>& covered, const GridCell& start, int material, int width, int& height,
                              int endY);
    // One rectangle from the first to the last cell, chained into the fill strip.
    void _createPolyWithGridCells(const TexturePtr& texture, std::vector<Vorlane::PositionTextureVert>& fill,
                                  const GridCell& first, const GridCell& last);
    // The collision data and meshes of every block, or of the flagged ones, for the materials.
    void _rebuildBlocks(const std::vector<CascadoriaConstants::MaterialType>& materials, bool onlyFlagged);
    // The block's first cell, and the next block's first cell limited to the grid's size.
    void _visBlockRange(const GridCell& visCell, GridCell& start, GridCell& end) const;

    // ---- Material cell edits and dots (WorldCellEdits.cpp) ------------------------------

    static const int NUM_ALGAE_TEXTURES = 5;
    static const int NUM_COAL_TEXTURES = 5;
    static const float COAL_LERP_DURATION;

    // Empties the cell, drops its dot and flags it for redraw.
    void _clearCell(const GridCell& cell);
    // Whether a one-cell passage goes on at the cell; may clear one dirt cell beside it.
    bool _expandTunnel(const GridCell& cell, const Direction& direction, int columns, int rows);
    bool _isEmptyNoBoundaryCheck(int x, int y) const;
    void _pasteOntoGridNoBoundaryCheck(CascadoriaConstants::MaterialType material, int x, int y);
    void _pasteOntoGrid3x3(CascadoriaConstants::MaterialType material, int x, int y);
    void _addAlgaeDot(const GridCell& cell);
    void _removeAlgaeDot(const GridCell& cell);
    void _addCoalDot(const GridCell& cell);
    void _removeCoalDot(const GridCell& cell);

    // ---- Digging (WorldDigging.cpp) -----------------------------------------------------

    // One pass over the queued touches, then the queue is emptied.
    void _processTouchEvents();
    void _processTouchDown(const TouchEvent& event);
    void _processTouchMoved(const TouchEvent& event);
    void _processTouchUp(const TouchEvent& event);
    // A dig of this finger removed dirt: digging finger, the two-finger achievement, the stroke.
    void _noteDirtDug(int finger, bool pressed);
    // 1 and the object when one takes a touch at the position, 0 for the ground.
    int _getTouchOwnerForPos(const Vorlane::Vector2& position, void*& outObject);
    // The player's digging: the touch radius, the diggable materials, debris and sounds.
    RemovedMaterials _clearMaterialInCapsule(const Vorlane::Vector2& a, const Vorlane::Vector2& b);
    RemovedMaterials _clearMaterialInCapsule(const Vorlane::Vector2& a, const Vorlane::Vector2& b, float radius,
                                             const std::vector<int>& materials, bool spawnDebris, bool playSounds);
    // With snapToCorners each end moves to the nearest grid corner first.
    RemovedMaterials _clearMaterialInCapsule(const Vorlane::Vector2& a, const Vorlane::Vector2& b, float radius,
                                             const std::vector<int>& materials, bool spawnDebris, bool playSounds,
                                             bool snapToCorners);
    void _playDigSounds(bool removed, bool rockRemoved, bool tap);
    bool _isMaterialInCircle(const Vorlane::Vector2& position, float radius, int material) const;
    // Also the neighbouring blocks when the cell lies within 10 cells of their border.
    void _flagCellForRedraw(const GridCell& cell);
    // Fills the empty cells around the cell, closing one-cell gaps to the ground beyond.
    void _plopOntoGrid3x3(CascadoriaConstants::MaterialType material, int x, int y);
    void _collectibleIsRevealedCheck(InteractiveObject* collectible);

    // ---- Particle collisions with the grid (WorldCollisions.cpp) ------------------------

    // Thin ground, lone algae and coal, one-cell holes and passages; then the edge masks.
    void _calculateCollisionGrid(GridCell min, GridCell max);
    // Both step the scan position back when they clear something.
    void _erodeSolidCell(int& x, int& y);
    void _openEmptyCell(int& x, int& y, const GridCell& min, const GridCell& max);
    // Two cells back on each axis where there is room, so that the neighbourhood is looked at again.
    static void _stepScanBack(int& x, int& y);
    bool _isSolidAt(int x, int y) const;
    bool _hasNeighbourOf(int x, int y, int material) const;
    void _calculateClosestEdgeCellsForVisBlock(const GridCell& visCell);
    // One pass over every live particle; the fixed step runs it after each of its two
    // constraint passes.
    void _resolveParticleCollisions();
    // False when the particle is done with for this pass (removed, or a steam particle kept).
    bool _handleParticleLeavingLevel(int fluidType, int index);
    // The reaction with the cell the particle stands in: algae, coal or an outline.
    void _collideWithCell(int fluidType, int index);
    void _collideWithAlgae(int fluidType, int index, const GridCell& cell);
    void _collideWithCoal(int fluidType, int index, const GridCell& cell);
    void _collideWithEdge(int fluidType, int index, const GridCell& cell);
    // Dry fluid settles as ground by the cell it met.
    void _solidifyParticle(int fluidType, int index, const GridCell& cell);
    void _heatAroundCell(const GridCell& cell);
    void _touchAlgaeSound(size_t channel, float pitchStep);
    void _freezeFluids();
    GridCell _getClosestGridCell(const GridCell& cell, int radius, int material) const;
    GridCell _getClosestGridCellAlongPath(const GridCell& from, const GridCell& to, int material) const;
    GridCell _getClosestGridCellFromColStatus(const GridCell& cell, int radius, CollisionStatus status) const;

    // ---- Particle paths through the ground (WorldGroundPaths.cpp) ---------------------------

    // Where a straight move first goes into ground a fluid collides with.
    struct GroundHit {
        // Along the move, 0 at its start and 1 at its end.
        float t = 0.0f;
        GridCell cell;
        // Out of the ground, unit length.
        Vorlane::Vector2 normal;
        // The move crossed the cell's outline piece; else it came in through the cell's side.
        bool onOutline = false;
        // The cell is the one the move ends in.
        bool inLastCell = false;
    };
    // Where each particle stood when the step began (and after each collision pass), with
    // the position it was added at, which tells it from a later particle in the same slot.
    struct PathStart {
        Vorlane::Vector2 position;
        Vorlane::Vector2 birth;
    };
    // Walks the cells the move crosses, in order. False when it meets no such ground or
    // starts inside it (then startsInside is set).
    bool _findGroundOnPath(unsigned char collisionMask, const Vorlane::Vector2& from, const Vorlane::Vector2& to,
                           GroundHit& hit, bool& startsInside) const;
    // Whether the cell's ground stops a move through it between the two points.
    bool _groundStopsMove(const MaterialInfo& info, unsigned char collisionMask, const Vorlane::Vector2& from,
                          const Vorlane::Vector2& to, float tEnter, float tExit, GroundHit& hit) const;
    void _notePathStarts();
    void _notePathStart(int fluidType, int index);
    // True when the particle's move since its noted start went into the ground before its
    // last cell: it has then collided where it went in.
    bool _collideAlongPath(int fluidType, int index);

    // ---- Level loading ------------------------------------------------------------------------

    // Reads one metafile's elements into the world; defined with the metafile step.
    class MetafileReader;
    friend class MetafileReader;
    friend struct LevelLoadingAccess;

    // The palette index nearest to the colour; alpha plays no part.
    static CascadoriaConstants::MaterialType _getMaterialForColor(const Vorlane::Color& color);
    // The grid, its blocks, the fluid and the cells from the image's pixels (any of them may
    // be missing: those cells are empty); then the metafile step.
    void _buildGridFromPixels(int imageWidth, int imageHeight, int stride, const std::vector<Vorlane::Color>* pixels);
    // The image's file, read for its header: an image too large for a level is refused there.
    void _levelImageHeaderRead(void* data);
    // The image's pixels through the texture service.
    void _readLevelImagePixels(const std::string& imageName);
    void _createGrids(int width, int height);
    void _fillCellFromPixel(int x, int y, const Vorlane::Color* pixel, Vorlane::Vector2& firstMarker,
                            Vorlane::Vector2& lastMarker, bool& sawMarker);
    // Whether the object takes part in this run: editor mode, or its platinum type has the
    // bit of this kind of run.
    bool _shouldCutHoleFor(InteractiveObject* object) const;
    // Counts the object as a pending load and starts loading it.
    void _startObjectLoad(InteractiveObject* object, const std::string& name, const std::string& file,
                          const Vorlane::PropertyList& properties);
    // The ground an object clears or fills when it has loaded.
    void _applyLoadedObjectToGrid(InteractiveObject* object);
    // Takes an object out of every list that names it (the world's and the game state's).
    void _forgetObject(InteractiveObject* object);
    void _setupObjectParents();
    void _levelDoneLoadingCheck();
    void _initializeMaterialVBOs();
    void _createMaterialVBO(std::map<int, VBOData>& buffers, int material, bool fill, unsigned int usage);
    // Waiting curve requests point at the world's members.
    void _cancelLevelRequests();
    // Before a second level loads into the world: what the first one filled.
    void _clearEarlierLevel();
    void _resetLevelObjects(const std::string& metaFile, Vorlane::CallbackPtr onDone);

    // ---- Object events (WorldObjectEvents.cpp, WorldObjectEventsGrid.cpp, WorldObjectEventsDucks.cpp)
    // The objects' state-change callbacks, bound by the metafile step; each record belongs to
    // the sender and lives for the call.

    friend struct ObjectEventsTestAccess;

    static const float ALGAE_KILL_PLAY_LENGTH;
    static const float ALGAE_HARDEN_PLAY_LENGTH;

    void _bombStateChangeCallback(void* parameters);
    void _starSeedStateChangeCallback(void* parameters);
    void _spoiledDuckEffects(const Vorlane::Vector2& position);
    void _mysteryStarBlast(const Vorlane::Vector2& position, float direction);
    // image -1 green, -2 yellow or green at random.
    void _mysteryStar(const Vorlane::Vector2& position, float spawnRadius, float size, const Vorlane::Vector2& velocity,
                      float life, int image, float apex);
    void _mysteryBurst(const Vorlane::Vector2& position);
    // A teleporting duck's glide and next stop; the record is a StarSeed::SeedCallbackParameters.
    void _teleportDuckCuts(void* parameters);
    void _duckRing(const Vorlane::Vector2& position, int count, int image, float length, bool spoiled);
    void _duckSound(StarSeed* duck, bool filled, bool killed, float pitch);
    static const float VACUUM_LIQUID_LENGTH;
    void _spoutStateChangeCallback(void* parameters);
    void _ySwitchStateChangeCallback(void* parameters);
    void _ySwitchSwitchedCallback(void* parameters);
    // A small spray of sludge: the spray of Y-switch plugs and stretched balloons.
    void _smallSpray(const Vorlane::Vector2& position);
    // Spout state 2: the play screen again, with the level's mystery version.
    void _goToMysteryLevel();
    void _mysteryCaveStateChangeCallback(void* parameters);
    // The second character's "win_eat" marker 0: the food is eaten.
    void _bartleChompAnimationCallback(void* parameters);
    void _switchStateChangeCallback(void* parameters);
    void _icyHotStateChangeCallback(void* parameters);
    void _dirtyWallStateChangeCallback(void* parameters);
    void _algaeHiderCallback(void* parameters);
    void _fanCallback(void* parameters);
    void _fanParticleCallback(void* parameters);
    // Receives a Collectible::CollectedCallbackParameters.
    void _collectibleCollected(void* parameters);
    // Sets off bombs within bombRadius and kills ducks, balloons and icy-hots within
    // killRadius of the position; the source is spared.
    void _doKillRadius(const Vorlane::Vector2& position, float killRadius, float bombRadius,
                       InteractiveObject* source);
    void _spawnConverterParticle(FluidConverter* converter);
    // While objects load: the cells of the object's box whose centres lie in it take the
    // material (every cell with overwrite, else only empty ones); not flagged for redraw.
    void _fillMaterialGridUsingObjectShape(InteractiveObject* object, CascadoriaConstants::MaterialType material,
                                           bool overwrite);
    // The food's algae: its empty cells inside it first, then the free cells nearest its centre.
    void _addAlgaeHiderAlgaeDots(AlgaeHider* food);
    // Cave type 0: the cells under the cave's first shape take its material.
    void _stampCave(MysteryCave* cave);
    void _burnAlgae(AlgaeHider* food);
    // The algae stays algae: one cell it is placed on.
    void _placeAlgae(const GridCell& cell);

    // ---- Water balloons (WorldObjectEventsBalloons.cpp) --------------------------------------

    // Seconds one intake on a spout keeps the stretching sound alive.
    static const float BALLOON_STRETCH_PLAY_LENGTH;

    // The sounds of a pop. Classes 0 to 2 are the sound's index in its group, by how much
    // fluid is meant: fewer than 11 particles, fewer than 26, more.
    struct BalloonPopSounds {
        // Group 203, always.
        int popClass = 0;
        float popVolume = 1.0f;
        // Group 205, for the steam it held; -1 none.
        int steamClass = -1;
        // Group 204, for the rest of what it held; -1 none.
        int fluidClass = -1;
        float fluidVolume = 1.0f;
        // A sound of group 82 as well, with mud.
        bool mudSound = false;
        // Of the pieces: the last class found, within 1 and 2.
        float spread = 1.0f;
    };
    static BalloonPopSounds _balloonPopSounds(int stored, int steam, int mud);
    // Receives a RodurBalloon::RodurBalloonCallbackParameters.
    void _rodurBalloonCallback(void* parameters);
    // Sounds and pieces, then the balloon (may be null) gives its fluid back to the level.
    void _balloonPopped(RodurBalloon* balloon, const BalloonPopSounds& sounds);
    void _balloonPieces(const Vorlane::Vector2& position, float spread);
    // A spout fills the balloon (may be null) with the fluid: the stretching sound, steam's
    // own or the other.
    void _balloonStretched(RodurBalloon* balloon, int fluidType);

    // The character's actor outlives the level, and with it its "win_eat" animation: the
    // animation calls a forwarder that the world cuts off when it goes.
    class ChompForwarder;
    struct ChompHook {
        // A ChompForwarder.
        Vorlane::CallbackPtr forwarder;
        ChompHook() = default;
        ChompHook(const ChompHook&) = delete;
        ChompHook& operator=(const ChompHook&) = delete;
        ~ChompHook();
    };
    // When the actor's animations have "win_eat", its events reach the chomp callback.
    void _hookChompAnimation(Vorlane::SkeletonActor* actor);
    ChompHook mChompHook;

    // ---- Grid and ground geometry ----------------------------------------------------------

    std::unique_ptr<Grid> mGrid;
    float mCellSize;
    int mMaxGridWidth;
    std::unique_ptr<IndexGrid<MaterialInfo>> mMaterialGrid;
    std::unique_ptr<Grid> mVisGrid;
    // 1: the block's meshes are rebuilt at the end of the frame.
    std::unique_ptr<IndexGrid<int>> mVisRedrawFlags;
    std::unique_ptr<EdgeStripCell[]> mEdgeStripCells;
    std::unique_ptr<Vorlane::Vector2[]> mEdgeStripPoints;
    int mEdgeStripCellCount;
    // Room in mEdgeStripPoints.
    int mEdgeStripPointCount = 0;
    // The erosion set: neighbour masks of solid cells that the grid clean-up removes.
    std::set<int> mContourValues;
    std::vector<int> mNeighbourWeights;
    EdgeWalkInfo mEdgeWalkInfos[EDGE_WALK_INFO_COUNT];
    std::vector<Vorlane::PositionTextureVert> mFillVerts;
    std::vector<Vorlane::PositionColorVert> mEdgeVerts;
    std::unique_ptr<VBOGrid> mFillVBOs;
    std::unique_ptr<VBOGrid> mEdgeVBOs;
    std::map<GridCell, AlgaeDot> mAlgaeDots;
    std::map<GridCell, CoalDot> mCoalDots;
    Vorlane::SharedPtr<Vorlane::Curve> mAlgaeGrowCurve;
    Vorlane::SharedPtr<Vorlane::Curve> mAlgaeRockCurve;
    // Lit and not yet exploded.
    std::vector<Bomb*> mBombs;
    std::unique_ptr<IndexGrid<int>> mQuadCoverage;
    std::unique_ptr<Fluids> mFluids;
    // The last level's fluid system from the next level's start until that level's system
    // is made in its room.
    std::unique_ptr<Fluids> mEarlierFluids;
    Vorlane::AABB mBounds;

    // ---- Textures, objects and touches ------------------------------------------------------

    std::vector<TexturePtr> mMaterialTextures;
    std::vector<TexturePtr> mAlgaeTextures;
    std::vector<TexturePtr> mCoalTextures;
    TexturePtr mMysteryBGTexture;
    // Owned; the typed lists below point into it.
    std::vector<InteractiveObject*> mObjects;
    std::map<int, TouchOwner> mTouchOwners;
    std::vector<TouchEvent> mTouchEvents;
    bool mLevelHasLostRodur;
    // Per fluid type: a converter outputs it, a touch spout emits it, a spout holds it.
    std::unique_ptr<bool[]> mConverterFluidTypes;
    std::unique_ptr<bool[]> mTouchSpoutFluidTypes;
    std::unique_ptr<bool[]> mSpoutFluidTypes;
    int mDiggingFinger;
    int mConfidenceReported;
    int mDugStrokes;
    bool mStrokeDugDirt;
    bool mHasSolidifiedAlgae;
    Vorlane::Vector2 mUVScale;
    int mStripOverlaps[STRIP_OVERLAP_COUNT];
    // Dirt and the three rock kinds are tweakable.
    float mOutlineThicknesses[OUTLINE_MATERIAL_COUNT];
    unsigned int mOutlineColors[OUTLINE_MATERIAL_COUNT];

    // ---- Effect particles and level scenery --------------------------------------------------

    std::unique_ptr<Vorlane::ParticleSet> mEffectParticles;
    std::vector<TexturePtr> mEffectTextures;
    std::unique_ptr<Vorlane::ParticleSet> mSecondaryParticles;
    std::unique_ptr<Vorlane::ParticleSet> mCaveParticles;
    std::unique_ptr<Vorlane::ParticleSet> mGlowParticles;
    std::unique_ptr<Vorlane::RibbonParticleSet<10>> mFanRibbons;
    std::unique_ptr<Vorlane::RibbonParticleSet<10>> mFanRibbons2;
    TexturePtr mRibbonTexture;
    float mLastFrameTime;
    std::vector<int> mDiggableMaterials;
    TexturePtr mBGTexture;
    TexturePtr mBGTexture2;
    float mBGUVScale;
    std::vector<Vorlane::Color> mCoalColors;
    std::vector<IcyHot*> mIcyHots;
    Vorlane::Vector2 mRoomPosition;
    TexturePtr mRoomTexture;
    TexturePtr mRoomOverlayTexture;
    Vorlane::Vector2 mRoomSize;
    // The character manager's.
    Vorlane::SkeletonActor* mTobble;
    float mRodurExitTime;

    // ---- Level identity and loading ----------------------------------------------------------

    std::string mLevelName;
    std::string mMetaFileName;
    int mPendingLoads;
    Vorlane::CallbackPtr mLoadDoneCallback;
    bool mHasDug;
    std::vector<StarSeed*> mPoisonDucks;
    // The image step ran (or gave up on a missing image): a late delivery is ignored.
    bool mLevelImageRead;
    // Completion has been reported.
    bool mLevelLoaded;
    bool mLevelFilesIntact;
    // While loadLevelObjects runs: the ground, its buffers and meshes stay as they are.
    bool mKeepingGround = false;
    // The ground and room as clearLevelObjects first found them.
    std::vector<MaterialInfo> mLoadedGround;
    Vorlane::Vector2 mLoadedRoomPosition;
    // Objects counted in mPendingLoads that have not reported yet.
    std::set<InteractiveObject*> mObjectsLoading;

    // ---- Sounds: an empty pointer or a short list when a group had no sound ------------------

    SoundPtr mDigSound;
    SoundPtr mRockScrapeSound;
    float mRockScrapeTime;
    std::vector<float> mAlgaeSoundTimes;
    std::vector<float> mAlgaeSoundPitches;
    std::vector<SoundPtr> mAlgaeSounds;
    // By fluid type.
    std::vector<float> mMixSoundTimes;
    std::vector<SoundPtr> mMixSounds;
    std::vector<float> mSpoutSoundTimes;
    std::vector<SoundPtr> mSpoutSounds;
    Vorlane::RingBuffer<int> mPlopCounts;
    int mPlopsThisStep;
    float mManyPlopsTime;
    float mPlopLoopTime;
    float mPlopLoopPitch;
    SoundPtr mManyPlopsSound;
    SoundPtr mPlopLoopSound;
    float mSteamSoundTime;
    SoundPtr mSteamSound;
    // Fans using each fan sound that are on.
    std::vector<int> mFanSoundModes;
    // -1 idle.
    std::vector<float> mFanSoundTimes;
    std::vector<SoundPtr> mFanSounds;
    float mSpoutSwitchSoundTime;
    SoundPtr mSpoutSwitchSound;
    float mBalloonSoundTime;
    bool mBalloonSoundSwapped;
    SoundPtr mBalloonSound;
    SoundPtr mBalloonSoundSpare;
    SoundPtr mBalloonSound2;
    float mYSwitchSoundTime;
    SoundPtr mYSwitchSound;
    SoundPtr mSwitchSound;

    // ---- Switches, callbacks and level properties --------------------------------------------

    std::vector<Switch*> mSwitches;
    std::map<Switch*, SwitchAnimInfo> mSwitchPulses;
    bool mTopPieceShown;
    float mTopPieceSize;
    Vorlane::CallbackPtr mBombCallback;
    Vorlane::CallbackPtr mCollectibleCallback;
    Vorlane::Vector2 mCollectibleBurstPos;
    // Steps until the burst; -1 none.
    int mCollectibleBurstDelay;
    Vorlane::PropertyList mWorldProperties;
    bool mBonusLevel;
    bool mMysteryLevel;
    float mMysteryMusicTime;
    float mLevelTime;
    std::vector<RegionInfo> mRegions;
    std::unique_ptr<GameState> mGameState;
    std::vector<Spout*> mSpouts;
    std::vector<StarSeed*> mDucks;
    std::string mGoalPreset;
    std::string mLevelRequirements;
    bool mRequireBartleDucks;
    bool mRequireTobbleDucks;
    bool mRequireHalloweenDucks;
    bool mSkipCollectibles;
    std::vector<StarSeed*> mPlatinumDucks;
    Vorlane::Vector2 mMysteryDuckPosForBabies;
    // Not owned.
    AlgaeHider* mBartleAlgaeHider;
    bool mEditorMode;
    bool mPlatinumRun;
    bool mRodurTurnsIntoMud;
    bool mCementEnabled;
    bool mLegacyBalloonAlgaeCollisions;
    // Divisor of the main effect particles' time.
    float mTimeStretch;
    float mFluidTimeAccumulator;

    // ---- The step's scratch -------------------------------------------------------------------

    // Particles the objects take in one step; kept so that the step allocates nothing.
    std::vector<ParticleDescription> mObjectCollisionRemovals;
    // By fluid type and particle index; empty until the first step.
    std::vector<PathStart> mPathStarts;
    int mPathStartStride = 0;
    int mParticlesLeftLevel[CascadoriaConstants::FT_Size] = {};
};

}  // namespace Cascadoria
