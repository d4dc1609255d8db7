/*
 * Pins down the arithmetic and lookups that depend on a texture format code: validity, byte sizes,
 * mip chains, block and tile alignment, and names. Expected values are written out or computed
 * independently in the test. Inputs with no meaningful size, such as unknown codes, negative sides
 * or totals too large for an int, are expected to give 0.
 */
#include "Runtime/Graphics/TextureFormat.h"

#include <gtest/gtest.h>

#include <climits>

TEST(TextureFormatTest, CompressedFormatsOverEveryCode) {
    // Codes 21 to 29 are a gap that is neither valid nor compressed, and 37 is the one code from
    // 30 up that is valid without being compressed.
    for (int format = 0; format <= 40; ++format) {
        bool compressed = (format >= 10 && format <= 20) || (format >= 30 && format <= 36) ||
                          (format >= 38 && format <= 40);
        EXPECT_EQ(compressed, IsCompressedTextureFormat(format)) << format;
        bool valid = (format >= 1 && format <= 20) || (format >= 30 && format <= 40);
        EXPECT_EQ(valid, IsValidTextureFormat(format)) << format;
    }
    EXPECT_FALSE(IsCompressedTextureFormat(-1));
    EXPECT_FALSE(IsCompressedTextureFormat(41));
    EXPECT_FALSE(IsValidTextureFormat(41));
}

TEST(TextureFormatTest, ImageSizesPerFormat) {
    // Block formats round each side up: 5 x 5 in DXT3 is 2 x 2 blocks of 16 bytes, 64 in all. The
    // Wii formats round up to whole tiles, so 3 x 5 in WiiI8 counts as 8 x 8 pixels. The PVRTC
    // formats have a floor of 32 bytes even for one pixel. The Flash formats have no size that
    // follows from width and height, so they give 0.
    struct Case {
        int width;
        int height;
        int format;
        int bytes;
    } cases[] = {
        {3, 5, kTexFormatAlpha8, 15},       {3, 5, kTexFormatARGB4444, 30},   {3, 5, kTexFormatRGB24, 45},
        {3, 5, kTexFormatRGBA32, 60},       {3, 5, kTexFormatARGB32, 60},     {3, 5, kTexFormatARGBFloat, 240},
        {3, 5, kTexFormatRGB565, 30},       {3, 5, kTexFormatBGR24, 45},      {3, 5, kTexFormatAlphaLum16, 30},
        {3, 5, kTexFormatBGRA32, 60},       {1, 1, kTexFormatDXT1, 8},        {5, 5, kTexFormatDXT3, 64},
        {5, 5, kTexFormatDXT5, 64},         {8, 8, kTexFormatDXT1, 32},       {3, 5, kTexFormatWiiI4, 32},
        {3, 5, kTexFormatWiiI8, 64},        {9, 1, kTexFormatWiiIA4, 64},     {3, 5, kTexFormatWiiIA8, 64},
        {3, 5, kTexFormatWiiRGB565, 64},    {4, 4, kTexFormatWiiRGB5A3, 32},  {3, 5, kTexFormatWiiRGBA8, 128},
        {3, 5, kTexFormatWiiCMPR, 32},      {1, 1, kTexFormatPVRTC_RGB2, 32}, {32, 8, kTexFormatPVRTC_RGBA2, 64},
        {1, 1, kTexFormatPVRTC_RGB4, 32},   {16, 8, kTexFormatPVRTC_RGBA4, 64}, {2, 2, kTexFormatETC_RGB4, 8},
        {8, 4, kTexFormatETC_RGB4, 16},     {1, 1, kTexFormatATC_RGB4, 8},    {5, 5, kTexFormatATC_RGBA8, 64},
        {64, 64, kTexFormatFlashATF_RGB_DXT1, 0}, {64, 64, kTexFormatFlashATF_RGBA_JPG, 0},
        {64, 64, kTexFormatFlashATF_RGB_JPG, 0},  {4, 4, 0, 0},               {4, 4, 25, 0},
        {-4, 4, kTexFormatRGBA32, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, CalculateImageSize(c.width, c.height, c.format))
            << c.width << "x" << c.height << " format " << c.format;
    }
}

TEST(TextureFormatTest, SizesAnIntCannotCountAreZero) {
    EXPECT_EQ(0, CalculateImageSize(65536, 65536, kTexFormatARGBFloat));
    EXPECT_EQ(0, CalculateImageSize(INT_MAX, INT_MAX, kTexFormatWiiRGBA8));
    // The first level alone is 32768 * 16384 * 4 = 2^31 bytes, one more than an int can hold.
    EXPECT_EQ(0, CalculateImageMipMapSize(32768, 16384, kTexFormatRGBA32, 16));
    // The largest multiple of four that fits, 2147483644, must still be counted exactly.
    EXPECT_EQ(INT_MAX / 4 * 4, CalculateImageSize(INT_MAX / 4, 1, kTexFormatRGBA32));
}

