/*
 * Manages the life of render textures, from a description to surfaces on the device and back. The
 * setters and WakeAfterLoad only change the description; Create checks it against the device and
 * makes the colour and depth surfaces, either when called directly or on demand from SetActive and
 * GrabPixels. While surfaces exist the setters refuse changes, so Release can subtract the same
 * byte count that Create added to the frame statistics. Woken textures are listed in
 * gRenderTextures, which lets ReleaseAll drop their surfaces together. SetActive passes a
 * texture's surfaces to SetActiveBuffers, where binding, viewport and projection are settled.
 */
#include "Runtime/Graphics/RenderTexture.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/TexEnv.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderWindow.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <vector>

namespace {

// Woken render textures, in the order they woke.
std::vector<RenderTexture*> gRenderTextures;
// The general switch. IsEnabled combines it with the device's abilities and with the counter
// below.
bool gRenderTexturesEnabled = true;
// Raised for the duration of work that may use render textures whatever the switch says.
int gRenderTexturesAllowed = 0;

int ColorBytesPerPixel(int format) {
    static const int kBytes[] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8};
    // A format outside the table counts as zero bytes, so a size worked out from it holds only the
    // depth part.
    return format >= 0 && format <= kRTFormatARGB64 ? kBytes[format] : 0;
}

int DepthBytesPerPixel(int depthFormat) {
    return depthFormat == kDepthFormat16 ? 2 : depthFormat == kDepthFormat24 ? 4 : 0;
}

// Zero passes because 0 & -1 is 0. For 64 the test is 64 & 63, which is 0; for 96 it is 96 & 95,
// which is 64, so 96 fails.
bool IsPowerOfTwoOrZero(int value) { return value >= 0 && (value & (value - 1)) == 0; }

// True when the picture itself is a depth texture on this device. There is then no colour storage
// to count, and Create gives the main texture id to the depth surface.
bool DepthFormatIsTextureOnly(int colorFormat) {
    const DeviceCapabilities& caps = GetDeviceCaps();
    return (colorFormat == kRTFormatDepth && caps.hasDepthTexture) ||
           (colorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap);
}

void AdjustRenderTextureBytes(int delta) { CurrentGraphicsDevice()->GetFrameStats().renderTextureBytes += delta; }

}  // namespace

// A 256 by 256 texture with 4 bytes of colour takes 262144 bytes; with mips a third is added,
// giving 349525; a 24-bit depth buffer brings it to 611669. The faces of a cubemap and the mips
// multiply the colour part only. Create and Release both rely on this giving the same answer for
// the same description.
int GetRenderTextureMemorySize(int width, int height, int colorFormat, int depthFormat, bool isCubemap, bool mipMap) {
    int color = DepthFormatIsTextureOnly(colorFormat) ? 0 : ColorBytesPerPixel(colorFormat) * width * height;
    if (isCubemap) {
        color *= 6;
    }
    if (mipMap && GetDeviceCaps().hasRenderTextureMipMaps) {
        color += color / 3;
    }
    return color + width * height * DepthBytesPerPixel(depthFormat);
}

void SetSRGBWriteForTarget(const RenderTexture* texture) {
    bool linear = GetActiveColorSpace() == kLinearColorSpace;
    // Conversion happens only in linear colour space. A null texture stands for the window, which
    // is then treated as an sRGB target.
    CurrentGraphicsDevice()->SetSRGBConversionOnWrite(linear && (texture == nullptr || texture->GetSRGBReadWrite()));
}

void SetTexelHeightSignForTexture(RenderTexture* texture, bool positive) {
    if (texture != nullptr) {
        texture->SetTexelHeightSign(positive);
    }
}

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_SecondaryTexID(CurrentGraphicsDevice()->AllocateTextureID()) {
    m_TextureSettings.m_WrapMode = 1;
}

RenderTexture::~RenderTexture() {
    // Surfaces go first, while the object is still complete, and then its entry in the list, so
    // that ReleaseAll cannot reach a destroyed texture.
    Release();
    gRenderTextures.erase(std::remove(gRenderTextures.begin(), gRenderTextures.end(), this), gRenderTextures.end());
    // Without a device there is nothing to give the id back to; Release returns early in the same
    // case.
    if (GfxDevice* device = CurrentGraphicsDeviceUnchecked()) {
        device->ReleaseTextureID(m_SecondaryTexID);
    }
}

