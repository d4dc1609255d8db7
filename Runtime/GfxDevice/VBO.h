#pragma once

#include "Runtime/Shaders/VertexChannelBinding.h"

#include <cstdint>

// Vertex data handed to a buffer: one pointer per channel (null when absent), the stride
// shared by all channels (0: each channel packed at its own size) and the vertex count.
struct VertexStreamBuffer {
    uint8_t* channels[kShaderChannelCount] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int stride = 0;
    int vertexCount = 0;
};

struct IndexBufferData {
    const void* indices = nullptr;
    int count = 0;
    int bytesPerIndex = 2;
};

// Default interleaved size of each channel in bytes.
int VertexChannelSize(int channel);
// Sum of the default sizes of the channels in the mask.
int VertexStrideForChannelMask(uint32_t channelMask);

// A vertex buffer that the device made. Mode 1 is dynamic: triple-buffered and mappable for
// the CPU skinning jobs.
class VBO {
public:
    VBO() = default;
    virtual ~VBO() = default;
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    virtual void UpdateVertexData(const VertexStreamBuffer& buffer) = 0;
    virtual void UpdateIndexData(const IndexBufferData& buffer) = 0;
    // topology 0 is triangles, any other a strip; missingChannels is a mask of source
    // channels the geometry lacks.
    virtual void DrawVBO(const VertexChannelBinding& channels, int firstIndexByte, int indexCount, int topology,
                         int triangleCount, int firstVertex, int vertexCount, uint32_t missingChannels) = 0;
    virtual void DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices, int indexCount,
                                   int topology, int triangleCount, unsigned minVertex, unsigned maxVertex,
                                   int vertexCount, uint32_t missingChannels) = 0;
    virtual void Recreate() {}
    virtual bool MapVertexStream(VertexStreamBuffer& out) = 0;
    virtual void UnmapVertexStream() = 0;
    virtual bool IsVertexBufferMissing() const = 0;
    bool IsMapped() const { return m_Mapped; }
    void SetDynamicMode(int mode) { m_Mode = mode; }
    int GetDynamicMode() const { return m_Mode; }
    void MarkForSkinning() { m_MarkedForSkinning = true; }
    bool IsMarkedForSkinning() const { return m_MarkedForSkinning; }
    virtual int GetAllocatedSize() const = 0;
    int GetVertexStride() const { return m_VertexStride; }

protected:
    int m_VertexStride = 0;
    bool m_Mapped = false;
    bool m_MarkedForSkinning = false;
    int m_Mode = 0;
};
