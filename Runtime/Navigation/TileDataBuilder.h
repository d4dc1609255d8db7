#pragma once

#include "Runtime/Navigation/NavMeshTile.h"

#include <cstdint>

// What one tile is built from: a polygon mesh in quantised coordinates, an optional detail
// mesh and the off-mesh connections.
struct TileBuildParams {
    const uint16_t* verts;  // x and z in cells, y in cell heights
    int vertCount;
    // Per polygon 2 x nvp values: vertex indices (0xFFFF ends a shorter polygon), then per
    // edge a polygon index or, with bit 15, a border code whose low 4 bits are a portal
    // direction (0 -x, 1 +z, 2 +x, 3 -z) or 0xF for a plain border.
    const uint16_t* polys;
    const uint32_t* polyFlags;
    const uint8_t* polyAreas;
    int polyCount;
    int nvp;

    const uint32_t* detailMeshes;  // per polygon: vertex base, vertex count, triangle base, triangle count
    const float* detailVerts;
    int detailVertCount;
    const NavMeshDetailTriangle* detailTris;
    int detailTriCount;

    const float* offMeshConVerts;  // start and end, 6 floats a connection
    const float* offMeshConRad;
    const uint32_t* offMeshConFlags;
    const uint16_t* offMeshConLinkState;
    const uint16_t* offMeshConLinkType;
    const uint8_t* offMeshConAreas;
    const uint8_t* offMeshConDir;  // non-zero: bidirectional
    const uint32_t* offMeshConUserId;
    int offMeshConCount;

    uint32_t userId;
    int tileX;
    int tileY;
    int tileLayer;
    float bmin[3];
    float bmax[3];

    uint32_t tileFlags;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float cs;
    float ch;
    bool buildBvTree;
};

struct NavBoundsItem {
    uint16_t bmin[3];
    uint16_t bmax[3];
    int i;
};

// A new block from the navigation allocator that the caller owns; false when the
// parameters are refused or an allocation fails.
bool BuildTileData(const TileBuildParams& params, unsigned char** outData, int* outSize);
// The side of the tile on which the point lies, 0xFF inside.
uint8_t ClassifyOffMeshPoint(const float* point, const float* bmin, const float* bmax);
// Fills nodes (room for 2 x count) in depth-first order; returns the nodes used.
int BuildBoundsTree(NavBoundsItem* items, int count, NavMeshBoundsNode* nodes);
