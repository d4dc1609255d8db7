#pragma once

#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Filters/Deformation/SkinnedClothLink.h"
#include "Runtime/Math/Quaternion.h"

#include <vector>

class SkinnedMeshRenderer;

// Per-vertex limits of a skinned cloth around its skinned pose.
struct ClothConstrainCoefficients {
    float maxDistance = 0.05f;
    float maxDistanceBias = 0;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0;

    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(maxDistance, "maxDistance");
        transfer.Transfer(maxDistanceBias, "maxDistanceBias");
        transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
        transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
    }
};

// A character's skinned mesh simulated as cloth around its animated pose: every vertex may
// leave its skinned position by its own maximum distance. It lives in one of the physics
// manager's cloth scenes, stepped in worker jobs, and writes its results back into the
// renderer's skinned vertices.
class SkinnedCloth : public Cloth, public SkinnedClothLink {
public:
    SkinnedCloth(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedCloth() override;

    void Reset() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 163; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    void LateUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Create() override;
    void ReleaseKitCloth() override;

    // Both renderer links count the cloth's visibility alike.
    void SetRendererVisible(bool visible) override { Cloth::SetRendererVisible(visible); }
    void SetSkinnedVertices(const uint8_t* positions, const uint8_t* normals, const uint8_t* tangents,
                            int stride) override;
    // On the cloth scene's worker, after its step.
    void WriteBackSkinnedVertices();

    void SetEnabledFading(bool enabled, float interpolationTime);
    float GetFadeValue() const { return m_Fade; }
    void ApplyCoefficients();
    const std::vector<ClothConstrainCoefficients>& GetCoefficients() const { return m_Coefficients; }
    // The script setter: every record copied, then handed to the kit.
    void SetCoefficients(const std::vector<ClothConstrainCoefficients>& coefficients);
    const std::vector<NxClothConstrainCoefficients>& GetHandedCoefficients() const { return m_Handed; }

    float m_WorldVelocityScale;
    float m_WorldAccelerationScale;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Cloth::Transfer(transfer);
        transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
        transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
        transfer.Transfer(m_Coefficients, "m_Coefficients", 1);
    }

private:
    SkinnedMeshRenderer* GetRenderer();
    Vector3f RootPosition();
    void ForgetRendererBuffers();
    void LinkRenderer(SkinnedMeshRenderer* renderer);
    void UnlinkRenderer();

    std::vector<ClothConstrainCoefficients> m_Coefficients;
    std::vector<NxClothConstrainCoefficients> m_Handed;
    float m_Fade = 0;
    float m_FadeTarget = 1;
    float m_FadeTime = 0.1f;
    bool m_FirstHandOver = true;
    uint8_t* m_RendererPositions = nullptr;
    uint8_t* m_RendererNormals = nullptr;
    uint8_t* m_RendererTangents = nullptr;
    int m_RendererStride = 0;
    // The inverse root rotation of the last hand-over, read by the worker's write-back.
    Quaternionf m_InverseRootRotation;
    Vector3f m_LastRootPosition;
    Vector3f m_LastRootVelocity;
    BehaviourListNode m_LateUpdateNode;
    // The renderer whose cloth link names this cloth; a reference, as it may go first.
    PPtr<SkinnedMeshRenderer> m_LinkedRenderer;
};
