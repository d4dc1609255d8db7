#pragma once

#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>

// Triangle strips: indices s[j], s[j+1], s[j+2] make triangle j, the first two swapped for
// odd j so that every triangle keeps one winding; triangles with a repeated index are
// degenerate and skipped.

int CountStripTriangles(const uint16_t* strip, int count);
// Write the non-degenerate triangles; the output holds 3 x CountStripTriangles entries.
void StripToTriangleList(const uint16_t* strip, int count, uint16_t* out);
void StripToTriangleList32(const uint16_t* strip, int count, uint32_t* out);
void AppendStripAsTriangles(const uint16_t* strip, int count, dynamic_array<uint16_t>& indices);
void AppendStripAsTriangles32(const uint16_t* strip, int count, dynamic_array<uint32_t>& indices);

// Replaces out by one strip of the triangle list and answers true when the stripifier makes
// exactly one; otherwise false and out stays as it was.
bool StripifyTriangleList(const uint32_t* indices, int indexCount, dynamic_array<uint32_t>& out);
