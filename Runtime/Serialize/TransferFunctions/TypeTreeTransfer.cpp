/*
 * Builds the tree as a walk with one open node: EnterField opens a child of the active node, and
 * LeaveField closes it and folds its size into the parent. Each EnterField or EnterArray needs its
 * matching LeaveField or LeaveArray, or later fields land under the wrong parent. BuildTypeTree
 * opens the root, lets the object's transfer template run below it and closes it again.
 */
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

#include "Runtime/BaseClasses/BaseObject.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& tree, int options, const void* object, int objectSize)
    : TransferBase(options), m_Tree(tree), m_Object(static_cast<const uint8_t*>(object)), m_ObjectSize(objectSize) {}

void TypeTreeTransfer::SetVersion(int version) {
    TransferBase::SetVersion(version);
    if (m_Active != nullptr) {
        m_Active->m_Version = version;
    }
}

void TypeTreeTransfer::EnterField(const char* name, const char* type, const void* data, int metaFlags) {
    TypeTree* node;
    if (m_Active == nullptr) {
        node = &m_Tree;
        // Assigning a fresh tree leaves m_Father alone, and LeaveField ends the walk on a null
        // father, so the root clears it here.
        node->m_Father = nullptr;
        node->m_MetaFlag = static_cast<uint32_t>(metaFlags);
    } else {
        node = &m_Active->AddChild();
        // Flags are inherited from the parent, except kChildAligns, which travels upward in
        // LeaveField instead.
        node->m_MetaFlag = (static_cast<uint32_t>(metaFlags) | m_Active->m_MetaFlag) & ~uint32_t(kChildAligns);
    }
    node->m_Type = type;
    node->m_Name = name;
    // A new node starts at -1, which means variable size and would stick; 0 lets the children's
    // sizes add up.
    node->m_ByteSize = 0;
    if ((node->m_MetaFlag & kIndexlessField) && (m_Options & kTypeTreeNoMarkedIndex)) {
        node->m_Index = -1;
    } else {
        node->m_Index = m_NextIndex++;
    }
    m_Active = node;
    const uint8_t* address = static_cast<const uint8_t*>(data);
    // Temporaries such as array sizes lie outside the object and keep offset -1. With the object
    // at 0x1000 and a size of 64, a field at 0x1010 gets 16.
    if (address != nullptr && m_Object != nullptr && address >= m_Object && address < m_Object + m_ObjectSize) {
        node->m_ByteOffset = static_cast<int32_t>(address - m_Object);
    }
    node->m_DirectData = const_cast<void*>(data);
}

void TypeTreeTransfer::LeaveField() {
    TypeTree* child = m_Active;
    m_Active = child->m_Father;
    if (m_Active == nullptr) {
        return;
    }
    // One variable-sized child makes the parent variable: 4 and 4 give 8, but 4 and -1 give -1.
    if (child->m_ByteSize == -1 || m_Active->m_ByteSize == -1) {
        m_Active->m_ByteSize = -1;
    } else {
        m_Active->m_ByteSize += child->m_ByteSize;
    }
    if (child->m_MetaFlag & kChildAligns) {
        m_Active->m_MetaFlag |= kChildAligns;
    }
}

void TypeTreeTransfer::AddLeaf(const char* name, const char* type, int byteSize, const void* data, int metaFlags) {
    EnterField(name, type, data, metaFlags);
    m_Active->m_ByteSize = byteSize;
    LeaveField();
}

void TypeTreeTransfer::EnterArray(const char* name, const char* type, const void* sizeData, int metaFlags) {
    EnterField(name, type, nullptr, metaFlags);
    m_Active->m_IsArray = 1;
    AddLeaf("size", "SInt32", 4, sizeData, 0);
}

void TypeTreeTransfer::LeaveArray() {
    // Replaces the sum of the count and one sample element, 4 + 1 for bytes, which is not the
    // stored length.
    m_Active->m_ByteSize = -1;
    LeaveField();
}

void TypeTreeTransfer::Align() {
    if (m_Active == nullptr || m_Active->m_Children.empty()) {
        return;
    }
    // Marks the child added last, so the call belongs after that field is left and before its
    // parent is.
    m_Active->m_Children.back().m_MetaFlag |= kAlignAfter;
    m_Active->m_MetaFlag |= kChildAligns;
}

void TypeTreeTransfer::TransferTypeless(unsigned* byteSize, const char* name, int metaFlags) {
    EnterArray(name, "TypelessData", byteSize, metaFlags);
    AddLeaf("data", "UInt8", 1, nullptr, metaFlags);
    LeaveArray();
    Align();
}

void BuildTypeTree(Object& object, TypeTree& tree, int options) {
    tree = TypeTree();
    const ClassRecord* record = Object::ClassInfoForId(object.GetClassID());
    int instanceSize = record != nullptr ? record->instanceSize : 0;
    TypeTreeTransfer transfer(tree, options, &object, instanceSize);
    transfer.EnterField("Base", object.GetClassName(), &object, 0);
    object.VirtualRedirectTransfer(transfer);
    transfer.LeaveField();
}
