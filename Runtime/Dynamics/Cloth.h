#pragma once

#include "External/physicskit/NxCloth.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Misc/ClothMeshLink.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>

class Mesh;
class Transform;

// The common part of the two cloth components: one kit cloth made from a mesh, the settings
// both share, the buffers the kit writes its results into and the render view of them that
// the cloth renderer draws. Hidden or disabled cloths stop simulating through pause requests.
class Cloth : public Behaviour, public ClothMeshLink {
public:
    Cloth(MemoryLabel label, ObjectCreationMode mode);
    ~Cloth() override;

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 183; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    void Deactivate(int mode) override;
    void FixedUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    virtual void UpdateRenderBuffers();
    virtual void PauseSimulation();
    virtual void ResumeSimulation();
    // Each kind builds its kit cloth; the base class is registered abstract and makes none.
    virtual void Create() {}
    virtual void ReleaseKitCloth();

    void SetBendingStiffness(float value);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetStretchingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetDamping(float value);
    float GetDamping() const { return m_Damping; }
    void SetThickness(float value);
    float GetThickness() const { return m_Thickness; }
    void SetUseGravity(bool value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetSelfCollision(bool value);
    bool GetSelfCollision() const { return m_SelfCollision; }
    void SetExternalAcceleration(const Vector3f& value);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetRandomAcceleration(const Vector3f& value);
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }

    void AddPauseRequest(bool add);
    int GetPauseCount() const { return m_PauseCount; }
    bool IsPausedByThisCloth() const { return m_PausedByThisCloth; }

    NxCloth* GetKitCloth() const { return m_KitCloth; }
    PPtr<Mesh> GetMeshReference() const { return m_Mesh; }
    // The vertices and normals the scripts read: the simulated ones.
    const dynamic_array<Vector3f>& GetSimulationVertices() const { return m_Vertices; }
    const dynamic_array<Vector3f>& GetSimulationNormals() const { return m_Normals; }
    const dynamic_array<uint16_t>& GetSimulationIndices() const { return m_Indices; }
    const dynamic_array<uint16_t>& GetSeamMap() const { return m_SeamMap; }
    const dynamic_array<Vector2f>& GetUV0() const { return m_UV0; }
    const dynamic_array<ColorRGBAByte>& GetColors() const { return m_Colors; }
    bool RendersFromRenderBuffers() const { return m_RenderVertices == &m_RenderVertexBuffer; }
    unsigned GetProcessedVertexCount() const { return m_NumVertices; }
    unsigned GetKitVertexCount() const { return m_NumVerticesFromKit; }
    unsigned GetRenderVertexCount() const { return m_NumRenderVertices; }
    unsigned GetRenderIndexCount() const { return m_NumRenderIndices; }
    const Vector3f* GetRenderVertices() const { return m_RenderVertices->data(); }
    const Vector3f* GetRenderNormals() const { return m_RenderNormals->data(); }
    const uint16_t* GetRenderIndices() const { return m_RenderIndices->data(); }

    // The renderers' view (ClothMeshLink).
    void SetRendererVisible(bool visible) override;
    const ClothMeshData& GetMeshData() const override;
    bool HasChanged() const override { return m_NumVerticesFromKit != 0; }
    void ClearChanged() override { m_NumVerticesFromKit = 0; }
    void UpdateMeshData() override { UpdateRenderBuffers(); }

    // Shared by every cloth; seeded with 1 at start-up.
    static Random& GetClothRandom();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
        transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
        transfer.Transfer(m_Damping, "m_Damping");
        transfer.Transfer(m_Thickness, "m_Thickness");
        transfer.Transfer(m_UseGravity, "m_UseGravity");
        transfer.Transfer(m_SelfCollision, "m_SelfCollision");
        transfer.Align();
        transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
        transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
    }

protected:
    // Range checks of the setters: an out-of-range value is reported and the boundary used.
    float ClampUnit(float value) const;
    float ClampNotNegative(float value) const;
    float ClampPositive(float value) const;
    float ClampPositiveUnit(float value) const;
    // The kit description every cloth starts from before FillClothDesc.
    static NxClothDesc StartingClothDesc();
    bool SetupMeshData(bool toWorld, bool keepSeamMap, int tearMultiplier);
    NxClothMesh* CookClothMesh(bool tearable);
    bool FillClothDesc(NxClothDesc& desc, bool tearable);
    // Creates the kit cloth in the scene; on failure the cooked mesh is released.
    bool CreateKitCloth(NxScene* scene, const NxClothDesc& desc);
    // Reads the kit cloth's flags, sets or clears the bit and writes them back.
    void SetKitFlag(NxU32 flag, bool value);
    void WakeKitCloth();
    Transform* GetClothTransform();
    static constexpr float kWakeCounter = 0.39999998f;
    // r of the update step: the random acceleration drawn inside its box.
    Vector3f DrawRandomAcceleration();

    PPtr<Mesh> m_Mesh;
    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Thickness;
    bool m_UseGravity;
    bool m_SelfCollision;
    Vector3f m_ExternalAcceleration;
    Vector3f m_RandomAcceleration;

    NxCloth* m_KitCloth = nullptr;
    NxScene* m_KitScene = nullptr;
    int m_PauseCount = 0;
    bool m_PausedByThisCloth = false;
    bool m_SettingsChanged = false;

    dynamic_array<Vector3f> m_Vertices;
    dynamic_array<Vector3f> m_Normals;
    dynamic_array<uint16_t> m_Indices;
    dynamic_array<uint16_t> m_ParentIndices;
    dynamic_array<uint16_t> m_SeamMap;
    dynamic_array<Vector3f> m_RenderVertexBuffer;
    dynamic_array<Vector3f> m_RenderNormalBuffer;
    dynamic_array<uint16_t> m_RenderIndexBuffer;
    dynamic_array<Vector2f> m_UV0;
    dynamic_array<Vector2f> m_UV1;
    dynamic_array<ColorRGBAByte> m_Colors;
    dynamic_array<Vector4f> m_Tangents;
    dynamic_array<Vector3f>* m_RenderVertices;
    dynamic_array<Vector3f>* m_RenderNormals;
    dynamic_array<uint16_t>* m_RenderIndices;

    unsigned m_NumVertices = 0;
    NxU32 m_NumVerticesFromKit = 0;
    unsigned m_NumRenderVertices = 0;
    unsigned m_NumRenderIndices = 0;
    unsigned m_NumIndices = 0;
    NxU32 m_NumIndicesFromKit = 0;
    NxU32 m_NumParentIndicesFromKit = 0;

private:
    void ResetSettings();

    BehaviourListNode m_FixedUpdateNode;
    mutable ClothMeshData m_MeshData;
    mutable dynamic_array<ColorRGBAFloat> m_FloatColors;
};
