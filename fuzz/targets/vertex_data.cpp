// A mesh's stored vertex store as a file hands it over: the first byte picks the byte order;
// the rest is the stored fields and the vertex bytes. Every present channel of every vertex
// is read back, then the store is resized with a new channel and written again.

#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

template <class Reader>
void Read(VertexData& data, const dynamic_array<uint8_t>& bytes, int options) {
    MemoryCacheReader source(bytes);
    Reader reader(options);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    reader.Transfer(data, "m_VertexData");
    reader.GetCachedReader().End();
}

uint32_t ReadEveryChannel(const VertexData& data) {
    uint32_t sum = 0;
    for (int c = 0; c < kVertexChannelCount; ++c) {
        if (!data.HasChannel(c)) continue;
        StrideIterator<uint8_t> value = data.MakeChannelIterator<uint8_t>(c);
        for (unsigned v = 0; v < data.GetVertexCount(); ++v, ++value) {
            uint8_t bytes[16];
            std::memcpy(bytes, &*value, VertexData::GetChannelByteSize(c));
            sum += bytes[0];
        }
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    VertexData store;
    if (data[0] & 1) {
        Read<StreamReadSwapTransfer>(store, bytes, kSwapEndianness);
    } else {
        Read<StreamReadTransfer>(store, bytes, 0);
    }
    volatile uint32_t sink = ReadEveryChannel(store);
    // Mesh-sized stores only: a resize allocates for the count it is given.
    if (store.GetVertexCount() < 65536) {
        store.Resize(store.GetVertexCount() + 1, store.GetChannelMask() | kVertexMaskColor);
        sink = sink + ReadEveryChannel(store);
    }
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sinkWriter(written);
    StreamWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sinkWriter);
    writer.Transfer(store, "m_VertexData");
    writer.GetCachedWriter().CompleteWriting();
    (void)sink;
    return 0;
}
