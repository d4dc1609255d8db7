/*
 * Uploads 2D textures, regions and cube maps to GL, and copies the current render target into an
 * image or a texture. A table gives each texture format its GL constants and a fallback;
 * ChooseFormat turns an entry into a plan, LevelConverter brings the pixels into the planned
 * format, and UploadLevel sends them. Whole textures and cube maps walk a tightly packed mip chain
 * and step through it by the size of the source format, not of the converted one. Each entry point
 * binds its texture first, because the GL calls act on the bound texture.
 */
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GLES2Functions.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// An internal format of 0 fails the tests for a positive value, so a code without an entry is
// never sent under its own format.
const TextureFormatGLES20 kNoUpload = {0, 0, 0, kTexFormatRGBA32};

// The fields are internal format, format, type and fallback. An internal format of -1 means that
// the data must be converted to the fallback first. Compressed entries have -1 for format and
// type, since the compressed upload call takes neither.
TextureFormatGLES20 Row(int code) {
    switch (code) {
        case kTexFormatAlpha8: return {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0};
        case kTexFormatARGB4444: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
        case kTexFormatRGB24: return {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 0};
        case kTexFormatRGBA32: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0};
        case kTexFormatARGB32: return {-1, -1, -1, kTexFormatRGBA32};
        case kTexFormatRGB565: return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0};
        case kTexFormatBGR24: return {-1, -1, -1, kTexFormatRGB24};
        case kTexFormatAlphaLum16: return {-1, -1, -1, kTexFormatAlpha8};
        case kTexFormatDXT1: return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, -1, -1, kTexFormatRGBA32};
        case kTexFormatDXT3: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, -1, -1, kTexFormatRGBA32};
        case kTexFormatDXT5: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, -1, -1, kTexFormatRGBA32};
        case kTexFormatPVRTC_RGB2: return {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, -1, -1, kTexFormatRGBA32};
        case kTexFormatPVRTC_RGBA2: return {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, -1, -1, kTexFormatRGBA32};
        case kTexFormatPVRTC_RGB4: return {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, -1, -1, kTexFormatRGBA32};
        case kTexFormatPVRTC_RGBA4: return {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, -1, -1, kTexFormatRGBA32};
        case kTexFormatETC_RGB4: return {GL_ETC1_RGB8_OES, -1, -1, kTexFormatRGBA32};
        case kTexFormatATC_RGB4: return {GL_ATC_RGB_AMD, -1, -1, kTexFormatRGBA32};
        case kTexFormatATC_RGBA8: return {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, -1, -1, kTexFormatRGBA32};
        case kTexFormatBGRA32: return {GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0};
        default: return kNoUpload;
    }
}

struct FormatTable {
    TextureFormatGLES20 rows[kTexFormatCount];
    FormatTable() {
        for (int code = 0; code < kTexFormatCount; ++code) {
            rows[code] = Row(code);
        }
    }
};

// What one upload call sends: the source format, the one GL gets, and whether the data
// must be decoded on the way.
struct UploadFormat {
    int source;
    int target;
    bool decompress;
};

// Supported formats go through unchanged. Otherwise an unsupported DXT5 becomes RGBA32 with
// decompress set, and ARGB32 becomes RGBA32 by a plain pixel conversion.
UploadFormat ChooseFormat(int format) {
    const TextureFormatGLES20& row = GetTextureFormatGLES20(format);
    // The range test guards the capability table; the format lookup above does its own.
    bool supported = format >= 0 && format < kTexFormatCount && GetDeviceCaps().supportedTextureFormats[format];
    if (row.internalFormat > 0 && supported) {
        return {format, format, false};
    }
    // A fallback of 0 means that the entry names none, and RGBA32 is used.
    UploadFormat chosen = {format, row.fallback == 0 ? kTexFormatRGBA32 : row.fallback, false};
    if (!IsCompressedTextureFormat(format)) {
        return chosen;
    }
    chosen.decompress = true;
    const char* name = nullptr;
    // The range tests rely on the enum keeping the codes of a family next to each other.
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4) {
        name = "PVRTC";
    } else if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) {
        name = "DXT";
    } else if (format == kTexFormatETC_RGB4) {
        name = "ETC";
    } else if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8) {
        name = "ATC";
    }
    if (name != nullptr) {
        ConsolePrintf("WARNING: %s texture format is not supported, decompressing texture\n", name);
    }
    return chosen;
}

