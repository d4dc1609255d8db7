#include "Fluids.h"

#include "Utilities/Assert.h"
#include "Utilities/Logger.h"
#include "Utilities/ValueTweaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

using Vorlane::AABB;
using Vorlane::FluidParticle;
using Vorlane::FluidParticleSet;
using Vorlane::Logger;
using Vorlane::ValueTweaker;
using Vorlane::Vector2;

namespace Cascadoria {

using CascadoriaConstants::FT_Size;

namespace {

// Steam drifts; the other fluids keep the particle set's own damping.
const float STEAM_DAMPING = 0.01f;

// Handles a cell list has room for once it holds any: about what a cell of settled fluid
// holds, so that lists rarely grow while the fluid moves.
const size_t MIN_CELL_ROOM = 8;

// Far beyond any level (5120 world units at the usual H); it keeps a broken bounds record
// from asking for more cells than memory holds.
const int MAX_CELLS_PER_AXIS = 2048;

// One axis of the neighbour grid: how many cells, and the extent they cover. Bounds
// narrower than one cell, or no number at all, get one cell of the radius, so that every
// cell lookup still has a grid to land in.
int cellsAlong(const char* axis, float extent, float radius, float& coveredExtent) {
    if (!std::isfinite(extent) || extent < radius) {
        Logger::printf("KDR", Logger::ERROR,
                       "Fluids: level bounds %g %s hold no neighbour cell of %g; using one cell\n",
                       static_cast<double>(extent), axis, static_cast<double>(radius));
        coveredExtent = radius;
        return 1;
    }
    coveredExtent = extent;
    const float cells = std::floor(extent / radius);
    if (cells > static_cast<float>(MAX_CELLS_PER_AXIS)) {
        Logger::printf("KDR", Logger::ERROR, "Fluids: level bounds %g %s need %g neighbour cells; using %d\n",
                       static_cast<double>(extent), axis, static_cast<double>(cells), MAX_CELLS_PER_AXIS);
        return MAX_CELLS_PER_AXIS;
    }
    return static_cast<int>(cells);
}

// One of owner's buffers as count zeroed entries: the earlier owner's when it has that many,
// so that no room is asked for and the zeroing is one pass over the bytes.
template <typename Owner, typename T>
void takeZeroed(Owner& owner, Owner* earlier, std::vector<T> Owner::*field, size_t count) {
    static_assert(std::is_trivially_copyable<T>::value, "zeroed bytes must make a fresh entry");
    std::vector<T>& buffer = owner.*field;
    if (earlier && (earlier->*field).size() == count) {
        buffer.swap(earlier->*field);
        std::memset(static_cast<void*>(buffer.data()), 0, count * sizeof(T));
    } else {
        buffer.assign(count, T());
    }
}

}  // namespace

Fluids::CollisionBehavior::CollisionBehavior(FluidCollisionBehavior behavior, int firstFluid, int secondFluid, bool)
    : mBehavior(behavior), mFirstFluid(firstFluid), mSecondFluid(secondFluid) {
    // The step fills the records every step; reserving keeps it from allocating.
    mRecords.reserve(CascadoriaConstants::DEFAULT_COLLISION_RECORD_AMOUNT);
}

Fluids::Fluids(int capacity, const AABB& bounds) : Fluids(capacity, bounds, nullptr) {}

Fluids::Fluids(int capacity, const AABB& bounds, Fluids& earlier) : Fluids(capacity, bounds, &earlier) {}

Fluids::Fluids(int capacity, const AABB& bounds, Fluids* earlier)
    : mFluids(FT_Size),
      mAccelerometer(0.0f, -1.0f),
      mCapacity(capacity),
      mPairs(),
      mPairCount(0),
      mPairBufferFull(false),
      mStepParticles(),
      mStepCounts(),
      mStepBounds(),
      mStepStride(0),
      mPackedFill(0),
      mPackStamp(1),
      mCellsPackedStamp(0),
      mCollisionBehaviorTable(),
      mBounds(bounds),
      mGravity(CascadoriaConstants::GRAVITY),
      mCollisionDistance(CascadoriaConstants::COLLISION_DISTANCE),
      mGridRadius(0.0f),
      mH(CascadoriaConstants::H_DISTANCE),
      mHSqr(CascadoriaConstants::H_DISTANCE_SQR),
      mConstraintDistanceSqr(0.0f),
      mConstraintDistance(0.0f),
      mSizeDensityMin(0.0f),
      mSizeDensityMax(1.0f),
      mAllowMotionBlur(true) {
    VORLANE_ASSERT(0 <= capacity && capacity <= CascadoriaConstants::NUM_PARTICLES);
    // Room sized for another capacity would not be the room this one makes.
    if (earlier && earlier->mCapacity != capacity) {
        earlier = nullptr;
    }
    _registerTweakables();
    mConstraintDistance = mH * CascadoriaConstants::CONSTRAINT_DISTANCE_FACTOR;
    mConstraintDistanceSqr = mConstraintDistance * mConstraintDistance;

    for (int type = 0; type < FT_Size; ++type) {
        Fluid& fluid = _fluid(type);
        fluid.particles.reset(new FluidParticleSet());
        fluid.particles->initParticles(static_cast<unsigned int>(capacity));
        if (type == CascadoriaConstants::FT_Steam) {
            fluid.particles->setParticleDamping(STEAM_DAMPING);
        }
        fluid.description = CascadoriaConstants::FluidDescriptions[type];
        fluid.used = false;
    }
    mCollisionBehaviorTable.fill(nullptr);
    _layOutTouchRules();
    if (earlier) {
        mContactParameters.records.swap(earlier->mContactParameters.records);
        mContactParameters.records.clear();
    }
    mContactParameters.records.reserve(_mostContactsPerStep());
    // Every particle the types have room for stands in three strips; seven more entries let
    // the scan read eight at a time from the last one.
    const size_t packedRoom = static_cast<size_t>(capacity) * FT_Size * 3 + 7;
    for (auto field : {&Fluids::mPackedX, &Fluids::mPackedY}) {
        takeZeroed(*this, earlier, field, packedRoom);
    }
    takeZeroed(*this, earlier, &Fluids::mPackedSlots, packedRoom);
    takeZeroed(*this, earlier, &Fluids::mPackedHandles, packedRoom);
    takeZeroed(*this, earlier, &Fluids::mPackedCell, packedRoom);
    // Room for as many pairs as a settled fluid has, with the spare entries of the last
    // wide block; a fuller step gathers each particle's neighbours in batches instead, and
    // a particle's neighbours are at most the whole pack of all cells, which holds each
    // particle once when the density pass walks it.
    const size_t slots = static_cast<size_t>(capacity) * FT_Size;
    const size_t pairRoom = slots * FOUND_PAIRS_PER_PARTICLE + 8;
    FoundPairs* earlierPairs = earlier ? &earlier->mFoundPairs : nullptr;
    for (FoundPairValues FoundPairs::*values : {&FoundPairs::own, &FoundPairs::later, &FoundPairs::sortedLater}) {
        FoundPairValues* earlierValues = earlierPairs ? &(earlierPairs->*values) : nullptr;
        takeZeroed(mFoundPairs.*values, earlierValues, &FoundPairValues::other, pairRoom);
        for (auto field : {&FoundPairValues::x, &FoundPairValues::y, &FoundPairValues::distance, &FoundPairValues::q}) {
            takeZeroed(mFoundPairs.*values, earlierValues, field, pairRoom);
        }
    }
    takeZeroed(mFoundPairs, earlierPairs, &FoundPairs::laterSelf, pairRoom);
    for (auto field : {&FoundPairs::ownBegin, &FoundPairs::ownEnd}) {
        takeZeroed(mFoundPairs, earlierPairs, field, slots);
    }
    takeZeroed(mFoundPairs, earlierPairs, &FoundPairs::slotEnd, slots + 1);
    takeZeroed(mFoundPairs, earlierPairs, &FoundPairs::seen, slots);
    takeZeroed(mFoundPairs, earlierPairs, &FoundPairs::entryOfSlot, slots);
    // A particle's neighbours are at most the pack of all cells, or its three strips.
    takeZeroed(*this, earlier, &Fluids::mTouchCandidates, packedRoom);
    // The step lays out every slot's type for its stride, in this room.
    mTypeOfSlot.reserve(slots);
    const size_t hitRoom = BATCH_HITS + slots + 8;
    NeighbourHits* earlierHits = earlier ? &earlier->mHits : nullptr;
    takeZeroed(mHits, earlierHits, &NeighbourHits::slot, hitRoom);
    for (auto field : {&NeighbourHits::x, &NeighbourHits::y, &NeighbourHits::distance, &NeighbourHits::q}) {
        takeZeroed(mHits, earlierHits, field, hitRoom);
    }
    _takeCellRoom(earlier);
    if (earlier) {
        mSpareRecordRoom.swap(earlier->mSpareRecordRoom);
        for (std::unique_ptr<CollisionBehavior>& behavior : earlier->mCollisionBehaviors) {
            mSpareRecordRoom.push_back(std::move(behavior->getRecords()));
        }
    }
    // Room for the step's values now, so that the first step allocates no more than later ones.
    _takeParticleArrays();
    _rebuildGrids();
    _setupRenderTextureBuffer();
    _setupVertexBuffers();
}

Fluids::~Fluids() {
    ValueTweaker::removeMappingsForOwner(this);
    _deleteGraphicsNames();
}

void Fluids::_registerTweakables() {
    ValueTweaker::mapTweakableValue("GRAVITY", &mGravity, this);
    ValueTweaker::mapTweakableValue("COLLISION_DISTANCE", &mCollisionDistance, this);
    ValueTweaker::mapTweakableValue("H_DISTANCE", &mH, this);
    ValueTweaker::mapTweakableValue("H_DISTANCE_SQR", &mHSqr, this);
    ValueTweaker::mapTweakableValue("PARTICLE_SIZE_DENSITY_MIN", &mSizeDensityMin, this);
    ValueTweaker::mapTweakableValue("PARTICLE_SIZE_DENSITY_MAX", &mSizeDensityMax, this);
}

void Fluids::_rebuildGrids() {
    // The step divides by H as well: a value that cannot size the grid is refused for both.
    if (!std::isfinite(mH) || mH <= 0.0f) {
        Logger::printf("KDR", Logger::ERROR, "Fluids: H %g cannot size the neighbour grid; using %g\n",
                       static_cast<double>(mH), static_cast<double>(CascadoriaConstants::H_DISTANCE));
        mH = CascadoriaConstants::H_DISTANCE;
    }
    const float radius = mH;
    float width = 0.0f;
    float height = 0.0f;
    const int columns = cellsAlong("wide", std::fabs(mBounds.max.x - mBounds.min.x), radius, width);
    const int rows = cellsAlong("high", std::fabs(mBounds.max.y - mBounds.min.y), radius, height);
    const Vector2 origin(mBounds.min.x, mBounds.max.y);

    if (mParticleGrid) {
        // The lists go; their room stays for the new ones.
        for (int cell = 0; cell < mParticleGrid->getNumCells(); ++cell) {
            std::vector<ParticleDescription>& list = _cellList(cell);
            list.clear();
            _spareRoomOf(list);
        }
    }
    if (!mGrid) {
        mGrid.reset(new Grid(origin, width, -height, columns, rows));
        mNeighborGrid.reset(new IndexGrid<NeighborList>(columns, rows));
        mParticleGrid.reset(new IndexGrid<std::vector<ParticleDescription>>(columns, rows));
    } else {
        mGrid->setGridResolution(origin, width, -height, columns, rows);
        mNeighborGrid->resize(columns, rows);
        mParticleGrid->resize(columns, rows);
    }
    _fillNeighborGrid();
    mPackedStrips.assign(static_cast<size_t>(mParticleGrid->getNumCells()), PackedStrip());
    mPackedCellBegin.assign(static_cast<size_t>(mParticleGrid->getNumCells()) + 1, 0u);
    mColumnOfCell.resize(static_cast<size_t>(mParticleGrid->getNumCells()));
    mRowOfCell.resize(static_cast<size_t>(mParticleGrid->getNumCells()));
    for (size_t cell = 0; cell < mColumnOfCell.size(); ++cell) {
        mColumnOfCell[cell] = static_cast<unsigned int>(cell % static_cast<size_t>(columns));
        mRowOfCell[cell] = static_cast<unsigned int>(cell / static_cast<size_t>(columns));
    }
    mCellsPackedStamp = 0;

    // The cell lists are fresh, so no particle is filed any more.
    for (Fluid& fluid : mFluids) {
        const int count = static_cast<int>(fluid.particles->getNumParticles());
        for (int i = 0; i < count; ++i) {
            fluid.particles->getParticle(i).gridCell = UNFILED;
        }
    }
    mGridRadius = mH;
}

void Fluids::_fillNeighborGrid() {
    const int columns = mGrid->getNumDivWidth();
    const int rows = mGrid->getNumDivHeight();
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y) {
            NeighborList& neighbors = mNeighborGrid->getValueForGridCell(GridCell(x, y));
            neighbors.count = 0;
            for (int i = x - 1; i <= x + 1; ++i) {
                for (int j = y - 1; j <= y + 1; ++j) {
                    if (i < 0 || i >= columns || j < 0 || j >= rows) {
                        continue;
                    }
                    neighbors.cells[neighbors.count++] = static_cast<unsigned int>(i + j * columns);
                }
            }
        }
    }
}

