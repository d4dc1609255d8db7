/*
 * Keeps the per-object stores of a shading loop and draws its sorted passes in runs of equal
 * state. A loop calls Begin, then StartRecord for each object, and appends and sorts its passes.
 * For each pass it then calls EnterQueue, Advance, SetupObject and DrawBatched in that order, and
 * Finish at the end. Advance compares each pass with the state that opened the run, and the
 * counter it keeps tells DrawBatched whether to apply the pass or to reuse the vertex channels of
 * the run.
 */
#include "Runtime/Camera/RenderLoops/ShadingLoop.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"

#include <cmath>
#include <cstring>

namespace {

constexpr size_t kInitialStoreBytes = 8192;

// Compares contents, not addresses, so two objects with separate but equal light blocks can share
// a run. The counts are compared first because std::equal reads as many lights from b as a has.
bool SameLights(const ForwardLightsBlock* a, const ForwardLightsBlock* b) {
    if (a == nullptr || b == nullptr) return false;
    if (a->mainLight != b->mainLight || a->pixelLightCount != b->pixelLightCount ||
        a->vertexLightCount != b->vertexLightCount) {
        return false;
    }
    const int count = a->GetTotalLightCount();
    if (!std::equal(a->GetLights(), a->GetLights() + count, b->GetLights())) return false;
    // The harmonics must match byte for byte, while the two fades may differ by the scale
    // tolerance.
    if (std::memcmp(a->sh, b->sh, sizeof(a->sh)) != 0) return false;
    return std::fabs(a->lastPixelLightFade - b->lastPixelLightFade) <= kDrawStateScaleTolerance &&
           std::fabs(a->lastVertexLightFade - b->lastVertexLightFade) <= kDrawStateScaleTolerance;
}

bool SameLights(const VertexLightsBlock* a, const VertexLightsBlock* b) {
    if (a == nullptr || b == nullptr || a->lightCount != b->lightCount) return false;
    return std::equal(a->GetLights(), a->GetLights() + a->lightCount, b->GetLights());
}

// One forward record is enough to choose the forward comparison, so a key with forward lights
// never equals one without. If neither key has any record the result is false, and each pass then
// starts its own run.
bool SameLightRecords(const DrawStateKey& a, const DrawStateKey& b) {
    if (a.forwardLights != nullptr || b.forwardLights != nullptr) return SameLights(a.forwardLights, b.forwardLights);
    return SameLights(a.vertexLights, b.vertexLights);
}

}  // namespace

ShadingLoopStores::ShadingLoopStores() {
    records.reserve(256);
    passes.reserve(256);
    // Growing and then clearing leaves the store empty with its first block already allocated.
    lightStore.Grow(kInitialStoreBytes);
    lightStore.Clear();
    tempStore.Grow(kInitialStoreBytes);
    tempStore.Clear();
}

void ShadingLoopStores::Begin(RenderLoopContext& drawnContext, dynamic_array<RenderObject>& drawnObjects) {
    context = &drawnContext;
    objects = &drawnObjects;
    // The records hold garbage until StartRecord resets them, so a loop must call it for each
    // object before reading that record.
    records.resize_uninitialized(drawnObjects.size());
    lightStore.Clear();
    tempStore.Clear();
    passes.clear();
}

ForwardObjectRecord& ShadingLoopStores::StartRecord(size_t n) {
    const VisibleRenderer& visible = *(*objects)[n].visible;
    ForwardObjectRecord& record = records[n];
    record = ForwardObjectRecord();
    record.normalScale = visible.transformInfo.invScale;
    record.fadeValue = visible.lodFade;
    // This is the place where the next light record would go; a loop whose light search returns
    // another offset overwrites it.
    record.lightRecordOffset = static_cast<uint32_t>(lightStore.GetSize());
    record.subShaderIndex = -1;
    return record;
}

// Null sorts as 0, which gives objects without a material a defined place in the order.
int InstanceIDOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

// With the fade tolerance of 0.0625, fades of 0.50 and 0.55 share a run, but 0.50 and 0.60 do not.
bool SameDrawState(const DrawStateKey& a, const DrawStateKey& b) {
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
           a.shader == b.shader && SameLightRecords(a, b) && a.subShader == b.subShader &&
           a.lightMode == b.lightMode && a.pass == b.pass &&
           std::fabs(a.normalScale - b.normalScale) <= kDrawStateScaleTolerance &&
           std::fabs(a.fadeValue - b.fadeValue) <= kDrawStateFadeTolerance && a.receivesShadows == b.receivesShadows &&
           a.lightmapIndex == b.lightmapIndex && a.lightmapST == b.lightmapST;
}