void RenderTexture::RegisterClass() {
    RegisterClassOf<RenderTexture>(Texture::GetClassIDStatic(), "RenderTexture", false);
}

// Makes ReleaseAll the handler for the device's request to recreate render textures. Only surfaces
// are dropped there; later use builds them again.
void RenderTexture::InitializeClass() { SetGfxResourceReloader(kGfxRecreateRenderTextures, RenderTexture::ReleaseAll); }

IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

bool RenderTexture::ColorFormatIsDepth() const { return IsDepthRenderTextureFormat(m_ColorFormat); }

// Repairs the description and registers the texture without making surfaces. The square cubemap
// height is set before the power-of-two test and the texel size, because both depend on it.
void RenderTexture::WakeAfterLoad(int) {
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    if (ColorFormatIsDepth()) {
        m_MipMap = false;
    }
    if (m_IsCubemap) {
        m_Height = m_Width;
    }
    // Wrap mode 0 is kept only for power-of-two colour textures; other sizes and depth formats
    // move it to 1.
    if ((!IsPowerOfTwo() && m_TextureSettings.m_WrapMode == 0) || ColorFormatIsDepth()) {
        m_TextureSettings.m_WrapMode = 1;
    }
    // Removing the texture before adding it keeps one entry per texture however often it wakes,
    // and moves it to the end.
    gRenderTextures.erase(std::remove(gRenderTextures.begin(), gRenderTextures.end(), this), gRenderTextures.end());
    gRenderTextures.push_back(this);
    UpdateTexelSize();
}

// Also makes the texel height positive again, undoing an earlier SetTexelHeightSign(false). A zero
// side leaves the old texel size, which avoids a division by zero.
void RenderTexture::UpdateTexelSize() {
    SetUVScale(1.0f, 1.0f);
    if (m_Width != 0 && m_Height != 0) {
        SetTexelSize(1.0f / m_Width, 1.0f / m_Height);
    }
}

void RenderTexture::SetTexelHeightSign(bool positive) {
    if (CurrentGraphicsDevice()->UsesOpenGLTextureCoords()) {
        return;
    }
    // Starts from the absolute value, so repeated calls with the same argument do not flip the
    // sign back and forth.
    float height = std::abs(GetTexelSizeY());
    SetTexelSize(GetTexelSizeX(), positive ? height : -height);
}

int RenderTexture::GetRuntimeMemorySize() const {
    return GetRenderTextureMemorySize(m_Width, m_Height, m_ColorFormat, m_DepthFormat, m_IsCubemap, m_MipMap) +
           static_cast<int>(sizeof(RenderTexture));
}

// Returns true when the change must not happen. Size, formats, cubemap and mip mode enter the
// memory count, so changing them under live surfaces would make Release subtract a different
// number from the one Create added.
bool RenderTexture::RefuseWhenCreated(const char* message) const {
    if (!IsCreated()) {
        return false;
    }
    ErrorStringObject(message, this);
    return true;
}

void RenderTexture::SetWidth(int width) {
    if (!RefuseWhenCreated("Resizing of render texture that is loaded not supported!")) {
        m_Width = width;
        UpdateTexelSize();
    }
}

void RenderTexture::SetHeight(int height) {
    if (!RefuseWhenCreated("Resizing of render texture that is loaded not supported!")) {
        m_Height = height;
        UpdateTexelSize();
    }
}

void RenderTexture::SetDepthFormat(int format) {
    if (!RefuseWhenCreated("Setting depth of render texture that is loaded not supported!")) {
        m_DepthFormat = format;
    }
}

void RenderTexture::SetColorFormat(int format) {
    if (RefuseWhenCreated("Changing format of render texture that is loaded not supported!")) {
        return;
    }
    // Stores the real format, so later comparisons and table lookups never see the placeholder.
    if (format == kRTFormatDefault) {
        format = CurrentGraphicsDevice()->GetPreferredRTFormat();
    }
    m_ColorFormat = format;
    if (ColorFormatIsDepth()) {
        m_TextureSettings.m_Aniso = 0;
    }
}

void RenderTexture::SetIsCubemap(bool cubemap) {
    if (!RefuseWhenCreated("Setting cubemap mode of render texture that is loaded not supported!")) {
        m_IsCubemap = cubemap;
    }
}

