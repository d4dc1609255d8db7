/*
 * Checks the vertex store: how a channel mask and a vertex count become interleaved streams, what
 * happens to the values when that layout changes, and how the stored form is read. Two helpers
 * write and verify recognisable values through channel iterators, so a test can resize the store
 * in between. StoredVertexData builds stored bytes by hand in either byte order, which lets tests
 * feed the reader stale or impossible layouts. TransformVerticesStrided is compared with records
 * computed one float at a time.
 */
#include "Runtime/Filters/Mesh/VertexData.h"

#include "Runtime/Graphics/Tests/ReportLog.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The offset of a channel that no stream carries; its stride is then 0.
const uint32_t kAbsent = ChannelInfo::kAbsent;

// Needs a store with channel mask 11, that is bits 0, 1 and 3 for position, normal and uv0. The
// values depend on the vertex index, so a vertex that lands in the wrong slot shows, and they are
// exact in binary, so they can be compared for equality.
void FillPositionsNormalsUVs(VertexData& data) {
    StrideIterator<Vector3f> position = data.MakeChannelIterator<Vector3f>(kVertexChannelVertex);
    StrideIterator<Vector3f> normal = data.MakeChannelIterator<Vector3f>(kVertexChannelNormal);
    StrideIterator<Vector2f> uv = data.MakeChannelIterator<Vector2f>(kVertexChannelUV0);
    for (unsigned i = 0; i < data.GetVertexCount(); ++i) {
        position[i] = Vector3f(float(i), float(i) + 0.5f, -float(i));
        normal[i] = Vector3f(0, float(i), 1);
        uv[i] = Vector2f(float(i) * 0.25f, 1.0f - float(i));
    }
}

// count is the number of vertices the caller expects to have survived, not what the store reports.
void ExpectPositionsNormalsUVs(const VertexData& data, unsigned count) {
    StrideIterator<Vector3f> position = data.MakeChannelIterator<Vector3f>(kVertexChannelVertex);
    StrideIterator<Vector3f> normal = data.MakeChannelIterator<Vector3f>(kVertexChannelNormal);
    StrideIterator<Vector2f> uv = data.MakeChannelIterator<Vector2f>(kVertexChannelUV0);
    for (unsigned i = 0; i < count; ++i) {
        EXPECT_EQ(position[i], Vector3f(float(i), float(i) + 0.5f, -float(i))) << i;
        EXPECT_EQ(normal[i], Vector3f(0, float(i), 1)) << i;
        EXPECT_EQ(uv[i].x, float(i) * 0.25f) << i;
        EXPECT_EQ(uv[i].y, 1.0f - float(i)) << i;
    }
}

// Stream 0 of a new store already claims the six channels, bits 0 to 5, which make 63. That says
// where a channel would go; none exists until Resize, so the channel mask is 0 and there is no
// block.
TEST(VertexData, NewStoreIsEmptyWithTheDefaultLayout) {
    VertexData data;
    EXPECT_EQ(data.GetChannelMask(), 0u);
    EXPECT_EQ(data.GetVertexCount(), 0u);
    EXPECT_EQ(data.GetDataSize(), 0u);
    EXPECT_EQ(data.GetDataPtr(), nullptr);
    EXPECT_EQ(data.GetStream(0).channelMask, 63u);
    EXPECT_EQ(data.GetStream(0).align, 16u);
    for (int s = 1; s < kVertexStreamCount; ++s) EXPECT_EQ(data.GetStream(s).channelMask, 0u);
}

TEST(VertexData, ChannelTables) {
    const int sizes[] = {12, 12, 4, 8, 8, 16};
    const int dimensions[] = {3, 3, 1, 2, 2, 4};
    for (int c = 0; c < kVertexChannelCount; ++c) {
        EXPECT_EQ(VertexData::GetChannelByteSize(c), sizes[c]);
        EXPECT_EQ(VertexData::GetDefaultChannelDimension(c), dimensions[c]);
    }
    EXPECT_EQ(GetVertexFormatSize(0), 4);
    // The full set adds up to 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes, and mask 11 to 12 + 12 + 8 =
    // 32.
    EXPECT_EQ(VertexData::GetStrideForChannels(kVertexMaskAll), 60u);
    EXPECT_EQ(VertexData::GetStrideForChannels(11), 32u);
    uint8_t block[4];
    VertexStreamBuffer buffer;
    // What counts is which channel pointers are set, so one small block can serve for both: 12 + 4
    // bytes make a stride of 16, and three vertices take 48.
    buffer.channels[kVertexChannelVertex] = block;
    buffer.channels[kVertexChannelColor] = block;
    buffer.vertexCount = 3;
    EXPECT_EQ(CalculateVertexStride(buffer), 16u);
    EXPECT_EQ(CalculateVertexBufferSize(buffer), 48u);
}

