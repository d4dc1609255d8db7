/*
 * Runs a camera's picture through its image effects and supplies the full-screen copies they are
 * built on. Prepare takes two pooled textures. DoImageFilters then passes the picture along the
 * after-opaque list or the normal list, each callback reading one texture and writing the next,
 * and the normal run hands the pooled textures back. While a chain runs, file-level pointers
 * record its source and final target, so that a Blit made inside a callback can choose its depth
 * buffer. The copy material is created on demand and kept by instance ID until
 * CleanupImageFilters.
 */
#include "Runtime/Camera/ImageFilters.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraPixelMatrix.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/UnshiftedImmediateScope.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

// Used when the builtin store has no "Internal-BlitCopy.shader". Depth testing always passes and
// depth writes are off, so a copy covers every pixel and leaves the depth buffer unchanged.
const char kBlitCopyShader[] =
    "Shader \"Hidden/BlitCopy\" {\n"
    "  Properties { _MainTex (\"Texture\", any) = \"\" {} }\n"
    "  SubShader {\n"
    "    Pass {\n"
    "      ZTest Always Cull Off ZWrite Off Fog { Mode Off }\n"
    "      BindChannels { Bind \"vertex\", vertex Bind \"texcoord\", texcoord }\n"
    "      SetTexture [_MainTex] { combine texture }\n"
    "    }\n"
    "  }\n"
    "  Fallback Off\n"
    "}\n";

// The chain that runs now, for Blit's choice of depth buffer.
RenderTexture* gRunningSource = nullptr;
RenderTexture* gRunningTarget = nullptr;
bool gInsideCallback = false;
bool gWarnedUnusable = false;
// An ID instead of a pointer lets GetBlitCopyMaterial notice that the material no longer resolves
// and build another.
InstanceID gCopyMaterial = 0;
// Set only for a shader made from the text above, so cleanup doesn't destroy the builtin one.
InstanceID gOwnCopyShader = 0;

int32_t MainTexID() {
    static int32_t id = Lumeloom::ShaderPropertyName::kNotInitialized;
    if (id == Lumeloom::ShaderPropertyName::kNotInitialized) Lumeloom::ShaderPropertyName::Init(id, "_MainTex");
    return id;
}

int32_t BlurOffsetsID() {
    static int32_t id = Lumeloom::ShaderPropertyName::kNotInitialized;
    if (id == Lumeloom::ShaderPropertyName::kNotInitialized) Lumeloom::ShaderPropertyName::Init(id, "_BlurOffsets");
    return id;
}

// A filter without a behaviour or game object counts as index 0 and so sorts among the first.
int ComponentIndex(Behaviour* behaviour) {
    GameObject* gameObject = behaviour != nullptr ? behaviour->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(behaviour) : 0;
}

// Keeps filters in component order. Equal indices stay in order of arrival: adding index 2 to 1,
// 2, 3 places it third, after the existing 2. The position is settled here and not revisited
// later.
void InsertInOrder(dynamic_array<ImageFilter>& filters, const ImageFilter& filter) {
    const int index = ComponentIndex(filter.behaviour);
    size_t at = 0;
    while (at < filters.size() && ComponentIndex(filters[at].behaviour) <= index) ++at;
    filters.insert(filters.begin() + at, filter);
}

// Compacts in place, so the survivors keep their order and duplicates of the pair all go: removing
// A from A, B, A leaves B. Both behaviour and callback must match, as one behaviour may have
// several callbacks registered.
void EraseFilters(dynamic_array<ImageFilter>& filters, Behaviour* behaviour, ImageFilterCallback callback) {
    size_t kept = 0;
    for (size_t i = 0; i < filters.size(); ++i) {
        if (filters[i].behaviour == behaviour && filters[i].callback == callback) continue;
        filters[kept++] = filters[i];
    }
    filters.resize_uninitialized(kept);
}

void GiveBack(RenderTexture* texture) {
    if (texture != nullptr) GetRenderBufferManager().ReleaseTemporary(texture);
}

// The destination, with the running chain's depth buffer when it is the chain's final target
// of the same size, so that effects may test against the scene's depth.
void BindDestination(RenderTexture* destination) {
    GfxDevice& device = *CurrentGraphicsDevice();
    if (gInsideCallback && destination != nullptr && destination == gRunningTarget && gRunningSource != nullptr &&
        gRunningSource->GetDataWidth() == destination->GetDataWidth() &&
        gRunningSource->GetDataHeight() == destination->GetDataHeight()) {
        // Both textures must exist before their surface handles are read.
        if (!destination->IsCreated()) destination->Create();
        if (!gRunningSource->IsCreated()) gRunningSource->Create();
        RenderSurfaceHandle color = destination->GetColorSurfaceHandle();
        RenderTexture::SetActiveBuffers(1, &color, gRunningSource->GetDepthSurfaceHandle(), destination,
                                        destination->GetDataWidth(), destination->GetDataHeight(), -1, 0);
    } else {
        RenderTexture::SetActive(destination);
    }
    // Set after binding, because it depends on the destination: a texture follows its own sRGB
    // setting, while the null target follows the active colour space.
    device.SetSRGBConversionOnWrite(destination != nullptr ? destination->GetSRGBReadWrite()
                                                           : GetActiveColorSpace() == kLinearColorSpace);
}

