/*
 * Renders a light's shadows and, for directional lights, turns the shadow map into a screen-sized
 * texture of shadowing. RenderLightShadows is the entry: it draws the map, then hands a
 * directional one to CollectScreenSpaceShadows, which redraws the receivers with their collector
 * passes into a white target. Soft shadows then go through BlurScreenSpaceShadows, which draws one
 * quad with eight sample offsets. The textures on this path are pooled temporaries passed from
 * step to step: a step that replaces its input releases it, and the caller receives the last one.
 */
#include "Runtime/Camera/Shadows.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/BuiltinShadowShaders.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/GfxDevice/UnshiftedImmediateScope.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <algorithm>
#include <string>

namespace {

// Eight offsets within -1..1 on both axes, scattered unevenly around the pixel.
// BlurScreenSpaceShadows scales them to texels before they reach the shader.
const float kBlurTaps[8][2] = {{-0.957152f, -0.387798f}, {-0.799006f, 0.953368f}, {0.940856f, 0.726248f},
                               {0.59923f, -0.8810998f},  {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f},
                               {0.9541f, -0.130284f},    {-0.455428f, 0.317178f}};

// A name missing from the built-in table is skipped without a message. Unlike the table lookup,
// the write needs a current device.
void SetBuiltinVector(const char* name, const Vector4f& value) {
    int32_t index = -1;
    if (FindBuiltinVectorParam(name, &index)) CurrentGraphicsDevice()->GetBuiltinParamValues().SetVectorParam(index, value);
}

void SetBuiltinMatrix(const char* name, const Matrix4x4f& value) {
    int32_t index = -1;
    if (FindBuiltinMatrixProperty(name, &index)) CurrentGraphicsDevice()->GetBuiltinParamValues().SetMatrixParam(index, value);
}

// The blur materials, made once from the built-in shaders and made again when they are
// gone; none where a shader is missing.
struct BlurMaterials {
    PPtr<Material> plain;
    PPtr<Material> rotated;
};

// The function-local static is built at first use, so it does not depend on the order in which
// globals are initialised. The PPtr members are resolved on each use, which is how a destroyed
// material shows up as null.
BlurMaterials& Blurs() {
    static BlurMaterials materials;
    return materials;
}

// Gives null when the mapper does not know the shader, and callers treat that as having no blur.
Material* MaterialForShader(ScriptMapper& mapper, const char* name) {
    Shader* shader = mapper.LookupParsedShader(name);
    return shader != nullptr ? Material::CreateForShader(shader, 13) : nullptr;
}

void LookUpBlurMaterials() {
    BlurMaterials& blurs = Blurs();
    // One live material is enough to stop here, so where only one of the two shaders exists the
    // lookup is not repeated on every call. When neither resolves, each call tries again.
    if (blurs.plain.Resolve() != nullptr || blurs.rotated.Resolve() != nullptr) return;
    ScriptMapper* mapper = GetScriptMapperPtr();
    if (mapper == nullptr) return;
    // The engine's own blurs stand in when the built-in resources do not bring them.
    AddBuiltinShadowShaders(*mapper);
    blurs.plain = MaterialForShader(*mapper, "Hidden/Shadow-ScreenBlur");
    blurs.rotated = MaterialForShader(*mapper, "Hidden/Shadow-ScreenBlurRotated");
}

bool NearerFirst(const dynamic_array<RenderObject>& objects, uint32_t a, uint32_t b) {
    return objects[a].sortDistance > objects[b].sortDistance;
}

}  // namespace

Material* GetScreenShadowBlurMaterial(bool rotated) {
    LookUpBlurMaterials();
    return rotated ? Blurs().rotated.Resolve() : Blurs().plain.Resolve();
}

// Returns the blur radius in texels. It grows with window area relative to 640x480 but is held
// between 1 and 2 times the softness: 800x600 gives a factor of 1.5625, while 1280x960 gives 4 and
// is cut to 2. The rotated blur starts from 80% of the softness, so softness 4 at 1280x960 yields
// 6.4 instead of 8.
float ScreenShadowBlurScale(float softness, float windowWidth, float windowHeight, bool rotated) {
    if (rotated) softness *= 0.8f;
    const float area = (windowWidth / 640.0f) * (windowHeight / 480.0f);
    return softness * std::min(std::max(area, 1.0f), 2.0f);
}

