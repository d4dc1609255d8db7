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
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kInitialStoreBytes = 8192;
constexpr float kScaleTolerance = 1e-6f;
constexpr float kFadeTolerance = 0.0625f;

struct VertexLitDrawKey {
    int rendererType = -1;
    int transformType = 0;
    float normalScale = 0.0f;
    float fadeValue = 0.0f;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int subShader = -1;
    int pass = -1;
    const VertexLightsBlock* lights = nullptr;
    int lightmapIndex = -1;
    Vector4f lightmapST;
};

bool SameLights(const VertexLightsBlock* a, const VertexLightsBlock* b) {
    if (a == nullptr || b == nullptr || a->lightCount != b->lightCount) return false;
    return std::equal(a->GetLights(), a->GetLights() + a->lightCount, b->GetLights());
}

bool SameState(const VertexLitDrawKey& a, const VertexLitDrawKey& b) {
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
           a.shader == b.shader && SameLights(a.lights, b.lights) && a.subShader == b.subShader && a.pass == b.pass &&
           std::fabs(a.normalScale - b.normalScale) <= kScaleTolerance &&
           std::fabs(a.fadeValue - b.fadeValue) <= kFadeTolerance && a.lightmapIndex == b.lightmapIndex &&
           a.lightmapST == b.lightmapST;
}

InstanceID IDOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

// Static batch index ascending here, so that unbatched objects come first within a queue.
bool MaterialOrderLess(const RenderObject& a, const RenderObject& b, const PassEntry& pa, const PassEntry& pb) {
    if (a.staticBatchIndex != b.staticBatchIndex) return a.staticBatchIndex < b.staticBatchIndex;
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex) return a.materialIndex < b.materialIndex;
    const InstanceID materialA = IDOf(a.material), materialB = IDOf(b.material);
    if (materialA != materialB) return materialA < materialB;
    if (pa.GetPassIndex() != pb.GetPassIndex()) return pa.GetPassIndex() < pb.GetPassIndex();
    return false;
}

void SortPasses(dynamic_array<PassEntry>& passes, const dynamic_array<RenderObject>& objects, bool opaque) {
    std::sort(passes.begin(), passes.end(), [&objects, opaque](const PassEntry& pa, const PassEntry& pb) {
        const RenderObject& a = objects[pa.objectIndex];
        const RenderObject& b = objects[pb.objectIndex];
        if (a.queue != b.queue) return a.queue < b.queue;
        if (!opaque && a.sortDistance != b.sortDistance) return a.sortDistance < b.sortDistance;
        const bool firstA = (pa.flags & PassEntry::kVertexLitFirstPass) != 0;
        const bool firstB = (pb.flags & PassEntry::kVertexLitFirstPass) != 0;
        if (firstA != firstB) return firstA;
        if (MaterialOrderLess(a, b, pa, pb)) return true;
        if (MaterialOrderLess(b, a, pb, pa)) return false;
        if (opaque && a.sortDistance != b.sortDistance) return a.sortDistance > b.sortDistance;
        return pa.objectIndex < pb.objectIndex;
    });
}

size_t AppendNoLights(MemoryBlock& store) {
    const size_t offset = store.Grow(sizeof(VertexLightsBlock));
    VertexLightsBlock& block = *store.At<VertexLightsBlock>(offset);
    block.lightCount = 0;
    block.padding = 0;
    return offset;
}

}  // namespace

VertexLitLoopState::VertexLitLoopState() {
    records.reserve(256);
    passes.reserve(256);
    lightStore.Grow(kInitialStoreBytes);
    lightStore.Clear();
    tempStore.Grow(kInitialStoreBytes);
    tempStore.Clear();
}