void DrawQuad(bool flipped) {
    GfxDevice& device = *CurrentGraphicsDevice();
    const float f = flipped ? 1.0f : 0.0f;
    UnshiftedImmediateScope unshifted(device);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    device.ImmediateBegin(kPrimitiveQuads);
    // Each row is x, y, u, v. Unflipped, v runs from 0 at y = 0 to 1 at y = 1; flipped, it runs
    // from 1 to 0, which turns the picture the right way up.
    const float corners[4][4] = {{0, 0, 0, f}, {0, 1, 0, 1 - f}, {1, 1, 1, 1 - f}, {1, 0, 1, f}};
    for (const float* corner : corners) {
        device.ImmediateTexCoordAllUnits(corner[2], corner[3], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}

}  // namespace

ImageFilters::~ImageFilters() { GiveBackTextures(); }

void ImageFilters::AddImageFilter(const ImageFilter& filter) {
    InsertInOrder(filter.afterOpaque ? m_AfterOpaqueFilters : m_Filters, filter);
}

void ImageFilters::RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback callback) {
    // The caller doesn't say which list holds the filter, so both are searched; a filter in
    // neither is no error.
    EraseFilters(m_AfterOpaqueFilters, behaviour, callback);
    EraseFilters(m_Filters, behaviour, callback);
}

bool ImageFilters::RenderTexturesUsable() { return RenderTexture::IsEnabled() && GetDeviceCaps().npotSupport != 0; }

RenderTexture* ImageFilters::GetFilterTexture(bool withDepth, bool hdr) {
    GfxDevice& device = *CurrentGraphicsDevice();
    const int format = hdr ? device.GetPreferredHDRRTFormat() : device.GetPreferredRTFormat();
    // Mode 0 follows the colour space (sRGB in linear space); HDR pictures stay linear.
    RenderTexture* texture = GetRenderBufferManager().GetTemporary(-1, -1, withDepth ? kDepthFormat24 : kDepthFormatNone,
                                                                   format, false, false, hdr ? 1 : 0);
    // Blit reads this mark back as a negative texel height and reverses v when sampling.
    MarkTextureFlipped(texture, true);
    return texture;
}

void ImageFilters::GiveBackTextures() {
    GiveBack(m_FirstTexture);
    GiveBack(m_SecondTexture);
    // The result may be one of the two textures. It is cleared before the pointers below are,
    // while it can still be compared with them.
    if (m_ResultTexture == m_FirstTexture || m_ResultTexture == m_SecondTexture) m_ResultTexture = nullptr;
    m_FirstTexture = m_SecondTexture = nullptr;
}

void ImageFilters::Prepare(bool intermediateNeeded, bool hdr) {
    if (!HasImageFilters() && !intermediateNeeded) return;
    if (!RenderTexturesUsable()) {
        // The flag is shared by the whole process, so the error appears once rather than every
        // frame.
        if (!gWarnedUnusable) {
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
            gWarnedUnusable = true;
        }
        return;
    }
    // A render that never reached its effects leaves its textures; they go back first.
    GiveBackTextures();
    // Only the first texture gets a depth buffer. BindDestination can later lend it to the final
    // target.
    m_FirstTexture = GetFilterTexture(true, hdr);
    bool secondHDR = hdr;
    // The second texture receives the after-opaque output, so a single filter that converts to LDR
    // is enough to make it LDR.
    for (const ImageFilter& filter : m_AfterOpaqueFilters) {
        if (filter.transformsToLDR) secondHDR = false;
    }
    m_SecondTexture = GetFilterTexture(false, secondHDR);
}

RenderTexture* ImageFilters::GetSourceTexture(bool intermediateNeeded, bool grabbed) const {
    // Mirrors the choice of target in DoImageFilters: the second texture holds the picture only if
    // the after-opaque run wrote there. Both calls therefore need the same two flags, or the
    // normal filters would read a texture that was not filled.
    if (m_AfterOpaqueFilters.empty() || (m_Filters.empty() && !intermediateNeeded) || (grabbed && !intermediateNeeded))
        return m_FirstTexture;
    return m_SecondTexture;
}

