/*
 * Keeps a loaded navigation mesh together with the query that searches it, both held by smart
 * pointers that release them through their class's own Destroy.
 */
#pragma once

#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"

#include <memory>
#include <vector>

struct QueryDeleter {
    void operator()(NavQuery* query) const { NavQuery::Destroy(query); }
};
typedef std::unique_ptr<NavQuery, QueryDeleter> QueryPtr;

// A mesh of the given tiles and a query over it.
struct TestWorld {
    MeshPtr mesh;
    // Declared after mesh, so it is destroyed before the mesh it was initialised with.
    QueryPtr query;
    std::vector<TileRef> refs;

    explicit TestWorld(const std::vector<TestTileSpec>& specs, int maxNodes = 256);

    PolygonRef Nearest(float x, float y, float z, const NavQueryFilter& filter = NavQueryFilter()) const;
    std::vector<PolygonRef> Path(const float* start, const float* end, const NavQueryFilter& filter,
                                 NavStatus* finish = nullptr);
};