// Channels are packed in channel order, so uv0 follows position and normal at 24. Ten vertices of
// 32 bytes make 320.
TEST(VertexData, ResizeLaysOutOneStream) {
    VertexData data;
    data.Resize(10, 11);
    EXPECT_EQ(data.GetStream(0), StreamInfo(11, 16));
    EXPECT_EQ(data.GetStream(0).stride, 32u);
    EXPECT_EQ(data.GetDataSize(), 320u);
    const uint32_t offsets[] = {0, 12, kAbsent, 24, kAbsent, kAbsent};
    for (int c = 0; c < kVertexChannelCount; ++c) {
        EXPECT_EQ(data.GetChannel(c).offset, offsets[c]) << c;
        EXPECT_EQ(data.GetChannel(c).stride, offsets[c] == kAbsent ? 0u : 32u) << c;
    }
    // The block itself is aligned more strictly than the 16 bytes its stream asks for.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % 32, 0u);
}

// Colour sits between normal and uv0. Adding its 4 bytes pushes uv0 from 24 to 28 and the stride
// from 32 to 36, so the old values have to be moved channel by channel; removing it moves them
// back.
TEST(VertexData, AddingColorMovesUV0AndKeepsValues) {
    VertexData data;
    data.Resize(10, 11);
    FillPositionsNormalsUVs(data);
    data.Resize(10, 11 | kVertexMaskColor);
    EXPECT_EQ(data.GetChannel(kVertexChannelUV0).offset, 28u);
    EXPECT_EQ(data.GetChannel(kVertexChannelUV0).stride, 36u);
    EXPECT_EQ(data.GetChannel(kVertexChannelColor).offset, 24u);
    ExpectPositionsNormalsUVs(data, 10);

    data.Resize(10, 11);
    EXPECT_FALSE(data.HasChannel(kVertexChannelColor));
    ExpectPositionsNormalsUVs(data, 10);
}

// Four vertices of 32 bytes leave 128. With no vertices the mask and a non-null block remain,
// unlike in a new store, whose pointer is null.
TEST(VertexData, ShrinkingKeepsTheFirstVerticesAndZeroKeepsTheChannels) {
    VertexData data;
    data.Resize(10, 11);
    FillPositionsNormalsUVs(data);
    data.Resize(4, 11);
    EXPECT_EQ(data.GetDataSize(), 128u);
    ExpectPositionsNormalsUVs(data, 4);
    data.Resize(0, 11);
    EXPECT_EQ(data.GetChannelMask(), 11u);
    EXPECT_EQ(data.GetDataSize(), 0u);
    EXPECT_NE(data.GetDataPtr(), nullptr);
}

TEST(VertexData, ChannelsNoStreamCarriesAreNotCreated) {
    VertexData layout;
    layout.Resize(1, kVertexMaskVertex);  // stream 0 now carries only positions
    VertexData data;
    // The third argument supplies the split into streams. Its stream 0 names positions alone, so
    // the requested normals have nowhere to go and drop out of the mask.
    data.Resize(3, kVertexMaskVertex | kVertexMaskNormal, &layout);
    EXPECT_EQ(data.GetChannelMask(), unsigned(kVertexMaskVertex));
    EXPECT_FALSE(data.GetChannel(kVertexChannelNormal).IsValid());
}

// The block changes owner by pointer, without a copy, and the channel offsets have to travel with
// it or the new owner would misread it.
TEST(VertexData, SwapExchangesEverything) {
    VertexData a, b;
    a.Resize(5, 11);
    uint8_t* block = a.GetDataPtr();
    a.Swap(b);
    EXPECT_EQ(a.GetDataPtr(), nullptr);
    EXPECT_EQ(a.GetVertexCount(), 0u);
    EXPECT_EQ(b.GetDataPtr(), block);
    EXPECT_EQ(b.GetVertexCount(), 5u);
    EXPECT_EQ(b.GetChannelMask(), 11u);
    EXPECT_EQ(b.GetChannel(kVertexChannelUV0).offset, 24u);
}