void RenderTexture::SetMipMap(bool mipMap) {
    // A device without mip support turns the request into false. The comparison comes before the
    // created check, so asking again for the current mode raises no error on a live texture.
    bool effective = mipMap && GetDeviceCaps().hasRenderTextureMipMaps;
    if (effective == m_MipMap) {
        return;
    }
    if (!RefuseWhenCreated("Setting mipmap mode of render texture that is loaded not supported!")) {
        m_MipMap = effective;
    }
}

void RenderTexture::SetSRGBReadWrite(bool sRGB) {
    if (!RefuseWhenCreated("Changing srgb mode of render texture that is loaded not supported!")) {
        // Depends on the colour format and the active colour space at the time of the call, so the
        // format has to be set first.
        m_SRGB = sRGB && GetActiveColorSpace() == kLinearColorSpace &&
                 m_ColorFormat != CurrentGraphicsDevice()->GetPreferredHDRRTFormat();
    }
}

bool RenderTexture::IsPowerOfTwo() const { return IsPowerOfTwoOrZero(m_Width) && IsPowerOfTwoOrZero(m_Height); }

// Clears both handles, so a second call destroys nothing. It leaves the byte count alone; callers
// adjust that beforehand.
void RenderTexture::DestroySurfaces() {
    GfxDevice* device = CurrentGraphicsDevice();
    if (m_ColorHandle != nullptr) {
        device->DestroySurface(m_ColorHandle);
    }
    if (m_DepthHandle != nullptr) {
        device->DestroySurface(m_DepthHandle);
    }
    m_ColorHandle = nullptr;
    m_DepthHandle = nullptr;
}

// Makes the surfaces for the current description, replacing existing ones. Each failed check
// reports an error and returns false, by which time the old surfaces are already gone.
bool RenderTexture::Create() {
    if (!IsEnabled()) {
        return false;
    }
    if (IsCreated()) {
        // Must come before the size loop below, because the count to take back is worked out from
        // the old width and height.
        AdjustRenderTextureBytes(-GetRuntimeMemorySize());
        DestroySurfaces();
    }
    if (m_Width < 1 || m_Height < 1) {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", this);
        return false;
    }
    if (m_IsCubemap && (!IsPowerOfTwo() || m_Width != m_Height)) {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                          this);
        return false;
    }
    GfxDevice* device = CurrentGraphicsDevice();
    const DeviceCapabilities& caps = GetDeviceCaps();
    // Halves both sides until the device accepts them, so an 8192 by 2048 request can end as 4096
    // by 1024. The smaller size is written to the members and stays. Sizes that are not powers of
    // two are refused instead of being shrunk.
    while (!device->IsRenderTargetSizeSupported(m_Width, m_Height)) {
        if (!IsPowerOfTwo()) {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", this);
            return false;
        }
        // The loop never goes below 4, so a smaller device limit could not be met; this test ends
        // the loop in that case.
        if (caps.maxRenderTextureSize < 4) {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", this);
            return false;
        }
        m_Width = std::max(m_Width / 2, 4);
        m_Height = std::max(m_Height / 2, 4);
    }
    // The range test comes first because the format is used as an index into the table of
    // supported formats.
    if (m_ColorFormat < 0 || m_ColorFormat >= DeviceCapabilities::kRenderTextureFormatCount ||
        !caps.supportedRenderTextureFormats[m_ColorFormat]) {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", this);
        return false;
    }
    if (!IsPowerOfTwo() && caps.npotSupport == 0) {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", this);
        return false;
    }
    if (m_IsCubemap && (!caps.hasAdvancedRenderTargets || !caps.hasRenderToCubemap || ColorFormatIsDepth())) {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", this);
        return false;
    }
    // The main id normally belongs to the colour surface. If the texture itself is depth, the
    // depth surface takes it, so that shaders sampling this texture read the depth.
    TextureID colorID = m_TexID;
    TextureID depthID = 0;
    // Set again on each run, since a previous Create may have used the second id with another
    // format.
    m_SecondaryTexIDUsed = false;
    if (DepthFormatIsTextureOnly(m_ColorFormat)) {
        colorID = 0;
        depthID = m_TexID;
    } else if (!m_IsCubemap && m_DepthFormat != kDepthFormatNone && caps.hasDepthStencilTexture) {
        depthID = m_SecondaryTexID;
        m_SecondaryTexIDUsed = true;
    }
    // The flags add up: a cubemap gives 1, mips 2 and sRGB 4, so an sRGB cubemap with mips passes
    // 7.
    int colorFlags = (caps.hasRenderTextureMipMaps && IsPowerOfTwo() && m_MipMap ? 2 : 0) | (m_IsCubemap ? 1 : 0) |
                     (m_SRGB ? 4 : 0);
    m_ColorHandle = device->CreateColorSurface(colorID, m_Width, m_Height, m_ColorFormat, colorFlags);
    m_DepthHandle = device->CreateDepthSurface(depthID, m_Width, m_Height, m_DepthFormat,
                                               m_ColorFormat == kRTFormatShadowMap ? 8 : 0);
    if (!IsCreated()) {
        ErrorStringObject("RenderTexture.Create failed", this);
        return false;
    }
    // Counted only after success and with the final size, which may be smaller than the one asked
    // for.
    AdjustRenderTextureBytes(GetRuntimeMemorySize());
    if (m_TemporaryDiscard) {
        device->SetSurfaceFlags(m_ColorHandle, 2);
        device->SetSurfaceFlags(m_DepthHandle, 2);
    }
    SetColorSpaceUsageNoApply(m_SRGB ? 1 : 0);
    ApplySettings();
    UpdateTexelSize();
    return true;
}

