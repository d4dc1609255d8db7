#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// Merges vertices with exactly equal positions (first occurrence wins, kept vertices keep
// their order) and rewrites the 16-bit index list to the merged vertices; remap receives the
// new index of every input vertex. False when nothing merged, and also, with an error and
// nothing changed, for more vertices than 16-bit indices reach or for an index past the
// vertices; positions and indices are then unchanged.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                  dynamic_array<uint16_t>& remap);