// Colour moves from offset 12 to 0 and tangent from 16 to 4, while the stride goes from 32 to 20.
// The source bytes count up from 0 to 95, so a copy from the wrong place differs, and memcmp
// avoids comparing arbitrary bit patterns as floats.
TEST(VertexData, CopyVertexChannelsBetweenLayouts) {
    VertexData from, to;
    from.Resize(3, kVertexMaskVertex | kVertexMaskColor | kVertexMaskTangent);
    to.Resize(3, kVertexMaskColor | kVertexMaskTangent);
    for (unsigned i = 0; i < from.GetDataSize(); ++i) from.GetDataPtr()[i] = uint8_t(i);
    CopyVertexChannels(from.GetDataPtr(), 3, from.GetChannels(), to.GetDataPtr(), to.GetChannels(),
                       kVertexMaskColor | kVertexMaskTangent);
    for (int c : {int(kVertexChannelColor), int(kVertexChannelTangent)})
        for (unsigned v = 0; v < 3; ++v)
            EXPECT_EQ(std::memcmp(from.GetDataPtr() + from.GetChannel(c).offset + v * from.GetChannel(c).stride,
                                  to.GetDataPtr() + to.GetChannel(c).offset + v * to.GetChannel(c).stride,
                                  VertexData::GetChannelByteSize(c)),
                      0);
}

// The stored form written field by field, in either byte order.
struct StoredVertexData {
    uint32_t channels = 0;
    uint32_t count = 0;
    StreamInfo streams[4];
    std::vector<uint8_t> bytes;
    bool bigEndian = false;

    // Works by shifting the value, so the bytes written do not depend on the byte order of the
    // machine running the test.
    void Word(dynamic_array<uint8_t>& out, uint32_t value) const {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (bigEndian ? 24 - 8 * i : 8 * i)));
    }
    // Writes mask, count, four words for each of the four streams, the byte count, the bytes and
    // padding to a multiple of four. Offsets and strides go out as they stand, so a test can store
    // wrong ones. The vertex bytes are not swapped for big-endian output; a test that needs that
    // does it while filling them.
    dynamic_array<uint8_t> Encode() const {
        dynamic_array<uint8_t> out;
        Word(out, channels);
        Word(out, count);
        for (const StreamInfo& s : streams) {
            Word(out, s.channelMask);
            Word(out, s.offset);
            Word(out, s.stride);
            Word(out, s.align);
        }
        Word(out, uint32_t(bytes.size()));
        for (uint8_t b : bytes) out.push_back(b);
        while (out.size() % 4) out.push_back(0);
        return out;
    }
};

// A small store with positions in stream 0 and colours in stream 1. The mask stays 0 although
// there are five vertices, so the reader must get the channels from the streams unless a test
// fills it in.
StoredVertexData TwoStreamsOfFive() {
    StoredVertexData stored;
    stored.channels = 0;
    stored.count = 5;
    stored.streams[0] = StreamInfo(kVertexMaskVertex, 16);
    stored.streams[1] = StreamInfo(kVertexMaskColor, 16);
    stored.streams[2] = StreamInfo(0, 16);
    stored.streams[3] = StreamInfo(0, 16);
    // Positions take 60 bytes, 4 more reach the next multiple of 16, and five colours take 20,
    // which makes 84.
    stored.bytes.assign(5 * 12 + 4 + 5 * 4, 0);  // stream 1 starts at 64
    return stored;
}

// With a stored mask of 0 the reader joins the stream masks into position and colour. Vertex 4
// then has x = 4 + 1.5, and the colour of vertex 3 is found at 64 + 3 * 4.
TEST(VertexData, StoredCountWithoutChannelsReadsTheStreamUnion) {
    StoredVertexData stored = TwoStreamsOfFive();
    for (unsigned v = 0; v < 5; ++v) {
        const float x = float(v) + 1.5f;
        std::memcpy(&stored.bytes[v * 12], &x, 4);
        stored.bytes[64 + v * 4] = uint8_t(10 * v);
    }
    VertexData data;
    ReadFromBytes<StreamReadTransfer>(data, stored.Encode());
    EXPECT_EQ(data.GetChannelMask(), unsigned(kVertexMaskVertex | kVertexMaskColor));
    EXPECT_EQ(data.GetStream(1).offset, 64u);
    EXPECT_EQ(data.GetChannel(kVertexChannelColor).offset, 64u);
    EXPECT_EQ(data.GetChannel(kVertexChannelColor).stride, 4u);
    EXPECT_EQ(data.MakeChannelIterator<Vector3f>(kVertexChannelVertex)[4].x, 5.5f);
    EXPECT_EQ(data.MakeChannelIterator<uint8_t>(kVertexChannelColor)[3], 30);
}

