// Serialized object data and stored type trees. The first byte picks the reader and the
// block size of the memory source; a type tree that reads writes back as an equal tree.

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Element {
    PPtr<Object> reference;
    std::string name;
    bool enabled = false;
    static const char* GetTypeString() { return "Element"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(reference, "reference");
        transfer.Transfer(name, "name");
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }
};

struct Everything {
    bool flag = false;
    int number = 0;
    std::string text;
    std::vector<Vector3f> points;
    std::vector<std::string> names;
    std::map<std::string, int> table;
    std::multimap<int, PPtr<Object> > container;
    std::set<uint16_t> keys;
    std::list<double> values;
    std::vector<Element> elements;
    std::vector<std::vector<int> > nested;
    ColorRGBAByte packed;
    ColorRGBAFloat color;
    Quaternionf rotation;
    Rectf rect;
    AABB bounds;
    Matrix4x4f matrix;
    Gradient gradient;
    dynamic_array<uint8_t> blob;
    std::vector<uint8_t> pixels;

    static const char* GetTypeString() { return "Everything"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(flag, "flag");
        transfer.Align();
        transfer.Transfer(number, "number");
        transfer.Transfer(text, "text");
        transfer.Transfer(points, "points");
        transfer.Transfer(names, "names");
        transfer.Transfer(table, "table");
        transfer.Transfer(container, "container");
        transfer.Transfer(keys, "keys");
        transfer.Align();
        transfer.Transfer(values, "values");
        transfer.Transfer(elements, "elements");
        transfer.Transfer(nested, "nested");
        transfer.Transfer(packed, "packed");
        transfer.Transfer(color, "color");
        transfer.Transfer(rotation, "rotation");
        transfer.Transfer(rect, "rect");
        transfer.Transfer(bounds, "bounds");
        transfer.Transfer(matrix, "matrix");
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(blob, "blob");
        unsigned count = 0;
        transfer.TransferTypeless(&count, "pixels");
        pixels.resize(count);
        transfer.TransferTypelessData(count, pixels.empty() ? nullptr : pixels.data());
    }
};

template <class Reader>
void ReadObject(CacheReaderBase& source, size_t start, size_t size) {
    Everything object;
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
    // The memory source sees the bytes as blocks of their own, so block crossings are hit.
    std::vector<std::vector<uint8_t> > blocks;
    std::vector<uint8_t*> pointers;
    for (size_t offset = 0; offset < size; offset += blockSize) {
        blocks.emplace_back(data + offset, data + std::min(size, offset + blockSize));
        blocks.back().resize(blockSize);
    }
    for (std::vector<uint8_t>& block : blocks) pointers.push_back(block.data());
    if (pointers.empty()) {
        return 0;
    }
    MemoryCacherReadBlocks source(pointers.data(), size, blockSize);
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
