/*
 * Loads a mesh from tile specs by way of a tile-set blob and puts a query over it. The tests then
 * ask which polygon lies at a point and which polygons a path crosses. The query is initialised
 * with the mesh made just before it, so the order of the constructor's steps matters.
 */
#include "Runtime/Navigation/Tests/NavTestWorld.h"

#include "Runtime/Navigation/NavMeshMath.h"

#include <gtest/gtest.h>

TestWorld::TestWorld(const std::vector<TestTileSpec>& specs, int maxNodes) {
    const TiledNavMeshParams params = TestMeshParams(static_cast<int>(NextPow2(uint32_t(specs.size()))), 64);
    std::vector<TestTileSetEntry> entries;
    for (size_t i = 0; i < specs.size(); ++i) {
        // Spec i goes into slot i, so refs keeps the order of specs.
        entries.push_back({TestTileRef(params, static_cast<uint32_t>(i)), BuildTestTile(specs[i])});
        refs.push_back(entries.back().ref);
    }
    mesh = LoadTileSet(PackTileSet(params, entries));
    EXPECT_TRUE(mesh);
    query.reset(NavQuery::Create());
    EXPECT_EQ(kNavSuccess, query->Init(mesh.get(), maxNodes));
}

PolygonRef TestWorld::Nearest(float x, float y, float z, const NavQueryFilter& filter) const {
    const float centre[3] = {x, y, z};
    // Narrow sideways to stay at the given point, but 2 units up and down. ref stays 0 if the
    // query writes nothing.
    const float extents[3] = {0.1f, 2.0f, 0.1f};
    PolygonRef ref = 0;
    query->FindNearestPoly(centre, extents, &filter, &ref, nullptr);
    return ref;
}

std::vector<PolygonRef> TestWorld::Path(const float* start, const float* end, const NavQueryFilter& filter,
                                        NavStatus* finish) {
    const PolygonRef startRef = Nearest(start[0], start[1], start[2], filter);
    const PolygonRef endRef = Nearest(end[0], end[1], end[2], filter);
    query->BeginPathSearch(startRef, endRef, start, end, &filter);
    query->ContinuePathSearch(65535, nullptr);
    std::vector<PolygonRef> path(256);
    int count = 0;
    const NavStatus status = query->FinishPathSearch(path.data(), &count, 256);
    if (finish) *finish = status;
    path.resize(count);
    return path;
}
