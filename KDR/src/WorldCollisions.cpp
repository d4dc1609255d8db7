/*
 * Smooths the material grid after a change and resolves fluid particles against it.
 * _calculateCollisionGrid first clears corners, stray cells and narrow passages until the area is
 * stable, then assigns the edge types that the particle code reads. _resolveParticleCollisions
 * takes each live particle through the path test, the level bounds and the cell it ended in, where
 * algae, coal or the ground outline decides what happens to it. Those reactions write back into
 * the grid by growing, clearing or solidifying cells. The ring and path searches at the end supply
 * the nearest matching cell and hand back the start cell when nothing matches.
 */
#include "World.h"
#include "WorldEffects.h"

#include "Fluids.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Math/MathHelpers.h"
#include "Utilities/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// The four convex corners of a region, by the neighbour pattern of the corner cell.
const int kCornerLowerLeftOpen = 104;
const int kCornerUpperLeftOpen = 11;
const int kCornerUpperRightOpen = 22;
const int kCornerLowerRightOpen = 208;

// A mud-like fluid carries this bit in its collision mask: algae does not absorb it.
const unsigned char kNotAbsorbedByAlgae = 2;

const float kAlgaeGrowPitchStep = 0.001f;
const float kOozeOnAlgaePitchStep = 0.05f;

// The puff that rises where a fluid destroys algae or coal.
void addSmokePuff(ParticleSet& debris, const Vector2& p) {
    WorldEffects::add(debris, {1.0f, p, p + Vector2(0.0f, randomRange(-0.225f, -0.15f)), WorldEffects::randomAngle(),
                               WorldEffects::squareSize(2.0f, 4.0f), randomRange(0.6f, 0.7f),
                               WorldEffects::randomSpin(30, 30), 25 + std::rand() % 3, true});
}

}  // namespace

// Reads the grid without a bounds check; _erodeSolidCell guards its reads two cells away with its
// own tests on x and y.
bool World::_isSolidAt(int x, int y) const { return !isOpenMaterial(_materialAt(GridCell(x, y))); }

bool World::_hasNeighbourOf(int x, int y, int material) const {
    const int columns = mMaterialGrid->getXNumDiv();
    const int rows = mMaterialGrid->getYNumDiv();
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= columns || ny >= rows) {
                continue;
            }
            if (_materialAt(GridCell(nx, ny)) == material) {
                return true;
            }
        }
    }
    return false;
}

// Runs in two passes because the edge types depend on the final materials: the first pass may
// still clear cells that were scanned earlier. Both bounds are inclusive and are clamped to the
// grid, so a caller may pass an area that sticks out.
void World::_calculateCollisionGrid(GridCell min, GridCell max) {
    const int columns = mMaterialGrid->getXNumDiv();
    const int rows = mMaterialGrid->getYNumDiv();
    min = GridCell(std::max(min.xDiv, 0), std::max(min.yDiv, 0));
    max = GridCell(std::min(max.xDiv, columns - 1), std::min(max.yDiv, rows - 1));

    // A clearing steps the scan back, so that the neighbourhood is looked at again.
    for (int x = min.xDiv; x <= max.xDiv; ++x) {
        for (int y = min.yDiv; y <= max.yDiv; ++y) {
            const int material = _materialAt(GridCell(x, y));
            if (!isOpenMaterial(material)) {
                _erodeSolidCell(x, y);
            } else if (material == MT_Algae || material == MT_Coal) {
                // A lone dot of algae or coal, with none of its own kind among its eight
                // neighbours, is removed.
                if (!_hasNeighbourOf(x, y, material)) {
                    _clearCell(GridCell(x, y));
                }
            } else {
                _openEmptyCell(x, y, min, max);
            }
        }
    }

    for (int x = min.xDiv; x <= max.xDiv; ++x) {
        for (int y = min.yDiv; y <= max.yDiv; ++y) {
            _assignEdgeTypes(GridCell(x, y));
        }
    }
}