// Uses the store's own writer and not the hand-built form, so writer and reader must agree with
// each other.
TEST(VertexData, WrittenFormReadsBack) {
    VertexData data;
    data.Resize(10, 11);
    FillPositionsNormalsUVs(data);
    dynamic_array<uint8_t> bytes = WriteToBytes(data);
    VertexData copy;
    ReadFromBytes<StreamReadTransfer>(copy, bytes);
    EXPECT_EQ(copy.GetChannelMask(), 11u);
    EXPECT_EQ(copy.GetDataSize(), 320u);
    ExpectPositionsNormalsUVs(copy, 10);
}

// Floats have to be reversed as four-byte words, while a colour is four single bytes that must
// stay in order. Swapping a colour as a word would turn 1, 2, 3, 4 into 4, 3, 2, 1.
TEST(VertexData, ByteSwappedReadKeepsColourBytesInOrder) {
    StoredVertexData stored;
    stored.bigEndian = true;
    stored.channels = kVertexMaskVertex | kVertexMaskColor;
    stored.count = 2;
    stored.streams[0] = StreamInfo(kVertexMaskVertex | kVertexMaskColor, 16);
    for (unsigned v = 0; v < 2; ++v) {
        for (int k = 0; k < 3; ++k) {
            float value = float(v * 3 + k) + 0.25f;
            uint32_t word;
            std::memcpy(&word, &value, 4);
            // High byte first, because Encode writes the vertex bytes as they are.
            for (int i = 0; i < 4; ++i) stored.bytes.push_back(uint8_t(word >> (24 - 8 * i)));
        }
        for (uint8_t byte : {uint8_t(1 + v), uint8_t(2 + v), uint8_t(3 + v), uint8_t(4 + v)}) stored.bytes.push_back(byte);
    }
    VertexData data;
    ReadFromBytes<StreamReadSwapTransfer>(data, stored.Encode(), kSwapEndianness);
    ASSERT_EQ(data.GetVertexCount(), 2u);
    for (unsigned v = 0; v < 2; ++v) {
        const Vector3f p = data.MakeChannelIterator<Vector3f>(kVertexChannelVertex)[v];
        EXPECT_EQ(p, Vector3f(v * 3 + 0.25f, v * 3 + 1.25f, v * 3 + 2.25f));
        const uint8_t* color = &data.MakeChannelIterator<uint8_t>(kVertexChannelColor)[v];
        EXPECT_EQ(color[0], 1 + v);
        EXPECT_EQ(color[3], 4 + v);
    }
}

// One way to spoil a good store. The lambdas in the table capture nothing, so they convert to this
// plain function pointer.
struct BadStoreCase {
    const char* name;
    void (*change)(StoredVertexData&);
};

// A refused store ends up like a new one and logs one message. The reader must still consume the
// whole stored form, so that whatever follows it in a stream is read from the right place.
TEST(VertexData, BadStoresAreRefusedAsEmpty) {
    // The layout needs 84 bytes, so a block of 40 is too short. For the huge count, sizes kept in
    // 32 bits would come out as 0 and the 84 bytes would pass for enough.
    const BadStoreCase cases[] = {
        {"alignment not a power of two", [](StoredVertexData& s) { s.streams[1].align = 12; }},
        {"alignment zero", [](StoredVertexData& s) { s.streams[0].align = 0; }},
        {"fewer bytes than the layout", [](StoredVertexData& s) { s.bytes.resize(40); }},
        // 2^30 x 12 and 2^30 x 4 bytes both wrap to 0 in 32 bits.
        {"count whose layout wraps 32 bits", [](StoredVertexData& s) { s.count = 0x40000000; }},
    };
    for (const BadStoreCase& c : cases) {
        StoredVertexData stored = TwoStreamsOfFive();
        c.change(stored);
        ReportLog log;
        VertexData data;
        const dynamic_array<uint8_t> bytes = stored.Encode();
        const size_t end = ReadFromBytes<StreamReadTransfer>(data, bytes);
        EXPECT_EQ(end, bytes.size()) << c.name;
        EXPECT_EQ(data.GetVertexCount(), 0u) << c.name;
        EXPECT_EQ(data.GetChannelMask(), 0u) << c.name;
        EXPECT_EQ(data.GetDataSize(), 0u) << c.name;
        EXPECT_EQ(data.GetDataPtr(), nullptr) << c.name;
        EXPECT_EQ(log.Messages().size(), 1u) << c.name;
    }
}

