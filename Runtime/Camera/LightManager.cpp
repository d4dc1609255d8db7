/*
 * Chooses which lights affect each drawn object and turns that choice into shader constants or
 * fixed-function lights. Enabled lights sit in one linked list; once per camera, CullLights
 * filters it into m_CulledLights, which the per-object calls then read, so culling has to come
 * first and EndLightCulling last. For an object, CollectLightsForObject ranks the culled lights in
 * a temporary block, and FindForwardLights or FindVertexLights copies the winners into an output
 * record. SetupBaseLights and SetupVertexLights later send such choices to the graphics device.
 * The main directional light is tracked separately, as lights are added, changed or removed.
 */
#include "Runtime/Camera/LightManager.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/RenderLoops/VisibleRenderer.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();
const int kMaxForwardVertexLights = 4;
const int kMaxVertexLitLights = 8;
// Larger than ordinary importances, so it splits the ranking into bands by render mode: important
// lights near +1000, automatic ones near 0, unimportant ones near -1000. ComputeLightFade relies
// on the same gap to notice neighbours from different bands.
const float kImportantBias = 1000.0f;

// Table indices of the constants that the base pass writes. Each starts at -1, which SetVector
// takes to mean that there is nothing to write.
struct BaseLightValues {
    int32_t sh[7] = {-1, -1, -1, -1, -1, -1, -1};
    int32_t lightPosX = -1, lightPosY = -1, lightPosZ = -1, lightAtten = -1;
    int32_t lightColor[4] = {-1, -1, -1, -1};
    int32_t lightColor0 = -1;
    int32_t worldSpaceLightPos0 = -1;
    int32_t lightMatrix0 = -1;
    int vertexLightKeyword = -1;
    BaseLightValues() {
        const char* shNames[7] = {"orvex_SHAr", "orvex_SHAg", "orvex_SHAb", "orvex_SHBr",
                                  "orvex_SHBg", "orvex_SHBb", "orvex_SHC"};
        for (int i = 0; i < 7; ++i) FindBuiltinVectorParam(shNames[i], &sh[i]);
        FindBuiltinVectorParam("orvex_4LightPosX0", &lightPosX);
        FindBuiltinVectorParam("orvex_4LightPosY0", &lightPosY);
        FindBuiltinVectorParam("orvex_4LightPosZ0", &lightPosZ);
        FindBuiltinVectorParam("orvex_4LightAtten0", &lightAtten);
        const char* colorNames[4] = {"orvex_LightColor0", "orvex_LightColor1", "orvex_LightColor2",
                                     "orvex_LightColor3"};
        for (int i = 0; i < 4; ++i) FindBuiltinVectorParam(colorNames[i], &lightColor[i]);
        FindBuiltinVectorParam("_LightColor0", &lightColor0);
        FindBuiltinVectorParam("_WorldSpaceLightPos0", &worldSpaceLightPos0);
        FindBuiltinMatrixProperty("_LightMatrix0", &lightMatrix0);
        vertexLightKeyword = ShaderKeywordMap::GetOrAddKeyword("VERTEXLIGHT_ON");
    }
};

// The name lookups run once, on the first call, instead of during static initialisation or for
// each object.
const BaseLightValues& GetBaseLightValues() {
    static BaseLightValues values;
    return values;
}

void SetVector(int32_t index, const Vector4f& value) {
    if (index >= 0) CurrentGraphicsDevice()->GetBuiltinParamValues().SetVectorParam(index, value);
}

// The downcast holds because AddLight is the one place that puts nodes in the list, and it takes a
// Light.
Light* LightOf(ListNode* node) { return static_cast<Light*>(node); }

// Strictly greater, as std::sort needs a strict ordering. Lights of equal importance end up in no
// particular order.
bool SortByImportance(const SortedLight& a, const SortedLight& b) { return a.importance > b.importance; }

int DeviceMaxLights() { return GetDeviceCaps().maxLights; }

// Missing settings, missing probes and probes without tetrahedra all count as having no probe
// lighting.
bool HasLightProbes() {
    LightmapSettings* settings = GetLightmapSettingsPtr();
    if (settings == nullptr) return false;
    LightProbes* probes = static_cast<LightProbes*>(settings->GetLightProbes());
    return probes != nullptr && probes->GetTetrahedraSize() > 0;
}

