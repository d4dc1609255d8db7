#pragma once

#include "External/physicskit/NxPhysics.h"

#include <vector>

class Collider;

// The kit reports shapes whose bounds meet the query sphere; only those whose own shape
// meets it go into the overlap list, as their colliders.
class CollideShapesReport : public NxUserEntityReport<NxShape*> {
public:
    CollideShapesReport(const NxSphere& sphere, std::vector<Collider*>& overlaps) : m_Sphere(sphere), m_Overlaps(overlaps) {}
    bool onEvent(NxU32 count, NxShape** shapes) override;

private:
    NxSphere m_Sphere;
    std::vector<Collider*>& m_Overlaps;
};
