/*
 * Generates type trees for small hand-written records and compares them with the nodes they should
 * have. Generate opens the root field, lets the record's own Transfer describe its fields to a
 * TypeTreeTransfer and returns the finished tree. ExpectRows flattens that tree into preorder and
 * checks it against a table of Row values, while single nodes are looked up by path for offsets,
 * versions and indices. Expected sizes are sums of stored bytes without alignment padding, and a
 * record with a variable-size child is itself -1.
 */
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reference targets named by the class registry.
struct GameObjectTarget {
    static int GetClassIDStatic() { return 1; }
};
struct MeshTarget {
    static int GetClassIDStatic() { return 43; }
};
struct ColliderTarget {
    static int GetClassIDStatic() { return 56; }
};

struct BehaviourFields {
    PPtr<GameObjectTarget> m_GameObject;
    uint8_t m_Enabled = 1;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_GameObject, "m_GameObject", 0x10041);
        transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
        // Align() adds no node but marks the field before it: m_Enabled is passed with 0x101 and
        // its row expects 0x4101.
        transfer.Align();
    }
};

struct ClothAttachment {
    PPtr<ColliderTarget> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;

    // Becomes the type of the element node "data" when this record sits in a vector.
    static const char* GetTypeString() { return "ClothAttachment"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Collider, "m_Collider");
        transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(m_Tearable, "m_Tearable");
    }
};

struct InteractiveClothFields : BehaviourFields {
    PPtr<MeshTarget> m_Mesh;
    float m_Friction = 0, m_Density = 0, m_Pressure = 0, m_CollisionResponse = 0, m_AttachmentTearFactor = 0,
          m_AttachmentResponse = 0, m_TearFactor = 0;
    std::vector<ClothAttachment> m_AttachedColliders;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // The base fields go first, so they take indices 1 to 4 after the root's 0 and m_Mesh gets
        // 5.
        BehaviourFields::Transfer(transfer);
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(m_Friction, "m_Friction");
        transfer.Transfer(m_Density, "m_Density");
        transfer.Transfer(m_Pressure, "m_Pressure");
        transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
        transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
        transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
        transfer.Transfer(m_TearFactor, "m_TearFactor");
        transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
    }
};

struct Named {
    std::string m_Name;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Name, "m_Name");
    }
};

// The marked field sits between two plain ones, so the index of m_After shows whether m_Hidden
// used one up.
struct Moving {
    Vector3f m_Position;
    int m_Hidden = 0;
    int m_After = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Position, "m_Position");
        transfer.Transfer(m_Hidden, "m_Hidden", kIndexlessField);
        transfer.Transfer(m_After, "m_After");
    }
};

struct Coloured {
    ColorRGBAByte m_Packed;
    Vector2f m_Size;
    Vector4f m_Plane;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Packed, "m_Packed");
        transfer.Transfer(m_Size, "m_Size");
        transfer.Transfer(m_Plane, "m_Plane");
    }
};

// One expected node. ExpectRows does not compare a negative index, so such a node needs a check of
// its own.
struct Row {
    int depth;
    const char* name;
    const char* type;
    int byteSize;
    int isArray;
    uint32_t metaFlags;
    int index;
};

// The object's address and size are handed over so that nodes can report offsets inside it, and
// className becomes the type of the root.
template <class T>
TypeTree Generate(T& object, const char* className, int options = 0) {
    // Reference nodes take names such as "PPtr<GameObject>" from the class registry, so the object
    // model is started before fields are described.
    StartObjectModel();
    TypeTree tree;
    TypeTreeTransfer transfer(tree, options, &object, sizeof(object));
    transfer.EnterField("Base", className, &object, 0);
    object.Transfer(transfer);
    transfer.LeaveField();
    return tree;
}

// Parents come before their children, the order in which indices are given. The pointers lead into
// the tree itself, so it must outlive the list and stay unchanged.
void Flatten(const TypeTree& node, int depth, std::vector<std::pair<int, const TypeTree*> >& out) {
    out.push_back({depth, &node});
    for (const TypeTree& child : node.m_Children) Flatten(child, depth + 1, out);
}

