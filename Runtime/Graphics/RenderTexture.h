#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <string>

// Render-texture colour formats; 7 and 9 are requests for the device's preferred formats.
enum RenderTextureFormat {
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatA2R10G10B10 = 8,
    kRTFormatDefaultHDR = 9,
    kRTFormatARGB64 = 10,
};


// A texture the device draws into: its description, its colour and depth surfaces (made on
// first use), switching the device's render target to it, and its memory accounting.
class RenderTexture : public Texture {
public:
    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 84; }
    static void RegisterClass();
    // The device releases every render texture when it recreates its resources.
    static void InitializeClass();

    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    int GetRuntimeMemorySize() const override;
    int GetDimension() const override { return m_IsCubemap ? kTexDimCUBE : kTexDim2D; }
    bool ExtractImage(Image*, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}

    // Description; a created texture refuses every change with an error.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int format);
    void SetColorFormat(int format);
    void SetIsCubemap(bool cubemap);
    void SetMipMap(bool mipMap);
    void SetSRGBReadWrite(bool sRGB);
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetColorFormat() const { return m_ColorFormat; }
    bool GetIsCubemap() const { return m_IsCubemap; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool IsPowerOfTwo() const;

    bool IsCreated() const { return m_ColorHandle != nullptr || m_DepthHandle != nullptr; }
    bool Create();
    void Release();
    void DiscardContents();
    // Copies a rectangle of the current render target to the texture's origin.
    void GrabPixels(int x, int y, int width, int height);
    RenderSurfaceHandle GetColorSurfaceHandle() const { return m_ColorHandle; }
    RenderSurfaceHandle GetDepthSurfaceHandle() const { return m_DepthHandle; }
    TextureID GetDepthTextureID() const { return m_SecondaryTexID; }
    bool IsDepthTexture() const { return m_SecondaryTexIDUsed; }
    void SetTemporaryDiscard(bool discard) { m_TemporaryDiscard = discard; }
    void SetTexelHeightSign(bool positive);
    void SetGlobalShaderProperty(const std::string& name);

    // Makes the texture, or the back buffer for null, the render target. False when nothing changed.
    static bool SetActive(RenderTexture* texture, int cubeFace = -1, int flags = 0);
    static bool SetActiveBuffers(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                 RenderTexture* texture, int width, int height, int cubeFace, int flags);
    static RenderTexture* GetActive();
    static bool IsEnabled();
    static void SetEnabled(bool enabled);
    // Raises (true) or lowers a counter; while it is above zero render textures may be used
    // even when switched off.
    static void SetTemporarilyAllowed(bool allowed);
    static void ReleaseAll();

private:
    void UpdateTexelSize();
    void DestroySurfaces();
    bool ColorFormatIsDepth() const;
    // A created texture refuses a description change with the message.
    bool RefuseWhenCreated(const char* message) const;

    int m_Width = 256;
    int m_Height = 256;
    int m_ColorFormat = kRTFormatARGB32;
    int m_DepthFormat = kDepthFormat24;
    bool m_IsCubemap = false;
    bool m_MipMap = false;
    bool m_SRGB = false;
    TextureID m_SecondaryTexID;
    RenderSurfaceHandle m_ColorHandle = nullptr;
    RenderSurfaceHandle m_DepthHandle = nullptr;
    bool m_SecondaryTexIDUsed = false;
    bool m_TemporaryDiscard = false;
    bool m_Listed = false;
};

int GetRenderTextureMemorySize(int width, int height, int colorFormat, int depthFormat, bool isCubemap, bool mipMap);
// sRGB writes only in the linear colour space, and there only for the back buffer or an sRGB texture.
void SetSRGBWriteForTarget(const RenderTexture* texture);
void SetTexelHeightSignForTexture(RenderTexture* texture, bool positive);

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_IsCubemap, "m_IsCubemap");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}
