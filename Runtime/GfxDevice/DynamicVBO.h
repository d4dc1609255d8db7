#pragma once

#include "Runtime/Shaders/VertexChannelBinding.h"

#include <cstdint>

// The one shared buffer for geometry built anew every draw. A chunk is GetChunk, write,
// ReleaseChunk, DrawChunk; the memory is reused by the next chunk.
class DynamicVBO {
public:
    // Topologies of a chunk.
    enum { kIndexedTriangles = 0, kTriangleStrip = 1, kQuads = 2, kIndexedTriangleStrip = 3 };

    DynamicVBO() = default;
    virtual ~DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    virtual bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int topology, void** outVertices,
                          void** outIndices) = 0;
    virtual void ReleaseChunk(int vertexCount, int indexCount) = 0;
    virtual void DrawChunk(const VertexChannelBinding& channels, int triangleCount) = 0;
    virtual void Recreate() {}

    uint32_t GetChannelMask() const { return m_ChannelMask; }
    int GetStride() const { return m_Stride; }
    int GetVertexCount() const { return m_VertexCount; }
    int GetIndexCount() const { return m_IndexCount; }
    bool IsLocked() const { return m_Locked; }

protected:
    uint32_t m_ChannelMask = 0;
    int m_Stride = 0;
    int m_VertexCount = 0;
    int m_IndexCount = 0;
    bool m_Locked = false;
};
