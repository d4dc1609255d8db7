// Serialized object data and stored type trees. The first byte picks the reader and the
// block size of the memory source; a type tree that reads writes back as an equal tree.

#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "SerializedRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

template <class Reader>
void ReadObject(CacheReaderBase& source, size_t start, size_t size) {
    SerializeFuzzing::Everything object;
    Reader reader;
    reader.GetCachedReader().InitRead(source, start, size);
    reader.Transfer(object, "Base");
    reader.GetCachedReader().End();
}

void ReadTypeTree(const uint8_t* data, size_t size, int formatVersion, bool swap) {
    TypeTree tree;
    const uint8_t* cursor = data;
    if (!ReadTypeTreeBinary(tree, cursor, data + size, formatVersion, swap)) {
        return;
    }
    if (formatVersion < 4) {
        return;
    }
    std::vector<uint8_t> written;
    WriteTypeTreeBinary(tree, written, swap);
    TypeTree again;
    const uint8_t* second = written.data();
    if (!ReadTypeTreeBinary(again, second, written.data() + written.size(), formatVersion, swap) ||
        !tree.IsEqual(again) || second != written.data() + written.size()) {
        std::fprintf(stderr, "a type tree read from %zu bytes does not read back equal\n", size);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const uint8_t mode = data[0];
    const size_t blockSize = 4 * (1 + data[1] % 64);
    const uint8_t rangeByte = data[2];
    data += 3;
    size -= 3;
    if (mode % 4 == 3) {
        ReadTypeTree(data, size, 2 + (rangeByte % 8), (mode & 4) != 0);
        return 0;
    }
    SerializeFuzzing::SplitBlocks blocks(data, size, blockSize);
    if (blocks.Empty()) {
        return 0;
    }
    MemoryCacherReadBlocks& source = blocks.Source();
    // Mostly the whole stream, sometimes a range that may run past it.
    size_t start = mode % 4 == 2 ? (rangeByte & 0x0F) * 4u : 0;
    size_t length = mode % 4 == 2 ? size - std::min(size, start) + (rangeByte >> 4) : size;
    if ((mode & 8) != 0) {
        ReadObject<StreamReadSwapTransfer>(source, start, length);
    } else {
        ReadObject<StreamReadTransfer>(source, start, length);
    }
    return 0;
}
