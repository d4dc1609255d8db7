/*
 * Stores a mesh's vertices in one block split into streams, with interleaved channels inside a
 * stream. A layout pass turns channel masks, alignments and the vertex count into stream offsets
 * and strides, and a second pass derives the offset and stride of single channels from these.
 * Resize uses both to reallocate or to move the channels that survive. For loaded data
 * ApplyStoredLayout must come before AllocateStoredBlock, which compares the stored size with the
 * computed m_DataSize. The transform functions at the end read separate channel pointers and write
 * packed vertices.
 */
#include "Runtime/Filters/Mesh/VertexData.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/VertexKernels.h"
#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace {

// Both tables are indexed by channel number, and the sizes also fix how channels are packed. All
// six together take 60 bytes a vertex.
const int kChannelByteSize[kVertexChannelCount] = {12, 12, 4, 8, 8, 16};
const int kChannelDimension[kVertexChannelCount] = {3, 3, 1, 2, 2, 4};
// Float, then the device's half, byte and packed-colour formats.
const int kVertexFormatSize[] = {4, 2, 1, 1, 1, 1, 1, 4};

// By default the first stream carries all channels interleaved and the other streams are empty.
const StreamInfo kDefaultStreams[kVertexStreamCount] = {
    StreamInfo(kVertexMaskAll, kVertexStreamAlign), StreamInfo(0, kVertexStreamAlign),
    StreamInfo(0, kVertexStreamAlign), StreamInfo(0, kVertexStreamAlign)};


// Lays the streams out from the source masks and alignments; the sizes in 64 bits so that a
// stored count and stride cannot wrap. Answers the data size.
uint64_t LayOutStreams(const StreamInfo source[kVertexStreamCount], unsigned channels, unsigned vertexCount,
                       StreamInfo out[kVertexStreamCount], unsigned& vertexSize) {
    uint64_t offset = 0;
    vertexSize = 0;
    for (int s = 0; s < kVertexStreamCount; ++s) {
        // The stride is worked out again from the reduced mask, so a channel that is left out
        // takes no space.
        const StreamInfo stream(source[s].channelMask & channels, source[s].align);
        out[s] = stream;
        // An empty stream keeps offset 0 and causes no alignment gap.
        if (stream.channelMask == 0) continue;
        const uint64_t align = stream.align != 0 ? stream.align : 1;
        // Rounds up to the stream's alignment, which must be a power of two for the mask to work.
        // Three vertices of 12 bytes end at 36; with an alignment of 16 the next stream starts at
        // (36 + 15) & ~15 = 48.
        offset = (offset + align - 1) & ~(align - 1);
        out[s].offset = static_cast<uint32_t>(offset);
        offset += static_cast<uint64_t>(vertexCount) * stream.stride;
        vertexSize += stream.stride;
    }
    return offset;
}

// Channels lie in ascending number within a vertex. A stream at offset 0 with channels 0, 1 and 3
// places them at 0, 12 and 24 with a stride of 32. Channels that no stream carries keep the
// default ChannelInfo.
void ChannelLayout(const StreamInfo streams[kVertexStreamCount], unsigned channels,
                   ChannelInfo out[kVertexChannelCount]) {
    for (int c = 0; c < kVertexChannelCount; ++c) out[c] = ChannelInfo();
    for (int s = 0; s < kVertexStreamCount; ++s) {
        uint32_t offset = streams[s].offset;
        const unsigned mask = streams[s].channelMask & channels;
        for (int c = 0; c < kVertexChannelCount; ++c) {
            if ((mask & (1u << c)) == 0) continue;
            out[c].offset = offset;
            out[c].stride = streams[s].stride;
            offset += kChannelByteSize[c];
        }
    }
}

unsigned StreamUnion(const StreamInfo streams[kVertexStreamCount]) {
    unsigned mask = 0;
    for (int s = 0; s < kVertexStreamCount; ++s) mask |= streams[s].channelMask;
    return mask;
}

}  // namespace

int GetVertexFormatSize(int format) {
    assert(format >= 0 && format < static_cast<int>(sizeof(kVertexFormatSize) / sizeof(kVertexFormatSize[0])));
    return kVertexFormatSize[format];
}

