#pragma once

#include "Runtime/Camera/RenderLoops/ForwardObjectRecord.h"
#include "Runtime/Camera/RenderLoops/RenderObject.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>

class Camera;
class Light;
class Material;
class RenderTexture;
struct DeviceCapabilities;

// What the shadow collection reads of the forward loop's opaque pass: the objects, their
// records (same indexes) and the indexes of the objects within shadow range.
struct ShadowReceivers {
    const dynamic_array<RenderObject>* objects = nullptr;
    const dynamic_array<ForwardObjectRecord>* records = nullptr;
    // The collection sorts these nearest first.
    dynamic_array<uint32_t>* receivers = nullptr;
};

// One drawable part of a caster: a subset with a material whose shader has a SHADOWCASTER pass.
struct ShadowCasterPart {
    int subsetIndex = 0;
    Material* material = nullptr;
};

// One shadow caster of a map: its renderer's culling record and its parts [firstPart,
// endPart); bit k of splitMask draws it into cascade k (split 0 for spot and cube faces).
struct ShadowCaster {
    BaseRenderer* renderer = nullptr;
    TransformInfo transform;
    AABB worldBounds;
    int firstPart = 0;
    int endPart = 0;
    uint32_t splitMask = 0;
};

// The casters of one light, with the bounds of those that extend the directional fit.
struct ShadowCasterList {
    ShadowCasterList();
    void Clear();
    dynamic_array<ShadowCaster> casters;
    dynamic_array<ShadowCasterPart> parts;
    MinMaxAABB bounds;
};

// Render textures, shader level 20, depth render textures, cube-map targets and
// non-power-of-two textures.
bool ShadowsSupported();

void SetupShadowCullData(Camera& camera, const Vector3f& cameraPosition, ShadowCullData& out);

// One light's shadow for the forward loop: the screen-space texture for a directional light,
// its shadow map otherwise, or null. The texture is a temporary the caller gives back.
RenderTexture* RenderLightShadows(ShadowReceivers& receivers, ShadowCullData& cullData, Light& light,
                                  Matrix4x4f& outShadowMatrix, const MinMaxAABB& receiverBounds, bool soft,
                                  bool dualLightmapsInForward);

// The light's shadow map (a temporary owned by the caller) with the matrices of its cascades
// (of the map for spot and point lights in the first), or null when none can be rendered.
// The split distances and spheres of cullData follow the map.
RenderTexture* RenderShadowMap(ShadowCullData& cullData, const MinMaxAABB& receiverBounds, bool excludeLightmapped,
                               Light& light, Matrix4x4f outMatrices[4]);
// Draws the casters whose split mask holds the split's bit with their SHADOWCASTER passes.
void RenderShadowCasters(int splitIndex, const Vector3f& lightDirection, const dynamic_array<ShadowCaster>& casters,
                         const dynamic_array<ShadowCasterPart>& parts);

// The directional map collected through the receivers' SHADOWCOLLECTOR passes into a
// screen-sized texture, blurred for soft shadows. Gives the map back.
RenderTexture* CollectScreenSpaceShadows(ShadowReceivers& receivers, ShadowCullData& cullData, RenderTexture* shadowMap,
                                         Light& light, const Matrix4x4f cascadeMatrices[4],
                                         const float splitDistances[5], const Vector4f splitSpheres[4], bool soft,
                                         bool dualLightmapsInForward);
// The blurred copy of screenShadows, which goes back to the pool. Without a blur shader the
// texture comes back as it is.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* screenShadows, float cameraFar, float softness, float softnessFade);
// The blur's scale of the light's softness in a window of that size; the rotated blur
// shrinks it by 0.8.
float ScreenShadowBlurScale(float softness, float windowWidth, float windowHeight, bool rotated);
// The blur's material made from the built-in shader, null while the shader is missing.
Material* GetScreenShadowBlurMaterial(bool rotated);
// The rotated blur needs its shader and a fill rate that is unknown or at least 4000.
bool UseRotatedShadowBlur(bool rotatedShaderSupported, int pixelFillrate);

void SetShadowKeywords(int lightType, int shadowType, bool screenSpaceCollected, bool softAllowed);
void ResetShadowKeywords();
void SetupShadowReceiverParams(Camera& camera, RenderTexture* shadowMap, const Matrix4x4f& shadowMatrix, bool noFade,
                               float strength);
// The fade vector and centre of the camera's shadow range.
void ShadowFadeParams(Camera& camera, float strength, Vector4f& outFade, Vector4f& outCenter);
void ShadowFadeParams(const ShadowCullData& data, float strength, Vector4f& outFade, Vector4f& outCenter);

// Sizes and splits, apart for the tests.
struct ShadowMapSize {
    int width = 0;
    int height = 0;
};
// 3 - the light's resolution (the quality level's when -1), kept within 0..3.
int ShadowResolutionShift(int lightResolution, int qualityResolution);
// The map's size before the memory budget; lightRect is the light's normalised screen rectangle.
ShadowMapSize CalculateShadowMapSize(int lightType, const Rectf& lightRect, float pixelWidth, float pixelHeight,
                                     int resolutionShift, int cascadeCount, const DeviceCapabilities& caps);
// Halves the size until it fits 30 % of the free video memory; false when it would reach 4.
bool FitShadowMapToMemory(ShadowMapSize& size, int colorFormat, bool cube, float videoMemoryMB, int64_t usedBytes);
// 1, 2 or 4; any other stored count renders one cascade.
int ShadowCascadeCount(int storedCascades);
void CalculateShadowSplits(float nearDistance, float shadowDistance, int cascadeCount, float outDistances[5],
                           float outFractions[5]);
// Normalised screen rectangle of a light's volume as the culling data's camera sees it.
Rectf CalculateLightScreenRect(const ShadowCullData& data, int lightType, const Vector3f& position,
                               const Matrix4x4f& lightToWorld, float range, float spotAngle);
// The caster culling planes (at most 10) of a frustum and its corners for a light: a
// directional light's direction, or a spot or point light's position.
int CalculateShadowCasterPlanes(const Plane frustum[6], const Vector3f corners[8], bool directional,
                                const Vector3f& lightPositionOrDirection, Plane outPlanes[10]);
// Culls the scene's renderers for the light into the list.
void CullShadowCasters(const ShadowCullData& cullData, Light& light, bool excludeLightmapped, ShadowCasterList& out);
// Fits the cascades of a directional light over its casters: the matrices, the split
// spheres of cullData and each caster's split mask.
void CalculateDirectionalCascades(ShadowCullData& cullData, Light& light, const MinMaxAABB& receiverBounds,
                                  int mapWidth, int mapHeight, ShadowCasterList& casters, Matrix4x4f outMatrices[4],
                                  Matrix4x4f outViews[4], Matrix4x4f outProjections[4], bool outDrawn[4]);
