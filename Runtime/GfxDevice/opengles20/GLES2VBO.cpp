/*
 * Keeps vertices and indices in GL buffer objects and issues indexed draws from them.
 * UpdateVertexData interleaves the separate channels into a CPU copy, records their byte offsets
 * in m_Layout and uploads the copy to one or three GL buffers. MapVertexStream turns those offsets
 * into writable addresses, and UnmapVertexStream has to follow before that buffer is drawn. Both
 * public draw methods end in Draw, which reads the slot chosen by m_CurrentBuffer.
 */
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VertexAttributesGLES20.h"
#include "Runtime/Utilities/PlayerLoopUtility.h"

#include <cstring>

namespace {

typedef void* (*MapBufferFunction)(GLenum target, GLenum access);
typedef GLboolean (*UnmapBufferFunction)(GLenum target);

// Fetched once; null where the platform offers no way to find them.
MapBufferFunction MapBuffer() {
    static MapBufferFunction function = reinterpret_cast<MapBufferFunction>(GetGLES20ProcAddress("glMapBufferOES"));
    return function;
}
UnmapBufferFunction UnmapBuffer() {
    static UnmapBufferFunction function =
        reinterpret_cast<UnmapBufferFunction>(GetGLES20ProcAddress("glUnmapBufferOES"));
    return function;
}

// Map and unmap both branch on this and must get the same answer, since the mapping path frees the
// CPU copy that the other path uploads.
bool UsesMapBuffer() { return GetDeviceCaps().hasMapBuffer && MapBuffer() && UnmapBuffer(); }

// Copies the present channels of every vertex one after another; the interleaved stride.
int Interleave(const VertexStreamBuffer& source, uint8_t* out) {
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (source.channels[channel]) stride += VertexChannelSize(channel);
    // Offsets grow in channel order, matching the layout built by UpdateVertexData. With present
    // channels of 12 and 4 bytes the stride is 16, and the second channel of vertex 2 lands at 2 *
    // 16 + 12 = 44.
    for (int channel = 0, offset = 0; channel < kShaderChannelCount; ++channel) {
        const uint8_t* in = source.channels[channel];
        if (!in) continue;
        const int size = VertexChannelSize(channel);
        // A source stride of zero means that each channel is a tightly packed array.
        const int step = source.stride != 0 ? source.stride : size;
        for (int vertex = 0; vertex < source.vertexCount; ++vertex)
            std::memcpy(out + vertex * stride + offset, in + vertex * step, size);
        offset += size;
    }
    return stride;
}

uint8_t* OffsetPointer(intptr_t offset) { return reinterpret_cast<uint8_t*>(offset); }

}  // namespace

GLES2VBO::GLES2VBO(GfxDeviceGLES20& device) : m_Device(device) { device.RegisterVBO(this); }

GLES2VBO::~GLES2VBO() {
    ReleaseGLBuffers();
    FreeMemory(m_VertexCopy, kMemGeometry);
    m_Device.UnregisterVBO(this);
}

void GLES2VBO::UpdateVertexData(const VertexStreamBuffer& buffer) {
    m_Usage = m_Mode == 1 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (buffer.channels[channel]) stride += VertexChannelSize(channel);
    const int newSize = stride * buffer.vertexCount + kVertexDataOffset;
    // Compared before m_VertexBufferBytes is overwritten. 100 vertices of 16 bytes give 1632 bytes
    // with the leading 32.
    const bool sameSize = newSize == m_VertexBufferBytes;
    // The old copy is freed before the new data is read, so the incoming channels must not point
    // into it, as pointers from MapVertexStream can.
    FreeMemory(m_VertexCopy, kMemGeometry);
    m_VertexCopy = static_cast<uint8_t*>(AllocateMemory(newSize, 32, kMemGeometry, 0, __FILE__, __LINE__));
    std::memset(m_VertexCopy, 0, kVertexDataOffset);
    m_VertexStride = Interleave(buffer, m_VertexCopy + kVertexDataOffset);
    m_VertexBufferBytes = newSize;

    m_Layout = VertexStreamBuffer();
    // Starting at 32 keeps the offset of a present channel non-null, which MapVertexStream relies
    // on to tell it from an absent one. Channels of 12 and 4 bytes get offsets 32 and 44.
    for (int channel = 0, offset = kVertexDataOffset; channel < kShaderChannelCount; ++channel) {
        if (!buffer.channels[channel]) continue;
        m_Layout.channels[channel] = OffsetPointer(offset);
        offset += VertexChannelSize(channel);
    }
    m_Layout.stride = m_VertexStride;
    m_Layout.vertexCount = buffer.vertexCount;

    GLES2Functions& gl = gles2();
    for (int index = 0; index < 3; ++index) {
        GLuint& buffer = m_VertexBuffers[index];
        // Leaving mode 1 goes from three buffers to one, so the surplus slots are deleted and
        // zeroed.
        if (index >= BufferCount()) {
            if (buffer != 0) gl.DeleteBuffers(1, &buffer);
            buffer = 0;
            continue;
        }
        const bool existed = buffer != 0;
        if (!existed) gl.GenBuffers(1, &buffer);
        // A newly generated name has no storage, so it needs a full BufferData even when the size
        // is unchanged.
        Upload(buffer, existed && sameSize);
    }
    // The buffers in use now hold the same data, so rotation can restart at slot 0, the one slot a
    // static buffer has.
    m_CurrentBuffer = 0;
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Leaves the buffer bound to GL_ARRAY_BUFFER; the callers unbind it after their loops.
void GLES2VBO::Upload(GLuint buffer, bool sameSize) {
    GLES2Functions& gl = gles2();
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    if (sameSize)
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, m_VertexBufferBytes, m_VertexCopy);
    else
        gl.BufferData(GL_ARRAY_BUFFER, m_VertexBufferBytes, m_VertexCopy, m_Usage);
    m_Device.GetFrameStats().AddUpload(m_VertexBufferBytes);
}

