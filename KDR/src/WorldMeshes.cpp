/*
 * Turns the material grid into the vertex buffers the ground is drawn from, one block and one
 * material at a time. The overloads that take no block pass a material list to _rebuildBlocks,
 * which resets collision state, cleans up the collision grid, builds collision edges and then
 * makes fill and rim vertices. Fill comes from covering a block with large rectangles, to which
 * smoothing strips may add. mFillVerts, mEdgeVerts and mQuadCoverage are scratch storage shared by
 * these steps, so their contents mean something only for the block and material in hand.
 */
#include "World.h"

#include "Graphics/OpenGL/GLFunctions.h"
#include "Graphics/Textures/Texture.h"
#include "Utilities/Assert.h"

#include <GLES/gl.h>

#include <algorithm>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// The strips of a block's fill and rims start up to this many cells into the next blocks.
const int kStripOverreach = 5;

// The stored count is what drawing uses, so it never exceeds what the buffer holds.
template <typename Vertex>
void uploadVertices(World::VBOData& buffer, const std::vector<Vertex>& vertices, int capacity) {
    // An empty list still sets vertexCount to 0, so a block that has lost its last cell of a
    // material stops drawing the old vertices even though nothing is uploaded. Vertices past the
    // capacity are dropped from the end.
    const int count = std::min(static_cast<int>(vertices.size()), capacity);
    buffer.vertexCount = count;
    gl().BindBuffer(GL_ARRAY_BUFFER, buffer.bufferId);
    if (count > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(Vertex) * static_cast<size_t>(count)),
                        vertices.data());
    }
}

// Null means the block has no buffer for this material. The lookup uses find because operator[]
// would insert an entry with no GL buffer made for it.
World::VBOData* findBuffer(std::map<int, World::VBOData>& buffers, int material) {
    auto found = buffers.find(material);
    return found == buffers.end() ? nullptr : &found->second;
}

}  // namespace

// The range is half open: end is the first cell of the diagonal neighbour, cut off at the grid's
// edge. If blocks were 10 cells wide on a grid of 64, block 6 would run from 60 to 64 instead of
// 70.
void World::_visBlockRange(const GridCell& visCell, GridCell& start, GridCell& end) const {
    start = _visCellToMaterialCell(visCell);
    const GridCell next = _visCellToMaterialCell(GridCell(visCell.xDiv + 1, visCell.yDiv + 1));
    end = GridCell(std::min(next.xDiv, mMaterialGrid->getXNumDiv()), std::min(next.yDiv, mMaterialGrid->getYNumDiv()));
}

// Rebuilds just the flagged blocks, and in them just the ground materials; the overload that takes
// a list ignores the flags and visits every block.
void World::createPolygonsForGrid() {
    static const std::vector<MaterialType> kGroundMaterials = {MT_Dirt, MT_Rock, MT_RockHilight, MT_RockShadow};
    _rebuildBlocks(kGroundMaterials, true);
}

void World::createPolygonsForGrid(const std::vector<MaterialType>& materials) { _rebuildBlocks(materials, false); }

void World::_rebuildBlocks(const std::vector<MaterialType>& materials, bool onlyFlagged) {
    const int blocksWide = mVisRedrawFlags->getXNumDiv();
    const int blocksHigh = mVisRedrawFlags->getYNumDiv();
    // Each phase runs over every block before the next starts, so that a block's outlines
    // see the cleaned-up ground of its neighbours. A clean-up may flag further blocks.
    auto forEachBlock = [&](auto phase) {
        for (int y = 0; y < blocksHigh; ++y) {
            for (int x = 0; x < blocksWide; ++x) {
                const GridCell block(x, y);
                // The flag is read anew in each phase, so a block flagged by an earlier phase is
                // picked up by the later ones.
                if (!onlyFlagged || mVisRedrawFlags->getValueForGridCell(block) != 0) {
                    phase(block);
                }
            }
        }
    };
    forEachBlock([&](const GridCell& block) { _resetColStatusForVisBlock(block); });
    forEachBlock([&](const GridCell& block) { calculateCollisionForGrid(mFillVerts, mEdgeVerts, block); });
    forEachBlock([&](const GridCell& block) { createCollisionForGrid(mFillVerts, mEdgeVerts, block); });
    forEachBlock([&](const GridCell& block) {
        for (MaterialType material : materials) {
            // The collision phases were handed these same vectors, so clearing them here keeps
            // their vertices, and those of the previous material, out of this upload.
            mFillVerts.clear();
            mEdgeVerts.clear();
            createPolygonsForGrid(mFillVerts, mEdgeVerts, block, material);
        }
        _calculateClosestEdgeCellsForVisBlock(block);
    });
    // The uploads leave a buffer bound. While one is bound, GL takes vertex pointers as offsets
    // into it, which would break later drawing from plain memory.
    gl().BindBuffer(GL_ARRAY_BUFFER, 0);
}

