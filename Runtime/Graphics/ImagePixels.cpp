/*
 * Reads and writes pixels of raw image data as colours: single pixels, rectangles and bilinear
 * samples. A read checks the rectangle or wraps the coordinates, then takes one of two paths:
 * byte-per-channel formats are fetched by address, DXT formats are decoded in 4 x 4 blocks first.
 * Writing covers fewer formats than reading and no compressed ones. Rows are taken to follow each
 * other without padding, so callers pass a width and no row stride. No state is kept between
 * calls; bad rectangles and formats are reported through ReportImageError.
 */
#include "Runtime/Graphics/ImagePixels.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char kReadFormatMessage[] =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
const char kWriteFormatMessage[] = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
const int kStackStripBytes = 2000;

// The image operations report as one unit, whichever file holds them.
void ReportImageError(const char* message) {
    LogDebugMessage(message, 0, "Runtime/Graphics/Image", __LINE__, kError);
}

// Relies on the DXT formats having neighbouring values; DecodeDXTBlocks treats whatever in this
// range is neither DXT1 nor DXT3 as DXT5.
bool IsDXTFormat(int format) { return format >= kTexFormatDXT1 && format <= kTexFormatDXT5; }

bool IsByteReadableFormat(int format) {
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatBGRA32;
}

// Expects a format that passed IsByteReadableFormat: the default branch stands for BGRA32 and
// would misread others. Alpha8 holds no colour and reads as white with that alpha.
ColorRGBAByte ReadByteColor(int format, const uint8_t* p) {
    switch (format) {
        case kTexFormatAlpha8:
            return ColorRGBAByte(255, 255, 255, p[0]);
        case kTexFormatRGB24:
            return ColorRGBAByte(p[0], p[1], p[2], 255);
        case kTexFormatRGBA32:
            return ColorRGBAByte(p[0], p[1], p[2], p[3]);
        case kTexFormatARGB32:
            return ColorRGBAByte(p[1], p[2], p[3], p[0]);
        default:
            return ColorRGBAByte(p[2], p[1], p[0], p[3]);
    }
}

const uint8_t* PixelAddress(const uint8_t* data, int width, int format, int x, int y) {
    return data + (static_cast<size_t>(y) * width + x) * BytesPerPixelForFormat(format);
}

void DecodeDXTBlocks(int format, int across, int destinationWidth, const uint8_t* source, uint32_t* destination) {
    if (format == kTexFormatDXT1) {
        DecompressDXT1Blocks(across, 1, destinationWidth, source, destination);
    } else if (format == kTexFormatDXT3) {
        DecompressDXT3Blocks(across, 1, destinationWidth, source, destination);
    } else {
        DecompressDXT5Blocks(across, 1, destinationWidth, source, destination);
    }
}

int DXTBlockBytes(int format) { return format == kTexFormatDXT1 ? 8 : 16; }

// Decodes a whole block for one pixel, which has to lie inside the image. With width 10 there are
// 3 blocks across, so x = 5, y = 6 is in block 1 + 3 * 1 = 4, at entry 2 * 4 + 1 = 9.
ColorRGBAByte DXTPixel(const uint8_t* data, int width, int format, int x, int y) {
    int blocksAcross = (width + 3) / 4;
    size_t block = static_cast<size_t>(x / 4) + static_cast<size_t>(blocksAcross) * (y / 4);
    uint32_t decoded[16];
    DecodeDXTBlocks(format, 1, 4, data + block * DXTBlockBytes(format), decoded);
    ColorRGBAByte color;
    color.SetUInt32(decoded[(y % 4) * 4 + x % 4]);
    return color;
}

// Reads a rectangle inside the image in 4-row strips of whole blocks.
void ReadDXTRect(const uint8_t* data, int width, int format, int x, int y, int blockWidth, int blockHeight,
                 ColorRGBAFloat* colors) {
    // Widened to block borders: x = 5 with blockWidth 6 covers columns 5 to 10, so left is 4,
    // right 12 and the strip 8 columns wide. right can pass the image width but not the last
    // block, which is stored whole.
    int left = x & ~3;
    int right = (x + blockWidth + 3) & ~3;
    int stripWidth = right - left;
    size_t stripBytes = static_cast<size_t>(stripWidth) * 4 * 4;
    uint32_t stackStrip[kStackStripBytes / 4];
    uint32_t* strip = stackStrip;
    if (stripBytes > sizeof(stackStrip)) {
        strip = static_cast<uint32_t*>(AllocateMemory(stripBytes, 16, kMemTextureTemp, 0, __FILE__, __LINE__));
    }
    size_t blockRowBytes = static_cast<size_t>((width + 3) / 4) * DXTBlockBytes(format);
    int decodedRow = -1;
    for (int row = 0; row < blockHeight; ++row) {
        int imageRow = y + row;
        // One decode serves all rows of a block row. For y = 6 and 5 rows, row 6 decodes block row
        // 1, row 8 decodes block row 2, and the others reuse the strip.
        if (imageRow / 4 != decodedRow) {
            decodedRow = imageRow / 4;
            const uint8_t* source = data + decodedRow * blockRowBytes + (left / 4) * DXTBlockBytes(format);
            DecodeDXTBlocks(format, stripWidth / 4, stripWidth, source, strip);
        }
        const uint32_t* line = strip + (imageRow % 4) * stripWidth + (x - left);
        for (int column = 0; column < blockWidth; ++column) {
            ColorRGBAByte color;
            color.SetUInt32(line[column]);
            colors[row * blockWidth + column] = ColorRGBAFloat(color);
        }
    }
    if (strip != stackStrip) {
        FreeMemory(strip, kMemTextureTemp);
    }
}