// Compares the nodes from position first onwards; the ones before it are counted but not looked
// at.
void ExpectRows(const TypeTree& tree, const std::vector<Row>& rows, size_t first) {
    std::vector<std::pair<int, const TypeTree*> > nodes;
    Flatten(tree, 0, nodes);
    // A wrong count ends this function, which keeps the indexing below within nodes. The calling
    // test still carries on after it.
    ASSERT_EQ(first + rows.size(), nodes.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const TypeTree& node = *nodes[first + i].second;
        EXPECT_EQ(row.depth, nodes[first + i].first) << row.name;
        EXPECT_EQ(row.name, node.m_Name);
        EXPECT_EQ(row.type, node.m_Type) << row.name;
        EXPECT_EQ(row.byteSize, node.m_ByteSize) << row.name;
        EXPECT_EQ(row.isArray, node.m_IsArray) << row.name;
        EXPECT_EQ(row.metaFlags, node.m_MetaFlag) << row.name;
        if (row.index >= 0) {
            EXPECT_EQ(row.index, node.m_Index) << row.name;
        }
        // Version 1 is fixed for each row, so a record that declares another version has to be
        // checked node by node, as the packed colour is.
        EXPECT_EQ(1, node.m_Version) << row.name;
    }
}

}  // namespace

// The root's 9 bytes are 8 for the reference and 1 for m_Enabled; the padding after it is not
// counted. The root's 0x8000 comes from that aligned child.
TEST(TypeTreeTransferTest, BehaviourThatAddsNothing) {
    BehaviourFields behaviour;
    TypeTree tree = Generate(behaviour, "MonoBehaviour");
    ExpectRows(tree,
               {{0, "Base", "MonoBehaviour", 9, 0, 0x8000, 0},
                {1, "m_GameObject", "PPtr<GameObject>", 8, 0, 0x10041, 1},
                {2, "m_FileID", "SInt32", 4, 0, 0x10041, 2},
                {2, "m_PathID", "SInt32", 4, 0, 0x10041, 3},
                {1, "m_Enabled", "UInt8", 1, 0, 0x4101, 4}},
               0);
}

TEST(TypeTreeTransferTest, ComponentWithAVectorOfRecords) {
    InteractiveClothFields cloth;
    TypeTree tree = Generate(cloth, "InteractiveCloth");
    // The root and the four base nodes come first, so row i of the table has index k + i.
    const int k = 5;
    std::vector<Row> rows = {
        {1, "m_Mesh", "PPtr<Mesh>", 8, 0, 0, k},
        {2, "m_FileID", "SInt32", 4, 0, 0x1, k + 1},
        {2, "m_PathID", "SInt32", 4, 0, 0x1, k + 2},
        {1, "m_Friction", "float", 4, 0, 0, k + 3},
        {1, "m_Density", "float", 4, 0, 0, k + 4},
        {1, "m_Pressure", "float", 4, 0, 0, k + 5},
        {1, "m_CollisionResponse", "float", 4, 0, 0, k + 6},
        {1, "m_AttachmentTearFactor", "float", 4, 0, 0, k + 7},
        {1, "m_AttachmentResponse", "float", 4, 0, 0, k + 8},
        {1, "m_TearFactor", "float", 4, 0, 0, k + 9},
        {1, "m_AttachedColliders", "vector", -1, 0, 0, k + 10},
        {2, "Array", "Array", -1, 1, 0, k + 11},
        {3, "size", "SInt32", 4, 0, 0, k + 12},
        {3, "data", "ClothAttachment", 10, 0, 0, k + 13},
        {4, "m_Collider", "PPtr<Collider>", 8, 0, 0, k + 14},
        {5, "m_FileID", "SInt32", 4, 0, 0x1, k + 15},
        {5, "m_PathID", "SInt32", 4, 0, 0x1, k + 16},
        {4, "m_TwoWayInteraction", "bool", 1, 0, 0, k + 17},
        {4, "m_Tearable", "bool", 1, 0, 0, k + 18},
    };
    // The table covers 19 nodes, so the whole tree must hold 5 + 19 = 24.
    ExpectRows(tree, rows, k);
    // One variable-size vector below makes the root variable too, although its other fields are
    // fixed.
    EXPECT_EQ(-1, tree.m_ByteSize);
    EXPECT_EQ(uint32_t(kChildAligns), tree.m_MetaFlag);

    const TypeTree* mesh = FindTypeTreeNodeByPath(tree, "m_Mesh");
    const uint8_t* base = reinterpret_cast<const uint8_t*>(&cloth);
    // Offsets count from the start of the object passed to Generate. A reference's m_FileID shares
    // the offset of the reference, while m_PathID is expected to have none and reports -1.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&cloth.m_Mesh) - base, mesh->m_ByteOffset);
    EXPECT_EQ(mesh->m_ByteOffset, FindTypeTreeNodeByPath(tree, "m_Mesh.m_FileID")->m_ByteOffset);
    EXPECT_EQ(-1, FindTypeTreeNodeByPath(tree, "m_Mesh.m_PathID")->m_ByteOffset);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&cloth.m_TearFactor) - base,
              FindTypeTreeNodeByPath(tree, "m_TearFactor")->m_ByteOffset);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&cloth.m_AttachedColliders) - base,
              FindTypeTreeNodeByPath(tree, "m_AttachedColliders")->m_ByteOffset);
    // Elements live outside the object, so nothing from "Array" downwards has an offset. The
    // vector is empty here, yet its element type is still described in full.
    EXPECT_EQ(-1, FindTypeTreeNodeByPath(tree, "m_AttachedColliders.Array")->m_ByteOffset);
    EXPECT_EQ(-1, FindTypeTreeNodeByPath(tree, "m_AttachedColliders.Array.size")->m_ByteOffset);
    EXPECT_EQ(-1, FindTypeTreeNodeByPath(tree, "m_AttachedColliders.Array.data.m_Tearable")->m_ByteOffset);
}