// The drawn object as a renderer component that takes probe lighting; null otherwise.
Renderer* ProbeLitRenderer(const VisibleRenderer& object) {
    if (object.renderer == nullptr || object.renderer->GetRendererType() == kRendererIntermediate) return nullptr;
    Renderer* renderer = dynamic_cast<Renderer*>(object.renderer);
    if (renderer == nullptr || !renderer->m_UseLightProbes || !HasLightProbes()) return nullptr;
    return renderer;
}

// Call only with a renderer that ProbeLitRenderer returned: that check has established that the
// settings and probes exist, and they are dereferenced here untested. The probe is added to sh, so
// ambient and folded lights already there are kept.
void AddProbeLighting(Renderer& renderer, const VisibleRenderer& object, float sh[27]) {
    LightProbes* probes = static_cast<LightProbes*>(GetLightmapSettings().GetLightProbes());
    float probeSH[27];
    probes->GetInterpolatedLightProbe(renderer.GetLightProbePosition(&object.transformInfo.worldAABB), &renderer,
                                      probeSH);
    for (int i = 0; i < 27; ++i) sh[i] += probeSH[i];
}

}  // namespace

// The weights add up to 1, so white of value 1 gives 1, and green counts the most.
float LightLuminance(const ColorRGBAFloat& color) { return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b; }

LightManager::~LightManager() { m_Lights.Clear(); }

void LightManager::AddLight(Light* light) {
    m_Lights.PushBack(*light);
    UpdateMainLight(light);
}

// Unlinking comes first because the recalculation walks the list and could otherwise pick the
// departing light again.
void LightManager::RemoveLight(Light* light) {
    light->Unlink();
    if (light == m_MainLight) RecalculateMainLight();
}

// Call this when a light's properties change as well as when it is added. Brightness stays 0 for a
// light that may not be the main one: not directional, marked unimportant, or baked only.
void LightManager::UpdateMainLight(Light* light) {
    float brightness = 0.0f;
    if (light->GetType() == Light::kDirectional && light->GetRenderMode() != Light::kRenderNotImportant &&
        light->GetLightmappingForRender() != Light::kBakedOnly) {
        brightness = LightLuminance(light->GetColor()) * light->GetIntensity();
        // Shadow casters are strongly preferred: a white light of intensity 0.1 with shadows
        // scores 1.6 and beats an unshadowed one of intensity 1.5.
        if (light->GetShadows() != 0) brightness *= 16.0f;
    }
    // When the current main light dims or stops qualifying, another may now be brighter, so the
    // whole list is compared again. The rescan clears m_MainLight first, so this branch does not
    // keep calling itself.
    if (light == m_MainLight && brightness < m_MainLightBrightness) {
        RecalculateMainLight();
        return;
    }
    // A tie keeps the light chosen earlier, and a brightness of 0 never wins, so there may be no
    // main light at all. A main light that grows brighter also passes here, which refreshes its
    // stored brightness.
    if ((m_MainLight == nullptr || brightness > m_MainLightBrightness) && brightness > 0.0f) {
        m_MainLight = light;
        m_MainLightBrightness = brightness;
    }
}

void LightManager::RecalculateMainLight() {
    m_MainLight = nullptr;
    m_MainLightBrightness = 0.0f;
    for (ListNode* node = m_Lights.First(); node != m_Lights.End(); node = node->GetNext())
        UpdateMainLight(LightOf(node));
}

std::vector<Light*> LightManager::GetAllLights() const {
    std::vector<Light*> lights;
    GetAllLights(lights);
    return lights;
}

void LightManager::GetAllLights(std::vector<Light*>& lights) const {
    lights.clear();
    for (ListNode* node = m_Lights.First(); node != m_Lights.End(); node = node->GetNext())
        lights.push_back(LightOf(node));
}

void LightManager::StartLightCulling(const ShadowCullData& cullData, bool runAsJob) {
    (void)runAsJob;
    m_CullingStarted = true;
    CullLights(cullData);
    m_CulledListReady = true;
}

// The culled entries hold raw Light pointers, so they are dropped once the camera is done. Until
// the next culling, CollectLightsForObject finds no candidates.
void LightManager::EndLightCulling() {
    m_CullingStarted = false;
    m_CulledListReady = false;
    m_CulledLights.clear();
}

