/*
 * Renders the shadow map of one light for one camera and publishes the matrices, fade values and
 * keywords that shaders sample it with. SetupShadowCullData must capture the camera first.
 * RenderShadowMap then chooses splits and a map size, gathers casters into one shared list and
 * passes them to the spot, point or directional path. Each caster carries a bit mask, narrowed per
 * cascade or cube face, which RenderShadowCasters tests before drawing. The cull data is input and
 * output alike: splits, spheres and working planes are written back into it along the way.
 */
#include "Runtime/Camera/Shadows.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Geometry/Frustum.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Polygon.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();

// The first seven members are keyword indices, while projectionParams is a shader property id; it
// sits here so that it is looked up only once as well.
struct ShadowKeywordIndices {
    int off, depth, screen, cube, soft, splitSpheres, native;
    int32_t projectionParams;
};

const ShadowKeywordIndices& Keywords() {
    // Filled on the first call and reused afterwards. The initialisers follow the member order of
    // the struct, and since nearly all are plain ints, a reordering there would mix up keywords
    // without a compile error.
    static const ShadowKeywordIndices indices = {
        ShaderKeywordMap::GetOrAddKeyword("SHADOWS_OFF"),    ShaderKeywordMap::GetOrAddKeyword("SHADOWS_DEPTH"),
        ShaderKeywordMap::GetOrAddKeyword("SHADOWS_SCREEN"), ShaderKeywordMap::GetOrAddKeyword("SHADOWS_CUBE"),
        ShaderKeywordMap::GetOrAddKeyword("SHADOWS_SOFT"),   ShaderKeywordMap::GetOrAddKeyword("SHADOWS_SPLIT_SPHERES"),
        ShaderKeywordMap::GetOrAddKeyword("SHADOWS_NATIVE"),
        Lumeloom::ShaderPropertyName::CreateFromString("_ShadowProjectionParams")};
    return indices;
}

void SetBuiltinVector(const char* name, const Vector4f& value) {
    int32_t index = -1;
    // A name that the builtin table does not know is ignored, so index is used only after a
    // successful lookup.
    if (FindBuiltinVectorParam(name, &index)) CurrentGraphicsDevice()->GetBuiltinParamValues().SetVectorParam(index, value);
}

void SetBuiltinMatrix(const char* name, const Matrix4x4f& value) {
    int32_t index = -1;
    if (FindBuiltinMatrixProperty(name, &index)) CurrentGraphicsDevice()->GetBuiltinParamValues().SetMatrixParam(index, value);
}

void SetGlobalVector(int32_t id, const Vector4f& value) {
    if (Lumeloom::g_GlobalProperties != nullptr) Lumeloom::g_GlobalProperties->SetVector(id, value.x, value.y, value.z, value.w);
}

const QualitySetting* CurrentQuality() {
    QualitySettings* settings = GetQualitySettingsPtr();
    // Null when there are no quality settings, so each caller brings its own fallback value.
    return settings != nullptr ? &settings->GetCurrent() : nullptr;
}

// The value 1 selects the spherical mode throughout: the shadow sphere, the split-sphere keyword
// and the way cascades are fitted. Without settings the result is 0, the planar mode.
int QualityShadowProjection() {
    const QualitySetting* quality = CurrentQuality();
    return quality != nullptr ? quality->shadowProjection : 0;
}

// With column vectors b acts first, so a projection goes in as a and a view as b.
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b) {
    Matrix4x4f out;
    MultiplyMatrices4x4(&a, &b, &out);
    return out;
}

Matrix4x4f Inverse(const Matrix4x4f& m) {
    Matrix4x4f out;
    // A singular matrix yields identity, so callers always get defined values and need no failure
    // path.
    if (!m.InvertFull(out)) out.SetIdentity();
    return out;
}

// Maps clip space -1..1 to texture space 0..1 on x, y and z.
Matrix4x4f TextureBias() {
    Matrix4x4f bias;
    bias.SetIdentity();
    // The bottom row stays that of the identity, so this also works before a perspective divide:
    // 0.5 * x + 0.5 * w, divided by w, is 0.5 * (x / w) + 0.5.
    for (int i = 0; i < 3; ++i) {
        bias.Get(i, i) = 0.5f;
        bias.Get(i, 3) = 0.5f;
    }
    return bias;
}

// A view looking along forward from position, right-handed with z towards the viewer.
Matrix4x4f LookView(const Vector3f& position, const Vector3f& right, const Vector3f& up, const Vector3f& forward) {
    Matrix4x4f view;
    view.SetIdentity();
    // The third row is negated because the view looks down negative z: a point 5 units ahead of
    // position ends up at z = -5.
    const Vector3f rows[3] = {right, up, -forward};
    for (int row = 0; row < 3; ++row) {
        view.Get(row, 0) = rows[row].x;
        view.Get(row, 1) = rows[row].y;
        view.Get(row, 2) = rows[row].z;
        // Projecting the position on each axis and negating it moves the position itself to the
        // view's origin.
        view.Get(row, 3) = -Dot(rows[row], position);
    }
    return view;
}

bool CamerasShareMask(const Camera& camera, const Light& light) {
    return (camera.GetCullingMask() & light.GetCullingMask()) != 0;
}

// Corners of the camera frustum between two view distances.
void SliceCorners(const ShadowCullData& data, float nearDistance, float farDistance, Vector3f out[8]) {
    // View distances become fractions of the near-to-far range, because positions along the
    // frustum's straight side edges are linear in view distance. With planes at 1 and 101, a
    // distance of 26 is the fraction 0.25.
    Vector3f corners[8];
    GetFrustumCorners(data.clipToWorld, corners);
    const float range = data.projectionFar - data.projectionNear;
    // An empty range would divide by zero, so it falls back to the fractions 0 and 1, the whole
    // frustum.
    const float nearFraction = range > 0.0f ? (nearDistance - data.projectionNear) / range : 0.0f;
    const float farFraction = range > 0.0f ? (farDistance - data.projectionNear) / range : 1.0f;
    GetFrustumSlice(corners, nearFraction, farFraction, out);
}

// The frustum's twelve edges as the plane pair they separate and their corner pair.
struct FrustumEdge {
    int planeA, planeB, cornerA, cornerB;
};
// Planes are numbered left, right, bottom, top, near, far; corners 0 to 3 lie on the near plane
// and 4 to 7 behind them on the far plane. The first entry is thus the left-bottom edge from
// corner 0 to corner 4. The table breaks if either order changes.
const FrustumEdge kFrustumEdges[12] = {
    {0, 2, 0, 4}, {0, 3, 3, 7}, {1, 2, 1, 5}, {1, 3, 2, 6}, {0, 4, 0, 3}, {0, 5, 4, 7},
    {1, 4, 1, 2}, {1, 5, 5, 6}, {2, 4, 0, 1}, {2, 5, 4, 5}, {3, 4, 3, 2}, {3, 5, 7, 6},
};

// Handed to CullCasterCallback as its user data and alive only for one scene cull; the pointers
// are borrowed. The last two members are filled for spot lights alone, and only the spot case
// reads them.
struct CasterCullContext {
    const ShadowCullData* data;
    const Light* light;
    ShadowCasterList* out;
    bool excludeLightmapped;
    Plane lightFrustum[6];
    Matrix4x4f lightViewProjection;
};

