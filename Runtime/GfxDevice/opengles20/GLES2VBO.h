#pragma once

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles20/GLES2Functions.h"

class GfxDeviceGLES20;

// A vertex buffer in GL buffer objects: one interleaved copy of the vertices, kept on the CPU
// as well for recreation and unmapped updates, and one 16-bit index buffer. In mode 1 it
// rotates over three GL buffers so that skinning may write one while the GPU reads another.
class GLES2VBO : public VBO {
public:
    // The interleaved data starts after 32 unused bytes.
    static const int kVertexDataOffset = 32;

    explicit GLES2VBO(GfxDeviceGLES20& device);
    ~GLES2VBO() override;

    void UpdateVertexData(const VertexStreamBuffer& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const VertexChannelBinding& channels, int firstIndexByte, int indexCount, int topology,
                 int triangleCount, int firstVertex, int vertexCount, uint32_t missingChannels) override;
    void DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices, int indexCount,
                           int topology, int triangleCount, unsigned minVertex, unsigned maxVertex, int vertexCount,
                           uint32_t missingChannels) override;
    void Recreate() override;
    bool MapVertexStream(VertexStreamBuffer& out) override;
    void UnmapVertexStream() override;
    bool IsVertexBufferMissing() const override { return m_VertexBuffers[m_CurrentBuffer] == 0; }
    int GetAllocatedSize() const override { return m_VertexBufferBytes + m_IndexBufferBytes; }
    void ReleaseGLBuffers();

    // Channel pointers hold byte offsets into the GL buffer.
    const VertexStreamBuffer& GetChannelLayout() const { return m_Layout; }
    GLuint GetVertexBuffer(int index) const { return m_VertexBuffers[index]; }
    GLuint GetIndexBuffer() const { return m_IndexBuffer; }

private:
    int BufferCount() const { return m_Mode == 1 ? 3 : 1; }
    void Upload(GLuint buffer, bool sameSize);
    void Draw(const VertexChannelBinding& channels, GLuint indexBuffer, const void* indices, int indexCount,
              int topology, int triangleCount, int vertexCount, uint32_t missingChannels);

    GfxDeviceGLES20& m_Device;
    VertexStreamBuffer m_Layout;
    int m_IndexCount = 0;
    int m_BytesPerIndex = 0;
    GLuint m_VertexBuffers[3] = {0, 0, 0};
    int m_CurrentBuffer = 0;
    GLuint m_IndexBuffer = 0;
    GLenum m_Usage = GL_STATIC_DRAW;
    uint8_t* m_VertexCopy = nullptr;
    int m_VertexBufferBytes = 0;
    int m_IndexBufferBytes = 0;
    const void* m_IndexData = nullptr;
};
