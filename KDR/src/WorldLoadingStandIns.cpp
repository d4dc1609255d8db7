// Stand-ins for the ground, object-event, reaction and drawing operations that level
// loading calls, so that a level loads before that code exists. They do the least the load
// needs: dots are placed, holes are cleared without debris or sounds, objects fill their
// box, and nothing is drawn, meshed or reacted. Each goes when its real version lands.

#include "World.h"

#include "Interactive/AlgaeHider.h"
#include "Interactive/InteractiveObject.h"

#include "Math/MathHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

float randomDotSize() { return static_cast<float>(std::rand() % 100) / 100.0f * 1.3f + 1.8f; }

}  // namespace

// Interim until the ground lands: a grown-looking dot with a random look.
void World::_addAlgaeDot(GridCell cell) {
    AlgaeDot dot;
    dot.position = mGrid->getCellPos(cell);
    const int textures = mAlgaeTextures.empty() ? 3 : static_cast<int>(mAlgaeTextures.size());
    dot.imageIndex = std::rand() % textures;
    dot.baseAngle = degToRad(static_cast<float>(std::rand() % 360));
    dot.angle = dot.baseAngle;
    const float size = randomDotSize();
    dot.baseSize = Vector2(size, size);
    dot.size = dot.baseSize;
    dot.age = 0.0f;
    dot.swaySpeed = 0.01f + static_cast<float>(std::rand() % 25) * 0.0001f;
    mAlgaeDots[cell] = dot;
}

// Interim until the ground lands: a dot that starts its glow at a random phase.
void World::_addCoalDot(GridCell cell) {
    CoalDot dot;
    dot.position = mGrid->getCellPos(cell);
    const int textures = mCoalTextures.empty() ? 5 : static_cast<int>(mCoalTextures.size());
    dot.imageIndex = std::rand() % textures;
    dot.angle = degToRad(static_cast<float>(std::rand() % 360));
    const float size = randomDotSize();
    dot.size = Vector2(size, size);
    dot.color = Color(255, 255, 255, 255);
    dot.glowPhase = randomRange(0.0f, 0.4f);
    dot.rising = true;
    dot.secondFlag = mCoalDots.size() % 3 == 0;
    mCoalDots[cell] = dot;
}

// Interim until digging lands: clears the listed materials in the capsule, no debris or sounds.
std::vector<MaterialType> World::_clearMaterialInCapsule(const Vector2& a, const Vector2& b, float radius,
                                                         std::vector<int> materials, bool, bool,
                                                         bool snapToCorners) {
    std::vector<MaterialType> removed;
    if (!mGrid || !mMaterialGrid) {
        return removed;
    }
    const Vector2 start = snapToCorners ? snapPositionToGridCenters(a) : a;
    const Vector2 end = snapToCorners ? snapPositionToGridCenters(b) : b;
    const Vector2& cellSize = mGrid->getCellSize();
    const int reach = static_cast<int>(std::ceil(radius / maxf(cellSize.x, cellSize.y)));
    const GridCell first = mGrid->getCellForPos(start);
    const GridCell last = mGrid->getCellForPos(end);
    const int lastColumn = mGrid->getNumDivWidth() - 1;
    const int lastRow = mGrid->getNumDivHeight() - 1;
    const int minX = clampi(mini(first.xDiv, last.xDiv) - reach, 0, lastColumn);
    const int maxX = clampi(maxi(first.xDiv, last.xDiv) + reach, 0, lastColumn);
    const int minY = clampi(mini(first.yDiv, last.yDiv) - reach, 0, lastRow);
    const int maxY = clampi(maxi(first.yDiv, last.yDiv) + reach, 0, lastRow);
    Vector2 direction = end - start;
    const float length = direction.normalise();
    for (int x = minX; x <= maxX; ++x) {
        for (int y = minY; y <= maxY; ++y) {
            const GridCell cell(x, y);
            const Vector2 centre = mGrid->getCellPos(cell);
            const float t = maxf(0.0f, minf((centre - start).dotProduct(direction), length));
            if ((centre - (start + direction * t)).lengthSquared() >= radius * radius) {
                continue;
            }
            MaterialInfo& info = mMaterialGrid->getValueForGridCell(cell);
            const int material = info.material;
            if (std::find(materials.begin(), materials.end(), material) == materials.end()) {
                continue;
            }
            if (std::find(removed.begin(), removed.end(), material) == removed.end()) {
                removed.push_back(static_cast<MaterialType>(material));
            }
            mAlgaeDots.erase(cell);
            mCoalDots.erase(cell);
            info.material = MT_Empty;
            info.collisionStatus = CS_Free;
            info.edgeSmoothing = 0;
            info.edgeOutline = 0;
            info.edgeCollision = 0;
        }
    }
    return removed;
}

// Interim until the outlines land: no meshes.
void World::createPolygonsForGrid(const std::vector<MaterialType>&) {}

// Interim until the object events land: the object's box, not its shape, becomes the material.
void World::_fillMaterialGridUsingObjectShape(InteractiveObject* object, MaterialType material, bool overwrite) {
    if (!mGrid || !mMaterialGrid) {
        return;
    }
    const AABB& box = object->getAABB();
    const GridCell from = mGrid->getCellForPos(Vector2(box.min.x, box.max.y));
    const GridCell to = mGrid->getCellForPos(Vector2(box.max.x, box.min.y));
    for (int y = from.yDiv; y <= to.yDiv; ++y) {
        for (int x = from.xDiv; x <= to.xDiv; ++x) {
            const GridCell cell(x, y);
            MaterialInfo& info = mMaterialGrid->getValueForGridCell(cell);
            if (!box.contains(mGrid->getCellPos(cell)) || (!overwrite && info.material != MT_Empty)) {
                continue;
            }
            info.material = static_cast<unsigned char>(material);
            info.hitCount = 0;
            mAlgaeDots.erase(cell);
            mCoalDots.erase(cell);
        }
    }
}

// Interim until the object events land: the food's empty cells grow algae until it is full.
void World::_addAlgaeHiderAlgaeDots(AlgaeHider* food) {
    if (!mGrid || !mMaterialGrid || food->getAlgaeCount() <= 0) {
        return;
    }
    const AABB& box = food->getAABB();
    const GridCell from = mGrid->getCellForPos(Vector2(box.min.x, box.max.y));
    const GridCell to = mGrid->getCellForPos(Vector2(box.max.x, box.min.y));
    for (int y = from.yDiv; y <= to.yDiv; ++y) {
        for (int x = from.xDiv; x <= to.xDiv; ++x) {
            const GridCell cell(x, y);
            MaterialInfo& info = mMaterialGrid->getValueForGridCell(cell);
            if (info.material != MT_Empty || !box.contains(mGrid->getCellPos(cell))) {
                continue;
            }
            const bool room = food->addAlgae(cell);
            info.material = MT_Algae;
            info.hitCount = 0;
            _addAlgaeDot(cell);
            if (!room) {
                return;
            }
        }
    }
}

// Interim until the reactions land: no fluid pair reacts.
void World::_setupFluidCollisions() {}

// Interim until world drawing lands: nothing is drawn.
void World::_drawRodurBG(void*) {}

void World::_drawFluidRefractionColor(void*) {}

void World::_drawFluidRefractionAlpha(void*) {}

}  // namespace Cascadoria
