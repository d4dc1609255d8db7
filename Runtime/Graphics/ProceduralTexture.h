/*
 * Describes a texture whose pixels come ready-made from storage. Two sets of parameters are kept
 * apart: m_TextureParameters answers the size and mip questions of the texture interface, while
 * m_BakedParameters describes the bytes in m_BakedData and drives the upload. Transfer reads both,
 * and WakeAfterLoad then passes the baked set to the device. The texture and its material refer to
 * each other through PPtr handles.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>
#include <vector>

class ProceduralMaterial;

// Size, mip count and format of a generated texture or of its baked pixels.
struct TextureParameters {
    // The zero defaults matter: ProceduralTexture takes a baked width of zero to mean that there
    // is nothing to upload.
    int width = 0;
    int height = 0;
    int mipLevels = 0;
    int textureFormat = 0;

    static const char* GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

// One output of a procedural material. Nothing is generated on this player: the texture
// shows the pixels baked into it, uploaded once like a plain 2D texture.
class ProceduralTexture : public Texture {
public:
    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}
    ~ProceduralTexture() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 186; }
    static void RegisterClass();

    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    bool SkipsReferenceScan() const override { return false; }
    int GetDimension() const override { return kTexDim2D; }
    // Callers get no image from this class, not even while m_BakedData still holds the pixels.
    bool ExtractImage(Image*, int) const override { return false; }
    int GetDataWidth() const override { return m_TextureParameters.width; }
    int GetDataHeight() const override { return m_TextureParameters.height; }
    // Only a count of exactly 1 means no mip chain; the default of 0 therefore reports true.
    bool HasMipMap() const override { return m_TextureParameters.mipLevels != 1; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;

    // Reports an error and leaves the device texture as it was if the data is too short for its
    // parameters. On success it empties m_BakedData.
    void UploadBakedTexture();

    PPtr<ProceduralMaterial> GetSubstanceMaterial() const { return m_SubstanceMaterial; }
    void SetSubstanceMaterial(PPtr<ProceduralMaterial> material) { m_SubstanceMaterial = material; }
    uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    int GetOutputType() const { return m_Type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    int GetFormat() const { return m_Format; }
    void SetFormat(int format) { m_Format = format; }
    bool IsUploaded() const { return m_Uploaded; }
    const TextureParameters& GetTextureParameters() const { return m_TextureParameters; }
    TextureParameters& GetTextureParameters() { return m_TextureParameters; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    TextureParameters& GetBakedParameters() { return m_BakedParameters; }
    std::vector<uint8_t>& GetBakedData() { return m_BakedData; }

private:
    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    uint64_t m_SubstanceTextureUID = 0;
    int m_Type = 0;
    int m_AlphaSource = 0;
    // True once m_TexID has storage on the device. It decides whether the destructor and a
    // repeated upload delete that storage, and whether a re-read keeps the current parameters.
    bool m_Uploaded = false;
    int m_Format = 0;
    TextureParameters m_TextureParameters;
    // Filled by Transfer and emptied by a successful upload, so it is normally empty while the
    // texture is in use.
    std::vector<uint8_t> m_BakedData;
    // Must describe m_BakedData, since the byte count needed for the upload is worked out from it.
    TextureParameters m_BakedParameters;
};

template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer) {
    // Goes to the named object's data and passes over the Texture level, which is why the texture
    // settings and the lightmap format are transferred by hand below.
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_Format, "Format");
    // Values other than 0 and 1 become 0, so a stored format of 7 is held as 0.
    if (m_Format != 0 && m_Format != 1) {
        m_Format = 0;
    }
    transfer.Transfer(m_TextureParameters, "m_TextureParameters");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    // The byte array can have a length that ends off a boundary, and the parameters that follow
    // are read from an aligned position.
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    // The generated size is not known until generation, which this player never runs; a
    // re-read of an uploaded texture keeps what it had.
    if (transfer.IsReading() && !m_Uploaded) {
        // Overrides what was just read into m_TextureParameters. With a width of 0, GetDataWidth
        // reports zero, while m_BakedParameters keeps the real size of the pixels.
        m_TextureParameters.textureFormat = kTexFormatRGBA32;
        m_TextureParameters.width = 0;
    }
}
