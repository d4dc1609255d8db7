#pragma once

#include "GameConstants.h"
#include "Grid.h"
#include "IndexGridNative.h"

#include "Graphics/OpenGL/VertexArraysObject.h"
#include "Graphics/OpenGL/VertexFormats.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "Utilities/Assert.h"
#include "Utilities/Callback.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace Vorlane {
class SpriteBatch;
}

namespace Cascadoria {

// The handle of one fluid particle. Two handles name the same particle when type and
// index agree; the live flag is only what the maker saw.
struct ParticleDescription {
    int mFluidType;
    int mParticleIndex;
    int mIsLive;

    ParticleDescription() : mFluidType(0), mParticleIndex(0), mIsLive(0) {}
    ParticleDescription(int fluidType, int particleIndex, int isLive)
        : mFluidType(fluidType), mParticleIndex(particleIndex), mIsLive(isLive) {}

    bool operator==(const ParticleDescription& other) const {
        return mFluidType == other.mFluidType && mParticleIndex == other.mParticleIndex;
    }
    bool operator!=(const ParticleDescription& other) const { return !(*this == other); }
};

// One fluid type inside the fluid system.
struct Fluid {
    CascadoriaConstants::FluidDescription description;
    std::unique_ptr<Vorlane::FluidParticleSet> particles;
    // A type reports no live particles until something is added, converted or cloned into it.
    bool used = false;
};

// One interacting pair of a step: first is the particle of the lower type, or the lower
// index within one type; the pressure constants come from the first particle's type.
struct FluidPair {
    ParticleDescription first;
    ParticleDescription second;
    float stiffness = 0.0f;
    float nearStiffness = 0.0f;
    float restDensity = 0.0f;
    float distance = 0.0f;
    float q = 0.0f;
    // Unit vector from the first particle to the second.
    Vorlane::Vector2 direction;
};

// What the pairs found in one way hold, entry by entry: the other particle's step slot, the
// offset from the first particle to it (then the direction), distance and q.
struct FoundPairValues {
    std::vector<unsigned int> other;
    std::vector<float> x;
    std::vector<float> y;
    std::vector<float> distance;
    std::vector<float> q;
};

// Every pair of a step, found cell by cell in the pack of all cells before the density
// pass walks them, each at its later entry. A particle's scan meets its partners in pack
// order: first those before it, which are found at its own entry, one run after the other
// in that order; then those after it, found at theirs, which a stable sort by first
// particle puts in order.
struct FoundPairs {
    // Partner before the first particle in the pack; each particle's run is
    // [ownBegin[slot], ownEnd[slot]).
    FoundPairValues own;
    std::vector<unsigned int> ownBegin;
    std::vector<unsigned int> ownEnd;
    // Partner after it: the first particle's step slot besides, and, after the sort, the
    // pairs by first particle in sortedLater, slot s's ending at slotEnd[s] and starting at
    // slotEnd[s - 1], for every slot below the bound: past the last slot the pack holds.
    FoundPairValues later;
    std::vector<unsigned int> laterSelf;
    FoundPairValues sortedLater;
    std::vector<unsigned int> slotEnd;
    size_t slotBound = 0;
    // Per step slot: the check's stamp when the slot was last seen in the pack, and, for the
    // slots seen, their entry.
    std::vector<unsigned int> seen;
    unsigned int seenStamp = 0;
    std::vector<unsigned int> entryOfSlot;
};

// The neighbours of a batch of particles of the pack walk, each particle's in the order its
// scan meets them: each one's step slot, the offset to it (then the direction), their
// distance and q.
struct NeighbourHits {
    std::vector<unsigned int> slot;
    std::vector<float> x;
    std::vector<float> y;
    std::vector<float> distance;
    std::vector<float> q;
};

// The particle fluid of one level: five fluid types, each in its own particle set with a
// copy of its description, a neighbour grid of cells H wide with the particles filed in
// them, the pair buffer of the step and the reactions registered between fluid types.
class Fluids {
public:
    static constexpr int PAIR_BUFFER_SIZE = 4800;
    // The neighbour search uses eight-wide kernels where the processor has them, which give
    // the narrow ones' results bit for bit; tests turn them off to hold them to that.
    static void allowWideScan(bool allowed);
    // The cell index of a particle that no cell list holds yet.
    static constexpr int UNFILED = -1;

    // The linear indices of a cell and of its neighbours that lie inside the grid.
    struct NeighborList {
        unsigned int count = 0;
        unsigned int cells[9] = {};
    };

    struct FluidCollisionRecord {
        ParticleDescription first;
        ParticleDescription second;
        // Midway between the two particles.
        Vorlane::Vector2 position;
    };

    struct FluidCollisionCallbackParameters {
        std::vector<FluidCollisionRecord> records;
    };

    // The kind of a reaction, 0 to 9; the fluid system only stores it for the callback.
    enum FluidCollisionBehavior : int {};

    // The reaction registered for one unordered pair of fluid types.
    class CollisionBehavior {
    public:
        // The flag has no effect.
        CollisionBehavior(FluidCollisionBehavior behavior, int firstFluid, int secondFluid, bool);