bool IsDXTFormat(int format) { return format >= kTexFormatDXT1 && format <= kTexFormatDXT5; }

// Level data in the form GL takes it; one scratch buffer serves every level of a call.
class LevelConverter {
public:
    explicit LevelConverter(const UploadFormat& format) : m_Format(format) {}

    // The result is either the caller's own data or the scratch buffer. The scratch contents last
    // only until the next call, so each level must be sent before the next one is converted.
    const uint8_t* Convert(const uint8_t* data, int width, int height) {
        if (m_Format.decompress) {
            return Decompress(data, width, height);
        }
        if (m_Format.target == m_Format.source) {
            return data;
        }
        // Sides below 4 are reserved as 4, so the smallest levels get more room than their pixels
        // need.
        Reserve(CalculateImageSize(std::max(width, 4), std::max(height, 4), m_Format.target));
        ImageView source(width, height, RowBytesForFormat(width, m_Format.source), m_Format.source,
                         const_cast<uint8_t*>(data));
        ImageView destination(width, height, RowBytesForFormat(width, m_Format.target), m_Format.target,
                              m_Scratch.data());
        destination.BlitImage(source, kImageBlitCopy);
        return m_Scratch.data();
    }

private:
    // DXT decodes whole 4x4 blocks, so the decode goes into a buffer of whole blocks and its
    // rows are then packed to the level's own width.
    const uint8_t* Decompress(const uint8_t* data, int width, int height) {
        // Rounds up to whole blocks: a width of 6 gives 8, and a width of 8 stays 8.
        int blockWidth = (width + 3) / 4 * 4;
        int blockHeight = (height + 3) / 4 * 4;
        Reserve(static_cast<size_t>(DXTBlockBufferPixels(width, height)) * 4);
        uint32_t* pixels = reinterpret_cast<uint32_t*>(m_Scratch.data());
        if (!DecompressCompressedTextureImage(m_Format.source, width, height, data, blockWidth, blockHeight, pixels)) {
            // Formats without a decoder (ETC, ATC) show black.
            std::memset(m_Scratch.data(), 0, static_cast<size_t>(width) * height * 4);
            return m_Scratch.data();
        }
        // For width 6 the decoded rows start 8 pixels apart: row 1 moves from pixel 8 to 6 and row
        // 2 from 16 to 12. Row 0 is in place already. The ranges can overlap, hence memmove, and
        // going upwards never overwrites a row that is still to be moved.
        if (IsDXTFormat(m_Format.source) && blockWidth != width) {
            for (int y = 1; y < height; ++y) {
                std::memmove(pixels + static_cast<size_t>(y) * width, pixels + static_cast<size_t>(y) * blockWidth,
                             static_cast<size_t>(width) * 4);
            }
        }
        return m_Scratch.data();
    }

    // Grows but never shrinks, so the smaller levels of a chain reuse the memory of the first.
    // Growing can move the buffer, so pointers into it are taken only after this call.
    void Reserve(size_t bytes) {
        if (m_Scratch.size() < bytes) {
            m_Scratch.resize(bytes);
        }
    }

    UploadFormat m_Format;
    std::vector<uint8_t> m_Scratch;
};

// False when the format has no GL form at all (the upload ends there).
bool UploadLevel(GLenum target, int level, const UploadFormat& format, int width, int height, const uint8_t* data) {
    const TextureFormatGLES20& row = GetTextureFormatGLES20(format.target);
    if (row.internalFormat <= 0) {
        return false;
    }
    // Decoded data is plain pixels, so only data passed on in its compressed form takes the
    // compressed call, which needs the exact byte count.
    if (IsCompressedTextureFormat(format.target) && !format.decompress) {
        gles2().CompressedTexImage2D(target, level, row.internalFormat, width, height, 0,
                                     CompressedImageSizeGLES20(format.target, width, height), data);
    } else {
        gles2().TexImage2D(target, level, row.internalFormat, width, height, 0, row.format, row.type, data);
    }
    return true;
}