void World::_erodeSolidCell(int& x, int& y) {
    const int columns = mMaterialGrid->getXNumDiv();
    const int rows = mMaterialGrid->getYNumDiv();
    // Cells on the border of the grid are not eroded. This also keeps the reads one cell away, in
    // the 2 x 2 test below, inside the grid.
    if (x <= 0 || y <= 0 || x >= columns - 1 || y >= rows - 1) {
        return;
    }
    const GridCell cell(x, y);
    const int material = _materialAt(cell);
    const int contour = _getGridContourValue(cell);
    bool marked = false;
    if (material == MT_Dirt || _isRock(material)) {
        // A corner is rounded off unless the region reaches no further than two cells along
        // both of its sides.
        if (contour == kCornerLowerLeftOpen && x > 1 && y < rows - 2) {
            marked = _isSolidAt(x - 2, y) || _isSolidAt(x, y + 2);
        } else if (contour == kCornerUpperLeftOpen && x > 1 && y > 1) {
            marked = _isSolidAt(x, y - 2) || _isSolidAt(x - 2, y);
        } else if (contour == kCornerUpperRightOpen && x < columns - 2 && y > 1) {
            marked = _isSolidAt(x + 2, y) || _isSolidAt(x, y - 2);
        } else if (contour == kCornerLowerRightOpen && x < columns - 2 && y < rows - 2) {
            // The cells read lie two steps away along the sides of the corner. For a cell at (5,
            // 5) these are (5, 7) and (7, 5): a block three cells wide has (7, 5) solid and loses
            // its corner, while a 2 x 2 block has both open and is left unmarked.
            marked = _isSolidAt(x, y + 2) || _isSolidAt(x + 2, y);
            // A free 2 x 2 block of dirt goes at once.
            if (material == MT_Dirt && _getGridContourValue(GridCell(x + 1, y)) == kCornerLowerLeftOpen &&
                _getGridContourValue(GridCell(x, y + 1)) == kCornerUpperRightOpen &&
                _getGridContourValue(GridCell(x + 1, y + 1)) == kCornerUpperLeftOpen) {
                _clearCell(GridCell(x, y));
                _clearCell(GridCell(x + 1, y));
                _clearCell(GridCell(x, y + 1));
                _clearCell(GridCell(x + 1, y + 1));
            }
        }
        if (_isRock(material) && _getGridEdgeValue(cell, columns, rows, ConsiderSameRockOutline()) == 0) {
            marked = true;
        }
    }
    // The lookup covers all solid materials, also those the corner tests above pass over. The
    // contour was read at the start, so it still describes the cell as it was before a 2 x 2 block
    // was cleared.
    if (!marked && mContourValues.find(contour) == mContourValues.end()) {
        return;
    }
    _clearCell(cell);
    _stepScanBack(x, y);
}

// The scan loop adds one to y afterwards, so after a clearing at (10, 10) the scan moves to (8, 8)
// and goes on with (8, 9). A coordinate of 0 or 1 stays as it is, which keeps both from going
// negative. The scan may step back past the lower bounds of the area, as clearing a cell changes
// the pattern of neighbours outside it too.
void World::_stepScanBack(int& x, int& y) {
    if (x > 1) {
        x -= 2;
    }
    if (y > 1) {
        y -= 2;
    }
}

// Sorts an empty cell by its open neighbours in the four straight directions, where a neighbour
// beyond the grid counts as closed. No open neighbour means a hole, one means a dead end and two
// opposite ones mean a passage. Two at a corner, or three and more, leave the cell alone. x and y
// are changed only in the case of a hole.
void World::_openEmptyCell(int& x, int& y, const GridCell& min, const GridCell& max) {
    const int columns = mMaterialGrid->getXNumDiv();
    const int rows = mMaterialGrid->getYNumDiv();
    const GridCell cell(x, y);
    auto open = [&](const GridCell& c) { return isOpenMaterial(_materialAt(c)); };

    int openCount = 0;
    Direction last = DirUp;
    bool north = false;
    bool south = false;
    bool west = false;
    bool east = false;
    if (y > 0 && open(GridCell(x, y - 1))) {
        north = true;
        last = DirUp;
        ++openCount;
    }
    if (y < rows - 1 && open(GridCell(x, y + 1))) {
        south = true;
        last = DirDown;
        ++openCount;
    }
    if (x > 0 && open(GridCell(x - 1, y))) {
        west = true;
        last = DirLeft;
        ++openCount;
    }
    if (x < columns - 1 && open(GridCell(x + 1, y))) {
        east = true;
        last = DirRight;
        ++openCount;
    }

    if (openCount == 0) {
        // A one-cell hole in dirt opens to 3 x 3.
        bool cleared = false;
        for (int hx = std::max(x - 1, 0); hx <= std::min(x + 1, columns - 1); ++hx) {
            for (int hy = std::max(y - 1, 0); hy <= std::min(y + 1, rows - 1); ++hy) {
                if (_materialAt(GridCell(hx, hy)) == MT_Dirt) {
                    _clearCell(GridCell(hx, hy));
                    cleared = true;
                }
            }
        }
        // Without dirt around it the hole stays. Stepping back here regardless would bring the
        // scan to the same hole again and again.
        if (cleared) {
            _stepScanBack(x, y);
        }
        return;
    }

    Direction along;
    if (openCount == 1) {
        // A dead end has one way to walk, which is the neighbour found last.
        along = last;
    } else if (openCount == 2 && north && south) {
        // One direction is enough for a passage: the scan runs towards larger x and y, so it comes
        // to the cells below and to the right by itself.
        along = DirUp;
    } else if (openCount == 2 && west && east) {
        along = DirLeft;
    } else {
        return;
    }
    // Walk the passage while both its sides are solid, widening it where a side is dirt.
    GridCell walk = cell;
    while (_expandTunnel(walk, along, columns, rows)) {
        walk = _move(walk, along, 1);
        // The first cell is widened before this test, so the bounds limit how far the walk runs
        // on, not whether it starts. The last column and row of the area also stop it.
        if (walk.xDiv < min.xDiv || walk.yDiv < min.yDiv || walk.xDiv >= max.xDiv || walk.yDiv >= max.yDiv) {
            break;
        }
    }
}

