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
#include "Math/Vector2.h"
#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorlane {
class Curve;
class ParticleSet;
template <int N>
class RibbonParticleSet;
class SkeletonActor;
class SoundEffectInstance;
class Texture;
}  // namespace Vorlane

namespace Cascadoria {

class AlgaeHider;
class Bomb;
class Fluids;
class GameState;
class IcyHot;
class InteractiveObject;
class Spout;
class StarSeed;
class Switch;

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
        int closestEdgeIndex;
        unsigned char material;
        // Fluid hits, algae growth or heat received; wraps.
        unsigned char hitCount;
        unsigned char collisionStatus;
        unsigned char collisionLayer;
        unsigned char edgeSmoothing;
        unsigned char edgeOutline;
        unsigned char edgeCollision;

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
        bool secondFlag;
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
    // Ducks of a type (-1 every duck), of those filled, of those lost.
    int getNumStars(int type) const;
    int getNumStarSuccesses(int type) const;
    int getNumStarFailures(int type) const;
    Vorlane::SkeletonActor* getTobble() const { return mTobble; }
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
    // Before loadLevel: the level's requirement words, separated by spaces.
    void setLevelRequirements(std::string& requirements);
    // Moves the character's spout and the character along with the room.
    void setRoomPosition(Vorlane::Vector2 position);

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

    // ---- Sound hooks (World.cpp) -----------------------------------------------------------

    void _gotOtherSE(void* parameters);
    void _gotAlgaeSE(void* parameters);
    void _gotMixSE(void* parameters);
    void _gotSpoutSE(void* parameters);
    void _gotFanSE(void* parameters);

private:
    friend struct WorldTestAccess;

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
    // Takes an object out of every list that loading fills.
    void _forgetObject(InteractiveObject* object);
    void _setupObjectParents();
    void _levelDoneLoadingCheck();
    void _initializeMaterialVBOs();
    void _createMaterialVBO(std::map<int, VBOData>& buffers, int material, bool fill, unsigned int usage);
    // Waiting curve requests point at the world's members.
    void _cancelLevelRequests();
    // Before a second level loads into the world: what the first one filled.
    void _clearEarlierLevel();

    // ---- Ground, object and drawing hooks that loading calls --------------------------------
    // Stand-ins (WorldLoadingStandIns.cpp) until the ground, object-event, reaction and drawing
    // code defines them; remove them with their definitions when it lands.

    void _addAlgaeDot(GridCell cell);
    void _addCoalDot(GridCell cell);
    std::vector<CascadoriaConstants::MaterialType> _clearMaterialInCapsule(const Vorlane::Vector2& a,
                                                                        const Vorlane::Vector2& b, float radius,
                                                                        std::vector<int> materials,
                                                                        bool spawnDebris, bool playSounds,
                                                                        bool snapToCorners);
    void createPolygonsForGrid(const std::vector<CascadoriaConstants::MaterialType>& materials);
    void _fillMaterialGridUsingObjectShape(InteractiveObject* object, CascadoriaConstants::MaterialType material,
                                           bool overwrite);
    void _addAlgaeHiderAlgaeDots(AlgaeHider* food);
    void _setupFluidCollisions();
    void _drawRodurBG(void* parameters);
    void _drawFluidRefractionColor(void* parameters);
    void _drawFluidRefractionAlpha(void* parameters);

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
};

}  // namespace Cascadoria