// Counts the channels whose pointer is set, so it gives the stride of a tightly packed vertex, not
// of the buffer's own layout.
unsigned CalculateVertexStride(const VertexStreamBuffer& buffer) {
    unsigned stride = 0;
    for (int c = 0; c < kVertexChannelCount; ++c)
        if (buffer.channels[c] != nullptr) stride += kChannelByteSize[c];
    return stride;
}

size_t CalculateVertexBufferSize(const VertexStreamBuffer& buffer) {
    // A negative count gives size 0, and the product is taken in size_t so it is not cut to int.
    return size_t(CalculateVertexStride(buffer)) * size_t(buffer.vertexCount > 0 ? buffer.vertexCount : 0);
}

// The stride follows from the mask; the offset stays 0 until a layout pass places the stream.
StreamInfo::StreamInfo(uint32_t mask, uint32_t alignment)
    : channelMask(mask), offset(0), stride(VertexData::GetStrideForChannels(mask)), align(alignment) {}

int VertexData::GetChannelByteSize(int channel) {
    assert(channel >= 0 && channel < kVertexChannelCount);
    return kChannelByteSize[channel];
}

int VertexData::GetDefaultChannelDimension(int channel) {
    assert(channel >= 0 && channel < kVertexChannelCount);
    return kChannelDimension[channel];
}

// Bits above the last channel add nothing to the stride.
unsigned VertexData::GetStrideForChannels(unsigned mask) {
    unsigned stride = 0;
    for (int c = 0; c < kVertexChannelCount; ++c)
        if (mask & (1u << c)) stride += kChannelByteSize[c];
    return stride;
}

const StreamInfo* VertexData::DefaultStreams() { return kDefaultStreams; }

VertexData::VertexData() { ResetToEmpty(); }

VertexData::~VertexData() { FreeData(); }

void VertexData::FreeData() {
    FreeMemory(m_Data, kMemVertexData);
    m_Data = nullptr;
}

