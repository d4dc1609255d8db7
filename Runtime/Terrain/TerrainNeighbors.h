#pragma once

class TerrainData;

// The terrains that share a border with one terrain, as its renderer links them; null where
// there is none. Normals at a border read the neighbour's samples.
class TerrainNeighbors {
public:
    virtual ~TerrainNeighbors() = default;
    virtual TerrainData* GetLeftNeighbor() const = 0;
    virtual TerrainData* GetRightNeighbor() const = 0;
    virtual TerrainData* GetBottomNeighbor() const = 0;
    virtual TerrainData* GetTopNeighbor() const = 0;
};
