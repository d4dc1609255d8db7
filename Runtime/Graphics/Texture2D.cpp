/*
 * Keeps a texture's pixels in one CPU buffer, image after image with each image's mip chain, and
 * uploads them to the device. Pixel methods change just that buffer; UploadTexture, reached
 * through Apply, WakeAfterLoad or the upload queue, makes the change visible. A texture whose
 * sides are not powers of two gets two device textures, one stretched and one padded. After an
 * upload the buffer may be freed, so code that touches pixels has to check for it first. Loading
 * threads queue instance ids, and UploadPendingTextures drains them.
 */
#include "Runtime/Graphics/Texture2D.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDAllocator.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Graphics/RenderWindow.h"
#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Math/ByteOrder.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Above this many queued bytes the loading thread waits while the batch uploads.
const int kUploadBatchBytesWithoutLock = 0x80000;

// Guards gUploadQueue. It may also be held through a whole batch of uploads, which is how
// UploadPendingTextures makes loading threads wait.
Mutex gUploadQueueMutex;
// Instance ids, not pointers: a texture destroyed before the main thread drains the queue
// simply is not found.
std::vector<InstanceID> gUploadQueue;

void ReportTextureError(const char* message, const Object* texture) {
    LogDebugMessage(message, 0, "Runtime/Graphics/Texture2D", 0, kError, texture ? texture->GetInstanceID() : 0);
}

void ReportTextureError(const std::string& message, const Object* texture) {
    ReportTextureError(message.c_str(), texture);
}

// Rounds up where FloorLog2 rounds down: 8 gives FloorLog2(7) + 1 = 3, and 5 gives FloorLog2(4) +
// 1 = 3. Values of 1 or less give 0, which also keeps zero away from FloorLog2.
int CeilLog2(int value) { return value <= 1 ? 0 : FloorLog2(static_cast<uint32_t>(value - 1)) + 1; }

// An image buffer of a given size and format, with its mip chains, for one upload.
struct UploadImages {
    // Points into storage, so it is valid while storage is neither resized nor destroyed. A copy
    // of the struct would still point into the first one's storage. It stays null when the format
    // has no size.
    uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int format = 0;
    // Bytes of one image with its whole device mip chain; multiply by the image count for the full
    // upload.
    int imageSize = 0;
    std::vector<uint8_t> storage;
};

}  // namespace

// Two ids are taken up front: the base class's m_TexID for the main texture, and this one for the
// padded copy that sizes other than powers of two need.
Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_UnscaledTexID(TextureIDAllocator::Allocate()) {}

Texture2D::~Texture2D() {
    // The device textures go before their ids are released; the base destructor releases m_TexID
    // afterwards. An id released first could be handed out again while its old texture still
    // existed.
    DestroyTexture();
    TextureIDAllocator::Release(m_UnscaledTexID);
}

void Texture2D::RegisterClass() { RegisterClassOf<Texture2D>(Texture::GetClassIDStatic(), "Texture2D", false); }

IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

void Texture2D::Reset() {
    Texture::Reset();
    m_TextureSettings.Reset();
}

void Texture2D::WakeAfterLoad(int mode) {
    Texture::WakeAfterLoad(mode);
    // In modes 0 and 4 a texture without pixels is a normal case and is passed over quietly. In
    // other modes it goes on to UploadTexture, which reports the missing pixels.
    if ((mode == 0 || mode == 4) && m_ImageData == nullptr) {
        return;
    }
    // With bit 2 set, an existing device copy is good enough. Without it the pixels are uploaded
    // again even if the texture is already on the device.
    if ((mode & 2) != 0 && m_TextureUploaded) {
        return;
    }
    UploadTexture(false);
}

// Runs on the loading thread, so it just queues the id; the upload happens in
// UploadPendingTextures. The inner block ends the lock before the sleep, so the draining thread
// can take the mutex meanwhile.
void Texture2D::WakeAfterLoadThreaded() {
    {
        Mutex::AutoLock lock(gUploadQueueMutex);
        gUploadQueue.push_back(GetInstanceID());
    }
    Thread::Sleep(0.001);
}

// Checks sizes that came from a file before they are used for offsets. Zero bytes is valid and
// means that no pixels are stored.
bool Texture2D::StoredSizeIsConsistent(unsigned byteCount) const {
    if (byteCount == 0) {
        return true;
    }
    if (m_ImageCount <= 0 || m_CompleteImageSize <= 0 || !IsValidTextureFormat(m_TextureFormat) || m_Width <= 0 ||
        m_Height <= 0 || m_Width > 10000 || m_Height > 10000) {
        ReportTextureError("Texture data has an invalid size or format", this);
        return false;
    }
    int needed = m_MipMap ? CalculateImageSizeWithMips(m_Width, m_Height, m_TextureFormat)
                          : CalculateImageSize(m_Width, m_Height, m_TextureFormat);
    // Widened to 64 bits because count times size can exceed an int. With 2 images of 100 bytes,
    // byteCount has to be at least 200.
    int64_t stored = static_cast<int64_t>(m_ImageCount) * m_CompleteImageSize;
    if (needed <= 0) {
        // Formats valid in files but without a storage size here hold no pixels.
        ReportTextureError("Texture data has an invalid size or format", this);
        return false;
    }
    // An image may be larger than its format needs, but not smaller, since level offsets are
    // computed from the format and would run past a short one.
    if (m_CompleteImageSize < needed || static_cast<int64_t>(byteCount) < stored) {
        ReportTextureError("Texture data is shorter than its images", this);
        return false;
    }
    return true;
}