bool WithinLayerDistance(const ShadowCullData& data, int layer, const AABB& box) {
    // The mask keeps the index within the 32 entries. A distance of zero means that the layer has
    // no limit of its own.
    const float distance = data.layerCullDistances[layer & 31];
    if (distance == 0.0f) return true;
    // Spherical mode measures to the box centre only, so a large box drops out once its centre is
    // past the limit, even if its near side is not.
    if (data.layerCullSpherical) return SqrMagnitude(box.GetCenter() - data.cameraPosition) <= distance * distance;
    // Works on a copy of the shadow far plane, keeping its normal and sliding it to the layer's
    // own distance.
    Plane farPlane = data.shadowCullPlanes[5];
    farPlane.distance = data.shadowFarOffset + distance;
    return box.IntersectsPlanes(&farPlane, 1);
}

// Appends the drawable parts first and then one caster that refers to them as the half-open range
// firstPart to endPart. The ranges are indices, so they stay valid when the parts array grows.
void AddCaster(ShadowCasterList& list, BaseRenderer& renderer, const AABB& box, bool extendsBounds) {
    const int firstPart = static_cast<int>(list.parts.size());
    for (int i = 0; i < renderer.GetMaterialCount(); ++i) {
        Material* material = renderer.GetMaterial(i).Resolve();
        // An empty material slot still casts a shadow, through the default material.
        if (material == nullptr) material = Material::GetDefaultMaterial();
        Shader* shader = material != nullptr ? material->GetShader() : nullptr;
        // A shader without a caster pass casts nothing; only that part is skipped, not the whole
        // renderer.
        if (shader == nullptr || shader->GetShadowCasterPass() == nullptr) continue;
        ShadowCasterPart part;
        part.subsetIndex = renderer.GetSubsetIndex(i);
        part.material = material;
        list.parts.push_back(part);
    }
    // With no usable part nothing was pushed either, so the list is unchanged and no caster with
    // an empty range ever enters it.
    if (static_cast<int>(list.parts.size()) == firstPart) return;
    ShadowCaster caster;
    caster.renderer = &renderer;
    caster.transform = renderer.GetCullData();
    caster.worldBounds = box;
    caster.firstPart = firstPart;
    caster.endPart = static_cast<int>(list.parts.size());
    // Bit 0 is the one that spot lights draw with. The directional and point paths overwrite the
    // mask before they draw.
    caster.splitMask = 1;
    list.casters.push_back(caster);
    if (extendsBounds) list.bounds.EncapsulateAABB(box);
}

// Called for each node that survives the scene cull. It applies the tests that depend on the
// light's type and returns true once a renderer has reached AddCaster, even if that found no part
// to add.
bool CullCasterCallback(void* userData, const SceneNode& node, const AABB& box) {
    CasterCullContext& context = *static_cast<CasterCullContext*>(userData);
    BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || !renderer->m_CastShadows) return false;
    if (context.excludeLightmapped && renderer->HasAnyLightmap()) return false;
    if (!WithinLayerDistance(*context.data, node.layer, box)) return false;
    const Light& light = *context.light;
    switch (light.GetType()) {
        case Light::kDirectional:
            // A caster outside the camera's shadow frustum can still throw a shadow into it, so it
            // is added regardless. Only casters that touch the frustum extend the bounds, which
            // later set the depth range of the cascades.
            AddCaster(*context.out, *renderer, box, box.IntersectsPlanes(context.data->shadowCullPlanes, 6));
            return true;
        case Light::kPoint:
            if (!SphereIntersectsAABB(Sphere(light.GetWorldPosition(), light.GetRange()), box)) return false;
            AddCaster(*context.out, *renderer, box, true);
            return true;
        case Light::kSpot: {
            // The world box against the world-space light frustum is the cheap first test.
            if (!box.IntersectsPlanes(context.lightFrustum, 6)) return false;
            const TransformInfo& info = renderer->GetCullData();
            Plane local[6];
            // Planes extracted from a matrix that includes the object's world matrix lie in its
            // local space. The tight local box can then be tested, which rejects rotated objects
            // whose looser world box only grazes the cone.
            ExtractFrustumPlanesFromMatrix(Multiply(context.lightViewProjection, info.worldMatrix), local);
            if (!info.localAABB.IntersectsPlanes(local, 6)) return false;
            AddCaster(*context.out, *renderer, box, true);
            return true;
        }
        default:
            return false;
    }
}

// The vertices of the slice's intersection with the box: the slice's faces clipped by the
// box's planes, and the box corners that lie inside the slice.
void ClipSliceToBox(const ShadowCullData& data, const Vector3f slice[8], float nearDistance, float farDistance,
                    const MinMaxAABB& box, dynamic_array<Vector3f>& out) {
    out.clear();
    if (!box.IsValid()) return;
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    // All normals point inwards, so a positive distance means inside. For a box from 2 to 5 on x,
    // the point 3 gives 1 and 2, while 6 gives -1 on the second plane.
    const Plane boxPlanes[6] = {Plane(Vector3f(1, 0, 0), -box.m_Min.x), Plane(Vector3f(-1, 0, 0), box.m_Max.x),
                                Plane(Vector3f(0, 1, 0), -box.m_Min.y), Plane(Vector3f(0, -1, 0), box.m_Max.y),
                                Plane(Vector3f(0, 0, 1), -box.m_Min.z), Plane(Vector3f(0, 0, -1), box.m_Max.z)};
    for (const auto& face : kFaces) {
        // Clipping a convex polygon by a plane adds at most one vertex, so a quad ends with at
        // most 4 + 6 = 10 points, well within these arrays.
        Vector3f polygon[64], clipped[64], cuts[64];
        uint8_t count = 4;
        for (int i = 0; i < 4; ++i) polygon[i] = slice[face[i]];
        for (const Plane& plane : boxPlanes) {
            uint8_t clippedCount = 0;
            int cutCount = 0;
            if (!ClipPolygonByPlane(count, polygon, plane, clippedCount, clipped, cutCount, cuts)) {
                count = 0;
                break;
            }
            count = clippedCount;
            for (int i = 0; i < count; ++i) polygon[i] = clipped[i];
        }
        // Neighbouring faces share edges, so the same point can appear more than once. The caller
        // only takes minima and maxima, which duplicates do not change.
        for (int i = 0; i < count; ++i) out.push_back(polygon[i]);
    }
    // Needed when the box lies wholly within the slice: no face of the slice then touches it and
    // the loop above finds no points.
    Vector3f corners[8];
    box.GetCorners(corners);
    for (const Vector3f& corner : corners) {
        // The shared planes end at the whole shadow range and not at this slice, so near and far
        // are tested as a depth and only the four side planes are taken from the data.
        const float depth = Dot(corner - data.cameraPosition, data.cameraForward);
        if (depth < nearDistance || depth > farDistance) continue;
        bool inside = true;
        for (int i = 0; i < 4 && inside; ++i) inside = data.shadowCullPlanes[i].GetDistanceToPoint(corner) >= 0.0f;
        if (inside) out.push_back(corner);
    }
}

Matrix4x4f LightToWorld(const Light& light) { return Inverse(light.GetWorldToLightMatrix()); }

void LightAxes(const Light& light, Vector3f& right, Vector3f& up, Vector3f& forward) {
    // The axes are normalised so that a scale in the light's transform cannot stretch the
    // distances measured along them.
    const Matrix4x4f lightToWorld = LightToWorld(light);
    right = NormalizeSafe(lightToWorld.GetAxisX());
    up = NormalizeSafe(lightToWorld.GetAxisY());
    forward = NormalizeSafe(lightToWorld.GetAxisZ());
}

