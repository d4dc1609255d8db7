#pragma once

#include "Runtime/Utilities/LinkedList.h"

// What the heightmap asks of a terrain collider built on it: the collider links itself into
// the heightmap's collider list and rebuilds or drops its shape when told.
class TerrainColliderLink : public ListNode {
public:
    virtual ~TerrainColliderLink() = default;
    // Rebuilds the shape on the current height field; the collider may relink itself at the
    // front of the list while doing so.
    virtual void RecreateShape() = 0;
    // The heightmap is going away: the shape goes, the collider may unlink itself.
    virtual void DropShape() = 0;
};