void ReportUnsupported(int format) {
    char message[64];
    std::snprintf(message, sizeof(message), "Format not supported: %u!", static_cast<unsigned>(format));
    ErrorString(message);
}

}  // namespace

// Accepts any code: one out of range gives the empty entry. The table is built on the first call,
// and the returned reference stays valid afterwards.
const TextureFormatGLES20& GetTextureFormatGLES20(int format) {
    static const FormatTable table;
    if (format < 0 || format >= kTexFormatCount) {
        return kNoUpload;
    }
    return table.rows[format];
}

int CompressedImageSizeGLES20(int format, int width, int height) {
    // Partial blocks count as whole ones: a 5x5 DXT1 level has 2 * 2 blocks and takes 32 bytes,
    // and a 1x1 DXT5 level still takes 16.
    int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (format) {
        case kTexFormatDXT1:
        case kTexFormatATC_RGB4:
        case kTexFormatETC_RGB4: return blocks * 8;
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatATC_RGBA8: return blocks * 16;
        case kTexFormatPVRTC_RGB2:
        // PVRTC has a minimum size: a 4x4 level counts as 16x8 at 2 bits or as 8x8 at 4 bits,
        // which is 32 bytes either way. Adding 7 rounds the bits up to whole bytes.
        case kTexFormatPVRTC_RGBA2: return (std::max(width, 16) * std::max(height, 8) * 2 + 7) / 8;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4: return (std::max(width, 8) * std::max(height, 8) * 4 + 7) / 8;
        default: return 0;
    }
}

void UploadTexture2DGLES20(GfxDevice& device, TextureID texture, int dimension, const uint8_t* data, int width,
                           int height, int format, int mipCount, int mipsToSkip) {
    if (dimension != kTexDim2D) {
        char message[64];
        std::snprintf(message, sizeof(message), "Incorrect texture dimension! (dimension = %d)", dimension);
        ErrorString(message);
        return;
    }
    UploadFormat chosen = ChooseFormat(format);
    device.SetTexture(0, texture, kTexDim2D);
    // Rows follow each other without padding. An RGB24 row of 3 pixels has 9 bytes, and GL's
    // default alignment of 4 would step 12.
    gles2().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LevelConverter converter(chosen);
    // Limits the skip so that at least the last level remains: with 5 levels, a request for 9
    // skips 4. A negative request skips none.
    int skip = std::max(0, std::min(mipCount - 1, mipsToSkip));
    int maxSize = GetDeviceCaps().maxTextureSize;
    for (int level = 0; level < mipCount; ++level) {
        const uint8_t* levelData = data;
        // The data pointer and the size move on before the level can be skipped, because a skipped
        // level still takes up space in the data.
        data += CalculateImageSize(width, height, format);
        int levelWidth = width;
        int levelHeight = height;
        // A side stops at 1 while the other keeps halving: 8x2, 4x1, 2x1, 1x1.
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        if (level < skip || levelWidth > maxSize || levelHeight > maxSize) {
            continue;
        }
        const uint8_t* pixels = converter.Convert(levelData, levelWidth, levelHeight);
        // GL levels count from the first one kept: with one level skipped from a 256x64 texture,
        // the 128x32 level becomes level 0. A format without a GL form ends the whole upload, as
        // later levels would fail alike.
        if (!UploadLevel(GL_TEXTURE_2D, level - skip, chosen, levelWidth, levelHeight, pixels)) {
            ReportUnsupported(chosen.target);
            return;
        }
    }
}

void UpdateTextureRegionGLES20(GfxDevice& device, TextureID texture, const uint8_t* data, int mipLevel, int x, int y,
                               int width, int height, int format) {
    device.SetTexture(0, texture, kTexDim2D);
    gles2().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The format is chosen as in the full upload, so a region given in the texture's source format
    // is converted the same way.
    UploadFormat chosen = ChooseFormat(format);
    if (chosen.decompress) {
        // A compressed region has no sub-image path on this device.
        ReportUnsupported(format);
        return;
    }
    LevelConverter converter(chosen);
    const uint8_t* pixels = converter.Convert(data, width, height);
    const TextureFormatGLES20& row = GetTextureFormatGLES20(chosen.target);
    // The texture must already have storage at this level, and mipLevel is GL's own count, with no
    // allowance for levels skipped at upload.
    gles2().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, row.format, row.type, pixels);
}