// Overwrites m_ImageData without freeing it, so the caller must have freed or saved the old
// buffer. m_TextureFormat must already be the new format, because the spare room depends on it. A
// total of zero succeeds and leaves the pointer alone.
bool Texture2D::AllocateImageData(int64_t totalBytes) {
    // Uncompressed formats get room for one pixel past the end: a 4 by 4 RGB24 image takes 48 + 3
    // = 51 bytes. The limit check below includes that pixel.
    int64_t spare = IsCompressedTextureFormat(m_TextureFormat) ? 0 : BytesPerPixelForFormat(m_TextureFormat);
    if (totalBytes < 0 || totalBytes + spare > INT32_MAX) {
        return false;
    }
    if (totalBytes == 0) {
        return true;
    }
    m_ImageData = static_cast<uint8_t*>(
        AllocateMemory(static_cast<size_t>(totalBytes + spare), 32, kMemTexture, 0, __FILE__, __LINE__));
    return m_ImageData != nullptr;
}

void Texture2D::FreeImageData() {
    if (m_ImageData != nullptr) {
        FreeMemory(m_ImageData, kMemTexture);
        m_ImageData = nullptr;
    }
}

// Derives the device size from the data size: 100 by 50 becomes 128 by 64, with texel sizes 1/128
// and 1/64. Call it whenever m_Width or m_Height changes. A zero device side gets a texel size of
// 1 to avoid dividing by zero.
void Texture2D::SetDeviceSizeAndTexelSize() {
    m_GLWidth = static_cast<int>(NextPowerOfTwo(static_cast<uint32_t>(std::max(m_Width, 0))));
    m_GLHeight = static_cast<int>(NextPowerOfTwo(static_cast<uint32_t>(std::max(m_Height, 0))));
    SetTexelSize(m_GLWidth > 0 ? 1.0f / m_GLWidth : 1.0f, m_GLHeight > 0 ? 1.0f / m_GLHeight : 1.0f);
}

// Swaps whole channels or packed pixels in place, four bytes at a time for floats and two for the
// 16-bit formats. Other formats are left as they are. The loop conditions leave an incomplete
// value at the end untouched.
void Texture2D::SwapImageBytes(unsigned byteCount) {
    if (m_TextureFormat == kTexFormatARGBFloat) {
        for (unsigned offset = 0; offset + 4 <= byteCount; offset += 4) {
            uint32_t value;
            std::memcpy(&value, m_ImageData + offset, 4);
            SwapEndianBytes32(value);
            std::memcpy(m_ImageData + offset, &value, 4);
        }
    } else if (m_TextureFormat == kTexFormatRGB565 || m_TextureFormat == kTexFormatARGB4444) {
        for (unsigned offset = 0; offset + 2 <= byteCount; offset += 2) {
            uint16_t value;
            std::memcpy(&value, m_ImageData + offset, 2);
            SwapEndianBytes16(value);
            std::memcpy(m_ImageData + offset, &value, 2);
        }
    }
}

// Replaces the pixel buffer and all size fields together. The new buffer is allocated before the
// old one is freed, so a failed call leaves the texture as it was. Nothing is uploaded here.
bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount) {
    // The cast turns a negative width into a huge number, so one comparison rejects both ends of
    // the range.
    if (static_cast<unsigned>(width) > 10000 || height < 0 || height > 10000) {
        ReportTextureError("Texture has out of range widht / height", this);
        return false;
    }
    if (!IsValidTextureFormat(format)) {
        ReportTextureError("TextureFormat is invalid!", this);
        return false;
    }
    bool mipMap = (flags & kInitMipMap) != 0;
    int imageSize = mipMap ? CalculateImageSizeWithMips(width, height, format) : CalculateImageSize(width, height, format);
    int64_t total = static_cast<int64_t>(imageCount) * imageSize;
    int64_t spare = IsCompressedTextureFormat(format) ? 0 : BytesPerPixelForFormat(format);
    if (imageCount < 0 || total + spare > INT32_MAX) {
        return false;
    }
    uint8_t* oldData = m_ImageData;
    int oldFormat = m_TextureFormat;
    m_ImageData = nullptr;
    // Set early because AllocateImageData reads the format to work out the spare pixel; both
    // fields are put back if it fails.
    m_TextureFormat = format;
    if (!AllocateImageData(total)) {
        m_ImageData = oldData;
        m_TextureFormat = oldFormat;
        return false;
    }
    uint8_t* newData = m_ImageData;
    // Scripts may read a new texture's pixels before anything writes them.
    if (newData != nullptr) std::memset(newData, 0, static_cast<size_t>(total + spare));
    // The old buffer goes back into the member so that the freeing below hits it and not the new
    // one.
    m_ImageData = oldData;
    if ((flags & kInitKeepBuffers) == 0) {
        DestroyTexture();
    } else {
        // The device textures stay; the old pixels have no other owner.
        FreeImageData();
    }
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = imageSize;
    m_ImageData = newData;
    m_MipMap = mipMap;
    m_ImageCount = imageCount;
    m_PowerOfTwo = ::IsPowerOfTwo(width) && ::IsPowerOfTwo(height);
    SetDeviceSizeAndTexelSize();
    return true;
}

