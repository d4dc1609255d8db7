// Objects read through the tolerant reader with a stored type tree that is either parsed
// from the input or made from the record's own tree by edits the input picks (retyped,
// resized, realigned, renamed, removed, repeated nodes), followed by the object's bytes.
//
// Input: mode byte (bit 0 parsed tree, bit 1 other byte order, bit 2 range past the data),
// block-size byte, edit-count byte, then the edits (3 bytes each: node, kind, argument) or
// the stored tree, then the object's bytes.

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"
#include "SerializedRecords.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// One Transfer function serves both sides of the test: TypeTreeTransfer runs it to describe the
// record as a type tree, and SafeBinaryRead runs it to fill an object from bytes laid out by a
// stored tree that may disagree. A field added here therefore changes the generated tree and the
// read together.
struct Tolerant {
    SerializeFuzzing::Everything everything;
    BitField mask;
    Vector4f wide;
    Vector2f narrow;
    std::vector<int16_t> shorts;
    uint64_t large = 0;
    std::vector<uint8_t> block;

    static const char* GetTypeString() { return "Tolerant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.SetVersion(2);
        transfer.Transfer(everything, "everything");
        transfer.Transfer(mask, "mask");
        transfer.Transfer(wide, "wide");
        transfer.Transfer(narrow, "narrow");
        transfer.Transfer(shorts, "shorts");
        transfer.Transfer(large, "large");
        // The old name is asked for only at version 1 or below, while the record declares 2. Edit
        // kind 6 reaches this branch by storing argument % 4, so an argument of 5 gives version 1.
        if (transfer.IsVersionAtMost(1)) {
            transfer.Transfer(large, "m_OldLarge");
        }
        // The count starts at zero so that a reader which leaves it alone yields an empty block.
        // The block must be resized before its data pointer is taken, since resizing can move the
        // storage.
        unsigned count = 0;
        transfer.TransferTypeless(&count, "block");
        block.resize(count);
        transfer.TransferTypelessData(count, block.empty() ? nullptr : block.data());
    }
};

const char* const kTypes[] = {"int",    "SInt32", "UInt32", "unsigned int", "UInt16",   "SInt16", "UInt8",
                              "SInt8",  "char",   "bool",   "UInt64",       "float",    "double", "string",
                              "vector", "map",    "Array",  "TypelessData", "Vector3f", "Vector4f",
                              "pair",   "BitField", "PPtr<Object>", "ColorRGBA", "set", "list"};
const char* const kNames[] = {"Base", "Array", "size", "data", "first", "second", "x", "y", "z", "w",
                              "m_FileID", "m_PathID", "m_Bits", "rgba", "name", "number", "m_OldLarge", "large"};
// Besides ordinary sizes, these hold negatives and values that overflow 32-bit sums or products:
// four times 0x40000000 is 2^32, which wraps to 0.
const int32_t kSizes[] = {-1, 0, 1, 2, 3, 4, 8, 12, 16, -7, 0x7FFFFFFF, 0x40000000, 0x7FFFFFFC};

// Preorder walk, so index 0 is the root. The pointers refer into the tree itself and go stale once
// nodes are removed, which is why Edit collects them afresh.
void CollectNodes(TypeTree& node, std::vector<TypeTree*>& nodes) {
    nodes.push_back(&node);
    for (TypeTree& child : node.m_Children) CollectNodes(child, nodes);
}

template <class Array>
size_t CountOf(const Array& array) {
    return std::size(array);
}

