/*
 * Draws a camera's objects with their vertex-lit passes in two phases. The first picks a
 * sub-shader for each object, stores its lights and appends the passes that quality and
 * lightmapping allow. The pass list is then sorted, and the second phase walks it through a
 * PassListDrawer, setting up lightmaps and lights where a run starts. Both phases share the state
 * object: pass entries hold object indices, and records hold offsets into the light store.
 */
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/SubShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace {

// Static batch index ascending here, so that unbatched objects come first within a queue.
bool MaterialOrderLess(const RenderObject& a, const RenderObject& b, const PassEntry& pa, const PassEntry& pb) {
    if (a.staticBatchIndex != b.staticBatchIndex) return a.staticBatchIndex < b.staticBatchIndex;
    // The material index counts for unbatched objects alone. Objects of one static batch go
    // straight to the material's instance ID, which brings equal materials together.
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex) return a.materialIndex < b.materialIndex;
    const int materialA = InstanceIDOf(a.material), materialB = InstanceIDOf(b.material);
    if (materialA != materialB) return materialA < materialB;
    if (pa.GetPassIndex() != pb.GetPassIndex()) return pa.GetPassIndex() < pb.GetPassIndex();
    return false;
}

// Gives an object a valid record with zero lights, so that drawing needs no null test. Two such
// records compare equal and therefore do not break a run.
size_t AppendNoLights(MemoryBlock& store) {
    const size_t offset = store.Grow(sizeof(VertexLightsBlock));
    VertexLightsBlock& block = *store.At<VertexLightsBlock>(offset);
    block.lightCount = 0;
    block.padding = 0;
    return offset;
}

}  // namespace

bool VertexPassAllowed(int qualityOptions, int requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps) {
    // Each bit required must be present in the quality options: required 1 with options 0 leaves 1
    // and refuses the pass, while required 0 is met by any options.
    if ((requiredOptions & ~qualityOptions) != 0) return false;
    // A lightmapped object with RGBM support takes ALWAYS and VERTEXLMRGBM passes; without that
    // support it takes VERTEXLM instead of the latter. An object without a lightmap takes ALWAYS
    // and VERTEX.
    switch (lightMode) {
        case Lumeloom::kLightModeAlways: return true;
        case Lumeloom::kLightModeVertex: return !lightmapped;
        case Lumeloom::kLightModeVertexLM: return lightmapped && !rgbmLightmaps;
        case Lumeloom::kLightModeVertexLMRGBM: return lightmapped && rgbmLightmaps;
        default: return false;
    }
}

void RunVertexLitRenderLoop(VertexLitLoopState& state, RenderLoopContext& context, dynamic_array<RenderObject>& objects,
                            bool opaque, bool linearColorSpace) {
    (void)linearColorSpace;
    state.Begin(context, objects);

    const int qualityOptions = CurrentQualityOptions();
    const bool rgbm = RGBMLightmapsSupported();
    LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    RenderSettings* settings = GetRenderSettingsPtr();
    LightManager* lightManager = settings != nullptr ? &settings->GetLightManager() : nullptr;

    for (size_t n = 0; n < objects.size(); ++n) {
        const RenderObject& object = objects[n];
        const VisibleRenderer& visible = *object.visible;
        const BaseRenderer& renderer = *visible.renderer;
        // Started before any test can skip the object, because Begin leaves the records
        // uninitialized.
        ForwardObjectRecord& record = state.StartRecord(n);

        // Decides three things below: the sub-shader path, the light search and the passes
        // accepted. Without lightmap settings the object counts as not lightmapped.
        const bool lightmapped =
            lightmaps != nullptr && LightmapEntryForIndex(*lightmaps, renderer.GetLightmapIndex()).lightmap != 0;
        Lumeloom::IntShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
        const int subShaderIndex =
            runtime != nullptr ? runtime->GetSubShaderForPath(lightmapped ? Lumeloom::kPathVertexLitLightmapped
                                                                          : Lumeloom::kPathVertexLit)
                               : -1;
        // A missing shader gives -1, so the first test also keeps the null runtime from being
        // used. A skipped object appends no pass and is not drawn.
        if (subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount()) continue;
        record.subShaderIndex = subShaderIndex;
        const size_t offset = lightManager != nullptr
                                  ? lightManager->FindVertexLights(visible, lightmapped, state.lightStore, state.tempStore)
                                  : AppendNoLights(state.lightStore);
        // An offset is kept instead of a pointer because the store is still growing with the
        // objects that follow.
        record.lightRecordOffset = static_cast<uint32_t>(offset);

        AppendPasses(state.passes, static_cast<uint32_t>(n), runtime->GetSubShader(subShaderIndex),
                     PassEntry::kVertexLitFirstPass, PassEntry::kVertexLitManyPasses, false,
                     [&](const Lumeloom::Pass& pass) {
                         return VertexPassAllowed(qualityOptions, pass.RequiresSoftVegetation() ? 1 : 0,
                                                  pass.GetLightMode(), lightmapped, rgbm);
                     });
    }

    // Sorting has to wait until all passes are appended, since runs form from neighbours in the
    // list.
    SortPassEntries(state.passes, objects, opaque, PassEntry::kVertexLitFirstPass, MaterialOrderLess);
    DrawVertexLitPasses(state, CameraWritesSRGB(*context.camera));
}

void DrawVertexLitPasses(VertexLitLoopState& state, bool sRGBWrite) {
    RenderLoopContext& context = *state.context;
    dynamic_array<RenderObject>& objects = *state.objects;
    GfxDevice& device = *CurrentGraphicsDevice();
    PassListDrawer drawer(context, device, sRGBWrite);

    for (const PassEntry& entry : state.passes) {
        const RenderObject& object = objects[entry.objectIndex];
        const ForwardObjectRecord& record = state.records[entry.objectIndex];
        const BaseRenderer& renderer = *object.visible->renderer;
        // Pointers into the light store can be taken now, since nothing is appended to it while
        // drawing.
        const VertexLightsBlock* lights = state.lightStore.At<VertexLightsBlock>(record.lightRecordOffset);

        drawer.EnterQueue(object.queue);
        DrawStateKey key = MakeDrawStateKey(object, record, entry);
        key.vertexLights = lights;
        const bool manyPasses = (entry.flags & PassEntry::kVertexLitManyPasses) != 0;
        // An object outside static batches with several accepted passes starts a new run for each
        // of them, even if the key matches the previous pass.
        drawer.Advance(key, object.staticBatchIndex == 0 && manyPasses);

        // The object's own matrix is handed to the batch collector in DrawBatched, so the device
        // keeps identity here.
        device.SetWorldMatrix(Matrix4x4f::identity);
        drawer.SetupObject(object, record);
        // Asked after SetupObject, because custom renderer properties restart the run, and lights
        // and lightmaps must then be set again.
        if (drawer.StartsRun()) {
            SetupLightmaps(renderer.GetLightmapIndex(), key.lightmapST, true);
            SetupVertexLights(lights->lightCount, lights->GetLights());
        }
        drawer.DrawBatched(object, record, entry);
    }

    // The last run is still in the batch collector. It has to be drawn before Finish invokes the
    // remaining renderables and turns sRGB writing off.
    context.batcher.Flush();
    drawer.Finish();
}