// Frees the pixels and both device textures but keeps the ids, so the same texture can be filled
// and uploaded again. The uploaded flags are cleared even when there is no device left to delete
// from.
void Texture2D::DestroyTexture() {
    FreeImageData();
    m_DeviceMemorySize = 0;
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (m_TextureUploaded) {
        if (device != nullptr) {
            device->DeleteTexture(m_TexID);
        }
        m_TextureUploaded = false;
    }
    if (m_UnscaledTextureUploaded) {
        if (device != nullptr) {
            device->DeleteTexture(m_UnscaledTexID);
        }
        m_UnscaledTextureUploaded = false;
    }
}

// The padded copy exists just for sizes that are not powers of two; otherwise the main texture
// already has its pixels unscaled.
TextureID Texture2D::GetUnscaledTextureID() const { return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID; }

int Texture2D::CountMipmaps() const { return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1; }

// Can be one more than CountMipmaps: 100 by 50 halves down to 1 in 7 levels, while its device size
// of 128 by 64 takes 8.
int Texture2D::CountDeviceMipmaps() const { return m_MipMap ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1; }

// Gives a view into m_ImageData, not a copy. Writes through it change the texture, and it dangles
// once the buffer is freed or replaced. The mip level is not checked here, so callers must pass a
// valid one.
bool Texture2D::GetImageReference(ImageView* view, int imageIndex, int mipLevel) const {
    if (m_ImageData == nullptr || IsCompressedTextureFormat(m_TextureFormat) || imageIndex < 0 ||
        imageIndex >= m_ImageCount) {
        return false;
    }
    int width = std::max(1, m_Width >> mipLevel);
    int height = std::max(1, m_Height >> mipLevel);
    // Skips the earlier images, then the levels before this one. For 8 by 8 RGBA32 with mips an
    // image is 256 + 64 + 16 + 4 = 340 bytes, so level 2 of image 1 starts at 340 + 320 = 660.
    uint8_t* data = m_ImageData + static_cast<size_t>(imageIndex) * m_CompleteImageSize +
                    CalculateImageMipMapSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    *view = ImageView(width, height, RowBytesForFormat(width, m_TextureFormat), m_TextureFormat, data);
    return true;
}

bool Texture2D::ExtractImage(Image* image, int imageIndex) const {
    return image != nullptr && ExtractImage(*image, true, imageIndex);
}

// Fills the destination from the stored level closest to its size, either stretched over it or
// copied unscaled and padded. Compressed formats are decoded to RGBA32 first.
bool Texture2D::ExtractImage(const ImageView& destination, bool scale, int imageIndex) const {
    if (m_ImageData == nullptr) {
        ReportTextureError("Texture is not accessible.", this);
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount || destination.GetImageData() == nullptr) {
        return false;
    }
    // Counts the halvings between the two sizes, rounding up so that data and device levels pair
    // off. From 100 by 50 to 64 by 32 it is max(7 - 6, 6 - 5) = 1, which picks the 50 by 25 level.
    int levelsDown = std::max(CeilLog2(m_Width) - CeilLog2(destination.GetWidth()),
                              CeilLog2(m_Height) - CeilLog2(destination.GetHeight()));
    // A destination larger than the texture gives a negative count and uses level 0; a texture
    // without mips has nothing but level 0.
    int level = std::min(CountMipmaps() - 1, std::max(0, levelsDown));
    int width = std::max(1, m_Width >> level);
    int height = std::max(1, m_Height >> level);
    ImageBlitMode mode = scale ? kImageBlitBilinearScale : kImageBlitCopy;
    if (!IsCompressedTextureFormat(m_TextureFormat)) {
        ImageView source;
        GetImageReference(&source, imageIndex, level);
        destination.BlitImage(source, mode);
    } else {
        const uint8_t* data = m_ImageData + static_cast<size_t>(imageIndex) * m_CompleteImageSize +
                              CalculateImageMipMapSize(m_Width, m_Height, m_TextureFormat, level);
        // Decoding works in whole 4 by 4 blocks, so a side of 25 needs room for 28. The blit below
        // takes just the real 25 and leaves the filler out.
        int blockWidth = (width + 3) / 4 * 4;
        int blockHeight = (height + 3) / 4 * 4;
        Image decoded(blockWidth, blockHeight, kTexFormatRGBA32);
        if (!DecompressCompressedTextureImage(m_TextureFormat, width, height, data, blockWidth, blockHeight,
                                              reinterpret_cast<uint32_t*>(decoded.GetImageData()), level)) {
            return false;
        }
        destination.BlitImage(ImageView::SubRect(decoded, 0, 0, width, height), mode);
    }
    // An unscaled copy can leave part of the destination uncovered. Repeating the edge there keeps
    // filtering at the image border from blending in unrelated pixels.
    if (!scale) {
        destination.PadByRepeatingColumn(std::min(width, destination.GetWidth()),
                                         std::min(height, destination.GetHeight()));
    }
    return true;
}

