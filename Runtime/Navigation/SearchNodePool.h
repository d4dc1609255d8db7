#pragma once

#include <cstdint>

typedef uint32_t PolygonRef;

enum SearchNodeFlags : uint32_t {
    kSearchNodeOpen = 1,
    kSearchNodeClosed = 2,
};

// One node of a graph search over polygons.
struct SearchNode {
    float pos[3];
    float cost;   // from the start
    float total;  // cost plus heuristic, the heap's key
    uint32_t parentAndFlags;
    PolygonRef id;

    // 1-based index into the node's pool, 0 for none.
    uint32_t GetParent() const { return parentAndFlags & 0x3FFFFFFFu; }
    void SetParent(uint32_t parent) { parentAndFlags = (parentAndFlags & 0xC0000000u) | (parent & 0x3FFFFFFFu); }
    uint32_t GetFlags() const { return parentAndFlags >> 30; }
    void SetFlags(uint32_t flags) { parentAndFlags = (parentAndFlags & 0x3FFFFFFFu) | (flags << 30); }
};
static_assert(sizeof(SearchNode) == 28, "search node record");

uint32_t HashPolygonRef(uint32_t a);

// Fixed pool of search nodes found by polygon reference through a small hash. Nodes are
// handed out in array order; Clear forgets them all at once.
class SearchNodePool {
public:
    enum : uint16_t { kNullIndex = 0xFFFF };

    // A pool holds at most 65535 nodes; hashSize is a power of two.
    SearchNodePool(int maxNodes, int hashSize);
    ~SearchNodePool();
    SearchNodePool(const SearchNodePool&) = delete;
    SearchNodePool& operator=(const SearchNodePool&) = delete;

    // False when an allocation failed; such a pool hands out no nodes.
    bool IsValid() const { return m_Nodes && m_First && m_Next; }

    void Clear();
    SearchNode* FindNode(PolygonRef id) const;
    // The node of id, or a fresh one; null when the pool is full.
    SearchNode* GetNode(PolygonRef id);

    uint32_t GetNodeIndex(const SearchNode* node) const {
        return node ? static_cast<uint32_t>(node - m_Nodes) + 1 : 0;
    }
    SearchNode* GetNodeAtIndex(uint32_t index) const { return index ? &m_Nodes[index - 1] : nullptr; }

    int GetMaxNodes() const { return m_MaxNodes; }
    int GetHashSize() const { return m_HashSize; }
    int GetNodeCount() const { return m_NodeCount; }

private:
    SearchNode* m_Nodes;
    uint16_t* m_First;
    uint16_t* m_Next;
    int m_MaxNodes;
    int m_HashSize;
    int m_NodeCount;
};