// Applies one edit in place. The node index wraps: which = 7 in a tree of 5 nodes picks node 2.
// Kind wraps at 11, so 21 becomes 10 and takes the default branch, which moves the node to the
// front.
void Edit(TypeTree& root, uint8_t which, uint8_t kind, uint8_t argument) {
    std::vector<TypeTree*> nodes;
    CollectNodes(root, nodes);
    TypeTree& node = *nodes[which % nodes.size()];
    // The root counts as fatherless whatever its m_Father holds, so removing, repeating and moving
    // skip it.
    TypeTree* father = &node == &root ? nullptr : node.m_Father;
    switch (kind % 11) {
        case 0: node.m_Type = kTypes[argument % CountOf(kTypes)]; break;
        case 1: node.m_ByteSize = kSizes[argument % CountOf(kSizes)]; break;
        case 2: node.m_MetaFlag ^= kAlignAfter; break;
        case 3: node.m_MetaFlag ^= kChildAligns; break;
        case 4: node.m_IsArray ^= 1; break;
        case 5: node.m_Name = kNames[argument % CountOf(kNames)]; break;
        case 6: node.m_Version = argument % 4; break;
        case 7: node.m_Children.clear(); break;
        case 8:
            if (father != nullptr) {
                // Matching by address removes this node alone and spares siblings with equal
                // contents. The node reference is dead afterwards.
                father->m_Children.remove_if([&node](const TypeTree& child) { return &child == &node; });
            }
            break;
        case 9:
            // A repeated node, bounded so that the tree stays small.
            if (father != nullptr && nodes.size() < 400) {
                father->m_Children.push_back(node);
                father->m_Children.back().m_Father = father;
            }
            break;
        default:
            if (father != nullptr) {
                auto found = std::find_if(father->m_Children.begin(), father->m_Children.end(),
                                          [&node](const TypeTree& child) { return &child == &node; });
                // Splicing relinks the node without copying, so its subtree comes along and only
                // the order of siblings changes.
                father->m_Children.splice(father->m_Children.begin(), father->m_Children, found);
            }
            break;
    }
}

void StartOnce() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    // The reader reports every damaged object; the fuzzer wants none of it on its output.
    SetLogMessageCallback([](const std::string&, const std::string&, int) {});
    RegisterSafeBinaryReadConversions();
    SafeBinaryRead::RegisterNameConversion("Tolerant", "m_OldLarge", "large");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    if (size < 3) {
        return 0;
    }
    const uint8_t mode = data[0];
    // A multiple of 4 from 4 to 256; a byte of 70 gives 4 * (1 + 6) = 28.
    const size_t blockSize = 4 * (1 + data[1] % 64);
    const uint8_t edits = data[2];
    const uint8_t* cursor = data + 3;
    const uint8_t* end = data + size;

    TypeTree tree;
    if (mode & 1) {
        // Mode bit 1 sets the byte order of the stored tree here and of the object's bytes below,
        // so both always agree.
        if (!ReadTypeTreeBinary(tree, cursor, end, 9, (mode & 2) != 0)) {
            return 0;
        }
    } else {
        Tolerant model;
        TypeTreeTransfer generate(tree, 0, nullptr, 0);
        generate.Transfer(model, "Base");
        // At most 31 edits, each working on the tree the last one left. Fewer than 3 remaining
        // bytes end the loop and stay as object bytes.
        for (uint8_t i = 0; i < edits % 32 && end - cursor >= 3; ++i, cursor += 3) {
            Edit(tree, cursor[0], cursor[1], cursor[2]);
        }
    }

    const size_t objectSize = static_cast<size_t>(end - cursor);
    SerializeFuzzing::SplitBlocks blocks(cursor, objectSize, blockSize);
    if (blocks.Empty()) {
        return 0;
    }
    const size_t start = (mode & 4) ? (edits & 0x0F) * 4u : 0;
    // The edit-count byte doubles as the range. With mode bit 2, edits = 0x35 and 100 object
    // bytes, start is 20 and length is 80 + 3, ending 3 bytes past the data. The min keeps the
    // subtraction from wrapping when start exceeds the size.
    const size_t length = objectSize - std::min(objectSize, start) + ((mode & 4) ? (edits >> 4) : 0);
    Tolerant object;
    SafeBinaryRead reader((mode & 2) ? kSwapEndianness : 0);
    reader.InitRead(blocks.Source(), start, length, tree);
    reader.Transfer(object, "Base");
    reader.End();
    return 0;
}
