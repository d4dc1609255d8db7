#pragma once

#include "Runtime/Filters/Mesh/RadixSorter.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>

// stripCount is the number of strips found; lengths[0] and indices hold them joined into one
// strip by degenerate triangles.
struct StripifierResult {
    uint32_t stripCount = 0;
    const uint32_t* lengths = nullptr;
    const uint32_t* indices = nullptr;
};

// Turns an indexed triangle list into strips over its edge adjacency and joins them.
class Stripifier {
public:
    Stripifier() = default;
    ~Stripifier();
    Stripifier(const Stripifier&) = delete;
    Stripifier& operator=(const Stripifier&) = delete;

    // One of the two index pointers is given. False for an edge shared by three triangles.
    bool Init(uint32_t triangleCount, const uint16_t* indices16, const uint32_t* indices32);
    bool Compute(StripifierResult& result);

    struct AdjacentTriangle {
        uint32_t vertex[3];
        // Per edge (A, B), (A, C), (B, C): the neighbour in bits 0-29 and its own edge
        // number in bits 30-31, or kNoLink.
        uint32_t link[3];
    };
    static constexpr uint32_t kNoLink = 0xFFFFFFFFu;
    const AdjacentTriangle* GetAdjacency() const { return m_Triangles.data(); }

private:
    // Words in blocks of doubling size, copied into one buffer when read.
    class WordChain {
    public:
        WordChain() = default;
        ~WordChain();
        WordChain(const WordChain&) = delete;
        WordChain& operator=(const WordChain&) = delete;
        bool Push(uint32_t word);
        uint32_t Size() const { return m_Total; }
        bool CopyTo(dynamic_array<uint32_t>& out) const;
        void Clear();

    private:
        struct Block {
            Block* next;
            uint32_t capacity;
            uint32_t used;
            uint32_t words[1];
        };
        Block* m_First = nullptr;
        Block* m_Last = nullptr;
        uint32_t m_Total = 0;
    };

    uint32_t Track(uint32_t triangle, uint32_t a, uint32_t b, uint32_t parity, uint8_t* tags, uint32_t* strip,
                   uint32_t* faces);
    // The number of triangles the strip took, -1 when the output could not grow.
    int EmitBestStrip(uint32_t triangle);

    dynamic_array<AdjacentTriangle> m_Triangles;
    dynamic_array<uint8_t> m_Tags;
    dynamic_array<uint8_t> m_TrialTags;
    dynamic_array<uint32_t> m_TrialStrips[3];
    dynamic_array<uint32_t> m_TrialFaces[3];
    WordChain m_Lengths;
    WordChain m_Indices;
    dynamic_array<uint32_t> m_JoinedLength;
    dynamic_array<uint32_t> m_Joined;
    bool m_Initialized = false;
};
