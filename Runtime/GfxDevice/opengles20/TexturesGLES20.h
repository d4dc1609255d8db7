#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

class GfxDevice;
class Image;
class ImageView;

// The GL side of texture uploads and read-back on OpenGL ES 2.0; formats the GPU cannot
// take are converted or decompressed on the way.
struct TextureFormatGLES20 {
    int internalFormat;
    int format;
    int type;
    int fallback;
};

// The upload row of a texture format (every unknown code gets the empty row).
const TextureFormatGLES20& GetTextureFormatGLES20(int format);
// Bytes that glCompressedTexImage2D takes for one level.
int CompressedImageSizeGLES20(int format, int width, int height);

void UploadTexture2DGLES20(GfxDevice& device, TextureID texture, int dimension, const uint8_t* data, int width,
                           int height, int format, int mipCount, int mipsToSkip);
void UpdateTextureRegionGLES20(GfxDevice& device, TextureID texture, const uint8_t* data, int mipLevel, int x, int y,
                               int width, int height, int format);
void UploadCubemapGLES20(GfxDevice& device, TextureID texture, const uint8_t* faceData, int faceDataSize,
                         int faceSize, int format, int mipCount);
bool ReadTargetIntoImageGLES20(const ImageView& image, int left, int bottom, int width, int height, int destX, int destY);
void CopyTargetToTextureGLES20(GfxDevice& device, TextureID texture, int x, int y, int width, int height);