// Used both to cull casters and to draw them, so the two agree on the frustum.
void SpotMatrices(const Light& light, Matrix4x4f& view, Matrix4x4f& projection) {
    view = light.GetWorldToLightMatrix();
    // Light space looks along positive z but the projection expects negative z, hence the flipped
    // row.
    for (int column = 0; column < 4; ++column) view.Get(2, column) = -view.Get(2, column);
    const float range = light.GetRange();
    // The near plane is 4% of the range: a range of 10 gives planes at 0.4 and 10.
    // RenderSpotShadow repeats the factor for the shader parameters, so both must change together.
    projection.SetPerspective(light.GetSpotAngle(), 1.0f, 0.04f * range, range);
}

void ClearShadowTarget() {
    // Depth 1 and white stand for the farthest distance, so texels that no caster covers read as
    // lit. This clears whichever target is active, so the map or face must be bound first.
    CurrentGraphicsDevice()->Clear(Camera::kClearColor | Camera::kClearDepth, ColorRGBAFloat(1, 1, 1, 1), 1.0f, 0);
}

int64_t TextureMemoryInUse() { return CurrentGraphicsDevice()->GetFrameStats().renderTextureBytes; }

// Expects the map to be the active target already and leaves its own view and projection set;
// RenderShadowMap puts the old ones back.
void RenderSpotShadow(const Light& light, ShadowCasterList& casters, Matrix4x4f outMatrices[4]) {
    GfxDevice& device = *CurrentGraphicsDevice();
    ClearShadowTarget();
    Matrix4x4f view, projection;
    SpotMatrices(light, view, projection);
    const float range = light.GetRange();
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    SetGlobalVector(Keywords().projectionParams, Vector4f(0, 0.04f * range, range, 0));
    SetBuiltinVector("orvex_LightShadowBias", Vector4f(light.GetShadowSettings().m_Bias, 0, 0, 0));
    // Takes world positions straight to texture space. A spot light has one map, so the other
    // three matrices keep the zeros that RenderShadowMap wrote.
    outMatrices[0] = Multiply(TextureBias(), Multiply(projection, view));
    RenderShadowCasters(0, light.GetWorldForward(), casters.casters, casters.parts);
}

// Draws the casters six times, once per cube face. It produces no world-to-shadow matrix; the
// shader gets the light's position and inverse range in their place.
void RenderPointShadow(RenderTexture& cube, const Light& light, ShadowCasterList& casters) {
    GfxDevice& device = *CurrentGraphicsDevice();
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    SetBuiltinVector("_LightPositionRange", Vector4f(position, range > 0.0f ? 1.0f / range : 0.0f));
    // The near plane never exceeds 0.01, and shrinks with small lights: a range of 20 gives 0.01,
    // a range of 0.5 gives 0.005.
    const float nearPlane = std::min(0.01f * range, 0.01f);
    // One percent beyond the range, so a range of 20 draws to 20.2 and surfaces right at the limit
    // are not clipped away.
    const float farPlane = 1.01f * range;
    Matrix4x4f projection;
    // Six square views of 90 degrees meet exactly at their edges and cover every direction.
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    for (int face = 0; face < 6; ++face) {
        // Binding comes before clearing, since the clear acts on the face that is active.
        RenderTexture::SetActive(&cube, face);
        ClearShadowTarget();
        const Matrix4x4f view = Camera::CubeFaceViewMatrix(face, position);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view);
        SetGlobalVector(Keywords().projectionParams, Vector4f(0, nearPlane, farPlane, 0));
        Plane planes[6];
        ExtractFrustumPlanesFromMatrix(Multiply(projection, view), planes);
        // The mask is rebuilt for each face, with bit 0 now meaning visible in this face. The four
        // side planes suffice, because the cull already tested each box against the light's range.
        for (ShadowCaster& caster : casters.casters) {
            caster.splitMask = caster.worldBounds.IntersectsPlanes(planes, 4) ? 1u : 0u;
        }
        RenderShadowCasters(0, light.GetWorldForward(), casters.casters, casters.parts);
    }
}

void RenderDirectionalShadow(RenderTexture& map, ShadowCullData& data, const Light& light, int columns, int rows,
                             const Matrix4x4f views[4], const Matrix4x4f projections[4], const bool drawn[4],
                             ShadowCasterList& casters) {
    GfxDevice& device = *CurrentGraphicsDevice();
    ClearShadowTarget();
    // The map is a grid filled row by row. In a 2048 map with two columns and two rows, split 3
    // gets x = 1024 and y = 1024.
    const int tileWidth = map.GetDataWidth() / columns;
    const int tileHeight = map.GetDataHeight() / rows;
    for (int split = 0; split < data.cascadeCount; ++split) {
        // A cascade without receivers keeps its cleared tile, and its matrices are not used for
        // drawing.
        if (!drawn[split]) continue;
        const int x = (split % columns) * tileWidth;
        const int y = (split / columns) * tileHeight;
        // One cascade keeps its border ring untouched, so clamped lookups outside it stay lit.
        if (data.cascadeCount == 1) device.SetViewport(x + 1, y + 1, tileWidth - 2, tileHeight - 2);
        else device.SetViewport(x, y, tileWidth, tileHeight);
        device.SetProjectionMatrix(projections[split]);
        device.SetViewMatrix(views[split]);
        // This element of an orthographic projection is -2 / (far - near), so it is negative, and
        // the minus sign below gives the bias the sign of the light's setting, scaled from world
        // units to clip depth.
        const float depthScale = projections[split].Get(2, 2);
        SetBuiltinVector("orvex_LightShadowBias", Vector4f(-light.GetShadowSettings().m_Bias * depthScale, 1, 0, 0));
        // Recovers the planes from the projection itself. Planes at 1 and 11 give a scale of -0.2
        // and an offset of -1.2: (-1.2 + 1) / -0.2 = 1, and (-1.2 - 1) / -0.2 = 11.
        const float nearPlane = (projections[split].Get(2, 3) + 1.0f) / depthScale;
        const float farPlane = (projections[split].Get(2, 3) - 1.0f) / depthScale;
        SetGlobalVector(Keywords().projectionParams, Vector4f(0, nearPlane, farPlane, 0));
        RenderShadowCasters(split, light.GetWorldForward(), casters.casters, casters.parts);
    }
}

// Main thread only; the lists keep their capacity from map to map.
ShadowCasterList& SharedCasterList() {
    static ShadowCasterList list;
    return list;
}

}  // namespace

ShadowCasterList::ShadowCasterList() {
    casters.reserve(64);
    parts.reserve(64);
}

void ShadowCasterList::Clear() {
    casters.clear();
    parts.clear();
    // CalculateDirectionalCascades asks whether these bounds are valid to learn if any caster
    // extended them, so stale bounds from an earlier light must not survive.
    bounds = MinMaxAABB();
}

// Every capability is required at once, so a device that cannot render to cube maps reports no
// support at all, although only point lights use them.
bool ShadowsSupported() {
    const DeviceCapabilities& caps = GetDeviceCaps();
    return RenderTexture::IsEnabled() && caps.shaderCaps >= 20 &&
           caps.supportedRenderTextureFormats[kRTFormatDepth] && caps.hasRenderToCubemap && caps.npotSupport != 0;
}

