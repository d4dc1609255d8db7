#pragma once

#include "Runtime/Allocator/STLAllocator.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// The serialized layout of an object: one node per transferred field, nested as the
// fields are. Copying a tree copies it deeply.
class TypeTree {
public:
    typedef std::list<TypeTree, stl_allocator<TypeTree, kMemTypeTree> > TypeTreeList;

    TypeTree() {}
    TypeTree(const TypeTree& other) { *this = other; }
    TypeTree& operator=(const TypeTree& other);

    // Same stored layout: sizes, names, types, versions, the align-after bit and the
    // children in order.
    bool IsEqual(const TypeTree& other) const;
    // Tab-indented lines of name, type, byte size, meta flags and array mark.
    void DumpText(std::string& text, int depth = 0) const;

    TypeTree& AddChild();

    TypeTreeList m_Children;
    TypeTree* m_Father = nullptr;
    std::string m_Type;
    std::string m_Name;
    int32_t m_ByteSize = -1;
    int32_t m_Index = -1;
    int32_t m_IsArray = 0;
    int32_t m_Version = 1;
    uint32_t m_MetaFlag = 0;
    int32_t m_ByteOffset = -1;
    void* m_DirectData = nullptr;
};

// Follows child names separated by '.' from the root (whose own name is not part of the
// path); null when a name is not found.
const TypeTree* FindTypeTreeNodeByPath(const TypeTree& tree, const char* path);

// Reads a tree stored in a file's metadata and advances the cursor. Fails, with the
// invalid-header report, on trees deeper than 50 levels, on more than 5000 or negative
// children, and on data that runs past end.
bool ReadTypeTreeBinary(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int formatVersion, bool swap);
// Appends the tree in the node layout of the format version: version 2 has an unused
// number after the byte size, version 3 neither index nor meta flags, the others both.
void WriteTypeTreeBinary(const TypeTree& tree, std::vector<uint8_t>& buffer, bool swap, int formatVersion = 9);