namespace {

// PVRTC blocks are twiddled over the whole image, so no block copy can pad them.
bool HasLinearBlockRows(int format) { return format < kTexFormatPVRTC_RGB2 || format > kTexFormatPVRTC_RGBA4; }

// Images of the device size: every image with its device mip chain, filled level by level.
void PrepareDeviceImages(const Texture2D& texture, bool scaled, UploadImages& images) {
    int format = texture.GetTextureFormat();
    bool compressed = IsCompressedTextureFormat(format);
    images.width = texture.GetGLWidth();
    images.height = texture.GetGLHeight();
    // Stretching needs separate pixels, so a compressed texture becomes RGBA32 in the scaled copy.
    // The padded copy keeps its format, because whole blocks can be moved without decoding.
    images.format = scaled && compressed ? kTexFormatRGBA32 : format;
    int levels = texture.CountDeviceMipmaps();
    // Passing the level count as the level gives the bytes before the level after the last, which
    // is the size of the full chain.
    images.imageSize = CalculateImageMipMapSize(images.width, images.height, images.format, levels);
    if (images.imageSize <= 0) {
        images.imageSize = 0;
        return;
    }
    // Zero filled, so a level that gets no pixels below is uploaded cleared and not with random
    // memory.
    images.storage.assign(static_cast<size_t>(images.imageSize) * texture.GetImageCount() + 16, 0);
    images.data = images.storage.data();
    for (int image = 0; image < texture.GetImageCount(); ++image) {
        for (int level = 0; level < levels; ++level) {
            int width = std::max(1, images.width >> level);
            int height = std::max(1, images.height >> level);
            uint8_t* levelData = images.data + static_cast<size_t>(image) * images.imageSize +
                                 CalculateImageMipMapSize(images.width, images.height, images.format, level);
            if (!scaled && compressed) {
                if (!HasLinearBlockRows(format)) {
                    continue;  // the level stays cleared
                }
                // The device chain can be longer than the stored one. Its extra levels then reuse
                // the last stored level: with 7 stored and 8 on the device, level 7 reads level 6.
                int sourceLevel = std::min(texture.CountMipmaps() - 1, level);
                int sourceWidth = std::max(1, texture.GetDataWidth() >> sourceLevel);
                int sourceHeight = std::max(1, texture.GetDataHeight() >> sourceLevel);
                const uint8_t* source =
                    texture.GetRawImageData() + static_cast<size_t>(image) * texture.GetCompleteImageSize() +
                    CalculateImageMipMapSize(texture.GetDataWidth(), texture.GetDataHeight(), format, sourceLevel);
                BlitCompressedImage(format, source, sourceWidth, sourceHeight, levelData, width, height, true);
                continue;
            }
            ImageView destination(width, height, RowBytesForFormat(width, images.format), images.format, levelData);
            // ExtractImage chooses the source level from the destination's size, so the level
            // number need not be passed.
            texture.ExtractImage(destination, scaled, image);
        }
    }
}

}  // namespace

// Sends the CPU pixels to the device and may free them afterwards. It needs m_ImageData; a texture
// whose copy is gone has to go through UnloadFromGfxDevice, which can read the file again.
void Texture2D::UploadTexture(bool reupload) {
    if (m_ImageData == nullptr) {
        ReportTextureError("No Texture memory available to upload", this);
        return;
    }
    if (m_Width == 0 || m_Height == 0) {
        return;
    }
    if (m_TextureDimension == 1) {
        m_TextureDimension = kTexDim2D;
    }
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    // Without a device the pixels stay and the texture is not marked as uploaded, so a later call
    // can still do the work.
    if (device == nullptr) {
        return;
    }
    int colorSpace = GetActiveTextureColorSpace();
    // Pixels that already have the device size are handed over directly, with no temporary copy.
    if (m_PowerOfTwo) {
        SetTexelSize(1.0f / m_Width, 1.0f / m_Height);
        m_DeviceMemorySize = m_CompleteImageSize * m_ImageCount;
        device->UploadTexture2D(m_TexID, GetDimension(), m_ImageData, m_CompleteImageSize * m_ImageCount, m_Width,
                                m_Height, m_TextureFormat, CountDeviceMipmaps(),
                                UploadFlags(reupload, m_TextureUploaded), GetMasterTextureLimit(), m_LightmapFormat,
                                colorSpace);
        m_TextureSettings.Apply(m_TexID, GetDimension(), m_MipMap, colorSpace);
        m_TextureUploaded = true;
    } else {
        // A 100 by 50 texture gives two 128 by 64 images: one stretched to fill it under m_TexID,
        // one at its own scale with padding under m_UnscaledTexID. Both buffers are local, so the
        // device must be done with their data before this block ends.
        UploadImages scaled;
        UploadImages padded;
        PrepareDeviceImages(*this, true, scaled);
        PrepareDeviceImages(*this, false, padded);
        m_DeviceMemorySize = (scaled.imageSize + padded.imageSize) * m_ImageCount;
        device->UploadTexture2D(m_TexID, GetDimension(), scaled.data, scaled.imageSize * m_ImageCount, scaled.width,
                                scaled.height, scaled.format, CountDeviceMipmaps(),
                                UploadFlags(reupload, m_TextureUploaded), GetMasterTextureLimit(), m_LightmapFormat,
                                colorSpace);
        m_TextureSettings.Apply(m_TexID, GetDimension(), m_MipMap, colorSpace);
        m_TextureUploaded = true;
        // The flag is saved before it is set, because UploadFlags has to hear whether a device
        // texture existed before this upload.
        bool unscaledWasUploaded = m_UnscaledTextureUploaded;
        m_UnscaledTextureUploaded = true;
        device->UploadTexture2D(m_UnscaledTexID, GetDimension(), padded.data, padded.imageSize * m_ImageCount,
                                padded.width, padded.height, padded.format, CountDeviceMipmaps(),
                                UploadFlags(reupload, unscaledWasUploaded), GetMasterTextureLimit(),
                                m_LightmapFormat, colorSpace);
        m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), m_MipMap, colorSpace);
    }
    // Only a texture that can be read again gives its copy up. A scene's own texture is read
    // from a level file that is released once the level is in, and is no longer stored
    // anywhere: it keeps its pixels for the next reload (a quality change, a lost device).
    if (!m_IsReadable && (IsPersistent() || !m_ReadFromFile)) {
        FreeImageData();
        // Keeps UploadPendingTextures from counting bytes that are no longer there if the texture
        // is queued again.
        m_CompleteImageSize = 0;
    }
}