// Frees the block and returns to the default stream split with no vertices, which is also the
// state after refused stored data.
void VertexData::ResetToEmpty() {
    FreeData();
    std::copy(kDefaultStreams, kDefaultStreams + kVertexStreamCount, m_Streams);
    for (ChannelInfo& channel : m_Channels) channel = ChannelInfo();
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

uint32_t VertexData::ComputeStreamLayout(const VertexData* layoutTemplate, unsigned channels, unsigned vertexCount) {
    // Nothing changes, so the present streams and data size are kept. The size may be larger than
    // the layout needs, since AllocateStoredBlock keeps the stored byte count.
    if (layoutTemplate == this && channels == m_CurrentChannels && vertexCount == m_VertexCount) {
        if (m_VertexSize == 0)
            for (const StreamInfo& stream : m_Streams) m_VertexSize += stream.channelMask ? stream.stride : 0;
        return m_DataSize;
    }
    const StreamInfo* source = layoutTemplate != nullptr ? layoutTemplate->m_Streams : kDefaultStreams;
    // The template may be this object, so the masks are copied before m_Streams is written.
    StreamInfo masks[kVertexStreamCount];
    std::copy(source, source + kVertexStreamCount, masks);
    const uint64_t size = LayOutStreams(masks, channels, vertexCount, m_Streams, m_VertexSize);
    assert(size <= 0xFFFFFFFFu);
    return static_cast<uint32_t>(size);
}

void VertexData::ComputeChannelLayout(unsigned channels) { ChannelLayout(m_Streams, channels, m_Channels); }

// Lays out the new block first, then either grows in place or copies channel by channel. Bytes of
// added vertices and of newly added channels are not filled in here.
void VertexData::Resize(unsigned vertexCount, unsigned channels, const VertexData* layoutTemplate) {
    // ComputeStreamLayout overwrites m_Streams, so the old masks are saved for the comparison
    // below.
    const StreamInfo oldStreams[kVertexStreamCount] = {m_Streams[0], m_Streams[1], m_Streams[2], m_Streams[3]};
    const uint32_t dataSize = ComputeStreamLayout(layoutTemplate, channels, vertexCount);
    ChannelInfo newChannels[kVertexChannelCount];
    ChannelLayout(m_Streams, channels, newChannels);
    // Channels a stream does not carry are not created.
    channels &= StreamUnion(m_Streams);

    bool sameDescriptors = true;
    // Catches offsets that move with the count: with a first stream of 12-byte vertices and an
    // alignment of 16, going from 3 to 5 vertices moves the second stream from 48 to 64.
    for (int c = 0; c < kVertexChannelCount; ++c) sameDescriptors &= newChannels[c] == m_Channels[c];
    bool sameStreamMasks = true;
    for (int s = 0; s < kVertexStreamCount; ++s) sameStreamMasks &= oldStreams[s].channelMask == m_Streams[s].channelMask;

    // In place only while every channel stays where it was: a different stream split, or a
    // multi-stream count change, moves channels that realloc would leave behind.
    if (m_Data != nullptr && channels == m_CurrentChannels && sameStreamMasks && sameDescriptors) {
        m_Data = static_cast<uint8_t*>(
            ReallocateMemory(m_Data, dataSize + kVertexDataPadding, 32, kMemVertexData, 0, __FILE__, __LINE__));
    } else {
        uint8_t* block =
            static_cast<uint8_t*>(AllocateMemory(dataSize + kVertexDataPadding, 32, kMemVertexData, 0, __FILE__, __LINE__));
        if (m_Data != nullptr) {
            // The smaller count bounds the copy, so shrinking does not write past the new block
            // and growing does not read past the old one.
            const unsigned kept = vertexCount < m_VertexCount ? vertexCount : m_VertexCount;
            // Copies just the channels present both before and after; the old m_Channels is still
            // needed here and is replaced below.
            CopyVertexChannels(m_Data, kept, m_Channels, block, newChannels, channels & m_CurrentChannels);
            FreeData();
        }
        m_Data = block;
        std::copy(newChannels, newChannels + kVertexChannelCount, m_Channels);
        m_CurrentChannels = channels;
    }
    // The padding is allocated on top and is not part of m_DataSize.
    m_DataSize = dataSize;
    m_VertexCount = vertexCount;
}

// Source and destination each use their own offsets and strides, so this also converts between
// different stream splits. Channels outside the mask are left untouched in the destination.
void CopyVertexChannels(const void* source, unsigned count, const ChannelInfo* sourceChannels, void* destination,
                        const ChannelInfo* destinationChannels, unsigned mask) {
    for (int c = 0; c < kVertexChannelCount; ++c) {
        if ((mask & (1u << c)) == 0) continue;
        const uint8_t* in = static_cast<const uint8_t*>(source) + sourceChannels[c].offset;
        uint8_t* out = static_cast<uint8_t*>(destination) + destinationChannels[c].offset;
        const unsigned inStride = sourceChannels[c].stride, outStride = destinationChannels[c].stride;
        const int size = VertexData::GetChannelByteSize(c);
        if (size == 4 || size == 8 || size == 12) {
            const int words = size / 4;
            for (unsigned v = 0; v < count; ++v, in += inStride, out += outStride) {
                // Going through local words with memcpy puts no alignment demand on either buffer.
                uint32_t value[3];
                std::memcpy(value, in, 4 * words);
                std::memcpy(out, value, 4 * words);
            }
        } else {
            for (unsigned v = 0; v < count; ++v, in += inStride, out += outStride) std::memcpy(out, in, size);
        }
    }
}

void VertexData::SwapEndianData() {
    if (m_Data == nullptr) return;
    for (const StreamInfo& stream : m_Streams) {
        // Stored masks may carry bits of no channel; such a stream holds no bytes to swap.
        const unsigned mask = stream.channelMask & m_CurrentChannels & kVertexMaskAll;
        if (mask == 0 || stream.stride == 0) continue;
        uint8_t* vertex = m_Data + stream.offset;
        for (unsigned v = 0; v < m_VertexCount; ++v, vertex += stream.stride) {
            // value walks the channels in the order ChannelLayout packed them.
            uint8_t* value = vertex;
            for (int c = 0; c < kVertexChannelCount; ++c) {
                if ((mask & (1u << c)) == 0) continue;
                // A colour's bytes are r, g, b, a in either byte order.
                if (c != kVertexChannelColor)
                    for (int component = 0; component < kChannelByteSize[c]; component += 4) {
                        uint32_t word;
                        std::memcpy(&word, value + component, 4);
                        SwapEndianBytes32(word);
                        std::memcpy(value + component, &word, 4);
                    }
                // Advances past the colour too, although it was not swapped; otherwise the
                // channels after it would be read 4 bytes too early.
                value += kChannelByteSize[c];
            }
        }
    }
}

// Trades the block pointers together with the layouts that describe them, so no vertex bytes are
// copied.
void VertexData::Swap(VertexData& other) {
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

// Expects m_Streams and m_VertexCount to hold the stored values already, and rebuilds offsets,
// strides and data size from masks and alignments instead of keeping the stored ones. On false the
// object is empty.
bool VertexData::ApplyStoredLayout(unsigned storedChannels) {
    // An empty stream's alignment places nothing.
    for (int s = 0; s < kVertexStreamCount; ++s) {
        if (m_Streams[s].channelMask != 0 && (m_Streams[s].align == 0 || !IsPowerOfTwo(m_Streams[s].align))) {
            ErrorString(FormatString("VertexData: stream %d has alignment %u, which is not a power of two; the "
                               "vertices are dropped",
                               s, m_Streams[s].align));
            ResetToEmpty();
            return false;
        }
    }
    const unsigned streamChannels = StreamUnion(m_Streams);
    // Vertices without a channel mask are taken to have whatever channels the streams carry. A
    // given mask is cut down to those channels.
    if (m_VertexCount != 0 && storedChannels == 0) storedChannels = streamChannels;
    storedChannels &= streamChannels;
    StreamInfo masks[kVertexStreamCount];
    std::copy(m_Streams, m_Streams + kVertexStreamCount, masks);
    const uint64_t size = LayOutStreams(masks, storedChannels, m_VertexCount, m_Streams, m_VertexSize);
    // The limit leaves room for the padding, and the 64-bit size makes the test work before the
    // value is narrowed.
    if (size > 0xFFFFFFFFu - kVertexDataPadding) {
        ErrorString(FormatString("VertexData: %u vertices do not fit one block; the vertices are dropped", m_VertexCount));
        ResetToEmpty();
        return false;
    }
    m_DataSize = static_cast<uint32_t>(size);
    ChannelLayout(m_Streams, storedChannels, m_Channels);
    m_CurrentChannels = storedChannels;
    return true;
}

bool VertexData::AllocateStoredBlock(unsigned byteCount) {
    // The old block goes first, as its contents no longer match the layout set by
    // ApplyStoredLayout.
    FreeData();
    // Fewer bytes than the layout needs would let channel offsets reach past the block, so the
    // data is dropped.
    if (byteCount < m_DataSize) {
        ErrorString(FormatString("VertexData: %u bytes stored where the layout needs %u; the vertices are dropped", byteCount,
                           m_DataSize));
        ResetToEmpty();
        return false;
    }
    if (byteCount > 0xFFFFFFFFu - kVertexDataPadding) {
        ErrorString(FormatString("VertexData: a stored size of %u bytes is refused", byteCount));
        ResetToEmpty();
        return false;
    }
    // A larger stored size is kept as it is, so the block can take all the stored bytes. It is
    // allocated but not filled here.
    m_DataSize = byteCount;
    m_Data = static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(byteCount) + kVertexDataPadding, 32,
                                                  kMemVertexData, 0, __FILE__, __LINE__));
    return true;
}

