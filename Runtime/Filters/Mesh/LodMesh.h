#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GfxDevice/MeshDrawing.h"
#include "Runtime/GfxDevice/VertexKernels.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>

class MessageIdentifier;
class VBO;

struct SubMesh {
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t isTriStrip = 0;
    uint32_t triangleCount = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(isTriStrip, "isTriStrip");
        transfer.Transfer(triangleCount, "triangleCount");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

// Up to four weighted bones per vertex; weight 0 marks an unused influence.
struct BoneInfluence {
    float weight[4] = {0, 0, 0, 0};
    int32_t boneIndex[4] = {0, 0, 0, 0};

    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(weight[0], "weight[0]");
        transfer.Transfer(weight[1], "weight[1]");
        transfer.Transfer(weight[2], "weight[2]");
        transfer.Transfer(weight[3], "weight[3]");
        transfer.Transfer(boneIndex[0], "boneIndex[0]");
        transfer.Transfer(boneIndex[1], "boneIndex[1]");
        transfer.Transfer(boneIndex[2], "boneIndex[2]");
        transfer.Transfer(boneIndex[3], "boneIndex[3]");
    }
};

// A one-frame renderer drawing a mesh: told when the bounds change and when the mesh goes.
class MeshIntermediateUser : public ListNode {
public:
    virtual ~MeshIntermediateUser() = default;
    virtual void OnMeshBoundsChanged() = 0;
    // The renderer drops its reference to the mesh.
    virtual void OnMeshDeleted() = 0;
};

// Flags of Mesh::SetSubMeshIndices.
enum SubMeshIndexFlags {
    kIndices16Bit = 1,
    kIndicesTriStrip = 2,
    kIndicesRebuildCollision = 4,
    kIndicesOnlyResize = 8,
    kIndicesSpanWholeMesh = 16,
};

