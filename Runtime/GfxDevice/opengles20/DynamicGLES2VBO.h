#pragma once

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/opengles20/GLES2Functions.h"

class GfxDeviceGLES20;

// The dynamic buffer of the GLES 2.0 device, always in client memory: buffer objects
// respecified every draw would stall.
class DynamicGLES2VBO : public DynamicVBO {
public:
    static const int kQuadCount = 16380;

    explicit DynamicGLES2VBO(GfxDeviceGLES20& device);
    ~DynamicGLES2VBO() override;

    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int topology, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(int vertexCount, int indexCount) override;
    void DrawChunk(const VertexChannelBinding& channels, int triangleCount) override;
    void Recreate() override { m_QuadIndexBuffer = 0; }

    // Scratch for immediate mode and custom-indexed draws: GL_ARRAY_BUFFER gives the vertex
    // scratch, GL_ELEMENT_ARRAY_BUFFER the index scratch, grown to at least bytes.
    void* GetScratch(GLenum target, int bytes);
    int GetVertexCapacity() const { return m_VertexCapacity; }
    int GetIndexCapacity() const { return m_IndexCapacity; }

private:
    void GrowScratch(uint8_t*& memory, int& capacity, int bytes);

    GfxDeviceGLES20& m_Device;
    uint8_t* m_Channels[kShaderChannelCount] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int m_Topology = 0;
    uint16_t* m_QuadIndices = nullptr;
    GLuint m_QuadIndexBuffer = 0;
    uint8_t* m_VertexScratch = nullptr;
    int m_VertexCapacity = 0;
    uint8_t* m_IndexScratch = nullptr;
    int m_IndexCapacity = 0;
};
