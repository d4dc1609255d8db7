// Stand-ins for the object-event operations that level loading calls, so that a level loads
// before that code exists. They do the least the load needs: objects fill their box. Each
// goes when its real version lands.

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

}  // namespace Cascadoria
