/*
 * Runs a mesh as cloth in the physics kit and offers the moving result for rendering.
 * SetupMeshData welds the mesh into member buffers, FillClothDesc cooks it and points the kit at
 * those buffers, and CreateKitCloth makes the live cloth, in that order. The kit then writes into
 * the members, UpdateRenderBuffers carries the result to the render buffers, and GetMeshData hands
 * out pointers. Setters store a value and flag the change, so that the next FixedUpdate wakes a
 * cloth that is not paused. Disabling and hiding share one pause count.
 */
#include "Runtime/Dynamics/Cloth.h"

#include "External/physicskit/NxPhysicsSDK.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(Cloth)

namespace {

// Before the other behaviours of order 0.
const int kExecutionOrder = -1;
// One step below the kit's 0.4, as the wake counter cloths are woken with.
const float kClothWakeCounter = 0.39999998f;

const char kNotBelowZero[] = "value must be greater than or equal to 0";
const char kNotAboveOne[] = "value must be smaller than or equal to 1";
const char kAboveZero[] = "value must be greater than 0";

NxVec3 ToNx(const Vector3f& v) { return NxVec3(v.x, v.y, v.z); }

// Leaves the output empty when the mesh lacks the channel. Otherwise it is sized to the capacity,
// so slots past count wait for torn vertices. With sourceIndex {0, 2}, out[1] takes source[2];
// without one, the indices match.
template <class T>
void CopyChannel(StrideIterator<T> source, const int* sourceIndex, unsigned count, unsigned capacity,
                 dynamic_array<T>& out) {
    out.clear();
    if (source.IsNull()) return;
    out.resize_initialized(std::max(capacity, count));
    for (unsigned i = 0; i < count; ++i) out[i] = source[static_cast<size_t>(sourceIndex ? sourceIndex[i] : int(i))];
}

// A missing channel counts as equal, so it cannot make a seam. The comparison is bitwise: 0.0 and
// -0.0 differ.
template <class T>
bool SameAt(StrideIterator<T> channel, int a, int b) {
    return channel.IsNull() || std::memcmp(&channel[size_t(a)], &channel[size_t(b)], sizeof(T)) == 0;
}

// An empty array means the channel is absent and must stay so. A parent outside the array leaves
// the slot as it was.
template <class T>
void CopyFromParent(dynamic_array<T>& values, size_t slot, size_t parent) {
    if (values.empty()) return;
    if (values.size() <= slot) values.resize_initialized(slot + 1);
    if (parent < values.size()) values[slot] = values[parent];
}

}  // namespace

// Out-of-range values are reported and replaced by the nearest bound: 1.5 gives 1, -0.1 gives 0.
float Cloth::ClampUnit(float value) const {
    if (value < 0) {
        ErrorStringObject(kNotBelowZero, this);
        return 0;
    }
    if (value > 1) {
        ErrorStringObject(kNotAboveOne, this);
        return 1;
    }
    return value;
}

// Testing for >= 0 sends NaN to the error branch too, so it becomes 0.
float Cloth::ClampNotNegative(float value) const {
    if (value >= 0) return value;
    ErrorStringObject(kNotBelowZero, this);
    return 0;
}

// 0 is the value used below the range, which the kit takes.
float Cloth::ClampPositive(float value) const {
    if (value > 0) return value;
    ErrorStringObject(kAboveZero, this);
    return 0;
}

// Checks the upper bound here and leaves the lower one to ClampPositive: 3 gives 1, 0.5 stays, and
// 0 is reported and stays 0.
float Cloth::ClampPositiveUnit(float value) const {
    if (value > 1) {
        ErrorStringObject(kNotAboveOne, this);
        return 1;
    }
    return ClampPositive(value);
}

Transform* Cloth::GetClothTransform() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? static_cast<Transform*>(gameObject->FindComponentOfExactClass(Transform::GetClassIDStatic()))
                      : nullptr;
}

// One generator with a fixed seed serves the cloths together, so what a cloth draws depends on how
// many draws came before it.
Random& Cloth::GetClothRandom() {
    static Random random(1);
    return random;
}