void UploadCubemapGLES20(GfxDevice& device, TextureID texture, const uint8_t* faceData, int faceDataSize,
                         int faceSize, int format, int mipCount) {
    UploadFormat chosen = ChooseFormat(format);
    device.SetTexture(0, texture, kTexDimCUBE);
    gles2().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LevelConverter converter(chosen);
    for (int face = 0; face < 6; ++face) {
        // Faces lie faceDataSize bytes apart in GL's face order, starting with positive X. The
        // cast makes the multiplication run in size_t, so large offsets do not overflow an int.
        const uint8_t* data = faceData + static_cast<size_t>(face) * faceDataSize;
        int size = faceSize;
        for (int level = 0; level < mipCount; ++level) {
            const uint8_t* pixels = converter.Convert(data, size, size);
            UploadLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, chosen, size, size, pixels);
            data += CalculateImageSize(size, size, format);
            size = std::max(1, size / 2);
        }
    }
}

// Returns false without a message for a format it cannot fill, and with an error for an empty or
// outlying rectangle or an image without data. The position left, bottom is in GL's coordinates,
// which start at the lower left corner.
bool ReadTargetIntoImageGLES20(const ImageView& image, int left, int bottom, int width, int height, int destX, int destY) {
    int format = image.GetFormat();
    int bytesPerPixel = BytesPerPixelForFormat(format);
    if (format != kTexFormatRGBA32 && format != kTexFormatAlpha8 && format != kTexFormatRGB24 &&
        format != kTexFormatARGB32) {
        return false;
    }
    if (width <= 0 || height <= 0 || destX < 0 || destY < 0 || destX + width > image.GetWidth() ||
        destY + height > image.GetHeight() || image.GetImageData() == nullptr) {
        ErrorString("Trying to read pixels out of bounds");
        return false;
    }
    GLES2Functions& gl = gles2();
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // The view shares the image's memory, so writing to it fills the rectangle in the image
    // itself.
    ImageView destination = ImageView::SubRect(image, destX, destY, width, height);
    size_t packedRowBytes = static_cast<size_t>(width) * bytesPerPixel;
    // True only when the region's rows fill the image's rows completely. An RGB24 region 100
    // pixels wide has 300-byte rows; in an image 128 pixels wide, rows are at least 384 bytes
    // apart, and GLES 2.0 has no pack setting for such a gap.
    bool packed = static_cast<size_t>(image.GetRowBytes()) == packedRowBytes;
    GLint readFormat = 0;
    GLint readType = 0;
    // GLES 2.0 guarantees reading as RGBA bytes plus one further pair that the driver picks, so
    // other formats must be compared with that pair.
    if (format != kTexFormatRGBA32) {
        gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
        gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    }
    const TextureFormatGLES20& row = GetTextureFormatGLES20(format);
    // ARGB32 has no GL form in the table, so it is read as RGBA32 and reordered by the blit below.
    bool direct = format == kTexFormatRGBA32 || (readFormat == row.format && readType == row.type);
    if (direct && packed) {
        gl.ReadPixels(left, bottom, width, height, row.format, row.type, destination.GetImageData());
        return true;
    }
    // Rows of the destination lie its image's row bytes apart, not packed: read into a
    // packed buffer and copy it in row by row.
    int readAs = direct ? format : kTexFormatRGBA32;
    const TextureFormatGLES20& readRow = GetTextureFormatGLES20(readAs);
    std::vector<uint8_t> buffer(static_cast<size_t>(width) * height * BytesPerPixelForFormat(readAs));
    gl.ReadPixels(left, bottom, width, height, readRow.format, readRow.type, buffer.data());
    ImageView source(width, height, RowBytesForFormat(width, readAs), readAs, buffer.data());
    destination.BlitImage(source, kImageBlitCopy);
    return true;
}

// Here x and y are the position in the render target; the pixels land at the origin of level 0,
// which must already have storage large enough for them.
void CopyTargetToTextureGLES20(GfxDevice& device, TextureID texture, int x, int y, int width, int height) {
    device.SetTexture(0, texture, kTexDim2D);
    gles2().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gles2().CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}
