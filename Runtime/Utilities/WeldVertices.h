#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3.h"

// Merges vertices with exactly equal positions (first occurrence wins, kept vertices keep
// their order) and rewrites the 16-bit index list to the merged vertices; remap receives the
// new index of every input vertex. False when nothing merged, and also, with an error and
// nothing changed, for more vertices than 16-bit indices reach or for an index past the
// vertices; positions and indices are then unchanged.
bool WeldVertices(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices, std::vector<uint16_t>& remap);
