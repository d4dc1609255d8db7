#pragma once

#include "Runtime/Camera/RenderLoops/ShadingLoop.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>

class Light;
class RenderLoopContext;
class RenderTexture;
struct ShadowCullData;

// The lightmaps of one slot as device textures; all zero when the slot does not exist.
typedef LightmapSettings::TextureIDs LightmapEntry;
LightmapEntry LightmapEntryForIndex(const LightmapSettings& settings, int index);

// A light other than the main directional one that casts shadows onto some objects.
struct ShadowedLight {
    Matrix4x4f shadowMatrix;
    MinMaxAABB receiverBounds;
    Light* light = nullptr;
    RenderTexture* shadowMap = nullptr;
};

// The forward loop's stores, kept by the render-loop context and reused every frame so that
// their capacities stay.
struct ForwardLoopState : ShadingLoopStores {
    ForwardLoopState();

    dynamic_array<ShadowedLight> shadowedLights;
    MinMaxAABB mainReceiverBounds;
    dynamic_array<uint32_t> shadowReceivers;
};

// Light modes by number: 0 ALWAYS, 1 VERTEX, 2 VERTEXLM, 3 VERTEXLMRGBM, 4 FORWARDBASE, 5 FORWARDADD.
bool ForwardPassAllowed(int qualityOptions, int requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps,
                        bool vertexFallback, bool hasAdditionalLights);
void RunForwardRenderLoop(ForwardLoopState& state, RenderLoopContext& context, dynamic_array<RenderObject>& objects,
                          bool opaque, bool linearColorSpace);
void DrawForwardPasses(ForwardLoopState& state, Light* mainShadowedLight, ShadowCullData& cullData, bool sRGBWrite);

// The quality level's options as pass requirements see them (bit 0: soft vegetation).
int CurrentQualityOptions();
// The GLES 2.0 device has no RGBM lightmaps.
bool RGBMLightmapsSupported();
// Spot and point lights whose nearest reach lies beyond the shadow distance cast no shadow.
bool ShadowEntryWanted(const Light& light, const Matrix4x4f& worldToCamera, float shadowDistance);
// Camera-space depth of a point (positive in front of the camera).
float ForwardViewDepth(const Matrix4x4f& worldToCamera, const Vector3f& point);