FluidParticle& Fluids::_particle(const ParticleDescription& particleDesc) {
    VORLANE_ASSERT(0 <= particleDesc.mFluidType && particleDesc.mFluidType < (int)CascadoriaConstants::FT_Size);
    return _fluid(particleDesc.mFluidType).particles->getParticle(particleDesc.mParticleIndex);
}

std::vector<ParticleDescription>& Fluids::_cellList(int cellIndex) {
    return mParticleGrid->getValueForIndex(static_cast<unsigned int>(cellIndex));
}

void Fluids::_removeHandlesFromCell(int cellIndex, const ParticleDescription& particleDesc) {
    std::vector<ParticleDescription>& list = _cellList(cellIndex);
    size_t removedBeforeCursor = 0;
    size_t removedBeforeEnd = 0;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != particleDesc) {
            list[kept++] = list[i];
            continue;
        }
        removedBeforeCursor += i < mScan.next ? 1 : 0;
        removedBeforeEnd += i < mScan.end ? 1 : 0;
    }
    if (kept == list.size()) {
        return;
    }
    list.resize(kept);
    _cellChanged(cellIndex);
    if (cellIndex == mScan.cell) {
        mScan.next -= removedBeforeCursor;
        mScan.end -= removedBeforeEnd;
    }
    if (kept == 0) {
        _spareRoomOf(list);
    } else {
        _shrinkRoom(list);
    }
}