// Stores for each interior cell of the block the index of a nearby edge cell, which
// _collideWithEdge uses for a particle whose own history shows no way out. collisionStatus has to
// be up to date before this runs. The end cell belongs to the next block and is left out.
void World::_calculateClosestEdgeCellsForVisBlock(const GridCell& visCell) {
    const GridCell start = _visCellToMaterialCell(visCell);
    const GridCell end = _visCellToMaterialCell(GridCell(visCell.xDiv + 1, visCell.yDiv + 1));
    const int lastX = std::min(end.xDiv, mMaterialGrid->getXNumDiv());
    const int lastY = std::min(end.yDiv, mMaterialGrid->getYNumDiv());
    for (int x = start.xDiv; x < lastX; ++x) {
        for (int y = start.yDiv; y < lastY; ++y) {
            const GridCell cell(x, y);
            MaterialInfo& info = _cellInfo(cell);
            if (info.collisionStatus != CS_Interior) {
                continue;
            }
            const GridCell edge = _getClosestGridCellFromColStatus(cell, GRID_NEAREST_EDGE_SEARCH_MAX_RADIUS, CS_Edge);
            // The search returns its start cell when it finds nothing. The start is interior and
            // so cannot be a match itself, which makes the comparison unambiguous; -1 then marks a
            // cell without an edge in reach.
            info.closestEdgeIndex = edge == cell ? -1 : mMaterialGrid->getIndexForGridCell(edge);
        }
    }
}

// Particles against the ground

void World::_resolveParticleCollisions() {
    if (!mFluids) {
        return;
    }
    for (int type = 0; type < FT_Size; ++type) {
        FluidParticleSet* particles = mFluids->getParticlesForFluid(type);
        // The highest live index is read again on each turn, because a collision may remove
        // particles. Slots of dead particles remain in between and are skipped.
        for (int index = 0; index <= particles->getHighestLiveIndex(); ++index) {
            if (!particles->getParticle(index).alive) {
                continue;
            }
            // A move that went into the ground before its last cell collides where it went in,
            // before its end can take it out of the level or through a wall.
            if (!_collideAlongPath(type, index) && _handleParticleLeavingLevel(type, index)) {
                _collideWithCell(type, index);
            }
            // The next pass follows the particle from where this one left it.
            if (particles->getParticle(index).alive && index < mPathStartStride) {
                // The starts of all fluids share one array, a stretch of mPathStartStride entries
                // for each type: with a stride of 1000, particle 5 of type 2 is entry 2005. An
                // index beyond the stride is not recorded, as it would fall into the stretch of
                // the next type.
                mPathStarts[static_cast<size_t>(type * mPathStartStride + index)].position =
                    particles->getParticle(index).position;
            }
        }
    }
}