// A fill rate of -1 passes as well as one of 4000 or more; 3999 falls back to the plain blur.
bool UseRotatedShadowBlur(bool rotatedShaderSupported, int pixelFillrate) {
    return rotatedShaderSupported && (pixelFillrate == -1 || pixelFillrate >= 4000);
}

// Takes over the pooled texture it is given. On success the input is released and a new temporary
// is returned; when no blur is possible the input itself comes back. Callers must therefore go on
// with the returned pointer only and release that one.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* screenShadows, float cameraFar, float softness,
                                      float softnessFade) {
    Material* plain = GetScreenShadowBlurMaterial(false);
    Material* rotatedMaterial = GetScreenShadowBlurMaterial(true);
    const DeviceCapabilities& caps = GetDeviceCaps();
    // The null test comes first because the rotated material may not exist; GetShader is then
    // reached only on a real material.
    const bool rotated =
        UseRotatedShadowBlur(rotatedMaterial != nullptr && rotatedMaterial->GetShader()->IsSupported(),
                             GetGraphicsPixelFillrate(caps.vendorID, caps.rendererID));
    Material* material = rotated ? rotatedMaterial : plain;
    // Without a blur the collected shadows are used as they are.
    if (material == nullptr || screenShadows == nullptr) return screenShadows;

    // Keeps the divisions below from dividing by zero for a far distance of 0 or less.
    const float far = cameraFar > 0.0f ? cameraFar : 1.0f;
    if (Lumeloom::g_GlobalProperties != nullptr) {
        static const int32_t blurParams = Lumeloom::ShaderPropertyName::CreateFromString("orvex_ShadowBlurParams");
        // Both values are divided by the far distance. With far 1000 and a fade of 1 they are
        // 0.0002 and 0.004.
        Lumeloom::g_GlobalProperties->SetVector(blurParams, 0.2f / far, 4.0f * softnessFade / far, 0, 0);
    }
    // Same size as the input, so one texel maps to one texel, and no depth buffer, as a single
    // quad is drawn.
    RenderTexture* blurred = GetRenderBufferManager().GetTemporary(
        screenShadows->GetDataWidth(), screenShadows->GetDataHeight(), 0, kRTFormatARGB32, false, false, 0);
    if (blurred == nullptr) return screenShadows;
    RenderTexture::SetActive(blurred);

    RenderManager* manager = GetRenderManagerPtr();
    const Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf(0, 0, 640, 480);
    const float scale = ScreenShadowBlurScale(softness, window.width, window.height, rotated);
    const float texelWidth = 1.0f / static_cast<float>(std::max(screenShadows->GetDataWidth(), 1));
    const float texelHeight = 1.0f / static_cast<float>(std::max(screenShadows->GetDataHeight(), 1));
    // The property IDs are filled once by the static initialiser below and reused by later calls,
    // which saves building eight strings per blur.
    static int32_t offsetIds[8];
    static const bool named = [] {
        for (int i = 0; i < 8; ++i) {
            offsetIds[i] = Lumeloom::ShaderPropertyName::CreateFromString("_BlurOffsets" + std::to_string(i));
        }
        return true;
    }();
    (void)named;
    Lumeloom::PropertySheet* sheet = material->GetPropertySheetForChange();
    for (int i = 0; i < 8; ++i) {
        // Turns texel offsets into texture coordinates: a tap of 0.9541 at scale 2 on a texture
        // 1280 wide moves about 0.0015 in u.
        sheet->SetVector(offsetIds[i], kBlurTaps[i][0] * scale * texelWidth, kBlurTaps[i][1] * scale * texelHeight, 0, 0);
    }
    static const int32_t mainTex = Lumeloom::ShaderPropertyName::CreateFromString("_MainTex");
    material->SetTexture(mainTex, screenShadows);

    GfxDevice& device = *CurrentGraphicsDevice();
    // The quad replaces all three matrices, so they are saved here and put back afterwards for
    // whatever is drawn next.
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    if (material->SetPass(0) != nullptr) {
        // The projection maps 0..1 on both axes to the whole target. With identity view and world
        // matrices, the same corner numbers serve as positions and texture coordinates.
        Matrix4x4f ortho;
        ortho.SetOrtho(0, 1, 0, 1, -1, 100);
        device.SetProjectionMatrix(ortho);
        device.SetViewMatrix(Matrix4x4f::identity);
        device.SetWorldMatrix(Matrix4x4f::identity);
        // Lives until the end of this block and so covers the whole immediate-mode quad.
        UnshiftedImmediateScope unshifted(device);
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& corner : corners) {
            device.ImmediateTexCoordAllUnits(corner[0], corner[1], 0);
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    device.SetWorldMatrix(savedWorld);
    device.SetViewMatrix(savedView);
    device.SetProjectionMatrix(savedProjection);
    // Drops the material's reference before the texture returns to the pool, where another user
    // may be given it.
    material->SetTexture(mainTex, nullptr);
    GetRenderBufferManager().ReleaseTemporary(screenShadows);
    return blurred;
}

// Consumes the shadow map: it is released on each way out. The result is a temporary the caller
// must release, or null when no screen texture could be had. Pixels no receiver draws on stay
// white, meaning unshadowed.
RenderTexture* CollectScreenSpaceShadows(ShadowReceivers& receivers, ShadowCullData& cullData, RenderTexture* shadowMap,
                                         Light& light, const Matrix4x4f cascadeMatrices[4],
                                         const float splitDistances[5], const Vector4f splitSpheres[4], bool soft,
                                         bool dualLightmapsInForward) {
    Camera& camera = *cullData.camera;
    if (receivers.receivers != nullptr && receivers.objects != nullptr) {
        const dynamic_array<RenderObject>& objects = *receivers.objects;
        // Reorders only the index list, by descending sortDistance; the objects stay where they
        // are, so the indices still fit both the object and the record arrays. Being stable, the
        // sort keeps equal distances in their earlier order.
        std::stable_sort(receivers.receivers->begin(), receivers.receivers->end(),
                         [&objects](uint32_t a, uint32_t b) { return NearerFirst(objects, a, b); });
    }

    RenderBufferManager& buffers = GetRenderBufferManager();
    RenderTexture* target = camera.GetTargetTexture();
    // The camera target's depth can be shared only if it has a depth format and its surfaces
    // exist; Create is called just when they do not yet.
    const bool sharedDepth = target != nullptr && target->GetDepthFormat() != 0 && (target->IsCreated() || target->Create());
    RenderTexture* screen = nullptr;
    if (sharedDepth) {
        // Asks for no depth of its own and takes the target's exact size, because its colour
        // surface is bound together with the target's depth surface.
        screen = buffers.GetTemporary(target->GetDataWidth(), target->GetDataHeight(), 0, kRTFormatARGB32, false, false, 0);
        if (screen != nullptr && (screen->IsCreated() || screen->Create())) {
            RenderSurfaceHandle color = screen->GetColorSurfaceHandle();
            RenderTexture::SetActiveBuffers(1, &color, target->GetDepthSurfaceHandle(), screen, screen->GetDataWidth(),
                                            screen->GetDataHeight(), -1, 0);
        }
    } else {
        // Rounds to the nearest pixel, so 639.6 becomes 640, and never asks for a size below 1.
        const int width = std::max(static_cast<int>(cullData.cameraPixelWidth + 0.5f), 1);
        const int height = std::max(static_cast<int>(cullData.cameraPixelHeight + 0.5f), 1);
        screen = buffers.GetTemporary(width, height, kDepthFormat24, kRTFormatARGB32, false, false, 0);
        if (screen != nullptr) RenderTexture::SetActive(screen);
    }
    if (screen == nullptr) {
        buffers.ReleaseTemporary(shadowMap);
        return nullptr;
    }
    GfxDevice& device = *CurrentGraphicsDevice();
    // Shared depth belongs to the camera's target and holds what was already drawn there, so only
    // colour is cleared. A private depth buffer comes from the pool with unknown contents and must
    // be cleared too.
    const int clearFlags = sharedDepth ? Camera::kClearColor : Camera::kClearColor | Camera::kClearDepth | Camera::kClearStencil;
    device.Clear(clearFlags, ColorRGBAFloat(1, 1, 1, 1), 1.0f, 0);

    camera.SetupRender(0);
    // Passes the first cascade's matrix; the other three follow under their own names.
    SetupShadowReceiverParams(camera, shadowMap, cascadeMatrices[0], dualLightmapsInForward,
                              light.GetShadowSettings().m_Strength);
    SetBuiltinMatrix("_World2Shadow1", cascadeMatrices[1]);
    SetBuiltinMatrix("_World2Shadow2", cascadeMatrices[2]);
    SetBuiltinMatrix("_World2Shadow3", cascadeMatrices[3]);
    // Cascade i reaches from splitDistances[i] to splitDistances[i + 1], which is why five
    // distances describe four cascades. For 0.3, 10, 25, 50, 100 the near vector is (0.3, 10, 25,
    // 50) and the far vector (10, 25, 50, 100), so the second cascade covers 10 to 25.
    SetBuiltinVector("_LightSplitsNear", Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    SetBuiltinVector("_LightSplitsFar", Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    static const char* const kSphereNames[4] = {"orvex_ShadowSplitSpheres0", "orvex_ShadowSplitSpheres1",
                                                "orvex_ShadowSplitSpheres2", "orvex_ShadowSplitSpheres3"};
    for (int i = 0; i < 4; ++i) SetBuiltinVector(kSphereNames[i], splitSpheres[i]);
    // Repeats the w of all four spheres in one vector, so a shader can compare against the four in
    // a single operation.
    SetBuiltinVector("orvex_ShadowSplitSqRadii",
                     Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
    light.SetPropsToVedoriDid(1.0f);
    device.SetViewMatrix(camera.GetRenderLoopContext().worldToCamera);

    if (receivers.receivers != nullptr && receivers.objects != nullptr && receivers.records != nullptr) {
        // Each entry indexes the objects and the records alike, so the two arrays must stay
        // parallel.
        for (uint32_t index : *receivers.receivers) {
            const RenderObject& object = (*receivers.objects)[index];
            // The object's own shader wins over its material's; an object with neither is skipped
            // below.
            Shader* shader = object.shader != nullptr ? object.shader : (object.material ? object.material->GetShader() : nullptr);
            // A shader without a collector pass leaves the object unshadowed (white).
            if (shader == nullptr || shader->GetShadowCollectorPass() == nullptr || object.visible == nullptr) continue;
            const ForwardObjectRecord& record = (*receivers.records)[index];
            SetObjectDrawState(device, record.fadeValue, record.normalScale);
            const Lumeloom::VertexChannelBinding* channels =
                shader->ApplyShadowCollectorPass(object.material != nullptr ? object.material->GetPropertySheet() : nullptr);
            // Without channel bindings there is nothing to feed the renderer, so the object is
            // left out like one with no collector pass.
            if (channels == nullptr) continue;
            device.SetWorldMatrixAndType(object.visible->transformInfo.worldMatrix, object.visible->transformInfo.transformType);
            object.visible->renderer->Render(object.subsetIndex, *channels);
        }
    }
    // Released only after the loop, since the collector passes read the map while drawing.
    buffers.ReleaseTemporary(shadowMap);

    const ShadowSettings& settings = light.GetShadowSettings();
    // Blurring needs both a light set to shadow type 2 and the caller's soft flag; otherwise the
    // collected texture is returned as it is.
    if (settings.m_Type == 2 && soft) {
        return BlurScreenSpaceShadows(screen, camera.GetFar(), settings.m_Softness, settings.m_SoftnessFade);
    }
    return screen;
}

// The kind of texture returned depends on the light: a screen-space result for a directional
// light, the shadow map itself for others. Null means no shadows, either because there is no
// camera or because a texture was not available. The caller owns what it gets.
RenderTexture* RenderLightShadows(ShadowReceivers& receivers, ShadowCullData& cullData, Light& light,
                                  Matrix4x4f& outShadowMatrix, const MinMaxAABB& receiverBounds, bool soft,
                                  bool dualLightmapsInForward) {
    if (cullData.camera == nullptr) return nullptr;
    GfxDevice& device = *CurrentGraphicsDevice();
    SetShadowKeywords(light.GetType(), light.GetShadows(), false, soft);
    device.SetViewMatrix(cullData.camera->GetRenderLoopContext().worldToCamera);
    Matrix4x4f matrices[4];
    // Lightmapped casters already darken the lightmaps, unless the forward loop draws dual lightmaps.
    RenderTexture* map = RenderShadowMap(cullData, receiverBounds, !dualLightmapsInForward, light, matrices);
    // Receives the first matrix whether or not a map was made, so the return value, not this
    // matrix, tells whether there are shadows.
    outShadowMatrix = matrices[0];
    if (map != nullptr && light.GetType() == Light::kDirectional) {
        // Set again after the map is drawn, so the collector passes run with this light's keywords
        // whatever state the map rendering left.
        SetShadowKeywords(Light::kDirectional, light.GetShadows(), false, soft);
        return CollectScreenSpaceShadows(receivers, cullData, map, light, matrices, cullData.splitDistances,
                                         cullData.splitSpheres, soft, dualLightmapsInForward);
    }
    // Reached for non-directional lights and when no map was made.
    ResetShadowKeywords();
    return map;
}