// Fills the data from the camera and the quality settings, with a single split as the starting
// state. It has to run before any function here that reads the data; RenderShadowMap later
// replaces the split values for its light.
void SetupShadowCullData(Camera& camera, const Vector3f& cameraPosition, ShadowCullData& out) {
    out.camera = &camera;
    out.cameraPosition = cameraPosition;
    // Cameras look down their negative z axis, hence the minus.
    out.cameraForward = NormalizeSafe(-camera.GetCameraToWorldMatrix().GetAxisZ());
    const Rectf pixels = camera.GetScreenViewportRect();
    out.cameraPixelWidth = pixels.width;
    out.cameraPixelHeight = pixels.height;
    out.cameraFar = camera.GetFar();
    const QualitySetting* quality = CurrentQuality();
    // Without quality settings the distance is zero, and with a near plane at or in front of the
    // camera RenderShadowMap then gathers no casters.
    out.shadowDistance = std::min(camera.GetFar(), quality != nullptr ? quality->shadowDistance : 0.0f);

    out.worldToClip = camera.GetWorldToClipMatrix();
    out.clipToWorld = Inverse(out.worldToClip);
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    if (!camera.GetOrthographic() && out.projectionNear > 0.0f) {
        // A custom projection whose frustum does not meet at the camera is rebuilt from the
        // camera's own planes, so that slices and spheres come from a real pyramid.
        Vector3f corners[8];
        GetFrustumCorners(out.clipToWorld, corners);
        // In a pyramid with its tip at the camera, a near corner scaled by far / near lands on the
        // far corner. With planes at 1 and 100, the offset (0.5, 0.5, -1) becomes (50, 50, -100).
        const float scale = out.projectionFar / out.projectionNear;
        bool rebuild = false;
        for (int i = 0; i < 4 && !rebuild; ++i) {
            const Vector3f extended = cameraPosition + (corners[i] - cameraPosition) * scale;
            const float edge = Magnitude(corners[i + 4] - corners[i]);
            // The tolerance is 1% of the side edge's length, so it grows with the frustum. An
            // off-centre projection passes too, as long as its edges meet at the camera.
            rebuild = Magnitude(extended - corners[i + 4]) > 0.01f * edge;
        }
        if (rebuild) {
            // The near and far distances and both matrices change together, because SliceCorners
            // combines them and would cut at wrong depths if they disagreed.
            out.projectionNear = camera.GetNear();
            out.projectionFar = camera.GetFar();
            const Matrix4x4f projection = camera.GetImplicitProjectionForPlanes(camera.GetNear(), camera.GetFar());
            out.worldToClip = Multiply(projection, camera.GetWorldToCameraMatrix());
            out.clipToWorld = Inverse(out.worldToClip);
        }
    }
    out.farPlaneScale = out.projectionFar > 0.0f ? out.shadowDistance / out.projectionFar : 1.0f;

    float baseFar = 0.0f;
    // Must follow the possible rebuild, since the planes come from the final clip matrix. The
    // offset returned in baseFar is what WithinLayerDistance adds a layer's distance to.
    camera.CalculateFrustumPlanes(out.shadowCullPlanes, out.worldToClip, out.shadowDistance, baseFar, false);
    std::memcpy(out.cullPlanes, out.shadowCullPlanes, sizeof(out.cullPlanes));
    out.shadowFarOffset = baseFar;
    out.cullFarDistance = out.shadowDistance;

    // Copies 32 floats, so the camera's array must be at least that long.
    std::memcpy(out.layerCullDistances, camera.GetLayerCullDistances(), sizeof(out.layerCullDistances));
    out.layerCullSpherical = camera.GetLayerCullSpherical();

    out.useSphere = QualityShadowProjection() == 1;
    if (out.useSphere) {
        // Moves the sphere ahead of the camera, more so for narrow views. A field of view of 60
        // degrees gives f = 0.4 * 0.667 = 0.267; at a shadow distance of 150 the centre is 40
        // ahead and the radius 110, so the sphere ends exactly at 150. At 180 degrees f is 0.
        const float f = 0.4f * std::min(std::max(1.0f - camera.GetFov() / 180.0f, 0.0f), 1.0f);
        out.shadowSphereCenter = cameraPosition + out.cameraForward * (f * out.shadowDistance);
        out.shadowSphereRadius = out.shadowDistance * (1.0f - f);
    } else {
        // The fields are filled even when unused, as a sphere around the camera, so readers never
        // meet old values.
        out.shadowSphereCenter = cameraPosition;
        out.shadowSphereRadius = out.shadowDistance;
    }
    out.shadowSphereRadiusSqr = out.shadowSphereRadius * out.shadowSphereRadius;

    out.cascadeCount = 1;
    CalculateShadowSplits(out.projectionNear, out.shadowDistance, 1, out.splitDistances, out.splitFractions);
    // No squared distance is below negative infinity, so a sphere that was not set contains
    // nothing.
    for (Vector4f& sphere : out.splitSpheres) sphere = Vector4f(0, 0, 0, -kInfinity);
    out.resolutionShift = 0;
}

// Packs the fade as a line, distance * z + w, which rises from 0 to 1 over the last fifth of the
// shadow distance. For a distance and radius of 100, z is 0.05 and w is -4: 80 gives 0 and 100
// gives 1. x is the light that remains in full shadow.
void ShadowFadeParams(const ShadowCullData& data, float strength, Vector4f& outFade, Vector4f& outCenter) {
    const float d = data.shadowDistance;
    const float r = data.useSphere ? data.shadowSphereRadius : d;
    if (r > 0.0f && d > 0.0f) {
        outFade = Vector4f(1.0f - strength, data.cameraFar / d, 1.0f / (0.2f * d), -(r - 0.2f * d) / (0.2f * d));
    } else {
        // With no shadow distance the line is the constant 1, fully faded everywhere, and nothing
        // is divided by zero.
        outFade = Vector4f(1.0f - strength, kInfinity, 0.0f, 1.0f);
    }
    // The w component tells the shader which centre it received: 1 for the sphere's, 0 for the
    // camera's position.
    outCenter = Vector4f(data.useSphere ? data.shadowSphereCenter : data.cameraPosition, data.useSphere ? 1.0f : 0.0f);
}

void ShadowFadeParams(Camera& camera, float strength, Vector4f& outFade, Vector4f& outCenter) {
    // Reads the cull data kept in the camera's render loop context, so that must have been set up
    // for this camera beforehand.
    ShadowFadeParams(camera.GetRenderLoopContext().shadowCullData, strength, outFade, outCenter);
}

void SetupShadowReceiverParams(Camera& camera, RenderTexture* shadowMap, const Matrix4x4f& shadowMatrix, bool noFade,
                               float strength) {
    SetBuiltinMatrix("_World2Shadow", shadowMatrix);
    Vector4f fade, center;
    ShadowFadeParams(camera, strength, fade, center);
    // Lightmaps get the real fade even when noFade is set, so this comes before the change to the
    // copy below.
    SetBuiltinVector("orvex_LightmapFade", fade);
    Vector4f shadowData = fade;
    if (noFade) shadowData.z = shadowData.w = 0.0f;
    SetBuiltinVector("_LightShadowData", shadowData);
    SetBuiltinVector("orvex_ShadowFadeCenterAndType", center);
    // A null map is allowed: the matrix and fade are then set, and the texture and offsets stay as
    // they were.
    if (shadowMap == nullptr) return;
    shadowMap->SetGlobalShaderProperty("_ShadowMapTexture");
    // The lower limit of 1 keeps the offsets below from dividing by zero.
    const float w = static_cast<float>(std::max(shadowMap->GetDataWidth(), 1));
    const float h = static_cast<float>(std::max(shadowMap->GetDataHeight(), 1));
    // The four offsets reach half a texel diagonally from the sample point; in a 1024 map that is
    // about 0.00049 in each direction.
    SetBuiltinVector("_ShadowOffsets0", Vector4f(-0.5f / w, -0.5f / h, 0, 0));
    SetBuiltinVector("_ShadowOffsets1", Vector4f(0.5f / w, -0.5f / h, 0, 0));
    SetBuiltinVector("_ShadowOffsets2", Vector4f(-0.5f / w, 0.5f / h, 0, 0));
    SetBuiltinVector("_ShadowOffsets3", Vector4f(0.5f / w, 0.5f / h, 0, 0));
}