void World::_collideWithCell(int fluidType, int index) {
    const GridCell cell = mGrid->getCellForPos(mFluids->getParticlesForFluid(fluidType)->getParticle(index).position);
    const MaterialInfo& info = _cellInfo(cell);
    const unsigned char mask = mFluids->getFluidDescription(fluidType).collisionMask;
    // The order of the tests matters: algae and coal react by material, before the layer mask is
    // looked at. The ground stops a fluid when layer and mask share a bit, so a layer of 4 lets a
    // mask of 3 pass, while a layer of 2 stops it.
    if (info.material == MT_Algae && !(mask & kNotAbsorbedByAlgae)) {
        _collideWithAlgae(fluidType, index, cell);
    } else if (info.material == MT_Coal) {
        _collideWithCoal(fluidType, index, cell);
    } else if ((info.collisionStatus == CS_Edge || info.collisionStatus == CS_Interior) &&
               (info.collisionLayer & mask) != 0) {
        _collideWithEdge(fluidType, index, cell);
    }
}

// A negative type asks for the sum over all fluids; a type past the end gives 0.
int World::getParticlesLeftLevel(int fluidType) const {
    if (fluidType >= 0) {
        return fluidType < FT_Size ? mParticlesLeftLevel[fluidType] : 0;
    }
    int total = 0;
    for (int count : mParticlesLeftLevel) {
        total += count;
    }
    return total;
}

// Returns true only for a particle that is within the bounds, which lets the caller go on to look
// up its cell. False covers both a particle that was removed and one that is out of bounds but
// kept, such as steam above the level. The sides are tested first, so leaving at a corner counts
// as leaving by the side.
bool World::_handleParticleLeavingLevel(int fluidType, int index) {
    FluidParticle& particle = mFluids->getParticlesForFluid(fluidType)->getParticle(index);
    const Vector2 p = particle.position;
    const bool water = fluidType == FT_Rodur;
    const bool steam = fluidType == FT_Steam;
    // Steam escapes through the top and bottom only in plain bonus levels.
    const bool steamMayLeave = mBonusLevel && !mMysteryLevel;
    Vector2 splashOffset;

    if (p.x > mBounds.max.x || p.x < mBounds.min.x) {
        if (water) {
            mRodurExitTime = 0.0f;
            mLevelHasLostRodur = true;
        }
        splashOffset = p.x > mBounds.max.x ? Vector2(-3.5f, 1.5f) : Vector2(3.5f, 1.5f);
    } else if (p.y < mBounds.min.y) {
        if (steam && !steamMayLeave) {
            return false;
        }
        if (water) {
            mLevelHasLostRodur = true;
        }
        splashOffset = Vector2(0.0f, 3.5f);
    } else if (p.y > mBounds.max.y) {
        if (steam && !steamMayLeave) {
            return false;
        }
        // Until mTopPieceShown is set, a particle below the bounds lives on as far as
        // mTopPieceSize and is removed past that.
        if (!mTopPieceShown && p.y <= mTopPieceSize) {
            return false;
        }
        splashOffset = Vector2(0.0f, -3.5f);
    } else {
        return true;
    }

    mFluids->removeParticle(ParticleDescription(fluidType, index, 1));
    ++mParticlesLeftLevel[fluidType];
    // One exit in three shows an effect, or each one while mRodurExitTime is above 1. The offset
    // of 3.5 exceeds the random spread of 3, so the effect lies at least 0.5 back towards the
    // level from where the particle was.
    if ((std::rand() % 3 == 0 || mRodurExitTime > 1.0f) && mEffectParticles) {
        const Vector2 at = p + splashOffset + WorldEffects::randomOffset(-3.0f, 3.0f, -3.0f, 3.0f);
        WorldEffects::add(*mEffectParticles, {1.0f, at, at, 150.0f + randomRange(0.0f, 40.0f), Vector2(5.0f, 5.0f),
                                              randomRange(0.4f, 0.6f), 0.0f, 31, false});
    }
    return false;
}

// Touches that follow while the channel's time is still running raise the pitch step by step;
// after a pause it starts again at 1. Three quick touches with a step of 0.05 give 1.0, 1.05 and
// 1.1.
void World::_touchAlgaeSound(size_t channel, float pitchStep) {
    if (channel >= mAlgaeSoundTimes.size() || channel >= mAlgaeSoundPitches.size()) {
        return;
    }
    if (mAlgaeSoundTimes[channel] > 0.0f) {
        mAlgaeSoundPitches[channel] += pitchStep;
    } else {
        mAlgaeSoundPitches[channel] = 1.0f;
    }
    mAlgaeSoundTimes[channel] = 0.25f;
}

