#pragma once

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Terrain/TerrainColliderLink.h"

#include <vector>

class TerrainData;

// The collision of a terrain: the heightmap's shared height field placed at the transform's
// world position (rotation and scale ignored), and optionally one static capsule actor per
// tree whose prefab carries a capsule collider.
class TerrainCollider : public Collider, public TerrainColliderLink {
public:
    TerrainCollider(MemoryLabel label, ObjectCreationMode mode);
    ~TerrainCollider() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 154; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    void Create(Rigidbody* ignoredBody) override;
    void ScaleChanged() override {}
    void ReleaseShape() override;
    void TransformChanged(int mask) override;
    void ApplyWorldPose() override;
    bool ComputePoseInBody(Transform& own, Transform& body, NxMat34& out) override;

    void RecreateShape() override { Create(nullptr); }
    void DropShape() override { ReleaseShape(); }

    TerrainData* GetTerrainData() const;
    void SetTerrainData(PPtr<TerrainData> terrainData);
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    // 1 / world size along x, 1 / height scale, 1 / world size along z.
    const Vector3f& GetCachedInvSize() const { return m_CachedInvSize; }
    const std::vector<NxShape*>& GetTreeShapes() const { return m_TreeShapes; }
    // Texture coordinate of a world point on the terrain: its offset from the transform's
    // position over the terrain's size.
    Vector2f TexCoordAt(const Vector3f& point);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Collider::Transfer(transfer);
        transfer.Align();
        transfer.Transfer(m_TerrainData, "m_TerrainData");
        transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
    }

private:
    void CreateTreeColliders(TerrainData& terrainData);
    void ReleaseTreeColliders();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders;
    std::vector<NxShape*> m_TreeShapes;
    Vector3f m_CachedInvSize;
};