void ImageFilters::DoImageFilters(RenderTexture* finalTarget, bool intermediateNeeded, bool afterOpaque, bool grabbed,
                                  bool hdr) {
    // The same test as in Prepare, which takes no textures when it fails.
    if (!RenderTexturesUsable()) return;
    m_ResultTexture = RenderTexture::GetActive();
    RenderTexture* source = nullptr;
    if (afterOpaque) {
        source = m_FirstTexture;
        // More work follows this run, so its output goes to the second texture, where the normal
        // run picks it up through GetSourceTexture.
        if ((!m_Filters.empty() && !grabbed) || intermediateNeeded) finalTarget = m_SecondTexture;
    } else {
        source = GetSourceTexture(intermediateNeeded, grabbed);
    }
    gRunningSource = source;
    gRunningTarget = finalTarget;

    const dynamic_array<ImageFilter>& filters = afterOpaque ? m_AfterOpaqueFilters : m_Filters;
    // Source and spare trade places after each filter, so a long chain needs few textures. With
    // three filters, first goes to a new T, T goes back into first, and first goes to the final
    // target; T is then returned to the pool.
    RenderTexture* spare = nullptr;
    bool currentHDR = hdr;
    for (size_t i = 0; i < filters.size(); ++i) {
        const ImageFilter& filter = filters[i];
        RenderTexture* destination = finalTarget;
        if (i + 1 < filters.size()) {
            // From this filter on the chain is LDR, so an HDR spare no longer fits. If the spare
            // was a member texture, the member takes over the replacement, so that the closing
            // cleanup returns the right one.
            if (filter.transformsToLDR && currentHDR) {
                RenderTexture* ldr = GetFilterTexture(false, false);
                if (spare == m_FirstTexture && spare != nullptr) m_FirstTexture = ldr;
                else if (spare == m_SecondTexture && spare != nullptr) m_SecondTexture = ldr;
                // The HDR spare is replaced, not kept: it goes back to the pool.
                GiveBack(spare);
                spare = ldr;
                currentHDR = false;
            }
            if (spare == nullptr) spare = GetFilterTexture(false, currentHDR);
            destination = spare;
        }
        // Marks the span in which BindDestination may attach the chain's depth buffer.
        gInsideCallback = true;
        if (filter.callback != nullptr) filter.callback(filter.behaviour, source, destination);
        gInsideCallback = false;
        if (filter.transformsToLDR && hdr && !currentHDR && source != nullptr) {
            // The member pointer is cleared before the texture goes back, otherwise the cleanup at
            // the end would release it a second time.
            if (source == m_FirstTexture) m_FirstTexture = nullptr;
            if (source == m_SecondTexture) m_SecondTexture = nullptr;
            GiveBack(source);
            // Given back: it must not become the next spare and be written into again.
            source = nullptr;
        }
        // Renewed after every callback, because the source may be the next destination and will
        // then be read as flipped again.
        MarkTextureFlipped(source, true);
        // A spare the last filter did not use goes back now, or it would be lost.
        if (spare != nullptr && spare != destination && spare != m_FirstTexture && spare != m_SecondTexture)
            GiveBack(spare);
        spare = source;
        source = destination;
    }
    bool copied = false;
    // With no normal filters, nothing has yet moved the picture out of the intermediate texture,
    // so a plain copy does it.
    if (!afterOpaque && intermediateNeeded && filters.empty()) {
        CopyTexture(source, finalTarget);
        copied = true;
    }
    // If nothing was written, the result stays the texture that was active on entry.
    if (!filters.empty() || copied) m_ResultTexture = finalTarget;
    // Leftovers of the chain go back here. The member textures are left to their own cleanup, and
    // the final target belongs to the caller.
    for (RenderTexture* texture : {spare, source}) {
        if (texture != nullptr && texture != m_FirstTexture && texture != m_SecondTexture && texture != finalTarget)
            GiveBack(texture);
        if (spare == source) break;
    }
    if (!afterOpaque) {
        if (m_ResultTexture == m_SecondTexture) m_ResultTexture = nullptr;
        GiveBack(m_FirstTexture);
        GiveBack(m_SecondTexture);
        m_FirstTexture = m_SecondTexture = nullptr;
    }
    // Cleared so that a later chain or Blit doesn't compare against these textures.
    gRunningSource = gRunningTarget = nullptr;
    CurrentGraphicsDevice()->SetSRGBConversionOnWrite(false);
}

void MarkTextureFlipped(RenderTexture* texture, bool flipped) {
    if (texture != nullptr) texture->SetTexelHeightSign(!flipped);
}