// The render pointers start at the simulation buffers, so GetMeshData can follow them before any
// mesh is set up.
Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_Vertices(kMemPhysics),
      m_Normals(kMemPhysics),
      m_Indices(kMemPhysics),
      m_ParentIndices(kMemPhysics),
      m_SeamMap(kMemPhysics),
      m_RenderVertexBuffer(kMemPhysics),
      m_RenderNormalBuffer(kMemPhysics),
      m_RenderIndexBuffer(kMemPhysics),
      m_UV0(kMemPhysics),
      m_UV1(kMemPhysics),
      m_Colors(kMemPhysics),
      m_Tangents(kMemPhysics),
      m_RenderVertices(&m_Vertices),
      m_RenderNormals(&m_Normals),
      m_RenderIndices(&m_Indices),
      m_FixedUpdateNode(this),
      m_FloatColors(kMemPhysics) {
    ResetSettings();
}

// The kit holds pointers into this object's buffers and counters, so its cloth must go before the
// members are destroyed.
Cloth::~Cloth() {
    Cloth::ReleaseKitCloth();
    m_FixedUpdateNode.Unlink();
}

void Cloth::RegisterClass() { RegisterClassOf<Cloth>(Behaviour::GetClassIDStatic(), "Cloth", true); }

// Changes members only; a live cloth gets the values when WakeAfterLoad runs them through the
// setters.
void Cloth::ResetSettings() {
    m_BendingStiffness = 0;
    m_StretchingStiffness = 1;
    m_Damping = 0;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = Vector3f(0, 0, 0);
    m_RandomAcceleration = Vector3f(0, 0, 0);
}

void Cloth::Reset() {
    Behaviour::Reset();
    ResetSettings();
}

// Feeding each member back through its setter clamps it and sends it to the live cloth, which
// covers values written to the members directly.
void Cloth::WakeAfterLoad(int mode) {
    if (m_KitCloth) {
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetExternalAcceleration(m_ExternalAcceleration);
        SetRandomAcceleration(m_RandomAcceleration);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Behaviour::WakeAfterLoad(mode);
    // Cleared first, so that a cloth made here does not take a stale pause.
    m_PauseCount = 0;
    // Inactive objects hold no kit cloth. A live one is kept and woken at the next FixedUpdate;
    // otherwise one is created.
    if (!IsActive()) {
        ReleaseKitCloth();
    } else if (m_KitCloth) {
        m_SettingsChanged = true;
    } else {
        Create();
    }
    // The count starts over, so a disabled cloth holds exactly one request, which a later
    // SetEnabled(true) takes back to 0.
    m_PauseCount = 0;
    if (!GetEnabled()) AddPauseRequest(true);
}

void Cloth::Deactivate(int mode) {
    Behaviour::Deactivate(mode);
    ReleaseKitCloth();
}

void Cloth::AddToManager() { GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, kExecutionOrder); }

void Cloth::RemoveFromManager() { GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode); }

// The early return keeps requests paired: disabling twice would otherwise add two, and a single
// enabling would leave the cloth paused.
void Cloth::SetEnabled(bool enabled) {
    if (enabled == GetEnabled()) return;
    Behaviour::SetEnabled(enabled);
    AddPauseRequest(!enabled);
}

// Disabled and hidden together count 2; becoming visible leaves 1 and the cloth stays paused, and
// enabling then reaches 0 and resumes it. The count moves even without a kit cloth, so that
// CreateKitCloth can apply it.
void Cloth::AddPauseRequest(bool add) {
    m_PauseCount += add ? 1 : -1;
    if (!m_KitCloth) return;
    if (m_PauseCount != 0) {
        PauseSimulation();
    } else {
        ResumeSimulation();
    }
}

void Cloth::SetRendererVisible(bool visible) {
    // A renderer only takes back a request it made: a first "visible" has none to remove.
    if (!visible) {
        AddPauseRequest(true);
    } else if (m_PauseCount != 0) {
        AddPauseRequest(false);
    }
}

// A cloth already asleep is not marked, so ResumeSimulation will not wake one that had come to
// rest by itself.
void Cloth::PauseSimulation() {
    if (!m_KitCloth || m_KitCloth->isSleeping()) return;
    m_PausedByThisCloth = true;
    m_KitCloth->putToSleep();
}