// The geometry asset: vertices, one 16-bit index list cut into sub-meshes, bone influences
// with bind poses and a local box. It owns its device buffer, uploads it lazily and tells
// its users when geometry, bounds or its existence change.
class Mesh : public NamedObject, public DrawableMesh {
public:
    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 43; }
    static void RegisterClass();
    void Reset() override;
    void WakeAfterLoad(int mode) override;
    // Cooks the collision streams that m_MeshUsageFlags asks for, on the loading thread.
    void WakeAfterLoadThreaded() override;
    bool SkipsReferenceScan() const override { return true; }

    enum { kMaxVertexCount = 65535 };
    enum { kCurrentSerializedVersion = 6 };

    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    int GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int flags) { m_MeshUsageFlags = flags; }

    // A user's link in the mesh's user list; the owner gets the mesh's messages.
    class UserNode : public ListNode {
    public:
        explicit UserNode(Object& owner) : m_Owner(owner) {}
        Object& GetOwner() const { return m_Owner; }

    private:
        Object& m_Owner;
    };
    void AddUser(UserNode& node) { m_Users.PushBack(node); }
    void AddIntermediateUser(MeshIntermediateUser& user) { m_IntermediateUsers.PushBack(user); }

    // Geometry access.
    const VertexData& GetVertexData() const { return m_VertexData; }
    unsigned GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    unsigned GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    StrideIterator<Vector3f> GetVertexBegin() const { return m_VertexData.MakeChannelIterator<Vector3f>(kVertexChannelVertex); }
    StrideIterator<Vector3f> GetNormalIterator() const { return m_VertexData.MakeChannelIterator<Vector3f>(kVertexChannelNormal); }
    StrideIterator<ColorRGBAByte> GetColorIterator() const {
        return m_VertexData.MakeChannelIterator<ColorRGBAByte>(kVertexChannelColor);
    }
    StrideIterator<Vector2f> GetUVIterator(int set) const {
        return m_VertexData.MakeChannelIterator<Vector2f>(kVertexChannelUV0 + set);
    }
    StrideIterator<Vector4f> GetTangentIterator() const {
        return m_VertexData.MakeChannelIterator<Vector4f>(kVertexChannelTangent);
    }
    int GetSubMeshCount() const override { return static_cast<int>(m_SubMeshes.size()); }
    const SubMesh& GetSubMeshFast(int index) const { return m_SubMeshes[index]; }
    uint32_t GetTotalIndexCount() const {
        uint32_t total = 0;
        for (const SubMesh& subMesh : m_SubMeshes) total += subMesh.indexCount;
        return total;
    }
    const uint16_t* GetSubMeshIndexPointer(int index) const;
    unsigned GetTotalTriangleCount() const;
    // False when the index is not below the number of triangles of GetTriangles.
    bool GetTriangle(int index, uint32_t out[3]) const;
    // Copies a texture-coordinate set into vertex-count values.
    void ExtractUV(int set, Vector2f* out) const;
    const AABB& GetBounds() const { return m_LocalAABB; }
    const dynamic_array<uint8_t>& GetIndexBuffer() const { return m_IndexBuffer; }
    // The whole index buffer as the device takes it.
    IndexBufferData GetIndexBufferData() const;

    // Script-facing setters; each reports misuse with the engine's texts and changes nothing.
    bool SetVertices(const Vector3f* data, int count);
    bool SetNormals(const Vector3f* data, int count);
    bool SetTangents(const Vector4f* data, int count);
    bool SetUv(int set, const Vector2f* data, int count);
    bool SetColors(const ColorRGBAFloat* data, int count);
    bool SetColors32(const ColorRGBAByte* data, int count);
    bool SetBoneWeights(const BoneInfluence* data, int count);
    void SetBindposes(const Matrix4x4f* data, int count);
    const dynamic_array<Matrix4x4f>& GetBindposes() const { return m_BindPose; }
    const dynamic_array<BoneInfluence>& GetBoneWeights() const { return m_Skin; }
    void GetColors(dynamic_array<ColorRGBAFloat>& out) const;

    bool SetSubMeshIndices(const void* indices, int count, int subMesh, int flags);
    bool SetSubMeshCount(int count);
    void GetSubMeshTriangles(int subMesh, dynamic_array<uint32_t>& out) const;
    void GetTriangles(dynamic_array<uint32_t>& out) const;
    void GetTriangleStrip(int subMesh, dynamic_array<uint32_t>& out) const;

    void Clear(bool keepVertexLayout);
    void RecalculateBounds();
    void SetBounds(const AABB& bounds);
    void RecalculateNormals();
    void Optimize();

    // Skin queries; the derived forms are built on first use.
    int GetMaxBoneIndex();
    // 0 unless an influence holds a negative index, which no skinning may read.
    int GetMinBoneIndex();
    // 4: BoneInfluence per vertex; 2: BoneInfluence2; 1: one int; null otherwise or without skin.
    const void* GetSkinForBoneCount(int bones);
    const dynamic_array<MinMaxAABB>& GetBoneSpaceBounds();

    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    // The mesh behind a component's own copy; owner is the component.
    static Mesh* InstantiateForOwner(Mesh* mesh, Object& owner);
    InstanceID GetOwner() const { return m_Owner; }

    // Engine users.
    void SetChannelsDirty(unsigned channels, bool indicesChanged);
    // Raw lists for the combiners, which rebuild a mesh whole and then call SetChannelsDirty.
    dynamic_array<SubMesh>& GetSubMeshesForChange() { return m_SubMeshes; }
    dynamic_array<uint8_t>& GetIndexBufferForChange() { return m_IndexBuffer; }
    dynamic_array<BoneInfluence>& GetBoneWeightsForChange() { return m_Skin; }
    dynamic_array<Matrix4x4f>& GetBindposesForChange() { return m_BindPose; }
    void ClearDerivedCaches();
    unsigned ResizeVertices(unsigned count, unsigned channels, const VertexData* layoutTemplate = nullptr);
    void AddChannels(unsigned channels);
    void InitChannelsToDefault(unsigned first, unsigned count, unsigned channels);
    // Static batching and skinning record the frame in which the device got this mesh's data.
    void RecordDeviceUse(int frameMarker);
    bool IsCollisionDataStale() const { return m_CollisionMesh.IsStale(); }
    // The shared physics meshes, cooked unscaled on first use; null when cooking fails.
    NxTriangleMesh* GetSharedTriangleMesh() { return m_CollisionMesh.GetSharedTriangleMesh(*this); }
    NxConvexMesh* GetSharedConvexMesh() { return m_CollisionMesh.GetSharedConvexMesh(*this); }
    CollisionMeshData& GetCollisionMeshData() { return m_CollisionMesh; }

    // Device access.
    VBO* GetSharedVBO(unsigned requiredChannels, unsigned& missingChannels);
    void FillVertexStreamBuffer(VertexStreamBuffer& buffer, unsigned wantedChannels, unsigned& missingChannels);
    bool UploadToVBO(unsigned wantedChannels, unsigned& missingChannels, VBO& target);

    // What mesh drawing asks of a mesh.
    const SubMeshRange& GetSubMesh(int index) const override;
    uint32_t GetMissingChannels() const override { return m_MissingChannels; }
    VBO* GetVBOForChannels(const VertexChannelBinding& channels, uint32_t& missingChannels) override;