// Offsets and strides are worked out from masks, alignment and count, so the stored 4000 and 400
// become 64 and 4. The normal channel is named in the mask but carried by no stream, so it is cut.
TEST(VertexData, StoredOffsetsAreRecomputedAndChannelsCutToTheStreams) {
    StoredVertexData stored = TwoStreamsOfFive();
    stored.channels = kVertexMaskVertex | kVertexMaskColor | kVertexMaskNormal;
    stored.streams[1].offset = 4000;  // a stale offset far past the block
    stored.streams[1].stride = 400;
    stored.bytes.resize(200);         // a larger block stays as stored
    VertexData data;
    ReadFromBytes<StreamReadTransfer>(data, stored.Encode());
    EXPECT_EQ(data.GetChannelMask(), unsigned(kVertexMaskVertex | kVertexMaskColor));
    EXPECT_EQ(data.GetStream(1).offset, 64u);
    EXPECT_EQ(data.GetStream(1).stride, 4u);
    EXPECT_EQ(data.GetDataSize(), 200u);

    // Read again into a store that already has this channel set and count.
    stored.channels = kVertexMaskVertex | kVertexMaskColor;
    // The stored offset is still 4000 here. A reader that skipped the layout because mask and
    // count had not changed would take that offset over.
    stored.bytes.resize(84);
    ReadFromBytes<StreamReadTransfer>(data, stored.Encode());
    EXPECT_EQ(data.GetStream(1).offset, 64u);
    EXPECT_EQ(data.GetChannel(kVertexChannelColor).offset, 64u);
}

// The resize turns two streams into one interleaved stream, so colour goes from offset 64 with
// stride 4 to offset 12 with stride 16.
TEST(VertexData, ResizingAStoredMultiStreamStoreMovesItsChannels) {
    StoredVertexData stored = TwoStreamsOfFive();
    // Marks the first colour byte of vertex 4, at 64 + 16 = 80, to be followed through both
    // resizes.
    stored.bytes[64 + 4 * 4] = 77;
    VertexData data;
    ReadFromBytes<StreamReadTransfer>(data, stored.Encode());
    data.Resize(5, data.GetChannelMask());  // back to the default single stream
    EXPECT_EQ(data.GetStream(0).channelMask, unsigned(kVertexMaskVertex | kVertexMaskColor));
    EXPECT_EQ(data.GetChannel(kVertexChannelColor).offset, 12u);
    EXPECT_EQ(data.GetChannel(kVertexChannelColor).stride, 16u);
    EXPECT_EQ(data.MakeChannelIterator<uint8_t>(kVertexChannelColor)[4], 77);

    // The same split and a new count: the second stream moves, so its values must too.
    VertexData split;
    ReadFromBytes<StreamReadTransfer>(split, stored.Encode());
    // The store passes itself as the layout, which keeps its split. Nine positions take 108 bytes,
    // rounded up to 112 for the alignment, so the colours move from 64 to 112.
    split.Resize(9, split.GetChannelMask(), &split);
    EXPECT_EQ(split.GetChannel(kVertexChannelColor).offset, 9u * 12 + 4);
    EXPECT_EQ(split.MakeChannelIterator<uint8_t>(kVertexChannelColor)[4], 77);
}

// Interleaved source: position, normal, colour, uv0, uv1, tangent, with recognisable values.
struct TransformSource {
    // The sum of the six channel sizes, 12 + 12 + 4 + 8 + 8 + 16.
    static const unsigned kStride = 60;
    // The 16 bytes after the third vertex keep a load that is wider than the last channel inside
    // the array.
    uint8_t bytes[3 * kStride + 16];
    TransformSource() {
        // Fills the colour slot with a float too. Colours are copied as four bytes, so the result
        // can be compared as a float like the rest.
        for (unsigned i = 0; i < sizeof(bytes) / 4; ++i) {
            float value = float(i) * 0.5f - 7.0f;
            std::memcpy(bytes + 4 * i, &value, 4);
        }
    }
    const void* Channel(int c) const {
        const unsigned offsets[] = {0, 12, 24, 28, 36, 44};
        return bytes + offsets[c];
    }
};