void Cloth::ResumeSimulation() {
    if (!m_PausedByThisCloth) return;
    m_PausedByThisCloth = false;
    WakeKitCloth();
}

void Cloth::WakeKitCloth() {
    if (m_KitCloth) m_KitCloth->wakeUp(kClothWakeCounter);
}

void Cloth::ReleaseKitCloth() {
    if (m_KitCloth) {
        // Fetched while the cloth still exists, but released after it, because the cloth uses the
        // mesh until then.
        NxClothMesh* mesh = m_KitCloth->getClothMesh();
        NxScene* scene = m_KitScene;
        scene->releaseCloth(*m_KitCloth);
        if (mesh) scene->getPhysicsSDK().releaseClothMesh(*mesh);
        m_KitCloth = nullptr;
        m_KitScene = nullptr;
        m_PausedByThisCloth = false;
    }
    // With the counts at 0, GetMeshData reports an empty mesh even though the buffers keep their
    // contents.
    m_NumVertices = m_NumVerticesFromKit = m_NumRenderVertices = 0;
    m_NumIndices = m_NumIndicesFromKit = m_NumRenderIndices = 0;
}

// Each component lies between minus and plus its setting, so 0 adds nothing. Separate statements
// fix the order of the draws from the shared generator.
Vector3f Cloth::DrawRandomAcceleration() {
    Random& random = GetClothRandom();
    Vector3f r;
    r.x = random.Range(-m_RandomAcceleration.x, m_RandomAcceleration.x);
    r.y = random.Range(-m_RandomAcceleration.y, m_RandomAcceleration.y);
    r.z = random.Range(-m_RandomAcceleration.z, m_RandomAcceleration.z);
    return r;
}

// The acceleration is sent every step because its random part is drawn anew. Several setting
// changes between steps cause one wake; while paused the flag is dropped, as ResumeSimulation
// wakes the cloth anyway.
void Cloth::FixedUpdate() {
    if (m_KitCloth) {
        m_KitCloth->setExternalAcceleration(ToNx(m_ExternalAcceleration + DrawRandomAcceleration()));
        if (m_SettingsChanged && !m_PausedByThisCloth) WakeKitCloth();
    }
    m_SettingsChanged = false;
}

// Reads the flags first so that the others survive: with flags 5, clearing flag 4 leaves 1.
void Cloth::SetKitFlag(NxU32 flag, bool value) {
    if (!m_KitCloth) return;
    NxU32 flags = m_KitCloth->getFlags();
    m_KitCloth->setFlags(value ? flags | flag : flags & ~flag);
}

// Compares after clamping, so passing 1.5 when 1 is stored is no change. At 0 the coefficient is
// not sent and the flag is switched off instead; above 0 the coefficient is in place before the
// flag goes on.
void Cloth::SetBendingStiffness(float value) {
    value = ClampUnit(value);
    if (value != m_BendingStiffness) m_SettingsChanged = true;
    m_BendingStiffness = value;
    if (!m_KitCloth) return;
    if (value > 0) m_KitCloth->setBendingStiffness(value);
    SetKitFlag(NX_CLF_BENDING, value > 0);
}

void Cloth::SetStretchingStiffness(float value) {
    value = ClampPositiveUnit(value);
    if (value != m_StretchingStiffness) m_SettingsChanged = true;
    m_StretchingStiffness = value;
    if (m_KitCloth) m_KitCloth->setStretchingStiffness(value);
}

void Cloth::SetDamping(float value) {
    value = ClampUnit(value);
    if (value != m_Damping) m_SettingsChanged = true;
    m_Damping = value;
    if (!m_KitCloth) return;
    if (value > 0) m_KitCloth->setDampingCoefficient(value);
    SetKitFlag(NX_CLF_DAMPING, value > 0);
}

// One setting drives both the collision and the self-collision thickness, as in FillClothDesc.
void Cloth::SetThickness(float value) {
    value = ClampPositive(value);
    if (value != m_Thickness) m_SettingsChanged = true;
    m_Thickness = value;
    if (!m_KitCloth) return;
    m_KitCloth->setThickness(value);
    m_KitCloth->setSelfCollisionThickness(value);
}

