/*
 * Draws what a camera sees, either through the shading loops or with a replacement shader. On the
 * normal path the culled renderers are split into an opaque and a transparent list, and the skybox
 * and the opaque-only image effects run between the two. The loops, light culling, skybox and
 * image filters are reached through one shared hook table, and an empty entry skips its step, so
 * the hooks have to be installed before the first frame. While a loop draws its list,
 * RenderablesWalk fits the manager's renderables in between the objects by queue number.
 */
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "External/lumeloom/Library/SubShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <vector>

namespace {

// The fade value the culler gives objects that are not fading between levels of detail.
constexpr float kNoLodFade = 0.999f;

// The hook, when set, replaces the camera's own culling result. If it returns null, the static
// empty list stands in, so callers always get a valid reference.
const dynamic_array<VisibleRenderer>& CullingOutput(Camera& camera) {
    static const dynamic_array<VisibleRenderer> kNone;
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    if (!hooks.visibleRenderers) return camera.GetVisibleRenderers();
    const dynamic_array<VisibleRenderer>* visible = hooks.visibleRenderers(camera);
    return visible != nullptr ? *visible : kNone;
}

// An unresolved material falls back to the default one, so the callers use the result without a
// null check.
Material* ResolveMaterial(const BaseRenderer& renderer, int index) {
    Material* material = renderer.GetMaterial(index).Resolve();
    return material != nullptr ? material : Material::GetDefaultMaterial();
}

// Multiplies by the matrix's third row only, as the data is stored by columns. Points in front of
// the camera come out negative: under an identity matrix, a point at z = -5 gives -5.
float ViewZ(const Matrix4x4f& worldToCamera, const Vector3f& p) {
    const float* m = worldToCamera.m_Data;
    return m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
}

// Has to run before light culling starts, which reads the shadow cull data set up here. The lists
// are emptied but keep their capacity.
void PrepareContext(RenderLoopContext& context, bool skipRenderables) {
    Camera& camera = *context.camera;
    context.worldToCamera = camera.GetWorldToCameraMatrix();
    context.cameraPosition = camera.GetPosition();
    const int sortMode = camera.GetTransparencySortMode();
    // Mode 2 forces sorting by view depth and mode 0 follows the camera's projection; any other
    // mode sorts by distance from the camera.
    context.orthographicSort = sortMode == 2 || (sortMode == 0 && camera.GetOrthographic());
    context.skipRenderables = skipRenderables;
    SetupShadowCullData(camera, context.cameraPosition, context.shadowCullData);
    context.opaqueObjects.clear();
    context.transparentObjects.clear();
    context.ReleaseTemporaryTextures();
}

// Adds one render object per material, so a renderer without materials adds nothing and one with
// several may land in both lists.
void AddRenderObjects(RenderLoopContext& context, const VisibleRenderer& visible) {
    const BaseRenderer& renderer = *visible.renderer;
    const Vector3f center = visible.transformInfo.worldAABB.GetCenter();
    const float viewZ = ViewZ(context.worldToCamera, center);
    // Both keys grow towards the camera. Objects 5 and 10 units straight ahead get -5 and -10 in
    // the orthographic case and -25 and -100 otherwise. The bias is subtracted from that key, so a
    // bias of 10 turns -25 into -35 and the object sorts as if farther away.
    const float base = context.orthographicSort ? viewZ : -SqrMagnitude(center - context.cameraPosition);
    for (int i = 0; i < renderer.GetMaterialCount(); ++i) {
        RenderObject object;
        object.material = ResolveMaterial(renderer, i);
        object.shader = object.material->GetShader();
        const int queue = object.material->GetRenderQueue();
        object.queue = static_cast<int16_t>(queue);
        object.subsetIndex = static_cast<uint16_t>(renderer.GetSubsetIndex(i));
        object.materialIndex = i;
        object.staticBatchIndex = renderer.GetStaticBatchIndex();
        object.sortDistance = base - renderer.GetSortDistanceBias();
        object.viewDepth = -viewZ;
        // Points into the culling output, which must therefore stay unchanged until both lists
        // have been drawn.
        object.visible = &visible;
        // Queue 2500 is the last opaque one; 2501 already goes to the transparent list.
        if (queue <= RenderLoopContext::kOpaqueQueueLast) context.opaqueObjects.push_back(object);
        else context.transparentObjects.push_back(object);
    }
}

typedef void (*ShadingLoop)(RenderLoopContext&, dynamic_array<RenderObject>&, bool, bool);

void RunShadingLoop(ShadingLoop loop, RenderLoopContext& context, dynamic_array<RenderObject>& objects, bool opaque) {
    if (loop != nullptr) loop(context, objects, opaque, GetActiveColorSpace() == kLinearColorSpace);
}

struct ReplacementDraw {
    float depth;
    int subShader;
    Material* material;
    const VisibleRenderer* visible;
    int materialIndex;
};

// Returns null when there are no render settings; starting and ending light culling then do
// nothing.
LightManager* LevelLightManager() {
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? &settings->GetLightManager() : nullptr;
}

void StartLevelLightCulling(RenderLoopContext& context, bool deferred) {
    if (LightManager* manager = LevelLightManager()) manager->StartLightCulling(context.shadowCullData, deferred);
}

void EndLevelLightCulling(RenderLoopContext&) {
    if (LightManager* manager = LevelLightManager()) manager->EndLightCulling();
}

void ForwardLoop(RenderLoopContext& context, dynamic_array<RenderObject>& objects, bool opaque, bool linear) {
    RunForwardRenderLoop(*context.forwardState, context, objects, opaque, linear);
}

void VertexLitLoop(RenderLoopContext& context, dynamic_array<RenderObject>& objects, bool opaque, bool linear) {
    RunVertexLitRenderLoop(*context.vertexLitState, context, objects, opaque, linear);
}

void CameraSkybox(Camera& camera) { camera.RenderSkybox(); }

}  // namespace