        void setCollisionCallback(const Vorlane::CallbackPtr& callback) { mCallback = callback; }
        const Vorlane::CallbackPtr& getCollisionCallback() const { return mCallback; }

        FluidCollisionBehavior getBehavior() const { return mBehavior; }
        int getFirstFluid() const { return mFirstFluid; }
        int getSecondFluid() const { return mSecondFluid; }

        // The contacts of the current step; the step clears them after the callback.
        std::vector<FluidCollisionRecord>& getRecords() { return mRecords; }
        const std::vector<FluidCollisionRecord>& getRecords() const { return mRecords; }

    private:
        FluidCollisionBehavior mBehavior;
        int mFirstFluid;
        int mSecondFluid;
        std::vector<FluidCollisionRecord> mRecords;
        Vorlane::CallbackPtr mCallback;
    };

    // The step scales the particle's motion by the damping for the given number of steps.
    struct CustomParticleDamping {
        ParticleDescription particle;
        float damping = 0.0f;
        int frames = 0;
    };

    struct DrawBackgroundCallbackParameters {
        Vorlane::SpriteBatch* spriteBatch = nullptr;
        Vorlane::Vector2 cameraPosition;
        Vorlane::Vector2 cameraSize;
    };

    // Capacity particles per fluid type, at most NUM_PARTICLES (the drawing's vertex room).
    // The bounds are the level rectangle; the neighbour grid starts at its upper-left corner.
    Fluids(int capacity, const Vorlane::AABB& bounds);
    // The same for the next level, in the room the earlier level's system had: its cell lists'
    // and the step's buffers move over, zeroed, so that the heap is asked far less. What the
    // earlier one held is gone; it is left to be destroyed.
    Fluids(int capacity, const Vorlane::AABB& bounds, Fluids& earlier);
    ~Fluids();

    Fluids(const Fluids&) = delete;
    Fluids& operator=(const Fluids&) = delete;

    // One simulation step of dt seconds: filing, densities and pairs, pressure, viscosity,
    // orphans, drying, the contact callbacks, integration and the damping list.
    void update(float dt);
    // Shifts every particle's trail by one frame.
    void updatePerFrame();
    // Pushes apart the last step's pairs that are closer than the constraint distance.
    void applyParticleConstraints();

    // A resting particle of size at low density; -1 when the type's set is full. The caller
    // passes the type's mass and initial temperature. It is filed at the next step.
    int addParticle(int fluid, float mass, const Vorlane::Vector2& position, float temperature);
    // The first velocity follows from position - previous position.
    int addParticle(int fluid, float mass, const Vorlane::Vector2& position, const Vorlane::Vector2& previousPosition,
                    float temperature, float dryness);
    // Also drops the particle's handle from its cell; a dead slot stays as it is.
    void removeParticle(const ParticleDescription& particleDesc);

    // The particle moves to the type with its motion, temperature, densities and cell; it
    // keeps its dryness only when the new type dries. Returns the new index, or -1: then
    // the particle is lost (the target was full) or was no longer live.
    int changeParticleToFluidType(int fluidType, const ParticleDescription& particleDesc);
    // As above, with the motion scaled by the damping at once.
    int changeParticleToFluidTypeWithDamping(int fluidType, const ParticleDescription& particleDesc, float damping);
    // A copy of the particle in the type; both move on with their motion scaled by the
    // damping. Returns the copy's index, or -1.
    int addCloneParticleToFluidWithDamping(int fluidType, const ParticleDescription& particleDesc, float damping);
    void addParticleToCustomDampingList(const ParticleDescription& particleDesc, float damping, int frames);

    Vorlane::FluidParticleSet* getParticlesForFluid(int fluidType);
    const CascadoriaConstants::FluidDescription& getFluidDescription(int fluidType) const;
    std::vector<ParticleDescription>& getParticleListForFluidCell(const GridCell& cell);
    // The cells of the box's corners, reordered so that minCell has the smaller column and
    // row: scan from minCell to maxCell inclusive.
    void getBoundaryFluidCellsForAABB(const Vorlane::AABB& box, GridCell& minCell, GridCell& maxCell) const;
    int getNumLiveParticles(int fluid) const;
    int getNumLiveParticlesTotal() const;

    // Takes ownership. Stored for both orders of the pair; a later registration of the same
    // pair takes over the look-up while the earlier one stays owned.
    void addCollisionBehavior(int fluidA, int fluidB, CollisionBehavior* behavior);
    // Null when contacts of the pair are not recorded.
    CollisionBehavior* getCollisionBehavior(int fluidA, int fluidB) const;

    // Gravity acts along the tilt; (0, -1) is upright.
    void setAccelerometer(const Vorlane::Vector2& direction) { mAccelerometer = direction; }
    const Vorlane::Vector2& getAccelerometer() const { return mAccelerometer; }
    void setAllowMotionBlur(bool allow) { mAllowMotionBlur = allow; }
    bool getAllowMotionBlur() const { return mAllowMotionBlur; }