void World::calculateCollisionForGrid(std::vector<PositionTextureVert>&, std::vector<PositionColorVert>&,
                                      const GridCell& visCell) {
    GridCell start;
    GridCell end;
    _visBlockRange(visCell, start, end);
    // The first row and column of the next blocks are cleaned up too.
    _calculateCollisionGrid(start, end);
}

void World::createCollisionForGrid(std::vector<PositionTextureVert>& fill, std::vector<PositionColorVert>& outline,
                                   const GridCell& visCell) {
    GridCell start;
    GridCell end;
    _visBlockRange(visCell, start, end);
    _processSmoothingStrips(start, end, MT_Dirt, ConsiderSameAll(), EdgeCollision, fill, outline, 4, CL_Ground, -1);
    _processSmoothingStrips(start, end, MT_Algae, ConsiderSameAlgae(), EdgeOutline, fill, outline, 4, CL_Algae, -1);
}

void World::createPolygonsForGrid(std::vector<PositionTextureVert>& fill, std::vector<PositionColorVert>& outline,
                                  const GridCell& visCell, MaterialType material) {
    // Coverage belongs to one block and one material, so marks from the previous call must go
    // before the search begins.
    mQuadCoverage->setGridMemoryToZero();
    const TexturePtr texture = _materialTexture(material);
    GridCell start;
    GridCell end;
    _visBlockRange(visCell, start, end);

    for (int y = start.yDiv; y < end.yDiv; ++y) {
        for (int x = start.xDiv; x < end.xDiv; ++x) {
            const GridCell cell(x, y);
            if (_materialAt(cell) != material || mQuadCoverage->getValueForGridCell(cell) != 0) {
                continue;
            }
            int width = 1;
            int height = 1;
            _findLargestQuadFromStartingGridCell(*mQuadCoverage, cell, material, width, height, end.xDiv, end.yDiv);
            // The last cell is inclusive. A rectangle 3 wide starting at column 4 ends at column
            // 6; x then moves to 6 and the loop's increment resumes at 7. Its lower rows are
            // skipped later through the coverage marks.
            _createPolyWithGridCells(texture, fill, cell, GridCell(x + width - 1, y + height - 1));
            x += width - 1;
        }
    }

    const GridCell stripEnd(std::min(end.xDiv + kStripOverreach, mMaterialGrid->getXNumDiv()),
                            std::min(end.yDiv + kStripOverreach, mMaterialGrid->getYNumDiv()));
    std::map<int, VBOData>& edgeBuffers = mEdgeVBOs->getValueForGridCell(visCell);
    if (material == MT_Dirt) {
        _processSmoothingStrips(start, stripEnd, MT_Dirt, ConsiderSameDefault(), EdgeSmoothing, fill, outline, 3,
                                CL_Ground, -1);
        VBOData* rim = findBuffer(edgeBuffers, MT_Dirt);
        VORLANE_ASSERT(rim);
        uploadVertices(*rim, outline, MATERIAL_EDGE_MAX_VERTS);
    } else if (_isRock(material)) {
        _processSmoothingStrips(start, stripEnd, material, ConsiderSameDefault(), EdgeSmoothing, fill, outline, 1,
                                CL_Ground, -1);
        // Of the rock materials, only MT_Rock looks for a rim buffer; the others contribute fill
        // alone.
        VBOData* rim = material == MT_Rock ? findBuffer(edgeBuffers, MT_Rock) : nullptr;
        if (rim) {
            _processSmoothingStrips(start, stripEnd, MT_Rock, ConsiderSameRockOutline(), EdgeOutline, fill, outline,
                                    2, CL_Ground, -1);
            uploadVertices(*rim, outline, MATERIAL_EDGE_MAX_VERTS);
        }
    }

    // The fill goes up last because the smoothing passes above also receive the fill vector and
    // may append to it. Without a buffer for this material, the vertices are simply discarded.
    VBOData* fillBuffer = findBuffer(mFillVBOs->getValueForGridCell(visCell), material);
    if (fillBuffer) {
        uploadVertices(*fillBuffer, fill, MATERIAL_FILL_MAX_VERTS);
    }
}