void Fluids::_takeCellRoom(Fluids* earlier) {
    if (earlier && earlier->mParticleGrid) {
        // The earlier level's lists give their room back first, as a new grid's lists do.
        for (int cell = 0; cell < earlier->mParticleGrid->getNumCells(); ++cell) {
            std::vector<ParticleDescription>& list = earlier->_cellList(cell);
            list.clear();
            earlier->_spareRoomOf(list);
        }
    }
    // The room of every cell list, taken once: a cell that holds a particle holds room of
    // the smallest class, and only a cell holding more handles than the class below has
    // room for holds room of a larger one. So no cell list asks the heap while no list
    // holds a particle twice, however the fluid moves.
    const size_t particles = static_cast<size_t>(mCapacity) * FT_Size;
    for (int roomClass = 0; roomClass < ROOM_CLASSES; ++roomClass) {
        const size_t lists = roomClass == 0 ? particles : particles / (_roomOfClass(roomClass - 1) + 1);
        const size_t room = _roomOfClass(roomClass);
        std::vector<std::vector<ParticleDescription>>& spares = mSpareCellRoom[static_cast<size_t>(roomClass)];
        if (earlier) {
            // Made for the same capacity, so its spares are at most as many as these.
            spares.swap(earlier->mSpareCellRoom[static_cast<size_t>(roomClass)]);
        }
        spares.reserve(lists);
        while (spares.size() < lists) {
            spares.emplace_back();
            spares.back().reserve(room);
        }
    }
}