// The 0x4000 mark sits on the character array, not on m_Name; the string node and the root carry
// 0x8000 because something below them aligns.
TEST(TypeTreeTransferTest, StringNodeIsVariableAndAligned) {
    Named named;
    TypeTree tree = Generate(named, "Named");
    ExpectRows(tree,
               {{0, "Base", "Named", -1, 0, 0x8000, 0},
                {1, "m_Name", "string", -1, 0, 0x8000, 1},
                {2, "Array", "Array", -1, 1, 0x4001, 2},
                {3, "size", "SInt32", 4, 0, 0x1, 3},
                {3, "data", "char", 1, 0, 0x1, 4}},
               0);
}

// With kTypeTreeNoMarkedIndex the marked field gets -1 and uses up no number: z has 4 and m_After
// has 5. It still counts towards the size, 12 + 4 + 4 = 20.
TEST(TypeTreeTransferTest, SmallMathRecordsMarkTheirNodeAndIndexlessFieldsCanSkipIndices) {
    Moving moving;
    TypeTree tree = Generate(moving, "Moving", kTypeTreeNoMarkedIndex);
    ExpectRows(tree,
               {{0, "Base", "Moving", 20, 0, 0, 0},
                {1, "m_Position", "Vector3f", 12, 0, 0x200000, 1},
                {2, "x", "float", 4, 0, 0x200000, 2},
                {2, "y", "float", 4, 0, 0x200000, 3},
                {2, "z", "float", 4, 0, 0x200000, 4},
                {1, "m_Hidden", "int", 4, 0, kIndexlessField, -1},
                {1, "m_After", "int", 4, 0, 0, 5}},
               0);
    // The row above holds -1, which ExpectRows skips, so the value is checked here.
    EXPECT_EQ(-1, FindTypeTreeNodeByPath(tree, "m_Hidden")->m_Index);
}

TEST(TypeTreeTransferTest, PackedColourDeclaresItsVersionAndVectorsTheirSizes) {
    Coloured coloured;
    TypeTree tree = Generate(coloured, "Coloured");
    // 4 bytes for the packed colour, 8 for two floats and 16 for four.
    EXPECT_EQ(28, tree.m_ByteSize);
    const TypeTree* packed = FindTypeTreeNodeByPath(tree, "m_Packed");
    // Stops the test before the pointer is used when the node is missing.
    ASSERT_NE(nullptr, packed);
    EXPECT_EQ("ColorRGBA", packed->m_Type);
    EXPECT_EQ(2, packed->m_Version);
    EXPECT_EQ(4, packed->m_ByteSize);
    EXPECT_EQ(1u, FindTypeTreeNodeByPath(tree, "m_Packed.rgba")->m_MetaFlag);
    EXPECT_EQ("UInt32", FindTypeTreeNodeByPath(tree, "m_Packed.rgba")->m_Type);
    EXPECT_EQ(1, FindTypeTreeNodeByPath(tree, "m_Size")->m_Version);
    EXPECT_EQ(8, FindTypeTreeNodeByPath(tree, "m_Size")->m_ByteSize);
    EXPECT_EQ(uint32_t(kSmallRecordFlag), FindTypeTreeNodeByPath(tree, "m_Plane")->m_MetaFlag);
    EXPECT_EQ(16, FindTypeTreeNodeByPath(tree, "m_Plane")->m_ByteSize);
}
