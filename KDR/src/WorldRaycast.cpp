/*
 * Finds the nearest thing a ray meets, either an object or a filled grid cell. The objects are
 * tested first, and the grid is then walked only as far as the object hit. Both stages share the
 * best distance so far, so a later candidate has to be strictly nearer to replace an earlier one.
 */
#include "World.h"

#include "Interactive/InteractiveObject.h"

#include <algorithm>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Lets a ray end exactly at its end point still count a hit there.
const float kRayLengthSlack = 0.01f;

}  // namespace

bool World::raycast(const Vector2& start, const Vector2& end, float minGroundDistance, const CallbackPtr& filter,
                    const std::vector<MaterialType>& passMaterials, RaycastResults& out) {
    out.object = nullptr;
    out.material = MT_Empty;
    out.position = end;
    // Without a hit, the results keep the end point and this slightly longer distance. For a ray
    // of length 5 the limit is 5.01, so an object hit at exactly 5 passes the strict comparison.
    float best = (end - start).length() + kRayLengthSlack;
    out.distance = best;
    bool hit = false;

    AABB segment;
    segment.expandToInclude(start);
    segment.expandToInclude(end);
    for (InteractiveObject* object : mObjects) {
        if (filter) {
            // The filter answers through the ignore flag, which starts false, so a filter that
            // leaves it alone keeps the object.
            RaycastFilterParameters candidate{object, false};
            filter->invoke(&candidate);
            if (candidate.ignore) {
                continue;
            }
        }
        // A cheap box test that spares distant objects the exact intersection.
        if (!object->getAABB().intersects(segment)) {
            continue;
        }
        float distance = 0.0f;
        Vector2 point;
        if (object->rayIntersect(start, end, distance, point) && distance < best) {
            best = distance;
            out.object = object;
            out.position = point;
            hit = true;
        }
    }

    // The ground only up to the object hit, so that nothing behind it is reported.
    if (mGrid && mMaterialGrid) {
        const GridCell from = mGrid->getCellForPos(start);
        const GridCell to = mGrid->getCellForPos(out.position);
        const int dx = to.xDiv - from.xDiv;
        const int dy = to.yDiv - from.yDiv;
        // The longer axis sets the number of steps, so it moves one cell per step: for dx 6 and dy
        // 3 there are 6 steps and y grows by 0.5. If both ends share a cell there are no steps,
        // and the division in the loop is never reached.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        float x = static_cast<float>(from.xDiv);
        float y = static_cast<float>(from.yDiv);
        for (int step = 0; step < steps; ++step) {
            const GridCell cell(static_cast<int>(x), static_cast<int>(y));
            x += static_cast<float>(dx) / static_cast<float>(steps);
            y += static_cast<float>(dy) / static_cast<float>(steps);
            if (cell.xDiv >= mMaterialGrid->getXNumDiv() || cell.yDiv >= mMaterialGrid->getYNumDiv()) {
                continue;
            }
            const int material = mMaterialGrid->getValueForGridCell(cell).material;
            if (material == MT_Empty ||
                std::find(passMaterials.begin(), passMaterials.end(), material) != passMaterials.end()) {
                continue;
            }
            const float distance = (mGrid->getCellPos(cell) - start).length();
            // Ground nearer than minGroundDistance is passed over and the walk goes on, so a ray
            // can start inside or beside material.
            if (distance < best && distance >= minGroundDistance) {
                best = distance;
                // The object is dropped so that the result names either an object or a material,
                // not both.
                out.object = nullptr;
                out.material = material;
                out.position = mGrid->getCellPos(cell);
                hit = true;
                break;
            }
        }
    }
    if (hit) {
        out.distance = best;
    }
    return hit;
}

}  // namespace Cascadoria
