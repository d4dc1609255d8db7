/*
 * Draws a list of render objects in forward rendering. RunForwardRenderLoop goes through the
 * objects once, chooses a sub-shader for each, gathers its lights, shadow receivers and passes
 * into the loop state, and then sorts the passes. DrawForwardPasses renders the shadow maps first,
 * because the passes sample them, and then walks the sorted passes. Records and objects share one
 * index, and light data is found by its offset in the light store, so the state has to stay
 * unchanged between the two steps.
 */
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/SubShader.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

#include <algorithm>

namespace {

// Statically batched objects first within a queue, then by shader and material.
bool MaterialOrderLess(const RenderObject& a, const RenderObject& b, const PassEntry& pa, const PassEntry& pb) {
    // Higher batch indices come first and 0, meaning not batched, comes last: 3, 0, 5 sorts as 5,
    // 3, 0.
    if (a.staticBatchIndex != b.staticBatchIndex) return a.staticBatchIndex > b.staticBatchIndex;
    // The material index counts only between unbatched objects. Within a static batch shader and
    // material decide, which keeps equal state together.
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex) return a.materialIndex < b.materialIndex;
    const int shaderA = InstanceIDOf(a.shader), shaderB = InstanceIDOf(b.shader);
    if (shaderA != shaderB) return shaderA < shaderB;
    const int materialA = InstanceIDOf(a.material), materialB = InstanceIDOf(b.material);
    if (materialA != materialB) return materialA < materialB;
    if (pa.GetPassIndex() != pb.GetPassIndex()) return pa.GetPassIndex() < pb.GetPassIndex();
    // Entries equal in every key compare as not less in both directions, which a strict ordering
    // needs.
    return false;
}

// A light record with no lights, for a level without a light manager.
size_t AppendEmptyLights(MemoryBlock& store, const ColorRGBAFloat& ambient) {
    // The store hands out an offset, and the pointer is taken from it only after the store has
    // grown.
    const size_t offset = store.Grow(sizeof(ForwardLightsBlock));
    ForwardLightsBlock& block = *store.At<ForwardLightsBlock>(offset);
    // 27 values are nine coefficients for each of three colours. Only the first three, the
    // constant terms, get the ambient light, so it is the same from all directions.
    std::fill(block.sh, block.sh + 27, 0.0f);
    const float ambientScale = 3.5449078f;
    block.sh[0] = ambient.r * ambientScale;
    block.sh[1] = ambient.g * ambientScale;
    block.sh[2] = ambient.b * ambientScale;
    // No main light and zero counts make the drawing code skip its light loops without a special
    // case.
    block.mainLight = nullptr;
    block.pixelLightCount = block.vertexLightCount = 0;
    block.lastPixelLightFade = block.lastVertexLightFade = 1.0f;
    return offset;
}

// Returns null for a light without an entry. The pointer leads into the array, so it must not be
// kept across a push_back.
ShadowedLight* FindShadowedLight(dynamic_array<ShadowedLight>& lights, const Light* light) {
    for (ShadowedLight& entry : lights) {
        if (entry.light == light) return &entry;
    }
    return nullptr;
}

void AddReceiverBounds(MinMaxAABB& bounds, const AABB& box) {
    // The two opposite corners are enough, since both boxes are aligned to the axes.
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

// The margin gives even a perfectly flat receiver, such as a ground plane, some thickness on each
// axis.
MinMaxAABB Grown(const MinMaxAABB& bounds) {
    const Vector3f margin(0.01f, 0.01f, 0.01f);
    return MinMaxAABB(bounds.GetMin() - margin, bounds.GetMax() + margin);
}

// Clears the caller's pointer as well, so a null or an already returned texture does nothing.
void GiveBack(RenderTexture*& texture) {
    if (texture != nullptr) GetRenderBufferManager().ReleaseTemporary(texture);
    texture = nullptr;
}

bool DualLightmapsInForward() {
    LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr && settings->GetLightmapsMode() == 1 && settings->GetUseDualLightmapsInForward();
}

}  // namespace

