#pragma once

#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

// Old layouts without old classes: a type tree made by hand (or generated and then edited)
// and the bytes a build of that layout would have written for it.

// A child node; records and leaves alike. Sizes of records are filled in by FinishTree.
inline TypeTree& AddNode(TypeTree& parent, const char* name, const char* type, int byteSize = -1,
                         uint32_t metaFlags = 0, int version = 1) {
    TypeTree& node = parent.AddChild();
    node.m_Name = name;
    node.m_Type = type;
    node.m_ByteSize = byteSize;
    node.m_MetaFlag = metaFlags;
    node.m_Version = version;
    return node;
}

// A container field holding "Array" with "size" and an element "data"; returns the element.
inline TypeTree& AddArray(TypeTree& parent, const char* name, const char* containerType, const char* elementType,
                          int elementSize = -1) {
    TypeTree& container = AddNode(parent, name, containerType);
    TypeTree& array = AddNode(container, "Array", "Array");
    array.m_IsArray = 1;
    AddNode(array, "size", "SInt32", 4);
    return AddNode(array, "data", elementType, elementSize);
}

// A string field: its character array and the alignment after it.
inline TypeTree& AddString(TypeTree& parent, const char* name) {
    AddArray(parent, name, "string", "char", 1);
    TypeTree& text = parent.m_Children.back();
    text.m_Children.back().m_MetaFlag |= kAlignAfter;
    return text;
}

inline TypeTree MakeRoot(const char* type, const char* name = "Base") {
    TypeTree root;
    root.m_Name = name;
    root.m_Type = type;
    return root;
}

// Sizes of records and arrays and the child-aligns marks, as generation leaves them.
inline void FinishTree(TypeTree& node) {
    if (node.m_Children.empty()) {
        return;
    }
    int64_t size = 0;
    bool childAligns = false;
    for (TypeTree& child : node.m_Children) {
        child.m_Father = &node;
        FinishTree(child);
        size = (size < 0 || child.m_ByteSize < 0) ? -1 : size + child.m_ByteSize;
        childAligns = childAligns || (child.m_MetaFlag & (kAlignAfter | kChildAligns)) != 0;
    }
    node.m_ByteSize = node.m_IsArray ? -1 : static_cast<int32_t>(size);
    node.m_MetaFlag = childAligns ? (node.m_MetaFlag | kChildAligns) : (node.m_MetaFlag & ~uint32_t(kChildAligns));
}

// The layout the running code generates for a value, as a root "Base".
template <class T>
TypeTree GeneratedTree(T& value) {
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.Transfer(value, "Base");
    return tree;
}

// The child at a '.'-separated path of names below node; null when a name is missing.
inline TypeTree* FindNode(TypeTree& node, const std::string& path) {
    return const_cast<TypeTree*>(FindTypeTreeNodeByPath(node, path.c_str()));
}

// Writes values into the layout of a tree. Values are found by path: field names joined
// with '.', and "[i]" for element i of an array ("names[2]", "items[1].first"); an array's
// count is set on the path of the field that holds it. Whatever is not set is written as 0.
class TypeTreeWriter {
public:
    TypeTreeWriter& Set(const std::string& path, int64_t value) {
        m_Integers[path] = value;
        return *this;
    }
    TypeTreeWriter& SetFloat(const std::string& path, double value) {
        m_Floats[path] = value;
        return *this;
    }
    TypeTreeWriter& SetCount(const std::string& path, int64_t count) {
        m_Integers[path + "#"] = count;
        return *this;
    }
    TypeTreeWriter& SetText(const std::string& path, const std::string& text) {
        SetCount(path, static_cast<int64_t>(text.size()));
        for (size_t i = 0; i < text.size(); ++i) {
            Set(path + "[" + std::to_string(i) + "]", static_cast<uint8_t>(text[i]));
        }
        return *this;
    }

    // The stream, beginning with leading zero bytes (a multiple of 4 keeps alignment).
    dynamic_array<uint8_t> Write(const TypeTree& root, bool swap = false, size_t leading = 0) {
        m_Bytes.clear();
        m_Bytes.resize_initialized(leading, 0);
        m_Swap = swap;
        WriteNode(root, "");
        return m_Bytes;
    }

private:
    static std::string Join(const std::string& path, const std::string& name) {
        return path.empty() ? name : path + "." + name;
    }

    void WriteNode(const TypeTree& node, const std::string& path) {
        if (node.m_IsArray && node.m_Children.size() == 2) {
            int64_t count = Integer(path + "#");
            WriteScalar(static_cast<uint64_t>(count), 4);
            for (int64_t i = 0; i < count; ++i) {
                WriteNode(node.m_Children.back(), path + "[" + std::to_string(i) + "]");
            }
        } else if (node.m_Children.empty()) {
            WriteLeaf(node, path);
        } else {
            for (const TypeTree& child : node.m_Children) {
                // An "Array" takes the path of the field that holds it.
                WriteNode(child, child.m_IsArray && child.m_Name == "Array" ? path : Join(path, child.m_Name));
            }
        }
        if (node.m_MetaFlag & kAlignAfter) {
            while (m_Bytes.size() % 4 != 0) m_Bytes.push_back(0);
        }
    }

    void WriteLeaf(const TypeTree& node, const std::string& path) {
        if (node.m_Type == "float") {
            float value = static_cast<float>(Float(path));
            uint32_t bits;
            std::memcpy(&bits, &value, 4);
            WriteScalar(bits, 4);
        } else if (node.m_Type == "double") {
            double value = Float(path);
            uint64_t bits;
            std::memcpy(&bits, &value, 8);
            WriteScalar(bits, 8);
        } else if (node.m_ByteSize > 0) {
            WriteScalar(static_cast<uint64_t>(Integer(path)), static_cast<size_t>(node.m_ByteSize));
        }
    }

    // The low size bytes of value in the stream's byte order.
    void WriteScalar(uint64_t value, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            size_t shift = m_Swap ? size - 1 - i : i;
            m_Bytes.push_back(shift < 8 ? static_cast<uint8_t>(value >> (8 * shift)) : 0);
        }
    }

    int64_t Integer(const std::string& path) const {
        auto found = m_Integers.find(path);
        return found != m_Integers.end() ? found->second : 0;
    }
    double Float(const std::string& path) const {
        auto found = m_Floats.find(path);
        return found != m_Floats.end() ? found->second : 0.0;
    }

    std::map<std::string, int64_t> m_Integers;
    std::map<std::string, double> m_Floats;
    dynamic_array<uint8_t> m_Bytes;
    bool m_Swap = false;
};