DrawStateKey MakeDrawStateKey(const RenderObject& object, const ForwardObjectRecord& record, const PassEntry& entry) {
    const VisibleRenderer& visible = *object.visible;
    const BaseRenderer& renderer = *visible.renderer;
    DrawStateKey key;
    key.rendererType = renderer.GetRendererType();
    key.transformType = visible.transformInfo.transformType;
    key.normalScale = record.normalScale;
    key.fadeValue = record.fadeValue;
    key.material = object.material;
    key.shader = object.shader;
    key.subShader = record.subShaderIndex;
    key.pass = entry.GetPassIndex();
    key.lightmapIndex = renderer.GetLightmapIndex();
    // A statically batched object takes scale 1 and offset 0, so differing tilings of renderers in
    // static batches do not break a run.
    key.lightmapST = object.staticBatchIndex != 0 ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
    return key;
}

bool CameraWritesSRGB(Camera& camera) {
    RenderTexture* target = camera.GetCurrentTargetTexture();
    return GetActiveColorSpace() == kLinearColorSpace && (target == nullptr || target->GetSRGBReadWrite());
}

PassListDrawer::PassListDrawer(RenderLoopContext& context, GfxDevice& device, bool sRGBWrite)
    : m_Context(context),
      m_Device(device),
      m_Batcher(context.batcher),
      m_Settings(GetRenderSettingsPtr()),
      m_Renderables(context),
      m_LastQueue(context.firstQueue) {
    device.SetViewMatrix(context.worldToCamera);
    device.SetSRGBConversionOnWrite(sRGBWrite);
}

void PassListDrawer::EnterQueue(int queue) {
    if (queue <= m_LastQueue) return;
    // Objects collected so far belong to lower queues and must be drawn before the renderables
    // that come ahead of this queue.
    m_Batcher.Flush();
    m_Renderables.BeforeObject(queue);
    m_LastQueue = queue;
    m_SameStateCount = 0;
}

void PassListDrawer::Advance(const DrawStateKey& key, bool forceNewRun) {
    if (forceNewRun || !SameDrawState(key, m_Remembered)) {
        m_Batcher.Flush();
        // The key is replaced only when a run begins. Later passes are compared with the first
        // one, so small differences of fade cannot add up along a run.
        m_Remembered = key;
        m_SameStateCount = 0;
    } else {
        ++m_SameStateCount;
    }
}

void PassListDrawer::SetupObject(const RenderObject& object, const ForwardObjectRecord& record) {
    if (m_Settings != nullptr) m_Settings->SetupAmbient();
    SetObjectDrawState(m_Device, record.fadeValue, record.normalScale);
    if (object.visible->renderer->ApplyCustomProperties(*object.material, object.shader, record.subShaderIndex)) {
        m_Batcher.Flush();
        // No object drawn here has a null material, so the next pass cannot match and gets the
        // pass set up without this renderer's properties.
        m_Remembered.material = nullptr;
        // The override must reach this object's pass too.
        m_SameStateCount = 0;
    }
}

void PassListDrawer::DrawBatched(const RenderObject& object, const ForwardObjectRecord& record, const PassEntry& entry) {
    if (m_SameStateCount == 0) {
        m_Channels = object.material->SetPassOfShader(entry.GetPassIndex(), object.shader, record.subShaderIndex);
    }
    // A pass that failed to apply at the start of the run leaves null here, and the rest of the
    // run is skipped with it.
    if (m_Channels == nullptr) return;
    const VisibleRenderer& visible = *object.visible;
    m_Batcher.Add(*visible.renderer, object.subsetIndex, m_Channels, visible.transformInfo.worldMatrix,
                  visible.transformInfo.transformType);
}

// Does not flush the batch collector; the caller must do so first, or the last batch would miss
// the sRGB state and come after the renderables.
void PassListDrawer::Finish() {
    m_Renderables.Finish();
    m_Device.SetSRGBConversionOnWrite(false);
    m_Device.SetViewMatrix(m_Context.worldToCamera);
}