void Texture2D::UpdateImageData() {
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap() { UploadTexture(false); }

// Publishes script changes to the device. When the texture is to be unreadable, the flag must
// change before the upload, since UploadTexture looks at it to decide whether to drop the pixels.
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    if (makeNoLongerReadable) {
        m_IsReadable = false;
        // Pixels set by a script are in no file, so once they are dropped the device copy is the
        // last one; this flag makes UnloadFromGfxDevice leave it alone.
        m_IsUnreloadable = true;
    }
    // Mips of compressed textures cannot be rebuilt, so they are uploaded as they stand and
    // RebuildMipMap's error is avoided.
    if (IsCompressedTextureFormat(m_TextureFormat) || !updateMipmaps) {
        UpdateImageDataDontTouchMipmap();
    } else {
        UpdateImageData();
    }
}

void Texture2D::RebuildMipMap() {
    if (m_ImageData == nullptr || !m_MipMap) {
        return;
    }
    if (IsCompressedTextureFormat(m_TextureFormat)) {
        ReportTextureError("Rebuilding mipmaps of compressed textures is not supported", this);
        return;
    }
    // Each image has its own chain, built from its level 0. Anything written to the lower levels
    // by hand is overwritten.
    for (int image = 0; image < m_ImageCount; ++image) {
        CreateMipMap(m_ImageData + static_cast<size_t>(image) * m_CompleteImageSize, m_Width, m_Height, 1,
                     m_TextureFormat);
    }
}

// The padded copy is a separate device texture, so it needs the same settings; otherwise the two
// would filter or wrap differently.
void Texture2D::ApplySettings() {
    Texture::ApplySettings();
    if (m_UnscaledTextureUploaded) {
        m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), HasMipMap(), GetActiveTextureColorSpace());
    }
}

// CPU pixels count just while they are held; the device share is the size noted at the last
// upload.
int Texture2D::GetRuntimeMemorySize() const {
    const int pixels = m_ImageData != nullptr ? m_CompleteImageSize * m_ImageCount : 0;
    return static_cast<int>(sizeof(*this)) + pixels + m_DeviceMemorySize;
}

// Drops the device copies and brings them back at once, from memory if possible and otherwise from
// the file. The argument makes no difference here.
void Texture2D::UnloadFromGfxDevice(bool) {
    if (m_IsUnreloadable) {
        return;
    }
    if (m_ImageData != nullptr || m_IsReadable) {
        GfxDevice* device = CurrentGraphicsDeviceUnchecked();
        if (device != nullptr && m_TextureUploaded) {
            device->DeleteTexture(m_TexID);
        }
        if (device != nullptr && m_UnscaledTextureUploaded) {
            device->DeleteTexture(m_UnscaledTexID);
        }
        // Cleared before the upload, so that UploadFlags treats both textures as new ones after
        // the deletion.
        m_TextureUploaded = false;
        m_UnscaledTextureUploaded = false;
        UploadTexture(true);
        return;
    }
    // The CPU copy went after upload; only the file can give the pixels back, and reading
    // it again must not lose settings changed since.
    TextureSettings settings = m_TextureSettings;
    // Without a persistent manager there is no file to read (tools and tests); a texture
    // that is not in a file is reported by the reload itself.
    if (PersistentManager* persistent = GetPersistentManager()) persistent->ReloadFromDisk(this);
    // The reload has read the file's settings over the current ones. Restoring the fields is not
    // enough, as the device may have been given the file's values during the reload, so they are
    // applied again.
    m_TextureSettings = settings;
    ApplySettings();
}

// Uploads what the loading threads have queued. The texture pointers are used after the mutex may
// have been released, so no texture of the batch may be destroyed until the loop is done.
void Texture2D::UploadPendingTextures() {
    gUploadQueueMutex.Lock();
    std::vector<InstanceID> queued;
    // Taking the whole queue at once leaves it empty, so ids added during the uploads wait for the
    // next call.
    queued.swap(gUploadQueue);
    std::vector<Texture2D*> textures;
    int64_t bytes = 0;
    for (InstanceID id : queued) {
        Object* object = Object::LookupObjectById(id);
        if (object == nullptr || !object->IsDerivedFrom(GetClassIDStatic())) {
            continue;
        }
        Texture2D* texture = static_cast<Texture2D*>(object);
        textures.push_back(texture);
        bytes += texture->m_CompleteImageSize;
    }
    // The limit is 524288 bytes. One 256 by 256 RGBA32 texture without mips is 262144 and lets
    // loading go on; one of 512 by 512 is 1048576 and keeps the lock, so WakeAfterLoadThreaded
    // blocks until the batch is uploaded.
    bool holdLock = bytes > kUploadBatchBytesWithoutLock;
    if (!holdLock) {
        gUploadQueueMutex.Unlock();
    }
    for (Texture2D* texture : textures) {
        // A texture can be queued twice, and its first upload may already have freed the pixels;
        // going on would report an error for a normal case.
        if (texture->m_ImageData != nullptr) {
            texture->UploadTexture(false);
        }
    }
    // The mutex was locked by hand, so each path has to unlock it exactly once. An early return
    // added above would leave loading threads stuck.
    if (holdLock) {
        gUploadQueueMutex.Unlock();
    }
}

