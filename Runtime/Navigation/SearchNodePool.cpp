/*
 * Hands out nodes from one array and finds them again through chains of 16-bit indexes: m_First
 * holds the head of each bucket and m_Next the link from one node to the next. GetNode is the one
 * place that links nodes in, and after Clear it reuses the same slots, so node pointers from
 * before a Clear must not be kept.
 */
#include "Runtime/Navigation/SearchNodePool.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>

uint32_t HashPolygonRef(uint32_t a) {
    a += ~(a << 15);
    a ^= (a >> 10);
    a += (a << 3);
    a ^= (a >> 6);
    a += ~(a << 11);
    a ^= (a >> 16);
    return a;
}

SearchNodePool::SearchNodePool(int maxNodes, int hashSize)
    : m_Nodes(nullptr), m_First(nullptr), m_Next(nullptr), m_MaxNodes(maxNodes), m_HashSize(hashSize), m_NodeCount(0) {
    Assert(maxNodes > 0 && maxNodes <= 65535);
    // A power of two lets hash & (hashSize - 1) pick a bucket: with 8 buckets, hash 13 gives 5.
    Assert(hashSize > 0 && (hashSize & (hashSize - 1)) == 0);
    m_Nodes = static_cast<SearchNode*>(NavAllocate(sizeof(SearchNode) * maxNodes, kNavAllocPermanent));
    m_Next = static_cast<uint16_t*>(NavAllocate(sizeof(uint16_t) * maxNodes, kNavAllocPermanent));
    m_First = static_cast<uint16_t*>(NavAllocate(sizeof(uint16_t) * hashSize, kNavAllocPermanent));
    if (!IsValid()) {
        m_MaxNodes = 0;
        return;
    }
    // Bytes of 0xFF make each 16-bit entry 0xFFFF, which is kNullIndex.
    std::memset(m_First, 0xFF, sizeof(uint16_t) * hashSize);
    std::memset(m_Next, 0xFF, sizeof(uint16_t) * maxNodes);
}

SearchNodePool::~SearchNodePool() {
    NavFree(m_Nodes);
    NavFree(m_Next);
    NavFree(m_First);
}

void SearchNodePool::Clear() {
    // m_Next keeps its old links, since GetNode overwrites an entry before its node can be reached
    // again.
    if (m_First) std::memset(m_First, 0xFF, sizeof(uint16_t) * m_HashSize);
    m_NodeCount = 0;
}

SearchNode* SearchNodePool::FindNode(PolygonRef id) const {
    if (!IsValid()) return nullptr;
    uint16_t i = m_First[HashPolygonRef(id) & (m_HashSize - 1)];
    while (i != kNullIndex) {
        if (m_Nodes[i].id == id) return &m_Nodes[i];
        i = m_Next[i];
    }
    return nullptr;
}

SearchNode* SearchNodePool::GetNode(PolygonRef id) {
    SearchNode* found = FindNode(id);
    if (found) return found;
    if (m_NodeCount >= m_MaxNodes) return nullptr;
    const uint32_t bucket = HashPolygonRef(id) & (m_HashSize - 1);
    const uint16_t i = static_cast<uint16_t>(m_NodeCount++);
    SearchNode* node = &m_Nodes[i];
    // pos is not reset and may still hold an earlier search's values.
    node->parentAndFlags = 0;
    node->cost = 0.0f;
    node->total = 0.0f;
    node->id = id;
    m_Next[i] = m_First[bucket];
    m_First[bucket] = i;
    return node;
}