// Grows by one column, then one row, in turn, until neither side can grow, which favours squarish
// rectangles. An isolated patch 3 wide and 2 high goes 1x1, 2x1, 2x2, 3x2 and stops. The start
// cell is never marked as covered, but the caller's scan has already passed it.
void World::_findLargestQuadFromStartingGridCell(IndexGrid<int>& covered, const GridCell& start, int material,
                                                 int& width, int& height, int endX, int endY) {
    width = 1;
    height = 1;
    bool right = true;
    bool down = true;
    while (right || down) {
        if (right) {
            right = _searchRightWithHeight(covered, start, material, width, height, endX);
        }
        if (down) {
            down = _searchDownWithWidth(covered, start, material, width, height, endY);
        }
    }
}

bool World::_searchRightWithHeight(IndexGrid<int>& covered, const GridCell& start, int material, int& width,
                                   int height, int endX) {
    const int x = start.xDiv + width;
    if (x >= endX) {
        return false;
    }
    // The whole new column is tested before any of it is marked, so a failed attempt leaves no
    // marks behind that would hide cells from later rectangles.
    for (int y = start.yDiv; y < start.yDiv + height; ++y) {
        const GridCell cell(x, y);
        if (_materialAt(cell) != material || covered.getValueForGridCell(cell) != 0) {
            return false;
        }
    }
    for (int y = start.yDiv; y < start.yDiv + height; ++y) {
        covered.setValueForGridCell(GridCell(x, y), 1);
    }
    ++width;
    return true;
}

bool World::_searchDownWithWidth(IndexGrid<int>& covered, const GridCell& start, int material, int width,
                                 int& height, int endY) {
    const int y = start.yDiv + height;
    if (y >= endY) {
        return false;
    }
    for (int x = start.xDiv; x < start.xDiv + width; ++x) {
        const GridCell cell(x, y);
        if (_materialAt(cell) != material || covered.getValueForGridCell(cell) != 0) {
            return false;
        }
    }
    for (int x = start.xDiv; x < start.xDiv + width; ++x) {
        covered.setValueForGridCell(GridCell(x, y), 1);
    }
    ++height;
    return true;
}

void World::_createPolyWithGridCells(const TexturePtr& texture, std::vector<PositionTextureVert>& fill,
                                     const GridCell& first, const GridCell& last) {
    // Cell positions are centres, so half a cell is added outwards at both corners. With y
    // pointing up, a is the top left and b the bottom right.
    const float halfWidth = mGrid->getDivWidth() * 0.5f;
    const float halfHeight = mGrid->getDivHeight() * 0.5f;
    const Vector2 a = mGrid->getCellPos(first) + Vector2(-halfWidth, halfHeight);
    const Vector2 b = mGrid->getCellPos(last) + Vector2(halfWidth, -halfHeight);
    // The texture tiles over the whole level from its top-left corner.
    const Vector2 origin = mGrid->getCellPos(GridCell(0, 0)) + Vector2(-halfWidth, halfHeight);
    // Doubled ends chain the rectangles into one triangle strip.
    const Vector2 corners[] = {a, a, Vector2(a.x, b.y), Vector2(b.x, a.y), b, b};
    for (const Vector2& corner : corners) {
        PositionTextureVert vertex;
        vertex.setPos(corner);
        vertex.setUV(_uvForPos(texture, corner.x, corner.y, origin));
        fill.push_back(vertex);
    }
}

}  // namespace Cascadoria
