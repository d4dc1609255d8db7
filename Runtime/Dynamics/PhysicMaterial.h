#pragma once

#include "External/physicskit/NxPhysics.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"

// Friction and bounce of colliders: one kit material in the main scene, found by its index.
class PhysicMaterial : public NamedObject {
public:
    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicMaterial() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 134; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void WakeAfterLoad(int mode) override;

    float GetDynamicFriction() const { return m_DynamicFriction; }
    float GetStaticFriction() const { return m_StaticFriction; }
    float GetBounciness() const { return m_Bounciness; }
    int GetFrictionCombine() const { return m_FrictionCombine; }
    int GetBounceCombine() const { return m_BounceCombine; }
    const Vector3f& GetFrictionDirection2() const { return m_FrictionDirection2; }
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    float GetStaticFriction2() const { return m_StaticFriction2; }

    // The friction setters leave the scene's default material as it is.
    void SetDynamicFriction(float friction);
    void SetStaticFriction(float friction);
    void SetBounciness(float bounciness);
    void SetFrictionCombine(int mode);
    void SetBounceCombine(int mode);
    void SetDynamicFriction2(float friction);
    void SetStaticFriction2(float friction);
    void SetFrictionDirection2(const Vector3f& direction);

    // The kit material's description copied into index 0 when this is the default material.
    void UpdateDefault();
    void CopyToDefault();
    bool IsDefaultMaterial() const;
    int GetMaterialIndex() const { return m_MaterialIndex; }
    NxMaterial* GetKitMaterial() const { return m_Material; }
    // A scene rebuild: the kit material went with the old scene; a new one takes its description.
    void ForgetKitMaterial() { m_Material = nullptr; m_MaterialIndex = -1; }
    void CreateKitMaterial(const NxMaterialDesc& desc);

    // The collider this material was copied for; 0 for shared materials.
    int GetOwner() const { return m_Owner; }
    void SetOwner(int colliderInstanceID) { m_Owner = colliderInstanceID; }
    // The eight serialized values of another material.
    void CopyValuesFrom(const PhysicMaterial& other);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void ApplyAnisotropy();

    float m_DynamicFriction, m_StaticFriction, m_Bounciness;
    int m_FrictionCombine, m_BounceCombine;
    Vector3f m_FrictionDirection2;
    float m_DynamicFriction2, m_StaticFriction2;
    NxMaterial* m_Material;
    int m_MaterialIndex;
    int m_Owner;
};

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction");
    transfer.Transfer(m_StaticFriction, "staticFriction");
    transfer.Transfer(m_Bounciness, "bounciness");
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2");
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}