void RenderTexture::ApplySettings() {
    // Anisotropic filtering is switched off both for depth formats and when the second id carries
    // a depth texture, since the same settings are applied to both ids.
    if (ColorFormatIsDepth() || m_SecondaryTexIDUsed) {
        m_TextureSettings.m_Aniso = 0;
    }
    int colorSpace = GetActiveTextureColorSpace();
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    if (m_SecondaryTexIDUsed) {
        m_TextureSettings.Apply(m_SecondaryTexID, GetDimension(), HasMipMap(), colorSpace);
    }
    // The mip bias is also held by the texture environments that use this texture, so they have to
    // be told when it changes.
    for (Lumeloom::TexEnv* env : GetTexEnvUsers()) {
        env->SetMipBias(m_TextureSettings.m_MipBias);
    }
}

void RenderTexture::Release() {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (device == nullptr) {
        return;
    }
    // The device's active pointer is cleared before the surfaces are destroyed, so that it does
    // not keep naming a texture without surfaces.
    if (device->GetActiveRenderTexture() == this) {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", this);
        device->SetActiveRenderTexture(nullptr);
    }
    // A texture without surfaces was not counted, so calling Release twice subtracts nothing the
    // second time. The description stays, and Create can build the surfaces again.
    if (IsCreated()) {
        AdjustRenderTextureBytes(-GetRuntimeMemorySize());
        DestroySurfaces();
    }
}

void RenderTexture::DiscardContents() {
    if (!IsCreated()) {
        return;
    }
    GfxDevice* device = CurrentGraphicsDevice();
    device->DiscardContents(m_ColorHandle);
    device->DiscardContents(m_DepthHandle);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height) {
    if (!IsCreated()) {
        Create();
    }
    // Create may have failed, and there is then nothing to copy into.
    if (m_ColorHandle == nullptr) {
        return;
    }
    ClipSpanToOrigin(x, width);
    ClipSpanToOrigin(y, height);
    // The copy cannot be larger than the texture: asking for 1024 pixels into one 512 wide copies
    // 512.
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GfxDevice* device = CurrentGraphicsDevice();
    device->CopyTargetToRenderTexture(m_ColorHandle, m_DepthHandle, x, y, width, height);
    device->GetFrameStats().counters.renderTargetChanges++;
}

void RenderTexture::SetGlobalShaderProperty(const std::string& name) {
    if (Lumeloom::g_GlobalProperties == nullptr) {
        return;
    }
    int32_t id = Lumeloom::ShaderPropertyName::CreateFromString(name);
    // SetTexture may yield no environment, so the placement is reset only when there is one.
    Lumeloom::TexEnv* env = Lumeloom::g_GlobalProperties->SetTexture(id, this);
    if (env != nullptr) {
        env->ResetPlacement();
    }
}