void World::_collideWithAlgae(int fluidType, int index, const GridCell& cell) {
    // Copied, not referenced, because the particle may be removed below while the effects still
    // need its position.
    const Vector2 p = mFluids->getParticlesForFluid(fluidType)->getParticle(index).position;
    const ParticleDescription particle(fluidType, index, 1);
    _flagCellForRedraw(cell);
    // Fluids other than steam are used up on contact, including a type that none of the branches
    // below handles. Steam changes nothing here beyond the redraw flag.
    if (fluidType != FT_Steam) {
        mFluids->removeParticle(particle);
    }

    MaterialInfo& info = _cellInfo(cell);
    if (fluidType == FT_Rodur || fluidType == FT_Mud) {
        ++info.hitCount;
        if (info.hitCount >= ALGAE_GROW_COUNT) {
            // With no empty cell in reach the search returns the cell itself, which stays algae
            // and gets a new dot.
            const GridCell grown = _getClosestGridCell(cell, GRID_NEAREST_SEARCH_MAX_RADIUS, MT_Empty);
            _cellInfo(grown).material = MT_Algae;
            _addAlgaeDot(grown);
            info.hitCount = 0;
            _touchAlgaeSound(0, kAlgaeGrowPitchStep);
        }
        if (mEffectParticles) {
            WorldEffects::add(*mEffectParticles,
                              {1.0f, p, p + WorldEffects::randomOffset(-0.1f, 0.1f, -0.1f, 0.1f),
                               WorldEffects::randomAngle(), WorldEffects::squareSize(0.5f, 1.0f),
                               randomRange(0.9f, 1.1f), WorldEffects::randomSpin(30, 30), 30, true});
        }
    } else if (fluidType == FT_Contaminated) {
        _clearCell(cell);
        _touchAlgaeSound(1, kAlgaeGrowPitchStep);
        if (mEffectParticles) {
            WorldEffects::add(*mEffectParticles, {1.0f, p, p, WorldEffects::randomAngle(),
                                                  WorldEffects::squareSize(2.0f, 4.0f), randomRange(0.6f, 0.7f),
                                                  WorldEffects::randomSpin(30, 30), 23, true});
            addSmokePuff(*mEffectParticles, p);
        }
    } else if (fluidType == FT_Lava) {
        // Ooze sets the algae and the algae near it into rock.
        info.material = MT_RockHilight;
        _removeAlgaeDot(cell);
        // Each turn takes the nearest algae left, since the one before has already become rock;
        // the struck cell was changed first for the same reason. Algae at an offset of (2, 1)
        // becomes MT_RockHilight, at (3, 0) MT_Rock. When no algae is left the search returns the
        // struck cell, which is written again with the value it has.
        for (int i = 0; i < ROCK_CELLS_PER_LAVA_VS_ALGAE; ++i) {
            const GridCell algae = _getClosestGridCell(cell, 7, MT_Algae);
            const int dx = std::abs(algae.xDiv - cell.xDiv);
            const int dy = std::abs(algae.yDiv - cell.yDiv);
            if (dx >= 8 || dy >= 8) {
                continue;
            }
            _cellInfo(algae).material = dx < 3 && dy < 3 ? MT_RockHilight : MT_Rock;
            _flagCellForRedraw(algae);
            _removeAlgaeDot(algae);
        }
        _touchAlgaeSound(2, kOozeOnAlgaePitchStep);
        // Has to follow _touchAlgaeSound, which sets the time to 0.25. The longer time also widens
        // the span in which a further touch raises the pitch.
        if (mAlgaeSoundTimes.size() > 2) {
            mAlgaeSoundTimes[2] = 1.0f;
        }
        mHasSolidifiedAlgae = true;
        if (mEffectParticles) {
            WorldEffects::add(*mEffectParticles, {1.0f, p, p, WorldEffects::randomAngle(),
                                                  WorldEffects::squareSize(2.0f, 4.0f), randomRange(0.6f, 0.7f),
                                                  WorldEffects::randomSpin(30, 30), 24, true});
            for (int puff = 0; puff < 2; ++puff) {
                WorldEffects::add(*mEffectParticles,
                                  {1.0f, p, p + Vector2(0.0f, randomRange(-0.225f, -0.15f)),
                                   WorldEffects::randomAngle(), WorldEffects::squareSize(3.0f, 5.0f),
                                   randomRange(0.6f, 0.7f), WorldEffects::randomSpin(90, 90), 25 + std::rand() % 3,
                                   true});
            }
        }
    }
}

