/*
 * Turns the borders of material regions in the cell grid into smoothed strips.
 * _processSmoothingStrips scans a box of cells and hands each unvisited border cell to _walkStrip,
 * which collects the strip both ways, classifies its corners, smooths them, lays out a polyline
 * and may then build a rim. The phases share a StripWalk, the strip and point buffers and the
 * coverage grid, so each relies on the one before and walks cannot overlap. The bits of mode
 * choose the output: 1 for fill triangles, 2 for the rim, 4 for collision outlines.
 */
#include "World.h"

#include "Graphics/Textures/Texture.h"
#include "Math/MathHelpers.h"
#include "Math/Rect.h"
#include "Math/VectorTools.h"
#include "Utilities/Assert.h"

#include <algorithm>
#include <cmath>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

// One strip between the phases of its walk. The strip cells lie in the strip buffer from
// the tail (the backward cells, farthest first) round to the head (the start cell and the
// forward cells).
struct World::StripWalk {
    // Head is the next free slot at the front; tail is the last slot filled from the back. With 10
    // slots, 3 forward and 2 backward cells give head 3, tail 8 and a length of 10 - 8 + 3 = 5.
    unsigned int head = 0;
    unsigned int tail = 0;
    bool closed = false;
    int length = 0;
    // Smoothing reach: the pass's reach, else the pass material's strip overlap.
    int reach = 0;
    // The reach argument as given; -1 lets each corner take its materials' overlaps.
    int reachArgument = -1;
    // Number of valid entries in mEdgeStripPoints for this strip; what lies beyond is left from
    // earlier strips.
    int positionCount = 0;
    Vector2 halfCell;
    Vector2 uvOrigin;
    TexturePtr texture;

    // The remainder of a negative number is negative in C++, hence the added length: with length
    // 5, -1 becomes 4. The length must not be 0, which _walkStrip rules out before it calls the
    // later phases.
    int wrap(int i) const { return ((i % length) + length) % length; }
    // The strip buffer is full when the head reaches the tail.
    bool full() const { return head >= tail; }
};