void Cloth::SetUseGravity(bool value) {
    if (value != m_UseGravity) m_SettingsChanged = true;
    m_UseGravity = value;
    SetKitFlag(NX_CLF_GRAVITY, value);
}

void Cloth::SetSelfCollision(bool value) {
    if (value != m_SelfCollision) m_SettingsChanged = true;
    m_SelfCollision = value;
    SetKitFlag(NX_CLF_SELFCOLLISION, value);
}

// Nothing is sent from here; FixedUpdate adds the random part and passes on the sum.
void Cloth::SetExternalAcceleration(const Vector3f& value) {
    if (value != m_ExternalAcceleration) m_SettingsChanged = true;
    m_ExternalAcceleration = value;
}

void Cloth::SetRandomAcceleration(const Vector3f& value) {
    if (value != m_RandomAcceleration) m_SettingsChanged = true;
    m_RandomAcceleration = value;
}

// Fills the simulation buffers from the welded mesh, with tearMultiplier times the room for
// vertices and indices that tearing adds. keepSeamMap keeps the map from mesh to welded vertices
// but skips the separate render buffers and the attribute copies. toWorld moves the vertices into
// world space. Returns false when there is no mesh or its data cannot be extracted.
bool Cloth::SetupMeshData(bool toWorld, bool keepSeamMap, int tearMultiplier) {
    Mesh* mesh = m_Mesh.Resolve();
    if (!mesh) return false;
    dynamic_array<int> remap(kMemPhysicsTemp);
    if (!CollisionMeshData::ExtractCollisionData(*mesh, m_Vertices, m_Indices, remap)) return false;
    const unsigned meshVertices = mesh->GetVertexCount();
    const unsigned welded = static_cast<unsigned>(m_Vertices.size());
    const unsigned simulationIndices = static_cast<unsigned>(m_Indices.size());
    const unsigned m = static_cast<unsigned>(std::max(tearMultiplier, 1));
    m_NumVertices = welded;
    m_NumIndices = simulationIndices;

    // Each welded vertex shows its first mesh vertex, whose normal and attributes fill the
    // welded buffers; a seam is a mesh vertex whose attributes differ from that one's.
    dynamic_array<int> firstOf(kMemPhysicsTemp);
    // Inverts remap, keeping the lowest mesh vertex: remap {0, 1, 0, 2} gives firstOf {0, 1, 3}.
    firstOf.resize_initialized(welded, -1);
    for (unsigned i = 0; i < meshVertices; ++i) {
        if (firstOf[size_t(remap[i])] < 0) firstOf[size_t(remap[i])] = int(i);
    }
    m_SeamMap.resize_uninitialized(meshVertices);
    for (unsigned i = 0; i < meshVertices; ++i) m_SeamMap[i] = static_cast<uint16_t>(remap[i]);
    bool seams = keepSeamMap;
    if (!keepSeamMap) {
        StrideIterator<Vector2f> uv0 = mesh->GetUVIterator(0), uv1 = mesh->GetUVIterator(1);
        StrideIterator<ColorRGBAByte> colors = mesh->GetColorIterator();
        // Normals and tangents are not compared, so vertices split by those alone make no seam.
        // The search stops at the first difference.
        for (unsigned i = 0; i < meshVertices && !seams; ++i) {
            int first = firstOf[size_t(remap[i])];
            seams = !SameAt(uv0, int(i), first) || !SameAt(uv1, int(i), first) || !SameAt(colors, int(i), first);
        }
        if (!seams) m_SeamMap.clear();
    }

    // 100 welded vertices with a multiplier of 2 give 200 slots; the first 100 keep their
    // positions and the rest are zeroed for the kit to fill.
    const unsigned capacity = m * welded;
    m_Vertices.resize_initialized(capacity, Vector3f(0, 0, 0));
    m_Normals.resize_uninitialized(capacity);
    std::fill(m_Normals.begin(), m_Normals.end(), Vector3f(0, 0, 0));
    m_Indices.resize_initialized(size_t(m) * simulationIndices, 0);
    m_ParentIndices.clear();
    // Parents are needed only when there is room for torn vertices; FillClothDesc leaves out an
    // empty array.
    if (m >= 2) m_ParentIndices.resize_initialized(capacity, 0);

    const bool renderBuffers = seams && !keepSeamMap;
    unsigned renderCapacity = capacity;
    if (!renderBuffers) {
        m_RenderVertexBuffer.clear();
        m_RenderNormalBuffer.clear();
        m_RenderIndexBuffer.clear();
        m_RenderVertices = &m_Vertices;
        m_RenderNormals = &m_Normals;
        m_RenderIndices = &m_Indices;
        m_NumRenderVertices = welded;
        m_NumRenderIndices = simulationIndices;
    } else {
        dynamic_array<uint32_t> triangles(kMemPhysicsTemp);
        mesh->GetTriangles(triangles);
        m_RenderIndexBuffer.resize_initialized(triangles.size() + size_t(m - 1) * simulationIndices, 0);
        for (size_t i = 0; i < triangles.size(); ++i) m_RenderIndexBuffer[i] = static_cast<uint16_t>(triangles[i]);
        // Each torn vertex adds one render vertex: 120 mesh vertices, 100 welded and a multiplier
        // of 2 give 220.
        renderCapacity = meshVertices + (m - 1) * welded;
        m_RenderVertexBuffer.resize_initialized(renderCapacity, Vector3f(0, 0, 0));
        m_RenderNormalBuffer.resize_initialized(renderCapacity, Vector3f(0, 0, 0));
        m_RenderVertices = &m_RenderVertexBuffer;
        m_RenderNormals = &m_RenderNormalBuffer;
        m_RenderIndices = &m_RenderIndexBuffer;
        m_NumRenderVertices = meshVertices;
        m_NumRenderIndices = static_cast<unsigned>(triangles.size());
    }

    StrideIterator<Vector3f> normals = mesh->GetNormalIterator();
    if (normals.IsNull()) {
        ErrorStringObject("Cloth simulation requires normals!", this);
    } else if (!m_SeamMap.empty()) {
        // Several mesh vertices can map to one welded vertex, and the last one written supplies
        // its normal. Without a map the first one does.
        for (unsigned i = 0; i < meshVertices; ++i) m_Normals[m_SeamMap[i]] = normals[i];
    } else {
        for (unsigned w = 0; w < welded; ++w) m_Normals[w] = normals[size_t(firstOf[w])];
    }

    if (!keepSeamMap) {
        // Welded buffers take their first mesh vertex's attributes; render buffers the mesh's own.
        const int* source = renderBuffers ? nullptr : firstOf.data();
        CopyChannel(mesh->GetUVIterator(0), source, m_NumRenderVertices, renderCapacity, m_UV0);
        CopyChannel(mesh->GetUVIterator(1), source, m_NumRenderVertices, renderCapacity, m_UV1);
        CopyChannel(mesh->GetColorIterator(), source, m_NumRenderVertices, renderCapacity, m_Colors);
        CopyChannel(mesh->GetTangentIterator(), source, m_NumRenderVertices, renderCapacity, m_Tangents);
    }

    Transform* transform = GetClothTransform();
    if (toWorld && transform) {
        Matrix4x4f matrix = transform->GetLocalToWorldMatrix();
        Quaternionf rotation = transform->GetRotation();
        for (unsigned i = 0; i < welded; ++i) m_Vertices[i] = matrix.MultiplyPoint3(m_Vertices[i]);
        if (!normals.IsNull()) {
            // Normals take the rotation alone, so the transform's position and scale do not alter
            // them.
            for (unsigned i = 0; i < welded; ++i) m_Normals[i] = rotation * m_Normals[i];
        }
        m_NumVerticesFromKit = welded;
    }
    return true;
}