    void setDrawBackgroundCallback(const Vorlane::CallbackPtr& callback) { mDrawBackgroundCallback = callback; }
    void setDrawRefractionColorCallback(const Vorlane::CallbackPtr& callback) {
        mDrawRefractionColorCallback = callback;
    }
    void setDrawRefractionAlphaCallback(const Vorlane::CallbackPtr& callback) {
        mDrawRefractionAlphaCallback = callback;
    }

    int getCapacity() const { return mCapacity; }
    const Vorlane::AABB& getBounds() const { return mBounds; }
    const Grid& getGrid() const { return *mGrid; }
    const IndexGrid<NeighborList>& getNeighborGrid() const { return *mNeighborGrid; }
    const std::vector<CustomParticleDamping>& getCustomDampingList() const { return mCustomDampingList; }
    // The pairs of the last step; they stay until the next one.
    unsigned int getPairCount() const { return mPairCount; }
    FluidPair getPair(unsigned int i) const;
    // Whether the last step found more pairs than the buffer holds and ended its density pass.
    bool getPairBufferFull() const { return mPairBufferFull; }

    // The tuning values; each is a tweakable of the same name while the system lives.
    const Vorlane::Vector2& getGravity() const { return mGravity; }
    float getCollisionDistance() const { return mCollisionDistance; }
    float getH() const { return mH; }
    float getHSqr() const { return mHSqr; }
    float getSizeDensityMin() const { return mSizeDensityMin; }
    float getSizeDensityMax() const { return mSizeDensityMax; }
    // Taken from H once, at construction.
    float getConstraintDistance() const { return mConstraintDistance; }

    // ---- Drawing (FluidsRender.cpp) ---------------------------------------------------------

    // One offscreen image: a framebuffer with a texture of power-of-two size as its colour.
    struct RenderTarget {
        // 0 while the target does not exist.
        unsigned int framebuffer = 0;
        unsigned int texture = 0;
        int width = 0;
        int height = 0;
        // The used part of the texture.
        Vorlane::Vector2 uvExtent = Vorlane::Vector2(0.0f, 0.0f);
    };

    static constexpr int VERTICES_PER_TYPE = CascadoriaConstants::NUM_PARTICLES * 10;
    static constexpr int VERTEX_COUNT = VERTICES_PER_TYPE * CascadoriaConstants::FT_Size;
    static constexpr int REFRACTION_COLUMNS = 16;
    static constexpr int REFRACTION_ROWS = 24;

    // Composes the fluid into the large target, before the level is drawn; the caller saves
    // and restores viewport, matrices and framebuffer around it.
    void renderOffscreenTargets(Vorlane::SpriteBatch& batch, const Vorlane::Vector2& cameraPosition,
                                const Vorlane::Vector2& cameraSize);
    // Uploads this frame's sprites and shows the composed fluid (or draws the sprites
    // straight onto the screen at the lowest quality).
    void draw(Vorlane::SpriteBatch& batch, Vorlane::Vector2 cameraPosition, Vorlane::Vector2 cameraSize);
    // Render targets and vertex buffers anew for the GPU quality now in force; the names
    // held are deleted first, unless invalidateGraphicsContext said they are gone.
    void recreateGraphicsContext();
    // After the GL context was lost: its names no longer exist and must not be deleted.
    void invalidateGraphicsContext();

    const RenderTarget& getLargeTarget() const { return mLargeTarget; }
    const RenderTarget& getSmallTarget() const { return mSmallTarget; }
    const std::vector<Vorlane::PositionTextureColorVert>& getRefractionVertices() const {
        return mRefractionVertices;
    }
    unsigned int getVertexBuffer(int buffer) const { return mVertexBuffers[buffer]; }
    int getMainCount(int buffer, int fluidType) const { return mMainCounts[buffer][fluidType]; }
    int getSecondCount(int buffer, int fluidType) const { return mSecondCounts[buffer][fluidType]; }
    int getWriteBuffer() const { return mWriteBuffer; }
    int getDrawBuffer() const { return mDrawBuffer; }

private:
    Fluids(int capacity, const Vorlane::AABB& bounds, Fluids* earlier);

    // Which sprites of the draw buffer one step of the pass draws.
    enum SpriteRun : int {
        // Main sprites of draw passes 0 and 1, primary texture.
        SPRITES_BEFORE_REFRACTION,
        // Main sprites of draw pass 2, secondary texture.
        SPRITES_AFTER_REFRACTION,
        // Second sprites of draw pass 1, secondary texture.
        SECOND_SPRITES
    };