// Coal survives the fluids it turns into steam, while FT_Lava destroys the coal and is used up
// with it. Other fluids, steam among them, pass without effect.
void World::_collideWithCoal(int fluidType, int index, const GridCell& cell) {
    const Vector2 p = mFluids->getParticlesForFluid(fluidType)->getParticle(index).position;
    const ParticleDescription particle(fluidType, index, 1);
    if (fluidType == FT_Rodur || fluidType == FT_Mud || fluidType == FT_Contaminated) {
        mFluids->changeParticleToFluidTypeWithDamping(FT_Steam, particle, 0.01f);
        mSteamSoundTime = 0.3f;
        if (mEffectParticles) {
            const float dx = randomRange(-0.15f, 0.15f);
            WorldEffects::add(*mEffectParticles,
                              {1.0f, p, p + Vector2(dx, -0.2f), WorldEffects::randomAngle(),
                               WorldEffects::squareSize(3.0f, 6.0f), randomRange(0.75f, 1.0f),
                               WorldEffects::randomSpin(210, 45), 25 + std::rand() % 3, true});
        }
    } else if (fluidType == FT_Lava) {
        mFluids->removeParticle(particle);
        _clearCell(cell);
        if (mEffectParticles) {
            WorldEffects::add(*mEffectParticles, {1.0f, p, p, WorldEffects::randomAngle(),
                                                  WorldEffects::squareSize(2.0f, 4.0f), randomRange(0.6f, 0.7f),
                                                  WorldEffects::randomSpin(30, 30), 17 + std::rand() % 6, true});
            addSmokePuff(*mEffectParticles, p);
        }
    }
}

// Works in two stages. A particle in an interior cell first needs an outline piece, taken from a
// cell it passed or from the stored closest edge; failing both, it is set back and the method
// ends. With a piece at hand, a dry particle solidifies and a wet one is placed on the outline and
// bounced. Velocity is not stored but is the difference between position and oldPosition, so a
// change to one must consider the other.
void World::_collideWithEdge(int fluidType, int index, const GridCell& cell) {
    FluidParticle& particle = mFluids->getParticlesForFluid(fluidType)->getParticle(index);
    const FluidDescription& fluid = mFluids->getFluidDescription(fluidType);
    const Vector2 p = particle.position;
    const MaterialInfo* edge = &_cellInfo(cell);
    // Set when the particle sits inside the ground and meets the outline of another cell;
    // remembered when that cell is one it passed, at cameFrom.
    bool inside = false;
    bool remembered = false;
    Vector2 cameFrom;

    if (edge->collisionStatus == CS_Interior) {
        // Inside the ground: the way the particle came in decides where it meets the outline.
        const MaterialInfo* found = nullptr;
        for (int i = 0; i < 4 && !found; ++i) {
            const Vector2 earlier = particle.positionHistory[i];
            const MaterialInfo& info = _cellInfo(mGrid->getCellForPos(earlier));
            if (info.collisionStatus == CS_Edge) {
                found = &info;
                cameFrom = earlier;
                remembered = true;
            } else if (info.collisionStatus == CS_Free) {
                // Equal positions mean zero velocity: the particle rests in the free cell.
                particle.position = earlier;
                particle.oldPosition = earlier;
                return;
            }
        }
        if (!found) {
            const Vector2 r = particle.positionHistory[3];
            const MaterialInfo& q = _cellInfo(mGrid->getCellForPos(r));
            // A particle this close to a dryness of 1 is not sent to an edge cell that may lie far
            // away.
            const bool wet = particle.dryness < 1.0f - fluid.dryingRate * PhysicsUpdateRate;
            if (q.closestEdgeIndex >= 0 && q.closestEdgeIndex < mMaterialGrid->getNumCells() && wet) {
                found = &mMaterialGrid->getValueForIndex(static_cast<unsigned int>(q.closestEdgeIndex));
            } else {
                particle.position = r;
                // Mirroring p at r keeps the displacement: with r at x = 10 and p at x = 12,
                // oldPosition becomes 8 and the velocity is again +2.
                particle.oldPosition = r * 2.0f - p;
                return;
            }
        }
        edge = found;
        inside = true;
    }

    if (particle.dryness >= 1.0f) {
        _solidifyParticle(fluidType, index, cell);
    } else {
        const Vector2 a = edge->outlineStart;
        const Vector2 b = edge->outlineEnd;
        Vector2 velocity = particle.position - particle.oldPosition;
        const Vector2 normal = (b - a).getPerpendicular().normalisedCopy();
        // Signed distance from the line through the piece, positive on the side the normal points
        // to. Within an edge cell a particle farther out than the collision radius is left alone.
        const float depth = (p - a).dotProduct(normal);
        if (depth < PARTICLE_COLLISION_RADIUS || inside) {
            const Vector2 tangent = normal.getPerpendicular();
            float along = (p - a).dotProduct(tangent);
            if (inside) {
                // A piece from cells away: its line runs on through the ground, so the particle
                // meets the piece itself, whichever side of the line it lies; beyond the piece's
                // ends it stops where it passed that cell.
                const float end = (b - a).dotProduct(tangent);
                // The tangent may run from the end of the piece towards its start, which makes end
                // negative, hence the minimum and maximum. With end at -2, an along of 0.5 is cut
                // to 0 and one of -1.5 is kept.
                const float onPiece = clampf(along, minf(0.0f, end), maxf(0.0f, end));
                if (onPiece != along && remembered) {
                    particle.position = cameFrom;
                    particle.oldPosition = cameFrom;
                    return;
                }
                along = onPiece;
            }
            const Vector2 onEdge = a + tangent * along + normal * PARTICLE_COLLISION_RADIUS;
            const float normalSpeed = velocity.dotProduct(normal);
            // A negative speed along the normal heads into the ground: -10 becomes -10 + 12 = 2. A
            // particle already on its way out keeps its velocity.
            if (normalSpeed <= 0.0f) {
                // Reflected, keeping the tangential speed and a fifth of the normal speed.
                velocity -= normal * (normalSpeed * 1.2f);
            }
            // oldPosition is set from the new position, as otherwise the shift onto the edge would
            // count as speed.
            particle.position = onEdge;
            particle.oldPosition = onEdge - velocity;
        }
    }

    // Reached after bouncing, after solidifying and also when the particle did not touch the line,
    // but not after the early returns above. It uses the cell alone, since the particle may be
    // gone by now.
    if (fluidType == FT_Lava) {
        _heatAroundCell(cell);
    }
}

