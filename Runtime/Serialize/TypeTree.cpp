/*
 * Copies, compares, searches and prints layout trees, and converts them to and from a binary form.
 * Nodes own their children in a list and point back at their father; AddChild and assignment
 * maintain those pointers. The binary form is depth first: a node's strings and numbers, its child
 * count, then the children. ReadNode and WriteTypeTreeBinary must agree on the field order for
 * each format version.
 */
#include "Runtime/Serialize/TypeTree.h"

#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>

namespace {

const int kMaximumDepth = 50;
const int kMaximumChildren = 5000;

void ReportInvalidHeader() { ErrorString("Fatal error while reading file. Header is invalid!"); }

// Reads up to a zero byte and steps past it: the bytes i, n, t, 0 give "int" and move the cursor
// by 4. Without a terminator it fails with the cursor at end.
bool ReadString(std::string& text, const uint8_t*& cursor, const uint8_t* end) {
    const uint8_t* start = cursor;
    while (cursor < end && *cursor != 0) {
        ++cursor;
    }
    text.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(cursor - start));
    if (cursor == end) {
        return false;
    }
    ++cursor;
    return true;
}

template <class T>
bool ReadNumber(T& value, const uint8_t*& cursor, const uint8_t* end, bool swap) {
    // Comparing the remaining length avoids forming a pointer beyond end. A failed read leaves
    // value and cursor untouched.
    if (end - cursor < static_cast<ptrdiff_t>(sizeof(T))) {
        return false;
    }
    // After a string the cursor may be unaligned, so the number is copied out instead of read in
    // place.
    std::memcpy(&value, cursor, sizeof(T));
    cursor += sizeof(T);
    if (swap) {
        SwapEndianBytes(value);
    }
    return true;
}

// Expects a node without children, since those read are appended. With type "int" and name "x",
// format 9 takes 4 + 2 + 24 = 30 bytes before the children, format 3 only 22.
bool ReadNode(TypeTree& node, const uint8_t*& cursor, const uint8_t* end, int formatVersion, bool swap, int depth) {
    bool complete = ReadString(node.m_Type, cursor, end) && ReadString(node.m_Name, cursor, end) &&
                    ReadNumber(node.m_ByteSize, cursor, end, swap);
    int32_t ignored = 0;
    if (complete && formatVersion == 2) complete = ReadNumber(ignored, cursor, end, swap);
    if (complete && formatVersion != 3) complete = ReadNumber(node.m_Index, cursor, end, swap);
    if (complete) complete = ReadNumber(node.m_IsArray, cursor, end, swap) && ReadNumber(node.m_Version, cursor, end, swap);
    if (complete && formatVersion != 3) complete = ReadNumber(node.m_MetaFlag, cursor, end, swap);
    int32_t childCount = 0;
    if (complete) complete = ReadNumber(childCount, cursor, end, swap);
    // Checked before any child is read. The root is level 1, so level 51 is the first one refused.
    if (!complete || depth > kMaximumDepth || childCount < 0 || childCount > kMaximumChildren) {
        ReportInvalidHeader();
        return false;
    }
    for (int32_t i = 0; i < childCount; ++i) {
        TypeTree& child = node.AddChild();
        if (!ReadNode(child, cursor, end, formatVersion, swap, depth + 1)) {
            // The failing node has already reported, so the levels above only pass the failure on.
            return false;
        }
    }
    return true;
}

template <class T>
void WriteNumber(T value, std::vector<uint8_t>& buffer, bool swap) {
    // The value is a copy, so swapping leaves the tree's own field alone.
    if (swap) {
        SwapEndianBytes(value);
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    buffer.insert(buffer.end(), bytes, bytes + sizeof(T));
}

void WriteString(const std::string& text, std::vector<uint8_t>& buffer) {
    buffer.insert(buffer.end(), text.begin(), text.end());
    buffer.push_back(0);
}

}  // namespace