namespace {

void TransformDirection(const float* m, const float* in, float* out) {
    // The matrix is stored by columns: m[0], m[4] and m[8] form the first row. The translation in
    // m[12] to m[14] is left out, as a direction has no position.
    for (int r = 0; r < 3; ++r) out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2];
}

}  // namespace

// Reads all sources with the same stride and writes the present channels tightly packed in channel
// order. Returns the first byte after the output.
uint8_t* TransformVerticesStridedPortable(const void* const sources[kVertexChannelCount], uint8_t* destination,
                                          const Matrix4x4f& matrix, unsigned count, unsigned stride) {
    const float* m = matrix.m_Data;
    for (unsigned v = 0; v < count; ++v) {
        const size_t step = static_cast<size_t>(v) * stride;
        for (int c = 0; c < kVertexChannelCount; ++c) {
            if (sources[c] == nullptr) continue;
            const uint8_t* in = static_cast<const uint8_t*>(sources[c]) + step;
            float value[4], out[4];
            switch (c) {
                case kVertexChannelVertex:
                    std::memcpy(value, in, 12);
                    TransformDirection(m, value, out);
                    // Only positions get the translation added.
                    for (int r = 0; r < 3; ++r) out[r] += m[12 + r];
                    std::memcpy(destination, out, 12);
                    break;
                case kVertexChannelNormal:
                case kVertexChannelTangent:
                    std::memcpy(value, in, kChannelByteSize[c]);
                    // The result is not normalised again, so a matrix with scale also changes the
                    // length of normals and tangents.
                    TransformDirection(m, value, out);
                    // The fourth float of a tangent passes through unchanged by the matrix.
                    out[3] = value[3];
                    std::memcpy(destination, out, kChannelByteSize[c]);
                    break;
                default:
                    std::memcpy(destination, in, kChannelByteSize[c]);
                    break;
            }
            destination += kChannelByteSize[c];
        }
    }
    return destination;
}

