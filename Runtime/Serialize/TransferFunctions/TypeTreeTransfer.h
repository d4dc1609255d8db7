/*
 * Maps each kind of C++ type to the nodes that describe its stored form, without reading or
 * writing the data itself. Transfer picks a branch at compile time, opens a node, describes the
 * parts inside it and closes it; records recurse through their own Transfer template. The branches
 * follow those of StreamWriteTransfer in order and content, so a change to a stored form has to be
 * made in both.
 */
#pragma once

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstdint>

class Object;

namespace serialize {
// The small math records mark their own node.
template <class T>
constexpr bool kIsSmallMathRecord = std::is_same<T, Vector2f>::value || std::is_same<T, Vector3f>::value ||
                                    std::is_same<T, Vector4f>::value || std::is_same<T, Quaternionf>::value ||
                                    std::is_same<T, ColorRGBAFloat>::value;
}  // namespace serialize

// Describes an object's layout as a type tree by running its transfer template.
class TypeTreeTransfer : public TransferBase {
public:
    // objectSize is the class's instance size: fields inside [object, object + size) get
    // their offset recorded.
    TypeTreeTransfer(TypeTree& tree, int options, const void* object, int objectSize);

    // Both answers are false, so template code guarded by either one is skipped while a layout is
    // described.
    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }
    // Hides the base method, which is not virtual, so that the open node records the version too.
    void SetVersion(int version);
    void Align();

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0);

    void TransferTypeless(unsigned* byteSize, const char* name, int metaFlags = 0);
    // TransferTypeless has already added the nodes for these bytes, so nothing is left to
    // describe.
    void TransferTypelessData(unsigned byteSize, void* data, int metaFlags = 0) {
        (void)byteSize;
        (void)data;
        (void)metaFlags;
    }

    void EnterField(const char* name, const char* type, const void* data, int metaFlags);
    void LeaveField();
    void EnterArray(const char* name, const char* type, const void* sizeData, int metaFlags);
    void LeaveArray();
    // A fixed-size leaf: opened, sized and closed.
    void AddLeaf(const char* name, const char* type, int byteSize, const void* data, int metaFlags);

    TypeTree* GetActiveNode() const { return m_Active; }

private:
    template <class T>
    void TransferElementOf(const char* name, int metaFlags);

    TypeTree& m_Tree;
    // Deepest open node; null before the root is opened and after it is closed.
    TypeTree* m_Active = nullptr;
    const uint8_t* m_Object;
    int m_ObjectSize;
    int m_NextIndex = 0;
};

// Fills tree with the layout of the object: a root "Base" of the class's type holding
// the fields its transfer template visits.
void BuildTypeTree(Object& object, TypeTree& tree, int options);

template <class T>
void TypeTreeTransfer::TransferElementOf(const char* name, int metaFlags) {
    // Describes a default-made element, not the real contents, so an empty container still gets
    // its element's layout.
    typename serialize::ReadableElement<T>::Type element{};
    Transfer(element, name, metaFlags);
}

template <class T>
void TypeTreeTransfer::Transfer(T& data, const char* name, int metaFlags) {
    using namespace serialize;
    if constexpr (kIsBasic<T>) {
        AddLeaf(name, BasicTypeName<T>(), sizeof(T), &data, metaFlags);
    } else if constexpr (IsString<T>::value || IsByteSequence<T>::value) {
        constexpr bool kText = IsString<T>::value;
        EnterField(name, kText ? "string" : "vector", &data, metaFlags);
        int32_t size = 0;
        EnterArray("Array", "Array", &size, kText ? 1 : 0);
        AddLeaf("data", kText ? "char" : "UInt8", 1, nullptr, 0);
        LeaveArray();
        // The Array node is the last child at this point, so it gets the align mark, just as the
        // writer aligns after the bytes.
        Align();
        LeaveField();
    } else if constexpr (IsSequence<T>::value || IsAssociative<T>::value) {
        EnterField(name, TypeNameOf<T>(), &data, metaFlags);
        int32_t size = 0;
        EnterArray("Array", "Array", &size, 0);
        TransferElementOf<T>("data", 0);
        LeaveArray();
        LeaveField();
    } else if constexpr (IsPair<T>::value) {
        EnterField(name, "pair", &data, metaFlags);
        Transfer(data.first, "first");
        Transfer(data.second, "second");
        LeaveField();
    } else if constexpr (IsPPtr<T>::value) {
        EnterField(name, TypeNameOf<T>(), &data, metaFlags);
        int32_t pathID = 0;
        // Two 4-byte leaves, 8 bytes in all, match the two numbers StreamWriteTransfer writes for
        // a reference.
        AddLeaf("m_FileID", "SInt32", 4, &data, 1);
        AddLeaf("m_PathID", "SInt32", 4, &pathID, 1);
        LeaveField();
    } else {
        EnterField(name, T::GetTypeString(), &data, metaFlags);
        if constexpr (kIsSmallMathRecord<T>) {
            // Set before the record's fields are visited, so that they inherit it.
            m_Active->m_MetaFlag |= kSmallRecordFlag;
        }
        // The new node's version is 1 by default as well; a SetVersion in the record's template
        // changes both.
        int version = EnterRecordVersion();
        data.Transfer(*this);
        LeaveRecordVersion(version);
        LeaveField();
    }
}