TypeTree& TypeTree::operator=(const TypeTree& other) {
    if (this == &other) {
        return *this;
    }
    m_Children = other.m_Children;
    // Copying does not carry m_Father over, so the children are hung under this node here. This
    // node's own m_Father stays as it was, which keeps its place when it is part of a larger tree.
    for (TypeTree& child : m_Children) {
        child.m_Father = this;
    }
    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlag = other.m_MetaFlag;
    m_ByteOffset = other.m_ByteOffset;
    m_DirectData = other.m_DirectData;
    return *this;
}

TypeTree& TypeTree::AddChild() {
    // List nodes do not move, so father pointers and references to earlier children stay valid as
    // siblings are added.
    m_Children.emplace_back();
    m_Children.back().m_Father = this;
    return m_Children.back();
}

bool TypeTree::IsEqual(const TypeTree& other) const {
    // Index, array mark and byte offset do not count, and of the flags just one bit does: 0x4001
    // matches 0x4000, but not 0x1.
    if (m_ByteSize != other.m_ByteSize || m_Name != other.m_Name || m_Type != other.m_Type ||
        m_Version != other.m_Version || (m_MetaFlag & kAlignAfter) != (other.m_MetaFlag & kAlignAfter) ||
        m_Children.size() != other.m_Children.size()) {
        return false;
    }
    auto mine = m_Children.begin();
    for (const TypeTree& theirs : other.m_Children) {
        if (!mine->IsEqual(theirs)) {
            return false;
        }
        ++mine;
    }
    return true;
}

void TypeTree::DumpText(std::string& text, int depth) const {
    text.append(static_cast<size_t>(depth), '\t');
    text += m_Name + " Type:" + m_Type + " ByteSize:" + std::to_string(m_ByteSize) +
            " MetaFlag:" + std::to_string(m_MetaFlag);
    if (m_IsArray) {
        text += " IsArray";
    }
    text += "\n";
    for (const TypeTree& child : m_Children) {
        child.DumpText(text, depth + 1);
    }
}

const TypeTree* FindTypeTreeNodeByPath(const TypeTree& tree, const char* path) {
    const TypeTree* node = &tree;
    const char* component = path;
    while (true) {
        const char* stop = std::strchr(component, '.');
        // For "a.b" the first turn looks for "a" with length 1, the second for "b", where the
        // missing dot ends the search. Among children of the same name the first wins.
        size_t length = stop != nullptr ? static_cast<size_t>(stop - component) : std::strlen(component);
        const TypeTree* found = nullptr;
        for (const TypeTree& child : node->m_Children) {
            if (child.m_Name.size() == length && child.m_Name.compare(0, length, component, length) == 0) {
                found = &child;
                break;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        node = found;
        if (stop == nullptr) {
            return node;
        }
        component = stop + 1;
    }
}

bool ReadTypeTreeBinary(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int formatVersion, bool swap) {
    return ReadNode(tree, cursor, end, formatVersion, swap, 1);
}

void WriteTypeTreeBinary(const TypeTree& tree, std::vector<uint8_t>& buffer, bool swap, int formatVersion) {
    WriteString(tree.m_Type, buffer);
    WriteString(tree.m_Name, buffer);
    WriteNumber(tree.m_ByteSize, buffer, swap);
    if (formatVersion == 2) WriteNumber(int32_t(0), buffer, swap);
    if (formatVersion != 3) WriteNumber(tree.m_Index, buffer, swap);
    WriteNumber(tree.m_IsArray, buffer, swap);
    WriteNumber(tree.m_Version, buffer, swap);
    if (formatVersion != 3) WriteNumber(tree.m_MetaFlag, buffer, swap);
    WriteNumber(static_cast<int32_t>(tree.m_Children.size()), buffer, swap);
    for (const TypeTree& child : tree.m_Children) {
        WriteTypeTreeBinary(child, buffer, swap, formatVersion);
    }
}
