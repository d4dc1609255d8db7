#pragma once

#include "Runtime/Navigation/dtHeightQuery.h"

#include <vector>

struct HeightmapData;

// Heights on the walkable surface from the baked height mesh and from the scene's terrains,
// whichever lies nearer to a probe lifted by the climb height.
class HeightMeshQuery : public dtHeightQuery {
public:
    HeightMeshQuery(const NavQuery* query, const std::vector<HeightmapData>* heightmaps);
    ~HeightMeshQuery() override;

    NavStatus GetHeight(PolygonRef ref, const float* pos, float* height) const override;
    float GetProbeLift() const { return m_ProbeLift; }

private:
    bool MeshHeight(PolygonRef ref, const float* probe, float* height) const;
    bool TerrainHeight(const float* probe, float* height) const;

    const std::vector<HeightmapData>* m_Heightmaps;
    float m_ProbeLift;
};
