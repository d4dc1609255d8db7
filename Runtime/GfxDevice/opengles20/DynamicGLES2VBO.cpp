/*
 * Hands out client-memory scratch for geometry rebuilt on the fly and draws it. A chunk goes
 * through GetChunk, which returns the memory to fill, ReleaseChunk, which records the counts and
 * finds each channel's start, and DrawChunk, which binds and draws. All chunks share one vertex
 * and one index scratch block, so a new chunk overwrites the last one. Quads are the exception to
 * client-side indices: they use one static index buffer, built at the first quad draw.
 */
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VertexAttributesGLES20.h"
#include "Runtime/Utilities/PlayerLoopUtility.h"

#include <algorithm>

namespace {

const int kInitialVertexCapacity = 8096;
const int kInitialIndexCapacity = 4096;

// Works because 1024 is a power of two: 1 gives 1024, 1024 stays as it is and 1025 gives 2048.
int RoundUpTo1024(int bytes) { return (bytes + 1023) & ~1023; }

// GetChunk and ReleaseChunk both decide by this test whether a chunk needs indices. Quads are not
// included, since their indices come from the shared buffer.
bool IsIndexed(int topology) {
    return topology == DynamicVBO::kIndexedTriangles || topology == DynamicVBO::kIndexedTriangleStrip;
}

}  // namespace

DynamicGLES2VBO::DynamicGLES2VBO(GfxDeviceGLES20& device) : m_Device(device) {
    GrowScratch(m_VertexScratch, m_VertexCapacity, kInitialVertexCapacity);
    GrowScratch(m_IndexScratch, m_IndexCapacity, kInitialIndexCapacity);
}

// The buffer name is 0 if no quads were drawn or Recreate has run, and then there is no GL object
// to delete.
DynamicGLES2VBO::~DynamicGLES2VBO() {
    FreeMemory(m_VertexScratch, kMemDynamicGeometry);
    FreeMemory(m_IndexScratch, kMemDynamicGeometry);
    FreeMemory(m_QuadIndices, kMemDynamicGeometry);
    if (m_QuadIndexBuffer != 0) gles2().DeleteBuffers(1, &m_QuadIndexBuffer);
}

// Replaces the block only when it is absent or too small, so capacity never shrinks. Growth
// invalidates every pointer handed out earlier for that block.
void DynamicGLES2VBO::GrowScratch(uint8_t*& memory, int& capacity, int bytes) {
    if (memory && bytes <= capacity) return;
    // The contents are not kept: every chunk writes its own.
    FreeMemory(memory, kMemDynamicGeometry);
    capacity = std::max(bytes, capacity);
    memory = static_cast<uint8_t*>(AllocateMemory(capacity, 32, kMemDynamicGeometry, 0, __FILE__, __LINE__));
}

// Returns the same memory that chunks use, so a caller must not take it while a chunk's data is
// still waiting to be drawn. Other targets give null.
void* DynamicGLES2VBO::GetScratch(GLenum target, int bytes) {
    if (target == GL_ARRAY_BUFFER) {
        GrowScratch(m_VertexScratch, m_VertexCapacity, bytes);
        return m_VertexScratch;
    }
    if (target == GL_ELEMENT_ARRAY_BUFFER) {
        GrowScratch(m_IndexScratch, m_IndexCapacity, bytes);
        return m_IndexScratch;
    }
    return nullptr;
}

bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int topology,
                               void** outVertices, void** outIndices) {
    m_Locked = true;
    m_ChannelMask = channelMask;
    m_Topology = topology;
    m_Stride = VertexStrideForChannelMask(channelMask);
    // A count of 0 still reserves room for 8 vertices. With a stride of 24, 100 vertices need 2400
    // bytes and get 3072.
    const int vertexBytes = RoundUpTo1024((maxVertices != 0 ? maxVertices : 8) * m_Stride);
    *outVertices = GetScratch(GL_ARRAY_BUFFER, vertexBytes);
    // Cleared first so that a topology without indices, or a maxIndices of 0, gives the caller
    // null rather than a stale pointer. Indices are 16-bit, hence the two bytes each below.
    if (outIndices) *outIndices = nullptr;
    if (maxIndices != 0 && IsIndexed(topology) && outIndices)
        *outIndices = GetScratch(GL_ELEMENT_ARRAY_BUFFER, RoundUpTo1024(maxIndices * 2));
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(int vertexCount, int indexCount) {
    m_Locked = false;
    m_VertexCount = vertexCount;
    m_IndexCount = indexCount;
    // An empty chunk is marked by a zero channel mask, which makes DrawChunk return at once.
    if (vertexCount == 0 || (IsIndexed(m_Topology) && indexCount == 0)) {
        m_ChannelMask = 0;
        return;
    }
    // Vertices are interleaved in channel order, so each present channel starts where the sizes of
    // the earlier present ones end. An absent channel takes no space and gets null. The pointers
    // hold until the vertex scratch is next reallocated.
    int offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        m_Channels[channel] = nullptr;
        if (!(m_ChannelMask & (1u << channel))) continue;
        m_Channels[channel] = m_VertexScratch + offset;
        offset += VertexChannelSize(channel);
    }
}

