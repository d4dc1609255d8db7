/*
 * Finds which ids lie near a point by hashing square cells of the x-z plane into buckets. AddItem
 * enters an id in each cell its box touches, taking items from a fixed pool and linking them by
 * 16-bit index; QueryCircle gathers ids from the circle's cell and up to three neighbours. Init
 * must succeed before items are added, and Clear empties the grid for refilling without releasing
 * memory. Results are candidates by cell, not tested against the circle itself.
 */
#include "Runtime/Navigation/ProximityGrid.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>

namespace {

// Scratch of fewer ids than this lives on the stack (under 2,000 bytes).
const int kStackScratchIds = 1000;

bool Contains(const uint16_t* ids, int count, uint16_t id) {
    for (int i = 0; i < count; ++i) {
        if (ids[i] == id) return true;
    }
    return false;
}

}  // namespace

ProximityGrid::ProximityGrid()
    : m_CellSize(0.0f),
      m_InverseCellSize(0.0f),
      m_Pool(nullptr),
      m_PoolHead(0),
      m_PoolSize(0),
      m_Buckets(nullptr),
      m_BucketCount(0),
      m_Bounds{65535, 65535, -65535, -65535} {}

ProximityGrid::~ProximityGrid() { Free(); }

void ProximityGrid::Free() {
    NavFree(m_Pool);
    NavFree(m_Buckets);
    m_Pool = nullptr;
    m_Buckets = nullptr;
    m_PoolSize = m_PoolHead = m_BucketCount = 0;
}

bool ProximityGrid::Init(int poolSize, float cellSize) {
    Assert(poolSize > 0 && poolSize <= 0xFFFF && cellSize > 0.0f);
    Free();
    m_CellSize = cellSize;
    m_InverseCellSize = 1.0f / cellSize;
    // HashCell masks with m_BucketCount - 1, which reaches all buckets only when the count is a
    // power of two.
    m_BucketCount = static_cast<int>(NextPow2(static_cast<uint32_t>(poolSize)));
    m_Buckets = static_cast<uint16_t*>(NavAllocate(sizeof(uint16_t) * m_BucketCount, kNavAllocPermanent));
    m_Pool = static_cast<Item*>(NavAllocate(sizeof(Item) * poolSize, kNavAllocPermanent));
    if (!m_Buckets || !m_Pool) {
        Free();
        return false;
    }
    m_PoolSize = poolSize;
    Clear();
    return true;
}

void ProximityGrid::Clear() {
    for (int i = 0; i < m_BucketCount; ++i) m_Buckets[i] = kNone;
    m_PoolHead = 0;
    // The empty bounds are inside out and lie beyond the cell range of -32768 to 32767, so the
    // first item replaces all four.
    m_Bounds[0] = m_Bounds[1] = 65535;
    m_Bounds[2] = m_Bounds[3] = -65535;
}

int ProximityGrid::CellOf(float v) const {
    // Cells are stored in 16 bits; far-away or invalid coordinates land on the limits.
    return NavTruncate(std::floor(v * m_InverseCellSize), -32768, 32767);
}

int ProximityGrid::HashCell(int x, int y) const {
    // Unsigned arithmetic lets negative cells and large products wrap without undefined behaviour.
    // With 128 buckets, cell (1, 0) lands in 73856093 & 127 = 93.
    const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
    return static_cast<int>(h & static_cast<uint32_t>(m_BucketCount - 1));
}

void ProximityGrid::AddItem(uint16_t id, float minX, float minZ, float maxX, float maxZ) {
    const int x0 = CellOf(minX), y0 = CellOf(minZ);
    const int x1 = CellOf(maxX), y1 = CellOf(maxZ);
    m_Bounds[0] = NavMin(m_Bounds[0], x0);
    m_Bounds[1] = NavMin(m_Bounds[1], y0);
    m_Bounds[2] = NavMax(m_Bounds[2], x1);
    m_Bounds[3] = NavMax(m_Bounds[3], y1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // When the pool runs out, the id stays in the cells entered so far, while m_Bounds
            // already covers its whole box. With cells of size 2, a box from 1 to 3 on both axes
            // takes four items.
            if (m_PoolHead >= m_PoolSize) return;
            const int bucket = HashCell(x, y);
            Item& item = m_Pool[m_PoolHead];
            item.id = id;
            item.x = static_cast<int16_t>(x);
            item.y = static_cast<int16_t>(y);
            item.next = m_Buckets[bucket];
            m_Buckets[bucket] = static_cast<uint16_t>(m_PoolHead);
            ++m_PoolHead;
        }
    }
}

int ProximityGrid::CellItems(int x, int y, uint16_t* ids, int maximum) const {
    int n = 0;
    for (uint16_t i = m_Buckets[HashCell(x, y)]; i != kNone && n < maximum; i = m_Pool[i].next) {
        const Item& item = m_Pool[i];
        // Different cells can share a bucket, so the stored coordinates decide.
        if (item.x == x && item.y == y) ids[n++] = item.id;
    }
    return n;
}

int ProximityGrid::QueryCircle(float x, float z, float radius, uint16_t* ids, int maximum) const {
    if (!m_Buckets || maximum <= 0) return 0;
    const int cx = CellOf(x), cz = CellOf(z);
    int n = CellItems(cx, cz, ids, maximum);
    if (n >= maximum) return n;

    const float s = m_CellSize;
    const float ox = x - s * std::floor(x / s);
    const float oz = z - s * std::floor(z / s);
    // 0 when the circle stays strictly inside the cell on this axis, else the nearer side. With s
    // = 4, x = 5 and radius 1.5, ox is 1 and the result is -1. One side per axis is enough while
    // the radius is at most half a cell.
    const int dx = (radius < ox && ox < s - radius) ? 0 : (ox < s * 0.5f ? -1 : 1);
    const int dz = (radius < oz && oz < s - radius) ? 0 : (oz < s * 0.5f ? -1 : 1);
    int cells[3][2];
    int cellCount = 0;
    auto addCell = [&](int a, int b) {
        cells[cellCount][0] = a;
        cells[cellCount][1] = b;
        ++cellCount;
    };
    if (dx && dz) {
        // The nearer side first.
        if (NavAbs(oz - s * 0.5f) >= NavAbs(ox - s * 0.5f)) {
            // Order matters when ids fills up, since cells searched later are cut off; the
            // diagonal cell comes last.
            addCell(cx, cz + dz);
            addCell(cx + dx, cz);
        } else {
            addCell(cx + dx, cz);
            addCell(cx, cz + dz);
        }
        addCell(cx + dx, cz + dz);
    } else if (dx) {
        addCell(cx + dx, cz);
    } else if (dz) {
        addCell(cx, cz + dz);
    }
    if (!cellCount) return n;

    uint16_t stackScratch[kStackScratchIds - 1];
    uint16_t* scratch = stackScratch;
    if (maximum >= kStackScratchIds) {
        scratch = static_cast<uint16_t*>(NavAllocate(sizeof(uint16_t) * maximum, kNavAllocTemporary));
        if (!scratch) return n;
    }
    for (int c = 0; c < cellCount && n < maximum; ++c) {
        // Neighbours go through scratch because an id spanning several cells may already be in
        // ids.
        const int found = CellItems(cells[c][0], cells[c][1], scratch, maximum);
        for (int i = 0; i < found && n < maximum; ++i) {
            if (!Contains(ids, n, scratch[i])) ids[n++] = scratch[i];
        }
    }
    if (scratch != stackScratch) NavFree(scratch);
    return n;
}
