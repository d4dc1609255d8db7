/*
 * Draws a material over the renderers inside a frustum of its own. AddToManager files the
 * projector under a render queue; RenderRenderable then passes the current camera to Render, which
 * builds the matrices, puts the projector's planes in place of the camera's and culls the scene.
 * ProjectNode draws what the cull reports. A renderer therefore has to pass two tests, the
 * projector's frustum in the cull and the camera's in the callback, and ProjectorPass carries the
 * camera's parameters, the material and the matrices between them.
 */
#include "Runtime/Camera/Projector.h"

#include "External/lumeloom/Library/IntShader.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/Shader.h"

#include <algorithm>

IMPLEMENT_OBJECT_SERIALIZE(Projector)

namespace {

constexpr int kGeometryQueue = 2000;
constexpr int kAfterOpaqueQueue = 2501;
// Both the smallest near plane and the smallest gap between near and far of a perspective
// projection.
constexpr float kMinimumClip = 0.01f;

// A slot that is still -1 after the lookup is skipped by SetMatrix.
struct ProjectorMatrixSlots {
    int32_t projector = -1;
    int32_t distance = -1;
    int32_t clip = -1;
    ProjectorMatrixSlots() {
        FindBuiltinMatrixProperty("_Projector", &projector);
        FindBuiltinMatrixProperty("_ProjectorDistance", &distance);
        FindBuiltinMatrixProperty("_ProjectorClip", &clip);
    }
};

// The names are looked up once, when the first node is projected, and the slots are kept from then
// on.
const ProjectorMatrixSlots& MatrixSlots() {
    static ProjectorMatrixSlots slots;
    return slots;
}

struct ProjectorPass {
    Material* material;
    int passCount;
    Projector::Matrices matrices;
    SceneCullingParameters cameraParameters;
};

// A slot with no material, shader or runtime shader counts as not ignoring projectors, so it is
// still drawn.
bool IgnoresProjectors(const PPtr<Material>& slot) {
    Material* material = slot.Resolve();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    Lumeloom::IntShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr && runtime->GetIgnoreProjector();
}

void SetMatrix(BuiltinShaderParamValues& values, int32_t slot, const Matrix4x4f& matrix) {
    if (slot >= 0) values.SetMatrixParam(slot, matrix);
}

// Called by the scene cull for a node that passed the projector's own planes. The camera's planes
// and layer distances are tested here because Render overwrote them in the parameters it gave to
// the cull. Returns false when the camera rejects the node.
bool ProjectNode(void* userData, const SceneNode& node, const AABB& box) {
    ProjectorPass& pass = *static_cast<ProjectorPass*>(userData);
    if (!box.IntersectsFrustum(pass.cameraParameters.planes) ||
        IsLayerDistanceCulled(node.layer, box, pass.cameraParameters))
        return false;
    BaseRenderer& renderer = *node.renderer;
    const TransformInfo& info = renderer.GetCullData();
    GfxDevice& device = *CurrentGraphicsDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const ProjectorMatrixSlots& slots = MatrixSlots();
    // The pass matrices start from world space, so the renderer's world matrix goes on the right
    // to let them take local vertex positions.
    SetMatrix(values, slots.projector, pass.matrices.projector * info.worldMatrix);
    SetMatrix(values, slots.distance, pass.matrices.distance * info.worldMatrix);
    SetMatrix(values, slots.clip, pass.matrices.clip * info.worldMatrix);
    device.SetWorldMatrixAndType(info.worldMatrix, info.transformType);
    for (int p = 0; p < pass.passCount; ++p) {
        const Lumeloom::VertexChannelBinding* channels = pass.material->SetPass(p);
        if (channels == nullptr) continue;
        for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot) {
            if (IgnoresProjectors(renderer.GetMaterial(slot))) continue;
            renderer.Render(renderer.GetSubsetIndex(slot), *channels);
        }
    }
    return true;
}

Matrix4x4f Scale(float x, float y, float z) {
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(x, y, z));
    return matrix;
}

Matrix4x4f Translate(float x, float y, float z) {
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, y, z));
    return matrix;
}

// Identity with the first row (0, 0, 1, 0): x receives the depth.
Matrix4x4f DepthToX() {
    Matrix4x4f matrix;
    matrix.Get(0, 0) = 0.0f;
    matrix.Get(0, 2) = 1.0f;
    return matrix;
}

}  // namespace

