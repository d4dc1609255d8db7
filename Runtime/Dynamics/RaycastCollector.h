#pragma once

#include "Runtime/Dynamics/RaycastHit.h"

#include <vector>

// Gathers every hit of an all-hits ray query, in the kit's report order.
class RaycastCollector : public NxUserRaycastReport {
public:
    explicit RaycastCollector(std::vector<RaycastHit>& hits) : m_Hits(hits) {}
    bool onHit(const NxRaycastHit& hit) override;

private:
    std::vector<RaycastHit>& m_Hits;
};