// Encloses the cone in a pyramid, made of the apex and four corners at full range, then takes the
// box around those five points. nearestDistance receives the smallest signed distance of a corner
// along the camera's forward axis, negative when behind the camera.
void LightManager::FillSpotLight(ActiveLight& active, const ShadowCullData& cullData, float& nearestDistance) const {
    const Light& light = *active.light;
    const Vector3f& position = light.GetWorldPosition();
    const Matrix4x4f& worldToLight = light.GetWorldToLightMatrix();
    // The rows of a world-to-light rotation are the light's axes in world space, because a
    // rotation's inverse is its transpose. This counts on the matrix having no scale.
    const Vector3f right(worldToLight.Get(0, 0), worldToLight.Get(0, 1), worldToLight.Get(0, 2));
    const Vector3f up(worldToLight.Get(1, 0), worldToLight.Get(1, 1), worldToLight.Get(1, 2));
    const Vector3f forward = light.GetWorldForward();
    const float range = light.GetRange();
    // Dividing by the cotangent multiplies by the tangent: a 90 degree cone has a half angle of 45
    // degrees and a cotangent of 1, so a range of 10 gives a half width of 10.
    const float halfWidth = range / light.GetCotanHalfSpotAngle();
    const Vector3f end = position + forward * range;
    const Vector3f corners[5] = {position, end + (right + up) * halfWidth, end + (right - up) * halfWidth,
                                 end - (right - up) * halfWidth, end - (right + up) * halfWidth};
    MinMaxAABB box;
    nearestDistance = kInfinity;
    for (const Vector3f& corner : corners) {
        box.Encapsulate(corner);
        nearestDistance = std::min(nearestDistance, Dot(corner - cullData.cameraPosition, cullData.cameraForward));
    }
    active.bounds = AABB(box);
}

// Rebuilds the culled list. Baked-only lights and those with an empty culling mask are left out;
// others stay even when not visible, because FindForwardLights can still use them as vertex or
// spherical-harmonics lights and denies them only a pixel slot.
void LightManager::CullLights(const ShadowCullData& cullData) {
    m_CulledLights.clear();
    for (ListNode* node = m_Lights.First(); node != m_Lights.End(); node = node->GetNext()) {
        Light* light = LightOf(node);
        const int lightmapping = light->GetLightmappingForRender();
        if (lightmapping == Light::kBakedOnly || light->GetCullingMask() == 0) continue;
        ActiveLight active;
        active.light = light;
        // A directional light reaches everywhere, so it skips the tests and gets infinite bounds.
        if (light->GetType() == Light::kDirectional) {
            active.shadowsInRange = true;
            active.visible = true;
            active.planeDistance = -kInfinity;
            active.bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(kInfinity, kInfinity, kInfinity));
            m_CulledLights.push_back(active);
            continue;
        }
        const Vector3f& position = light->GetWorldPosition();
        // For a spot, the sphere around the apex must reach the rim of the cone's far disc, at
        // range / cos(half angle): range 10 with a half angle of 60 degrees gives 20.
        const float radius = light->GetType() == Light::kSpot ? light->GetRange() * light->GetInvCosHalfSpotAngle()
                                                              : light->GetRange();
        active.planeDistance = Dot(position - cullData.cameraPosition, cullData.cameraForward);
        active.visible = IntersectSpherePlanes(position, radius, cullData.shadowCullPlanes, 6);
        float nearest = 0.0f;
        switch (light->GetType()) {
            case Light::kSpot:
                FillSpotLight(active, cullData, nearest);
                // Takes the nearer of the pyramid and sphere estimates, so the far-plane test
                // below rejects a spot only when both lie beyond it.
                nearest = std::min(nearest, active.planeDistance - radius);
                if (nearest > cullData.cameraFar) active.visible = false;
                break;
            case Light::kPoint:
                active.bounds = AABB(position, Vector3f(radius, radius, radius));
                nearest = active.planeDistance - radius;
                break;
            default:
                // Other light types get a box without extent at their position and a nearest
                // distance of 0, which counts as within any positive shadow distance.
                active.bounds = AABB(position, Vector3f(0.0f, 0.0f, 0.0f));
                nearest = 0.0f;
                break;
        }
        // A shadow distance of 0 turns this off for local lights. A light 60 units ahead with
        // range 20 has its nearest point at 40 and passes for a distance of 50; one behind the
        // camera has a negative value and passes too.
        active.shadowsInRange = cullData.shadowDistance > 0.0f && nearest < cullData.shadowDistance;
        if (active.shadowsInRange && cullData.useSphere) {
            // Two spheres touch when their centres are no further apart than the sum of their
            // radii. Comparing squares avoids a root: radii 10 and 30 are tested against 1600.
            const float reach = radius + cullData.shadowSphereRadius;
            if (SqrMagnitude(position - cullData.shadowSphereCenter) > reach * reach ||
                !IsInShadowRange(cullData, active.bounds)) {
                active.shadowsInRange = false;
            }
        }
        // Beyond the shadow range an auto-lightmapped light loses its claim to a pixel slot.
        if (lightmapping == Light::kLightmappingAuto && !active.shadowsInRange) active.visible = false;
        m_CulledLights.push_back(active);
    }
}

