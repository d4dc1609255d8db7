#pragma once

// Texture pixel formats as stored in files and handed to the device. Codes 1-20 and 30-40
// are valid; 38-40 are valid but have no storage size.
enum TextureFormat {
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatAlphaLum16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatWiiI4 = 13,
    kTexFormatWiiI8 = 14,
    kTexFormatWiiIA4 = 15,
    kTexFormatWiiIA8 = 16,
    kTexFormatWiiRGB565 = 17,
    kTexFormatWiiRGB5A3 = 18,
    kTexFormatWiiRGBA8 = 19,
    kTexFormatWiiCMPR = 20,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatBGRA32 = 37,
    kTexFormatFlashATF_RGB_DXT1 = 38,
    kTexFormatFlashATF_RGBA_JPG = 39,
    kTexFormatFlashATF_RGB_JPG = 40,
    kTexFormatCount = 41
};

// Colour space of texture data.
enum TextureColorSpace { kTexColorSpaceLinear = 0, kTexColorSpaceSRGB = 1, kTexColorSpaceSRGBXenon = 2 };

// Texture dimensions; texture environments also use none and any.
enum TextureDimension { kTexDimNone = 0, kTexDim2D = 2, kTexDim3D = 3, kTexDimCUBE = 4, kTexDimAny = 5 };

bool IsValidTextureFormat(int format);
bool IsCompressedTextureFormat(int format);
// 0 for compressed and invalid formats.
int BytesPerPixelForFormat(int format);
int RowBytesForFormat(int width, int format);
// The granularity in pixels that decompression to 32-bit colours needs.
int GetTextureFormatBlockSize(int format);
// Tiled formats 13-20 round each side up to their tile; other formats keep the size.
void AlignTextureSizeToBlock(int format, int& width, int& height);
int GetTiledFormatBitsPerPixel(int format);
// Bytes of one image; 0 for invalid formats, negative sizes, and sizes beyond what an int
// can count (so that no caller allocates a wrapped-around size).
int CalculateImageSize(int width, int height, int format);
int CalculateImageMipMapSize(int width, int height, int format, int levels);
int CalculateMipMapCount3D(int width, int height, int depth);
int CalculateImageSizeWithMips(int width, int height, int format);
// Render-texture formats 1 and 3 hold depth.
bool IsDepthRenderTextureFormat(int renderTextureFormat);

const char* GetTextureFormatString(int format);
const char* GetTextureColorSpaceString(int colorSpace);