void Blit(Texture* source, RenderTexture* destination, Material* material, int pass, bool setTarget) {
    // Checked before binding, so a null material leaves the current target as it was.
    if (material == nullptr) return;
    if (setTarget) BindDestination(destination);
    bool flipped = false;
    if (source != nullptr) {
        // A null source, or a shader without _MainTex, leaves the material's own textures in
        // place.
        if (material->HasProperty(MainTexID())) material->SetTexture(MainTexID(), source);
        flipped = source->GetTexelSizeY() < 0.0f;
    }
    const DeviceMatrices saved = SaveDeviceMatrices();
    LoadOrthoMatrix(-1.0f, 100.0f);
    const int passCount = material->GetPassCount();
    // Pass -1 draws every pass in order. With three passes, 0 to 2 draw just that one, and other
    // values log an error; the matrices are restored in each case.
    if (pass == -1) {
        for (int p = 0; p < passCount; ++p) {
            if (material->SetPass(p) != nullptr) DrawQuad(flipped);
        }
    } else if (pass >= 0 && pass < passCount) {
        if (material->SetPass(pass) != nullptr) DrawQuad(flipped);
    } else {
        ErrorString("Invalid pass number for Graphics.Blit");
    }
    RestoreDeviceMatrices(saved);
}

void CopyTexture(RenderTexture* source, RenderTexture* destination) {
    Blit(source, destination, GetBlitCopyMaterial(), -1, true);
}

// Draws one quad per pass with a separate texture coordinate for each tap. Offsets are in texels:
// an offset of 2 on a source 256 wide shifts u by 2/256, or 0.0078125. A source without width or
// height gives no shift at all.
void BlitMultiTap(Texture* source, RenderTexture* destination, Material* material, const Vector2f* offsets,
                  int count) {
    if (material == nullptr || offsets == nullptr || count <= 0) return;
    BindDestination(destination);
    bool flipped = false;
    float texelX = 0.0f, texelY = 0.0f;
    if (source != nullptr) {
        material->SetTexture(MainTexID(), source);
        flipped = source->GetTexelSizeY() < 0.0f;
        texelX = source->GetDataWidth() > 0 ? 1.0f / source->GetDataWidth() : 0.0f;
        texelY = source->GetDataHeight() > 0 ? 1.0f / source->GetDataHeight() : 0.0f;
    }
    GfxDevice& device = *CurrentGraphicsDevice();
    const DeviceMatrices saved = SaveDeviceMatrices();
    LoadOrthoMatrix(-1.0f, 100.0f);
    const float f = flipped ? 1.0f : 0.0f;
    const float corners[4][4] = {{0, 0, 0, f}, {0, 1, 0, 1 - f}, {1, 1, 1, 1 - f}, {1, 0, 1, f}};
    // In a flipped source v runs the other way, so the vertical offset changes sign to keep each
    // tap on the same side of the picture.
    const float ySign = flipped ? -1.0f : 1.0f;
    for (int p = 0; p < material->GetPassCount(); ++p) {
        // Set before SetPass so that the pass sees it; the last component tells the shader whether
        // v is flipped.
        material->SetColor(BlurOffsetsID(), ColorRGBAFloat(offsets[0].x, offsets[0].y, 0.0f, f));
        if (material->SetPass(p) == nullptr) continue;
        device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
        UnshiftedImmediateScope unshifted(device);
        device.ImmediateBegin(kPrimitiveQuads);
        for (const float* corner : corners) {
            for (int i = 0; i < count; ++i) {
                device.ImmediateTexCoord(i, corner[2] + offsets[i].x * texelX,
                                         corner[3] + ySign * offsets[i].y * texelY, 0.0f);
            }
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    RestoreDeviceMatrices(saved);
}

const char* GetBlitCopyShaderText() { return kBlitCopyShader; }

Material* GetBlitCopyMaterial() {
    if (Material* material = PPtr<Material>(gCopyMaterial).Resolve()) return material;
    Shader* shader = static_cast<Shader*>(GetBuiltinResourceOfClass(kBuiltinShaderClass, "Internal-BlitCopy.shader"));
    Material* material = nullptr;
    if (shader != nullptr) {
        shader->EnsureParsed();
        material = Material::CreateForShader(shader, Object::kDontSave);
    } else {
        material = Material::CreateWithShaderText(kBlitCopyShader, Object::kDontSave);
        if (material != nullptr && material->GetShader() != nullptr) gOwnCopyShader = material->GetShader()->GetInstanceID();
    }
    gCopyMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void CleanupImageFilters() {
    if (gCopyMaterial != 0) DestroyObjectFromInstanceID(gCopyMaterial);
    if (gOwnCopyShader != 0) DestroyObjectFromInstanceID(gOwnCopyShader);
    // With both IDs at zero a second cleanup does nothing, and the next copy builds a new
    // material.
    gCopyMaterial = gOwnCopyShader = 0;
}