void World::_solidifyParticle(int fluidType, int index, const GridCell& cell) {
    const FluidParticle& particle = mFluids->getParticlesForFluid(fluidType)->getParticle(index);
    const FluidDescription& fluid = mFluids->getFluidDescription(fluidType);
    // Where it landed, or on the nearest free cell back along its way.
    GridCell target = cell;
    if (_materialAt(cell) != MT_Empty) {
        // The search returns the landing cell when no empty one lies on the way, so the plop is
        // then centred there.
        target = _getClosestGridCellAlongPath(cell, mGrid->getCellForPos(particle.oldPosition), MT_Empty);
    }
    const int solid = particle.group == 1 ? fluid.alternateSolidMaterial : fluid.solidMaterial;
    _plopOntoGrid3x3(static_cast<MaterialType>(solid), target.xDiv, target.yDiv);
    ++mPlopsThisStep;
    // Comes last, because the position and group of the particle are read through the reference
    // above.
    mFluids->removeParticle(ParticleDescription(fluidType, index, 1));
}

// Adds heat to the 3 x 3 block around the cell, whatever its material, and clears dirt whose count
// goes over DIRT_KILL_COUNT. The count lives in the cell, so the hits of many particles and steps
// add up.
void World::_heatAroundCell(const GridCell& cell) {
    const int columns = mMaterialGrid->getXNumDiv();
    const int rows = mMaterialGrid->getYNumDiv();
    for (int x = std::max(cell.xDiv - 1, 0); x <= std::min(cell.xDiv + 1, columns - 1); ++x) {
        for (int y = std::max(cell.yDiv - 1, 0); y <= std::min(cell.yDiv + 1, rows - 1); ++y) {
            const GridCell heated(x, y);
            MaterialInfo& info = _cellInfo(heated);
            // The centre gets 3, cells in its row or column 2 and the diagonal ones 1. If the
            // limit were 20, dirt beside the centre would go at the eleventh hit, with a count of
            // 22.
            const int heat = 1 + (y == cell.yDiv ? 1 : 0) + (x == cell.xDiv ? 1 : 0);
            info.hitCount = static_cast<unsigned char>(info.hitCount + heat);
            if (info.material != MT_Dirt || info.hitCount <= DIRT_KILL_COUNT) {
                continue;
            }
            _clearCell(heated);
            if (!mEffectParticles) {
                continue;
            }
            const Vector2 centre = mGrid->getCellPos(heated);
            for (int crumb = 0; crumb < 3; ++crumb) {
                WorldEffects::add(*mEffectParticles,
                                  {1.0f, centre, centre, WorldEffects::randomAngle(),
                                   WorldEffects::squareSize(2.0f, 2.5f), randomRange(0.6f, 0.7f),
                                   WorldEffects::randomSpin(30, 30), std::rand() % 17, true});
            }
        }
    }
}

