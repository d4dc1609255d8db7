#pragma once

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

#include <cstddef>
#include <cstdint>

// Vertex channels; the mask bit of a channel is 1 << channel.
enum VertexChannel {
    kVertexChannelVertex = 0,
    kVertexChannelNormal = 1,
    kVertexChannelColor = 2,
    kVertexChannelUV0 = 3,
    kVertexChannelUV1 = 4,
    kVertexChannelTangent = 5,
    kVertexChannelCount = 6
};

enum VertexChannelMask : uint32_t {
    kVertexMaskVertex = 1u << kVertexChannelVertex,
    kVertexMaskNormal = 1u << kVertexChannelNormal,
    kVertexMaskColor = 1u << kVertexChannelColor,
    kVertexMaskUV0 = 1u << kVertexChannelUV0,
    kVertexMaskUV1 = 1u << kVertexChannelUV1,
    kVertexMaskTangent = 1u << kVertexChannelTangent,
    kVertexMaskAll = 63u
};

enum { kVertexStreamCount = 4, kVertexStreamAlign = 16, kVertexDataPadding = 16 };

// Byte size of one component of a vertex format; format 0 is the 4-byte float.
int GetVertexFormatSize(int format);
// Sum of the sizes of the channels whose pointer is set, and that times the vertex count.
unsigned CalculateVertexStride(const VertexStreamBuffer& buffer);
size_t CalculateVertexBufferSize(const VertexStreamBuffer& buffer);

struct StreamInfo {
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint32_t stride = 0;
    uint32_t align = 0;

    StreamInfo() = default;
    StreamInfo(uint32_t mask, uint32_t alignment);

    bool operator==(const StreamInfo& other) const {
        return channelMask == other.channelMask && offset == other.offset && stride == other.stride &&
               align == other.align;
    }
    bool operator!=(const StreamInfo& other) const { return !(*this == other); }

    static const char* GetTypeString() { return "StreamInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(channelMask, "channelMask");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(stride, "stride");
        transfer.Transfer(align, "align");
    }
};

struct ChannelInfo {
    static constexpr uint32_t kAbsent = 0xFFFFFFFFu;
    uint32_t offset = kAbsent;
    uint32_t stride = 0;

    bool IsValid() const { return offset != kAbsent; }
    bool operator==(const ChannelInfo& other) const { return offset == other.offset && stride == other.stride; }
};

// One channel of the interleaved block: a pointer to the first vertex's value and the step.
template <class T>
class StrideIterator {
public:
    StrideIterator() = default;
    StrideIterator(void* pointer, size_t stride) : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    T& operator[](size_t index) const { return *reinterpret_cast<T*>(m_Pointer + index * m_Stride); }
    StrideIterator& operator++() {
        m_Pointer += m_Stride;
        return *this;
    }
    StrideIterator operator+(size_t count) const { return StrideIterator(m_Pointer + count * m_Stride, m_Stride); }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }
    bool operator!=(const StrideIterator& other) const { return m_Pointer != other.m_Pointer; }

    bool IsNull() const { return m_Pointer == nullptr; }
    void* GetPointer() const { return m_Pointer; }
    size_t GetStride() const { return m_Stride; }

private:
    uint8_t* m_Pointer = nullptr;
    size_t m_Stride = 0;
};

// Copies the channels of mask for vertices 0 to count - 1 between two layouts.
void CopyVertexChannels(const void* source, unsigned count, const ChannelInfo* sourceChannels, void* destination,
                        const ChannelInfo* destinationChannels, unsigned mask);

// The vertex store of a mesh: one block holding every channel, interleaved inside up to four
// streams placed one after another.
class VertexData {
public:
    VertexData();
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    static int GetChannelByteSize(int channel);
    static int GetDefaultChannelDimension(int channel);
    static unsigned GetStrideForChannels(unsigned mask);

    // Lays the streams out for the channels and count, from the template's stream masks and
    // alignments (the default layout when null); answers the data size.
    uint32_t ComputeStreamLayout(const VertexData* layoutTemplate, unsigned channels, unsigned vertexCount);
    void ComputeChannelLayout(unsigned channels);
    // The one way the store grows, shrinks or changes channels; kept values survive, new
    // vertices and channels hold unspecified bytes.
    void Resize(unsigned vertexCount, unsigned channels, const VertexData* layoutTemplate = nullptr);
    void SwapEndianData();
    void Swap(VertexData& other);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "VertexData"; }

    unsigned GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(int channel) const { return (m_CurrentChannels & (1u << channel)) != 0; }
    unsigned GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() const { return m_Data; }
    unsigned GetVertexSize() const { return m_VertexSize; }
    const StreamInfo& GetStream(int index) const { return m_Streams[index]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }

    template <class T>
    StrideIterator<T> MakeChannelIterator(int channel) const {
        const ChannelInfo& info = m_Channels[channel];
        if (!info.IsValid() || m_Data == nullptr) return StrideIterator<T>(nullptr, info.stride);
        return StrideIterator<T>(m_Data + info.offset, info.stride);
    }

    // The layout of a new store: one 16-aligned stream that may carry all six channels.
    static const StreamInfo* DefaultStreams();

private:
    void FreeData();
    void ResetToEmpty();
    // The stored form's checks; false leaves the store empty.
    bool ApplyStoredLayout(unsigned storedChannels);
    bool AllocateStoredBlock(unsigned byteCount);

    StreamInfo m_Streams[kVertexStreamCount];
    ChannelInfo m_Channels[kVertexChannelCount];
    unsigned m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    unsigned m_CurrentChannels = 0;
    unsigned m_VertexCount = 0;
    uint32_t m_DataSize = 0;
};

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer) {
    unsigned channels = m_CurrentChannels;
    transfer.Transfer(channels, "m_CurrentChannels");
    transfer.Transfer(m_VertexCount, "m_VertexCount");
    transfer.Transfer(m_Streams[0], "m_Streams[0]");
    transfer.Transfer(m_Streams[1], "m_Streams[1]");
    transfer.Transfer(m_Streams[2], "m_Streams[2]");
    transfer.Transfer(m_Streams[3], "m_Streams[3]");
    if (!transfer.IsReading()) {
        unsigned byteCount = m_Data != nullptr ? m_DataSize : 0u;
        transfer.TransferTypeless(&byteCount, "m_DataSize", 1);
        transfer.TransferTypelessData(byteCount, m_Data);
        return;
    }
    const bool layoutUsable = ApplyStoredLayout(channels);
    unsigned byteCount = 0;
    transfer.TransferTypeless(&byteCount, "m_DataSize", 1);
    if (!layoutUsable || !AllocateStoredBlock(byteCount)) {
        transfer.TransferTypelessData(byteCount, nullptr);
        return;
    }
    transfer.TransferTypelessData(byteCount, m_Data);
    if ((transfer.GetFlags() & kSwapEndianness) != 0) SwapEndianData();
}

// Transforms count interleaved vertices into a tightly packed record per vertex: position
// as a point, normal and tangent xyz as directions (tangent w copied), colour and texture
// coordinates copied. sources holds one pointer per channel (null when absent), all
// stepping by the one stride. Answers the end of the output.
uint8_t* TransformVerticesStrided(const void* const sources[kVertexChannelCount], uint8_t* destination,
                                  const Matrix4x4f& matrix, unsigned count, unsigned stride);
// The portable loop behind it, for channel sets no kernel covers.
uint8_t* TransformVerticesStridedPortable(const void* const sources[kVertexChannelCount], uint8_t* destination,
                                          const Matrix4x4f& matrix, unsigned count, unsigned stride);
