/*
 * Simulates a skinned mesh as cloth held near its animated pose. The renderer hands its vertices
 * to SetSkinnedVertices, which merges them through m_SeamMap and gives them to the physics kit as
 * constraint targets; WriteBackSkinnedVertices later puts the result into the same buffers and
 * drops the pointers, so it needs a new hand-over each time. LateUpdate turns root bone motion
 * into acceleration and moves the fade, which scales how far vertices may stray. Create builds the
 * kit cloth and the link to the renderer, and ReleaseKitCloth undoes both.
 */
#include "Runtime/Dynamics/SkinnedCloth.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Matrix3x3.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(SkinnedCloth)

namespace {

const int kExecutionOrder = -1;

float FrameDeltaTime() {
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetDeltaTime() : 0.0f;
}

Vector3f ReadVector(const uint8_t* base, int stride, size_t index) {
    Vector3f v;
    std::memcpy(&v, base + index * size_t(stride), sizeof(v));
    return v;
}

void WriteVector(uint8_t* base, int stride, size_t index, const Vector3f& v) {
    std::memcpy(base + index * size_t(stride), &v, sizeof(v));
}

}  // namespace

SkinnedCloth::SkinnedCloth(MemoryLabel label, ObjectCreationMode mode)
    : Cloth(label, mode),
      m_WorldVelocityScale(0.5f),
      m_WorldAccelerationScale(1),
      m_LastRootPosition(0, 0, 0),
      m_LastRootVelocity(0, 0, 0),
      m_LateUpdateNode(this) {}

SkinnedCloth::~SkinnedCloth() {
    // Virtual dispatch in a destructor goes no further than this class, and the qualified name
    // says so. The call also clears the renderer's pointer to this cloth before the object is
    // gone.
    SkinnedCloth::ReleaseKitCloth();
    m_LateUpdateNode.Unlink();
}

void SkinnedCloth::RegisterClass() {
    RegisterClassOf<SkinnedCloth>(Cloth::GetClassIDStatic(), "SkinnedCloth", false);
}

void SkinnedCloth::Reset() {
    Cloth::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1;
}

void SkinnedCloth::AddToManager() { GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, kExecutionOrder); }

void SkinnedCloth::RemoveFromManager() { GetLateBehaviourManager().RemoveBehaviour(m_LateUpdateNode); }

SkinnedMeshRenderer* SkinnedCloth::GetRenderer() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? static_cast<SkinnedMeshRenderer*>(
                            gameObject->FindComponentDerivedFrom(SkinnedMeshRenderer::GetClassIDStatic()))
                      : nullptr;
}

Vector3f SkinnedCloth::RootPosition() {
    SkinnedMeshRenderer* renderer = GetRenderer();
    return renderer ? renderer->GetActualRootBone().GetPosition() : Vector3f(0, 0, 0);
}

void SkinnedCloth::ForgetRendererBuffers() {
    m_RendererPositions = m_RendererNormals = m_RendererTangents = nullptr;
    m_RendererStride = 0;
}

void SkinnedCloth::LinkRenderer(SkinnedMeshRenderer* renderer) {
    if (!renderer) return;
    renderer->SetAttachedCloth(this);
    m_LinkedRenderer = renderer;
}

// Clears the renderer's side only while it still names this cloth, so a link that another cloth
// has taken since stays intact.
void SkinnedCloth::UnlinkRenderer() {
    SkinnedMeshRenderer* renderer = m_LinkedRenderer.Resolve();
    if (renderer && renderer->GetAttachedCloth() == this) renderer->SetAttachedCloth(nullptr);
    m_LinkedRenderer = PPtr<SkinnedMeshRenderer>();
}

void SkinnedCloth::ReleaseKitCloth() {
    Cloth::ReleaseKitCloth();
    UnlinkRenderer();
}