    void _setupRenderTextureBuffer();
    void _setupVertexBuffers();
    // Every name held that is not 0.
    void _deleteGraphicsNames();
    // Writes every type's sprites into its region from the given vertex on and sets the
    // write buffer's counts.
    void _fillVertices(Vorlane::PositionTextureColorVert* vertices, bool mapped);
    void _fillType(int fluidType, Vorlane::PositionTextureColorVert* region, bool mapped);
    void _uploadVertices();
    // False when GL gave no mapping: the caller uploads from the vertex store.
    bool _uploadMapped(unsigned int buffer);
    // The offscreen pass at quality q; every part above 64 is skipped at 64 and below.
    void _renderPass(Vorlane::SpriteBatch& batch, const Vorlane::Vector2& cameraPosition,
                     const Vorlane::Vector2& cameraSize, int quality);
    void _invokeDrawCallback(const Vorlane::CallbackPtr& callback, Vorlane::SpriteBatch& batch,
                             const Vorlane::Vector2& cameraPosition, const Vorlane::Vector2& cameraSize);
    void _drawSprites(SpriteRun run);
    void _buildRefractionGrid(const Vorlane::Vector2& cameraPosition, const Vorlane::Vector2& cameraSize,
                              unsigned char grey);
    void _drawRefractionGrid();
    void _showLargeTarget(const Vorlane::Vector2& cameraPosition, const Vorlane::Vector2& cameraSize,
                          bool threshold);
    // The GPU quality the drawing follows: the platform's, or 64 while no large target exists.
    int _drawQuality() const;

    RenderTarget mLargeTarget;
    RenderTarget mSmallTarget;
    std::vector<Vorlane::PositionTextureColorVert> mRefractionVertices;
    std::unique_ptr<Vorlane::PositionTextureColorVert[]> mVertexStore;
    int mMainCounts[2][CascadoriaConstants::FT_Size] = {};
    int mSecondCounts[2][CascadoriaConstants::FT_Size] = {};
    unsigned int mVertexBuffers[2] = {0, 0};
    // Whether the buffer has its storage yet: given on its first upload, as nothing is drawn
    // from it before that, not with every level.
    bool mVertexStorage[2] = {false, false};
    Vorlane::VertexArraysObject mVertexArrays[2];
    int mWriteBuffer = 0;
    int mDrawBuffer = 1;
    bool mMapFailureLogged = false;

    // ---- The simulation -----------------------------------------------------------------------

    Fluid& _fluid(int fluidType) { return mFluids[static_cast<size_t>(fluidType)]; }
    Vorlane::FluidParticle& _particle(const ParticleDescription& particleDesc);

    void _registerTweakables();
    // How many contact records one step can make in all, whatever its behaviours.
    size_t _mostContactsPerStep() const;
    // Lays the neighbour grid over the bounds for the current H: geometry, fresh cell lists,
    // neighbour lists, and every particle unfiled. The grid radius becomes H.
    void _rebuildGrids();
    void _fillNeighborGrid();

    // Inline: filing and the density pass ask it for every particle.
    bool _isFiled(const Vorlane::FluidParticle& particle) const {
        return particle.gridCell >= 0 && particle.gridCell < mParticleGrid->getNumCells();
    }
    std::vector<ParticleDescription>& _cellList(int cellIndex);
    // Cell lists take their room in classes of MIN_CELL_ROOM handles times a power of two,
    // from the spares before the heap is asked, and give it back when they empty or thin out.
    static size_t _roomOfClass(int roomClass);
    // Spare room of every class for the lists of capacity particles a type, the earlier
    // system's where it has any.
    void _takeCellRoom(Fluids* earlier);
    // The largest class the capacity serves for; -1 below the smallest.
    static int _classHolding(size_t capacity);
    // Room for one more handle.
    void _makeRoom(std::vector<ParticleDescription>& list);
    void _shrinkRoom(std::vector<ParticleDescription>& list);
    // The list takes the room with its handles; the room it had becomes a spare.
    void _moveIntoRoom(std::vector<ParticleDescription>& list, std::vector<ParticleDescription>& room);
    // An empty list gives its room to the spares.
    void _spareRoomOf(std::vector<ParticleDescription>& list);
    // Both keep the cell list that the step is scanning valid for its scan.
    void _removeHandlesFromCell(int cellIndex, const ParticleDescription& particleDesc);
    void _insertHandleAtFront(int cellIndex, const ParticleDescription& particleDesc);
    void _appendHandle(int cellIndex, const ParticleDescription& particleDesc);

    // Takes where each type's particles lie, and room for their step values.
    void _takeParticleArrays();
    // A particle of the current step, with the handle checked as _particle checks it.
    Vorlane::FluidParticle& _stepParticle(const ParticleDescription& particleDesc) {
        return mStepParticles[_checkedType(particleDesc)][particleDesc.mParticleIndex];
    }
    // Where the particle's step values lie in mStepPositions and mStepBodies.
    size_t _stepSlot(const ParticleDescription& particleDesc) const {
        return _checkedType(particleDesc) * static_cast<size_t>(mStepStride) +
               static_cast<size_t>(particleDesc.mParticleIndex);
    }
    size_t _checkedType(const ParticleDescription& particleDesc) const {
        VORLANE_ASSERT(0 <= particleDesc.mFluidType && particleDesc.mFluidType < (int)CascadoriaConstants::FT_Size);
        const size_t type = static_cast<size_t>(particleDesc.mFluidType);
        VORLANE_ASSERT((unsigned int)particleDesc.mParticleIndex < (unsigned int)mStepCounts[type]);
        return type;
    }
    // Copies the records of slots [from, to) of the type into the step values.
    void _loadStepSlots(int fluidType, int from, int to);
    void _loadStepSlot(size_t slot, const Vorlane::FluidParticle& particle, float viscosityWet, float viscosityRange);
    void _storeStepSlot(const ParticleDescription& particleDesc);