// Later tests overwrite the message of earlier ones, so a rectangle wrong in both directions is
// reported once, for y.
void ReportOutOfBounds(int x, int y, int blockWidth, int blockHeight, int width, int height) {
    char message[128] = "";
    if (x < 0) {
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x);
    }
    if (y < 0) {
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y);
    }
    if (static_cast<int64_t>(x) + blockWidth > width) {
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth,
                      width);
    }
    if (static_cast<int64_t>(y) + blockHeight > height) {
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight,
                      height);
    }
    ReportImageError(message);
}

// The sums are formed in 64 bits, since x + blockWidth can exceed an int. Sizes are not tested for
// being positive; that is up to the caller.
bool RectInside(int x, int y, int blockWidth, int blockHeight, int width, int height) {
    return x >= 0 && y >= 0 && static_cast<int64_t>(x) + blockWidth <= width &&
           static_cast<int64_t>(y) + blockHeight <= height;
}

// Rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.5, cut to 255. Without the
// clamp, values outside 0 to 1 might not fit the byte.
uint8_t ChannelByte(float value) { return static_cast<uint8_t>(Clamp01(value) * 255.0f + 0.5f); }

}  // namespace

int WrapImageCoordinate(int coordinate, int size, ImageWrapMode wrapMode) {
    if (wrapMode == kImageWrapClamp) {
        if (size < 1) {
            return 0;
        }
        return coordinate < 0 ? 0 : (coordinate > size - 1 ? size - 1 : coordinate);
    }
    if (size == 0) {
        return 0;
    }
    int64_t c = coordinate;
    // Lifts a negative coordinate to zero or above by whole multiples of size, because % keeps the
    // sign. With size 4, -5 gains 4 * (1 + 1) = 8 and gives 3; -4 becomes 4, then 0.
    if (c < 0) {
        c += static_cast<int64_t>(size) * (1 - c / size);
    }
    return static_cast<int>(c % size);
}

bool IsWritablePixelFormat(int format) {
    return format == kTexFormatARGB32 || format == kTexFormatRGBA32 || format == kTexFormatRGB24 ||
           format == kTexFormatAlpha8;
}

void ReportUnwritablePixelFormat() { ReportImageError(kWriteFormatMessage); }

// An unsupported format leaves the pixel unchanged without a message, so test
// IsWritablePixelFormat first, as SetPixelsToData does. BGRA32 is such a format, although it can
// be read.
void WritePixelColor(int format, const ColorRGBAFloat& color, uint8_t* pixel) {
    switch (format) {
        case kTexFormatARGB32:
            pixel[0] = ChannelByte(color.a);
            pixel[1] = ChannelByte(color.r);
            pixel[2] = ChannelByte(color.g);
            pixel[3] = ChannelByte(color.b);
            break;
        case kTexFormatRGBA32:
            pixel[3] = ChannelByte(color.a);
            [[fallthrough]];
        case kTexFormatRGB24:
            pixel[0] = ChannelByte(color.r);
            pixel[1] = ChannelByte(color.g);
            pixel[2] = ChannelByte(color.b);
            break;
        case kTexFormatAlpha8:
            pixel[0] = ChannelByte(color.a);
            break;
        default:
            break;
    }
}

// Missing data gives opaque white silently; an unreadable format gives it with an error message.
ColorRGBAByte GetPixelFromData(const uint8_t* data, int width, int height, int format, ImageWrapMode wrapMode, int x,
                               int y) {
    if (!data || width <= 0 || height <= 0) {
        return ColorRGBAByte(255, 255, 255, 255);
    }
    if (x < 0 || x >= width || y < 0 || y >= height) {
        x = WrapImageCoordinate(x, width, wrapMode);
        y = WrapImageCoordinate(y, height, wrapMode);
    }
    if (IsByteReadableFormat(format)) {
        return ReadByteColor(format, PixelAddress(data, width, format, x, y));
    }
    if (IsDXTFormat(format)) {
        return DXTPixel(data, width, format, x, y);
    }
    ReportImageError(kReadFormatMessage);
    return ColorRGBAByte(255, 255, 255, 255);
}

