#include "World.h"

#include "Fluids.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "Math/MathHelpers.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// The slot a particle's position was added at; kept by the particle set for its life.
const int kBirthEntry = FluidParticle::HISTORY_SIZE - 1;

// Ground the fluid collides with. A cleared cell keeps its old outline until the rebuild, so
// the material decides: a dug channel is open at once.
bool isGroundFor(const World::MaterialInfo& info, unsigned char collisionMask) {
    return isGroundMaterial(info.material) && info.collisionStatus != World::CS_Free &&
           (info.collisionLayer & collisionMask) != 0;
}

// The floor of a cell coordinate, inline; NaN and values beyond the grids' range come back
// as they are.
float floorOfCell(float v) {
    if (!(std::fabs(v) < 16777216.0f)) {
        return v;
    }
    const float truncated = static_cast<float>(static_cast<int>(v));
    return truncated > v ? truncated - 1.0f : truncated;
}

}  // namespace

bool World::_groundStopsMove(const MaterialInfo& info, unsigned char collisionMask, const Vector2& from,
                             const Vector2& to, float tEnter, float tExit, GroundHit& hit) const {
    if (!isGroundFor(info, collisionMask)) {
        return false;
    }
    hit.t = tEnter;
    hit.onOutline = false;
    if (info.collisionStatus != CS_Edge) {
        return true;
    }
    const Vector2 along = info.outlineEnd - info.outlineStart;
    if (!(along.lengthSquared() > 0.0f)) {
        return true;
    }
    // An edge cell is open on the free side of its piece: a move is stopped only where it
    // crosses to the other side, or where it comes in on that side already.
    // Depths in units of the piece's length: only their signs and ratio matter here.
    const Vector2 side = along.getPerpendicular();
    const Vector2 move = to - from;
    const float depthIn = (from + move * tEnter - info.outlineStart).dotProduct(side);
    if (depthIn < 0.0f) {
        return true;
    }
    const float depthOut = (from + move * tExit - info.outlineStart).dotProduct(side);
    if (depthOut >= 0.0f) {
        return false;
    }
    hit.t = tEnter + (tExit - tEnter) * (depthIn / (depthIn - depthOut));
    hit.normal = side.normalisedCopy();
    hit.onOutline = true;
    return true;
}