// Each local light gets a cheap world-box test, then a tighter one against the object's local box.
// Directional lights skip both. The layer mask has to share a bit with the light's culling mask.
int LightManager::CollectLightsForObject(const AABB& worldBounds, const AABB& localBounds,
                                         const Matrix4x4f& objectMatrix, float invScale, uint32_t layerMask,
                                         MemoryBlock& temp, bool excludeAutoLightmapped) {
    const size_t start = temp.GetSize();
    int count = 0;
    const Vector3f& center = worldBounds.GetCenter();
    for (const ActiveLight& active : m_CulledLights) {
        Light& light = *active.light;
        if (excludeAutoLightmapped && light.GetLightmappingForRender() == Light::kLightmappingAuto) continue;
        if ((light.GetCullingMask() & layerMask) == 0 || !light.IsValidToRender()) continue;
        const int type = light.GetType();
        if (type == Light::kSpot) {
            if (!IntersectAABBAABB(worldBounds, active.bounds)) continue;
            const float range = light.GetRange();
            Matrix4x4f projection;
            // The near plane must stay above zero for the projection to be valid. Range 100 gives
            // 0.001, while range 5 would give 0.00005 and is raised to 0.0001.
            projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), std::max(range * 0.00001f, 0.0001f), range);
            Matrix4x4f flip;
            flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
            Plane planes[6];
            // With the object matrix included, the planes come out in the object's own space and
            // can be tested directly against its local box, which fits a rotated object more
            // tightly than the world box.
            ExtractFrustumPlanesFromMatrix(projection * flip * light.GetWorldToLightMatrix() * objectMatrix, planes);
            if (!TestPlanesAABB(planes, 6, localBounds)) continue;
        } else if (type == Light::kPoint) {
            if (!IntersectAABBAABB(worldBounds, active.bounds)) continue;
            // Brings the light into object space without inverting the matrix, assuming uniform
            // scale. The axes carry the scale and so does the offset, hence the squared inverse:
            // at scale 2, a light 6 units along X gives a dot product of 12, and 12 * 0.25 = 3.
            // The range is a length and takes the inverse once.
            const Vector3f offset = light.GetWorldPosition() - objectMatrix.GetPosition();
            const Vector3f local(Dot(objectMatrix.GetAxisX(), offset), Dot(objectMatrix.GetAxisY(), offset),
                                 Dot(objectMatrix.GetAxisZ(), offset));
            const Sphere sphere(local * (invScale * invScale), light.GetRange() * invScale);
            if (!SphereIntersectsAABB(sphere, localBounds)) continue;
        }
        // Importance estimates how strongly the light reaches the centre of the object's bounds.
        // Directional lights have no falloff and get the same shadow factor as in UpdateMainLight.
        float importance = LightLuminance(light.GetColor()) * light.GetIntensity();
        if (type == Light::kDirectional) {
            if (light.GetShadows() != 0) importance *= 16.0f;
        } else {
            importance *= light.AttenuationAtSqrDistance(SqrMagnitude(center - light.GetWorldPosition()));
        }
        // An important light of strength 0.2 ranks at 1000.2, ahead of an automatic shadowed sun
        // at 16; an unimportant one drops to -999.8.
        if (light.GetRenderMode() == Light::kRenderImportant) importance += kImportantBias;
        else if (light.GetRenderMode() == Light::kRenderNotImportant) importance -= kImportantBias;
        SortedLight* record = temp.At<SortedLight>(temp.Grow(sizeof(SortedLight)));
        record->light = &light;
        record->importance = importance;
        record->visible = active.visible;
        ++count;
    }
    // Sorts only the records added by this call; anything the block held before start is left
    // alone.
    SortedLight* first = temp.At<SortedLight>(start);
    std::sort(first, first + count, SortByImportance);
    return count;
}