TEST(TextureFormatTest, MipChains) {
    // Widths go 4, 2, 1 while the height stays at 1 instead of reaching 0.
    EXPECT_EQ(16 + 8 + 4, CalculateImageMipMapSize(4, 1, kTexFormatRGBA32, 3));
    EXPECT_EQ(0, CalculateImageMipMapSize(0, 4, kTexFormatRGBA32, 3));
    // 256 is 2^8, which gives nine levels down to 1. The longest side decides, as the next line
    // shows with 256 as the height.
    EXPECT_EQ(9, CalculateMipMapCount3D(256, 256, 1));
    EXPECT_EQ(9, CalculateMipMapCount3D(1, 256, 3));
    EXPECT_EQ(0, CalculateMipMapCount3D(0, 0, 0));
    // Adds up the levels one by one, at four bytes per pixel, as an independent check on the
    // library's total.
    int expected = 0;
    for (int size = 256; size >= 1; size /= 2) {
        expected += size * size * 4;
    }
    EXPECT_EQ(expected, CalculateImageSizeWithMips(256, 256, kTexFormatRGBA32));
    // Every level of a block format is at least one block.
    EXPECT_EQ(8 * 3, CalculateImageMipMapSize(4, 4, kTexFormatDXT1, 3));
}

TEST(TextureFormatTest, PixelsRowsBlocksAndTiles) {
    EXPECT_EQ(4, BytesPerPixelForFormat(kTexFormatBGRA32));
    EXPECT_EQ(0, BytesPerPixelForFormat(kTexFormatDXT5));
    EXPECT_EQ(30, RowBytesForFormat(10, kTexFormatRGB24));
    // Tiled formats such as WiiI8 report block size 1 here, although aligning a size below still
    // rounds it to whole tiles.
    struct Block {
        int format;
        int size;
    } blocks[] = {{kTexFormatRGBA32, 1}, {kTexFormatDXT1, 4},       {kTexFormatWiiI8, 1},
                  {kTexFormatWiiCMPR, 4}, {kTexFormatPVRTC_RGB2, 16}, {kTexFormatPVRTC_RGBA4, 8},
                  {kTexFormatETC_RGB4, 4}, {kTexFormatATC_RGBA8, 4},  {kTexFormatFlashATF_RGB_JPG, 1}};
    for (const Block& block : blocks) {
        EXPECT_EQ(block.size, GetTextureFormatBlockSize(block.format)) << block.format;
    }
    int width = 9;
    int height = 5;
    // Both sides are changed in place, 9 to 16 and 5 to 8, so they have to be set again before the
    // next call. A format without blocks leaves them as they are.
    AlignTextureSizeToBlock(kTexFormatWiiI8, width, height);
    EXPECT_EQ(16, width);
    EXPECT_EQ(8, height);
    width = 9;
    height = 5;
    AlignTextureSizeToBlock(kTexFormatRGBA32, width, height);
    EXPECT_EQ(9, width);
    EXPECT_EQ(32, GetTiledFormatBitsPerPixel(kTexFormatWiiRGBA8));
    EXPECT_EQ(0, GetTiledFormatBitsPerPixel(kTexFormatRGBA32));
}

TEST(TextureFormatTest, NamesAndDepthFormats) {
    // Plain numbers are used so that each name is tied to its code. Code 25 lies in the gap and 41
    // just past the end; both get the fallback text.
    EXPECT_STREQ("RGBA 16 bit", GetTextureFormatString(2));
    EXPECT_STREQ("RGB Compressed DXT1", GetTextureFormatString(38));
    EXPECT_STREQ("RGB JPG Compressed", GetTextureFormatString(40));
    EXPECT_STREQ("Unsupported", GetTextureFormatString(25));
    EXPECT_STREQ("Unsupported", GetTextureFormatString(41));
    EXPECT_STREQ("sRGB (Xenon)", GetTextureColorSpaceString(2));
    EXPECT_STREQ("Unsupported", GetTextureColorSpaceString(3));
    // Of the codes 0 to 10, only 1 and 3 count as depth formats.
    for (int format = 0; format <= 10; ++format) {
        EXPECT_EQ(format == 1 || format == 3, IsDepthRenderTextureFormat(format)) << format;
    }
}
