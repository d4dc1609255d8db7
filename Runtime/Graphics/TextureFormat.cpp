#include "Runtime/Graphics/TextureFormat.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

struct TiledFormat {
    int tileWidth;
    int tileHeight;
    int bitsPerPixel;
};

// Formats 13 to 20.
const TiledFormat kTiledFormats[] = {
    {8, 8, 4}, {8, 4, 8}, {8, 4, 8}, {4, 4, 16}, {4, 4, 16}, {4, 4, 16}, {4, 4, 32}, {8, 8, 4},
};

bool IsTiledFormat(int format) { return format >= kTexFormatWiiI4 && format <= kTexFormatWiiCMPR; }

int64_t BlockImageSize(int64_t width, int64_t height, int64_t bytesPerBlock) {
    return ((width + 3) / 4) * ((height + 3) / 4) * bytesPerBlock;
}

int64_t ImageSize64(int width, int height, int format) {
    int64_t w = width;
    int64_t h = height;
    switch (format) {
        case kTexFormatDXT1:
        case kTexFormatATC_RGB4:
            return BlockImageSize(w, h, 8);
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatATC_RGBA8:
            return BlockImageSize(w, h, 16);
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            return (std::max<int64_t>(w, 16) * std::max<int64_t>(h, 8) * 2 + 7) / 8;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return (std::max<int64_t>(w, 8) * std::max<int64_t>(h, 8) * 4 + 7) / 8;
        case kTexFormatETC_RGB4:
            return (std::max<int64_t>(w, 4) * std::max<int64_t>(h, 4) * 4 + 7) / 8;
        default:
            break;
    }
    if (IsTiledFormat(format)) {
        int alignedWidth = width;
        int alignedHeight = height;
        AlignTextureSizeToBlock(format, alignedWidth, alignedHeight);
        return static_cast<int64_t>(alignedWidth) * alignedHeight * GetTiledFormatBitsPerPixel(format) / 8;
    }
    return h * w * BytesPerPixelForFormat(format);
}

int RoundUpToMultiple(int value, int multiple) {
    int64_t rounded = (static_cast<int64_t>(value) + multiple - 1) / multiple * multiple;
    return rounded > INT_MAX ? INT_MAX : static_cast<int>(rounded);
}

}  // namespace

bool IsValidTextureFormat(int format) {
    return (format >= kTexFormatAlpha8 && format <= kTexFormatWiiCMPR) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatFlashATF_RGB_JPG);
}

bool IsCompressedTextureFormat(int format) {
    return (format >= kTexFormatDXT1 && format <= kTexFormatWiiCMPR) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) ||
           (format >= kTexFormatFlashATF_RGB_DXT1 && format <= kTexFormatFlashATF_RGB_JPG);
}

int BytesPerPixelForFormat(int format) {
    switch (format) {
        case kTexFormatAlpha8:
            return 1;
        case kTexFormatARGB4444:
        case kTexFormatRGB565:
        case kTexFormatAlphaLum16:
            return 2;
        case kTexFormatRGB24:
        case kTexFormatBGR24:
            return 3;
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatBGRA32:
            return 4;
        case kTexFormatARGBFloat:
            return 16;
        default:
            return 0;
    }
}

int RowBytesForFormat(int width, int format) { return width * BytesPerPixelForFormat(format); }

int GetTextureFormatBlockSize(int format) {
    switch (format) {
        case kTexFormatDXT1:
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatWiiCMPR:
        case kTexFormatETC_RGB4:
        case kTexFormatATC_RGB4:
        case kTexFormatATC_RGBA8:
            return 4;
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            return 16;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return 8;
        default:
            return 1;
    }
}

void AlignTextureSizeToBlock(int format, int& width, int& height) {
    if (!IsTiledFormat(format)) {
        return;
    }
    const TiledFormat& tiled = kTiledFormats[format - kTexFormatWiiI4];
    width = RoundUpToMultiple(width, tiled.tileWidth);
    height = RoundUpToMultiple(height, tiled.tileHeight);
}

int GetTiledFormatBitsPerPixel(int format) {
    return IsTiledFormat(format) ? kTiledFormats[format - kTexFormatWiiI4].bitsPerPixel : 0;
}

int CalculateImageSize(int width, int height, int format) {
    if (!IsValidTextureFormat(format) || width < 0 || height < 0) {
        return 0;
    }
    int64_t size = ImageSize64(width, height, format);
    return size > INT_MAX ? 0 : static_cast<int>(size);
}

int CalculateImageMipMapSize(int width, int height, int format, int levels) {
    if (width <= 0 || height <= 0 || !IsValidTextureFormat(format)) {
        return 0;
    }
    int64_t total = 0;
    for (int level = 0; level < levels; ++level) {
        int shift = std::min(level, 31);
        total += ImageSize64(std::max(1, width >> shift), std::max(1, height >> shift), format);
        if (total > INT_MAX) {
            return 0;
        }
    }
    return static_cast<int>(total);
}

int CalculateMipMapCount3D(int width, int height, int depth) {
    unsigned largest = static_cast<unsigned>(std::max(std::max(width, height), std::max(depth, 0)));
    int count = 0;
    while (largest != 0) {
        ++count;
        largest >>= 1;
    }
    return count;
}

int CalculateImageSizeWithMips(int width, int height, int format) {
    return CalculateImageMipMapSize(width, height, format, CalculateMipMapCount3D(width, height, 1));
}

bool IsDepthRenderTextureFormat(int renderTextureFormat) { return renderTextureFormat == 1 || renderTextureFormat == 3; }

const char* GetTextureFormatString(int format) {
    static const char* const kNames[kTexFormatCount] = {
        "Unsupported",
        "Alpha 8",
        "RGBA 16 bit",
        "RGB 24 bit",
        "RGBA 32 bit",
        "ARGB 32 bit",
        "ARGB float",
        "RGB 16 bit",
        "BGR 24 bit",
        "Alpha 16 bit",
        "RGB Compressed DXT1",
        "RGBA Compressed DXT3",
        "RGBA Compressed DXT5",
        "Wii I4",
        "Wii I8",
        "Wii IA4",
        "Wii IA8",
        "Wii RGB565",
        "Wii RGB5A3",
        "Wii RGBA8",
        "Wii CMPR",
        "Unsupported",
        "Unsupported",
        "Unsupported",
        "Unsupported",
        "Unsupported",
        "Unsupported",
        "Unsupported",
        "Unsupported",
        "Unsupported",
        "RGB Compressed PVRTC 2 bits",
        "RGBA Compressed PVRTC 2 bits",
        "RGB Compressed PVRTC 4 bits",
        "RGBA Compressed PVRTC 4 bits",
        "RGB Compressed ETC 4 bits",
        "RGB Compressed ATC 4 bits",
        "RGBA Compressed ATC 8 bits",
        "BGRA 32 bit",
        "RGB Compressed DXT1",
        "RGBA JPG Compressed",
        "RGB JPG Compressed",
    };
    return format >= 0 && format < kTexFormatCount ? kNames[format] : "Unsupported";
}

const char* GetTextureColorSpaceString(int colorSpace) {
    switch (colorSpace) {
        case kTexColorSpaceLinear:
            return "Linear";
        case kTexColorSpaceSRGB:
            return "sRGB";
        case kTexColorSpaceSRGBXenon:
            return "sRGB (Xenon)";
        default:
            return "Unsupported";
    }
}
