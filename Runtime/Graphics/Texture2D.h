#pragma once

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>
#include <vector>

class ImageView;
struct Rectf;

// The engine's image asset: one CPU buffer with every image and mip level, uploaded to the
// device, kept or dropped after upload as its readability says. Cube maps and volume
// textures are this with more images.
class Texture2D : public Texture {
public:
    enum InitFlags { kInitMipMap = 1, kInitKeepBuffers = 4 };

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 28; }
    static void RegisterClass();

    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void WakeAfterLoadThreaded() override;
    void Reset() override;

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(Image* image, int imageIndex) const override;
    TextureID GetUnscaledTextureID() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    // The object, its pixels in memory and what the device holds of them.
    int GetRuntimeMemorySize() const override;

    virtual void UploadTexture(bool reupload);
    virtual bool InitTexture(int width, int height, int format, int flags = kInitMipMap, int imageCount = 1);
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();

    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    void RebuildMipMap();
    int CountMipmaps() const;
    int CountDeviceMipmaps() const;
    void DestroyTexture();
    // A view of one level of one image; false without data or for compressed formats.
    bool GetImageReference(ImageView* view, int imageIndex, int mipLevel) const;
    // The level closest to the destination's size, scaled bilinearly or copied and padded.
    bool ExtractImage(const ImageView& destination, bool scale, int imageIndex) const;

    // Pixel access on the CPU copy (scripts, terrain, cameras); Apply sends the changes.
    bool CheckReadable() const;
    void SetPixel(int imageIndex, int x, int y, const ColorRGBAFloat& color);
    ColorRGBAFloat GetPixel(int imageIndex, int x, int y) const;
    ColorRGBAFloat GetPixelBilinear(int imageIndex, float u, float v) const;
    void SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBAFloat* colors,
                   int mipLevel, int imageIndex);
    bool GetPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel, ColorRGBAFloat* colors,
                   int imageIndex) const;
    // Level mipLevel of image 0 as max(1, side >> level) colours across and down.
    bool GetPixels32(int mipLevel, ColorRGBAByte* colors) const;
    bool SetPixels32(const ColorRGBAByte* colors, int mipLevel);
    // The current render target (the back buffer when none is active) into level 0.
    void ReadPixels(int imageIndex, int x, int y, int width, int height, int destX, int destY, bool flip,
                    bool rebuildMipmaps);
    bool Resize(int width, int height, int format, bool mipMap);
    // Only checks readability: no compressor runs on this player.
    void Compress(bool highQuality);
    bool EncodeToPNG(std::vector<uint8_t>& bytes) const;
    // Packs the textures into this one; rectangles in normalised atlas coordinates, one per entry.
    bool PackTextures(int maximumSize, int count, Texture2D* const* textures, Rectf* rectangles, int padding,
                      bool upload, bool makeNoLongerReadable);

    // Uploads the textures that the loading thread queued.
    static void UploadPendingTextures();
    static int PendingUploadCount();
    // Whether the loading thread could queue now (false while a large batch uploads).
    static bool UploadQueueIsFree();

    uint8_t* GetRawImageData() { return m_ImageData; }
    const uint8_t* GetRawImageData() const { return m_ImageData; }
    int GetTextureFormat() const { return m_TextureFormat; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    int GetImageCount() const { return m_ImageCount; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetReadAllowed() const { return m_ReadAllowed; }
    void SetReadAllowed(bool allowed) { m_ReadAllowed = allowed; }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledTextureUploaded; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool HasPowerOfTwoSize() const { return m_PowerOfTwo; }

protected:
    // The device texture's upload-flags argument: 1 for a first upload or a forced one.
    static int UploadFlags(bool reupload, bool uploaded) { return reupload || !uploaded ? 1 : 0; }
    void SetUploaded() { m_TextureUploaded = true; }

    uint8_t* m_ImageData = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_TextureFormat = kTexFormatARGB32;
    int m_CompleteImageSize = 0;
    TextureID m_UnscaledTexID;
    int m_ImageCount = 0;
    int m_TextureDimension = kTexDim2D;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_TextureUploaded = false;
    bool m_UnscaledTextureUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    // Its pixels came from a stored file (see UploadTexture for why that matters).
    bool m_ReadFromFile = false;
    // Bytes handed to the device by the last upload, both device textures together.
    int m_DeviceMemorySize = 0;

private:
    // False (and nothing changed) for sizes that overflow.
    bool AllocateImageData(int64_t totalBytes);
    void FreeImageData();
    void SetDeviceSizeAndTexelSize();
    // The stored figures describe a buffer the bytes can fill.
    bool StoredSizeIsConsistent(unsigned byteCount) const;
    // Level mipLevel of image imageIndex; null unless both exist.
    uint8_t* LevelData(int imageIndex, int mipLevel) const;
    bool IsValidMipLevel(int mipLevel) const { return mipLevel >= 0 && mipLevel < CountMipmaps(); }
    bool CheckImageIndex(int imageIndex, const char* operation) const;
    // Data of the other byte order: 4-byte units for float pixels, 2-byte units for 16-bit ones.
    void SwapImageBytes(unsigned byteCount);
};

template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", 0x10);
    transfer.Transfer(m_Height, "m_Height", 0x10);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", 0x10);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", 1);
    transfer.Transfer(m_MipMap, "m_MipMap", 0x10);
    transfer.Transfer(m_IsReadable, "m_IsReadable", 0);
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 0x10);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", 0x10);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", 1);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat", 0);
    transfer.Transfer(m_ColorSpace, "m_ColorSpace", 0);
    unsigned byteCount = m_ImageData == nullptr ? 0u : static_cast<unsigned>(m_ImageCount) * m_CompleteImageSize;
    transfer.TransferTypeless(&byteCount, "image data", 1);
    if (!transfer.IsReading()) {
        transfer.TransferTypelessData(byteCount, m_ImageData);
        return;
    }
    DestroyTexture();
    m_ReadFromFile = true;
    if (!StoredSizeIsConsistent(byteCount) || !AllocateImageData(byteCount)) {
        transfer.TransferTypelessData(byteCount, nullptr);
        m_CompleteImageSize = 0;
        return;
    }
    SetDeviceSizeAndTexelSize();
    transfer.TransferTypelessData(byteCount, m_ImageData);
    m_PowerOfTwo = ::IsPowerOfTwo(m_Width) && ::IsPowerOfTwo(m_Height);
    if ((transfer.GetFlags() & kSwapEndianness) != 0) {
        SwapImageBytes(byteCount);
    }
}

// A new Texture2D made by code: a run-time id, its defaults, and its wake with awakeMode.
inline Texture2D* CreateTexture2D(int awakeMode = 4, MemoryLabel label = kMemTexture) {
    return CreateObjectAtRuntime<Texture2D>(awakeMode, label);
}
