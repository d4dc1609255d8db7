/*
 * Builds strips greedily from an indexed triangle list. Init records, for the three edges of a
 * triangle, which neighbour lies across them, and must succeed before Compute. Compute then takes
 * untagged triangles in an order ranked by neighbour count; EmitBestStrip grows a trial strip from
 * three start edges with Track, keeps the longest and pushes it to the word chains. m_Tags marks
 * triangles already in a finished strip, while m_TrialTags mirrors it between trials and also
 * marks the trial under way. Last, the strips are joined into one index run whose pointers are
 * handed out in the result.
 */
#include "Runtime/Filters/Mesh/Stripifier.h"

#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <cstddef>

namespace {

// A link keeps the neighbour in its low 30 bits and an edge number from 0 to 2 above them. Edge
// number 3 does not occur, so a real link cannot equal kNoLink.
const uint32_t kTriangleBits = 0x3FFFFFFFu;

// The edge number of the pair in the triangle, either direction, or -1.
int FindEdge(const Stripifier::AdjacentTriangle& t, uint32_t v0, uint32_t v1) {
    const uint32_t a = t.vertex[0], b = t.vertex[1], c = t.vertex[2];
    if ((a == v0 && b == v1) || (a == v1 && b == v0)) return 0;
    if ((a == v0 && c == v1) || (a == v1 && c == v0)) return 1;
    if ((b == v0 && c == v1) || (b == v1 && c == v0)) return 2;
    return -1;
}

// For a triangle with a repeated index all three vertices can match the pair, and then the last
// one is returned: {5, 5, 7} with the pair 5, 7 gives 7.
uint32_t OppositeVertex(const Stripifier::AdjacentTriangle& t, uint32_t v0, uint32_t v1) {
    for (uint32_t v : t.vertex)
        if (v != v0 && v != v1) return v;
    return t.vertex[2];
}

// Direction tells winding: two neighbours that face the same way run along their shared edge in
// opposite directions.
bool HasDirectedEdge(const Stripifier::AdjacentTriangle& t, uint32_t from, uint32_t to) {
    return (t.vertex[0] == from && t.vertex[1] == to) || (t.vertex[1] == from && t.vertex[2] == to) ||
           (t.vertex[2] == from && t.vertex[0] == to);
}

}  // namespace

Stripifier::WordChain::~WordChain() { Clear(); }

void Stripifier::WordChain::Clear() {
    for (Block* block = m_First; block != nullptr;) {
        Block* next = block->next;
        FreeMemory(block, kMemGeometry);
        block = next;
    }
    m_First = m_Last = nullptr;
    m_Total = 0;
}

bool Stripifier::WordChain::Push(uint32_t word) {
    if (m_Last == nullptr || m_Last->used == m_Last->capacity) {
        // The first block holds 1024 words, the next 2048, then 4096. Full blocks stay where they
        // are, so growing copies nothing.
        const uint32_t capacity = m_Last == nullptr ? 4096 / 4 : 2 * m_Last->capacity;
        // words is declared with one element, so the size is counted from its offset plus the real
        // capacity.
        Block* block = static_cast<Block*>(AllocateMemory(offsetof(Block, words) + size_t(capacity) * 4, 16, kMemGeometry,
                                                          0, __FILE__, __LINE__));
        // The chain has not been touched yet, so a failed push leaves the earlier words intact.
        if (block == nullptr) return false;
        block->next = nullptr;
        block->capacity = capacity;
        block->used = 0;
        (m_Last != nullptr ? m_Last->next : m_First) = block;
        m_Last = block;
    }
    m_Last->words[m_Last->used++] = word;
    ++m_Total;
    return true;
}

bool Stripifier::WordChain::CopyTo(dynamic_array<uint32_t>& out) const {
    if (!out.resize_uninitialized(m_Total)) return false;
    uint32_t* write = out.data();
    for (const Block* block = m_First; block != nullptr; block = block->next)
        write = std::copy(block->words, block->words + block->used, write);
    return true;
}

Stripifier::~Stripifier() = default;