bool RenderTexture::SetActive(RenderTexture* texture, int cubeFace, int flags) {
    if (!IsEnabled()) {
        // With render textures disabled, or when the surfaces cannot be made, drawing goes to the
        // window. The return value does not show this; it tells only whether the target changed.
        texture = nullptr;
    } else if (texture != nullptr && !texture->IsCreated() && !texture->Create()) {
        texture = nullptr;
    }
    RenderSurfaceHandle color = texture != nullptr ? texture->m_ColorHandle : nullptr;
    RenderSurfaceHandle depth = texture != nullptr ? texture->m_DepthHandle : nullptr;
    int width = texture != nullptr ? texture->m_Width : 0;
    int height = texture != nullptr ? texture->m_Height : 0;
    return SetActiveBuffers(1, &color, depth, texture, width, height, cubeFace, flags);
}

// Binds the surfaces and brings the device state into line with them. The count must be at least
// 1, as the first colour entry is always read. Returns false if the same target was already bound.
bool RenderTexture::SetActiveBuffers(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                     RenderTexture* texture, int width, int height, int cubeFace, int flags) {
    if (!IsEnabled()) {
        // Overwrites the caller's array, so the caller sees null handles afterwards as well.
        std::fill(colors, colors + count, nullptr);
        depth = nullptr;
    }
    GfxDevice* device = CurrentGraphicsDevice();
    // Read before BindRenderTarget, which would otherwise replace what the comparison below needs.
    RenderSurfaceHandle boundColor = device->GetBoundColorSurface();
    RenderSurfaceHandle boundDepth = device->GetBoundDepthSurface();
    // Translates caller flags to device flags: 2 becomes 1, 4 becomes 2 and 8 stays 8, so 14 is
    // passed as 11. Flag 1 is not passed on; it keeps the viewport.
    int deviceFlags = ((flags & 2) != 0 ? 1 : 0) | ((flags & 4) != 0 ? 2 : 0) | (flags & 8);
    device->BindRenderTarget(count, colors, depth, cubeFace, deviceFlags);
    // The bind above has taken place even here, so its flags reach the device. A null colour
    // handle never counts as unchanged, which means a switch to the window always sets the
    // viewport again.
    if (colors[0] == boundColor && depth == boundDepth && colors[0] != nullptr) {
        return false;
    }
    device->SetActiveRenderTexture(texture);
    bool hasTarget = colors[0] != nullptr || depth != nullptr;
    if ((flags & 1) == 0) {
        if (hasTarget) {
            device->SetViewport(0, 0, width, height);
        } else {
            Rectf window = GetRenderWindowRect();
            device->SetViewport(static_cast<int>(window.x), static_cast<int>(window.y), static_cast<int>(window.width),
                                static_cast<int>(window.height));
        }
    }
    // The projection is flipped only when drawing into a texture on a device that does not use
    // OpenGL's texture coordinates.
    device->SetInvertProjectionMatrix(hasTarget && !device->UsesOpenGLTextureCoords());
    return true;
}

RenderTexture* RenderTexture::GetActive() { return CurrentGraphicsDevice()->GetActiveRenderTexture(); }

bool RenderTexture::IsEnabled() {
    // The temporary permission overrides the switch, but not a device that cannot render to
    // textures.
    return GetDeviceCaps().hasRenderToTexture && (gRenderTexturesEnabled || gRenderTexturesAllowed > 0);
}

void RenderTexture::SetTemporarilyAllowed(bool allowed) {
    // A counter, so that permissions can nest: after two calls with true, one with false still
    // leaves rendering allowed. An extra false is held at zero and cannot cancel a later true.
    gRenderTexturesAllowed += allowed ? 1 : -1;
    if (gRenderTexturesAllowed < 0) gRenderTexturesAllowed = 0;
}

void RenderTexture::SetEnabled(bool enabled) {
    if (!enabled) {
        // The window becomes the target before the surfaces go, so Release does not find one of
        // them active. Turning the switch on again creates nothing; surfaces return when they are
        // next needed.
        SetActive(nullptr, -1, 0);
        ReleaseAll();
    }
    gRenderTexturesEnabled = enabled;
}

void RenderTexture::ReleaseAll() {
    SetActive(nullptr, -1, 0);
    // Walks a copy, so changes to the global list during the loop cannot upset the iteration. The
    // textures themselves stay alive and listed.
    std::vector<RenderTexture*> textures = gRenderTextures;
    for (RenderTexture* texture : textures) {
        texture->Release();
    }
}