void SkinnedCloth::Create() {
    ReleaseKitCloth();
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (!renderer || !renderer->GetMesh()) return;
    m_LastRootPosition = RootPosition();
    m_LastRootVelocity = Vector3f(0, 0, 0);
    LinkRenderer(renderer);
    m_Mesh = renderer->GetMesh();
    if (!SetupMeshData(false, true, 1)) return;
    NxClothDesc desc = StartingClothDesc();
    if (!FillClothDesc(desc, false)) return;
    desc.flags |= NX_CLF_DISABLE_COLLISION;
    if (!CreateKitCloth(GetClothScene(), desc)) return;
    ApplyCoefficients();
    ForgetRendererBuffers();
}

void SkinnedCloth::SetSkinnedVertices(const uint8_t* positions, const uint8_t* normals, const uint8_t* tangents,
                                      int stride) {
    if (!m_KitCloth || !positions) return;
    SkinnedMeshRenderer* renderer = GetRenderer();
    Mesh* mesh = renderer ? renderer->GetMesh() : nullptr;
    if (!mesh) return;
    if (mesh != m_Mesh.Resolve() || mesh->GetVertexCount() != m_SeamMap.size()) {
        Create();
        // A mesh the kit could not take leaves no cloth to hand the vertices to.
        if (!m_KitCloth) return;
    }
    // Renderer vertices split at a seam share one cloth vertex, and the last one read wins: with a
    // map of 0, 1, 0, vertices 0 and 2 both write cloth vertex 0 and the value of 2 stays.
    for (size_t i = 0; i < m_SeamMap.size(); ++i) {
        m_Vertices[m_SeamMap[i]] = ReadVector(positions, stride, i);
        if (normals) m_Normals[m_SeamMap[i]] = ReadVector(normals, stride, i);
    }
    // The first hand-over places the particles on the pose itself; later ones move only the
    // constraints and leave the particles to the simulation.
    if (m_FirstHandOver) {
        m_FirstHandOver = false;
        m_KitCloth->setPositions(m_Vertices.data(), sizeof(Vector3f));
    }
    m_KitCloth->setConstrainPositions(m_Vertices.data(), sizeof(Vector3f));
    if (normals) m_KitCloth->setConstrainNormals(m_Normals.data(), sizeof(Vector3f));
    // The renderer's buffers are its own: they are written back once, after this frame's step.
    m_RendererPositions = const_cast<uint8_t*>(positions);
    m_RendererNormals = const_cast<uint8_t*>(normals);
    m_RendererTangents = const_cast<uint8_t*>(tangents);
    m_RendererStride = stride;
    m_InverseRootRotation = Conjugate(renderer->GetActualRootBone().GetRotation());
}

void SkinnedCloth::WriteBackSkinnedVertices() {
    if (!m_RendererPositions) return;
    Matrix3x3f rotation;
    QuaternionToMatrix(m_InverseRootRotation, rotation);
    // A loop of its own turns each cloth vertex once; in the loop below, a vertex shared across a
    // seam would be turned again for every renderer vertex that maps to it.
    for (unsigned i = 0; i < m_NumVertices && i < m_Vertices.size(); ++i) {
        m_Vertices[i] = rotation.MultiplyVector3(m_Vertices[i]);
        m_Normals[i] = rotation.MultiplyVector3(m_Normals[i]);
    }
    for (size_t i = 0; i < m_SeamMap.size(); ++i) {
        WriteVector(m_RendererPositions, m_RendererStride, i, m_Vertices[m_SeamMap[i]]);
        if (m_RendererNormals) WriteVector(m_RendererNormals, m_RendererStride, i, m_Normals[m_SeamMap[i]]);
        // Tangents are not simulated, so the renderer's own are turned in place. Only x, y and z
        // are rewritten; any further component within the stride keeps its value.
        if (m_RendererTangents) {
            WriteVector(m_RendererTangents, m_RendererStride, i,
                        rotation.MultiplyVector3(ReadVector(m_RendererTangents, m_RendererStride, i)));
        }
    }
    // Not again until the next hand-over: the buffers may move and the vertices are done.
    ForgetRendererBuffers();
}