// Tells where light k lies between its neighbours in rank: importances 5, 3 and 1 give (3 - 1) /
// 4.001, about 0.5. As it nears the next light the fade goes to 0, so two lights can swap ranks
// without a visible jump. The first and last lights lack a neighbour and return false, leaving
// fade untouched.
bool ComputeLightFade(const SortedLight* lights, int count, int k, float& fade) {
    if (k <= 0 || k >= count - 1) return false;
    const float span = lights[k - 1].importance - lights[k + 1].importance;
    // A span this wide means the neighbours come from different render modes, whose artificial gap
    // says nothing about brightness.
    if (span >= kImportantBias) return false;
    // The small addend prevents a division by zero when the three importances are equal; the fade
    // is then 0.
    fade = std::min(1.0f, std::max(0.0f, (lights[k].importance - lights[k + 1].importance) / (span + 0.001f)));
    return true;
}

size_t LightManager::FindForwardLights(const VisibleRenderer& object, bool lightmapped, bool dualLightmapsMode,
                                       bool vertexLitShader, int pixelLightCount, bool disableAddLights,
                                       const ColorRGBAFloat& ambient, MemoryBlock& output, MemoryBlock& temp) {
    const TransformInfo& info = object.transformInfo;
    // Masking with 31 keeps the shift within 32 bits. An object without a renderer is treated as
    // being on layer 0.
    const uint32_t layerMask = 1u << (object.renderer != nullptr ? (object.renderer->GetLayer() & 31) : 0);
    Renderer* probeRenderer = ProbeLitRenderer(object);
    // Auto-lightmapped lights are left out for probe-lit objects, except in dual lightmaps mode.
    const bool probeExcludes = probeRenderer != nullptr && !dualLightmapsMode;

    const size_t tempStart = temp.GetSize();
    const int count = CollectLightsForObject(info.worldAABB, info.localAABB, info.worldMatrix, info.invScale,
                                             layerMask, temp, lightmapped || probeExcludes);
    const size_t offset = output.Grow(sizeof(ForwardLightsBlock));
    {
        // The reference is confined to this scope because later Grow calls extend the same block;
        // afterwards the record is found again through its offset.
        ForwardLightsBlock& block = *output.At<ForwardLightsBlock>(offset);
        std::fill(block.sh, block.sh + 27, 0.0f);
        block.mainLight = nullptr;
        block.pixelLightCount = 0;
        block.vertexLightCount = 0;
        block.lastPixelLightFade = 1.0f;
        block.lastVertexLightFade = 1.0f;
    }
    const SortedLight* sorted = temp.At<SortedLight>(tempStart);

    // For these shaders the record holds just a ranked light list. With pixelLightCount at 0,
    // GetLights starts directly at the vertex lights; the SH values stay zero and there is no main
    // light.
    if (vertexLitShader) {
        const int n = std::min(std::min(DeviceMaxLights(), kMaxVertexLitLights), count);
        const size_t lightsOffset = output.Grow(sizeof(Light*) * static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) output.At<Light*>(lightsOffset)[i] = sorted[i].light;
        output.At<ForwardLightsBlock>(offset)->vertexLightCount = n;
        temp.Rewind(tempStart);
        return offset;
    }

    Light* mainLight = nullptr;
    // The level's main light serves this object only if it shares the layer, has no cookie and is
    // not excluded because of probes. That last test is repeated here since m_MainLight does not
    // come from the filtered candidates.
    if (m_MainLight != nullptr && (m_MainLight->GetCullingMask() & layerMask) != 0 && !m_MainLight->HasCookie() &&
        (!probeExcludes || m_MainLight->GetLightmappingForRender() != Light::kLightmappingAuto)) {
        mainLight = m_MainLight;
    }
    float sh[27] = {};
    // Cancels the 0.282095 by which SetSHConstants multiplies the first coefficient: their product
    // is 1, so an ambient of 0.2 reaches the shader's constant term as 0.2.
    const float ambientScale = 3.5449078f;
    sh[0] = ambient.r * ambientScale;
    sh[1] = ambient.g * ambientScale;
    sh[2] = ambient.b * ambientScale;

    Light* vertexLights[kMaxForwardVertexLights + 1];
    int vertexCount = 0;
    int pixelCount = 0;
    int cutIndex = -1;
    for (int i = 0; i < count; ++i) {
        Light* light = sorted[i].light;
        const int mode = light->GetRenderMode();
        const bool realtimeOnLightmapped = lightmapped && light->GetLightmappingForRender() == Light::kRealtimeOnly;
        if (light == mainLight && !realtimeOnLightmapped) continue;
        bool demote = false;
        // Without a main light so far, the first suitable directional light fills the role; as the
        // candidates are sorted, it is the strongest one.
        if (mainLight == nullptr && light->GetType() == Light::kDirectional) {
            if (mode == Light::kRenderNotImportant) {
                demote = true;
            } else if (!light->HasCookie() && !realtimeOnLightmapped) {
                mainLight = light;
                continue;
            }
        }
        // Important lights take a pixel slot even past the limit, automatic ones only while slots
        // remain. With a limit of 2 and three important lights, pixelCount reaches 3 and automatic
        // lights get none.
        if (!demote && !disableAddLights &&
            (mode == Light::kRenderImportant || (mode != Light::kRenderNotImportant && pixelCount < pixelLightCount))) {
            // An unseen light is dropped without using up its slot, so the next candidate can have
            // it.
            if (!sorted[i].visible) continue;
            *output.At<Light*>(output.Grow(sizeof(Light*))) = light;
            ++pixelCount;
            // Remembers the automatic light that filled the last slot, the one that could lose it
            // to a rival. An important light is never at risk, so it gets no fade.
            if (pixelCount == pixelLightCount && mode != Light::kRenderImportant) cutIndex = i;
            continue;
        }
        if (lightmapped) continue;
        // Vertex lights need a position, so directional lights go into the spherical harmonics, as
        // do local lights once four are held.
        if (light->GetType() == Light::kDirectional || vertexCount >= kMaxForwardVertexLights) {
            AddLightToSH(info, *light, sh, 1.0f);
        } else {
            vertexLights[vertexCount++] = light;
        }
    }

    float lastPixelFade = 1.0f;
    int vertexCountForFade = vertexCount;
    float fade = 1.0f;
    if (cutIndex >= 0 && ComputeLightFade(sorted, count, cutIndex, fade)) {
        lastPixelFade = fade;
        if (!lightmapped) {
            Light* cutLight = sorted[cutIndex].light;
            if (cutLight->GetType() == Light::kDirectional) {
                // The pixel pass gets the share fade and this the rest, so a fade of 0.7 leaves
                // 0.3 here.
                AddLightToSH(info, *cutLight, sh, 1.0f - fade);
            } else {
                const bool hitCap = vertexCount >= kMaxForwardVertexLights;
                // The cut light goes to index 0, the entry that SetupBaseLights scales by 1 -
                // lastPixelLightFade. The others shift back and the weakest falls out when full:
                // A, B, C, D becomes cut, A, B, C.
                for (int v = std::min(vertexCount, kMaxForwardVertexLights - 1); v > 0; --v)
                    vertexLights[v] = vertexLights[v - 1];
                vertexLights[0] = cutLight;
                vertexCount = std::min(vertexCount + 1, kMaxForwardVertexLights);
                // The weakest vertex light was pushed out, so the fade is taken one position
                // earlier: with 2 pixel and 4 vertex lights, at index 2 + 3 - 1 = 4 instead of 5.
                if (hitCap) --vertexCountForFade;
            }
        }
    }
    float lastVertexFade = 1.0f;
    if (vertexCount > 0) {
        float vertexFade = 1.0f;
        if (ComputeLightFade(sorted, count, pixelCount + vertexCountForFade - 1, vertexFade))
            lastVertexFade = vertexFade;
    }

    // Appended after the pixel lights, because readers find the vertex lights at GetLights() +
    // pixelLightCount.
    const size_t vertexOffset = output.Grow(sizeof(Light*) * static_cast<size_t>(vertexCount));
    for (int v = 0; v < vertexCount; ++v) output.At<Light*>(vertexOffset)[v] = vertexLights[v];
    if (probeRenderer != nullptr) AddProbeLighting(*probeRenderer, object, sh);

    ForwardLightsBlock& block = *output.At<ForwardLightsBlock>(offset);
    std::copy(sh, sh + 27, block.sh);
    block.mainLight = mainLight;
    block.pixelLightCount = pixelCount;
    block.vertexLightCount = vertexCount;
    block.lastPixelLightFade = lastPixelFade;
    block.lastVertexLightFade = lastVertexFade;
    temp.Rewind(tempStart);
    return offset;
}