    // Where the neighbour scan reads the handles of a column of neighbour cells: the cell
    // of the strip's index and those above and below it inside the grid, in the order of
    // the neighbour lists, their handles one after the other. A particle's neighbourhood is
    // the strips of its own cell and of the cells left and right of it. Packed the first
    // time the density pass reaches the strip, and again after one of its lists changed.
    struct PackedStrip {
        unsigned int stamp = 0;
        // Equal to mPackStamp once one of the strip's lists changed in this pass.
        unsigned int changed = 0;
        unsigned int begin = 0;
        unsigned int count = 0;
        unsigned int cells = 0;
        unsigned int cell[3] = {};
        // Where each cell's handles start in the strip; the entries past the last cell
        // hold the count.
        unsigned int start[4] = {};
    };
    const PackedStrip& _packedStrip(unsigned int cellIndex) {
        const PackedStrip& packed = mPackedStrips[cellIndex];
        if (packed.stamp == mPackStamp) {
            return packed;
        }
        return mCellsPackedStamp == mPackStamp && packed.changed != mPackStamp ? _stripOfPackedCells(cellIndex)
                                                                                 : _packStrip(cellIndex);
    }
    const PackedStrip& _packStrip(unsigned int cellIndex);
    // Packs the handles of the cell's list from the given entry on; gives the entry after them.
    size_t _packList(const std::vector<ParticleDescription>& list, unsigned int cell, size_t to);
    // Every cell's handles packed once, column after column and each column from top to
    // bottom, so that a strip is one run of them.
    void _packAllCells();
    const PackedStrip& _stripOfPackedCells(unsigned int cellIndex);
    // The strips that hold the cell no longer match its list.
    void _cellChanged(int cellIndex) {
        const int columns = mParticleGrid->getXNumDiv();
        _stripChanged(cellIndex);
        if (cellIndex >= columns) {
            _stripChanged(cellIndex - columns);
        }
        if (cellIndex + columns < mParticleGrid->getNumCells()) {
            _stripChanged(cellIndex + columns);
        }
    }
    void _stripChanged(int cellIndex) {
        ++mCellChanges;
        PackedStrip& strip = mPackedStrips[static_cast<size_t>(cellIndex)];
        strip.stamp = 0;
        strip.changed = mPackStamp;
    }
    // No packed strip matches any more.
    void _unpackAllStrips();