// The counterpart of SetShadowKeywords: it leaves only the off keyword enabled, which the other
// function disables again.
void ResetShadowKeywords() {
    const ShadowKeywordIndices& k = Keywords();
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    keywords.Enable(k.off);
    for (int index : {k.depth, k.screen, k.cube, k.soft, k.splitSpheres, k.native}) keywords.Disable(index);
}

void SetShadowKeywords(int lightType, int shadowType, bool screenSpaceCollected, bool softAllowed) {
    const ShadowKeywordIndices& k = Keywords();
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    keywords.Disable(k.off);
    // Cleared up front because only the last branch may enable it, and a previous light could have
    // left it on.
    keywords.Disable(k.native);
    // Type 2 asks for soft shadows, which still need the caller's permission.
    if (shadowType == 2 && softAllowed) keywords.Enable(k.soft);
    else keywords.Disable(k.soft);
    if (lightType == Light::kDirectional && shadowType != 0 && QualityShadowProjection() == 1) {
        keywords.Enable(k.splitSpheres);
    } else {
        keywords.Disable(k.splitSpheres);
    }
    // All three are cleared before one is enabled, so exactly one map kind is active whatever the
    // previous light used.
    keywords.Disable(k.screen);
    keywords.Disable(k.cube);
    keywords.Disable(k.depth);
    // Collected shadows are read from a screen-space texture, so the light's type no longer
    // matters and this test comes first.
    if (screenSpaceCollected) {
        keywords.Enable(k.screen);
    } else if (lightType == Light::kPoint) {
        keywords.Enable(k.cube);
    } else {
        keywords.Enable(k.depth);
        // Matches the format choice in RenderShadowMap: native maps serve spot and directional
        // lights, while point lights use a colour cube and never get this keyword.
        if (GetDeviceCaps().hasNativeShadowMap) keywords.Enable(k.native);
    }
}

int ShadowResolutionShift(int lightResolution, int qualityResolution) {
    // A light setting of -1 defers to the quality level. Setting 3 gives a shift of 0, the full
    // size, and setting 0 a shift of 3, an eighth of it.
    const int resolution = lightResolution == -1 ? qualityResolution : lightResolution;
    // A stored resolution outside 0..3 would shift by a negative amount.
    return 3 - std::min(std::max(resolution, 0), 3);
}

int ShadowCascadeCount(int storedCascades) {
    // Only layouts with a tile grid are accepted, so a stored 3 becomes 1 and is not rounded to a
    // neighbour.
    return storedCascades == 2 || storedCascades == 4 ? storedCascades : 1;
}

// Sizes the map by how much of the screen the light can affect, then applies the resolution shift
// and the limits of the device. A light of any other type keeps the initial 128.
ShadowMapSize CalculateShadowMapSize(int lightType, const Rectf& lightRect, float pixelWidth, float pixelHeight,
                                     int resolutionShift, int cascadeCount, const DeviceCapabilities& caps) {
    const bool large = caps.videoMemoryMB >= 480.0f;
    int size = 128;
    // Rounds up to a power of two before shifting, so the result stays a power of two.
    const auto shifted = [resolutionShift](float value) {
        const uint32_t whole = static_cast<uint32_t>(std::max(value, 0.0f));
        return static_cast<int>(NextPowerOfTwo(whole) >> resolutionShift);
    };
    if (lightType == Light::kDirectional) {
        // For a screen 1920 wide, 3.8 * 1920 = 7296 rounds up to 8192; a shift of 1 makes it 4096,
        // which devices with less video memory then limit to 2048.
        size = shifted(3.8f * std::max(pixelWidth, pixelHeight));
        if (size < 32) size = 32;
        else size = std::min(std::min(size, large ? 4096 : 2048), caps.maxRenderTextureSize);
    } else if (lightType == Light::kSpot || lightType == Light::kPoint) {
        // Local lights count only the pixels of their screen rectangle. Half of 1920 by 1080 each
        // way gives an extent of 960: a spot light doubles it to 1920 and gets 2048, a point light
        // gets 1024 per face, before shift and caps.
        const float extent = std::max(pixelWidth * lightRect.width, pixelHeight * lightRect.height);
        const bool spot = lightType == Light::kSpot;
        size = shifted(spot ? 2.0f * extent : extent);
        if (size < 16) size = 16;
        else if (spot) size = std::min(std::min(size, large ? 2048 : 1024), caps.maxRenderTextureSize);
        else size = std::min(std::min(size, large ? 1024 : 512), caps.maxCubeMapSize);
    }
    ShadowMapSize result;
    result.width = size;
    // Two cascades lie side by side, so half the height keeps their tiles square: 2048 by 1024
    // holds two of 1024.
    result.height = cascadeCount == 2 ? size / 2 : size;
    return result;
}

// Halves the size until the map takes less than 30% of the free video memory. The size is changed
// in place, even when the function fails.
bool FitShadowMapToMemory(ShadowMapSize& size, int colorFormat, bool cube, float videoMemoryMB, int64_t usedBytes) {
    // Signed 64-bit arithmetic lets this go negative when more is in use than the device reports.
    // With 512 MB and 200 MB used, 319488 KB are free and the budget is 95846 KB.
    const int64_t freeKB = static_cast<int64_t>(static_cast<int>(videoMemoryMB * 1024.0f)) - usedBytes / 1024;
    const int64_t budgetKB = static_cast<int64_t>(0.3 * static_cast<double>(freeKB));
    // Both sides shrink together, which preserves the aspect ratio and so the shape of the cascade
    // tiles.
    while (GetRenderTextureMemorySize(size.width, size.height, colorFormat, kDepthFormat16, cube, false) / 1024 >=
           budgetKB) {
        size.width /= 2;
        size.height /= 2;
        // Also the way out for a zero or negative budget, which no size can satisfy.
        if (size.width <= 4 || size.height <= 4) return false;
    }
    return true;
}

void CalculateShadowSplits(float nearDistance, float shadowDistance, int cascadeCount, float outDistances[5],
                           float outFractions[5]) {
    static const float kOne[] = {0.0f, 1.0f};
    static const float kTwo[] = {0.0f, 1.0f / 3.0f, 1.0f};
    // Each cascade is twice as long as the one before, 1, 2, 4 and 8 fifteenths. From 0 to 150 the
    // borders are 10, 30, 70 and 150.
    static const float kFour[] = {0.0f, 1.0f / 15.0f, 3.0f / 15.0f, 7.0f / 15.0f, 1.0f};
    const float* fractions = cascadeCount == 4 ? kFour : cascadeCount == 2 ? kTwo : kOne;
    const int count = cascadeCount == 4 ? 4 : cascadeCount == 2 ? 2 : 1;
    for (int i = 0; i <= 4; ++i) {
        if (i <= count) {
            outFractions[i] = fractions[i];
            outDistances[i] = nearDistance + (shadowDistance - nearDistance) * fractions[i];
        } else {
            // Unused entries go on growing by 10% so that all five are defined and increasing. One
            // cascade that ends at 100 is followed by 110, 121 and 133.1.
            outFractions[i] = outFractions[i - 1] * 1.1f;
            outDistances[i] = outDistances[i - 1] * 1.1f;
        }
    }
}