// Leaves visibleRenderers alone, so the camera's own culling result is used unless that hook is
// set elsewhere.
void InstallRenderLoopHooks(RenderLoopHooks& hooks) {
    hooks.startLightCulling = StartLevelLightCulling;
    hooks.endLightCulling = EndLevelLightCulling;
    hooks.forwardLoop = ForwardLoop;
    hooks.vertexLitLoop = VertexLitLoop;
    hooks.renderSkybox = CameraSkybox;
    hooks.runImageFilters = RunCameraImageFilters;
}

void RunCameraImageFilters(RenderLoopContext& context, RenderTexture* target, bool opaqueOnly) {
    ImageFilters& filters = context.imageFilters;
    Camera& camera = *context.camera;
    const bool intermediate = camera.GetIntermediateNeeded();
    bool grabbed = false;
    // A camera that renders straight to the screen has no texture for the filters to read, so its
    // pixels are first copied into one.
    if (filters.HasImageFilters() && camera.GetRendersStraightToScreen()) {
        RenderTexture* copy = opaqueOnly ? filters.GetFirstTexture() : filters.GetSourceTexture(intermediate, true);
        if (copy != nullptr) {
            const Rectf rect = camera.GetPixelRect();
            // Adding 0.5 before the cast rounds to the nearest pixel: a width of 639.6 becomes
            // 640, where the cast alone would give 639.
            copy->GrabPixels(static_cast<int>(rect.x + 0.5f), static_cast<int>(rect.y + 0.5f),
                             static_cast<int>(rect.width + 0.5f), static_cast<int>(rect.height + 0.5f));
            MarkTextureFlipped(copy, false);
            grabbed = true;
        }
    }
    filters.DoImageFilters(target, intermediate, opaqueOnly, grabbed, camera.GetUsesHDR());
    // Without a grabbed copy, the filters' source texture becomes the camera's current target
    // after the opaque filters. With one, the target stays as it was.
    if (opaqueOnly && !grabbed && filters.HasImageFilters())
        camera.SetCurrentTargetTexture(filters.GetSourceTexture(intermediate, false));
}

RenderLoopHooks& GetRenderLoopHooks() {
    static RenderLoopHooks hooks;
    return hooks;
}

