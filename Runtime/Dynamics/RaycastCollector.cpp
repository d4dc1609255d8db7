/*
 * Converts each reported hit and returns true, so the query continues.
 */
#include "Runtime/Dynamics/RaycastCollector.h"

bool RaycastCollector::onHit(const NxRaycastHit& hit) {
    m_Hits.push_back(ConvertRaycastHit(hit));
    return true;
}