// Builds polygons that enclose the light's volume, clips them at the near plane and returns their
// bounds on screen in 0..1. Anything but a spot or point light covers the whole screen.
Rectf CalculateLightScreenRect(const ShadowCullData& data, int lightType, const Vector3f& position,
                               const Matrix4x4f& lightToWorld, float range, float spotAngle) {
    if (lightType != Light::kSpot && lightType != Light::kPoint) return Rectf(0, 0, 1, 1);
    uint8_t counts[6];
    // Six quads of a point light need all 24 points; a spot light uses four triangles and a quad,
    // 16 in total.
    Vector3f points[24];
    int polygonCount = 0;
    int pointCount = 0;
    if (lightType == Light::kSpot) {
        const Vector3f right = NormalizeSafe(lightToWorld.GetAxisX());
        const Vector3f up = NormalizeSafe(lightToWorld.GetAxisY());
        const Vector3f forward = NormalizeSafe(lightToWorld.GetAxisZ());
        // Half the side of the square at the pyramid's end, which encloses the round cone. An
        // angle of 90 degrees and a range of 10 give 10.
        const float half = range * std::tan(spotAngle * 0.5f * 3.14159265f / 180.0f);
        const Vector3f centre = position + forward * range;
        const Vector3f far[4] = {centre - right * half - up * half, centre + right * half - up * half,
                                 centre + right * half + up * half, centre - right * half + up * half};
        for (int i = 0; i < 4; ++i) {
            counts[polygonCount++] = 3;
            points[pointCount++] = position;
            points[pointCount++] = far[i];
            points[pointCount++] = far[(i + 1) % 4];
        }
        counts[polygonCount++] = 4;
        for (int i = 0; i < 4; ++i) points[pointCount++] = far[i];
    } else {
        Vector3f corners[8];
        MinMaxAABB(position - Vector3f(range, range, range), position + Vector3f(range, range, range)).GetCorners(corners);
        // Low-z face 0-3, high-z face 4-7, both counter-clockwise.
        static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        for (const auto& face : kFaces) {
            counts[polygonCount++] = 4;
            for (int index : face) points[pointCount++] = corners[index];
        }
    }
    Plane nearPlane = data.shadowCullPlanes[4];
    // Normals point inwards, so a smaller distance pushes the plane slightly forwards. Clipped
    // points then lie just beyond the projection's own near plane, where the divide by w is well
    // behaved.
    nearPlane.distance -= 1e-4f * data.projectionNear;
    MinMaxAABB rect;
    CalcClippedScreenRect(counts, points, polygonCount, nearPlane, data.worldToClip, rect);
    // If nothing survives the clip the bounds stay inverted and the rectangle is empty. The
    // negated comparisons treat NaN the same way.
    if (!(rect.m_Min.x <= rect.m_Max.x) || !(rect.m_Min.y <= rect.m_Max.y)) return Rectf(0, 0, 0, 0);
    return Rectf((rect.m_Min.x + 1.0f) * 0.5f, (rect.m_Min.y + 1.0f) * 0.5f, (rect.m_Max.x - rect.m_Min.x) * 0.5f,
                 (rect.m_Max.y - rect.m_Min.y) * 0.5f);
}

// Builds the volume in which a caster can throw a shadow into the frustum, by extending the
// frustum towards the light. Planes on the light's side are dropped and replaced by planes through
// the silhouette edges. Frustum normals must point inwards; a directional light passes the
// direction in which it shines, other lights their position.
int CalculateShadowCasterPlanes(const Plane frustum[6], const Vector3f corners[8], bool directional,
                                const Vector3f& lightPositionOrDirection, Plane outPlanes[10]) {
    enum { kDropped = 0, kKept = 1, kKeptNoSilhouette = 2 };
    int state[6];
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        Plane plane = frustum[i];
        if (directional) {
            // With light shining straight down, the bottom plane's normal (0, 1, 0) gives -1 and
            // is kept, as nothing below can shade the frustum. The top plane gives 1 and goes, as
            // casters above it matter.
            state[i] = Dot(plane.normal, lightPositionOrDirection) < 0.0f ? kKept : kDropped;
        } else {
            const float distance = plane.GetDistanceToPoint(lightPositionOrDirection);
            // The light is outside this plane, so casters between it and the frustum must not be
            // cut off.
            if (distance < -0.01f) {
                state[i] = kDropped;
            } else {
                // With the light practically on the plane, a silhouette plane through its edges
                // would nearly repeat the plane itself, so none is made.
                state[i] = distance <= 0.01f ? kKeptNoSilhouette : kKept;
                // Moves the plane outwards until the light lies on it: at a distance of -0.005 the
                // offset grows by 0.005.
                if (distance < 0.0f) plane.distance -= distance;
            }
        }
        if (state[i] != kDropped && count < 10) outPlanes[count++] = plane;
    }
    // The average of the corners lies inside the convex frustum and serves below to orient the new
    // planes.
    Vector3f centre(0, 0, 0);
    for (int i = 0; i < 8; ++i) centre += corners[i];
    centre *= 0.125f;
    for (const FrustumEdge& edge : kFrustumEdges) {
        if (count >= 10) break;
        const int a = state[edge.planeA];
        const int b = state[edge.planeB];
        // Only an edge between a kept and a dropped plane is on the silhouette as seen from the
        // light.
        if (!((a == kKept && b == kDropped) || (a == kDropped && b == kKept))) continue;
        const Vector3f& p0 = corners[edge.cornerA];
        const Vector3f& p1 = corners[edge.cornerB];
        const Vector3f towardsLight = directional ? lightPositionOrDirection : lightPositionOrDirection - p0;
        // The plane contains the edge and the light's direction. The sign of the cross product is
        // arbitrary, which the check against the centre corrects.
        Vector3f normal = Cross(p1 - p0, towardsLight);
        const float length = Magnitude(normal);
        // An edge that runs parallel to the light spans no plane. The negated test rejects NaN as
        // well.
        if (!(length > 1e-6f)) continue;
        normal /= length;
        Plane plane;
        plane.SetNormalAndPosition(normal, p0);
        if (plane.GetDistanceToPoint(centre) < 0.0f) {
            plane.normal = -plane.normal;
            plane.distance = -plane.distance;
        }
        outPlanes[count++] = plane;
    }
    return count;
}

// Collects every renderer that can shade the camera's view up to the shadow distance. The list is
// cleared first, so it is empty if there is no scene; the camera pointer must be valid.
void CullShadowCasters(const ShadowCullData& data, Light& light, bool excludeLightmapped, ShadowCasterList& out) {
    out.Clear();
    Camera& camera = *data.camera;
    Orvex::Scene* scene = Orvex::GetScenePtr();
    if (scene == nullptr) return;
    SceneCullingParameters parameters;
    camera.CalculateCullingParameters(parameters);
    Vector3f corners[8];
    // These corners span the same volume as shadowCullPlanes, as the silhouette search pairs
    // planes with corners.
    SliceCorners(data, data.projectionNear, data.shadowDistance, corners);
    const bool directional = light.GetType() == Light::kDirectional;
    parameters.planeCount = CalculateShadowCasterPlanes(data.shadowCullPlanes, corners, directional,
                                                        directional ? light.GetWorldForward() : light.GetWorldPosition(),
                                                        parameters.planes);
    // An object casts only if its layer is visible to the camera and lit by the light.
    parameters.cullingMask = camera.GetCullingMask() & light.GetCullingMask();
    // An object hidden from the camera can still throw a visible shadow, so the camera's occlusion
    // results do not apply.
    parameters.useOcclusionCulling = false;
    // Layer distances are tested by the callback against the camera's own far plane.
    parameters.layerCullMode = 0;
    CasterCullContext context;
    context.data = &data;
    context.light = &light;
    context.out = &out;
    context.excludeLightmapped = excludeLightmapped;
    if (light.GetType() == Light::kSpot) {
        Matrix4x4f view, projection;
        SpotMatrices(light, view, projection);
        context.lightViewProjection = Multiply(projection, view);
        ExtractFrustumPlanesFromMatrix(context.lightViewProjection, context.lightFrustum);
    }
    scene->Cull(parameters, CullCasterCallback, &context, &camera.GetIntermediateRenderers());
}

