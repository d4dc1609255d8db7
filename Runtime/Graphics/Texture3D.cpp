/*
 * Checks the shape of volume textures and sends them to the graphics device, leaving allocation to
 * Texture2D with the depth as its image count.
 */
#include "Runtime/Graphics/Texture3D.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

void Texture3D::RegisterClass() { RegisterClassOf<Texture3D>(Texture2D::GetClassIDStatic(), "Texture3D", false); }

bool Texture3D::InitTexture(int width, int height, int format, int flags, int depth) {
    // Tested before the base class is called, so a refused size such as 64 x 64 x 20 leaves the
    // existing image data as it was.
    if (!::IsPowerOfTwo(static_cast<uint32_t>(width)) || !::IsPowerOfTwo(static_cast<uint32_t>(height)) ||
        !::IsPowerOfTwo(static_cast<uint32_t>(depth))) {
        ErrorStringObject("Texture has non-power of two size", this);
        return false;
    }
    return Texture2D::InitTexture(width, height, format, flags, depth);
}

void Texture3D::UploadTexture(bool reupload) {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    // Without a device nothing is sent and the texture isn't marked as uploaded.
    if (device == nullptr) {
        return;
    }
    int mipCount = m_MipMap ? CalculateMipMapCount3D(GetGLWidth(), GetGLHeight(), m_ImageCount) : 1;
    device->UploadTexture3D(m_TexID, m_ImageData, m_CompleteImageSize, GetGLWidth(), GetGLHeight(), m_ImageCount,
                            m_TextureFormat, mipCount, reupload ? 1 : 0);
    ApplySettings();
    SetUploaded();
}
