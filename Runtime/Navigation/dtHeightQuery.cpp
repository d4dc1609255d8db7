/*
 * Forwards a ground height lookup to the attached query, and fails when none is attached.
 */
#include "Runtime/Navigation/dtHeightQuery.h"

#include "Runtime/Navigation/NavQuery.h"

dtHeightQuery::~dtHeightQuery() {}

NavStatus dtHeightQuery::GetHeight(PolygonRef ref, const float* pos, float* height) const {
    if (!m_Query) return kNavFailure;
    return m_Query->DetailMeshHeight(ref, pos, height);
}
