/*
 * Works out, one grid cell at a time, which sides of a cell count as edges, judging by the
 * materials around it. _assignEdgeTypes picks comparison policies by the cell's own material and
 * passes them to a _getGridEdgeValue overload, which visits the neighbours through forEachSide and
 * sets one bit per side where a policy holds. The masks for smoothing, outline and collision end
 * up in the cell's MaterialInfo. _getGridContourValue takes the whole 3 by 3 block instead and
 * asks only whether cells are filled. Rows grow downward, so up is a smaller yDiv, and the
 * neighbour queries need mMaterialGrid to exist.
 */
#include "World.h"

#include "Utilities/Assert.h"

using namespace CascadoriaConstants;

namespace Cascadoria {

// Anything but TurnRight counts as a left turn, and the default cases stand for DirLeft: turned
// right it gives DirUp, turned left DirDown.
World::Direction World::_turn(Direction direction, TurnDirection turn) {
    if (turn == TurnRight) {
        switch (direction) {
            case DirUp: return DirRight;
            case DirRight: return DirDown;
            case DirDown: return DirLeft;
            default: return DirUp;
        }
    }
    switch (direction) {
        case DirUp: return DirLeft;
        case DirRight: return DirUp;
        case DirDown: return DirRight;
        default: return DirDown;
    }
}

// The result may lie off the grid, so test it with _isInsideGrid before a lookup. Moving (4, 1) by
// 2 towards DirUp gives (4, -1).
GridCell World::_move(const GridCell& cell, Direction direction, int count) {
    switch (direction) {
        case DirUp: return GridCell(cell.xDiv, cell.yDiv - count);
        case DirRight: return GridCell(cell.xDiv + count, cell.yDiv);
        case DirDown: return GridCell(cell.xDiv, cell.yDiv + count);
        default: return GridCell(cell.xDiv - count, cell.yDiv);
    }
}

int World::_getMaterialInfoEdgeType(const MaterialInfo& info, EdgeTypeFlag flag) {
    switch (flag) {
        case EdgeSmoothing: return info.edgeSmoothing;
        case EdgeOutline: return info.edgeOutline;
        default: return info.edgeCollision;
    }
}

bool World::_isInsideGrid(const GridCell& cell) const {
    return cell.xDiv >= 0 && cell.yDiv >= 0 && cell.xDiv < mMaterialGrid->getXNumDiv() &&
           cell.yDiv < mMaterialGrid->getYNumDiv();
}

namespace {

// The side bits of the neighbours inside the grid, in the order up, down, left, right, with
// each neighbour's material. The level border is never an edge.
template <typename Visit>
void forEachSide(const IndexGrid<World::MaterialInfo>& grid, const GridCell& cell, int columns, int rows,
                 Visit visit) {
    const int x = cell.xDiv;
    const int y = cell.yDiv;
    if (y >= 1) {
        visit(World::DirUp, grid.getValueForGridCell(GridCell(x, y - 1)).material);
    }
    // In the top left corner cell only the down and right neighbours are visited, so the up and
    // left bits stay clear.
    if (y < rows - 1) {
        visit(World::DirDown, grid.getValueForGridCell(GridCell(x, y + 1)).material);
    }
    if (x > 0) {
        visit(World::DirLeft, grid.getValueForGridCell(GridCell(x - 1, y)).material);
    }
    if (x < columns - 1) {
        visit(World::DirRight, grid.getValueForGridCell(GridCell(x + 1, y)).material);
    }
}

}  // namespace

// The policy gets the cell's own material first and the neighbour's second; keep that order for
// policies that are not symmetric.
template <typename Policy>
int World::_getGridEdgeValue(const GridCell& cell, int columns, int rows, Policy policy) const {
    const int a = _materialAt(cell);
    int mask = 0;
    forEachSide(*mMaterialGrid, cell, columns, rows, [&](Direction side, int b) {
        if (policy(a, b)) {
            mask |= side;
        }
    });
    return mask;
}

template <typename SmoothingPolicy, typename CollisionPolicy>
void World::_getGridEdgeValue(const GridCell& cell, int columns, int rows, int material, SmoothingPolicy smoothing,
                              CollisionPolicy collision, unsigned char& s, unsigned char& o,
                              unsigned char& c) const {
    // The outputs may be the cell's own stored masks, so bits of an earlier pass must go before
    // new ones are or-ed in.
    s = 0;
    o = 0;
    c = 0;
    forEachSide(*mMaterialGrid, cell, columns, rows, [&](Direction side, int b) {
        if (smoothing(material, b)) {
            s |= side;
        }
        if (collision(material, b)) {
            c |= side;
        }
    });
    // Without an outline policy of its own the outline follows the smoothing mask exactly.
    o = s;
}

template <typename SmoothingPolicy, typename OutlinePolicy, typename CollisionPolicy>
void World::_getGridEdgeValue(const GridCell& cell, int columns, int rows, int material, SmoothingPolicy smoothing,
                              OutlinePolicy outline, CollisionPolicy collision, unsigned char& s, unsigned char& o,
                              unsigned char& c) const {
    s = 0;
    o = 0;
    c = 0;
    forEachSide(*mMaterialGrid, cell, columns, rows, [&](Direction side, int b) {
        if (smoothing(material, b)) {
            s |= side;
        }
        if (outline(material, b)) {
            o |= side;
        }
        if (collision(material, b)) {
            c |= side;
        }
    });
}

// The template body lives in this source file, so other translation units can link only to
// instantiations made here. A further policy used elsewhere needs its own line.
template int World::_getGridEdgeValue<ConsiderSameRockOutline>(const GridCell&, int, int,
                                                               ConsiderSameRockOutline) const;
template int World::_getGridEdgeValue<ConsiderEdgeAlgaeCoal>(const GridCell&, int, int, ConsiderEdgeAlgaeCoal) const;

// Refreshes this cell alone. The masks compare it with its neighbours, so after a change of
// material the four adjacent cells need a call too.
void World::_assignEdgeTypes(const GridCell& cell) {
    MaterialInfo& info = _cellInfo(cell);
    const int columns = mMaterialGrid->getXNumDiv();
    const int rows = mMaterialGrid->getYNumDiv();
    const int material = info.material;
    // Sets the two lowest bits, so a fluid whose collision mask has either of them can meet this
    // cell.
    info.collisionLayer = 3;
    if (material == MT_Dirt) {
        _getGridEdgeValue(cell, columns, rows, material, ConsiderEdgeDirt(), ConsiderEdgeCollision(),
                          info.edgeSmoothing, info.edgeOutline, info.edgeCollision);
    } else if (_isRock(material)) {
        _getGridEdgeValue(cell, columns, rows, material, ConsiderEdgeRockSmoothing(), ConsiderEdgeRockOutline(),
                          ConsiderEdgeCollision(), info.edgeSmoothing, info.edgeOutline, info.edgeCollision);
    } else if (material == MT_Solid) {
        _getGridEdgeValue(cell, columns, rows, material, ConsiderEdgeDefault(), ConsiderEdgeCollision(),
                          info.edgeSmoothing, info.edgeOutline, info.edgeCollision);
    } else if (material == MT_Algae || material == MT_Coal) {
        // Algae and coal get an outline but no smoothing or collision sides.
        info.edgeSmoothing = 0;
        info.edgeOutline = static_cast<unsigned char>(_getGridEdgeValue(cell, columns, rows, ConsiderEdgeAlgaeCoal()));
        info.edgeCollision = 0;
    } else {
        // Remaining materials, empty included, lose the masks they had, so a cleared cell keeps no
        // old edges.
        info.edgeSmoothing = 0;
        info.edgeOutline = 0;
        info.edgeCollision = 0;
    }
}

// Sums the weights of the filled cells in the block, the cell itself included; positions off the
// grid add nothing.
int World::_getGridContourValue(const GridCell& cell) const {
    const int columns = mMaterialGrid->getXNumDiv();
    const int rows = mMaterialGrid->getYNumDiv();
    int value = 0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int x = cell.xDiv + i;
            const int y = cell.yDiv + j;
            if (x < 0 || y < 0 || x >= columns || y >= rows) {
                continue;
            }
            if (mMaterialGrid->getValueForGridCell(GridCell(x, y)).material != MT_Empty) {
                // Weights are stored row by row from the top left: the upper right neighbour (i =
                // 1, j = -1) uses index 2, the centre index 4.
                value += mNeighbourWeights[static_cast<size_t>((j + 1) * 3 + (i + 1))];
            }
        }
    }
    return value;
}

}  // namespace Cascadoria