void DynamicGLES2VBO::DrawChunk(const VertexChannelBinding& channels, int triangleCount) {
    if (m_ChannelMask == 0) return;
    GLES2Functions& gl = gles2();
    // With no array buffer bound, GL takes attribute pointers as client addresses; a leftover
    // binding would turn them into offsets into that buffer.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    int vertexCount = m_VertexCount;
    if (m_Topology == kQuads) {
        // Recreate zeroes only the buffer name, so after it the buffer is uploaded again from the
        // indices kept in client memory.
        if (m_QuadIndexBuffer == 0) {
            if (!m_QuadIndices) {
                m_QuadIndices = static_cast<uint16_t*>(AllocateMemory(kQuadCount * 12, 32, kMemDynamicGeometry, 0,
                                                                      __FILE__, __LINE__));
                for (int quad = 0; quad < kQuadCount; ++quad) {
                    // The highest index is 4 * 16379 + 3 = 65519, which fits in 16 bits. Quad 1
                    // gives 5, 6, 4 and 6, 7, 4: two triangles sharing the edge between its
                    // vertices 0 and 2.
                    const uint16_t v = static_cast<uint16_t>(4 * quad);
                    const uint16_t indices[6] = {static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2), v,
                                                 static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3), v};
                    std::copy(indices, indices + 6, m_QuadIndices + 6 * quad);
                }
            }
            gl.GenBuffers(1, &m_QuadIndexBuffer);
            gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
            gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadCount * 12, m_QuadIndices, GL_STATIC_DRAW);
        }
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        // Only whole quads, and no more than the shared index buffer holds.
        vertexCount = std::min(vertexCount, 4 * kQuadCount) & ~3;
    } else {
        // Unbound so that the draw calls read m_IndexScratch as an address and not as an offset.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // As for a mesh: the pass's binding decides, and a pass that names its colour keeps it
    // over the chunk's vertex colours.
    m_Device.SetUseVertexColor((m_ChannelMask & (1u << kShaderChannelColor)) != 0 &&
                               channels.GetSource(2) == kShaderChannelColor);
    m_Device.PrepareDrawState(false);
    VertexStreamBuffer layout;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) layout.channels[channel] = m_Channels[channel];
    BindVertexAttributes(m_Device, channels, layout, m_Stride, channels.GetSourceMap() & ~m_ChannelMask);
    const int64_t start = GetTimeNanoseconds();
    switch (m_Topology) {
        // Four vertices make six indices: 10 vertices were trimmed to 8 above, which gives 12. The
        // null pointer is offset 0 in the bound quad buffer.
        case kQuads: gl.DrawElements(GL_TRIANGLES, vertexCount / 2 * 3, GL_UNSIGNED_SHORT, nullptr); break;
        case kIndexedTriangleStrip:
            gl.DrawElements(GL_TRIANGLE_STRIP, m_IndexCount, GL_UNSIGNED_SHORT, m_IndexScratch);
            break;
        case kTriangleStrip: gl.DrawArrays(GL_TRIANGLE_STRIP, 0, vertexCount); break;
        default: gl.DrawElements(GL_TRIANGLES, m_IndexCount, GL_UNSIGNED_SHORT, m_IndexScratch); break;
    }
    // The interval covers just the draw call, so it is the CPU time spent issuing it, not GPU
    // time. triangleCount is used for these statistics alone.
    const int64_t end = GetTimeNanoseconds();
    m_Device.GetFrameStats().AddDrawCall(triangleCount, vertexCount, 0, end - start);
}