void GLES2VBO::UpdateIndexData(const IndexBufferData& buffer) {
    const int bytes = buffer.indices ? buffer.count * buffer.bytesPerIndex : 0;
    GLES2Functions& gl = gles2();
    if (m_IndexBuffer == 0) gl.GenBuffers(1, &m_IndexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, buffer.indices, GL_STATIC_DRAW);
    m_Device.GetFrameStats().AddUpload(bytes);
    m_IndexBufferBytes = bytes;
    m_IndexCount = buffer.count;
    m_BytesPerIndex = buffer.bytesPerIndex;
    // The pointer is kept, not the data. Recreate uploads from it again, so the caller's array
    // must still be alive then.
    m_IndexData = buffer.indices;
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GLES2VBO::Draw(const VertexChannelBinding& channels, GLuint indexBuffer, const void* indices, int indexCount,
                    int topology, int triangleCount, int vertexCount, uint32_t missingChannels) {
    m_Device.SetUseVertexColor(channels.GetSource(2) == kShaderChannelColor);
    GLES2Functions& gl = gles2();
    // With index buffer 0 the indices argument is an address in client memory; otherwise it is a
    // byte offset into the bound buffer.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Bound before the attributes are set, because the layout's pointers are offsets into this
    // buffer.
    gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    BindVertexAttributes(m_Device, channels, m_Layout, m_VertexStride, missingChannels);
    m_Device.PrepareDrawState(false);
    const int64_t start = GetTimeNanoseconds();
    gl.DrawElements(topology != 0 ? GL_TRIANGLE_STRIP : GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
    const int64_t end = GetTimeNanoseconds();
    // A strip of 10 indices makes 8 primitives and a list of 30 makes 10. The measured time is CPU
    // time spent inside the draw call.
    const int primitives = topology != 0 ? indexCount - 2 : indexCount / 3;
    m_Device.GetFrameStats().AddDrawCall(triangleCount, vertexCount, primitives, end - start);
}

void GLES2VBO::DrawVBO(const VertexChannelBinding& channels, int firstIndexByte, int indexCount, int topology,
                       int triangleCount, int, int vertexCount, uint32_t missingChannels) {
    Draw(channels, m_IndexBuffer, OffsetPointer(firstIndexByte), indexCount, topology, triangleCount, vertexCount,
         missingChannels);
}

void GLES2VBO::DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices, int indexCount,
                                 int topology, int triangleCount, unsigned, unsigned, int vertexCount,
                                 uint32_t missingChannels) {
    Draw(channels, 0, indices, indexCount, topology, triangleCount, vertexCount, missingChannels);
}

void GLES2VBO::Recreate() {
    GLES2Functions& gl = gles2();
    // Without a CPU copy the vertex names stay as they are; after a release, IsVertexBufferMissing
    // then reports true until UpdateVertexData runs.
    if (m_VertexBufferBytes > 0 && m_VertexCopy) {
        gl.GenBuffers(BufferCount(), m_VertexBuffers);
        for (int index = 0; index < BufferCount(); ++index)
            Upload(m_VertexBuffers[index], false);
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (m_IndexBufferBytes > 0) {
        gl.GenBuffers(1, &m_IndexBuffer);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, m_IndexBufferBytes, m_IndexData, GL_STATIC_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

// In mode 1 a mapped slot holds what was last written to that slot, not the latest vertices, so
// the caller has to write every vertex it means to draw.
bool GLES2VBO::MapVertexStream(VertexStreamBuffer& out) {
    // A static buffer has one GL buffer; it maps through its CPU copy on that buffer.
    m_CurrentBuffer = (m_CurrentBuffer + 1) % BufferCount();
    gles2().BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    uint8_t* base = m_VertexCopy;
    if (UsesMapBuffer()) {
        base = static_cast<uint8_t*>(MapBuffer()(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
        if (!base) return false;
        // Writes now go to GL memory and would leave this copy stale.
        FreeMemory(m_VertexCopy, kMemGeometry);
        m_VertexCopy = nullptr;
    }
    if (!base) return false;
    out = m_Layout;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (m_Layout.channels[channel]) out.channels[channel] = base + reinterpret_cast<intptr_t>(m_Layout.channels[channel]);
    m_Mapped = true;
    return true;
}

void GLES2VBO::UnmapVertexStream() {
    m_Mapped = false;
    // Relies on m_CurrentBuffer not having moved since the map. The name is zero if the buffers
    // were released in between.
    const GLuint buffer = m_VertexBuffers[m_CurrentBuffer];
    if (buffer == 0) return;
    GLES2Functions& gl = gles2();
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    if (UsesMapBuffer())
        UnmapBuffer()(GL_ARRAY_BUFFER);
    else if (m_VertexCopy)
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, m_VertexBufferBytes, m_VertexCopy);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Keeps the CPU copy, sizes and layout so that Recreate can rebuild from them.
void GLES2VBO::ReleaseGLBuffers() {
    GLES2Functions& gl = gles2();
    for (GLuint& buffer : m_VertexBuffers) {
        if (buffer != 0) gl.DeleteBuffers(1, &buffer);
        buffer = 0;
    }
    if (m_IndexBuffer != 0) gl.DeleteBuffers(1, &m_IndexBuffer);
    m_IndexBuffer = 0;
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
