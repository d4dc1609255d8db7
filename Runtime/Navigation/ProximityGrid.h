#pragma once

#include <cstdint>

// A spatial hash of the agents' footprints, rebuilt every crowd update, that tells the
// neighbour search which agents are near a point. Cell y runs along world z.
class ProximityGrid {
public:
    enum : uint16_t { kNone = 0xFFFF };

    ProximityGrid();
    ~ProximityGrid();
    ProximityGrid(const ProximityGrid&) = delete;
    ProximityGrid& operator=(const ProximityGrid&) = delete;

    bool Init(int poolSize, float cellSize);
    void Clear();
    void AddItem(uint16_t id, float minX, float minZ, float maxX, float maxZ);
    // The ids in the cell of (x, z) first, then those of at most three cells beside it that
    // the circle may reach; each id once.
    int QueryCircle(float x, float z, float radius, uint16_t* ids, int maximum) const;

    float GetCellSize() const { return m_CellSize; }
    int GetItemCount() const { return m_PoolHead; }
    int GetBucketCount() const { return m_BucketCount; }
    // Cell bounds used since the last Clear: min x, min y, max x, max y.
    const int* GetBounds() const { return m_Bounds; }

private:
    struct Item {
        uint16_t id;
        int16_t x;
        int16_t y;
        uint16_t next;
    };

    void Free();
    int CellOf(float v) const;
    int HashCell(int x, int y) const;
    // The ids of cell (x, y) in chain order, at most maximum; returns the number.
    int CellItems(int x, int y, uint16_t* ids, int maximum) const;

    float m_CellSize;
    float m_InverseCellSize;
    Item* m_Pool;
    int m_PoolHead;
    int m_PoolSize;
    uint16_t* m_Buckets;
    int m_BucketCount;
    int m_Bounds[4];
};