int Texture2D::PendingUploadCount() {
    Mutex::AutoLock lock(gUploadQueueMutex);
    return static_cast<int>(gUploadQueue.size());
}


// Tells whether the mutex could be taken just now, not whether the queue is empty. The answer can
// be out of date as soon as it is returned.
bool Texture2D::UploadQueueIsFree() {
    if (!gUploadQueueMutex.TryLock()) {
        return false;
    }
    gUploadQueueMutex.Unlock();
    return true;
}

// Uses the same layout as GetImageReference but also serves compressed formats and checks the mip
// level. Returns null when any of these checks fails.
uint8_t* Texture2D::LevelData(int imageIndex, int mipLevel) const {
    if (m_ImageData == nullptr || imageIndex < 0 || imageIndex >= m_ImageCount || !IsValidMipLevel(mipLevel)) {
        return nullptr;
    }
    return m_ImageData + static_cast<size_t>(imageIndex) * m_CompleteImageSize +
           CalculateImageMipMapSize(m_Width, m_Height, m_TextureFormat, mipLevel);
}

// What counts is whether the pixels are there, not the flag: a texture marked unreadable still
// passes while it holds its copy. The flag just picks the message.
bool Texture2D::CheckReadable() const {
    if (m_ImageData != nullptr) {
        return true;
    }
    if (m_IsReadable) {
        ReportTextureError(FormatString("Texture '%s' has no data", GetName()), this);
    } else {
        ReportTextureError(FormatString("Texture '%s' is not readable, the texture memory can not be accessed from "
                                        "scripts. You can make the texture readable in the Texture Import Settings.",
                                        GetName()),
                           this);
    }
    return false;
}

bool Texture2D::CheckImageIndex(int imageIndex, const char* operation) const {
    if (imageIndex >= 0 && imageIndex < m_ImageCount) {
        return true;
    }
    ReportTextureError(
        FormatString("%s called on an undefined image (valid values are 0 - %d", operation, m_ImageCount - 1), this);
    return false;
}

// Changes level 0 in memory. The device and the lower mips keep the old colour until Apply or
// UpdateImageData is called.
void Texture2D::SetPixel(int imageIndex, int x, int y, const ColorRGBAFloat& color) {
    if (!CheckReadable() || !CheckImageIndex(imageIndex, "SetPixel")) {
        return;
    }
    ImageView level;
    // Data and index were checked above, so in practice a compressed format is what fails here.
    if (!GetImageReference(&level, imageIndex, 0)) {
        ReportTextureError(IsCompressedTextureFormat(m_TextureFormat)
                               ? "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"
                               : "Unable to retrieve image reference",
                           this);
        return;
    }
    level.SetPixel(x, y, static_cast<ImageWrapMode>(GetWrapMode()), color);
}