namespace {

// Used for the first backward step only: that cell must lie in the box without its last column and
// row. Later steps are held to withinWalk, which reaches one cell past the box on each side.
bool inHalfOpenRange(const GridCell& cell, const GridCell& from, const GridCell& to) {
    return cell.xDiv >= from.xDiv && cell.xDiv < to.xDiv && cell.yDiv >= from.yDiv && cell.yDiv < to.yDiv;
}

// The notch corners: a concave step between two straight runs, keyed by the corner's mask,
// the mask before it and the mask after it.
bool isNotchCorner(int edgeType, int previous, int next) {
    // Each row holds the corner's mask, the one before and the one after, in walking order, so {3,
    // 1, 2} matches but 3 between 2 and 1 does not. A previous mask of -1, used at the start of a
    // strip, matches no row.
    static const int notches[][3] = {{3, 1, 2},  {3, 1, 6},  {3, 9, 2},  {6, 2, 4},   {6, 2, 12}, {6, 3, 4},
                                     {12, 4, 8}, {12, 4, 9}, {12, 6, 8}, {9, 8, 1},   {9, 8, 3},  {9, 12, 1}};
    for (const auto& notch : notches) {
        if (notch[0] == edgeType && notch[1] == previous && notch[2] == next) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Each buffer is made once, whoever makes the grid first; a point buffer made with one
// entry per strip cell is replaced by one with room for two.
void World::_createStripBuffers() {
    if (!mEdgeStripCells || mEdgeStripCellCount <= 0) {
        mEdgeStripCells.reset(new EdgeStripCell[STRIP_BUFFER_LENGTH]);
        mEdgeStripCellCount = STRIP_BUFFER_LENGTH;
    }
    // The size follows from the cell count, so the cell buffer has to be settled first. Two points
    // per cell are needed because a cell can carry a custom point in both of its slots.
    if (!mEdgeStripPoints || mEdgeStripPointCount < 2 * mEdgeStripCellCount) {
        mEdgeStripPointCount = 2 * mEdgeStripCellCount;
        mEdgeStripPoints.reset(new Vector2[static_cast<size_t>(mEdgeStripPointCount)]);
    }
}

GridCell World::_materialCellToVisCell(const GridCell& cell) {
    return GridCell(cell.xDiv >> VIS_BLOCK_SHIFT_SIZE, cell.yDiv >> VIS_BLOCK_SHIFT_SIZE);
}

// Gives the lowest cell of the block, so a material cell sent to its block and back lands on the
// block's first cell and not on itself.
GridCell World::_visCellToMaterialCell(const GridCell& visCell) {
    return GridCell(visCell.xDiv << VIS_BLOCK_SHIFT_SIZE, visCell.yDiv << VIS_BLOCK_SHIFT_SIZE);
}

// For a fresh box, low must start above and high below the cells to come, as with (9999, 9999) and
// (0, 0) in _appendStripPositions; the first cell then sets both.
void World::_expandCells(GridCell& low, GridCell& high, const GridCell& cell) {
    low = GridCell(std::min(low.xDiv, cell.xDiv), std::min(low.yDiv, cell.yDiv));
    high = GridCell(std::max(high.xDiv, cell.xDiv), std::max(high.yDiv, cell.yDiv));
}

// Takes the edge status off the block's cells. Without this, _considerOutlineForCollision would
// weigh new pieces against an outline kept from an earlier pass. The end cell belongs to the next
// block and is excluded, and blocks at the rim of the grid are cut to its size.
void World::_resetColStatusForVisBlock(const GridCell& visCell) {
    const GridCell start = _visCellToMaterialCell(visCell);
    const GridCell end = _visCellToMaterialCell(GridCell(visCell.xDiv + 1, visCell.yDiv + 1));
    const int lastX = std::min(end.xDiv, mMaterialGrid->getXNumDiv());
    const int lastY = std::min(end.yDiv, mMaterialGrid->getYNumDiv());
    for (int x = start.xDiv; x < lastX; ++x) {
        for (int y = start.yDiv; y < lastY; ++y) {
            MaterialInfo& info = _cellInfo(GridCell(x, y));
            info.collisionStatus = info.material != MT_Empty ? CS_Interior : CS_Free;
        }
    }
}

// Textures are stored from index 0 for material 1. A material outside the range gives a null
// texture, for which _uvForPos falls back to the unit rectangle.
World::TexturePtr World::_materialTexture(int material) const {
    const int index = material - 1;
    if (material < MT_Dirt || material > MT_RockShadow || index >= static_cast<int>(mMaterialTextures.size())) {
        return TexturePtr();
    }
    return mMaterialTextures[static_cast<size_t>(index)];
}

// An unknown material has overlap 0. Its corners are still cut, but only across the two cells that
// form them.
int World::_stripOverlap(int material) const {
    return material >= 0 && material < STRIP_OVERLAP_COUNT ? mStripOverlaps[material] : 0;
}

// Maps a place along the strip to a buffer slot. With 10 slots and tail 8, index 0 is slot 8, the
// farthest backward cell, and index 2 is slot 0, the start cell. One subtraction is enough as long
// as the index is below the strip length.
World::EdgeStripCell* World::_getEdgeStripCell(unsigned int index, unsigned int tail) {
    unsigned int slot = index + tail;
    if (slot >= static_cast<unsigned int>(mEdgeStripCellCount)) {
        slot -= static_cast<unsigned int>(mEdgeStripCellCount);
    }
    return &mEdgeStripCells[slot];
}

// Picks one of the two corners that the walk table gives for the cell's mask, scaled by half a
// cell from the centre. MoveForward selects the start corner and MoveBackward the end corner,
// whichever way the strip was collected.
Vector2 World::_getEdgeStripCellPosition(const EdgeStripCell* stripCell, const Vector2& halfCell,
                                         MovementDirection direction) const {
    const EdgeWalkInfo& walk = mEdgeWalkInfos[stripCell->edgeType];
    const Vector2& corner = direction == MoveForward ? walk.startCorner : walk.endCorner;
    return mGrid->getCellPos(stripCell->cell) + halfCell * corner;
}

int World::_getEdgeTypeStraightAfterMe(int previous, MovementDirection direction) {
    // Per previous mask: the end cell's mask walking forward, then backward.
    static const int straight[16][2] = {{0, 0}, {1, 1}, {2, 2}, {2, 1}, {4, 4},  {1, 1}, {4, 2}, {4, 1},
                                        {8, 8}, {1, 8}, {2, 2}, {2, 8}, {8, 4}, {1, 4}, {8, 2}, {0, 0}};
    if (previous < 0 || previous > 15) {
        return 0;
    }
    // Mask 3, for example, is followed by 2 when walking forward and by 1 when walking backward.
    return straight[previous][direction == MoveForward ? 0 : 1];
}

// The coordinates depend on position alone, so triangles that share a point and a texture also
// share its coordinates and meet without a seam.
Vector2 World::_uvForPos(const TexturePtr& texture, float x, float y, const Vector2& origin) const {
    const Rect rect = texture ? texture->getTextureRect() : Rect::UnitRect;
    return rect.upper_left + ((Vector2(x, y) - origin) * mUVScale) * rect.size;
}

void World::_addSmoothingTriangle(const TexturePtr& texture, std::vector<PositionTextureVert>& fill,
                                  const Vector2& origin, const Vector2& p0, const Vector2& p1,
                                  const Vector2& p2) const {
    // The doubled ends make the triangle a piece of the block's one triangle strip.
    for (const Vector2* p : {&p0, &p0, &p1, &p2, &p2}) {
        PositionTextureVert vertex;
        vertex.setPos(*p);
        vertex.setUV(_uvForPos(texture, p->x, p->y, origin));
        fill.push_back(vertex);
    }
}

void World::_considerOutlineForCollision(const GridCell& cell, const Vector2& a, const Vector2& b,
                                         CollisionLayer layer) {
    MaterialInfo& info = _cellInfo(cell);
    const bool had = info.collisionStatus == CS_Edge;
    info.collisionStatus = CS_Edge;
    if (had) {
        // The piece whose nearest point to the centre lies nearer its own middle wins.
        const Vector2 centre = mGrid->getCellPos(cell);
        float held = 0.0f;
        float offered = 0.0f;
        VectorTools::closestPointOnLineSegment(info.outlineStart, info.outlineEnd, centre, held);
        VectorTools::closestPointOnLineSegment(a, b, centre, offered);
        // With the held piece at 0.9 and the offered one at 0.6, the distances from the middle are
        // 0.4 and 0.1, so the offered piece replaces it. A tie keeps the held piece, and so does a
        // comparison with NaN, because the test is negated.
        if (!(std::fabs(0.5f - offered) < std::fabs(0.5f - held))) {
            return;
        }
    }
    info.outlineStart = a;
    info.outlineEnd = b;
    info.collisionLayer = static_cast<unsigned char>(layer);
}

// The box includes both end cells and is cut to the grid. The policy decides whether a cell's
// material counts as the wanted one. Fill and outline are only appended to, so one call can add
// many strips and several calls can share the same lists.
template <typename Policy>
void World::_processSmoothingStrips(GridCell from, GridCell to, int material, Policy policy, EdgeTypeFlag flag,
                                    std::vector<PositionTextureVert>& fill, std::vector<PositionColorVert>& outline,
                                    int mode, CollisionLayer layer, int reach) {
    VORLANE_ASSERT(mQuadCoverage);
    _createStripBuffers();
    // Coverage is cleared per call and then marked by _collectStrip, which keeps a border cell
    // from starting a second strip or joining one.
    mQuadCoverage->setGridMemoryToZero();
    from = GridCell(std::max(from.xDiv, 0), std::max(from.yDiv, 0));
    to = GridCell(std::min(to.xDiv, mMaterialGrid->getXNumDiv() - 1), std::min(to.yDiv, mMaterialGrid->getYNumDiv() - 1));
    for (int x = from.xDiv; x <= to.xDiv; ++x) {
        for (int y = from.yDiv; y <= to.yDiv; ++y) {
            const GridCell cell(x, y);
            const MaterialInfo& info = _cellInfo(cell);
            // A mask of 0 means the cell has no border under this flag, so no strip can start
            // there.
            if (policy(info.material, material) && mQuadCoverage->getValueForGridCell(cell) == 0 &&
                _getMaterialInfoEdgeType(info, flag) != 0) {
                _walkStrip(cell, from, to, material, policy, flag, fill, outline, mode, layer, reach);
            }
        }
    }
}

// The order of the phases matters: smoothing looks at the corner kinds of cells further along, the
// positions use the custom points that smoothing sets, and the rim reads the finished positions.
template <typename Policy>
void World::_walkStrip(const GridCell& start, const GridCell& from, const GridCell& to, int material, Policy policy,
                       EdgeTypeFlag flag, std::vector<PositionTextureVert>& fill,
                       std::vector<PositionColorVert>& outline, int mode, CollisionLayer layer, int reach) {
    StripWalk walk;
    walk.reachArgument = reach;
    walk.reach = reach != -1 ? reach : _stripOverlap(material);
    // A tail one past the last slot means that no backward cell is stored yet.
    walk.tail = static_cast<unsigned int>(mEdgeStripCellCount);

    _collectStrip(walk, start, from, to, material, policy, flag, mode, MoveForward);
    // A forward walk that came back to its start already holds the whole ring, so there is nothing
    // left to collect backward.
    if (!walk.closed) {
        _collectStrip(walk, start, from, to, material, policy, flag, mode, MoveBackward);
    }
    walk.length = static_cast<int>(static_cast<unsigned int>(mEdgeStripCellCount) - walk.tail + walk.head);
    VORLANE_ASSERT(walk.length <= mEdgeStripCellCount);
    if (walk.length == 0) {
        return;
    }

    walk.texture = _materialTexture(material);
    walk.uvOrigin = Vector2(mBounds.min.x, mBounds.max.y);
    walk.halfCell = Vector2(mGrid->getDivWidth() * 0.5f, mGrid->getDivHeight() * 0.5f);

    _classifyStripCorners(walk);
    _smoothStripCorners(walk, fill, mode);
    _appendStripPositions(walk, mode, layer);
    if (mode & 2) {
        _appendStripRim(walk, material, outline);
    }
}

// Follows the border cell by cell, letting each mask name the next direction, until it leaves the
// material or the box, meets a covered cell, fills the buffer or returns to the start. The forward
// pass stores the start cell itself; the backward pass must run after it and begins one cell
// behind.
template <typename Policy>
void World::_collectStrip(StripWalk& walk, const GridCell& start, const GridCell& from, const GridCell& to,
                          int material, Policy policy, EdgeTypeFlag flag, int mode, MovementDirection direction) {
    const bool forward = direction == MoveForward;
    auto same = [&](const GridCell& cell) {
        return _isInsideGrid(cell) && policy(_materialAt(cell), material) &&
               mQuadCoverage->getValueForGridCell(cell) == 0;
    };
    auto withinWalk = [&](const GridCell& cell) {
        return _isInsideGrid(cell) && cell.xDiv >= from.xDiv - 1 && cell.xDiv <= to.xDiv + 1 &&
               cell.yDiv >= from.yDiv - 1 && cell.yDiv <= to.yDiv + 1;
    };
    // A long boundary ends its strip where the forward head meets the backward tail.
    auto store = [&](const GridCell& cell, int edgeType) {
        if (walk.full()) {
            return false;
        }
        if (forward) {
            mEdgeStripCells[walk.head++] = EdgeStripCell(cell, edgeType);
        } else {
            mEdgeStripCells[--walk.tail] = EdgeStripCell(cell, edgeType);
        }
        return true;
    };

    GridCell current = start;
    Direction move = DirUp;
    int previousEdgeType = 0;
    if (!forward) {
        // The start cell is already stored and covered by the forward pass, so the walk steps off
        // it first.
        move = mEdgeWalkInfos[_getMaterialInfoEdgeType(_cellInfo(start), flag)].backwardDir;
        current = _move(start, move, 1);
        if (!inHalfOpenRange(current, from, to)) {
            return;
        }
    }

    bool turned = false;
    for (;;) {
        const int edgeType = _getMaterialInfoEdgeType(_cellInfo(current), flag);
        VORLANE_ASSERT((edgeType >= 0) && (edgeType < 16));
        const EdgeWalkInfo& info = mEdgeWalkInfos[edgeType];
        if (!same(current)) {
            // A dirt strip ends with one cell past the dirt, so that its rim runs straight on.
            if (material == MT_Dirt && !(mode & 4)) {
                store(current, _getEdgeTypeStraightAfterMe(previousEdgeType, direction));
            }
            return;
        }
        if (edgeType != 0) {
            if (!store(current, edgeType)) {
                return;
            }
            // Covered at once, so that neither this walk, the backward one nor the later scan
            // takes the cell again.
            mQuadCoverage->setValueForGridCell(current, 1);
            move = forward ? info.forwardDir : info.backwardDir;
            turned = false;
        } else {
            // A cell without a border is not stored; the walk turns there once to find the border
            // again. A second such cell in a row ends the walk, which keeps it from circling
            // inside the material.
            if (turned) {
                return;
            }
            move = _turn(move, forward ? mEdgeWalkInfos[0].forwardTurn : mEdgeWalkInfos[0].backwardTurn);
            turned = true;
        }

        const GridCell previous = current;
        current = _move(current, move, 1);
        if (!withinWalk(current)) {
            return;
        }
        if (policy(_materialAt(current), material)) {
            const int nextEdgeType = _getMaterialInfoEdgeType(_cellInfo(current), flag);
            VORLANE_ASSERT((nextEdgeType >= 0) && (nextEdgeType < 16));
            if (edgeType != 0 && nextEdgeType != 0) {
                const EdgeWalkInfo& next = mEdgeWalkInfos[nextEdgeType];
                // Checks that the step can be undone: the next cell's opposite direction must lead
                // back to the cell just left. If it does not, that cell belongs to another stretch
                // of border, and the walk turns and takes one more step to reach the right cell
                // diagonally.
                const GridCell back = _move(current, forward ? next.backwardDir : next.forwardDir, 1);
                if (back != previous) {
                    if (turned) {
                        return;
                    }
                    move = _turn(move, forward ? info.forwardTurn : info.backwardTurn);
                    turned = true;
                    // A diagonal step, which may not leave the walk's box either.
                    current = _move(current, move, 1);
                    if (!withinWalk(current)) {
                        return;
                    }
                }
            }
        }
        // Tested after any diagonal step, so a ring that closes across a corner is noticed too.
        // Returning here also keeps the start cell from being stored twice.
        if (current == start) {
            walk.closed = true;
            return;
        }
        previousEdgeType = edgeType;
    }
}

// Marks a cell as kind 1 when the strip bends to the convex side after it, and gives notch corners
// a fixed point so that the polyline keeps their vertex. Both tests need the following cell, so an
// open strip stops one short of its end.
void World::_classifyStripCorners(StripWalk& walk) {
    // A ring is walked a little past its end, because its first cell has no known predecessor on
    // the first lap. With length 12 and reach 3 there are 15 steps, and cells 0 to 2 are looked at
    // again.
    const int loops = walk.closed ? walk.length + std::min(walk.length, walk.reach) : walk.length - 1;
    int previous = -1;
    for (int i = 0; i < loops; ++i) {
        const int index = walk.wrap(i);
        EdgeStripCell* a = _getEdgeStripCell(static_cast<unsigned int>(index), walk.tail);
        const EdgeStripCell* b = _getEdgeStripCell(static_cast<unsigned int>((index + 1) % walk.length), walk.tail);
        bool convex = false;
        // The side is read from the cell positions: walking up from x = 5, a next cell at x = 4 is
        // convex, while x = 5 is straight and x = 6 bends the other way. The other directions are
        // the same test rotated.
        switch (mEdgeWalkInfos[a->edgeType].forwardDir) {
            case DirUp: convex = a->cell.xDiv > b->cell.xDiv; break;
            case DirRight: convex = a->cell.yDiv > b->cell.yDiv; break;
            case DirDown: convex = a->cell.xDiv < b->cell.xDiv; break;
            default: convex = a->cell.yDiv < b->cell.yDiv; break;
        }
        if (convex) {
            a->cornerKind = 1;
        } else if (isNotchCorner(a->edgeType, previous, b->edgeType)) {
            a->cornerKind = 0;
            a->setCustomEdgePt(1, _getEdgeStripCellPosition(a, walk.halfCell, MoveForward));
        }
        previous = a->edgeType;
    }
}

// Replaces each convex step with a longer cut, whose length depends on the straight runs on both
// sides. The cut's ends become custom points: slot 1 on the cell where it begins and slot 0 on the
// cell where it ends. Since slot 0 is output first, a cell that ends one cut and begins the next
// keeps its points in walking order.
void World::_smoothStripCorners(StripWalk& walk, std::vector<PositionTextureVert>& fill, int mode) {
    const int loops = walk.closed ? walk.length + std::min(walk.length, walk.reach) : walk.length - 1;
    auto strip = [&](int i) { return _getEdgeStripCell(static_cast<unsigned int>(walk.wrap(i)), walk.tail); };
    auto position = [&](const EdgeStripCell* c, MovementDirection d) {
        return _getEdgeStripCellPosition(c, walk.halfCell, d);
    };
    const bool triangles = (mode & 1) != 0;

    for (int j = 0; j < loops; ++j) {
        const int index = walk.wrap(j);
        const int next = index + 1 < walk.length ? index + 1 : 0;
        EdgeStripCell* a = strip(index);
        EdgeStripCell* b = strip(next);
        if (a->cornerKind != 1) {
            continue;
        }
        // With no reach given, the smaller overlap of the two corner cells wins, so neither
        // material is smoothed further than its own limit.
        const int reach = walk.reachArgument != -1
                              ? walk.reachArgument
                              : std::min(_stripOverlap(_materialAt(a->cell)), _stripOverlap(_materialAt(b->cell)));
        const EdgeWalkInfo& info = mEdgeWalkInfos[a->edgeType];

        // The straight runs on either side of the corner.
        int forwardRun = 0;
        for (int pos = next;;) {
            const EdgeStripCell* c = strip(pos);
            if (c->edgeType == info.forwardRunEdge) {
                if (c->cornerKind == 1) {
                    // Another corner shares this run, so each takes about half: 4 cells between
                    // them give (4 + 1) / 2 = 2. Cuts from both sides would otherwise run over
                    // each other.
                    forwardRun = (forwardRun + 1) / 2;
                    break;
                }
                ++forwardRun;
            } else {
                ++forwardRun;
                break;
            }
            if (++pos >= walk.length) {
                if (!walk.closed) {
                    break;
                }
                pos = 0;
            }
            // Counting further could not change the result. With reach 3 it stops at 7, and even
            // the half of 7, rounded up to 4, would be cut down to 3.
            if (forwardRun > 2 * reach) {
                break;
            }
        }
        // Corner cells are passed without counting; round a closed strip the count still
        // ends back at the corner, or on the cell before it, which counts each lap.
        int backwardRun = 0;
        for (int pos = index;;) {
            const EdgeStripCell* c = strip(pos);
            if (c->edgeType == info.backwardRunEdge) {
                if (pos != index) {
                    ++backwardRun;
                }
            } else if (pos == index) {
                break;
            } else if (c->cornerKind != 1) {
                ++backwardRun;
                break;
            } else if (strip(pos + 1)->edgeType == info.backwardRunEdge) {
                // The other half of a shared run, less one: 4 cells give 5 / 2 - 1 = 1.
                backwardRun = (backwardRun + 1) / 2 - 1;
                break;
            }
            if (--pos < 0) {
                if (!walk.closed) {
                    break;
                }
                pos = walk.length - 1;
            }
            if (backwardRun > 2 * reach) {
                break;
            }
        }
        forwardRun = std::min(forwardRun, reach);
        // The two counts are offset by one: forward run 1 is the next cell b, while backward run 0
        // is the corner cell a itself. That is why the limits are reach and reach - 1, and the
        // tests below ask for 2 forward but 1 backward.
        backwardRun = std::min(backwardRun, reach - 1);
        const Vector2 mid = (mGrid->getCellPos(a->cell) + mGrid->getCellPos(b->cell)) * 0.5f;

        // With room on both sides the cut bends through a point in the neighbouring cell, which
        // takes two triangles that meet at mid. With runs of 2 and 1 it goes from cell index - 1
        // to cell index + 2.
        if (forwardRun >= 2 && backwardRun >= 1) {
            // The mask doubles as a direction here, so the values of Direction have to agree with
            // the mask's numbers.
            const GridCell cornerCell = _move(a->cell, static_cast<Direction>(a->edgeType), 1);
            const Vector2 corner = mGrid->getCellPos(cornerCell) + walk.halfCell * info.startCorner;
            a->setCustomEdgePt(1, corner);
            // The corner point lies in the neighbour, so the collision box in
            // _appendStripPositions must stretch to that cell as well.
            a->setCollisionCell(cornerCell);
            EdgeStripCell* back = strip(index - backwardRun);
            const Vector2 p0 = position(back, MoveForward);
            back->setCustomEdgePt(1, p0);
            if (triangles) {
                _addSmoothingTriangle(walk.texture, fill, walk.uvOrigin, p0, corner, mid);
            }
            EdgeStripCell* ahead = strip(index + forwardRun);
            const Vector2 p1 = position(ahead, MoveBackward);
            ahead->setCustomEdgePt(0, p1);
            if (triangles) {
                _addSmoothingTriangle(walk.texture, fill, walk.uvOrigin, corner, p1, mid);
            }
            continue;
        }

        Vector2 q0;
        Vector2 q1;
        // With room on one side only, a single straight cut runs from the corner to the far end of
        // that run. With none, it joins cells a and b directly.
        if (forwardRun >= 2) {
            EdgeStripCell* ahead = strip(index + forwardRun);
            q1 = position(ahead, MoveBackward);
            ahead->setCustomEdgePt(0, q1);
            q0 = position(a, MoveForward);
            a->setCustomEdgePt(1, q0);
        } else if (backwardRun >= 1) {
            EdgeStripCell* back = strip(index - backwardRun);
            q0 = position(back, MoveForward);
            back->setCustomEdgePt(1, q0);
            q1 = position(b, MoveBackward);
            b->setCustomEdgePt(0, q1);
        } else {
            q0 = position(a, MoveForward);
            a->setCustomEdgePt(1, q0);
            q1 = position(b, MoveBackward);
            b->setCustomEdgePt(0, q1);
        }
        if (triangles) {
            _addSmoothingTriangle(walk.texture, fill, walk.uvOrigin, q0, q1, mid);
        }
    }
}

// Lists the points of the polyline. Only custom points and the two ends are written, so a straight
// run becomes one long segment however many cells it has.
void World::_appendStripPositions(StripWalk& walk, int mode, CollisionLayer layer) {
    // A ring repeats its first cells, so that the polyline runs past the join and covers cuts that
    // cross it. With length 12 and reach 3, 15 cells are visited.
    const int total = walk.closed ? walk.length + walk.reach : walk.length;
    const EdgeStripCell* previousCell = nullptr;
    walk.positionCount = 0;

    // False once the position buffer is full: the polyline ends there.
    auto append = [&](const EdgeStripCell* c, const Vector2& point) {
        if (walk.positionCount >= mEdgeStripPointCount) {
            return false;
        }
        mEdgeStripPoints[walk.positionCount++] = point;
        if ((mode & 4) && previousCell && walk.positionCount >= 2) {
            const Vector2& a = mEdgeStripPoints[walk.positionCount - 2];
            const Vector2& b = mEdgeStripPoints[walk.positionCount - 1];
            // The end points are added without the tooClose test, so pieces of at most 0.1 in
            // length (0.01 squared) are sorted out here.
            if ((b - a).lengthSquared() > 0.01f) {
                GridCell low(9999, 9999);
                GridCell high(0, 0);
                _expandCells(low, high, previousCell->collisionCell);
                _expandCells(low, high, c->collisionCell);
                // The piece is offered to all cells in the box spanned by its two end cells, since
                // a long cut also passes cells that hold no point of their own.
                for (int x = std::max(low.xDiv, 0); x <= std::min(high.xDiv, mMaterialGrid->getXNumDiv() - 1); ++x) {
                    for (int y = std::max(low.yDiv, 0); y <= std::min(high.yDiv, mMaterialGrid->getYNumDiv() - 1);
                         ++y) {
                        _considerOutlineForCollision(GridCell(x, y), a, b, layer);
                    }
                }
            }
        }
        previousCell = c;
        return true;
    };

    for (int s = 0; s < total; ++s) {
        const EdgeStripCell* c = _getEdgeStripCell(static_cast<unsigned int>(walk.wrap(s)), walk.tail);
        for (int slot = 0; slot < 2; ++slot) {
            if (c->hasCustomEdgePt[slot]) {
                const Vector2& point = c->customEdgePt[slot];
                const bool tooClose = walk.positionCount >= 1 &&
                                      (point - mEdgeStripPoints[walk.positionCount - 1]).lengthSquared() <= 0.01f;
                if (!tooClose && !append(c, point)) {
                    return;
                }
                continue;
            }
            if (slot != 0) {
                continue;
            }
            // An end without a custom point takes the cell's own corner. A strip of a single cell
            // passes both this test and the next, and so still gets two points.
            if (s == 0 && !append(c, _getEdgeStripCellPosition(c, walk.halfCell, MoveForward))) {
                return;
            }
            if (s == total - 1 && !append(c, _getEdgeStripCellPosition(c, walk.halfCell, MoveBackward))) {
                return;
            }
        }
    }
}

// Builds a band of even width around the polyline, with two vertices per point and mitred joints.
// Fewer than two points add nothing; n points add 2n + 2 vertices, so 3 points give 8.
void World::_appendStripRim(const StripWalk& walk, int material, std::vector<PositionColorVert>& outline) {
    // A material beyond the table uses the last entry, and a negative one the first.
    const int rimMaterial = std::max(0, std::min(material, OUTLINE_MATERIAL_COUNT - 1));
    const float halfWidth = mOutlineThicknesses[rimMaterial] * 0.5f;
    const unsigned int colour = mOutlineColors[rimMaterial];
    const int count = walk.positionCount;
    bool first = true;
    for (int q = 0; q < count - 1; ++q) {
        const Vector2& p = mEdgeStripPoints[q];
        const Vector2& previous = q > 0 ? mEdgeStripPoints[q - 1] : p;
        const Vector2& next = mEdgeStripPoints[q + 1];
        const Vector2 dirNext = (next - p).normalisedCopy();
        const Vector2 dirPrevious = q > 0 ? (p - previous).normalisedCopy() : dirNext;
        Vector2 normalNext = dirNext.getPerpendicular();
        const Vector2 normalPrevious = dirPrevious.getPerpendicular();
        Vector2 miter = (normalNext + normalPrevious).normalisedCopy();
        const float c = clampf(normalNext.dotProduct(miter), -1.0f, 1.0f);
        // Dividing by the cosine keeps the band's width constant through a bend: at a right angle
        // c is about 0.707, so a half width of 2 becomes about 2.83. When c is not positive the
        // plain half width is used, which avoids dividing by zero.
        const float miterLength = c > 0.0f ? halfWidth / c : halfWidth;
        // Scaled only now, because the dot product above needs the normal at unit length.
        normalNext *= halfWidth;
        miter *= miterLength;

        // Doubled first and last vertices join the block's strips by degenerate triangles.
        outline.push_back(PositionColorVert(p + miter, colour));
        if (first) {
            outline.push_back(PositionColorVert(p + miter, colour));
            first = false;
        }
        outline.push_back(PositionColorVert(p - miter, colour));
        if (q == count - 2) {
            // The last point has no following piece to mitre with, so the band ends square, along
            // the normal of the final piece.
            outline.push_back(PositionColorVert(next + normalNext, colour));
            outline.push_back(PositionColorVert(next - normalNext, colour));
            outline.push_back(PositionColorVert(next - normalNext, colour));
        }
    }
}

// The template bodies are in this source file, so other source files can link only to the policies
// instantiated here. A new policy needs a line of its own; _walkStrip and _collectStrip follow
// from it.
template void World::_processSmoothingStrips<ConsiderSameDefault>(GridCell, GridCell, int, ConsiderSameDefault,
                                                                  EdgeTypeFlag, std::vector<PositionTextureVert>&,
                                                                  std::vector<PositionColorVert>&, int,
                                                                  CollisionLayer, int);
template void World::_processSmoothingStrips<ConsiderSameRockOutline>(GridCell, GridCell, int,
                                                                      ConsiderSameRockOutline, EdgeTypeFlag,
                                                                      std::vector<PositionTextureVert>&,
                                                                      std::vector<PositionColorVert>&, int,
                                                                      CollisionLayer, int);
template void World::_processSmoothingStrips<ConsiderSameAll>(GridCell, GridCell, int, ConsiderSameAll, EdgeTypeFlag,
                                                              std::vector<PositionTextureVert>&,
                                                              std::vector<PositionColorVert>&, int, CollisionLayer,
                                                              int);
template void World::_processSmoothingStrips<ConsiderSameAlgae>(GridCell, GridCell, int, ConsiderSameAlgae,
                                                                EdgeTypeFlag, std::vector<PositionTextureVert>&,
                                                                std::vector<PositionColorVert>&, int, CollisionLayer,
                                                                int);

}  // namespace Cascadoria