LightmapEntry LightmapEntryForIndex(const LightmapSettings& settings, int index) {
    // A negative index or one past the table gives an empty entry. The test has to precede the
    // cast, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(settings.GetLightmaps().size())) return LightmapEntry();
    return settings.GetLightmapTextureIds(static_cast<unsigned>(index));
}

int CurrentQualityOptions() {
    QualitySettings* quality = GetQualitySettingsPtr();
    // Bit 0 stands for soft vegetation, the same bit that the loop sets for passes which require
    // it. Without quality settings no option is on.
    return quality != nullptr && quality->GetCurrent().softVegetation ? 1 : 0;
}

bool RGBMLightmapsSupported() { return false; }

float ForwardViewDepth(const Matrix4x4f& worldToCamera, const Vector3f& p) {
    // The matrix is stored by columns, so elements 2, 6, 10 and 14 are its third row, the
    // view-space z. The camera looks along negative z, so the sign is turned to make points in
    // front positive.
    const float* m = worldToCamera.m_Data;
    return -(m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

bool ShadowEntryWanted(const Light& light, const Matrix4x4f& worldToCamera, float shadowDistance) {
    if (light.GetType() == Light::kDirectional) return true;
    // Tests the nearest depth the light can reach. At a shadow distance of 50, a light at depth 60
    // with range 15 reaches 45 and is kept; with range 5 it reaches only 55 and is left out.
    return ForwardViewDepth(worldToCamera, light.GetWorldPosition()) - light.GetRange() <= shadowDistance;
}

ForwardLoopState::ForwardLoopState() { shadowReceivers.reserve(256); }

bool ForwardPassAllowed(int qualityOptions, int requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps,
                        bool vertexFallback, bool hasAdditionalLights) {
    // Objects without a forward sub-shader follow the vertex-lit rules entirely.
    if (vertexFallback) return VertexPassAllowed(qualityOptions, requiredOptions, lightMode, lightmapped, rgbmLightmaps);
    // Rejects a pass that requires an option the quality level lacks: required 1 with quality 0
    // leaves a bit set, while required 0 passes at every level.
    if ((requiredOptions & ~qualityOptions) != 0) return false;
    if (lightMode == Lumeloom::kLightModeAlways || lightMode == Lumeloom::kLightModeForwardBase) return true;
    // An additive pass is drawn once per additional pixel light, so without such lights it would
    // have nothing to do.
    return lightMode == Lumeloom::kLightModeForwardAdd && hasAdditionalLights;
}

void RunForwardRenderLoop(ForwardLoopState& state, RenderLoopContext& context, dynamic_array<RenderObject>& objects,
                          bool opaque, bool linearColorSpace) {
    (void)linearColorSpace;
    state.Begin(context, objects);
    // The state is reused between runs, so lights, bounds and receivers of the previous one have
    // to go first.
    state.shadowedLights.clear();
    state.mainReceiverBounds.Init();
    state.shadowReceivers.clear();

    QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? &quality->GetCurrent() : nullptr;
    // Without quality settings there are no pixel lights and, through the zero distance, no
    // shadows.
    const int pixelLightCount = level != nullptr ? level->pixelLightCount : 0;
    const float shadowDistance = level != nullptr ? level->shadowDistance : 0.0f;
    const bool shadowsEnabled = opaque && ShadowsSupported() && level != nullptr && level->shadows != 0 &&
                                shadowDistance > 0.0f;
    const int qualityOptions = CurrentQualityOptions();
    const bool rgbm = RGBMLightmapsSupported();
    LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const bool dualMode = lightmaps != nullptr && lightmaps->GetLightmapsMode() == 1;
    RenderSettings* settings = GetRenderSettingsPtr();
    LightManager* lightManager = settings != nullptr ? &settings->GetLightManager() : nullptr;
    const ColorRGBAFloat ambient =
        GammaToActiveColorSpace(settings != nullptr ? settings->GetAmbientLight() : ColorRGBAFloat(0, 0, 0, 0));
    // Only one main light can have the screen-space shadows: the first shadow-casting main light
    // found on a receiver. Objects with another main light are drawn without them.
    Light* mainShadowedLight = nullptr;

    for (size_t n = 0; n < objects.size(); ++n) {
        const RenderObject& object = objects[n];
        const VisibleRenderer& visible = *object.visible;
        const BaseRenderer& renderer = *visible.renderer;
        // Started before any of the skips below, so that records stay parallel to the objects. A
        // skipped object adds no passes, and its record is never read in drawing.
        ForwardObjectRecord& record = state.StartRecord(n);

        const bool lightmapped = renderer.HasLightmapFromTable();
        Lumeloom::IntShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr) continue;
        bool vertexFallback = false;
        int subShaderIndex = runtime->GetSubShaderForPath(Lumeloom::kPathForward);
        // Without a forward sub-shader the vertex-lit one is taken, in its lightmapped variant if
        // the renderer has a lightmap. The flag then selects the vertex-lit pass rules and light
        // search.
        if (subShaderIndex < 0) {
            subShaderIndex = runtime->GetSubShaderForPath(lightmapped ? Lumeloom::kPathVertexLitLightmapped
                                                                      : Lumeloom::kPathVertexLit);
            vertexFallback = true;
        }
        if (subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount()) continue;
        record.subShaderIndex = subShaderIndex;
        const Lumeloom::SubShader& subShader = runtime->GetSubShader(subShaderIndex);

        // Tells the light search that the sub-shader has no pass that could draw additional lights
        // one by one.
        const bool noAddPasses = !vertexFallback && !subShader.HasForwardAddPass();
        const size_t offset =
            lightManager != nullptr
                ? lightManager->FindForwardLights(visible, lightmapped, dualMode, vertexFallback, pixelLightCount,
                                                  noAddPasses, ambient, state.lightStore, state.tempStore)
                : AppendEmptyLights(state.lightStore, ambient);
        // The offset is recorded and not the pointer, since the store keeps growing with the
        // objects that follow. The reference below is used only within this iteration.
        record.lightRecordOffset = static_cast<uint32_t>(offset);
        const ForwardLightsBlock& lights = *state.lightStore.At<ForwardLightsBlock>(offset);
        // The main light is kept apart from the pixel light list, so any count above zero means
        // lights for additive passes.
        const bool hasAdditionalLights = lights.pixelLightCount != 0;

        const AABB& bounds = visible.transformInfo.worldAABB;
        if (shadowsEnabled && IsInShadowRange(context.shadowCullData, bounds)) {
            // Objects in range are listed even if they receive no shadows themselves. Only actual
            // receivers extend the bounds below.
            state.shadowReceivers.push_back(static_cast<uint32_t>(n));
            if (renderer.m_ReceiveShadows) {
                Light* main = lights.mainLight;
                if (main != nullptr && main->GetShadows() != 0) {
                    if (mainShadowedLight == nullptr) mainShadowedLight = main;
                    // Receivers lit by a different main light must not enlarge the area that the
                    // chosen light's shadows cover.
                    if (main == mainShadowedLight) AddReceiverBounds(state.mainReceiverBounds, bounds);
                }
                if (subShader.ForwardAddUsesShadows()) {
                    for (int i = 0; i < lights.pixelLightCount; ++i) {
                        Light* light = lights.GetLights()[i];
                        if (light->GetShadows() == 0) continue;
                        // Each light has one entry, whose bounds grow with every receiver it
                        // lights.
                        if (ShadowedLight* entry = FindShadowedLight(state.shadowedLights, light)) {
                            AddReceiverBounds(entry->receiverBounds, bounds);
                            continue;
                        }
                        // A light left out here has no entry, so the additive pass later finds
                        // none and draws it without shadows.
                        if (!ShadowEntryWanted(*light, context.worldToCamera, shadowDistance)) continue;
                        ShadowedLight entry;
                        entry.light = light;
                        AddReceiverBounds(entry.receiverBounds, bounds);
                        state.shadowedLights.push_back(entry);
                    }
                }
            }
        }

        // The filter runs while the light data of this object is at hand; passes it rejects never
        // reach the sort.
        AppendPasses(state.passes, static_cast<uint32_t>(n), subShader, PassEntry::kForwardFirstPass,
                     PassEntry::kForwardManyPasses, true, [&](const Lumeloom::Pass& pass) {
                         return ForwardPassAllowed(qualityOptions, pass.RequiresSoftVegetation() ? 1 : 0,
                                                   pass.GetLightMode(), lightmapped, rgbm, vertexFallback,
                                                   hasAdditionalLights);
                     });
    }

    SortPassEntries(state.passes, objects, opaque, PassEntry::kForwardFirstPass, MaterialOrderLess);
    DrawForwardPasses(state, mainShadowedLight, context.shadowCullData, CameraWritesSRGB(*context.camera));
}

void DrawForwardPasses(ForwardLoopState& state, Light* mainShadowedLight, ShadowCullData& cullData, bool sRGBWrite) {
    RenderLoopContext& context = *state.context;
    dynamic_array<RenderObject>& objects = *state.objects;
    Camera& camera = *context.camera;
    GfxDevice& device = *CurrentGraphicsDevice();
    RenderBatcher& batcher = context.batcher;

    QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? &quality->GetCurrent() : nullptr;
    // Soft shadows need a level above 1, while level 1 still gives shadows without the soft
    // variant.
    const bool soft = level != nullptr && level->shadows > 1 && level->shadowDistance > 0.0f;

    ShadowReceivers receivers;
    receivers.objects = &objects;
    receivers.records = &state.records;
    receivers.receivers = &state.shadowReceivers;
    RenderTexture* screenShadows = nullptr;
    Matrix4x4f mainShadowMatrix;
    if (mainShadowedLight != nullptr) {
        // The bounds hold at least one box here, because the main light is chosen in the same step
        // that adds its first receiver.
        screenShadows = RenderLightShadows(receivers, cullData, *mainShadowedLight, mainShadowMatrix,
                                           Grown(state.mainReceiverBounds), soft, DualLightmapsInForward());
        // If no shadow texture comes back, forgetting the light makes every later test treat it as
        // unshadowed.
        if (screenShadows == nullptr) mainShadowedLight = nullptr;
    }
    for (ShadowedLight& entry : state.shadowedLights) {
        // The map may be null as well; the additive pass checks for that before using it.
        entry.shadowMap = RenderLightShadows(receivers, cullData, *entry.light, entry.shadowMatrix,
                                             Grown(entry.receiverBounds), soft, false);
    }
    if (mainShadowedLight != nullptr || !state.shadowedLights.empty()) {
        // The shadow maps were rendered to their own textures, so the camera's target and viewport
        // are set again before its passes.
        camera.SetupRender(Camera::kSetupTargetAndViewport);
        ResetShadowKeywords();
    }

    PassListDrawer drawer(context, device, sRGBWrite);
    // Zero coefficients for passes that take no lighting, so that ambient light from an earlier
    // draw does not remain in effect.
    static const float kNoSH[27] = {};

    for (const PassEntry& entry : state.passes) {
        const RenderObject& object = objects[entry.objectIndex];
        const ForwardObjectRecord& record = state.records[entry.objectIndex];
        const VisibleRenderer& visible = *object.visible;
        BaseRenderer& renderer = *visible.renderer;
        const ForwardLightsBlock* lights = state.lightStore.At<ForwardLightsBlock>(record.lightRecordOffset);
        const int lightMode = entry.GetLightMode();
        const int passIndex = entry.GetPassIndex();

        drawer.EnterQueue(object.queue);

        const bool staticBatched = object.staticBatchIndex != 0;
        DrawStateKey key = MakeDrawStateKey(object, record, entry);
        // Lights, light mode and shadow reception decide device state that is set once per run.
        // They belong in the key, or objects with different lighting would share a run.
        key.lightMode = lightMode;
        key.forwardLights = lights;
        key.receivesShadows = renderer.m_ReceiveShadows && IsInShadowRange(cullData, visible.transformInfo.worldAABB);

        const bool manyPasses = (entry.flags & PassEntry::kForwardManyPasses) != 0;
        // The second argument is true for every additive pass, and for objects outside a static
        // batch if they have several passes or cast shadows while the main light has a shadow
        // texture.
        drawer.Advance(key, (!staticBatched && manyPasses) || lightMode == Lumeloom::kLightModeForwardAdd ||
                                (!staticBatched && mainShadowedLight != nullptr && renderer.m_CastShadows));
        drawer.SetupObject(object, record);
        Material& material = *object.material;

        if (lightMode == Lumeloom::kLightModeForwardAdd) {
            // Each additional light draws the object once more, directly and not through the
            // batcher, because light and keywords change with every draw.
            for (int i = 0; i < lights->pixelLightCount; ++i) {
                Light& light = *lights->GetLights()[i];
                const bool last = i == lights->pixelLightCount - 1;
                // Only the last light is faded, so it can leave the list without a jump. With
                // three lights and a fade of 0.4 the factors are 1, 1 and 0.4.
                light.SetupForwardAddLight(last ? lights->lastPixelLightFade : 1.0f);
                bool shadowKeywords = false;
                if (key.receivesShadows && light.GetShadows() != 0) {
                    ShadowedLight* shadowed = FindShadowedLight(state.shadowedLights, &light);
                    if (shadowed != nullptr && shadowed->shadowMap != nullptr) {
                        SetupShadowReceiverParams(camera, shadowed->shadowMap, shadowed->shadowMatrix, false,
                                                  light.GetShadowSettings().m_Strength);
                        SetShadowKeywords(light.GetType(), light.GetShadows(), light.GetType() == Light::kDirectional,
                                          soft);
                        shadowKeywords = true;
                    }
                }
                // The pass is applied after the light, shadow parameters and keywords, so that it
                // takes them into account. Null means it could not be applied, and this light is
                // skipped.
                const Lumeloom::VertexChannelBinding* applied =
                    material.SetPassOfShader(passIndex, object.shader, record.subShaderIndex);
                if (applied != nullptr) {
                    device.SetWorldMatrixAndType(visible.transformInfo.worldMatrix, visible.transformInfo.transformType);
                    renderer.Render(object.subsetIndex, *applied);
                }
                // Without the reset the next light would be drawn with this one's shadow keywords
                // even if it has no shadow map.
                if (shadowKeywords) ResetShadowKeywords();
            }
            // The passes above were set past the drawer, so it must not assume that its own last
            // pass is still applied.
            drawer.ForgetPass();
            continue;
        }

        // Light and lightmap state is set only where a run begins, and the objects that follow in
        // the run share it.
        if (drawer.StartsRun()) {
            switch (lightMode) {
                case Lumeloom::kLightModeAlways:
                    device.DisableLights(0);
                    SetSHConstants(kNoSH);
                    SetupLightmaps(renderer.GetLightmapIndex(), key.lightmapST, false);
                    break;
                case Lumeloom::kLightModeForwardBase:
                    device.SetWorldMatrix(Matrix4x4f::identity);
                    lights->SetupBaseLights();
                    SetupLightmaps(renderer.GetLightmapIndex(), key.lightmapST, false);
                    // The screen shadows belong to one light. The null test matters because
                    // mainShadowedLight is null when there are no shadows, and an object without a
                    // main light would then match it.
                    if (lights->mainLight != nullptr && lights->mainLight == mainShadowedLight && key.receivesShadows) {
                        SetupShadowReceiverParams(camera, screenShadows, mainShadowMatrix, false,
                                                  mainShadowedLight->GetShadowSettings().m_Strength);
                        SetShadowKeywords(Light::kDirectional, mainShadowedLight->GetShadows(), true, soft);
                    }
                    break;
                default:
                    device.SetWorldMatrix(Matrix4x4f::identity);
                    SetupLightmaps(renderer.GetLightmapIndex(), key.lightmapST, true);
                    // Vertex lights follow the pixel lights in the same array: with 2 pixel and 3
                    // vertex lights they are entries 2 to 4.
                    SetupVertexLights(lights->vertexLightCount, lights->GetLights() + lights->pixelLightCount);
                    break;
            }
        }
        drawer.DrawBatched(object, record, entry);
        if (lightMode == Lumeloom::kLightModeForwardBase) ResetShadowKeywords();
    }

    // The batcher may still hold draws that sample the shadow textures, so it is emptied before
    // the keywords are reset and the textures returned.
    batcher.Flush();
    ResetShadowKeywords();
    GiveBack(screenShadows);
    for (ShadowedLight& entry : state.shadowedLights) GiveBack(entry.shadowMap);
    drawer.Finish();
}
