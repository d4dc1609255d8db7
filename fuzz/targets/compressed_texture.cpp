// Compressed and console-tiled texture data as the texture code decodes it: the first
// four bytes pick a format and a size, the rest is the image, zero-padded to the size the
// format needs. Decoded, read back as pixel rectangles, converted into and out of the
// console formats, and flipped.

#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Graphics/PVRTCDecompression.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/WiiTextureCompression.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Four selector bytes choose a source format, a size and a console destination, and the remaining
// bytes become the image. DXT and PVRTC images are decoded first and then join the plain formats
// in the conversion to a console format. Console images take a separate path, being unpacked and
// flipped, and return before that conversion. SourceBytes ties the steps together, since every one
// of them reads the source buffer without being given its length.
const int kFormats[] = {kTexFormatDXT1,      kTexFormatDXT3,       kTexFormatDXT5,        kTexFormatPVRTC_RGB2,
                        kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4, kTexFormatWiiI4,
                        kTexFormatWiiI8,     kTexFormatWiiIA4,     kTexFormatWiiIA8,      kTexFormatWiiRGB565,
                        kTexFormatWiiRGB5A3, kTexFormatWiiRGBA8,   kTexFormatWiiCMPR,     kTexFormatAlpha8,
                        kTexFormatARGB4444,  kTexFormatRGB24,      kTexFormatRGBA32,      kTexFormatARGB32,
                        kTexFormatRGB565,    kTexFormatBGR24,      kTexFormatARGBFloat};

// The three range tests rely on each family's enumerators being consecutive.
bool IsDXT(int format) { return format >= kTexFormatDXT1 && format <= kTexFormatDXT5; }
bool IsPVRTC(int format) { return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4; }
bool IsWii(int format) { return format >= kTexFormatWiiI4 && format <= kTexFormatWiiCMPR; }

size_t SourceBytes(int format, int width, int height) {
    if (IsPVRTC(format)) {
        // Inside the PVRTC range, anything up to RGBA2 is a 2-bit format, so this comparison
        // yields the 2-bit flag.
        return PVRTCSourceBytes(width, height, format <= kTexFormatPVRTC_RGBA2);
    }
    if (IsWii(format)) {
        return CalculateWiiImageSize(format, width, height);
    }
    return CalculateImageSize(width, height, format);
}

void DecodeAndRead(int format, int width, int height, const uint8_t* source) {
    // Rounds the row width up to whole 4-pixel blocks: width 5 gives 8 / 4 * 4 = 8, and width 8
    // stays 8.
    int bufferWidth = (width + 3) / 4 * 4;
    std::vector<uint32_t> pixels(std::max(DXTBlockBufferPixels(width, height), width * height));
    DecompressCompressedTextureImage(format, width, height, source, bufferWidth, height, pixels.data());
    if (IsDXT(format)) {
        std::vector<ColorRGBAFloat> colors(static_cast<size_t>(width) * height);
        GetPixelsFromData(source, width, height, format, 0, 0, width, height, colors.data());
        // The coordinate -0.3 lies outside 0 to 1, so the repeat wrap mode has to bring it back
        // into the image.
        GetPixelBilinearFromData(source, width, height, format, kImageWrapRepeat, 0.7f, -0.3f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    int format = kFormats[data[0] % (sizeof(kFormats) / sizeof(kFormats[0]))];
    // Sizes run from 1 to 64 and need not be powers of two: byte 63 gives 64, byte 64 gives 1.
    int width = 1 + data[1] % 64;
    int height = 1 + data[2] % 64;
    int destination = kTexFormatWiiI4 + data[3] % 8;
    std::vector<uint8_t> source(data + 4, data + size);
    // Only ever grows the buffer: short input is padded with zeros, and longer input keeps its
    // extra bytes.
    source.resize(std::max(source.size(), SourceBytes(format, width, height)), 0);

    if (IsDXT(format) || IsPVRTC(format)) {
        DecodeAndRead(format, width, height, source.data());
    }
    if (IsWii(format)) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        UnpackWiiImage(format, width, height, source.data(), pixels.data(), width);
        std::vector<uint8_t> flipped(CalculateWiiImageSize(format, width, height));
        FlipWiiImageVertically(source.data(), format, width, height, flipped.data());
        return 0;
    }
    std::vector<uint8_t> packed(CalculateWiiImageSize(destination, width, height));
    ConvertTextureFormatWii(format, width, height, source.data(), destination, packed.data());
    return 0;
}