Projector::Projector(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

// The manager was handed a raw pointer to this object, so it must be taken out before the memory
// goes away.
Projector::~Projector() { RemoveFromManager(); }

void Projector::RegisterClass() { RegisterClassOf<Projector>(Behaviour::GetClassIDStatic(), "Projector", false); }

void Projector::InitializeClass() {
    TransferNameConversions::Register("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    TransferNameConversions::Register("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

void Projector::Reset() {
    Behaviour::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers.m_Bits = 0;
}

// Queues other than 2000 pass through unchanged: 3000 stays 3000, while 2000 becomes 2501.
int Projector::GetRenderQueue() {
    Material* material = m_Material.Resolve();
    if (material == nullptr) return kAfterOpaqueQueue;
    const int queue = material->GetRenderQueue();
    return queue == kGeometryQueue ? kAfterOpaqueQueue : queue;
}

// m_AddedQueue doubles as the "registered" flag, so a second call does nothing. The queue is read
// only here: a later change of material or of its queue takes effect after RemoveFromManager and
// another AddToManager.
void Projector::AddToManager() {
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr || m_AddedQueue != -1) return;
    m_AddedQueue = GetRenderQueue();
    manager->AddRenderable(m_AddedQueue, this);
}

void Projector::RemoveFromManager() {
    if (m_AddedQueue == -1) return;
    // The flag is cleared even when the manager no longer exists, so a later AddToManager can
    // register again.
    if (RenderManager* manager = GetRenderManagerPtr()) manager->RemoveRenderable(this);
    m_AddedQueue = -1;
}

// Orthographic planes are returned untouched, so a zero or negative near plane is kept. For
// perspective, near 0 and far 0 become 0.01 and 0.02.
void Projector::GetClipRange(float& nearClip, float& farClip) const {
    nearClip = m_NearClipPlane;
    farClip = m_FarClipPlane;
    if (m_Orthographic) return;
    nearClip = std::max(nearClip, kMinimumClip);
    // Uses the near plane raised just above, which keeps far beyond near and the range above zero.
    farClip = std::max(farClip, nearClip + kMinimumClip);
}

Matrix4x4f Projector::GetProjectionMatrix() const {
    float nearClip = 0.0f, farClip = 0.0f;
    GetClipRange(nearClip, farClip);
    Matrix4x4f projection;
    if (m_Orthographic) {
        // The orthographic size is half the height: size 10 with aspect 2 gives a box 40 wide and
        // 20 high.
        const float halfWidth = m_OrthographicSize * m_AspectRatio;
        projection.SetOrtho(-halfWidth, halfWidth, -m_OrthographicSize, m_OrthographicSize, nearClip, farClip);
    } else {
        projection.SetPerspective(m_FieldOfView, m_AspectRatio, nearClip, farClip);
    }
    return projection;
}

Projector::Matrices Projector::CalculateMatrices() {
    float nearClip = 0.0f, farClip = 0.0f;
    GetClipRange(nearClip, farClip);
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(
                                                       Transform::GetClassIDStatic()))
                                                 : nullptr;
    // Without a transform the identity is used, which places the projector at the world origin.
    const Matrix4x4f worldToProjector = transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f();
    const Matrix4x4f projection = GetProjectionMatrix();
    // Depth in projector space grows along +z, as the distance and clip matrices use it; the
    // projection expects it along -z.
    const Matrix4x4f flip = Scale(1, 1, -1);
    Matrices matrices;
    // Read from right to left: into projector space, halve x and y, flip z, project, then add 0.5.
    // The translation is scaled by w, so after the divide a projected x of -1..1 ends up as 0..1
    // in perspective too.
    matrices.projector = Translate(0.5f, 0.5f, 0) * projection * flip * Scale(0.5f, 0.5f, 1) * worldToProjector;
    const float inverseFar = 1.0f / farClip;
    // Depth over far, placed in x: with far 100, a point 25 units ahead gives 0.25.
    matrices.distance = DepthToX() * Scale(inverseFar, inverseFar, inverseFar) * worldToProjector;
    const float inverseRange = 1.0f / (farClip - nearClip);
    // Depth from 0 at near to 1 at far, placed in x: with near 0.1 and far 100, a depth of 50.05
    // gives 49.95 / 99.9 = 0.5.
    matrices.clip = DepthToX() * Scale(inverseRange, inverseRange, inverseRange) *
                    Translate(-nearClip, -nearClip, -nearClip) * worldToProjector;
    // Leaves out the halving and the 0.5 shift of the projector matrix, because plane extraction
    // needs the full clip volume.
    matrices.frustum = projection * flip * worldToProjector;
    return matrices;
}

void Projector::RenderRenderable(int) {
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera != nullptr) Render(*camera);
}

void Projector::Render(Camera& camera) {
    Material* material = m_Material.Resolve();
    GameObject* gameObject = GetGameObjectPtr();
    Orvex::Scene* scene = Orvex::GetScenePtr();
    if (material == nullptr || gameObject == nullptr || scene == nullptr || !IsGfxDevice()) return;
    // The projector's own layer must be visible to the camera; this is separate from the layers it
    // projects onto.
    if ((camera.GetCullingMask() & (1u << (gameObject->GetLayer() & 31u))) == 0) return;
    ProjectorPass pass;
    pass.material = material;
    pass.passCount = material->GetPassCount();
    pass.matrices = CalculateMatrices();
    SceneCullingParameters parameters;
    camera.CalculateCullingParameters(parameters);
    // Copied before the planes and layer settings below are overwritten; ProjectNode needs the
    // camera's values.
    pass.cameraParameters = parameters;
    GfxDevice& device = *CurrentGraphicsDevice();
    // ProjectNode sets a world matrix for each node it draws, so the device's matrices are saved
    // here and put back after the cull.
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f world = device.GetWorldMatrix();
    ExtractFrustumPlanesFromMatrix(pass.matrices.frustum, parameters.planes);
    // Inverted because set bits name the layers to leave out: 0x100 drops layer 8, and 0 drops
    // none.
    parameters.cullingMask = ~m_IgnoreLayers.m_Bits;
    parameters.layerCullMode = 0;
    // The callback gets a pointer to the local pass, so its calls have to be finished when Cull
    // returns.
    scene->Cull(parameters, ProjectNode, &pass, &camera.GetIntermediateRenderers());
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}
