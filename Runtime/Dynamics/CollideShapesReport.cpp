/*
 * Appends to the caller's list without clearing it and returns true so that the query goes on.
 */
#include "Runtime/Dynamics/CollideShapesReport.h"

bool CollideShapesReport::onEvent(NxU32 count, NxShape** shapes) {
    m_Overlaps.reserve(m_Overlaps.size() + count);
    for (NxU32 i = 0; i < count; ++i) {
        if (shapes[i]->checkOverlapSphere(m_Sphere)) m_Overlaps.push_back(static_cast<Collider*>(shapes[i]->userData));
    }
    return true;
}