size_t Fluids::_roomOfClass(int roomClass) {
    return MIN_CELL_ROOM << roomClass;
}

int Fluids::_classHolding(size_t capacity) {
    int roomClass = -1;
    while (roomClass + 1 < ROOM_CLASSES && _roomOfClass(roomClass + 1) <= capacity) {
        ++roomClass;
    }
    return roomClass;
}

void Fluids::_moveIntoRoom(std::vector<ParticleDescription>& list, std::vector<ParticleDescription>& room) {
    room.assign(list.begin(), list.end());
    list.swap(room);
    room.clear();
    _spareRoomOf(room);
}

void Fluids::_makeRoom(std::vector<ParticleDescription>& list) {
    if (list.size() < list.capacity()) {
        return;
    }
    // Twice the room, which a crowded cell soon needs again.
    const int roomClass = list.capacity() < MIN_CELL_ROOM ? 0 : _classHolding(list.capacity()) + 1;
    std::vector<ParticleDescription> room;
    if (roomClass < ROOM_CLASSES && !mSpareCellRoom[static_cast<size_t>(roomClass)].empty()) {
        room.swap(mSpareCellRoom[static_cast<size_t>(roomClass)].back());
        mSpareCellRoom[static_cast<size_t>(roomClass)].pop_back();
    } else {
        room.reserve(roomClass < ROOM_CLASSES ? _roomOfClass(roomClass) : 2 * list.capacity());
    }
    _moveIntoRoom(list, room);
}

