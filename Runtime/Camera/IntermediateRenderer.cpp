/*
 * Builds renderers that draw one sub-mesh for a frame, and hands each to the list that will
 * destroy it. Both constructors end in Initialize, which links the renderer to its mesh, works out
 * its bounds and fills its own scene node. Memory comes from a shared pool through the class's
 * operator new and delete, so the plain delete in the lists gives blocks back there.
 */
#include "Runtime/Camera/IntermediateRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MeshDrawing.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace {

MemoryPool& Pool() {
    // Blocks are sized for this exact class; a derived class with more fields would ask for more
    // than one holds.
    static MemoryPool pool("IntermediateRenderer", sizeof(IntermediateRenderer), 64 * 1024, kMemRenderer);
    return pool;
}

}  // namespace

void* IntermediateRenderer::operator new(size_t size) {
    void* block = Pool().Allocate(size);
    // A plain operator new must not return null, because the constructor would then run on it.
    if (block == nullptr) AbortOnOutOfMemory();
    return block;
}

void IntermediateRenderer::operator delete(void* block) { Pool().Deallocate(block); }

size_t IntermediateRenderer::GetPoolChunkCount() { return Pool().GetChunkCount(); }

IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer,
                                           bool castShadows, bool receiveShadows, int subMeshIndex)
    : BaseRenderer(kRendererIntermediate), m_Material(material), m_Mesh(mesh), m_Layer(layer) {
    Initialize(matrix, nullptr, castShadows, receiveShadows, subMeshIndex);
}

IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                           PPtr<Material> material, int layer, bool castShadows,
                                           bool receiveShadows, int subMeshIndex)
    : BaseRenderer(kRendererIntermediate), m_Material(material), m_Mesh(mesh), m_Layer(layer) {
    Initialize(matrix, &localBounds, castShadows, receiveShadows, subMeshIndex);
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB* localBounds, bool castShadows,
                                      bool receiveShadows, int subMeshIndex) {
    // A negative layer would shift the layer mask by a negative amount.
    if (m_Layer < 0 || m_Layer >= 32) m_Layer = 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    if (m_Mesh != nullptr) {
        // Being on the mesh's user list is what gets OnMeshDeleted called, which clears m_Mesh;
        // Render relies on that.
        m_Mesh->AddIntermediateUser(*this);
        // With three sub-meshes, an index of 3 or -1 becomes 0.
        if (subMeshIndex < 0 || subMeshIndex >= m_Mesh->GetSubMeshCount()) subMeshIndex = 0;
    }
    m_SubMeshIndex = subMeshIndex;
    TransformInfo& info = m_TransformInfo;
    info.worldMatrix = matrix;
    float uniformScale = 1.0f;
    info.transformType = matrix.ComputeScaleKind(uniformScale, 1e-5f);
    // A zero scale keeps an inverse of 1 instead of dividing by zero; a scale of 2 gives 0.5.
    info.invScale = uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
    if (localBounds != nullptr) {
        info.localAABB = *localBounds;
    } else if (m_Mesh != nullptr) {
        info.localAABB = m_Mesh->GetBounds();
    } else {
        info.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    }
    // World bounds are computed just once: RefreshCachedTransform and OnMeshBoundsChanged do
    // nothing here.
    TransformAABB(info.localAABB, matrix, info.worldAABB);
    m_Node.renderer = this;
    m_Node.layer = m_Layer;
    m_Node.pvsIndex = -1;
    m_Node.intermediate = 1;
    OnBecameVisible();
    m_TransformDirty = m_BoundsDirty = false;
}

// The mesh link leaves the mesh's user list by itself.
IntermediateRenderer::~IntermediateRenderer() = default;

// Takes over the renderer in every case. With neither a camera nor a scene it is deleted at once,
// so callers must not use the pointer afterwards.
void IntermediateRenderer::AddToScene(IntermediateRenderer* renderer, Camera* camera) {
    if (camera != nullptr) {
        camera->GetIntermediateRenderers().Add(renderer);
        return;
    }
    if (Orvex::Scene* scene = Orvex::GetScenePtr()) {
        scene->GetFrameIntermediateRenderers().Add(renderer);
        return;
    }
    delete renderer;
}

void IntermediateRenderer::Render(int, const Lumeloom::VertexChannelBinding& channels) {
    if (m_Mesh == nullptr) return;
    GfxDevice& device = *CurrentGraphicsDevice();
    if (const MaterialPropertyBlock* properties = GetCustomProperties()) device.SetPerDrawProperties(*properties);
    MeshDrawing::DrawMesh(device, channels, *m_Mesh, m_SubMeshIndex);
}

void IntermediateRenderers::Delete(size_t start) {
    // Also keeps the resize below from growing the list with unset pointers. With five entries, a
    // start of 2 destroys indices 2 to 4.
    if (start >= m_Renderers.size()) return;
    for (size_t i = start; i < m_Renderers.size(); ++i) delete m_Renderers[i];
    m_Renderers.resize_uninitialized(start);
}