    // The step, in its order.
    void _fileParticles();
    void _accumulateDensities();
    // False when the pair buffer is full, which ends the density pass.
    bool _scanNeighbours(int fluidType, int particleIndex);
    // Where a particle's scan of its three strips stands: the cell and position it started
    // from (boiling may take both from the particle), the strip it is in and, once a
    // contact changed a list, the part of that strip still to walk; its sums so far.
    struct NeighbourWalk {
        int home = 0;
        Vorlane::Vector2 position;
        int side = -1;
        bool resumed = false;
        size_t from = 0;
        size_t to = 0;
        size_t then = 0;
        float density = 0.0f;
        float nearDensity = 0.0f;
        bool collided = false;
    };
    bool _walkNeighbours(const ParticleDescription& self, NeighbourWalk& walk);
    // Records the pair of the scanned particle with a neighbour into the pair buffer, which
    // has room, and adds to both densities; the arrays and the count are the step's own or
    // the walk's copies of them.
    struct StepPair;
    struct StepBody;
    static void _recordPair(StepPair* pairs, StepBody* bodies, size_t selfSlot, size_t slot,
                            const Vorlane::Vector2& direction, float distance, float q, float& density,
                            float& nearDensity, unsigned int& pairCount);
    // Which neighbours of another type, or of its own, a particle touches in a step; laid
    // out from the fluid table and the behaviours registered.
    enum TouchRule : unsigned char { TOUCH_NEVER, TOUCH_WHEN_CLOSE, TOUCH_ALWAYS };
    void _layOutTouchRules();
    // Whether the pack of all cells stands for the cell lists as they are: every entry a
    // live particle filed in the entry's cell, none twice, every filed particle in it, and
    // one kernel radius for the live types.
    bool _packHoldsEveryParticleOnce();
    // Every pair of the pack, found cell by cell, each once, into mFoundPairs in the order
    // of the walk; false when there are more than the pair buffer or mFoundPairs has room for.
    bool _findPairsByCells();
    // The density pass over the pack of all cells, particle by particle in the scan's order,
    // over the pairs found at once or each particle's neighbours gathered from its three
    // strips a batch at a time. False when the pair buffer filled; otherwise the particle
    // from which the scan must go on (FT_Size when none), since a contact that changed a
    // list hands the pass to the scan.
    bool _walkFoundPairs(int& fluidType, int& particleIndex);
    bool _walkGatheredPairs(int& fluidType, int& particleIndex);
    // What the pack walk carries from particle to particle: the pair count, what tells it
    // that a contact changed a list, and the pull of gravity.
    struct PackWalk {
        unsigned int pairCount = 0;
        unsigned int changes = 0;
        unsigned int stamp = 0;
        Vorlane::Vector2 pull;
        // Entry a * FT_Size + b: a particle of type a touches one of type b closer than this.
        float touchBelow[CascadoriaConstants::FT_Size * CascadoriaConstants::FT_Size] = {};
        // No contact of the step can boil a particle, so none changes a list.
        bool boilFree = false;
    };
    PackWalk _startPackWalk() const;
    // The walk over found pairs where nothing can boil: every particle's pairs one after the
    // other, its contacts after them.
    void _walkFoundPairsBoilFree(PackWalk& walk);
    bool _nothingCanBoil() const;
    enum WalkOutcome { WALK_ON, WALK_FULL, WALK_HANDED_OVER };
    // One particle's neighbours [begin, end), then [moreBegin, moreEnd) of the second run,
    // walked as its scan meets them: pairs, contacts, and the hand-over to the scan when a
    // contact changed a list. Where nothing can boil, the contacts follow the pairs; where
    // the pairs found all fit the buffer, no test of the cap is needed.
    template <bool BoilFree, bool Capped, typename Neighbours, typename MoreNeighbours>
    WalkOutcome _walkParticle(PackWalk& walk, const ParticleDescription& self, size_t selfSlot, int home,
                              const Neighbours& neighbours, size_t begin, size_t end, const MoreNeighbours& more,
                              size_t moreBegin, size_t moreEnd);
    // Where nothing can boil, the walked particle's contacts after its pairs, in their order,
    // from the touch list: apart from the walk, since few particles have any.
    template <typename Neighbours, typename MoreNeighbours>
    __attribute__((noinline)) void _touchAfterWalk(const PackWalk& walk, const ParticleDescription& self,
                                                   size_t selfSlot, int home, const Neighbours& neighbours,
                                                   const MoreNeighbours& more, size_t touchCount, float density,
                                                   float nearDensity);
    // A neighbour whose touch rule lets the walked particle touch it: the contact as the
    // particle's scan meets it, its boiling, and, when that changed a list, the hand-over
    // to the scan with the particle's sums so far. Apart from the walk, which seldom comes
    // here, so that its loop keeps its registers. A contact that no behaviour records has
    // traded its heat in the walk already and comes here only to boil.
    __attribute__((noinline)) WalkOutcome _touchInPackWalk(const PackWalk& walk, const ParticleDescription& self,
                                                           size_t selfSlot, size_t entry, int home,
                                                           Vorlane::Vector2 position, Vorlane::Vector2 direction,
                                                           float distance, float density, float nearDensity,
                                                           bool& collided, bool heatTraded);
    // The live particles from the cursor on, in the scan's order, into mBatch with their
    // neighbours and pair values in mHits, until the batch holds BATCH_PARTICLES or
    // BATCH_HITS neighbours, or one more than the pairs the buffer has left after the
    // given count; the cursor moves past the last one. Gathering a few particles at once
    // keeps the wide kernels' blocks full. Gives the batch's size.
    size_t _gatherBatch(int& fluidType, int& particleIndex, unsigned int pairCount);
    // Offsets into pair values in place, in room for the last wide block.
    void _pairValues(float* xs, float* ys, float* distances, float* qs, size_t count) const;
    // A contact of the scanned particle with a neighbour, as the scan tells them: its
    // record, heat and boiling.
    void _touch(const ParticleDescription& self, const ParticleDescription& other, const Vorlane::Vector2& position,
                const Vorlane::Vector2& direction, float distance, bool& collided);
    // The touch in two: the record and the heat exchange, true when either particle has
    // reached its boiling point; then the boiling.
    bool _recordContact(const ParticleDescription& self, const ParticleDescription& other,
                        const Vorlane::Vector2& position, const Vorlane::Vector2& direction, float distance,
                        bool& collided);
    void _boilTouched(const ParticleDescription& self, const ParticleDescription& other);
    void _boilIfHot(const ParticleDescription& particleDesc);
    void _applyPressure();
    void _applyViscosity(float dt);
    // Writes the step values of every loaded slot back into the records, then removes the
    // strays and dries the particles. Where no contact is to be delivered and no set calls
    // back after its update, the same pass sizes every slot and integrates each particle
    // that stays, and gives true: the contacts, which may change any particle, come between
    // them otherwise.
    bool _storeStepSlotsRemoveOrphansAndDry(float dt);
    bool _contactsToDeliver() const;
    void _deliverContacts();
    // The sets' Verlet steps and the sizes, unless the store did both.
    void _integrate(float dt, bool integrated);
    Vorlane::Vector2 _sizeOfDensity(const CascadoriaConstants::FluidDescription& description, float density) const;
    void _applyCustomDamping();

    // Marks the target type used and gives the particle to move, or null when it is no
    // longer live: a particle removed earlier in the same step must not come back as a new one.
    Vorlane::FluidParticle* _conversionSource(int fluidType, const ParticleDescription& particleDesc);