void Fluids::_shrinkRoom(std::vector<ParticleDescription>& list) {
    const int roomClass = _classHolding(list.capacity());
    // A list that fits into half its room gives it back, when half is to be had: room
    // stays with the lists that need it.
    if (roomClass <= 0 || list.size() > _roomOfClass(roomClass - 1)) {
        return;
    }
    std::vector<std::vector<ParticleDescription>>& spares = mSpareCellRoom[static_cast<size_t>(roomClass - 1)];
    if (spares.empty()) {
        return;
    }
    std::vector<ParticleDescription> room;
    room.swap(spares.back());
    spares.pop_back();
    _moveIntoRoom(list, room);
}

void Fluids::_spareRoomOf(std::vector<ParticleDescription>& list) {
    VORLANE_ASSERT(list.empty());
    const int roomClass = _classHolding(list.capacity());
    if (roomClass < 0) {
        return;
    }
    // Beyond the spares' own room a list keeps what it has, so that keeping it costs nothing.
    std::vector<std::vector<ParticleDescription>>& spares = mSpareCellRoom[static_cast<size_t>(roomClass)];
    if (spares.size() < spares.capacity()) {
        spares.emplace_back();
        spares.back().swap(list);
    }
}

void Fluids::_appendHandle(int cellIndex, const ParticleDescription& particleDesc) {
    std::vector<ParticleDescription>& list = _cellList(cellIndex);
    _makeRoom(list);
    list.push_back(particleDesc);
    _cellChanged(cellIndex);
}

void Fluids::_insertHandleAtFront(int cellIndex, const ParticleDescription& particleDesc) {
    std::vector<ParticleDescription>& list = _cellList(cellIndex);
    _makeRoom(list);
    list.insert(list.begin(), particleDesc);
    _cellChanged(cellIndex);
    if (cellIndex == mScan.cell) {
        ++mScan.next;
        ++mScan.end;
    }
}

int Fluids::addParticle(int fluid, float mass, const Vector2& position, float temperature) {
    return addParticle(fluid, mass, position, position, temperature, 0.0f);
}

int Fluids::addParticle(int fluid, float mass, const Vector2& position, const Vector2& previousPosition,
                        float temperature, float dryness) {
    VORLANE_ASSERT(0 <= fluid && fluid < (int)CascadoriaConstants::FT_Size);
    Fluid& target = _fluid(fluid);
    target.used = true;
    int index = -1;
    if (!target.particles->addParticle(mass, position, previousPosition, Vector2(1.0f, 1.0f), Vector2::Zero,
                                       Vector2::Zero, index)) {
        return -1;
    }
    FluidParticle& particle = target.particles->getParticle(index);
    const float size = target.description.sizeAtLowDensity;
    particle.size = Vector2(size, size);
    particle.heatValue = temperature;
    particle.dryness = dryness;
    particle.life = 0.0f;
    // A reused slot still holds the group of its former particle.
    particle.group = 0;
    particle.gridCell = UNFILED;
    return index;
}

