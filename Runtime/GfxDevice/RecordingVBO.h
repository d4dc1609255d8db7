#pragma once

#include "Runtime/GfxDevice/VBO.h"

class RecordingGfxDevice;

// The vertex buffer of the recording device: writes down each upload as a line of the
// device, and can be told that the device lost it.
class RecordingVBO : public VBO {
public:
    explicit RecordingVBO(RecordingGfxDevice& device) : m_Device(device) {}

    // Reported by IsVertexBufferMissing until the next vertex upload.
    bool lost = false;

    void UpdateVertexData(const VertexStreamBuffer& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const VertexChannelBinding& channels, int firstIndexByte, int indexCount, int topology,
                 int triangleCount, int firstVertex, int vertexCount, uint32_t missingChannels) override;
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, int, int, int, unsigned, unsigned, int,
                           uint32_t) override {}
    bool MapVertexStream(VertexStreamBuffer&) override { return false; }
    void UnmapVertexStream() override {}
    bool IsVertexBufferMissing() const override { return lost; }
    int GetAllocatedSize() const override { return 0; }

private:
    RecordingGfxDevice& m_Device;
};