bool VertexPassAllowed(int qualityOptions, int requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps) {
    if ((requiredOptions & ~qualityOptions) != 0) return false;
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
    state.context = &context;
    state.objects = &objects;
    state.records.resize_uninitialized(objects.size());
    state.lightStore.Clear();
    state.tempStore.Clear();
    state.passes.clear();

    const int qualityOptions = CurrentQualityOptions();
    const bool rgbm = RGBMLightmapsSupported();
    LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    RenderSettings* settings = GetRenderSettingsPtr();
    LightManager* lightManager = settings != nullptr ? &settings->GetLightManager() : nullptr;

    for (size_t n = 0; n < objects.size(); ++n) {
        const RenderObject& object = objects[n];
        const VisibleRenderer& visible = *object.visible;
        const BaseRenderer& renderer = *visible.renderer;
        ForwardObjectRecord& record = state.records[n];
        record = ForwardObjectRecord();
        record.normalScale = visible.transformInfo.invScale;
        record.fadeValue = visible.lodFade;
        record.lightRecordOffset = static_cast<uint32_t>(state.lightStore.GetSize());
        record.subShaderIndex = -1;

        const bool lightmapped =
            lightmaps != nullptr && LightmapEntryForIndex(*lightmaps, renderer.GetLightmapIndex()).lightmap != 0;
        Lumeloom::IntShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
        const int subShaderIndex =
            runtime != nullptr ? runtime->GetSubShaderForPath(lightmapped ? Lumeloom::kPathVertexLitLightmapped
                                                                          : Lumeloom::kPathVertexLit)
                               : -1;
        if (subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount()) continue;
        record.subShaderIndex = subShaderIndex;
        const size_t offset = lightManager != nullptr
                                  ? lightManager->FindVertexLights(visible, lightmapped, state.lightStore, state.tempStore)
                                  : AppendNoLights(state.lightStore);
        record.lightRecordOffset = static_cast<uint32_t>(offset);

        const Lumeloom::SubShader& subShader = runtime->GetSubShader(subShaderIndex);
        const int passCount = subShader.GetPassCount();
        auto allowed = [&](int k) {
            const Lumeloom::Pass& pass = *subShader.GetPass(k);
            return VertexPassAllowed(qualityOptions, pass.RequiresSoftVegetation() ? 1 : 0, pass.GetLightMode(),
                                     lightmapped, rgbm);
        };
        int accepted = 0;
        for (int k = 0; k < passCount && accepted < 2; ++k) accepted += allowed(k) ? 1 : 0;
        bool first = true;
        for (int k = 0; k < passCount; ++k) {
            if (!allowed(k)) continue;
            uint32_t flags = static_cast<uint32_t>(k);
            if (first) flags |= PassEntry::kVertexLitFirstPass;
            if (accepted >= 2) flags |= PassEntry::kVertexLitManyPasses;
            first = false;
            state.passes.push_back(PassEntry{static_cast<uint32_t>(n), flags});
        }
    }

    SortPasses(state.passes, objects, opaque);
    RenderTexture* target = context.camera->GetCurrentTargetTexture();
    const bool sRGBWrite = GetActiveColorSpace() == kLinearColorSpace && (target == nullptr || target->GetSRGBReadWrite());
    DrawVertexLitPasses(state, sRGBWrite);
}

void DrawVertexLitPasses(VertexLitLoopState& state, bool sRGBWrite) {
    RenderLoopContext& context = *state.context;
    dynamic_array<RenderObject>& objects = *state.objects;
    GfxDevice& device = *CurrentGraphicsDevice();
    RenderBatcher& batcher = context.batcher;
    RenderSettings* settings = GetRenderSettingsPtr();

    device.SetViewMatrix(context.worldToCamera);
    device.SetSRGBConversionOnWrite(sRGBWrite);
    RenderablesWalk renderables(context);
    VertexLitDrawKey remembered;
    // The pass applied for the current run of equal states; later objects of the run reuse it.
    const Lumeloom::VertexChannelBinding* channels = nullptr;
    int sameStateCount = 0;
    int lastQueue = context.firstQueue;

    for (const PassEntry& entry : state.passes) {
        const RenderObject& object = objects[entry.objectIndex];
        const ForwardObjectRecord& record = state.records[entry.objectIndex];
        const VisibleRenderer& visible = *object.visible;
        BaseRenderer& renderer = *visible.renderer;
        const VertexLightsBlock* lights = state.lightStore.At<VertexLightsBlock>(record.lightRecordOffset);

        if (object.queue > lastQueue) {
            batcher.Flush();
            renderables.BeforeObject(object.queue);
            lastQueue = object.queue;
            sameStateCount = 0;
        }

        const bool staticBatched = object.staticBatchIndex != 0;
        VertexLitDrawKey key;
        key.rendererType = renderer.GetRendererType();
        key.transformType = visible.transformInfo.transformType;
        key.normalScale = record.normalScale;
        key.fadeValue = record.fadeValue;
        key.material = object.material;
        key.shader = object.shader;
        key.subShader = record.subShaderIndex;
        key.pass = entry.GetPassIndex();
        key.lights = lights;
        key.lightmapIndex = renderer.GetLightmapIndex();
        key.lightmapST = staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();

        const bool manyPasses = (entry.flags & PassEntry::kVertexLitManyPasses) != 0;
        if ((!staticBatched && manyPasses) || !SameState(key, remembered)) {
            batcher.Flush();
            remembered = key;
            sameStateCount = 0;
        } else {
            ++sameStateCount;
        }

        device.SetWorldMatrix(Matrix4x4f::identity);
        if (settings != nullptr) settings->SetupAmbient();
        SetObjectDrawState(device, record.fadeValue, record.normalScale);
        Material& material = *object.material;
        if (renderer.ApplyCustomProperties(material, object.shader, record.subShaderIndex)) {
            batcher.Flush();
            remembered.material = nullptr;
            // The override must reach this object's pass too.
            sameStateCount = 0;
        }

        if (sameStateCount == 0) {
            SetupLightmaps(renderer.GetLightmapIndex(), key.lightmapST, true);
            SetupVertexLights(lights->lightCount, lights->GetLights());
            channels = material.SetPassOfShader(entry.GetPassIndex(), object.shader, record.subShaderIndex);
        }
        if (channels != nullptr) {
            batcher.Add(renderer, object.subsetIndex, channels, visible.transformInfo.worldMatrix,
                        visible.transformInfo.transformType);
        }
    }

    batcher.Flush();
    renderables.Finish();
    device.SetSRGBConversionOnWrite(false);
    device.SetViewMatrix(context.worldToCamera);
}