bool Stripifier::Init(uint32_t triangleCount, const uint16_t* indices16, const uint32_t* indices32) {
    // Cleared first, so that after any early return Compute refuses to run on half-built
    // adjacency.
    m_Initialized = false;
    // The upper limit keeps triangle numbers within the link's 30 bits and also keeps 3 *
    // triangleCount within 32 bits. Exactly one index pointer must be non-null.
    if (triangleCount == 0 || triangleCount > kTriangleBits || (indices16 == nullptr) == (indices32 == nullptr))
        return false;
    const uint32_t edgeCount = 3 * triangleCount;
    dynamic_array<uint32_t> edgeTriangle, edgeSmaller, edgeLarger;
    if (!m_Triangles.resize_uninitialized(triangleCount) || !edgeTriangle.resize_uninitialized(edgeCount) ||
        !edgeSmaller.resize_uninitialized(edgeCount) || !edgeLarger.resize_uninitialized(edgeCount))
        return false;
    for (uint32_t t = 0; t < triangleCount; ++t) {
        AdjacentTriangle& triangle = m_Triangles[t];
        for (int k = 0; k < 3; ++k) {
            triangle.vertex[k] = indices16 != nullptr ? indices16[3 * t + k] : indices32[3 * t + k];
            triangle.link[k] = kNoLink;
        }
        const uint32_t pairs[3][2] = {{triangle.vertex[0], triangle.vertex[1]},
                                      {triangle.vertex[0], triangle.vertex[2]},
                                      {triangle.vertex[1], triangle.vertex[2]}};
        for (int e = 0; e < 3; ++e) {
            edgeTriangle[3 * t + e] = t;
            // Ordering the two ends gives an edge the same key from both sides: 7, 3 and 3, 7 both
            // become 3, 7.
            edgeSmaller[3 * t + e] = std::min(pairs[e][0], pairs[e][1]);
            edgeLarger[3 * t + e] = std::max(pairs[e][0], pairs[e][1]);
        }
    }
    RadixSorter sorter;
    // Least significant key first: the later sorts must keep the earlier order among equal keys,
    // so that entries with the same smaller and larger vertex end up side by side.
    if (!sorter.Sort(edgeTriangle.data(), edgeCount) || !sorter.Sort(edgeSmaller.data(), edgeCount) ||
        !sorter.Sort(edgeLarger.data(), edgeCount))
        return false;
    const uint32_t* order = sorter.GetRanks();
    for (uint32_t start = 0; start < edgeCount;) {
        const uint32_t first = order[start];
        uint32_t end = start + 1;
        while (end < edgeCount && edgeSmaller[order[end]] == edgeSmaller[first] &&
               edgeLarger[order[end]] == edgeLarger[first])
            ++end;
        if (end - start > 2) return false;
        if (end - start == 2) {
            const uint32_t t0 = edgeTriangle[first], t1 = edgeTriangle[order[start + 1]];
            const uint32_t v0 = edgeSmaller[first], v1 = edgeLarger[first];
            const int e0 = FindEdge(m_Triangles[t0], v0, v1), e1 = FindEdge(m_Triangles[t1], v0, v1);
            if (e0 < 0 || e1 < 0) return false;
            // Both sides are linked, and each link names the edge as the other triangle numbers
            // it. If edge 2 of triangle 4 meets edge 0 of triangle 9, triangle 4 stores 9 with
            // edge 0 and triangle 9 stores 4 with edge 2.
            m_Triangles[t0].link[e0] = t1 | (uint32_t(e1) << 30);
            m_Triangles[t1].link[e1] = t0 | (uint32_t(e0) << 30);
        }
        start = end;
    }
    m_Initialized = true;
    return true;
}

// Walks from triangle to triangle across the edge formed by the newest two indices. Writes one
// index per triangle after the first two, so the returned length is the face count plus 2.
uint32_t Stripifier::Track(uint32_t triangle, uint32_t a, uint32_t b, uint32_t parity, uint8_t* tags,
                           uint32_t* strip, uint32_t* faces) {
    uint32_t length = 0, faceCount = 0;
    strip[length++] = a;
    strip[length++] = b;
    for (;;) {
        const AdjacentTriangle& t = m_Triangles[triangle];
        const uint32_t c = OppositeVertex(t, a, b);
        strip[length++] = c;
        faces[faceCount++] = triangle;
        tags[triangle] = 1;
        const int edge = FindEdge(t, b, c);
        const uint32_t link = edge < 0 ? kNoLink : t.link[edge];
        a = b;
        b = c;
        if (link == kNoLink) break;
        const uint32_t neighbour = link & kTriangleBits;
        parity ^= 1;
        if (tags[neighbour]) break;
        // At even parity the strip reads the shared edge as a to b, at odd parity as b to a. A
        // neighbour wound the other way ends the strip, since it would come out flipped.
        if (parity == 0 ? !HasDirectedEdge(m_Triangles[neighbour], a, b) : !HasDirectedEdge(m_Triangles[neighbour], b, a))
            break;
        triangle = neighbour;
    }
    return length;
}