// Fits one orthographic light view per cascade, writes its matrices and tile transform, and clears
// the mask bits of casters that cannot affect it. The splits must be set beforehand; split spheres
// and working planes are written to the data.
void CalculateDirectionalCascades(ShadowCullData& data, Light& light, const MinMaxAABB& receiverBounds, int mapWidth,
                                  int mapHeight, ShadowCasterList& casters, Matrix4x4f outMatrices[4],
                                  Matrix4x4f outViews[4], Matrix4x4f outProjections[4], bool outDrawn[4]) {
    const int count = data.cascadeCount;
    // The grid is 1 by 1, 2 by 1 or 2 by 2. RenderShadowMap computes the same grid for the
    // viewports, so the two must agree.
    const int columns = count == 1 ? 1 : 2;
    const int rows = count == 4 ? 2 : 1;
    const int tileWidth = mapWidth / columns;
    const int tileHeight = mapHeight / rows;
    const bool spheres = QualityShadowProjection() == 1;
    Vector3f right, up, forward;
    LightAxes(light, right, up, forward);

    const MinMaxAABB& fitBounds = casters.bounds.IsValid() ? casters.bounds : receiverBounds;
    // Receivers are always included in the depth range, even when casters exist, so that neither
    // is cut off by the fit.
    const MinMaxAABB depthBounds = MinMaxAABB::Union(fitBounds, receiverBounds);
    Vector3f depthCorners[8];
    depthBounds.GetCorners(depthCorners);
    float zMin = kInfinity, zMax = -kInfinity;
    for (const Vector3f& corner : depthCorners) {
        const float z = Dot(corner, forward);
        zMin = std::min(zMin, z);
        zMax = std::max(zMax, z);
    }
    // The floor keeps the depth range of the projection from collapsing when everything lies in
    // one plane across the light.
    const float halfDepth = std::max((zMax - zMin) * 0.5f, 1e-3f);
    const float middleDepth = (zMin + zMax) * 0.5f;

    // All four entries are reset, not just those in use, so nothing from a previous light remains.
    for (uint32_t k = 0; k < 4; ++k) {
        outMatrices[k].SetZero();
        outDrawn[k] = false;
        data.splitSpheres[k] = Vector4f(0, 0, 0, -kInfinity);
    }
    // Four cascades give the mask 1111 in binary. Every caster starts in all of them and the tests
    // below only remove bits.
    const uint32_t allSplits = (1u << count) - 1u;
    for (ShadowCaster& caster : casters.casters) caster.splitMask = allSplits;

    static dynamic_array<Vector3f> clipped;
    for (int split = 0; split < count; ++split) {
        const float splitNear = data.splitDistances[split];
        const float splitFar = data.splitDistances[split + 1];
        Vector3f slice[8];
        SliceCorners(data, splitNear, splitFar, slice);
        float cullFar = splitFar;
        float cullNear = splitNear;
        float minX = kInfinity, maxX = -kInfinity, minY = kInfinity, maxY = -kInfinity;
        Vector3f sphereCentre;
        float sphereRadius = 0.0f;
        if (spheres) {
            // The sphere's size does not change as the camera turns, so the cascade keeps a
            // constant extent and texel size.
            CalculateBoundingSphere4(slice, sphereCentre, sphereRadius);
            data.splitSpheres[split] = Vector4f(sphereCentre, sphereRadius * sphereRadius);
            // Receivers anywhere in the sphere pick this cascade, so its casters are culled at the
            // sphere's extent (within the shadow distance), not at the slice's own planes.
            const float centreDepth = std::fabs(Dot(sphereCentre - data.cameraPosition, data.cameraForward));
            // For a sphere centred 20 ahead with a radius of 15, and a shadow distance of 30, this
            // gives 30 and the line below gives 5.
            cullFar = std::min(data.shadowDistance, centreDepth + sphereRadius);
            cullNear = std::max(data.projectionNear, centreDepth - sphereRadius);
            const float cx = Dot(sphereCentre, right), cy = Dot(sphereCentre, up);
            minX = cx - sphereRadius;
            maxX = cx + sphereRadius;
            minY = cy - sphereRadius;
            maxY = cy + sphereRadius;
        } else {
            clipped.clear();
            // Without spheres only the part of the slice that holds receivers is fitted, which
            // spends the texels where shadows can show.
            ClipSliceToBox(data, slice, splitNear, splitFar, receiverBounds, clipped);
            for (const Vector3f& point : clipped) {
                const float x = Dot(point, right), y = Dot(point, up);
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        // Sphere mode never fills the point list, so an empty list means no receivers only in the
        // other mode. The stand-by matrices are merely valid; outDrawn stays false.
        if (clipped.empty() && !spheres) {
            outProjections[split].SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
            outViews[split] = LookView(Vector3f(0, 0, 0), right, up, forward);
        } else {
            const float width = std::max(maxX - minX, 1e-4f);
            const float height = std::max(maxY - minY, 1e-4f);
            float cx = (minX + maxX) * 0.5f;
            float cy = (minY + maxY) * 0.5f;
            // Whole texels keep the cascade from shimmering while the camera moves.
            cx -= std::fmod(cx, width / static_cast<float>(tileWidth));
            // For a height of 10 over 1000 texels the step is 0.01, so 3.456 becomes 3.45.
            cy -= std::fmod(cy, height / static_cast<float>(tileHeight));
            const Vector3f centre = right * cx + up * cy + forward * middleDepth;
            // The view starts 1.1 half depths before the middle. With a half depth of 10, the near
            // plane at 1 and the far plane at 22 cover -10 to 11 around the middle, the whole
            // range with a little to spare behind.
            const Vector3f position = centre - forward * (halfDepth * 1.1f);
            outViews[split] = LookView(position, right, up, forward);
            outProjections[split].SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f,
                                           0.1f * halfDepth, 2.2f * halfDepth);
            outDrawn[split] = true;
        }
        Matrix4x4f tile;
        // Applied last, after the bias to 0..1. In a 2 by 2 grid split 3 maps both axes to 0.5 * t
        // + 0.5, the upper quarter.
        tile.SetIdentity();
        tile.Get(0, 0) = 1.0f / static_cast<float>(columns);
        tile.Get(1, 1) = 1.0f / static_cast<float>(rows);
        tile.Get(0, 3) = static_cast<float>(split % columns) / static_cast<float>(columns);
        tile.Get(1, 3) = static_cast<float>(split / columns) / static_cast<float>(rows);
        outMatrices[split] = Multiply(tile, Multiply(TextureBias(), Multiply(outProjections[split], outViews[split])));

        const uint32_t bit = 1u << split;
        if (spheres) {
            for (ShadowCaster& caster : casters.casters) {
                Vector3f offset = caster.worldBounds.GetCenter() - sphereCentre;
                // Removing the part along the light leaves the sideways distance, so a caster far
                // up the light still counts. It is dropped only when its own bounding sphere
                // misses the column swept by the cascade's sphere.
                offset -= forward * Dot(offset, forward);
                const float reach = sphereRadius + Magnitude(caster.worldBounds.GetExtent());
                if (SqrMagnitude(offset) > reach * reach) caster.splitMask &= ~bit;
            }
        }
        // A single cascade needs no second pass: CullShadowCasters has already tested the same
        // range.
        if (count >= 2) {
            Plane planes[6];
            std::memcpy(planes, data.shadowCullPlanes, sizeof(planes));
            // Both planes start at the camera and are then shifted, so a point at view depth z has
            // the distances z - cullNear and cullFar - z, each positive inside.
            planes[4].SetNormalAndPosition(data.cameraForward, data.cameraPosition);
            planes[4].distance -= cullNear;
            planes[5].SetNormalAndPosition(-data.cameraForward, data.cameraPosition);
            planes[5].distance += cullFar;
            // After the loop the working planes are those of the last cascade.
            std::memcpy(data.cullPlanes, planes, sizeof(planes));
            data.cullFarDistance = cullFar;
            Vector3f cullSlice[8];
            SliceCorners(data, cullNear, cullFar, cullSlice);
            Plane casterPlanes[10];
            const int planeCount = CalculateShadowCasterPlanes(planes, cullSlice, true, forward, casterPlanes);
            for (ShadowCaster& caster : casters.casters) {
                if (!caster.worldBounds.IntersectsPlanes(casterPlanes, planeCount)) caster.splitMask &= ~bit;
            }
        }
    }
}

// Returns a temporary texture that the caller has to release, or null if no map can be made. The
// target, viewport and matrices in use on entry are restored.
RenderTexture* RenderShadowMap(ShadowCullData& data, const MinMaxAABB& receiverBounds, bool excludeLightmapped,
                               Light& light, Matrix4x4f outMatrices[4]) {
    // Done before the first early return, so the matrices are defined even when there is no map.
    for (int k = 0; k < 4; ++k) outMatrices[k].SetZero();
    if (!receiverBounds.IsValid() || data.camera == nullptr) return nullptr;
    Camera& camera = *data.camera;
    const DeviceCapabilities& caps = GetDeviceCaps();
    const QualitySetting* quality = CurrentQuality();
    const int lightType = light.GetType();
    if (lightType == Light::kPoint && !caps.hasRenderToCubemap) return nullptr;

    data.resolutionShift =
        ShadowResolutionShift(light.GetShadowSettings().m_Resolution, quality != nullptr ? quality->shadowResolution : 0);
    // An orthographic camera always gets one cascade, whatever the quality level says.
    const bool cascaded = lightType == Light::kDirectional && !camera.GetOrthographic();
    data.cascadeCount = cascaded ? ShadowCascadeCount(quality != nullptr ? quality->shadowCascades : 1) : 1;
    CalculateShadowSplits(data.projectionNear, data.shadowDistance, data.cascadeCount, data.splitDistances,
                          data.splitFractions);
    for (Vector4f& sphere : data.splitSpheres) sphere = Vector4f(0, 0, 0, -kInfinity);

    const Rectf lightRect = CalculateLightScreenRect(data, lightType, light.GetWorldPosition(), LightToWorld(light),
                                                     light.GetRange(), light.GetSpotAngle());
    ShadowMapSize size = CalculateShadowMapSize(lightType, lightRect, data.cameraPixelWidth, data.cameraPixelHeight,
                                                data.resolutionShift, data.cascadeCount, caps);
    const bool cube = lightType == Light::kPoint;
    const int colorFormat = cube ? kRTFormatARGB32 : (caps.hasNativeShadowMap ? kRTFormatShadowMap : kRTFormatDepth);
    if (!FitShadowMapToMemory(size, colorFormat, cube, caps.videoMemoryMB, TextureMemoryInUse())) return nullptr;

    RenderBufferManager& buffers = GetRenderBufferManager();
    RenderTexture* map = buffers.GetTemporary(size.width, size.height, kDepthFormat16, colorFormat, cube, false, 0);
    if (map == nullptr) return nullptr;
    // The texture already belongs to this call here, so a failed creation must give it back.
    if (!map->IsCreated() && !map->Create()) {
        buffers.ReleaseTemporary(map);
        return nullptr;
    }

    ShadowCasterList& casters = SharedCasterList();
    casters.Clear();
    // If this fails the list stays empty, but a cleared map is still returned, in which everything
    // is lit.
    if (data.shadowDistance > data.projectionNear && CamerasShareMask(camera, light)) {
        // The managed terrain step receives the light and runs before the scene is culled. It is
        // optional: a missing manager or method just skips it.
        if (MonoManager* mono = GetMonoManagerPtr()) {
            if (MonoMethod* method = mono->GetCommonClasses().cullAllTerrainsShadowCaster) {
                void* arguments[] = {GetScriptingObject(&light)};
                CallStaticMethod(method, arguments);
            }
        }
        CullShadowCasters(data, light, excludeLightmapped, casters);
    }

    GfxDevice& device = *CurrentGraphicsDevice();
    RenderTexture* previous = RenderTexture::GetActive();
    int viewport[4];
    device.GetViewport(viewport);
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    // The point path binds each cube face itself, while the other two draw into the one target
    // bound below.
    if (lightType == Light::kPoint) {
        RenderPointShadow(*map, light, casters);
    } else {
        RenderTexture::SetActive(map);
        if (lightType == Light::kDirectional) {
            Matrix4x4f views[4], projections[4];
            bool drawn[4];
            CalculateDirectionalCascades(data, light, receiverBounds, size.width, size.height, casters, outMatrices,
                                         views, projections, drawn);
            const int columns = data.cascadeCount == 1 ? 1 : 2;
            const int rows = data.cascadeCount == 4 ? 2 : 1;
            RenderDirectionalShadow(*map, data, light, columns, rows, views, projections, drawn, casters);
        } else {
            RenderSpotShadow(light, casters, outMatrices);
        }
    }
    // The target is restored before the viewport, so that any viewport change caused by binding it
    // is overridden.
    RenderTexture::SetActive(previous);
    device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    device.SetViewMatrix(savedView);
    device.SetProjectionMatrix(savedProjection);
    // Drops the borrowed renderer and material pointers, which must not be kept beyond this map.
    casters.Clear();
    return map;
}

// Draws the casters whose mask has the bit of the given split, with the view and projection that
// the caller has set. Cube faces and spot lights pass split 0.
void RenderShadowCasters(int splitIndex, const Vector3f& lightDirection, const dynamic_array<ShadowCaster>& casters,
                         const dynamic_array<ShadowCasterPart>& parts) {
    (void)lightDirection;
    GfxDevice& device = *CurrentGraphicsDevice();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    device.SetNormalScale(1.0f);
    const uint32_t bit = 1u << splitIndex;
    int drawn = 0;
    for (const ShadowCaster& caster : casters) {
        if ((caster.splitMask & bit) == 0) continue;
        device.SetWorldMatrixAndType(caster.transform.worldMatrix, caster.transform.transformType);
        for (int i = caster.firstPart; i < caster.endPart; ++i) {
            const ShadowCasterPart& part = parts[static_cast<size_t>(i)];
            const Lumeloom::VertexChannelBinding* channels = part.material->ApplyShadowCasterPass();
            // No channels means that the pass could not be applied, so only this part is skipped.
            if (channels != nullptr) caster.renderer->Render(part.subsetIndex, *channels);
        }
        // Counts casters and not their parts, so a renderer with three materials adds one.
        ++drawn;
    }
    GfxDeviceStats& stats = device.GetFrameStats();
    if (stats.statsEnabled) stats.counters.shadowCasters += drawn;
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