// Returns opaque white when the pixels or the image are missing, so callers cannot tell a failure
// from a white pixel by the result. Coordinates outside the texture follow the wrap mode.
ColorRGBAFloat Texture2D::GetPixel(int imageIndex, int x, int y) const {
    if (!CheckReadable() || !CheckImageIndex(imageIndex, "GetPixel")) {
        return ColorRGBAFloat(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return ColorRGBAFloat(GetPixelFromData(LevelData(imageIndex, 0), m_Width, m_Height, m_TextureFormat,
                                           static_cast<ImageWrapMode>(GetWrapMode()), x, y));
}

ColorRGBAFloat Texture2D::GetPixelBilinear(int imageIndex, float u, float v) const {
    if (!CheckReadable() || !CheckImageIndex(imageIndex, "GetPixelBilinear")) {
        return ColorRGBAFloat(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return GetPixelBilinearFromData(LevelData(imageIndex, 0), m_Width, m_Height, m_TextureFormat,
                                    static_cast<ImageWrapMode>(GetWrapMode()), u, v);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBAFloat* colors,
                          int mipLevel, int imageIndex) {
    // An empty block is accepted silently, before the readability check, so it reports nothing
    // even for an unreadable texture.
    if (blockWidth == 0 || blockHeight == 0 || !CheckReadable()) {
        return;
    }
    if (!IsValidMipLevel(mipLevel)) {
        ReportTextureError("Invalid mip level", this);
        return;
    }
    if (!CheckImageIndex(imageIndex, "SetPixels")) {
        return;
    }
    // A level never gets narrower or lower than one pixel: for 100 by 50, level 6 is 1 by 50 >> 6
    // = 0, raised to 1.
    SetPixelsToData(LevelData(imageIndex, mipLevel), std::max(1, m_Width >> mipLevel),
                    std::max(1, m_Height >> mipLevel), m_TextureFormat, x, y, blockWidth, blockHeight, colorCount,
                    colors);
}

bool Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel, ColorRGBAFloat* colors,
                          int imageIndex) const {
    // Reading an empty block succeeds without touching colors, even if the texture has no pixels.
    if (blockWidth == 0 || blockHeight == 0) {
        return true;
    }
    if (!CheckReadable()) {
        return false;
    }
    if (!IsValidMipLevel(mipLevel)) {
        ReportTextureError("Invalid mip level", this);
        return false;
    }
    if (!CheckImageIndex(imageIndex, "GetPixels")) {
        return false;
    }
    return GetPixelsFromData(LevelData(imageIndex, mipLevel), std::max(1, m_Width >> mipLevel),
                             std::max(1, m_Height >> mipLevel), m_TextureFormat, x, y, blockWidth, blockHeight,
                             colors);
}

// Copies one level of image 0 as RGBA32. The colors array must have room for the level's width
// times height. Missing pixels give false without a message, unlike GetPixels.
bool Texture2D::GetPixels32(int mipLevel, ColorRGBAByte* colors) const {
    if (m_ImageData == nullptr) {
        return false;
    }
    if (!IsValidMipLevel(mipLevel)) {
        ReportTextureError("Invalid mip level", this);
        return false;
    }
    int width = std::max(1, m_Width >> mipLevel);
    int height = std::max(1, m_Height >> mipLevel);
    // Wraps the caller's array with tightly packed rows, so the blits below write straight into
    // it.
    ImageView destination(width, height, width * 4, kTexFormatRGBA32, colors);
    if (!IsCompressedTextureFormat(m_TextureFormat)) {
        ImageView level;
        if (!GetImageReference(&level, 0, mipLevel)) {
            return false;
        }
        destination.BlitImage(level, kImageBlitCopy);
        return true;
    }
    // These range tests rely on the order of the format enum; a format inserted between the ends
    // would count as decodable.
    bool decodable = (m_TextureFormat >= kTexFormatDXT1 && m_TextureFormat <= kTexFormatWiiCMPR) ||
                     (m_TextureFormat >= kTexFormatPVRTC_RGB2 && m_TextureFormat <= kTexFormatATC_RGBA8);
    if (!decodable) {
        return false;
    }
    // The decoder writes whole blocks: decode into a buffer of block-rounded sides, keep the level's part.
    // Two-bit PVRTC levels are stored at least 8 rows high; a 16-row decode would read past the last level.
    int block = GetTextureFormatBlockSize(m_TextureFormat);
    bool twoBitPVRTC = m_TextureFormat == kTexFormatPVRTC_RGB2 || m_TextureFormat == kTexFormatPVRTC_RGBA2;
    int rowBlock = twoBitPVRTC ? 8 : block;
    // Rounds up to whole blocks with at least one block per side. For a block of 4, a width of 25
    // becomes 28 and a width of 2 becomes 4.
    int blockWidth = (std::max(width, block) + block - 1) / block * block;
    int blockHeight = (std::max(height, rowBlock) + rowBlock - 1) / rowBlock * rowBlock;
    Image decoded(blockWidth, blockHeight, kTexFormatRGBA32);
    std::memset(decoded.GetImageData(), 0, static_cast<size_t>(blockWidth) * blockHeight * 4);
    // Formats the decoder does not know leave the colours cleared.
    DecompressCompressedTextureImage(m_TextureFormat, blockWidth, blockHeight, LevelData(0, mipLevel), blockWidth,
                                     blockHeight, reinterpret_cast<uint32_t*>(decoded.GetImageData()));
    destination.BlitImage(ImageView::SubRect(decoded, 0, 0, width, height), kImageBlitCopy);
    return true;
}

// Writes one level of image 0, converting from RGBA32 to the texture's format in the blit. The
// other levels are not rebuilt, and the device sees nothing until an upload.
bool Texture2D::SetPixels32(const ColorRGBAByte* colors, int mipLevel) {
    if (m_ImageData == nullptr || IsCompressedTextureFormat(m_TextureFormat)) {
        return false;
    }
    if (!IsValidMipLevel(mipLevel)) {
        ReportTextureError("Invalid mip level", this);
        return false;
    }
    ImageView level;
    if (!GetImageReference(&level, 0, mipLevel)) {
        return false;
    }
    int width = level.GetWidth();
    // The view takes a writable pointer, but it serves as the source of the blit, so the caller's
    // colours are not changed.
    ImageView source(width, level.GetHeight(), width * 4, kTexFormatRGBA32, const_cast<ColorRGBAByte*>(colors));
    level.BlitImage(source, kImageBlitCopy);
    return true;
}

// Copies a rectangle of the current render target into level 0 of one image. It does not upload,
// so the caller still has to apply the texture.
void Texture2D::ReadPixels(int imageIndex, int x, int y, int width, int height, int destX, int destY, bool flip,
                           bool rebuildMipmaps) {
    if (imageIndex < 0 || imageIndex >= m_ImageCount) {
        ReportTextureError(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d",
                                        imageIndex, m_ImageCount - 1),
                           this);
        return;
    }
    if (m_TextureFormat != kTexFormatARGB32 && m_TextureFormat != kTexFormatRGB24) {
        ReportTextureError("Unsupported image format - the texture needs to be ARGB32 or RGB24", this);
        return;
    }
    ImageView level;
    if (!GetImageReference(&level, imageIndex, 0)) {
        ReportTextureError("Unable to retrieve image reference", this);
        return;
    }
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (device == nullptr) {
        return;
    }
    // With no render texture active the pixels come from the window, so the position is moved by
    // the window's origin. This comes before the clipping, which has to see the final position.
    if (device->GetActiveRenderTexture() == nullptr) {
        Rectf window = GetRenderWindowRect();
        x = static_cast<int>(x + window.x);
        y = static_cast<int>(y + window.y);
    }
    ClipSpanToOrigin(x, width);
    ClipSpanToOrigin(y, height);
    // The sum is done in 64 bits so that a huge width cannot overflow. On a 64 wide texture,
    // reading 10 columns to destX 60 is cut to 4.
    if (static_cast<int64_t>(width) + destX > m_Width) {
        width = m_Width - destX;
    }
    if (static_cast<int64_t>(height) + destY > m_Height) {
        height = m_Height - destY;
    }
    // A destination that starts outside the texture, or nothing left to read, would write
    // outside the level.
    if (destX < 0 || destY < 0 || destX >= m_Width || destY >= m_Height || width <= 0 || height <= 0) {
        ReportTextureError("ReadPixels called with a destination rectangle outside the texture", this);
        return;
    }
    if (!device->ReadTargetIntoImage(level, x, y, width, height, destX, destY)) {
        return;
    }
    if (flip) {
        // Flips just the rectangle that was read; the rest of the level keeps its orientation.
        ImageView::SubRect(level, destX, destY, width, height).FlipImageY();
    }
    if (rebuildMipmaps && m_MipMap) {
        RebuildMipMap();
    }
}

// The old pixels are not carried over: InitTexture gives one zeroed image and, without
// kInitKeepBuffers, deletes the device textures. The texture must be filled and uploaded again
// before use.
bool Texture2D::Resize(int width, int height, int format, bool mipMap) {
    if (!m_IsReadable) {
        ReportTextureError("Texture is not readable.", this);
        return false;
    }
    if (IsCompressedTextureFormat(format)) {
        ReportTextureError("Can't resize to a compressed texture format", this);
        return false;
    }
    return InitTexture(width, height, format, mipMap ? kInitMipMap : 0, 1);
}

void Texture2D::Compress(bool) {
    if (!m_IsReadable) {
        ReportTextureError(FormatString("Texture '%s' is not readable, Compress will not work. You can make the "
                                        "texture readable in the Texture Import Settings.",
                                        GetName()),
                           this);
    }
}

// Encodes level 0 of image 0 from the CPU copy, so it fails once the pixels have been released
// after an upload.
bool Texture2D::EncodeToPNG(std::vector<uint8_t>& bytes) const {
    if (m_TextureFormat != kTexFormatARGB32 && m_TextureFormat != kTexFormatRGB24) {
        ReportTextureError("Unsupported image format - the texture needs to be ARGB32 or RGB24", this);
        return false;
    }
    ImageView level;
    if (!GetImageReference(&level, 0, 0)) {
        ReportTextureError("Unable to retrieve image reference", this);
        return false;
    }
    if (!EncodeImageToPNG(level, bytes)) {
        ReportTextureError("Failed to encode to PNG", this);
        return false;
    }
    return true;
}

// Packs the given textures into this one and returns a rectangle for each input. Repeated textures
// are packed once: for A, B, A the index list is 0, 1, 0, and the first and third inputs get the
// same rectangle.
bool Texture2D::PackTextures(int maximumSize, int count, Texture2D* const* textures, Rectf* rectangles, int padding,
                             bool upload, bool makeNoLongerReadable) {
    std::vector<Texture2D*> unique;
    std::vector<int> uniqueIndex(static_cast<size_t>(std::max(count, 0)), -1);
    for (int i = 0; i < count; ++i) {
        // A null input gets a default rectangle and keeps index -1, so the copy loop further down
        // leaves it alone.
        if (textures[i] == nullptr) {
            rectangles[i] = Rectf();
            continue;
        }
        auto found = std::find(unique.begin(), unique.end(), textures[i]);
        // Taken before the push_back, which may invalidate the iterator. For a new texture the end
        // position is the index it is about to get.
        uniqueIndex[i] = static_cast<int>(found - unique.begin());
        if (found == unique.end()) {
            unique.push_back(textures[i]);
        }
    }
    if (!unique.empty()) {
        std::vector<Rectf> uniqueRectangles(unique.size());
        int maximum = std::min(maximumSize, GetDeviceCaps().maxTextureSize);
        // When no upload follows, the current device textures are kept in place while the pixels
        // are replaced.
        if (!PackTexturesIntoAtlas(*this, maximum, static_cast<int>(unique.size()), unique.data(),
                                   uniqueRectangles.data(), padding, upload ? 0 : kInitKeepBuffers)) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            if (uniqueIndex[i] >= 0) {
                rectangles[i] = uniqueRectangles[uniqueIndex[i]];
            }
        }
    }
    if (upload) {
        // The lower levels have to come from the packed level 0 before the upload. Compressed
        // atlases are skipped, as their mips cannot be rebuilt.
        if (!IsCompressedTextureFormat(m_TextureFormat)) {
            RebuildMipMap();
        }
        if (makeNoLongerReadable) {
            m_IsReadable = false;
            m_IsUnreloadable = false;
        }
        // Mode 0 uploads even if the texture is already on the device, and quietly does nothing if
        // the atlas has no pixels. The readable flag must be set before this call, since the
        // upload uses it to decide whether to free them.
        WakeAfterLoad(0);
    }
    return true;
}