void Fluids::removeParticle(const ParticleDescription& particleDesc) {
    FluidParticle& particle = _particle(particleDesc);
    _fluid(particleDesc.mFluidType).particles->removeParticle(particleDesc.mParticleIndex);
    if (_isFiled(particle)) {
        _removeHandlesFromCell(particle.gridCell, particleDesc);
    }
    particle.gridCell = UNFILED;
}

int Fluids::_addCopy(int fluidType, const FluidParticle& source, const Vector2& previousPosition,
                     const Vector2& velocity) {
    Fluid& target = _fluid(fluidType);
    int index = -1;
    if (!target.particles->addParticle(target.description.particleMass, source.position, previousPosition,
                                       source.size, velocity, source.force, index)) {
        return -1;
    }
    FluidParticle& copy = target.particles->getParticle(index);
    copy.heatValue = source.heatValue;
    copy.density = source.density;
    copy.nearDensity = source.nearDensity;
    copy.gridCell = source.gridCell;
    const bool dries = CascadoriaConstants::FluidDescriptions[fluidType].dryingRate > 0.0f;
    copy.dryness = dries ? source.dryness : 0.0f;
    copy.group = 0;
    return index;
}

Vector2 Fluids::_dampMotion(FluidParticle& particle, float damping) {
    const Vector2 motion = particle.oldPosition - particle.position;
    particle.oldPosition = particle.position + motion.fastNormalisedCopy() * (motion.length() * damping);
    return particle.oldPosition;
}

FluidParticle* Fluids::_conversionSource(int fluidType, const ParticleDescription& particleDesc) {
    VORLANE_ASSERT(0 <= fluidType && fluidType < (int)CascadoriaConstants::FT_Size);
    _fluid(fluidType).used = true;
    FluidParticle& source = _particle(particleDesc);
    return source.alive ? &source : nullptr;
}

int Fluids::changeParticleToFluidType(int fluidType, const ParticleDescription& particleDesc) {
    FluidParticle* source = _conversionSource(fluidType, particleDesc);
    if (!source) {
        return -1;
    }
    const int index = _addCopy(fluidType, *source, source->oldPosition, source->velocity);
    if (index >= 0 && _isFiled(*source)) {
        _removeHandlesFromCell(source->gridCell, particleDesc);
        _appendHandle(source->gridCell, ParticleDescription(fluidType, index, 1));
    }
    removeParticle(particleDesc);
    return index;
}

int Fluids::changeParticleToFluidTypeWithDamping(int fluidType, const ParticleDescription& particleDesc,
                                                 float damping) {
    FluidParticle* source = _conversionSource(fluidType, particleDesc);
    if (!source) {
        return -1;
    }
    const Vector2 previous = _dampMotion(*source, damping);
    const int index = _addCopy(fluidType, *source, previous, source->velocity * damping);
    if (index >= 0 && _isFiled(*source)) {
        std::vector<ParticleDescription>& list = _cellList(source->gridCell);
        std::vector<ParticleDescription>::iterator found = std::find(list.begin(), list.end(), particleDesc);
        // The copy takes the cell index, so it must stand in that cell's list either way.
        if (found != list.end()) {
            *found = ParticleDescription(fluidType, index, 1);
            _cellChanged(source->gridCell);
        } else {
            _appendHandle(source->gridCell, ParticleDescription(fluidType, index, 1));
        }
    }
    removeParticle(particleDesc);
    return index;
}

int Fluids::addCloneParticleToFluidWithDamping(int fluidType, const ParticleDescription& particleDesc,
                                               float damping) {
    FluidParticle* source = _conversionSource(fluidType, particleDesc);
    if (!source) {
        return -1;
    }
    const Vector2 previous = _dampMotion(*source, damping);
    const int index = _addCopy(fluidType, *source, previous, source->velocity * damping);
    if (index >= 0 && _isFiled(*source)) {
        _insertHandleAtFront(source->gridCell, ParticleDescription(fluidType, index, 1));
    }
    return index;
}

void Fluids::addParticleToCustomDampingList(const ParticleDescription& particleDesc, float damping, int frames) {
    CustomParticleDamping entry;
    entry.particle = particleDesc;
    entry.damping = damping;
    entry.frames = frames;
    mCustomDampingList.push_back(entry);
}