// The order matters: the context is prepared before light culling reads it, and culling ends only
// after the transparent list, as it spans both loops.
void RunRenderLoop(RenderLoopContext& context, int renderingPath, const dynamic_array<VisibleRenderer>& visible,
                   bool skipRenderables) {
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    PrepareContext(context, skipRenderables);
    if (hooks.startLightCulling) hooks.startLightCulling(context, renderingPath == kRenderPathDeferred);
    for (const VisibleRenderer& entry : visible) {
        if (entry.renderer != nullptr) AddRenderObjects(context, entry);
    }

    // The end of the range is exclusive: renderables in queues 0 to 2500 belong to the opaque
    // loop, those from 2501 to 4999 to the transparent one.
    context.firstQueue = 0;
    context.endQueue = RenderLoopContext::kFirstTransparentQueue;
    if (renderingPath == kRenderPathDeferred) {
        ErrorString("Pre-pass rendering loop should never happen on this platform!");
    } else if (renderingPath == kRenderPathForward) {
        RunShadingLoop(hooks.forwardLoop, context, context.opaqueObjects, true);
    } else {
        RunShadingLoop(hooks.vertexLitLoop, context, context.opaqueObjects, true);
    }

    GfxDevice& device = *CurrentGraphicsDevice();
    Camera& camera = *context.camera;
    // The skybox is written with sRGB conversion in linear color space; the conversion is off
    // again before the image effects run.
    device.SetSRGBConversionOnWrite(GetActiveColorSpace() == kLinearColorSpace);
    if (hooks.renderSkybox && camera.GetClearFlags() == Camera::kSkybox) hooks.renderSkybox(camera);
    device.SetSRGBConversionOnWrite(false);
    RenderImageEffects(context, camera.GetTargetTexture(), true);

    context.firstQueue = RenderLoopContext::kFirstTransparentQueue;
    context.endQueue = RenderLoopContext::kQueueEnd;
    // Only the vertex-lit path is singled out here, so the deferred path also draws its
    // transparent objects with the forward loop.
    if (renderingPath != kRenderPathVertexLit) RunShadingLoop(hooks.forwardLoop, context, context.transparentObjects, false);
    else RunShadingLoop(hooks.vertexLitLoop, context, context.transparentObjects, false);
    if (hooks.endLightCulling) hooks.endLightCulling(context);
}

void RenderImageEffects(RenderLoopContext& context, RenderTexture* target, bool opaqueOnly) {
    if (GetRenderLoopHooks().runImageFilters) GetRenderLoopHooks().runImageFilters(context, target, opaqueOnly);
}

void SetObjectDrawState(GfxDevice& device, float fade, float normalScale) {
    static const int lodFadeKeyword = ShaderKeywordMap::GetOrAddKeyword("ENABLE_LOD_FADE");
    static int32_t scaleParam = -1;
    // Must follow scaleParam, because the lookup writes the parameter's index into it. Being
    // static, the lookup runs once.
    static const bool hasScaleParam = FindBuiltinVectorParam("orvex_Scale", &scaleParam);
    device.SetNormalScale(normalScale);
    if (hasScaleParam) device.GetBuiltinParamValues().SetVectorParam(scaleParam, Vector4f(0, 0, fade, normalScale));
    // The exact comparison works because the culler assigns this very constant. Any other value,
    // such as 0.5 or even 1.0, turns the keyword on.
    if (fade == kNoLodFade) GetGlobalShaderKeywords().Disable(lodFadeKeyword);
    else GetGlobalShaderKeywords().Enable(lodFadeKeyword);
}

// Collects one draw per material, sorts the draws and then renders them with the replacement's
// passes. The render-loop context and its lists are not used.
void RenderVisibleWithReplacementShader(const dynamic_array<VisibleRenderer>& visible, Shader* replacement,
                                        const std::string& tag) {
    // Parsing is checked up front because the runtime shader is dereferenced further down without
    // a test.
    if (replacement == nullptr || replacement->EnsureParsed() == nullptr) return;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    const Matrix4x4f worldToCamera = camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f();
    const int tagID = tag.empty() ? -1 : Lumeloom::GetShaderTagID(tag);
    // Main thread only; the capacity stays from frame to frame.
    static std::vector<ReplacementDraw> draws;
    draws.clear();
    for (const VisibleRenderer& entry : visible) {
        if (entry.renderer == nullptr) continue;
        for (int i = 0; i < entry.renderer->GetMaterialCount(); ++i) {
            Material* material = ResolveMaterial(*entry.renderer, i);
            int subShader = 0;
            // With a tag, the value in the first subshader of the object's own shader picks the
            // replacement subshader that has the same value. Objects without the tag or without a
            // match are not drawn. With an empty tag, everything uses subshader 0.
            if (tagID != -1) {
                Shader* own = material->GetShader();
                Lumeloom::IntShader* runtime = own != nullptr ? own->EnsureParsed() : nullptr;
                if (runtime == nullptr || runtime->GetSubShaderCount() == 0) continue;
                const int value = runtime->GetSubShader(0).GetTag(tagID);
                if (value == -1) continue;
                subShader = replacement->FindSubShaderWithTagValue(tagID, value);
                if (subShader == -1) continue;
            }
            const float depth = ViewZ(worldToCamera, entry.transformInfo.worldAABB.GetCenter());
            draws.push_back(ReplacementDraw{depth, subShader, material, &entry, i});
        }
    }
    // Groups draws by subshader, then puts nearer ones first: view z is negative in front of the
    // camera, so -2 comes before -10. Equal draws keep their culling order.
    std::stable_sort(draws.begin(), draws.end(), [](const ReplacementDraw& a, const ReplacementDraw& b) {
        if (a.subShader != b.subShader) return a.subShader < b.subShader;
        return a.depth > b.depth;
    });
    GfxDevice& device = *CurrentGraphicsDevice();
    device.SetViewMatrix(worldToCamera);
    Lumeloom::IntShader& runtime = *replacement->GetRuntimeShader();
    for (const ReplacementDraw& draw : draws) {
        device.SetNormalScale(1.0f);
        const int passes = runtime.GetSubShader(draw.subShader).GetPassCount();
        for (int pass = 0; pass < passes; ++pass) {
            const Lumeloom::VertexChannelBinding* channels =
                draw.material->SetPassOfShader(pass, replacement, draw.subShader);
            // A pass that yields no channel binding is skipped; the object's other passes still
            // draw.
            if (channels == nullptr) continue;
            device.SetWorldMatrixAndType(draw.visible->transformInfo.worldMatrix, draw.visible->transformInfo.transformType);
            BaseRenderer& renderer = *draw.visible->renderer;
            renderer.Render(renderer.GetSubsetIndex(draw.materialIndex), *channels);
        }
    }
}

