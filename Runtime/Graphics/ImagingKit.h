#pragma once

#include <cstdint>

// The player's small imaging kit: pixel-format descriptions, conversion between them, and
// copying with nearest or bilinear scaling, at a position, or flipped vertically.
namespace ImagingKit {

enum PixelType { kPixelNone, kPixelUnsigned, kPixelIntensityAlpha, kPixelFloat };

struct PixelFormat {
    PixelType type;
    int bitsPerPixel;
    // Red, green, blue, alpha. Integer types: bit masks of a little-endian word (0 for a
    // missing channel). Float type: 1 << slot of the channel's float.
    uint32_t masks[4];

    bool IsValid() const { return type != kPixelNone && bitsPerPixel > 0; }
};

struct Surface {
    int width;
    int height;
    int pitch;
    PixelFormat format;
    uint8_t* data;
};

enum ScaleFilter { kFilterNearest, kFilterBilinear };

// Channels as floats in [0, 1]; a missing colour channel reads 1, a missing alpha 1.
void ReadPixel(const PixelFormat& format, const uint8_t* pixel, float rgba[4]);
void WritePixel(const PixelFormat& format, const float rgba[4], uint8_t* pixel);

// Each returns false and writes nothing when a surface has no data or no valid format.
// Converts the overlapping rectangle, without scaling.
bool Copy(const Surface& destination, const Surface& source);
// Converts the source scaled to the destination's size.
bool Scale(const Surface& destination, const Surface& source, ScaleFilter filter);
// Converts the source with its origin at (x, y) of the destination, clipped.
bool CopyAt(const Surface& destination, int x, int y, const Surface& source);
bool FlipVertically(const Surface& surface);

}  // namespace ImagingKit