size_t LightManager::FindVertexLights(const VisibleRenderer& object, bool hasLightmap, MemoryBlock& output,
                                      MemoryBlock& temp) {
    const TransformInfo& info = object.transformInfo;
    const uint32_t layerMask = 1u << (object.renderer != nullptr ? (object.renderer->GetLayer() & 31) : 0);
    const size_t tempStart = temp.GetSize();
    const int count = CollectLightsForObject(info.worldAABB, info.localAABB, info.worldMatrix, info.invScale,
                                             layerMask, temp, hasLightmap);
    const int n = std::min(std::min(DeviceMaxLights(), kMaxVertexLitLights), count);
    // Header and pointers are reserved in one step, so no further Grow can invalidate the
    // reference taken below.
    const size_t offset = output.Grow(sizeof(VertexLightsBlock) + sizeof(Light*) * static_cast<size_t>(n));
    VertexLightsBlock& block = *output.At<VertexLightsBlock>(offset);
    block.lightCount = n;
    block.padding = 0;
    Light** lights = output.At<Light*>(offset + sizeof(VertexLightsBlock));
    const SortedLight* sorted = temp.At<SortedLight>(tempStart);
    for (int i = 0; i < n; ++i) lights[i] = sorted[i].light;
    temp.Rewind(tempStart);
    return offset;
}