// A replacement shader bypasses the shading loops and with them the skybox and the opaque-only
// effects. The tag matters only together with a replacement.
void RenderCameraLoop(Camera& camera, Shader* replacement, const std::string& tag) {
    const dynamic_array<VisibleRenderer>& visible = CullingOutput(camera);
    if (replacement != nullptr) RenderVisibleWithReplacementShader(visible, replacement, tag);
    else RunRenderLoop(camera.GetRenderLoopContext(), camera.CalculateRenderingPath(), visible, false);
}

void RenderCameraImageEffects(Camera& camera) {
    RenderImageEffects(camera.GetRenderLoopContext(), camera.GetTargetTexture(), false);
}

RenderablesWalk::RenderablesWalk(RenderLoopContext& context) : m_Context(context), m_LastQueue(context.firstQueue) {
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr) return;
    m_Renderables = &manager->GetRenderables();
    m_Next = m_Renderables->begin();
    // Renderables of an earlier list were invoked with that list.
    SkipBelowFirstQueue();
}

// Relies on the renderables being ordered by ascending queue: it stops at the first entry that is
// not below the range.
void RenderablesWalk::SkipBelowFirstQueue() {
    while (m_Next != m_Renderables->end() && m_Next->first < m_Context.firstQueue) ++m_Next;
}

void RenderablesWalk::InvokeWhile(int queue, bool inclusive) {
    while (m_Next != m_Renderables->end() && (inclusive ? m_Next->first <= queue : m_Next->first < queue)) {
        const int renderableQueue = m_Next->first;
        Renderable* renderable = m_Next->second;
        // Stepping on before the call means the walk no longer depends on the entry whose
        // renderable is running. Skipped renderables are passed over in the same way.
        ++m_Next;
        if (!m_Context.skipRenderables) renderable->RenderRenderable(renderableQueue);
    }
}

// Expects objects in ascending queue order. After queue 2000, an object in queue 2450 first
// triggers the renderables up to and including 2450; further objects in 2450 return at once.
void RenderablesWalk::BeforeObject(int queue) {
    if (m_Renderables == nullptr || queue <= m_LastQueue) return;
    // Gathered draws belong to earlier queues, so they must reach the device before the
    // renderables do.
    m_Context.batcher.Flush();
    InvokeWhile(queue, true);
    m_LastQueue = queue;
}

void RenderablesWalk::Finish() {
    if (m_Renderables == nullptr) return;
    SkipBelowFirstQueue();
    // Runs what is left after the last object. The end is exclusive, so a renderable in queue 2501
    // waits for the transparent list.
    InvokeWhile(m_Context.endQueue, false);
}

float GammaToLinear(float value) { return GammaToLinearSpace(value); }

// Alpha is coverage rather than light intensity, so it is passed through unconverted.
ColorRGBAFloat GammaToLinearColor(const ColorRGBAFloat& color) {
    return ColorRGBAFloat(GammaToLinear(color.r), GammaToLinear(color.g), GammaToLinear(color.b), color.a);
}
