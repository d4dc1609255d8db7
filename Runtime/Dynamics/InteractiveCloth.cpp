/*
 * Keeps a kit cloth in step with serialized settings. The setters clamp and store a value, then
 * pass it to the live kit cloth, or call Create where the value only takes effect on a new one.
 * Create builds from the stored fields, so a setter has to store its value before calling it.
 * Tearing is noticed by counting particles in FixedUpdate and UpdateRenderBuffers, and m_Torn then
 * keeps pressure off until the next Create.
 */
#include "Runtime/Dynamics/InteractiveCloth.h"

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/LodMesh.h"

IMPLEMENT_OBJECT_SERIALIZE(InteractiveCloth)

InteractiveCloth::InteractiveCloth(MemoryLabel label, ObjectCreationMode mode) : Cloth(label, mode) { ResetSettings(); }

void InteractiveCloth::RegisterClass() {
    RegisterClassOf<InteractiveCloth>(Cloth::GetClassIDStatic(), "InteractiveCloth", false);
}

// Writes the fields only, so the constructor can use it before a kit cloth exists. The zeros
// switch pressure, two-way collision and tearing off, because Create sets those flags only for
// values above zero.
void InteractiveCloth::ResetSettings() {
    m_Friction = 0.5f;
    m_Density = 1;
    m_Pressure = 0;
    m_CollisionResponse = 0;
    m_TearFactor = 0;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
}

void InteractiveCloth::Reset() {
    Cloth::Reset();
    ResetSettings();
}

void InteractiveCloth::WakeAfterLoad(int mode) {
    // Loading writes the fields directly, so each goes back through its setter to be clamped and
    // to reach the kit cloth. Since a setter gets its own field, its comparison marks a change
    // only when clamping altered the value.
    if (m_KitCloth) {
        SetMesh(m_Mesh);
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Cloth::WakeAfterLoad(mode);
}

void InteractiveCloth::SetMesh(PPtr<Mesh> mesh) {
    // Compared with the mesh of the last Create, not with m_Mesh, which loading may already have
    // overwritten by the time WakeAfterLoad calls this.
    if (mesh == m_LiveMesh) return;
    m_Mesh = mesh;
    // An inactive cloth has no kit cloth to rebuild: it makes one from the mesh when it wakes.
    if (IsActive()) Create();
}

void InteractiveCloth::SetFriction(float value) {
    value = ClampUnit(value);
    if (value != m_Friction) m_SettingsChanged = true;
    m_Friction = value;
    if (m_KitCloth) m_KitCloth->setFriction(value);
}

void InteractiveCloth::SetDensity(float value) {
    value = ClampPositive(value);
    if (value != m_Density) m_SettingsChanged = true;
    m_Density = value;
    // A new density needs a new kit cloth. The test asks the kit rather than the field, so a
    // loaded density that differs from the live one also rebuilds.
    if (m_KitCloth && m_KitCloth->getDensity() != value) Create();
}

void InteractiveCloth::SetPressure(float value) {
    value = ClampNotNegative(value);
    if (value != m_Pressure) m_SettingsChanged = true;
    m_Pressure = value;
    if (!m_KitCloth) return;
    // A torn cloth still stores the pressure, and the next Create, which clears m_Torn, applies
    // it.
    const bool inflate = value > 0 && !m_Torn;
    if (inflate) m_KitCloth->setPressure(value);
    SetKitFlag(NX_CLF_PRESSURE, inflate);
}

void InteractiveCloth::SetCollisionResponse(float value) {
    value = ClampNotNegative(value);
    if (value != m_CollisionResponse) m_SettingsChanged = true;
    m_CollisionResponse = value;
    if (!m_KitCloth) return;
    if (value > 0) m_KitCloth->setCollisionResponseCoefficient(value);
    SetKitFlag(NX_CLF_COLLISION_TWOWAY, value > 0);
}

void InteractiveCloth::SetTearFactor(float value) {
    value = ClampNotNegative(value);
    if (value != m_TearFactor) m_SettingsChanged = true;
    m_TearFactor = value;
    if (!m_KitCloth) return;
    const bool kitTearable = (m_KitCloth->getFlags() & NX_CLF_TEARABLE) != 0;
    // The tearable flag is given at creation, so crossing zero in either direction rebuilds. Going
    // from 0 to 0.5 calls Create; going on from 0.5 to 0.8 only sends 1.8 to the kit.
    if ((value > 0) != kitTearable) {
        Create();
    } else if (value > 0) {
        m_KitCloth->setTearFactor(value + 1);
    }
}

void InteractiveCloth::SetAttachmentTearFactor(float value) {
    value = ClampNotNegative(value);
    if (value != m_AttachmentTearFactor) m_SettingsChanged = true;
    m_AttachmentTearFactor = value;
    if (m_KitCloth && value > 0) m_KitCloth->setAttachmentTearFactor(value + 1);
}

void InteractiveCloth::SetAttachmentResponse(float value) {
    value = ClampUnit(value);
    if (value != m_AttachmentResponse) m_SettingsChanged = true;
    m_AttachmentResponse = value;
    if (m_KitCloth) m_KitCloth->setAttachmentResponseCoefficient(value);
}

void InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWay) {
    if (!collider || !m_KitCloth) return;
    NxShape* shape = collider->CreateIfActiveAndEnabled();
    if (!shape) return;
    // The attachment is not entered in m_AttachedColliders, so it lasts only as long as this kit
    // cloth: Create attaches the listed colliders alone.
    m_KitCloth->attachToShape(shape, (twoWay ? NX_CLOTH_ATTACHMENT_TWOWAY : 0) | (tearable ? NX_CLOTH_ATTACHMENT_TEARABLE : 0));
    m_SettingsChanged = true;
}