// sh is interleaved by colour: coefficient k of channel c is at k * 3 + c. Values are accumulated,
// so the caller must initialise the array.
void AddLightToSH(const TransformInfo& object, const Light& light, float sh[27], float weight) {
    const Vector3f& center = object.worldAABB.GetCenter();
    Vector3f direction;
    ColorRGBAFloat color = GammaToActiveColorSpace(light.GetColor());
    float intensity = light.GetIntensity();
    if (light.GetType() == Light::kDirectional) {
        direction = -light.GetWorldForward();
    } else {
        // A light at the bounds centre has no direction: take straight up, not NaNs.
        const Vector3f toLight = light.GetWorldPosition() - center;
        direction = NormalizeSafe(toLight);
        if (SqrMagnitude(direction) == 0.0f) direction = Vector3f(0.0f, 1.0f, 0.0f);
        const Vector3f worldExtent = object.localAABB.GetExtent() / object.invScale;
        const float radiusSqr = SqrMagnitude(worldExtent);
        const float rangeSqr = light.GetRange() * light.GetRange();
        // A light smaller than the object can light only part of it, so it is weakened by the
        // ratio of squares: radius squared 400 against range squared 100 leaves a quarter.
        if (radiusSqr > rangeSqr) intensity *= rangeSqr / radiusSqr;
        // The distance is never taken as less than the object's radius, so a light inside the
        // bounds does not become excessively strong.
        intensity *= light.AttenuationAtSqrDistance(std::max(SqrMagnitude(toLight), radiusSqr));
    }
    const float x = direction.x, y = direction.y, z = direction.z;
    // Real spherical harmonics for the direction towards the light: one constant term, three
    // linear in the order y, z, x, then five quadratic. SetSHConstants depends on this order and
    // these signs.
    const float basis[9] = {0.282095f,
                            -0.488603f * y,
                            0.488603f * z,
                            -0.488603f * x,
                            1.092548f * x * y,
                            -1.092548f * y * z,
                            0.946175f * (z * z - 1.0f / 3.0f),
                            -1.092548f * x * z,
                            0.546274f * (x * x - y * y)};
    const float scale = 2.0f * weight * 2.956793f * intensity;
    for (int k = 0; k < 9; ++k) {
        sh[k * 3 + 0] += color.r * basis[k] * scale;
        sh[k * 3 + 1] += color.g * basis[k] * scale;
        sh[k * 3 + 2] += color.b * basis[k] * scale;
    }
}

// Repacks nine coefficients per channel into seven vectors: constant and linear terms first, then
// four quadratic terms, and the last quadratic term of all three channels together.
void SetSHConstants(const float sh[27]) {
    const BaseLightValues& values = GetBaseLightValues();
    for (int channel = 0; channel < 3; ++channel) {
        const float* l = sh + channel;
        auto at = [l](int k) { return l[k * 3]; };
        // The negative factors cancel the minus signs in AddLightToSH's basis. The z squared term
        // includes a -1/3, which is moved into the constant here: 0.236544 / 3 = 0.078848.
        SetVector(values.sh[channel], Vector4f(-0.325735f * at(3), -0.325735f * at(1), 0.325735f * at(2),
                                               0.282095f * at(0) - 0.078848f * at(6)));
        SetVector(values.sh[3 + channel],
                  Vector4f(0.273137f * at(4), -0.273137f * at(5), 0.236544f * at(6), -0.273137f * at(7)));
    }
    SetVector(values.sh[6], Vector4f(0.136569f * sh[24], 0.136569f * sh[25], 0.136569f * sh[26], 1.0f));
}