bool World::_findGroundOnPath(unsigned char collisionMask, const Vector2& from, const Vector2& to, GroundHit& hit,
                              bool& startsInside) const {
    startsInside = false;
    if (!mGrid || !mMaterialGrid) {
        return false;
    }
    const int columns = mMaterialGrid->getXNumDiv();
    const int rows = mMaterialGrid->getYNumDiv();
    // In cell units, rows growing downward.
    const Vector2 g0 = (from - mGrid->getOrigin()) / mGrid->getCellStep();
    const Vector2 g1 = (to - mGrid->getOrigin()) / mGrid->getCellStep();
    if (!(std::isfinite(g0.x) && std::isfinite(g0.y) && std::isfinite(g1.x) && std::isfinite(g1.y))) {
        return false;
    }
    const float dx = g1.x - g0.x;
    const float dy = g1.y - g0.y;

    // Only the part of the move over the grid can meet ground: the walk is clipped to it.
    float tLow = 0.0f;
    float tHigh = 1.0f;
    Vector2 faceNormal;
    const auto clip = [&](float start, float delta, float size, const Vector2& lowFace, const Vector2& highFace) {
        if (delta == 0.0f) {
            return start >= 0.0f && start <= size;
        }
        float tA = (0.0f - start) / delta;
        float tB = (size - start) / delta;
        Vector2 faceA = lowFace;
        if (tA > tB) {
            std::swap(tA, tB);
            faceA = highFace;
        }
        if (tA > tLow) {
            tLow = tA;
            faceNormal = faceA;
        }
        tHigh = minf(tHigh, tB);
        return tLow <= tHigh;
    };
    // Rows grow downward, world y upward: a move down a row comes in through the top face.
    if (!clip(g0.x, dx, static_cast<float>(columns), Vector2(-1.0f, 0.0f), Vector2(1.0f, 0.0f)) ||
        !clip(g0.y, dy, static_cast<float>(rows), Vector2(0.0f, 1.0f), Vector2(0.0f, -1.0f))) {
        return false;
    }
    const auto cellOf = [](float v, int count) {
        return static_cast<int>(clampf(floorOfCell(v), 0.0f, static_cast<float>(count - 1)));
    };
    int x = cellOf(g0.x + dx * tLow, columns);
    int y = cellOf(g0.y + dy * tLow, rows);
    const int endX = cellOf(g0.x + dx * tHigh, columns);
    const int endY = cellOf(g0.y + dy * tHigh, rows);
    const int cells = std::abs(endX - x) + std::abs(endY - y) + 1;
    const bool startsOnGrid = tLow == 0.0f;
    const bool endsOnGrid = tHigh == 1.0f;

    // An exact walk: every cell the segment passes, in order, with the part of the move in it.
    const int stepX = dx > 0.0f ? 1 : (dx < 0.0f ? -1 : 0);
    const int stepY = dy > 0.0f ? 1 : (dy < 0.0f ? -1 : 0);
    const float never = std::numeric_limits<float>::infinity();
    float nextX = stepX > 0 ? (static_cast<float>(x + 1) - g0.x) / dx
                            : (stepX < 0 ? (static_cast<float>(x) - g0.x) / dx : never);
    float nextY = stepY > 0 ? (static_cast<float>(y + 1) - g0.y) / dy
                            : (stepY < 0 ? (static_cast<float>(y) - g0.y) / dy : never);
    const float deltaX = stepX != 0 ? 1.0f / std::fabs(dx) : never;
    const float deltaY = stepY != 0 ? 1.0f / std::fabs(dy) : never;
    float tEnter = tLow;
    bool cameAlongX = false;
    for (int k = 0; k < cells; ++k) {
        const bool last = k == cells - 1;
        const float tExit = last ? tHigh : clampf(minf(nextX, nextY), tEnter, tHigh);
        // Rounding never carries the walk past the last cell on either axis.
        const bool alongX = !last && (y == endY || (x != endX && nextX < nextY));
        const MaterialInfo& info = mMaterialGrid->getValueForGridCell(GridCell(x, y));
        bool stopped = _groundStopsMove(info, collisionMask, from, to, tEnter, tExit, hit);
        if (!stopped && k > 0 && !last && alongX != cameAlongX && isGroundFor(info, collisionMask)) {
            // Over the open corner of a ground cell from one cell to its diagonal neighbour:
            // when the cell across that corner is ground too, the two touch there and the way
            // is closed, whatever their rounded outlines leave between them.
            const int acrossX = alongX ? x + stepX : x - stepX;
            const int acrossY = alongX ? y - stepY : y + stepY;
            if (acrossX >= 0 && acrossY >= 0 && acrossX < columns && acrossY < rows &&
                isGroundFor(mMaterialGrid->getValueForGridCell(GridCell(acrossX, acrossY)), collisionMask)) {
                hit.t = tEnter;
                hit.onOutline = false;
                stopped = true;
            }
        }
        if (stopped) {
            const bool atStart = k == 0 && startsOnGrid;
            if (!atStart || hit.onOutline) {
                if (!hit.onOutline) {
                    hit.normal = faceNormal;
                }
                hit.cell = GridCell(x, y);
                hit.inLastCell = last && endsOnGrid;
                return true;
            }
            // Deep in the ground the move is not followed. A start just behind the outline of
            // an edge cell is on the ground's surface, where that cell's own rule puts it right:
            // the move is followed from there.
            if (info.collisionStatus != CS_Edge) {
                startsInside = true;
                return false;
            }
        }
        if (last) {
            break;
        }
        cameAlongX = alongX;
        if (alongX) {
            x += stepX;
            tEnter = clampf(nextX, tEnter, tHigh);
            nextX += deltaX;
            faceNormal = Vector2(static_cast<float>(-stepX), 0.0f);
        } else {
            y += stepY;
            tEnter = clampf(nextY, tEnter, tHigh);
            nextY += deltaY;
            faceNormal = Vector2(0.0f, static_cast<float>(stepY));
        }
    }
    return false;
}

bool World::stopMoveAtGround(int fluidType, const Vector2& from, Vector2& to) const {
    if (!mFluids || fluidType < 0 || fluidType >= FT_Size) {
        return false;
    }
    GroundHit hit;
    bool startsInside = false;
    if (!_findGroundOnPath(mFluids->getFluidDescription(fluidType).collisionMask, from, to, hit, startsInside)) {
        return false;
    }
    const Vector2 move = to - from;
    const float length = move.length();
    const float reach = length * hit.t;
    to = length > 0.0f ? from + move * ((reach - minf(PARTICLE_COLLISION_RADIUS, reach)) / length) : from;
    return true;
}