// The elements run from -1.5 to 2.5 and are not symmetric, so a transposed product gives other
// results. Four elements are fixed at 0, 0, 0 and 1, in keeping with ExpectedRecord, which does
// not divide by w.
Matrix4x4f TestMatrix() {
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i) m.m_Data[i] = float((i * 7) % 5) - 1.5f;
    m.m_Data[3] = m.m_Data[7] = m.m_Data[11] = 0.0f;
    m.m_Data[15] = 1.0f;
    return m;
}

// The packed record worked out by hand for one vertex.
std::vector<float> ExpectedRecord(const TransformSource& source, unsigned mask, unsigned vertex, const Matrix4x4f& m) {
    std::vector<float> out;
    auto read = [&](int c, int k) {
        float value;
        std::memcpy(&value, static_cast<const uint8_t*>(source.Channel(c)) + vertex * TransformSource::kStride + 4 * k, 4);
        return value;
    };
    for (int c = 0; c < kVertexChannelCount; ++c) {
        // An unset channel takes no room in the record; the ones after it close up.
        if (!(mask & (1u << c))) continue;
        if (c == kVertexChannelVertex || c == kVertexChannelNormal || c == kVertexChannelTangent) {
            const float x = read(c, 0), y = read(c, 1), z = read(c, 2);
            // Positions take the translation as well, while normals and tangents get the 3 by 3
            // part alone and are not normalised afterwards.
            for (int r = 0; r < 3; ++r)
                out.push_back(m.Get(r, 0) * x + m.Get(r, 1) * y + m.Get(r, 2) * z +
                              (c == kVertexChannelVertex ? m.Get(r, 3) : 0.0f));
            // The fourth tangent component is the handedness, which the matrix must not touch.
            if (c == kVertexChannelTangent) out.push_back(read(c, 3));
        } else {
            // Colour counts as one four-byte word here and a uv pair as two; both are copied as
            // they are.
            for (int k = 0; k < VertexData::GetChannelByteSize(c) / 4; ++k) out.push_back(read(c, k));
        }
    }
    return out;
}

// Masks go from 1 to 63 in steps of two, which keeps bit 0, the position, set. A null source marks
// an absent channel. The returned pointer must lie just past the packed records: mask 11 gives 8
// floats per vertex, so 96 bytes for three.
TEST(VertexData, TransformVerticesStridedPacksEveryChannelSet) {
    const TransformSource source;
    const Matrix4x4f m = TestMatrix();
    // Every set with a position, the two portable ones among them.
    for (unsigned mask = 1; mask < 64; mask += 2) {
        const void* sources[kVertexChannelCount] = {};
        for (int c = 0; c < kVertexChannelCount; ++c)
            if (mask & (1u << c)) sources[c] = source.Channel(c);
        // Fifteen floats hold a record with the full channel set. The four extra floats leave room
        // for a store wider than the last channel.
        float out[3 * 15 + 4] = {};
        const uint8_t* end = TransformVerticesStrided(sources, reinterpret_cast<uint8_t*>(out), m, 3, TransformSource::kStride);
        std::vector<float> expected;
        for (unsigned v = 0; v < 3; ++v) {
            const std::vector<float> record = ExpectedRecord(source, mask, v, m);
            expected.insert(expected.end(), record.begin(), record.end());
        }
        ASSERT_EQ(end, reinterpret_cast<uint8_t*>(out) + 4 * expected.size()) << mask;
        // Compared with a tolerance, because the order of the sums may round differently.
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-4f) << mask << " " << i;
    }
}

}  // namespace

// Without the mask check the swap walks four billion vertices.
TEST(VertexData, ByteSwappedReadOfAStreamOfNoChannelSwapsNothing) {
    StoredVertexData stored;
    stored.bigEndian = true;
    // The low byte of this mask is 0, so it names none of the six channels in bits 0 to 5. No
    // vertex has a byte in the stream, whatever the count says, and the 48 bytes must not be
    // walked as vertices.
    stored.channels = 0xFF00FF00u;
    stored.count = 0xFFFFFFFFu;
    stored.streams[0] = StreamInfo(0xFF00FF00u, 4);
    stored.bytes.assign(48, 0xBE);
    VertexData data;
    ReadFromBytes<StreamReadSwapTransfer>(data, stored.Encode(), kSwapEndianness);
    // Looks at the known channel bits alone, leaving open what becomes of the other bits in the
    // stored mask.
    EXPECT_EQ(0u, data.GetChannelMask() & kVertexMaskAll);
}