    // Adds the particle's copy to the type, its previous position and velocity given;
    // -1 when the type is full.
    int _addCopy(int fluidType, const Vorlane::FluidParticle& source, const Vorlane::Vector2& previousPosition,
                 const Vorlane::Vector2& velocity);
    // Scales the particle's motion by the damping; gives its damped previous position.
    static Vorlane::Vector2 _dampMotion(Vorlane::FluidParticle& particle, float damping);

    std::vector<Fluid> mFluids;
    Vorlane::Vector2 mAccelerometer;
    int mCapacity;
    // A pair as the passes over the pairs read it: the step slots of its two particles and
    // what FluidPair holds of their offset. The density pass walks the particles in (type,
    // index) order, so the pairs come sorted by first slot, and each first type's pairs
    // are one run; getPair makes the handles and constants from the slots.
    struct StepPair {
        unsigned int first;
        unsigned int second;
        float x;
        float y;
        float distance;
        float q;
    };
    std::array<StepPair, PAIR_BUFFER_SIZE> mPairs;
    // The pressure constants of each type's pairs in the last step, and the slot stride the
    // pairs' slots were counted in.
    struct PairConstants {
        float stiffness = 0.0f;
        float nearStiffness = 0.0f;
        float restDensity = 0.0f;
    };
    std::array<PairConstants, CascadoriaConstants::FT_Size> mPairConstants{};
    int mPairStride = 0;
    // The handles of a pair's particles, from a slot counted in mPairStride.
    ParticleDescription _pairHandle(unsigned int slot, int isLive) const {
        const int stride = mPairStride;
        return ParticleDescription(static_cast<int>(slot) / stride, static_cast<int>(slot) % stride, isLive);
    }
    // Each slot of the pairs' stride: its particle record, or null past its type's records,
    // for the constraints, which follow a pair's slots straight to its particles. Laid out
    // again when a type's records or the stride change.
    std::vector<Vorlane::FluidParticle*> mSlotRecords;
    std::array<Vorlane::FluidParticle*, CascadoriaConstants::FT_Size> mSlotRecordsOf{};
    int mSlotRecordsStride = 0;
    void _layOutSlotRecords();
    unsigned int mPairCount;
    bool mPairBufferFull;
    // The cell list the density pass is walking: handles removed from it or put before the
    // cursor move the cursor with them, so that no listed handle is skipped or seen twice.
    // Handles appended during the walk lie beyond its end and wait for the next step.
    struct CellScan {
        int cell = -1;
        size_t next = 0;
        size_t end = 0;
    };
    CellScan mScan;
    // Handed to the contact callbacks; it keeps its room from step to step.
    FluidCollisionCallbackParameters mContactParameters;
    // Each type's particle records and slot count, taken at the start of a step.
    std::array<Vorlane::FluidParticle*, CascadoriaConstants::FT_Size> mStepParticles;
    std::array<int, CascadoriaConstants::FT_Size> mStepCounts;
    // What the passes over pairs read and write of a particle, packed together instead of
    // spread over its record: the density pass, pressure and viscosity work on these, and
    // the records get them back before anything else may read them.
    struct StepBody {
        Vorlane::Vector2 velocity;
        Vorlane::Vector2 force;
        float density;
        float nearDensity;
        float mass;
        // The type's viscosity blended by the particle's dryness.
        float viscosity;

