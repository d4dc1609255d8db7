/*
 * Changes single cells of the material grid and keeps the algae and coal dots, stored in maps
 * keyed by cell, in step with it. Emptying a cell goes through _clearCell, which drops the dot
 * along with the material, while the paste functions write a material into empty cells and create
 * no dot. _expandTunnel builds on _clearCell to widen a narrow passage. _clearCell and the
 * NoBoundaryCheck functions do not test the cell they get, so the caller has to pass one inside
 * the grid.
 */
#include "World.h"

#include "Math/MathHelpers.h"

#include <algorithm>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

const float World::COAL_LERP_DURATION = 2.5f;

// The dot has to go before the material is overwritten, because the old material tells which map
// holds it. hitCount is not reset, so the cell keeps the count it had.
void World::_clearCell(const GridCell& cell) {
    MaterialInfo& info = _cellInfo(cell);
    if (info.material == MT_Algae) {
        _removeAlgaeDot(cell);
    } else if (info.material == MT_Coal) {
        _removeCoalDot(cell);
    }
    // The outline piece, layer, counter and closest edge stay until the block is rebuilt.
    info.material = MT_Empty;
    info.collisionStatus = CS_Free;
    info.edgeSmoothing = 0;
    info.edgeOutline = 0;
    info.edgeCollision = 0;
    _flagCellForRedraw(cell);
}

// Returns true when both sides were solid on entry, even if one has just been cleared, so the
// caller's walk goes on past a widened cell. A side beyond the grid counts as not solid and ends
// the walk. With dirt on both sides the passage grows from one cell to two.
bool World::_expandTunnel(const GridCell& cell, const Direction& direction, int columns, int rows) {
    auto inside = [&](const GridCell& c) { return c.xDiv >= 0 && c.yDiv >= 0 && c.xDiv < columns && c.yDiv < rows; };
    auto solid = [&](const GridCell& c) { return !isOpenMaterial(_materialAt(c)); };

    if (solid(cell)) {
        return false;
    }
    const GridCell left = _move(cell, _turn(direction, TurnLeft), 1);
    const GridCell right = _move(cell, _turn(direction, TurnRight), 1);
    const bool solidLeft = inside(left) && solid(left);
    const bool solidRight = inside(right) && solid(right);
    // Rock and the solid marker stay: only one dirt wall gives way, the left one first.
    if (solidLeft && _materialAt(left) == MT_Dirt) {
        _clearCell(left);
    } else if (solidRight && _materialAt(right) == MT_Dirt) {
        _clearCell(right);
    }
    return solidLeft && solidRight;
}

bool World::_isEmptyNoBoundaryCheck(int x, int y) const { return _materialAt(GridCell(x, y)) == MT_Empty; }

void World::_pasteOntoGridNoBoundaryCheck(MaterialType material, int x, int y) {
    const GridCell cell(x, y);
    MaterialInfo& info = _cellInfo(cell);
    if (info.material != MT_Empty) {
        return;
    }
    info.material = static_cast<unsigned char>(material);
    _flagCellForRedraw(cell);
}

void World::_pasteOntoGrid3x3(MaterialType material, int x, int y) {
    const int columns = mMaterialGrid->getXNumDiv();
    const int rows = mMaterialGrid->getYNumDiv();
    // Clamping the range lets the centre lie on the border: around (0, 0) four cells are visited.
    for (int px = std::max(x - 1, 0); px <= std::min(x + 1, columns - 1); ++px) {
        for (int py = std::max(y - 1, 0); py <= std::min(y + 1, rows - 1); ++py) {
            _pasteOntoGridNoBoundaryCheck(material, px, py);
        }
    }
}

void World::_addAlgaeDot(const GridCell& cell) {
    AlgaeDot dot;
    dot.position = mGrid->getCellPos(cell);
    const int images = mAlgaeTextures.empty() ? NUM_ALGAE_TEXTURES : static_cast<int>(mAlgaeTextures.size());
    dot.imageIndex = std::rand() % images;
    dot.baseAngle = degToRad(static_cast<float>(std::rand() % 360));
    dot.angle = dot.baseAngle;
    // Gives 1.8 to 3.087, since the remainder ends at 99.
    const float size = static_cast<float>(std::rand() % 100) / 100.0f * 1.3f + 1.8f;
    dot.baseSize = Vector2(size, size);
    dot.size = dot.baseSize;
    dot.age = 0.0f;
    dot.swaySpeed = static_cast<float>(std::rand() % 25) * 0.0001f + 0.01f;
    mAlgaeDots[cell] = dot;
}

void World::_removeAlgaeDot(const GridCell& cell) { mAlgaeDots.erase(cell); }

void World::_addCoalDot(const GridCell& cell) {
    CoalDot dot;
    dot.position = mGrid->getCellPos(cell);
    const int images = mCoalTextures.empty() ? NUM_COAL_TEXTURES : static_cast<int>(mCoalTextures.size());
    dot.imageIndex = std::rand() % images;
    dot.angle = degToRad(static_cast<float>(std::rand() % 360));
    const float size = static_cast<float>(std::rand() % 100) / 100.0f * 1.3f + 1.8f;
    dot.size = Vector2(size, size);
    dot.color = Color(255, 255, 255, 255);
    dot.glowPhase = randomRange(0.0f, 0.4f);
    dot.rising = true;
    // Every third lump glows, starting with the first.
    dot.hasGlow = mCoalDots.size() % 3 == 0;
    mCoalDots[cell] = dot;
}

void World::_removeCoalDot(const GridCell& cell) { mCoalDots.erase(cell); }

}  // namespace Cascadoria