ColorRGBAFloat GetPixelBilinearFromData(const uint8_t* data, int width, int height, int format,
                                        ImageWrapMode wrapMode, float u, float v) {
    if (!IsByteReadableFormat(format) && !IsDXTFormat(format)) {
        ReportImageError(kReadFormatMessage);
        return ColorRGBAFloat(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Texel i sits exactly at u = i / width, with no half-texel shift. With width 4, u = 0.375
    // gives x = 1.5, so columns 1 and 2 weigh half each. At u = 1 the left column is 4, which
    // wraps to 0 or clamps to 3.
    float x = u * width;
    float y = v * height;
    float fx0 = std::floor(x);
    float fy0 = std::floor(y);
    int ix = static_cast<int>(fx0);
    int iy = static_cast<int>(fy0);
    ColorRGBAFloat p[4];
    // Inside the image, one rectangle read decodes a block shared by all four pixels once, not
    // four times. At the edges the per-pixel path is needed, as GetPixelsFromData refuses
    // rectangles that stick out. Both fill p in the same order: row iy first, left before right.
    if (IsDXTFormat(format) && RectInside(ix, iy, 2, 2, width, height)) {
        GetPixelsFromData(data, width, height, format, ix, iy, 2, 2, p);
    } else {
        for (int k = 0; k < 4; ++k) {
            p[k] = ColorRGBAFloat(GetPixelFromData(data, width, height, format, wrapMode, ix + (k & 1), iy + k / 2));
        }
    }
    float fx = x - fx0;
    float fy = y - fy0;
    return Lerp(Lerp(p[0], p[1], fx), Lerp(p[2], p[3], fx), fy);
}

// colors needs room for blockWidth * blockHeight entries, row y first. The checks precede the
// first write, so false means colors is untouched.
bool GetPixelsFromData(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                       int blockHeight, ColorRGBAFloat* colors) {
    if (blockWidth <= 0 || blockHeight <= 0) {
        ReportImageError("Width and height must be positive");
        return false;
    }
    if (!RectInside(x, y, blockWidth, blockHeight, width, height)) {
        ReportOutOfBounds(x, y, blockWidth, blockHeight, width, height);
        return false;
    }
    if (IsDXTFormat(format)) {
        ReadDXTRect(data, width, format, x, y, blockWidth, blockHeight, colors);
        return true;
    }
    if (!IsByteReadableFormat(format)) {
        ReportImageError(kReadFormatMessage);
        return false;
    }
    for (int row = 0; row < blockHeight; ++row) {
        for (int column = 0; column < blockWidth; ++column) {
            const uint8_t* pixel = PixelAddress(data, width, format, x + column, y + row);
            colors[row * blockWidth + column] = ColorRGBAFloat(ReadByteColor(format, pixel));
        }
    }
    return true;
}

bool SetPixelsToData(uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                     int blockHeight, int colorCount, const ColorRGBAFloat* colors) {
    if (IsCompressedTextureFormat(format)) {
        ReportImageError(kWriteFormatMessage);
        return false;
    }
    if (blockWidth <= 0 || blockHeight <= 0) {
        ReportImageError("Width and height must be positive");
        return false;
    }
    // A 64-bit product, since 70000 * 70000 = 4,900,000,000 would overflow an int. colorCount may
    // be larger than the rectangle needs; the surplus is ignored.
    int64_t count = static_cast<int64_t>(blockWidth) * blockHeight;
    if (count > INT_MAX || count > colorCount) {
        ReportImageError("Array size must be at least width*height");
        return false;
    }
    if (!RectInside(x, y, blockWidth, blockHeight, width, height)) {
        ReportImageError("Texture rectangle is out of bounds");
        return false;
    }
    // Last of the checks, all of which precede the first write, so false means data is unchanged.
    if (!IsWritablePixelFormat(format)) {
        ReportImageError(kWriteFormatMessage);
        return false;
    }
    int pixelBytes = BytesPerPixelForFormat(format);
    for (int row = 0; row < blockHeight; ++row) {
        uint8_t* line = data + (static_cast<size_t>(y + row) * width + x) * pixelBytes;
        for (int column = 0; column < blockWidth; ++column) {
            WritePixelColor(format, colors[row * blockWidth + column], line + column * pixelBytes);
        }
    }
    return true;
}

// The sRGB curve: a straight line near black, then a power. Negative input gives 0, and 0.5 gives
// about 1.055 * 0.749 - 0.055 = 0.735.
float LinearToGammaSpace(float x) {
    if (x <= 0.0f) {
        return 0.0f;
    }
    if (x <= 0.0031308f) {
        return x * 12.92f;
    }
    if (x <= 1.0f) {
        return 1.055f * std::pow(x, 0.41666f) - 0.055f;
    }
    // Values above 1 are not clamped but follow the plain power: 2 gives about 1.335. Both
    // formulas yield 1 at x = 1, so the curve has no jump there.
    return std::pow(x, 0.41666f);
}