void ForwardLightsBlock::SetupBaseLights() const {
    const BaseLightValues& values = GetBaseLightValues();
    SetSHConstants(sh);
    // The shader constants hold four lights, while a record made for a vertex-lit shader can list
    // up to eight; the rest are ignored.
    const int count = std::min<int>(vertexLightCount, kMaxForwardVertexLights);
    if (count > 0) {
        Light* const* vertexLights = GetLights() + pixelLightCount;
        float posX[4] = {}, posY[4] = {}, posZ[4] = {}, atten[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        ColorRGBAFloat colors[4];
        for (int i = 0; i < count; ++i) {
            const Light& light = *vertexLights[i];
            ColorRGBAFloat color = GammaToActiveColorSpace(light.GetColor()) * (2.0f * light.GetIntensity());
            // The else keeps a lone light that takes the pixel remainder from being scaled by the
            // vertex fade as well.
            if (i == 0 && lastPixelLightFade != 1.0f) color *= 1.0f - lastPixelLightFade;
            else if (i == count - 1) color *= lastVertexLightFade;
            const Vector3f& position = light.GetWorldPosition();
            posX[i] = position.x;
            posY[i] = position.y;
            posZ[i] = position.z;
            // Range 5 gives 1, the value unused entries hold, and range 10 gives 0.25.
            atten[i] = 25.0f / (light.GetRange() * light.GetRange());
            colors[i] = color;
        }
        SetVector(values.lightPosX, Vector4f(posX[0], posX[1], posX[2], posX[3]));
        SetVector(values.lightPosY, Vector4f(posY[0], posY[1], posY[2], posY[3]));
        SetVector(values.lightPosZ, Vector4f(posZ[0], posZ[1], posZ[2], posZ[3]));
        SetVector(values.lightAtten, Vector4f(atten[0], atten[1], atten[2], atten[3]));
        for (int i = 0; i < 4; ++i) {
            SetVector(values.lightColor[i], Vector4f(colors[i].r, colors[i].g, colors[i].b, colors[i].a));
        }
        GetGlobalShaderKeywords().Enable(values.vertexLightKeyword);
    } else {
        // The keyword is global, so it would stay on from an earlier object if it were not
        // switched off here.
        GetGlobalShaderKeywords().Disable(values.vertexLightKeyword);
    }
    if (mainLight == nullptr) {
        // Only the colour is cleared; the direction and matrix keep their former values.
        SetVector(values.lightColor0, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    const Vector3f toLight = -mainLight->GetWorldForward();
    // A w of 0 marks this as a direction towards the light, not a position.
    SetVector(values.worldSpaceLightPos0, Vector4f(toLight.x, toLight.y, toLight.z, 0.0f));
    if (values.lightMatrix0 >= 0) {
        BuiltinShaderParamValues& params = CurrentGraphicsDevice()->GetBuiltinParamValues();
        Matrix4x4f matrix = params.GetMatrixParam(values.lightMatrix0);
        mainLight->ComputeLightMatrix(mainLight->GetWorldToLightMatrix(), matrix);
        params.SetMatrixParam(values.lightMatrix0, matrix);
    }
    mainLight->SetLightKeyword();
    mainLight->SetPropsToVedoriDid(1.0f);
}

// The first count pointers must be non-null. Lights beyond the device limit are dropped from the
// end, which in a ranked list means the weakest.
void SetupVertexLights(int count, Light* const* lights) {
    const int n = std::min(count, DeviceMaxLights());
    for (int i = 0; i < n; ++i) lights[i]->SetupVertexLight(i);
    CurrentGraphicsDevice()->DisableLights(n);
}

void SetupVertexLightsForScript(const std::vector<Light*>& lights) {
    GfxDevice& device = *CurrentGraphicsDevice();
    RenderSettings* settings = GetRenderSettingsPtr();
    ColorRGBAFloat ambient =
        GammaToActiveColorSpace(settings != nullptr ? settings->GetAmbientLight() : ColorRGBAFloat());
    ambient.r *= 0.5f;
    ambient.g *= 0.5f;
    ambient.b *= 0.5f;
    device.SetAmbient(ambient);
    int used = 0;
    for (Light* light : lights) {
        // The slot number advances only for real lights, so the slots stay contiguous: A, null, B
        // fills slots 0 and 1.
        if (light != nullptr) light->SetupVertexLight(used++);
    }
    device.DisableLights(used);
}