// Cooks only the filled part of the buffers, not the spare slots: 36 indices make 12 triangles.
// The returned mesh belongs to this cloth and is freed by ReleaseKitCloth, or by CreateKitCloth if
// creation fails.
NxClothMesh* Cloth::CookClothMesh(bool tearable) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    NxClothMeshDesc desc;
    desc.numVertices = m_NumVertices;
    desc.numTriangles = m_NumIndices / 3;
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = m_Vertices.data();
    desc.triangles = m_Indices.data();
    desc.flags = NX_CLOTH_MESH_16_BIT_INDICES | (tearable ? NX_CLOTH_MESH_TEARABLE : 0);
    MemoryStream stream;
    if (!sdk || !NxCookClothMesh(desc, stream)) {
        ErrorStringObject("Failed cooking cloth", this);
        return nullptr;
    }
    return sdk->createClothMesh(stream);
}

// Hands the kit raw pointers to the member arrays and counters, so those arrays must not be
// resized while the cloth lives. The maximum counts are the full capacities, spare room included.
// Returns false if cooking failed, and the description must then not go to CreateKitCloth.
bool Cloth::FillClothDesc(NxClothDesc& desc, bool tearable) {
    NxMeshData& receive = desc.meshData;
    receive.verticesPosBegin = m_Vertices.data();
    receive.verticesPosByteStride = sizeof(Vector3f);
    receive.maxVertices = static_cast<NxU32>(m_Vertices.size());
    receive.numVerticesPtr = &m_NumVerticesFromKit;
    if (!m_Normals.empty()) {
        receive.verticesNormalBegin = m_Normals.data();
        receive.verticesNormalByteStride = sizeof(Vector3f);
    }
    receive.indicesBegin = m_Indices.data();
    receive.indicesByteStride = sizeof(uint16_t);
    receive.maxIndices = static_cast<NxU32>(m_Indices.size());
    receive.numIndicesPtr = &m_NumIndicesFromKit;
    receive.flags = NX_MDF_16_BIT_INDICES;
    if (!m_ParentIndices.empty()) {
        receive.parentIndicesBegin = m_ParentIndices.data();
        receive.parentIndicesByteStride = sizeof(uint16_t);
        receive.maxParentIndices = static_cast<NxU32>(m_ParentIndices.size());
        receive.numParentIndicesPtr = &m_NumParentIndicesFromKit;
    }
    GameObject* gameObject = GetGameObjectPtr();
    desc.collisionGroup = static_cast<NxCollisionGroup>(gameObject ? gameObject->GetLayer() : 0);
    desc.clothMesh = CookClothMesh(tearable);
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    auto set = [&desc](NxU32 flag, bool value) { desc.flags = value ? desc.flags | flag : desc.flags & ~flag; };
    set(NX_CLF_BENDING, m_BendingStiffness > 0);
    set(NX_CLF_DAMPING, m_Damping > 0);
    set(NX_CLF_GRAVITY, m_UseGravity);
    set(NX_CLF_SELFCOLLISION, m_SelfCollision);
    return desc.clothMesh != nullptr;
}