// Absent records are filled with the defaults and surplus ones dropped, giving one per cloth
// vertex. The fade scales maxDistance alone: 0.05 at a fade of 0.5 is handed on as 0.025.
void SkinnedCloth::ApplyCoefficients() {
    m_Coefficients.resize(m_NumVertices);
    if (!m_KitCloth) return;
    m_Handed.resize(m_Coefficients.size());
    for (size_t i = 0; i < m_Coefficients.size(); ++i) {
        const ClothConstrainCoefficients& c = m_Coefficients[i];
        m_Handed[i] = {m_Fade == 1 ? c.maxDistance : c.maxDistance * m_Fade, c.maxDistanceBias, c.collisionSphereRadius,
                       c.collisionSphereDistance};
    }
    m_KitCloth->setConstrainCoefficients(m_Handed.data(), sizeof(NxClothConstrainCoefficients));
}

void SkinnedCloth::SetCoefficients(const std::vector<ClothConstrainCoefficients>& coefficients) {
    m_Coefficients = coefficients;
    ApplyCoefficients();
}

void SkinnedCloth::LateUpdate() {
    const float delta = FrameDeltaTime();
    if (m_KitCloth) {
        Vector3f acceleration = m_ExternalAcceleration + DrawRandomAcceleration();
        const Vector3f root = RootPosition();
        // A frame without time has no root velocity: it keeps the last one for the next frame.
        if (delta > 0) {
            // The difference runs from the new position to the old, so it points against the
            // motion, as inertia does. A root that moves 0.2 along x in 0.02 s after resting gives
            // -10; with scales of 0.5 and 1 that adds -10 * 10 * 0.5 = -50 for the speed and -10 *
            // 50 = -500 for its change.
            const Vector3f velocity = (m_LastRootPosition - root) * (1.0f / delta);
            acceleration += velocity * Magnitude(velocity) * m_WorldVelocityScale -
                            (m_LastRootVelocity - velocity) * (1.0f / delta) * m_WorldAccelerationScale;
            m_LastRootVelocity = velocity;
        }
        // Updated even when delta is 0, so a move made in such a frame does not count as velocity
        // later.
        m_LastRootPosition = root;
        m_KitCloth->setExternalAcceleration(NxVec3(acceleration.x, acceleration.y, acceleration.z));
    }
    if (m_Fade != m_FadeTarget) {
        if (m_FadeTime == 0) {
            m_Fade = m_FadeTarget;
        } else {
            const float step = delta / m_FadeTime;
            // The clamp lands exactly on the target, which ends the fade. With a delta of 0.02 and
            // a time of 0.1 the step is 0.2, about five frames from 0 to 1.
            m_Fade = m_Fade < m_FadeTarget ? std::min(m_Fade + step, m_FadeTarget) : std::max(m_Fade - step, m_FadeTarget);
        }
        ApplyCoefficients();
    }
    // Both are tested because a cloth that was just enabled also has a fade of 0, but a target of
    // 1.
    if (m_Fade == 0 && m_FadeTarget == 0) SetEnabled(false);
}

void SkinnedCloth::SetEnabled(bool enabled) {
    if (enabled == GetEnabled()) return;
    Cloth::SetEnabled(enabled);
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (enabled) {
        m_Fade = 0;
        m_FadeTarget = 1;
        m_FadeTime = 0.1f;
        m_FirstHandOver = true;
        LinkRenderer(renderer);
        m_LastRootPosition = RootPosition();
        m_LastRootVelocity = Vector3f(0, 0, 0);
    } else {
        UnlinkRenderer();
    }
}

// SetEnabled comes first because it sets a target and time of its own, which the lines below
// replace. Turning off only aims the fade at 0; LateUpdate disables the cloth once it gets there.
void SkinnedCloth::SetEnabledFading(bool enabled, float interpolationTime) {
    if (enabled && !GetEnabled()) SetEnabled(true);
    m_FadeTarget = enabled ? 1.0f : 0.0f;
    m_FadeTime = interpolationTime;
}
