/*
 * Offers a record that drives a transfer through many kinds of field, and a memory source that
 * serves input bytes in separate blocks. The record's Transfer passes its fields on in a fixed
 * order, and the nested elements follow through their own Transfer. For a reader that takes the
 * bytes in sequence, that order is the data's layout, so moving a field or an Align changes what
 * existing inputs mean.
 */
#pragma once

// A record with a field of every kind the transfers know, for the fuzz programs of the
// serialized-data readers.

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <algorithm>
#include <list>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace SerializeFuzzing {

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
        // The bool before this can end off an alignment boundary; aligning here lets the next
        // element of a list start on one.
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
    // Repeated keys are all kept here, whereas table and keys hold one entry for each key.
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
        // The keys are 16 bits wide, so three of them take 6 bytes; the position is aligned again
        // before the doubles.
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
        // The count passes first and sizes pixels, so that the second call has room for that many
        // bytes. It starts at 0: a transfer that leaves it alone empties pixels and passes a null
        // pointer with length 0.
        unsigned count = 0;
        transfer.TransferTypeless(&count, "pixels");
        pixels.resize(count);
        transfer.TransferTypelessData(count, pixels.empty() ? nullptr : pixels.data());
    }
};

// The bytes as memory blocks of their own, so that reads cross block ends.
class SplitBlocks {
public:
    // Needs a blockSize above zero, or the offset would never advance.
    SplitBlocks(const uint8_t* data, size_t size, size_t blockSize) {
        for (size_t offset = 0; offset < size; offset += blockSize) {
            m_Blocks.emplace_back(data + offset, data + std::min(size, offset + blockSize));
            // Brings a short last block to full length with zeros. Ten bytes in blocks of 4 give
            // 4, 4 and 2 bytes plus 2 of padding, while the source is still told the size is 10.
            m_Blocks.back().resize(blockSize);
        }
        // Resizing can move a block's bytes, so the addresses are taken once every block has its
        // final length.
        for (std::vector<uint8_t>& block : m_Blocks) m_Pointers.push_back(block.data());
        if (!m_Pointers.empty()) {
            m_Source.reset(new MemoryCacherReadBlocks(m_Pointers.data(), size, blockSize));
        }
    }
    bool Empty() const { return m_Source == nullptr; }
    // Call only when Empty() is false: an input of no bytes makes no blocks and leaves the pointer
    // null.
    MemoryCacherReadBlocks& Source() { return *m_Source; }

private:
    // The source is built on raw pointers into these blocks. Members are destroyed in reverse
    // order, so declared last, it goes before the memory it reads.
    std::vector<std::vector<uint8_t> > m_Blocks;
    std::vector<uint8_t*> m_Pointers;
    std::unique_ptr<MemoryCacherReadBlocks> m_Source;
};

}  // namespace SerializeFuzzing
