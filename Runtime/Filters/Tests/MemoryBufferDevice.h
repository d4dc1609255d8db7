/*
 * Keeps vertex buffers in ordinary memory so that tests can see what was uploaded, mapped and
 * drawn. UpdateVertexData copies the vertices, MapVertexStream hands out a pointer into that copy,
 * and Position reads the same bytes, so writes through a mapping show at once. The device lists
 * its live buffers, through which tests reach them.
 */
#pragma once

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Vector3.h"

#include <cstring>
#include <vector>

// A vertex buffer in memory that maps onto its upload; it can be made to refuse the map.
class MemoryVBO : public VBO {
public:
    std::vector<uint8_t> vertices;
    int stride = 0;
    int vertexCount = 0;
    bool refuseMap = false;
    // Counts successful maps only; a refused one leaves it as it was.
    int maps = 0;
    int draws = 0;

    void UpdateVertexData(const VertexStreamBuffer& buffer) override {
        stride = buffer.stride;
        vertexCount = buffer.vertexCount;
        // The copy starts at the position channel, so position must come first in each interleaved
        // vertex.
        const uint8_t* first = buffer.channels[kShaderChannelVertex];
        vertices.assign(first, first + size_t(stride) * size_t(vertexCount));
    }
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelBinding&, int, int, int, int, int, int, uint32_t) override { ++draws; }
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, int, int, int, unsigned, unsigned, int,
                           uint32_t) override {}
    bool MapVertexStream(VertexStreamBuffer& out) override {
        if (refuseMap || vertices.empty()) return false;
        ++maps;
        out = VertexStreamBuffer();
        // Points into the vector, so a new upload can leave it dangling; map again after
        // UpdateVertexData.
        out.channels[kShaderChannelVertex] = vertices.data();
        out.stride = stride;
        out.vertexCount = vertexCount;
        m_Mapped = true;
        return true;
    }
    void UnmapVertexStream() override { m_Mapped = false; }
    bool IsVertexBufferMissing() const override { return false; }
    int GetAllocatedSize() const override { return int(vertices.size()); }

    Vector3f Position(int v) const {
        Vector3f p;
        std::memcpy(&p, vertices.data() + size_t(v) * size_t(stride), sizeof(p));
        return p;
    }
};

class MemoryBufferDevice : public RecordingGfxDevice {
public:
    std::vector<MemoryVBO*> buffers;
    VBO* CreateVBO() override {
        buffers.push_back(new MemoryVBO());
        return buffers.back();
    }
    void DeleteVBO(VBO* vbo) override {
        // The entry goes before the object does, so the list never holds a deleted buffer.
        for (size_t i = 0; i < buffers.size(); ++i)
            if (buffers[i] == vbo) buffers.erase(buffers.begin() + long(i));
        delete vbo;
    }
};
