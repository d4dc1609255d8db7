#pragma once

#include "Runtime/Camera/MemoryBlock.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/LinkedList.h"

#include <cstdint>
#include <vector>

class Light;
struct ShadowCullData;
struct TransformInfo;
struct VisibleRenderer;

// A light that survived culling for the camera being rendered.
struct ActiveLight {
    Light* light = nullptr;
    bool shadowsInRange = false;
    // The light's volume reaches the camera frustum cut at the shadow distance.
    bool visible = false;
    // Signed distance from the camera plane; minus infinity for directional lights.
    float planeDistance = 0.0f;
    AABB bounds;
};

// One candidate light of an object, in the temporary block.
struct SortedLight {
    Light* light;
    float importance;
    bool visible;
};

// One object's forward-lighting choice, followed directly by its light pointers: pixel
// lights first, then vertex lights.
struct ForwardLightsBlock {
    float sh[27];
    Light* mainLight;
    int32_t pixelLightCount;
    int32_t vertexLightCount;
    float lastPixelLightFade;
    float lastVertexLightFade;

    Light* const* GetLights() const { return reinterpret_cast<Light* const*>(this + 1); }
    int GetTotalLightCount() const { return pixelLightCount + vertexLightCount; }
    // The constants of the forward base pass.
    void SetupBaseLights() const;
};

// One object's fixed-function lights, followed directly by the light pointers.
struct VertexLightsBlock {
    int32_t lightCount;
    int32_t padding;

    Light* const* GetLights() const { return reinterpret_cast<Light* const*>(this + 1); }
};

// Every enabled light of the level, the main light (the brightest directional light), the
// lights culled for the camera being rendered, and for each drawn object the choice of
// main, pixel, vertex and spherical-harmonics lights. Owned by the level's render settings.
class LightManager {
public:
    LightManager() = default;
    ~LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    void AddLight(Light* light);
    void RemoveLight(Light* light);
    void UpdateMainLight(Light* light);
    void RecalculateMainLight();
    Light* GetMainLight() const { return m_MainLight; }
    float GetMainLightBrightness() const { return m_MainLightBrightness; }
    // The lights in the order they were added.
    std::vector<Light*> GetAllLights() const;
    // The same into a list the caller keeps, so that a frame's call allocates nothing.
    void GetAllLights(std::vector<Light*>& lights) const;

    // Culling runs synchronously whatever the job flag asks: the list is complete on return.
    void StartLightCulling(const ShadowCullData& cullData, bool runAsJob);
    void EndLightCulling();
    void CullLights(const ShadowCullData& cullData);
    const std::vector<ActiveLight>& GetCulledLights() const { return m_CulledLights; }
    bool IsCullingStarted() const { return m_CullingStarted; }
    bool IsCulledListReady() const { return m_CulledListReady; }

    // Appends the candidates as SortedLight records, strongest first, at the temporary
    // block's size on entry; answers their count.
    int CollectLightsForObject(const AABB& worldBounds, const AABB& localBounds, const Matrix4x4f& objectMatrix,
                               float invScale, uint32_t layerMask, MemoryBlock& temp, bool excludeAutoLightmapped);
    // Both append one record to the output block and answer its offset; the temporary
    // block is back at its size on entry when they return.
    size_t FindForwardLights(const VisibleRenderer& object, bool lightmapped, bool dualLightmapsMode,
                             bool vertexLitShader, int pixelLightCount, bool disableAddLights,
                             const ColorRGBAFloat& ambient, MemoryBlock& output, MemoryBlock& temp);
    size_t FindVertexLights(const VisibleRenderer& object, bool hasLightmap, MemoryBlock& output, MemoryBlock& temp);

private:
    void FillSpotLight(ActiveLight& active, const ShadowCullData& cullData, float& nearestDistance) const;

    List m_Lights;
    std::vector<ActiveLight> m_CulledLights;
    Light* m_MainLight = nullptr;
    float m_MainLightBrightness = 0.0f;
    bool m_CullingStarted = false;
    bool m_CulledListReady = false;
};

// The fade of the light at sorted position k between its neighbours, or false for none.
bool ComputeLightFade(const SortedLight* lights, int count, int k, float& fade);
// Folds a light into 27 SH floats with the weight.
void AddLightToSH(const TransformInfo& object, const Light& light, float sh[27], float weight);
void SetSHConstants(const float sh[27]);
void SetupVertexLights(int count, Light* const* lights);
// The scripts' fixed-function lights: the render settings' ambient and every non-null light.
void SetupVertexLightsForScript(const std::vector<Light*>& lights);
float LightLuminance(const ColorRGBAFloat& color);