FluidParticleSet* Fluids::getParticlesForFluid(int fluidType) {
    VORLANE_ASSERT(0 <= fluidType && fluidType < (int)CascadoriaConstants::FT_Size);
    return _fluid(fluidType).particles.get();
}

const CascadoriaConstants::FluidDescription& Fluids::getFluidDescription(int fluidType) const {
    VORLANE_ASSERT(0 <= fluidType && fluidType < (int)CascadoriaConstants::FT_Size);
    return mFluids[static_cast<size_t>(fluidType)].description;
}

std::vector<ParticleDescription>& Fluids::getParticleListForFluidCell(const GridCell& cell) {
    return mParticleGrid->getValueForGridCell(cell);
}

void Fluids::getBoundaryFluidCellsForAABB(const AABB& box, GridCell& minCell, GridCell& maxCell) const {
    const GridCell a = mGrid->getCellForPos(box.min);
    const GridCell b = mGrid->getCellForPos(box.max);
    minCell = GridCell(std::min(a.xDiv, b.xDiv), std::min(a.yDiv, b.yDiv));
    maxCell = GridCell(std::max(a.xDiv, b.xDiv), std::max(a.yDiv, b.yDiv));
}

int Fluids::getNumLiveParticles(int fluid) const {
    VORLANE_ASSERT(0 <= fluid && fluid < CascadoriaConstants::FT_Size);
    const Fluid& entry = mFluids[static_cast<size_t>(fluid)];
    return entry.used ? static_cast<int>(entry.particles->getNumLiveParticles()) : 0;
}

int Fluids::getNumLiveParticlesTotal() const {
    int total = 0;
    for (int type = 0; type < FT_Size; ++type) {
        total += getNumLiveParticles(type);
    }
    return total;
}

void Fluids::addCollisionBehavior(int fluidA, int fluidB, CollisionBehavior* behavior) {
    VORLANE_ASSERT(0 <= fluidA && fluidA < (int)CascadoriaConstants::FT_Size);
    VORLANE_ASSERT(0 <= fluidB && fluidB < (int)CascadoriaConstants::FT_Size);
    VORLANE_ASSERT(behavior != nullptr);
    // Owning one behaviour twice would delete it twice.
    for (const std::unique_ptr<CollisionBehavior>& owned : mCollisionBehaviors) {
        VORLANE_ASSERT(owned.get() != behavior);
    }
    mCollisionBehaviors.emplace_back(behavior);
    // A crowded step then records its contacts without asking the heap.
    std::vector<FluidCollisionRecord>& records = behavior->getRecords();
    if (records.capacity() < _mostContactsPerStep()) {
        if (!mSpareRecordRoom.empty() && mSpareRecordRoom.back().capacity() >= _mostContactsPerStep()) {
            std::vector<FluidCollisionRecord>& room = mSpareRecordRoom.back();
            room.assign(records.begin(), records.end());
            records.swap(room);
            mSpareRecordRoom.pop_back();
        } else {
            records.reserve(_mostContactsPerStep());
        }
    }
    mCollisionBehaviorTable[static_cast<size_t>(fluidA * FT_Size + fluidB)] = behavior;
    mCollisionBehaviorTable[static_cast<size_t>(fluidB * FT_Size + fluidA)] = behavior;
    _layOutTouchRules();
}

size_t Fluids::_mostContactsPerStep() const {
    // Every contact but those of steam with other types is a pair; steam records at most one
    // such contact per particle, since its first sets the particle's collided flag.
    return static_cast<size_t>(PAIR_BUFFER_SIZE) + static_cast<size_t>(mCapacity);
}

Fluids::CollisionBehavior* Fluids::getCollisionBehavior(int fluidA, int fluidB) const {
    VORLANE_ASSERT(0 <= fluidA && fluidA < (int)CascadoriaConstants::FT_Size);
    VORLANE_ASSERT(0 <= fluidB && fluidB < (int)CascadoriaConstants::FT_Size);
    return mCollisionBehaviorTable[static_cast<size_t>(fluidA * FT_Size + fluidB)];
}

}  // namespace Cascadoria
