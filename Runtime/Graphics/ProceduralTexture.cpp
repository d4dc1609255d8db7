/*
 * Puts the baked pixels of a procedural texture on the graphics device and removes them again.
 * WakeAfterLoad loads the owning material if needed and then calls UploadBakedTexture, which
 * checks the data, uploads it and empties the CPU copy. From then on an empty m_BakedData means
 * the pixels must come from disk again, which is how UnloadFromGfxDevice chooses between uploading
 * and reloading. The destructor frees the device texture only if an upload took place.
 */
#include "Runtime/Graphics/ProceduralTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ProceduralMaterial.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

void ProceduralTexture::RegisterClass() {
    RegisterClassOf<ProceduralTexture>(Texture::GetClassIDStatic(), "ProceduralTexture", false);
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)

ProceduralTexture::~ProceduralTexture() {
    // The device may already be gone when the object is destroyed, hence the unchecked getter and
    // the null test.
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (m_Uploaded && device != nullptr) {
        device->DeleteTexture(m_TexID);
    }
}

void ProceduralTexture::WakeAfterLoad(int mode) {
    Texture::WakeAfterLoad(mode);
    InstanceID material = m_SubstanceMaterial.GetInstanceID();
    // Only a positive id that is not yet in memory triggers a load, so a material that is already
    // present is not loaded twice.
    if (material > 0 && Object::LookupObjectById(material) == nullptr) {
        LoadObjectByInstanceID(material);
    }
    // A baked width of zero stands for no baked pixels.
    if (m_BakedParameters.width != 0) {
        UploadBakedTexture();
    }
}

void ProceduralTexture::UploadBakedTexture() {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (device == nullptr) {
        return;
    }
    const TextureParameters& baked = m_BakedParameters;
    // The device reads as many bytes as the parameters say, whatever the file held.
    int64_t needed = CalculateImageMipMapSize(baked.width, baked.height, baked.textureFormat, baked.mipLevels);
    if (baked.width <= 0 || baked.height <= 0 || baked.mipLevels <= 0 || needed <= 0 ||
        static_cast<int64_t>(m_BakedData.size()) < needed) {
        ErrorStringObject(FormatString("Procedural texture '%s' has baked data that does not fill its size", GetName()),
                          this);
        return;
    }
    // A repeated upload uses the same texture id, so the earlier device texture is deleted before
    // new storage is made for it.
    if (m_Uploaded) {
        device->DeleteTexture(m_TexID);
    }
    int colorSpace = GetActiveTextureColorSpace();
    device->UploadTexture2D(m_TexID, GetDimension(), m_BakedData.data(), static_cast<int>(m_BakedData.size()),
                            baked.width, baked.height, baked.textureFormat, baked.mipLevels, 1,
                            GetMasterTextureLimit(), m_LightmapFormat, colorSpace);
    m_Uploaded = true;
    m_TextureSettings.Apply(m_TexID, GetDimension(), baked.mipLevels != 1, colorSpace);
    // Done only after the upload; the early returns above leave the pixels in place.
    m_BakedData.clear();
}

void ProceduralTexture::UnloadFromGfxDevice(bool) {
    if (m_BakedParameters.width == 0) {
        return;
    }
    // Pixels still held in memory can be uploaded at once; the disk is read only when they have
    // been dropped.
    if (!m_BakedData.empty()) {
        UploadBakedTexture();
        return;
    }
    if (PersistentManager* manager = GetPersistentManager()) {
        manager->ReloadFromDisk(this);
    }
}
