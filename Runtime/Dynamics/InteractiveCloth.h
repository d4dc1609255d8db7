/*
 * Declares the cloth component and the record of one attachment. Settings and attachments are
 * serialized, while the torn state and the mesh in use are runtime state that Create sets again.
 */
#pragma once

#include "Runtime/Dynamics/Cloth.h"

#include <vector>

class Collider;

// A collider the cloth attaches to when it is made.
struct ClothAttachment {
    PPtr<Collider> m_Collider;
    // Becomes the kit's two-way attachment flag when Create attaches the collider.
    bool m_TwoWayInteraction = false;
    // Lets this single attachment tear; m_TearFactor governs the cloth itself.
    bool m_Tearable = false;

    static const char* GetTypeString() { return "ClothAttachment"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Collider, "m_Collider");
        transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(m_Tearable, "m_Tearable");
    }
};

// A free cloth in the physics manager's scene, made in world space from its mesh: it
// collides with the scene's colliders, hangs from attached colliders, tears and inflates.
class InteractiveCloth : public Cloth {
public:
    InteractiveCloth(MemoryLabel label, ObjectCreationMode mode);

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 160; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    void FixedUpdate() override;
    void UpdateRenderBuffers() override;
    void PauseSimulation() override;
    void ResumeSimulation() override;
    // Replaces the kit cloth with one built from the current fields. Attachments made at run time
    // and the torn state are lost.
    void Create() override;

    void SetMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    void SetFriction(float value);
    float GetFriction() const { return m_Friction; }
    void SetDensity(float value);
    float GetDensity() const { return m_Density; }
    void SetPressure(float value);
    float GetPressure() const { return m_Pressure; }
    void SetCollisionResponse(float value);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    void SetTearFactor(float value);
    float GetTearFactor() const { return m_TearFactor; }
    void SetAttachmentTearFactor(float value);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentResponse(float value);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    // Stays true once set, until Create gets a mesh that resolves.
    bool GetIsTeared() const { return m_Torn; }

    void AttachToCollider(Collider* collider, bool tearable, bool twoWay);
    void DetachFromCollider(Collider* collider);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int forceMode);

    // Read only by Create, so editing the list does not change a live cloth.
    std::vector<ClothAttachment> m_AttachedColliders;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // The base class's data comes first. This writes fields without calling setters;
        // WakeAfterLoad brings a live kit cloth into line afterwards.
        Cloth::Transfer(transfer);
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

private:
    void ResetSettings();
    void CheckTearing();

    float m_Friction;
    float m_Density;
    float m_Pressure;
    float m_CollisionResponse;
    // Zero means the cloth cannot tear. The kit receives this value plus one.
    float m_TearFactor;
    float m_AttachmentTearFactor;
    float m_AttachmentResponse;
    // Set by CheckTearing; while true, SetPressure keeps the kit's pressure flag off.
    bool m_Torn = false;
    // The mesh reference the last Create took. It can differ from m_Mesh after loading, and that
    // difference is what makes SetMesh rebuild.
    PPtr<Mesh> m_LiveMesh;
};