// Picks a kernel for the channels present, or falls back to the portable loop when their
// arrangement does not suit one. Positions are required, and both paths return the end of the
// written data.
uint8_t* TransformVerticesStrided(const void* const sources[kVertexChannelCount], uint8_t* destination,
                                  const Matrix4x4f& matrix, unsigned count, unsigned stride) {
    assert(sources[kVertexChannelVertex] != nullptr);
    const uint8_t* position = static_cast<const uint8_t*>(sources[kVertexChannelVertex]);
    const bool hasNormal = sources[kVertexChannelNormal] != nullptr;
    const bool hasTangent = sources[kVertexChannelTangent] != nullptr;
    const bool hasColor = sources[kVertexChannelColor] != nullptr;
    const bool hasUV0 = sources[kVertexChannelUV0] != nullptr;
    const bool hasUV1 = sources[kVertexChannelUV1] != nullptr;
    // The kernels read the normal right after the position and copy one contiguous run.
    const bool normalFollows = !hasNormal || sources[kVertexChannelNormal] == position + 12;
    // The kernel tables have no entry for a tangent without a normal, and colour with UV1 but no
    // UV0 would leave a gap in the copied run. With no vertices the portable loop simply returns
    // destination.
    if (count == 0 || (hasTangent && !hasNormal) || (hasColor && hasUV1 && !hasUV0) || !normalFollows)
        return TransformVerticesStridedPortable(sources, destination, matrix, count, stride);

    // The run starts at the first channel present among colour, UV0 and UV1. Just its start is
    // passed on, so the channels in it have to follow one another in the source.
    const void* run = hasColor ? sources[kVertexChannelColor]
                               : hasUV0 ? sources[kVertexChannelUV0] : sources[kVertexChannelUV1];
    // Counted in 4-byte words: colour with UV0 gives 1 + 2 = 3, all three give 5.
    const int words = (hasColor ? 1 : 0) + (hasUV0 ? 2 : 0) + (hasUV1 ? 2 : 0);
    const int table = hasTangent ? kTransformC : hasNormal ? kTransformB : kTransformA;
    TransformKernel kernel = GetTransformKernel(kKernelFormVector, table, words);
    // position stands in for a missing run or tangent, so the kernel is not handed a null pointer.
    kernel(position, position + static_cast<size_t>(count) * stride, run != nullptr ? run : position, &matrix,
           destination, static_cast<int>(stride), hasTangent ? sources[kVertexChannelTangent] : position);
    return destination + static_cast<size_t>(count) * TransformOutputStride(table, words);
}