// Supplies the base values; FillClothDesc then replaces thickness, stiffness, damping, the
// collision group and the flags that have settings.
NxClothDesc Cloth::StartingClothDesc() {
    NxClothDesc desc;
    desc.thickness = 0.01f;
    desc.selfCollisionThickness = 0.2f;
    desc.density = 1;
    desc.bendingStiffness = 1;
    desc.stretchingStiffness = 1;
    desc.hardStretchLimitationFactor = 1;
    desc.dampingCoefficient = 0.5f;
    desc.friction = 0.5f;
    desc.pressure = 1;
    desc.tearFactor = 1.5f;
    desc.collisionResponseCoefficient = 0.2f;
    desc.attachmentResponseCoefficient = 0.2f;
    desc.attachmentTearFactor = 1.5f;
    desc.toFluidResponseCoefficient = 1;
    desc.fromFluidResponseCoefficient = 1;
    desc.minAdhereVelocity = 1;
    desc.solverIterations = 5;
    desc.hierarchicalSolverIterations = 2;
    desc.wakeUpCounter = kClothWakeCounter;
    desc.sleepLinearVelocity = -1;
    desc.collisionGroup = 0;
    desc.relativeGridSpacing = 0.25f;
    desc.flags = NX_CLF_GRAVITY;
    return desc;
}

// Needs a description with a cooked mesh. The scene is remembered because the cloth must be
// released through it. If no cloth is made, none can own the mesh, so it is released here.
bool Cloth::CreateKitCloth(NxScene* scene, const NxClothDesc& desc) {
    m_KitCloth = scene ? scene->createCloth(desc) : nullptr;
    if (m_KitCloth) {
        m_KitScene = scene;
        // A cloth rebuilt while paused (disabled or hidden) stays paused.
        if (m_PauseCount != 0) PauseSimulation();
        return true;
    }
    if (NxPhysicsSDK* sdk = GetPhysicsSDK()) sdk->releaseClothMesh(*desc.clothMesh);
    return false;
}

