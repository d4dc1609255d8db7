/*
 * Sorts a terrain's trees by distance for a camera and queues them as bent meshes or billboards,
 * with a second pass for trees that only cast shadows. Render sets the distance limits in m_Walk,
 * lets CollectTrees fill its lists from the cell partition, moves surplus meshes to the billboards
 * and then queues what is left. RenderShadowCasters reuses the same walk, overwriting its mesh
 * list and billboard start. m_PropertyBlock is shared scratch space, filled anew before tree
 * meshes are queued, so the order of clearing, filling and queueing matters. A renderer without a
 * database is inert, and its public drawing and tree-changing methods return at once.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/PerlinNoise.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Utilities/LogAssert.h"


#include <External/lumeloom/Library/PropertySheet.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kPi = 3.14159265358979f;

int32_t PropertyID(const char* name) { return Lumeloom::ShaderPropertyName::Create(name); }

// The position x is clamped first, so callers may pass values outside 0 to 1. From 0 to 1, x =
// 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.156.
float SmoothStep(float from, float to, float x) {
    x = std::min(std::max(x, 0.0f), 1.0f);
    return from + (to - from) * (3 * x * x - 2 * x * x * x);
}

// Null when the component has no game object or that has no transform; callers then fall back on
// the origin or on the +z direction.
Transform* TransformOf(Component& component) {
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
               : nullptr;
}

// Divides by the w of the transformed point, which a projection's inverse needs. A w of almost
// zero leaves the point undivided instead of dividing by zero.
Vector3f Unproject(const Matrix4x4f& m, const Vector3f& v) {
    const Vector3f p = m.MultiplyPoint3(v);
    const float w = m.Get(3, 0) * v.x + m.Get(3, 1) * v.y + m.Get(3, 2) * v.z + m.Get(3, 3);
    return std::fabs(w) > 1e-12f ? p / w : p;
}

// A tree stands on its foot at its instance's width and height: the prototype's shaders need
// not know the terrain engine's scale to draw it at its size.
Matrix4x4f TreeMatrix(const Vector3f& foot, float widthScale, float heightScale) {
    Matrix4x4f matrix;
    matrix.SetTRS(foot, Quaternionf::identity(), Vector3f(widthScale, heightScale, widthScale));
    return matrix;
}

// The names of the four tree-light slots, looked up once.
struct TreeLightNames {
    int32_t directions[4];
    int32_t colors[4];
    TreeLightNames() {
        for (int i = 0; i < 4; ++i) {
            const std::string slot = std::to_string(i);
            directions[i] = Lumeloom::ShaderPropertyName::Create(("_TerrainTreeLightDirections" + slot).c_str());
            colors[i] = Lumeloom::ShaderPropertyName::Create(("_TerrainTreeLightColors" + slot).c_str());
        }
    }
};

void SetGlobalVector(Lumeloom::PropertySheet& globals, int32_t name, const Vector4f& value) {
    globals.SetVector(name, value.x, value.y, value.z, value.w);
}

// The distances are squared, which leaves the order the same. The front of a sorted list is
// therefore the farthest tree, which is where both passes cut off their surplus.
bool ByDecreasingDistance(const TreeInstance& a, const TreeInstance& b) {
    return a.temporaryDistance > b.temporaryDistance;
}

}  // namespace

// Adds two rotations: a noisy sway scaled by the wind's turbulence (w) and a steady lean scaled by
// its horizontal strength. Both grow with bend, so a bend of 0 keeps the tree upright.
TreeBend ComputeTreeBendMatrix(const AABB& box, float bend, float time) {
    TreeBend result;
    result.wind = WindManager::Get().ComputeWindForce(box);
    // Horizontal and at right angles to the wind, so turning about it tips the tree along the
    // wind. Wind x 3 and z 4 give (4, 0, -3) with length 5.
    Vector3f axis(result.wind.z, 0, -result.wind.x);
    float length = Magnitude(axis);
    if (length <= 1e-5f) {
        // In a calm the axis is too short to divide by its length. Any usable axis will do,
        // because the zero length makes the lean angle zero.
        axis = Vector3f(axis.x, 0, 1);
        length = 0;
    } else {
        axis = axis / length;
    }
    const Vector3f& c = box.GetCenter();
    // The box centre feeds the noise, so trees at different places sway out of step with one
    // another.
    const float nx = 0.7f * PerlinNoiseNormalized(c.x * 0.22f - time * 4.7f, c.x * 9.005f);
    const float nz = 0.5f * PerlinNoiseNormalized(c.z * 0.22f - time * 4.3f, c.z * 9.005f);
    const float b = bend * kPi / 180.0f * result.wind.w;
    const Quaternionf q1 = EulerToQuaternion(Vector3f(nx * b, 0, nz * b));
    // Seven degrees for each unit of bend and wind strength: bend 0.5 in a wind of length 5 leans
    // 17.5 degrees.
    const Quaternionf q2 = AxisAngleToQuaternion(Normalize(axis), bend * 7.0f * kPi / 180.0f * length);
    QuaternionToMatrix(q2 * q1, result.matrix);
    return result;
}

// Without any prototype material the constructor stops before storing the database, which leaves
// the renderer inert. Otherwise it keeps pointers to the database and its render data, so the
// database must outlive the renderer or its Cleanup.
TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& terrainSize, const Vector3f& position,
                           int lightmapIndex)
    : m_LightmapIndex(lightmapIndex) {
    bool anyMaterial = false;
    for (const auto& record : database.GetRenderData()) anyMaterial |= !record->materials.empty();
    if (!anyMaterial) return;
    m_Database = &database;
    m_Space.renderData = &database.GetRenderData();
    m_Space.position = position;
    m_Space.size = terrainSize;
    m_Imposters = std::make_unique<ImposterRenderTexture>(database);
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->LookupShader("Hidden/TerrainEngine/BillboardTree") : nullptr;
    if (shader == nullptr) ErrorString("Unable to find Hidden/TerrainEngine/BillboardTree shader");
    // One stored unparsed is parsed now, or kept for its parse once the device exists.
    else shader->EnsureParsed();
    m_BillboardMaterial = Material::CreateForShader(shader, 13);
    if (m_BillboardMaterial->HasProperty(PropertyID("_MainTex")))
        m_BillboardMaterial->SetTexture(PropertyID("_MainTex"), m_Imposters->GetTexture());
    // With no instances yet there is no partition; the first InjectTree or ReloadTrees builds it.
    if (!database.GetInstances().empty() && !database.GetTreePrototypes().empty()) CreatePartition();
}

TreeRenderer::~TreeRenderer() { Cleanup(); }

// Leaves the renderer inert. It may run twice, as it does when the destructor follows an explicit
// call, because each pointer is cleared once its object is gone.
void TreeRenderer::Cleanup() {
    // Cell meshes go with their cells.
    m_Walk.billboardCells.clear();
    if (m_LooseBillboardMesh != nullptr) DeleteObjectNow(m_LooseBillboardMesh);
    m_LooseBillboardMesh = nullptr;
    if (m_BillboardMaterial != nullptr) DeleteObjectNow(m_BillboardMaterial);
    m_BillboardMaterial = nullptr;
    m_Imposters.reset();
    m_Root.reset();
    m_Database = nullptr;
}

void TreeRenderer::InvalidateImposters() {
    // An inert or cleaned-up renderer has no imposters, so the call then does nothing.
    if (m_Imposters) m_Imposters->Invalidate();
}

void TreeRenderer::CreateImposters() {
    m_Imposters = std::make_unique<ImposterRenderTexture>(*m_Database);
    // The material must be pointed at the new object's texture, or it would go on referring to
    // that of the replaced one.
    m_BillboardMaterial->SetTexture(PropertyID("_MainTex"), m_Imposters->GetTexture());
}

// Clears the block, so anything else the billboards need, such as the tree lights, has to be added
// afterwards. It reads m_Walk.sqrTreeDistance, which Render must have set before.
void TreeRenderer::UpdateBillboardCameraParams(Camera& camera) {
    if (!m_Imposters || !m_Imposters->IsSupported()) return;
    m_PropertyBlock.Clear();
    const Matrix4x4f& m = m_Imposters->GetCameraToWorld();
    const Vector2f params = m_Imposters->GetBillboardParams();
    Transform* transform = TransformOf(camera);
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    // Columns 0, 1 and 2 of the imposter camera's matrix are its right, up and front axes. The
    // spare w components of the up and position vectors carry the two billboard parameters.
    m_PropertyBlock.AddPropertyVector(PropertyID("_TreeBillboardCameraRight"), Vector4f(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), 0));
    m_PropertyBlock.AddPropertyVector(PropertyID("_TreeBillboardCameraUp"), Vector4f(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), params.y));
    m_PropertyBlock.AddPropertyVector(PropertyID("_TreeBillboardCameraFront"), Vector4f(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), 0));
    m_PropertyBlock.AddPropertyVector(PropertyID("_TreeBillboardCameraPos"), Vector4f(position, params.x));
    m_PropertyBlock.AddPropertyVector(PropertyID("_TreeBillboardDistances"), Vector4f(m_Walk.sqrTreeDistance, 0, 0, 0));
}

// The identity matrix means the billboard vertices are taken as already placed in the world. The
// renderer gets m_PropertyBlock as it stands at the call.
void TreeRenderer::DrawBillboardMesh(Mesh& mesh, int layer, Camera& camera) {
    Matrix4x4f identity;
    identity.SetIdentity();
    auto* renderer = new IntermediateRenderer(identity, &mesh, PPtr<Material>(m_BillboardMaterial), layer, true, true, 0);
    renderer->SetPropertyBlock(m_PropertyBlock);
    IntermediateRenderer::AddToScene(renderer, &camera);
}

// Assigning m_Root destroys the old cells, so callers must first empty m_Walk.billboardCells,
// which holds raw pointers to them.
void TreeRenderer::CreatePartition() {
    m_Root = CreateTreeCellTree(m_Database->GetInstances(), m_Space, kTreeCellLeafLimit);
}

void TreeRenderer::InjectTree(const TreeInstance& instance) {
    if (IsInert()) return;
    // When the cells don't take the tree, or there are none, the partition is rebuilt from the
    // database. A tree not yet added there would be missing from the result.
    if (m_Root && InjectIntoTreeCell(*m_Root, instance, m_Space, kTreeCellLeafLimit)) return;
    // The old cells are gone with the old partition: none may stay listed as drawn.
    m_Walk.billboardCells.clear();
    CreatePartition();
}

// Fills both the global properties and this renderer's own copies, which
// AddTreeLightsToPropertyBlock hands to the trees. Null entries count as unused slots, and lights
// past the fourth are ignored.
void TreeRenderer::SetTreeLightProperties(Light* const* lights, int lightCount) {
    static const TreeLightNames names;
    const int used = lights != nullptr ? std::min(std::max(lightCount, 0), 4) : 0;
    Lumeloom::PropertySheet* globals = Lumeloom::g_GlobalProperties;
    for (int i = 0; i < 4; ++i) {
        Light* light = i < used ? lights[i] : nullptr;
        // An unused slot lights nothing; its direction stays as it was.
        m_TreeLightColors[i] = Vector4f(0, 0, 0, 0);
        if (light != nullptr) {
            Transform* transform = TransformOf(*light);
            const Vector3f d =
                transform != nullptr ? transform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
            // Negated, so the stored vector points from the tree towards the light.
            m_TreeLightDirections[i] = Vector4f(-d.x, -d.y, -d.z, 0);
            const ColorRGBAFloat& color = light->GetColor();
            const float intensity = light->GetIntensity();
            // Intensity is folded into the colour, alpha included: a channel of 0.5 at intensity 2
            // is stored as 1.
            m_TreeLightColors[i] =
                Vector4f(color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity);
            if (globals != nullptr) SetGlobalVector(*globals, names.directions[i], m_TreeLightDirections[i]);
        }
        if (globals != nullptr) SetGlobalVector(*globals, names.colors[i], m_TreeLightColors[i]);
    }
}

// Must follow the block's Clear and, within a frame, SetTreeLightProperties; otherwise the values
// are those of an earlier render.
void TreeRenderer::AddTreeLightsToPropertyBlock() {
    static const TreeLightNames names;
    for (int i = 0; i < 4; ++i) {
        m_PropertyBlock.AddPropertyVector(names.directions[i], m_TreeLightDirections[i]);
        m_PropertyBlock.AddPropertyVector(names.colors[i], m_TreeLightColors[i]);
    }
}

// The cell list is emptied before the partition goes, since it points into it. With no instances
// left m_Root stays null, and both render passes then return early.
void TreeRenderer::ReloadTrees() {
    if (IsInert()) return;
    m_Walk.billboardCells.clear();
    m_Root.reset();
    if (!m_Database->GetInstances().empty()) CreatePartition();
}

void TreeRenderer::Render(Camera& camera, Light* const* lights, int lightCount, float billboardStart,
                          float treeDistance, float crossFadeLength, int maximumMeshTrees, int layer) {
    if (IsInert() || !m_Root) return;
    // Allowed from here to the end of the method, so the support test below and the imposter
    // update both run under it. The early return above comes before it and can't leave it switched
    // on.
    RenderTexture::SetTemporarilyAllowed(true);
    const bool supported = RenderTexture::IsEnabled() && GetDeviceCaps().hasRenderToTexture;
    // Support may have changed since the imposters were made. They are replaced before the next
    // line takes a pointer into them, which would otherwise dangle.
    if (supported != m_Imposters->IsSupported()) CreateImposters();
    m_Walk.rectangles = &m_Imposters->GetRectangles();
    float a = billboardStart, b = treeDistance, c = crossFadeLength;
    // Without imposters the tree distance shrinks to the billboard start and there is no
    // cross-fade band.
    if (!supported) {
        b = a;
        c = 0;
    }
    // Keeps start <= start + fade <= tree distance. Start 50, distance 200 and fade 20 give
    // squared limits of 2500, 4900 and 40000; a start of 190 cuts the fade to 10, and a negative
    // fade counts as 0.
    a = std::min(a, b);
    c = c < 0 ? 0 : std::min(c, b - a);
    m_Walk.sqrTreeDistance = b * b;
    m_Walk.sqrBillboardStart = a * a;
    m_CrossFadeLength = c;
    m_Walk.sqrCrossFadeEnd = (a + c) * (a + c);

    Transform* cameraTransform = TransformOf(camera);
    const Vector3f position = cameraTransform != nullptr ? cameraTransform->GetPosition() : Vector3f(0, 0, 0);
    const Vector3f forward =
        cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    Plane planes[6];
    ExtractFrustumPlanesFromMatrix(camera.GetWorldToClipMatrix(), planes);

    // Marks the cells drawn last time as candidates for release. The walk has to move a cell off
    // -1 when it lists it again, or the loop after it would destroy a mesh that is about to be
    // drawn.
    for (TreeCell* cell : m_Walk.billboardCells) {
        if (cell->meshState == 1) cell->meshState = -1;
    }
    // The old list is kept aside for that release while the walk fills an empty one.
    std::vector<TreeCell*> previous;
    previous.swap(m_Walk.billboardCells);
    m_Walk.meshTrees.clear();
    m_Walk.looseBillboards.clear();
    CollectTrees(*m_Root, planes, m_Walk, m_Space, position);
    for (TreeCell* cell : previous) {
        if (cell->meshState == -1) {
            cell->DestroyBillboardMesh();
            cell->meshState = 0;
        }
    }

    std::vector<TreeInstance>& meshTrees = m_Walk.meshTrees;
    std::stable_sort(meshTrees.begin(), meshTrees.end(), ByDecreasingDistance);
    // A negative limit counts as 0, which turns all mesh trees into billboards.
    const size_t maximum = static_cast<size_t>(std::max(maximumMeshTrees, 0));
    if (meshTrees.size() > maximum) {
        // The farthest trees lead the sorted list, so they are the ones moved: with 120 trees and
        // a limit of 100, the first 20 become loose billboards and the nearest 100 stay meshes.
        const size_t surplus = meshTrees.size() - maximum;
        m_Walk.looseBillboards.insert(m_Walk.looseBillboards.end(), meshTrees.begin(),
                                      meshTrees.begin() + static_cast<std::ptrdiff_t>(surplus));
        meshTrees.erase(meshTrees.begin(), meshTrees.begin() + static_cast<std::ptrdiff_t>(surplus));
    }
    // Sorted after the surplus has joined, so that the combined list runs from back to front.
    std::stable_sort(m_Walk.looseBillboards.begin(), m_Walk.looseBillboards.end(), ByDecreasingDistance);

    // Lights and ambient are set before the imposter update, so that it runs with this call's
    // values and not those of another terrain or camera.
    SetTreeLightProperties(lights, lightCount);
    if (RenderSettings* settings = GetRenderSettingsPtr()) settings->SetupAmbient();
    if (supported) m_Imposters->UpdateImposters(camera, layer);

    // Comes after the imposter update, so the matrix and parameters read here are the ones it
    // leaves behind. The lights are added next because this call clears the block.
    UpdateBillboardCameraParams(camera);
    if (supported) AddTreeLightsToPropertyBlock();
    for (TreeCell* cell : m_Walk.billboardCells) {
        if (cell->billboardMesh != nullptr) DrawBillboardMesh(*cell->billboardMesh, layer, camera);
    }
    if (supported && !m_Walk.looseBillboards.empty()) {
        // One mesh is created on first need and then rebuilt with each render that has loose
        // billboards, until Cleanup deletes it.
        if (m_LooseBillboardMesh == nullptr) {
            m_LooseBillboardMesh = CreateObjectAtRuntime<Mesh>(4);
            m_LooseBillboardMesh->SetHideFlags(4);
        }
        BuildTreeBillboardMesh(*m_LooseBillboardMesh, m_Walk.looseBillboards, m_Space, m_Imposters->GetRectangles(),
                               true);
        DrawBillboardMesh(*m_LooseBillboardMesh, layer, camera);
    }

    TimeManager* timeManager = GetTimeManagerPtr();
    const float time = timeManager != nullptr ? static_cast<float>(timeManager->GetTimeSinceLevelLoad()) : 0.0f;
    const float squashScale = supported ? m_Imposters->GetBillboardParams().y : 1.0f;
    // These draws clear and refill m_PropertyBlock, so they come after the billboards, which share
    // one filling of it.
    for (const TreeInstance& tree : meshTrees) DrawMeshTree(camera, tree, layer, time, squashScale, forward);
    RenderTexture::SetTemporarilyAllowed(false);
}

void TreeRenderer::RenderShadowCasters(Light& light, Camera& camera, float shadowDistance, int maximumMeshTrees,
                                       int layer) {
    if (IsInert() || !m_Root) return;
    // Replaces the value Render left, which DrawMeshTree and GetSqrBillboardStart read. The next
    // Render sets it again before use.
    m_Walk.sqrBillboardStart = shadowDistance * shadowDistance;
    Transform* cameraTransform = TransformOf(camera);
    const Vector3f position = cameraTransform != nullptr ? cameraTransform->GetPosition() : Vector3f(0, 0, 0);
    ShadowCullData cull;
    SetupShadowCullData(camera, position, cull);
    // The view cut at the given shadow distance, and its corners from the near plane out.
    const Vector3f forward =
        cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    Plane shadowPlanes[6];
    ExtractFrustumPlanesFromMatrix(camera.GetWorldToClipMatrix(), shadowPlanes);
    // Takes the place of the camera's far plane. The plane's value is the shadow distance minus
    // the depth along forward: at distance 40, a point at depth 30 gives 10 and lies inside, and
    // one at depth 50 gives -10.
    shadowPlanes[5] = Plane(-forward, Dot(forward, position) + shadowDistance);
    // The share of the view's depth that is kept: distance 150 with a far plane of 1000 gives
    // 0.15. It is capped at 1, so the corners stay within the camera's own view.
    const float farScale = cull.projectionFar > 0 ? std::min(shadowDistance / cull.projectionFar, 1.0f) : 1.0f;
    Vector3f corners[8];
    // The low two bits of i choose the corner's x and y: 0 is (-1, -1), 1 is (1, -1), 2 is (-1, 1)
    // and 3 is (1, 1). Corner i + 4 lies on the same view edge as corner i.
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1) != 0 ? 1.0f : -1.0f, y = (i & 2) != 0 ? 1.0f : -1.0f;
        const Vector3f nearCorner = Unproject(cull.clipToWorld, Vector3f(x, y, -1));
        const Vector3f farCorner = Unproject(cull.clipToWorld, Vector3f(x, y, 1));
        corners[i] = nearCorner;
        corners[i + 4] = nearCorner + (farCorner - nearCorner) * farScale;
    }
    const bool directional = light.GetType() == Light::kDirectional;
    Plane casterPlanes[10];
    // One argument serves both kinds of light: a direction for a directional light, a position for
    // the others.
    const int count = CalculateShadowCasterPlanes(shadowPlanes, corners, directional,
                                                  directional ? light.GetWorldForward() : light.GetWorldPosition(),
                                                  casterPlanes);
    const std::vector<Plane> volume(casterPlanes, casterPlanes + count);
    m_Walk.meshTrees.clear();
    Plane view[6];
    // Extracted again because the far plane in shadowPlanes was replaced; the walk needs the uncut
    // view as well as the caster volume.
    ExtractFrustumPlanesFromMatrix(camera.GetWorldToClipMatrix(), view);
    CollectShadowCasterTrees(*m_Root, volume, view, m_Walk, m_Space, position);
    const size_t maximum = static_cast<size_t>(std::max(maximumMeshTrees, 0));
    // Keeps the nearest trees. Unlike in Render, the surplus is dropped, and the list is sorted
    // only when something has to go.
    if (m_Walk.meshTrees.size() > maximum) {
        std::stable_sort(m_Walk.meshTrees.begin(), m_Walk.meshTrees.end(), ByDecreasingDistance);
        m_Walk.meshTrees.erase(m_Walk.meshTrees.begin(),
                               m_Walk.meshTrees.begin() + static_cast<std::ptrdiff_t>(m_Walk.meshTrees.size() - maximum));
    }
    UpdateBillboardCameraParams(camera);
    TimeManager* timeManager = GetTimeManagerPtr();
    const float time = timeManager != nullptr ? static_cast<float>(timeManager->GetTimeSinceLevelLoad()) : 0.0f;
    for (const TreeInstance& tree : m_Walk.meshTrees) DrawShadowCaster(camera, tree, layer, time);
}

// Uses the same box and wind as DrawMeshTree but the full bend, since no cross-fade applies here.
// The tree's index must be valid for the render data, as it is used unchecked.
void TreeRenderer::DrawShadowCaster(Camera& camera, const TreeInstance& tree, int layer, float time) {
    const TreePrototypeRenderData& record = *(*m_Space.renderData)[static_cast<size_t>(tree.index)];
    Mesh* mesh = record.mesh.Resolve();
    if (mesh == nullptr) return;
    const Vector3f p = m_Space.WorldPosition(tree);
    const float w = tree.widthScale, h = tree.heightScale;
    const Vector3f& ext = record.bounds.GetExtent();
    const TreeBend bend =
        ComputeTreeBendMatrix(AABB(p, Vector3f(w * ext.x, h * ext.y, w * ext.z)), record.bendFactor, time);
    const Matrix4x4f matrix = TreeMatrix(p, w, h);
    // A submesh needs a material: three submeshes with two materials draw two.
    const int subMeshes = std::min(static_cast<int>(mesh->GetSubMeshCount()), static_cast<int>(record.materials.size()));
    for (int s = 0; s < subMeshes; ++s) {
        m_PropertyBlock.Clear();
        m_PropertyBlock.AddPropertyMatrix(PropertyID("_TerrainEngineBendTree"), bend.matrix);
        // One fixed cutoff for casters; the prototype's own, which DrawMeshTree restores, is not
        // used here.
        m_PropertyBlock.AddPropertyFloat(PropertyID("_Cutoff"), 0.525f);
        m_PropertyBlock.AddPropertyVector(PropertyID("_Scale"), Vector4f(w, h, w, 1));
        m_PropertyBlock.AddPropertyVector(PropertyID("_SquashPlaneNormal"), Vector4f(0, 0, 0, 0));
        // An amount of 1 is what DrawMeshTree sends for a tree that has not begun to fade.
        m_PropertyBlock.AddPropertyFloat(PropertyID("_SquashAmount"), 1.0f);
        m_PropertyBlock.AddPropertyVector(PropertyID("_Wind"), bend.wind);
        DrawTreeSubmesh(*mesh, matrix, record.materials[static_cast<size_t>(s)], layer, camera, s, true);
    }
}

// Draws a near tree, flattened according to how far it is into the cross-fade band. It relies on
// the limits of the current Render and on a valid prototype index.
void TreeRenderer::DrawMeshTree(Camera& camera, const TreeInstance& tree, int layer, float time, float squashScale,
                                const Vector3f& forward) {
    const TreePrototypeRenderData& record = *(*m_Space.renderData)[static_cast<size_t>(tree.index)];
    Mesh* mesh = record.mesh.Resolve();
    if (mesh == nullptr) return;
    const Vector3f p = m_Space.WorldPosition(tree);
    const float d = std::sqrt(tree.temporaryDistance);
    const float c = m_CrossFadeLength;
    const float a = std::sqrt(m_Walk.sqrBillboardStart);
    // Runs from 1 at the billboard start to 0 at the end of the band. With start 50 and band 20,
    // distance 45 is clamped to 1, 60 gives 0.5, 65 gives 0.156 and 70 gives 0. A band of almost
    // no length skips the division.
    const float fade = std::fabs(c) < 1e-6f ? 1.0f : SmoothStep(0, 1, (a + c - d) / c);
    const bool opaque = fade >= 1.0f;
    // Never reaches zero: a fade of 0.5 gives 0.52, and the end of the band still keeps 0.04 of
    // the depth.
    const float squash = fade + (1 - fade) * 0.04f;
    const float w = tree.widthScale, h = tree.heightScale;
    const Vector3f& ext = record.bounds.GetExtent();
    // The bend shrinks with the fade, so the tree comes to rest as it reaches the end of the band.
    const TreeBend bend = ComputeTreeBendMatrix(AABB(p, Vector3f(w * ext.x, h * ext.y, w * ext.z)),
                                                fade * record.bendFactor, time);
    const Matrix4x4f matrix = TreeMatrix(p, w, h);
    // Both colours are bytes scaled to 0 to 1 and multiplied: 128 with 255 gives about 0.5, and
    // 128 with 128 about 0.25.
    const ColorRGBAFloat tint(tree.color.r / 255.0f * (tree.lightmapColor.r / 255.0f),
                              tree.color.g / 255.0f * (tree.lightmapColor.g / 255.0f),
                              tree.color.b / 255.0f * (tree.lightmapColor.b / 255.0f),
                              tree.color.a / 255.0f * (tree.lightmapColor.a / 255.0f));
    const int subMeshes = std::min(static_cast<int>(mesh->GetSubMeshCount()), static_cast<int>(record.materials.size()));
    for (int s = 0; s < subMeshes; ++s) {
        const size_t i = static_cast<size_t>(s);
        m_PropertyBlock.Clear();
        m_PropertyBlock.AddPropertyMatrix(PropertyID("_TerrainEngineBendTree"), bend.matrix);
        const ColorRGBAFloat own = i < record.originalMaterialColors.size() ? record.originalMaterialColors[i]
                                                                            : ColorRGBAFloat(1, 1, 1, 1);
        // The tint is multiplied into the colour saved by SetupMaterial, so the prototype's own
        // colour isn't lost when the block supplies _Color.
        m_PropertyBlock.AddPropertyVector(PropertyID("_Color"),
                                          Vector4f(own.r * tint.r, own.g * tint.g, own.b * tint.b, own.a * tint.a));
        const float halfOverCutoff = i < record.inverseAlphaCutoff.size() ? record.inverseAlphaCutoff[i] : 1.0f;
        // Undoes the stored form: a factor of 2 is a cutoff of 0.25, and the default factor of 1
        // is a cutoff of 0.5.
        m_PropertyBlock.AddPropertyFloat(PropertyID("_Cutoff"), 0.5f / halfOverCutoff);
        m_PropertyBlock.AddPropertyVector(PropertyID("_Scale"), Vector4f(w, h, w, 1));
        // The plane faces along the camera's view, and w holds half the scaled tree width: width 4
        // at scale 1.5 gives 3, before squashScale.
        m_PropertyBlock.AddPropertyVector(PropertyID("_SquashPlaneNormal"),
                                          Vector4f(forward, record.treeWidth * w / 2 * squashScale));
        m_PropertyBlock.AddPropertyFloat(PropertyID("_SquashAmount"), squash);
        m_PropertyBlock.AddPropertyVector(PropertyID("_Wind"), bend.wind);
        AddTreeLightsToPropertyBlock();
        // Once a tree has begun to fade it neither casts nor receives shadows.
        DrawTreeSubmesh(*mesh, matrix, record.materials[i], layer, camera, s, opaque);
    }
}

// The caller must have filled m_PropertyBlock for this submesh. One flag sets both casting and
// receiving of shadows.
void TreeRenderer::DrawTreeSubmesh(Mesh& mesh, const Matrix4x4f& matrix, Material* material, int layer,
                                   Camera& camera, int subMesh, bool castAndReceive) {
    // The matrix scales the mesh's bounds with the tree.
    auto* renderer = new IntermediateRenderer(matrix, &mesh, mesh.GetBounds(), PPtr<Material>(material), layer,
                                              castAndReceive, castAndReceive, subMesh);
    renderer->SetPropertyBlock(m_PropertyBlock);
    // Trees don't use the terrain's own index: -1 is passed on as it is, and any other value
    // becomes 254.
    renderer->SetLightmapIndex(m_LightmapIndex == -1 ? -1 : 254);
    IntermediateRenderer::AddToScene(renderer, &camera);
}