int Stripifier::EmitBestStrip(uint32_t triangle) {
    const AdjacentTriangle& t = m_Triangles[triangle];
    const uint32_t starts[3][2] = {{t.vertex[0], t.vertex[1]}, {t.vertex[2], t.vertex[0]}, {t.vertex[1], t.vertex[2]}};
    uint32_t totals[3], forward[3];
    int best = 0;
    for (int j = 0; j < 3; ++j) {
        uint32_t* strip = m_TrialStrips[j].data();
        uint32_t* faces = m_TrialFaces[j].data();
        const uint32_t length = Track(triangle, starts[j][0], starts[j][1], 0, m_TrialTags.data(), strip, faces);
        // The walk forward is turned round so that the start triangle comes last, and the second
        // walk continues from it the other way. That walk writes the start triangle again over its
        // old place, hence the 3 taken off: 5 forward and 4 back give 6 indices, 4 triangles.
        std::reverse(strip, strip + length);
        std::reverse(faces, faces + length - 2);
        const uint32_t back = Track(triangle, strip[length - 3], strip[length - 2], 1, m_TrialTags.data(),
                                    strip + length - 3, faces + length - 3);
        forward[j] = length;
        totals[j] = length - 3 + back;
        // The trial tags return to the real ones for the next start edge.
        for (uint32_t f = 0; f < totals[j] - 2; ++f) m_TrialTags[faces[f]] = m_Tags[faces[f]];
        if (totals[j] > totals[best]) best = j;
    }
    uint32_t* strip = m_TrialStrips[best].data();
    const uint32_t* faces = m_TrialFaces[best].data();
    uint32_t total = totals[best];
    const int faceCount = int(total - 2);
    for (uint32_t f = 0; f < total - 2; ++f) m_Tags[faces[f]] = m_TrialTags[faces[f]] = 1;
    // A strip whose forward part has an odd length starts with the wrong winding.
    if (forward[best] & 1) {
        if (total == 3 || total == 4) {
            // Swapping the middle two indices flips the one or two triangles without adding an
            // index.
            std::swap(strip[1], strip[2]);
        } else {
            // Reversing flips the winding when the total is odd. With an even total the triangles
            // also change parity, which cancels the flip, so the first index is doubled to shift
            // them by one place.
            std::reverse(strip, strip + total);
            if ((total - forward[best]) & 1) {
                std::copy_backward(strip, strip + total, strip + total + 1);
                ++total;
            }
        }
    }
    for (uint32_t i = 0; i < total; ++i)
        if (!m_Indices.Push(strip[i])) return -1;
    return m_Lengths.Push(total) ? faceCount : -1;
}

bool Stripifier::Compute(StripifierResult& result) {
    if (!m_Initialized) return false;
    const uint32_t count = m_Triangles.size();
    dynamic_array<uint32_t> linkCounts;
    if (!linkCounts.resize_uninitialized(count) || !m_Tags.resize_initialized(count, 0) ||
        !m_TrialTags.resize_initialized(count, 0))
        return false;
    // A trial holds at most count + 2 indices, and the doubled first index may add one more.
    for (int j = 0; j < 3; ++j)
        if (!m_TrialStrips[j].resize_uninitialized(2 * size_t(count) + 4) ||
            !m_TrialFaces[j].resize_uninitialized(2 * size_t(count) + 4))
            return false;
    for (uint32_t t = 0; t < count; ++t) {
        uint32_t links = 0;
        for (uint32_t link : m_Triangles[t].link) links += link != kNoLink ? 1 : 0;
        linkCounts[t] = links;
    }
    RadixSorter sorter;
    if (!sorter.Sort(linkCounts.data(), count, true)) return false;
    const uint32_t* order = sorter.GetRanks();

    m_Lengths.Clear();
    m_Indices.Clear();
    uint32_t tagged = 0, scan = 0, strips = 0;
    // The start triangle is always part of its own strip, so each round tags at least one. Tags
    // are not cleared here, so scan never has to go back.
    while (tagged < count) {
        while (m_Tags[order[scan]]) ++scan;
        const int faces = EmitBestStrip(order[scan]);
        if (faces < 0) return false;
        tagged += uint32_t(faces);
        ++strips;
    }

    dynamic_array<uint32_t> lengths, indices;
    if (!m_Lengths.CopyTo(lengths) || !m_Indices.CopyTo(indices)) return false;
    m_Joined.clear();
    const uint32_t* read = indices.data();
    for (uint32_t s = 0; s < strips; ++s) {
        const uint32_t* stripIndices = read;
        uint32_t length = lengths[s];
        read += length;
        if (s != 0) {
            const bool oddBefore = (m_Joined.size() & 1) != 0;
            const uint32_t last = m_Joined[m_Joined.size() - 1];
            m_Joined.push_back(last);
            m_Joined.push_back(stripIndices[0]);
            // A joined strip must start at an even position to keep its winding. After 4 indices
            // the two bridging ones lead to position 6; after 5 they lead to 7, so one more is
            // added, or the strip's own doubled first index is dropped.
            if (oddBefore) {
                if (stripIndices[1] == stripIndices[0]) {
                    ++stripIndices;
                    --length;
                } else {
                    m_Joined.push_back(stripIndices[0]);
                }
            }
        }
        for (uint32_t i = 0; i < length; ++i) m_Joined.push_back(stripIndices[i]);
    }
    m_JoinedLength.clear();
    m_JoinedLength.push_back(uint32_t(m_Joined.size()));
    result.stripCount = strips;
    // The result points into this object's arrays, so it holds until the next Compute or the
    // destructor.
    result.lengths = m_JoinedLength.data();
    result.indices = m_Joined.data();
    return true;
}
