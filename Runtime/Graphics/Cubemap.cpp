/*
 * Turns a 2D texture into six square faces: creation refuses sides that are not equal powers of
 * two before Texture2D allocates anything, and upload passes the stored faces to the device as one
 * block.
 */
#include "Runtime/Graphics/Cubemap.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

void Cubemap::RegisterClass() { RegisterClassOf<Cubemap>(Texture2D::GetClassIDStatic(), "Cubemap", false); }

// The last argument is ignored, because the base call is given 6 whatever the caller asked for.
bool Cubemap::InitTexture(int width, int height, int format, int flags, int) {
    if (!::IsPowerOfTwo(static_cast<uint32_t>(width)) || !::IsPowerOfTwo(static_cast<uint32_t>(height))) {
        ErrorStringObject("Texture has non-power of two size", this);
        return false;
    }
    if (width != height) {
        ErrorStringObject("Cubemap faces must be square", this);
        return false;
    }
    return Texture2D::InitTexture(width, height, format, flags, 6);
}

void Cubemap::UploadTexture(bool reupload) {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (!GetDeviceCaps().hasRenderToCubemap || device == nullptr) {
        return;
    }
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != 6) {
        ErrorStringObject("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", this);
    }
    device->UploadCubemap(m_TexID, m_ImageData, 6 * m_CompleteImageSize, m_CompleteImageSize, GetGLWidth(),
                          m_TextureFormat, CountDeviceMipmaps(), reupload ? 1 : 0, GetActiveTextureColorSpace());
    // The wrap mode is set before ApplySettings, so that the settings it applies already include
    // it.
    m_TextureSettings.m_WrapMode = 1;
    ApplySettings();
    SetUploaded();
}