void InteractiveCloth::DetachFromCollider(Collider* collider) {
    if (!collider || !collider->IsActive() || !m_KitCloth) return;
    m_KitCloth->detachFromShape(collider->GetShape());
    m_SettingsChanged = true;
}

void InteractiveCloth::AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int forceMode) {
    if (!m_KitCloth) return;
    // A cloth that this component paused must stay asleep, so the force does not wake it.
    if (!m_PausedByThisCloth) WakeKitCloth();
    m_KitCloth->addDirectedForceAtPos(NxVec3(position.x, position.y, position.z), NxVec3(force.x, force.y, force.z),
                                      radius, forceMode);
}

void InteractiveCloth::FixedUpdate() {
    Cloth::FixedUpdate();
    if (m_KitCloth) CheckTearing();
}

void InteractiveCloth::UpdateRenderBuffers() {
    CheckTearing();
    Cloth::UpdateRenderBuffers();
}

void InteractiveCloth::CheckTearing() {
    // Tearing splits vertices and so adds particles: with 100 vertices, a count of 101 means torn,
    // while 100 or fewer leaves m_Torn as it was.
    if (!m_KitCloth || m_KitCloth->getNumberOfParticles() <= m_NumVertices) return;
    // A torn cloth has no closed volume left to inflate.
    m_Torn = true;
    SetKitFlag(NX_CLF_PRESSURE, false);
}

void InteractiveCloth::PauseSimulation() {
    Cloth::PauseSimulation();
    SetKitFlag(NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION, true);
}

void InteractiveCloth::ResumeSimulation() {
    Cloth::ResumeSimulation();
    SetKitFlag(NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION, false);
}

void InteractiveCloth::Create() {
    ReleaseKitCloth();
    // Recorded before the mesh is resolved, so that a missing mesh also counts as handled and
    // SetMesh with the same reference does nothing.
    m_LiveMesh = m_Mesh;
    if (!m_Mesh.Resolve()) return;
    m_Torn = false;
    const bool tearable = m_TearFactor > 0;
    if (!SetupMeshData(true, false, tearable ? 2 : 1)) return;
    NxClothDesc desc = StartingClothDesc();
    if (!FillClothDesc(desc, tearable)) return;
    desc.density = m_Density;
    desc.friction = m_Friction;
    desc.pressure = m_Pressure;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    // The fields count from zero but the kit's factors from one, so a stored 0.5 becomes 1.5 here,
    // as in the setters.
    desc.attachmentTearFactor = 1 + m_AttachmentTearFactor;
    if (tearable) {
        desc.tearFactor = 1 + m_TearFactor;
        desc.flags |= NX_CLF_TEARABLE;
    }
    if (m_Pressure > 0) desc.flags |= NX_CLF_PRESSURE;
    if (m_CollisionResponse > 0) desc.flags |= NX_CLF_COLLISION_TWOWAY;
    if (!CreateKitCloth(GetPhysicsScene(), desc)) return;
    // Attaching has to wait until the kit cloth exists, as AttachToCollider returns at once
    // without one. Colliders that no longer resolve or give no shape are skipped.
    for (const ClothAttachment& attachment : m_AttachedColliders) {
        if (Collider* collider = attachment.m_Collider.Resolve()) {
            AttachToCollider(collider, attachment.m_Tearable, attachment.m_TwoWayInteraction);
        }
    }
}