void World::_notePathStarts() {
    if (!mFluids) {
        return;
    }
    const int capacity = mFluids->getCapacity();
    if (mPathStartStride != capacity) {
        const float none = std::numeric_limits<float>::quiet_NaN();
        const PathStart unknown{Vector2(none, none), Vector2(none, none)};
        mPathStarts.assign(static_cast<size_t>(capacity) * FT_Size, unknown);
        mPathStartStride = capacity;
    }
    for (int type = 0; type < FT_Size; ++type) {
        const FluidParticleSet* particles = mFluids->getParticlesForFluid(type);
        for (int index = 0; index <= particles->getHighestLiveIndex(); ++index) {
            if (particles->getParticle(index).alive) {
                _notePathStart(type, index);
            }
        }
    }
}

void World::_notePathStart(int fluidType, int index) {
    if (index < 0 || index >= mPathStartStride) {
        return;
    }
    const FluidParticle& particle = mFluids->getParticlesForFluid(fluidType)->getParticle(index);
    PathStart& start = mPathStarts[static_cast<size_t>(fluidType * mPathStartStride + index)];
    start.position = particle.position;
    start.birth = particle.positionHistory[kBirthEntry];
}

bool World::_collideAlongPath(int fluidType, int index) {
    if (index < 0 || index >= mPathStartStride) {
        return false;
    }
    FluidParticle& particle = mFluids->getParticlesForFluid(fluidType)->getParticle(index);
    const PathStart& start = mPathStarts[static_cast<size_t>(fluidType * mPathStartStride + index)];
    const Vector2 from = start.position;
    const Vector2 to = particle.position;
    // Most moves stay in their cell: that cell is the last one, and its own rule decides.
    const Vector2 g0 = (from - mGrid->getOrigin()) / mGrid->getCellStep();
    const Vector2 g1 = (to - mGrid->getOrigin()) / mGrid->getCellStep();
    if (floorOfCell(g0.x) == floorOfCell(g1.x) && floorOfCell(g0.y) == floorOfCell(g1.y)) {
        return false;
    }
    // A particle that came into being during the step has no start of its own.
    if (!(start.birth == particle.positionHistory[kBirthEntry])) {
        return false;
    }
    const unsigned char mask = mFluids->getFluidDescription(fluidType).collisionMask;
    GroundHit hit;
    bool startsInside = false;
    // Ground met in the last cell is that cell's to resolve, as for every other particle.
    if (!_findGroundOnPath(mask, from, to, hit, startsInside) || hit.inLastCell) {
        return false;
    }

    const Vector2 velocity = particle.position - particle.oldPosition;
    bool slides = true;
    if (hit.onOutline) {
        // The outline it crossed, as though it had ended its move in that cell.
        _collideWithEdge(fluidType, index, hit.cell);
        GroundHit again;
        if (!particle.alive || !_findGroundOnPath(mask, from, particle.position, again, startsInside)) {
            return true;
        }
        // Pushed out along a line that runs into other ground (a corner): it stops where it
        // went in, without the slide that would carry it on into that ground.
        slides = false;
    } else if (particle.dryness >= 1.0f) {
        _solidifyParticle(fluidType, index, hit.cell);
        if (fluidType == FT_Lava) {
            _heatAroundCell(hit.cell);
        }
        return true;
    } else if (fluidType == FT_Lava) {
        _heatAroundCell(hit.cell);
    }

    // Back on its way, the collision radius short of the ground (or at its start), bounced
    // off the side it met as off an outline.
    const Vector2 move = to - from;
    const float length = move.length();
    const float reach = length * hit.t;
    const Vector2 stop = from + move * ((reach - minf(PARTICLE_COLLISION_RADIUS, reach)) / length);
    const float normalSpeed = velocity.dotProduct(hit.normal);
    Vector2 bounced = slides ? velocity : hit.normal * normalSpeed;
    if (normalSpeed <= 0.0f) {
        bounced -= hit.normal * (normalSpeed * 1.2f);
    }
    particle.position = stop;
    particle.oldPosition = stop - bounced;
    return true;
}

}  // namespace Cascadoria