void Cloth::UpdateRenderBuffers() {
    const bool seamMap = m_RenderVertices == &m_RenderVertexBuffer;
    const unsigned kitVertices = std::min<unsigned>(m_NumVerticesFromKit, static_cast<unsigned>(m_Vertices.size()));
    if (kitVertices > m_NumVertices) {
        // Handles only vertices new since the last call: with 100 known and 103 reported, vertices
        // 100 to 102 are added. A seam map of 120 entries grows to 123.
        const unsigned torn = kitVertices - m_NumVertices;
        const size_t start = seamMap ? m_SeamMap.size() : m_NumVertices;
        for (unsigned j = 0; j < torn; ++j) {
            const size_t vertex = m_NumVertices + j;
            if (seamMap) m_SeamMap.push_back(static_cast<uint16_t>(vertex));
            const size_t parent = vertex < m_ParentIndices.size() ? m_ParentIndices[vertex] : vertex;
            CopyFromParent(m_UV0, start + j, parent);
            CopyFromParent(m_UV1, start + j, parent);
            CopyFromParent(m_Colors, start + j, parent);
            CopyFromParent(m_Tangents, start + j, parent);
        }
        m_NumVertices = kitVertices;
        m_NumRenderVertices += torn;
    }
    if (seamMap) {
        if (m_RenderVertexBuffer.size() < m_SeamMap.size()) {
            m_RenderVertexBuffer.resize_initialized(m_SeamMap.size(), Vector3f(0, 0, 0));
            m_RenderNormalBuffer.resize_initialized(m_SeamMap.size(), Vector3f(0, 0, 0));
        }
        // Copies through the map on each call: render vertices 3 and 7 that both map to 2 move
        // together, yet keep their own UVs.
        for (size_t i = 0; i < m_SeamMap.size(); ++i) {
            m_RenderVertexBuffer[i] = m_Vertices[m_SeamMap[i]];
            m_RenderNormalBuffer[i] = m_Normals[m_SeamMap[i]];
        }
    }
    if (m_NumIndicesFromKit > m_NumIndices) {
        // Render indices of a seam-split mesh stay the mesh's own triangles, so their count
        // stays a multiple of 3; the kit's new indices only count as processed.
        if (!seamMap) m_NumRenderIndices = m_NumIndicesFromKit;
        m_NumIndices = m_NumIndicesFromKit;
    }
}

// Fills one cached struct that the next call overwrites. Its pointers lead into member arrays and
// hold only until those are resized; the float colors are rebuilt each time.
const ClothMeshData& Cloth::GetMeshData() const {
    ClothMeshData& data = m_MeshData;
    const int count = static_cast<int>(m_NumRenderVertices);
    // Channels are sized to capacity, so the count is cut to the vertices in use: 200 slots with
    // 100 vertices report 100. A missing channel reports 0 and a null pointer.
    auto channelCount = [count](size_t size) { return size == 0 ? 0 : std::min(count, static_cast<int>(size)); };
    data.vertexCount = count;
    data.positions = m_RenderVertices->data();
    data.normals = m_RenderNormals->data();
    data.uv0 = m_UV0.empty() ? nullptr : m_UV0.data();
    data.uv0Count = channelCount(m_UV0.size());
    data.uv1 = m_UV1.empty() ? nullptr : m_UV1.data();
    data.uv1Count = channelCount(m_UV1.size());
    data.tangents = m_Tangents.empty() ? nullptr : m_Tangents.data();
    data.tangentCount = channelCount(m_Tangents.size());
    m_FloatColors.resize_uninitialized(static_cast<size_t>(channelCount(m_Colors.size())));
    for (size_t i = 0; i < m_FloatColors.size(); ++i) m_FloatColors[i] = ColorRGBAFloat(m_Colors[i]);
    data.colors = m_FloatColors.empty() ? nullptr : m_FloatColors.data();
    data.colorCount = static_cast<int>(m_FloatColors.size());
    data.indices = m_RenderIndices->data();
    data.indexCount = static_cast<int>(m_NumRenderIndices);
    return data;
}