private:
    friend class CompressedMesh;
    template <class TransferFunction>
    void TransferStoredGeometry(TransferFunction& transfer);
    template <class TransferFunction>
    void ReadStoredGeometry(TransferFunction& transfer);
    void ReadStoredGeometryTolerantly(SafeBinaryRead& transfer);
    void ReadOldVertexArrays(SafeBinaryRead& transfer);
    void ReadOldLevelsOfDetail(SafeBinaryRead& transfer);
    void ReadOldTangentSpace(SafeBinaryRead& transfer);
    void SwapIndexBufferBytes();
    // After a read: geometry whose ranges, indices or counts do not fit is reported and
    // dropped, so that nothing drawn or skinned reads outside the buffers.
    void CheckReadGeometry();
    // No vertices when dropVertices, no indices, one default sub-mesh, no skin.
    void EmptyGeometry(bool dropVertices);
    void ReleaseLastDeviceUse();
    void NotifyUsers(const MessageIdentifier& message);
    void NotifyBoundsChanged();
    bool SetChannel(int channel, const char* name, const void* data, int count, bool floatColors);
    bool AnyIndexAtLeast(unsigned count) const;
    // False, reported, for a sub-mesh number a read may not use.
    bool IsReadableSubMesh(int subMesh) const;
    // A list as it is; a strip as its triangles when asTriangles, else as it is.
    void AppendSubMeshIndices(int subMesh, bool asTriangles, dynamic_array<uint32_t>& out) const;
    void ComputeSubMeshRange(SubMesh& subMesh) const;
    AABB BoundsOfIndices(const SubMesh& subMesh) const;
    void ResizeIndexRange(SubMesh& subMesh, uint32_t newByteCount);
    void RecomputeFirstBytes();
    void DropSkinCaches();
    void CacheBoneIndexRange();
    void CopyFrom(const Mesh& source);
    void EnsureVBO();

    VertexData m_VertexData;
    uint8_t m_MeshCompression = 0;
    int m_MeshUsageFlags = 0;
    dynamic_array<uint8_t> m_IndexBuffer;
    dynamic_array<SubMesh> m_SubMeshes;
    dynamic_array<Matrix4x4f> m_BindPose;
    dynamic_array<MinMaxAABB> m_BoneSpaceBounds;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<BoneInfluence2> m_Skin2;
    dynamic_array<int> m_Skin1;
    int m_MaxBoneIndex = -1;
    int m_MinBoneIndex = 0;
    bool m_BoneIndexRangeKnown = false;
    AABB m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    CollisionMeshData m_CollisionMesh;
    List m_Users;
    List m_IntermediateUsers;
    int m_LastDeviceUseFrame = 0;
    bool m_HasLastDeviceUse = false;
    InstanceID m_Owner = 0;
    VBO* m_VBO = nullptr;
    unsigned m_UploadedChannels = 0;
    unsigned m_MissingChannels = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    mutable dynamic_array<SubMeshRange> m_DrawRanges;
};
