/*
 * Mirrors a set of friction and bounce values into one physics kit material. Loading builds a full
 * description from the fields, creates the kit material the first time and refills the same one
 * later. The setters store the field first and pass it on only if a kit material exists, so values
 * set earlier reach the kit on the next load. Direction-dependent friction is applied in a step of
 * its own, because it depends on the length of the direction. When this is the manager's default
 * material, its kit description can also be copied into index 0 of the main scene.
 */
#include "Runtime/Dynamics/PhysicMaterial.h"

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/TransferNameConversions.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Material(nullptr), m_MaterialIndex(-1), m_Owner(0) {
    Reset();
}

PhysicMaterial::~PhysicMaterial() {
    // The scene owns the kit material, so without a main scene there is nothing to release it
    // through.
    if (m_Material && GetPhysicsScene()) GetPhysicsScene()->releaseMaterial(*m_Material);
}

void PhysicMaterial::RegisterClass() {
    RegisterClassOf<PhysicMaterial>(NamedObject::GetClassIDStatic(), "PhysicMaterial", false);
}

// Maps the name "bouncyness" in stored data onto "bounciness", the one Transfer uses.
void PhysicMaterial::InitializeClass() { TransferNameConversions::Register("PhysicMaterial", "bouncyness", "bounciness"); }

// Sets the fields only; a live kit material keeps its old values until WakeAfterLoad runs.
void PhysicMaterial::Reset() {
    m_DynamicFriction = m_StaticFriction = 0.4f;
    m_Bounciness = 0;
    m_FrictionCombine = m_BounceCombine = 0;
    m_FrictionDirection2 = Vector3f(0, 0, 0);
    m_DynamicFriction2 = m_StaticFriction2 = 0;
}

// Pointer and index change together: without a scene, or when creation fails, they become null and
// -1.
void PhysicMaterial::CreateKitMaterial(const NxMaterialDesc& desc) {
    NxScene* scene = GetPhysicsScene();
    m_Material = scene ? scene->createMaterial(desc) : nullptr;
    m_MaterialIndex = m_Material ? m_Material->getMaterialIndex() : -1;
}

void PhysicMaterial::WakeAfterLoad(int) {
    NxMaterialDesc desc;
    desc.dynamicFriction = m_DynamicFriction;
    desc.staticFriction = m_StaticFriction;
    // A stored bounciness of 1.5 reaches the kit as 1, while the field keeps 1.5.
    desc.restitution = std::clamp(m_Bounciness, 0.0f, 1.0f);
    desc.dynamicFrictionV = m_DynamicFriction2;
    desc.staticFrictionV = m_StaticFriction2;
    desc.dirOfAnisotropy = NxVec3(1, 0, 0);
    desc.flags = 0;
    desc.frictionCombineMode = static_cast<NxCombineMode>(m_FrictionCombine);
    desc.restitutionCombineMode = static_cast<NxCombineMode>(m_BounceCombine);
    // A reload refills the existing kit material, so its index stays valid for whoever holds it.
    if (m_Material) {
        m_Material->loadFromDesc(desc);
    } else {
        CreateKitMaterial(desc);
    }
    // Comes after the description, whose flags of 0 would otherwise switch the anisotropy off
    // again.
    ApplyAnisotropy();
    UpdateDefault();
}

void PhysicMaterial::ApplyAnisotropy() {
    if (!m_Material) return;
    const Vector3f& d = m_FrictionDirection2;
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The limit also keeps the division below away from zero. A direction of (0, 0, 2) has length
    // 2 and becomes (0, 0, 1) with the flag set; (0.05, 0, 0) is too short and clears it.
    if (length < 0.1f) {
        m_Material->setDirOfAnisotropy(NxVec3(0, 0, 0));
        m_Material->setFlags(m_Material->getFlags() & ~NxU32(NX_MF_ANISOTROPIC));
    } else {
        m_Material->setDirOfAnisotropy(NxVec3(d.x / length, d.y / length, d.z / length));
        m_Material->setFlags(m_Material->getFlags() | NX_MF_ANISOTROPIC);
    }
}

bool PhysicMaterial::IsDefaultMaterial() const {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager && manager->GetCachedDefaultMaterial() == this;
}

void PhysicMaterial::UpdateDefault() {
    if (IsDefaultMaterial()) CopyToDefault();
}

// Index 0 receives a copy, not a link, so each later change has to be copied again. The
// description is read back from the kit material and therefore includes the anisotropy.
void PhysicMaterial::CopyToDefault() {
    NxScene* scene = GetPhysicsScene();
    if (!m_Material || !scene) return;
    NxMaterialDesc desc;
    m_Material->saveToDesc(desc);
    scene->getMaterialFromIndex(0)->loadFromDesc(desc);
}

void PhysicMaterial::SetDynamicFriction(float friction) {
    m_DynamicFriction = friction;
    if (m_Material) m_Material->setDynamicFriction(friction);
}

void PhysicMaterial::SetStaticFriction(float friction) {
    m_StaticFriction = friction;
    if (m_Material) m_Material->setStaticFriction(friction);
}

// From a script the value reaches the kit as it is; only loading clamps it.
void PhysicMaterial::SetBounciness(float bounciness) {
    m_Bounciness = bounciness;
    if (m_Material) m_Material->setRestitution(bounciness);
    UpdateDefault();
}

void PhysicMaterial::SetFrictionCombine(int mode) {
    m_FrictionCombine = mode;
    if (m_Material) m_Material->setFrictionCombineMode(static_cast<NxCombineMode>(mode));
    UpdateDefault();
}

void PhysicMaterial::SetBounceCombine(int mode) {
    m_BounceCombine = mode;
    if (m_Material) m_Material->setRestitutionCombineMode(static_cast<NxCombineMode>(mode));
    UpdateDefault();
}

void PhysicMaterial::SetDynamicFriction2(float friction) {
    m_DynamicFriction2 = friction;
    if (m_Material) m_Material->setDynamicFrictionV(friction);
    UpdateDefault();
}

void PhysicMaterial::SetStaticFriction2(float friction) {
    m_StaticFriction2 = friction;
    if (m_Material) m_Material->setStaticFrictionV(friction);
    UpdateDefault();
}

void PhysicMaterial::SetFrictionDirection2(const Vector3f& direction) {
    m_FrictionDirection2 = direction;
    ApplyAnisotropy();
    UpdateDefault();
}

// Copies fields only: the kit material, its index and the owner stay, and the kit sees the values
// after the next WakeAfterLoad.
void PhysicMaterial::CopyValuesFrom(const PhysicMaterial& other) {
    m_DynamicFriction = other.m_DynamicFriction;
    m_StaticFriction = other.m_StaticFriction;
    m_Bounciness = other.m_Bounciness;
    m_FrictionCombine = other.m_FrictionCombine;
    m_BounceCombine = other.m_BounceCombine;
    m_FrictionDirection2 = other.m_FrictionDirection2;
    m_DynamicFriction2 = other.m_DynamicFriction2;
    m_StaticFriction2 = other.m_StaticFriction2;
}