        // Gravity's share of the force; every walk of the density pass adds it alike.
        void fall(const Vorlane::Vector2& pull, float gravityScale) { force += pull * mass * gravityScale; }
        // A pair's share of both particles' densities, this one the other's: the walked
        // one's sums are given.
        void addPairDensities(float q, float& walkedDensity, float& walkedNearDensity) {
            const float q2 = q * q;
            const float q3 = q2 * q;
            walkedDensity += q2;
            density += q2;
            walkedNearDensity += q3;
            nearDensity += q3;
        }
    };
    // Type after type, mStepStride slots each; the slots [0, mStepBounds[type]) are loaded.
    // The positions, as filed, are apart from the rest: the neighbour scan reads only them
    // for the particles it does not pair.
    std::vector<Vorlane::Vector2> mStepPositions;
    // Each loaded slot's cell as filed while it is live, else UNFILED, and how many filing
    // filed: the pack's check reads them instead of the records.
    std::vector<int> mStepCells;
    size_t mFiledCount = 0;
    // The cell of each of a type's loaded slots, for the filing.
    std::vector<GridCell> mFilingCells;
    // Each step slot's fluid type, for the stride it was laid out for.
    std::vector<unsigned char> mTypeOfSlot;
    int mTypeOfSlotStride = 0;
    std::vector<StepBody> mStepBodies;
    // Each loaded slot's temperature: the contacts trade heat here, not in the records,
    // which get it back with the sums, and before a boiling reads them.
    std::vector<float> mStepHeats;
    std::array<int, CascadoriaConstants::FT_Size> mStepBounds;
    int mStepStride;
    // The packed strips of the density pass, one per grid cell, and what they hold one
    // handle after the other: position, step slot and the handle. A strip is current while
    // its stamp equals mPackStamp; the room holds every particle the types have room for,
    // three times.
    std::vector<PackedStrip> mPackedStrips;
    std::vector<float> mPackedX;
    std::vector<float> mPackedY;
    std::vector<int> mPackedSlots;
    std::vector<ParticleDescription> mPackedHandles;
    size_t mPackedFill;
    unsigned int mPackStamp;
    static constexpr size_t FOUND_PAIRS_PER_PARTICLE = 8;
    FoundPairs mFoundPairs;
    NeighbourHits mHits;
    // A particle of the batch that the pack walk gathered, and where its neighbours lie in
    // mHits; an unfiled one has none.
    struct BatchEntry {
        int fluidType = 0;
        int particleIndex = 0;
        unsigned int slot = 0;
        // Its cell, or UNFILED.
        int home = UNFILED;
        unsigned int hitsBegin = 0;
        unsigned int hitsEnd = 0;
    };
    // The walked particle's neighbours in reach of a contact, by their place in its runs;
    // those of the second run have the top bit set.
    std::vector<unsigned int> mTouchCandidates;
    static constexpr unsigned int LATER_RUN = 0x80000000u;
    static constexpr size_t BATCH_PARTICLES = 64;
    static constexpr size_t BATCH_HITS = 256;
    std::array<BatchEntry, BATCH_PARTICLES> mBatch;
    // Each type's highest live index (-1 for none), for the batches.
    std::array<int, CascadoriaConstants::FT_Size> mWalkHighest{};
    // Each grid cell's column and row, which the step would otherwise divide for.
    std::vector<unsigned int> mColumnOfCell;
    std::vector<unsigned int> mRowOfCell;
    // Each entry's cell in the pack of all cells.
    std::vector<unsigned int> mPackedCell;
    // Entry a * FT_Size + b: how a particle of type a touches one of type b.
    std::array<TouchRule, CascadoriaConstants::FT_Size * CascadoriaConstants::FT_Size> mTouchRules{};
    // What a contact of a particle of type a with one of type b does, laid out with the rules.
    struct ContactRule {
        float heatRate = 0.0f;
        // The boiling temperatures of the particle's type and of the other's.
        float boilTemperature = 0.0f;
        float otherBoilTemperature = 0.0f;
        bool tradesHeat = false;
        bool withSelf = false;
        // A behaviour records the contact.
        bool recorded = false;
    };
    // The heat a contact trades between the two temperatures; true when either has reached
    // its boiling point.
    static bool _tradeHeat(const ContactRule& rule, float& selfHeat, float& otherHeat) {
        const float exchange = rule.heatRate * (otherHeat - selfHeat);
        selfHeat += exchange;
        otherHeat -= exchange;
        return selfHeat >= rule.boilTemperature || otherHeat >= rule.otherBoilTemperature;
    }
    std::array<ContactRule, CascadoriaConstants::FT_Size * CascadoriaConstants::FT_Size> mContactRules{};
    // Counts changes of the cell lists, so that the found pairs know when they are stale.
    unsigned int mCellChanges = 0;
    // Where each cell's handles start in the pack of all cells, in the pack's order of the
    // cells, and where the last one ends; valid while mCellsPackedStamp equals mPackStamp.
    std::vector<unsigned int> mPackedCellBegin;
    unsigned int mCellsPackedStamp;
    // The room no cell list holds, by class: made at construction for as many lists as the
    // particles can fill, it passes from list to list as the fluid moves.
    static constexpr int ROOM_CLASSES = 9;
    std::array<std::vector<std::vector<ParticleDescription>>, ROOM_CLASSES> mSpareCellRoom;
    // Registration order, which is the order of the contact callbacks.
    std::vector<std::unique_ptr<CollisionBehavior>> mCollisionBehaviors;
    // Record room of an earlier system's behaviours, for the behaviours added to this one.
    std::vector<std::vector<FluidCollisionRecord>> mSpareRecordRoom;
    // Entry a * FT_Size + b for fluid types a and b.
    std::array<CollisionBehavior*, CascadoriaConstants::FT_Size * CascadoriaConstants::FT_Size> mCollisionBehaviorTable;
    Vorlane::CallbackPtr mDrawBackgroundCallback;
    Vorlane::CallbackPtr mDrawRefractionColorCallback;
    Vorlane::CallbackPtr mDrawRefractionAlphaCallback;
    Vorlane::AABB mBounds;
    std::unique_ptr<Grid> mGrid;
    std::unique_ptr<IndexGrid<NeighborList>> mNeighborGrid;
    std::unique_ptr<IndexGrid<std::vector<ParticleDescription>>> mParticleGrid;
    std::vector<CustomParticleDamping> mCustomDampingList;
    Vorlane::Vector2 mGravity;
    float mCollisionDistance;
    // The H the grids were last laid out for; a tweak of H makes the step lay them out again.
    float mGridRadius;
    float mH;
    float mHSqr;
    float mConstraintDistanceSqr;
    float mConstraintDistance;
    float mSizeDensityMin;
    float mSizeDensityMax;
    bool mAllowMotionBlur;
};

}  // namespace Cascadoria