// Particles colder than the freezing temperature of their fluid vanish; unlike in
// _solidifyParticle, no solid is left in the grid.
void World::_freezeFluids() {
    if (!mFluids) {
        return;
    }
    for (int type = 0; type < FT_Size; ++type) {
        FluidParticleSet* particles = mFluids->getParticlesForFluid(type);
        const float freezing = mFluids->getFluidDescription(type).freezeTemperature;
        for (int index = 0; index <= particles->getHighestLiveIndex(); ++index) {
            const FluidParticle& particle = particles->getParticle(index);
            if (particle.alive && particle.heatValue < freezing) {
                mFluids->removeParticle(ParticleDescription(type, index, 1));
            }
        }
    }
}

// Grid searches

namespace {

// Square rings around the cell, nearest first: ring i from its top row down, each row
// from the middle outwards, right before left. Rings below the limit only.
template <typename Match>
GridCell searchRings(const GridCell& cell, int rings, int columns, int rows, Match match) {
    // The start cell is not tested, and a limit of 7 looks at rings 1 to 6. Distance is counted in
    // rings, so a match at (3, 3) wins over one at (4, 0), although the latter is nearer in a
    // straight line.
    for (int i = 1; i < rings; ++i) {
        for (int dy = -i; dy <= i; ++dy) {
            const bool fullRow = dy == -i || dy == i;
            // The top and bottom rows are searched in full, the rows between at their two ends.
            // Ring 1 thus runs (0, -1), (1, -1), (-1, -1), (1, 0), (-1, 0), (0, 1), (1, 1), (-1,
            // 1).
            for (int dx = fullRow ? 0 : i; dx <= i; ++dx) {
                for (int side = 0; side < (dx > 0 ? 2 : 1); ++side) {
                    const GridCell c(cell.xDiv + (side == 0 ? dx : -dx), cell.yDiv + dy);
                    if (c.xDiv < 0 || c.yDiv < 0 || c.xDiv >= columns || c.yDiv >= rows) {
                        continue;
                    }
                    if (match(c)) {
                        return c;
                    }
                }
            }
        }
    }
    return cell;
}

}  // namespace

GridCell World::_getClosestGridCell(const GridCell& cell, int radius, int material) const {
    return searchRings(cell, std::min(radius, GRID_NEAREST_SEARCH_MAX_RADIUS), mMaterialGrid->getXNumDiv(),
                       mMaterialGrid->getYNumDiv(), [&](const GridCell& c) { return _materialAt(c) == material; });
}

GridCell World::_getClosestGridCellFromColStatus(const GridCell& cell, int radius, CollisionStatus status) const {
    return searchRings(cell, std::min(radius, GRID_NEAREST_EDGE_SEARCH_MAX_RADIUS), mMaterialGrid->getXNumDiv(),
                       mMaterialGrid->getYNumDiv(), [&](const GridCell& c) {
                           return mMaterialGrid->getValueForGridCell(c).collisionStatus == status;
                       });
}

GridCell World::_getClosestGridCellAlongPath(const GridCell& from, const GridCell& to, int material) const {
    // Equal cells would give a length of 0, by which the loop divides.
    if (from == to) {
        return from;
    }
    const Vector2 start(static_cast<float>(from.xDiv), static_cast<float>(from.yDiv));
    const Vector2 path = Vector2(static_cast<float>(to.xDiv), static_cast<float>(to.yDiv)) - start;
    const float length = path.length();
    // Samples lie one cell width apart and start with the first cell itself. From (2, 2) to (5, 6)
    // the length is 5, and the cells tested are (2, 2), (3, 3), (3, 4), (4, 4), (4, 5) and (5, 6).
    const int steps = std::min(static_cast<int>(length), GRID_NEAREST_SEARCH_MAX_PATH_LENGTH);
    for (int s = 0; s <= steps; ++s) {
        const Vector2 point = start + path * (static_cast<float>(s) / length);
        const GridCell c(static_cast<int>(std::floor(point.x + 0.5f)), static_cast<int>(std::floor(point.y + 0.5f)));
        if (_isInsideGrid(c) && _materialAt(c) == material) {
            return c;
        }
    }
    return from;
}

}  // namespace Cascadoria
