/*
 * Converts rectangles of pixels between surfaces whose formats are described by channel masks. The
 * public calls first reject unusable surfaces, then work out a rectangle or sampling grid for the
 * helpers, which go through ReadPixel to four floats and through WritePixel back to bytes. Rows of
 * equal format skip the floats and are copied as bytes. No state is kept between calls.
 */
#include "Runtime/Graphics/ImagingKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace ImagingKit {

namespace {

// The mask is not zero. One instruction: every channel of every pixel read or written asks.
int LowestBit(uint32_t mask) { return __builtin_ctz(mask); }

// Builds the little-endian word byte by byte, so the host's byte order and the pixel's alignment
// don't matter. At most four bytes fit the word.
uint32_t LoadWord(const uint8_t* pixel, int bytes) {
    uint32_t word = 0;
    for (int i = 0; i < bytes; ++i) {
        word |= static_cast<uint32_t>(pixel[i]) << (8 * i);
    }
    return word;
}

void StoreWord(uint32_t word, int bytes, uint8_t* pixel) {
    for (int i = 0; i < bytes; ++i) {
        pixel[i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

// Turns a float format's one-bit code into the index of its float: 4 gives slot 2. A code of 0,
// for a missing channel, gives -1.
int SlotOf(uint32_t code) {
    for (int slot = 0; slot < 4; ++slot) {
        if (code == (1u << slot)) {
            return slot;
        }
    }
    return -1;
}

bool Usable(const Surface& surface) {
    return surface.data != nullptr && surface.format.IsValid() && surface.width > 0 && surface.height > 0;
}

int BytesPerPixel(const Surface& surface) { return surface.format.bitsPerPixel / 8; }

uint8_t* PixelAt(const Surface& surface, int x, int y) {
    // Rows start pitch bytes apart, so they may be padded: with a pitch of 16 and 4-byte pixels,
    // pixel (3, 2) lies at byte 2 * 16 + 3 * 4 = 44. The size_t casts keep large offsets from
    // overflowing int.
    return surface.data + static_cast<size_t>(y) * surface.pitch + static_cast<size_t>(x) * BytesPerPixel(surface);
}

bool SameFormat(const PixelFormat& a, const PixelFormat& b) {
    return a.type == b.type && a.bitsPerPixel == b.bitsPerPixel && std::memcmp(a.masks, b.masks, sizeof(a.masks)) == 0;
}

// Callers must pass a rectangle that lies inside both surfaces, as Copy and CopyAt do by clipping.
void ConvertRect(const Surface& destination, int dx, int dy, const Surface& source, int sx, int sy, int width,
                 int height) {
    bool same = SameFormat(destination.format, source.format);
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = PixelAt(source, sx, sy + y);
        uint8_t* to = PixelAt(destination, dx, dy + y);
        if (same) {
            std::memmove(to, from, static_cast<size_t>(width) * BytesPerPixel(source));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            float rgba[4];
            ReadPixel(source.format, from + x * BytesPerPixel(source), rgba);
            WritePixel(destination.format, rgba, to + x * BytesPerPixel(destination));
        }
    }
}

void ScaleNearest(const Surface& destination, const Surface& source) {
    for (int y = 0; y < destination.height; ++y) {
        // Rounds down, so the last index stays below the source size: row 3 of 4 taken from 8 rows
        // reads row 6. The product is formed in 64 bits so that it can't overflow.
        int sy = static_cast<int>(static_cast<int64_t>(y) * source.height / destination.height);
        for (int x = 0; x < destination.width; ++x) {
            int sx = static_cast<int>(static_cast<int64_t>(x) * source.width / destination.width);
            float rgba[4];
            ReadPixel(source.format, PixelAt(source, sx, sy), rgba);
            WritePixel(destination.format, rgba, PixelAt(destination, x, y));
        }
    }
}

// Source position of a destination pixel's centre, as a lower sample and a weight.
void SamplePosition(int d, int destinationSize, int sourceSize, int& lower, int& upper, float& weight) {
    // Pixel centres are matched, not corners. From 2 to 4 pixels, d = 1 gives 1.5 * 2 / 4 - 0.5 =
    // 0.25: samples 0 and 1, weight 0.25. The clamp turns -0.25 at d = 0 into 0, and at the far
    // edge makes both samples the last pixel with weight 0.
    float s = (d + 0.5f) * sourceSize / destinationSize - 0.5f;
    s = std::max(0.0f, std::min(s, static_cast<float>(sourceSize - 1)));
    lower = static_cast<int>(std::floor(s));
    upper = std::min(lower + 1, sourceSize - 1);
    weight = s - lower;
}

void ScaleBilinear(const Surface& destination, const Surface& source) {
    for (int y = 0; y < destination.height; ++y) {
        int y0, y1;
        float fy;
        SamplePosition(y, destination.height, source.height, y0, y1, fy);
        for (int x = 0; x < destination.width; ++x) {
            int x0, x1;
            float fx;
            SamplePosition(x, destination.width, source.width, x0, x1, fx);
            float p00[4], p10[4], p01[4], p11[4], mixed[4];
            ReadPixel(source.format, PixelAt(source, x0, y0), p00);
            ReadPixel(source.format, PixelAt(source, x1, y0), p10);
            ReadPixel(source.format, PixelAt(source, x0, y1), p01);
            ReadPixel(source.format, PixelAt(source, x1, y1), p11);
            for (int c = 0; c < 4; ++c) {
                float top = p00[c] + (p10[c] - p00[c]) * fx;
                float bottom = p01[c] + (p11[c] - p01[c]) * fx;
                mixed[c] = top + (bottom - top) * fy;
            }
            WritePixel(destination.format, mixed, PixelAt(destination, x, y));
        }
    }
}

}  // namespace

void ReadPixel(const PixelFormat& format, const uint8_t* pixel, float rgba[4]) {
    if (format.type == kPixelFloat) {
        for (int c = 0; c < 4; ++c) {
            int slot = SlotOf(format.masks[c]);
            // Stays 1 for a channel without a slot. The float is read with memcpy because the
            // pixel need not be float-aligned.
            float value = 1.0f;
            if (slot >= 0) {
                std::memcpy(&value, pixel + 4 * slot, sizeof(float));
            }
            rgba[c] = value;
        }
        return;
    }
    uint32_t word = LoadWord(pixel, format.bitsPerPixel / 8);
    for (int c = 0; c < 4; ++c) {
        uint32_t mask = format.masks[c];
        if (mask == 0) {
            rgba[c] = 1.0f;
            continue;
        }
        int shift = LowestBit(mask);
        // Divides by the field's largest value, so a full field reads exactly 1: mask 0x07E0 has
        // shift 5 and maximum 63.
        rgba[c] = static_cast<float>((word & mask) >> shift) / static_cast<float>(mask >> shift);
    }
}

void WritePixel(const PixelFormat& format, const float rgba[4], uint8_t* pixel) {
    if (format.type == kPixelFloat) {
        for (int c = 0; c < 4; ++c) {
            int slot = SlotOf(format.masks[c]);
            if (slot >= 0) {
                std::memcpy(pixel + 4 * slot, &rgba[c], sizeof(float));
            }
        }
        return;
    }
    uint32_t word = 0;
    for (int c = 0; c < 4; ++c) {
        uint32_t mask = format.masks[c];
        if (mask == 0) {
            continue;
        }
        int shift = LowestBit(mask);
        // Clamped first, since a value outside [0, 1] has no place in the field's bits. Adding 0.5
        // then rounds to nearest: 0.5 in a 5-bit field is 15.5 + 0.5 = 16.
        float value = std::max(0.0f, std::min(rgba[c], 1.0f));
        uint32_t maximum = mask >> shift;
        word |= (static_cast<uint32_t>(value * maximum + 0.5f) << shift) & mask;
    }
    StoreWord(word, format.bitsPerPixel / 8, pixel);
}

bool Copy(const Surface& destination, const Surface& source) {
    if (!Usable(destination) || !Usable(source)) {
        return false;
    }
    ConvertRect(destination, 0, 0, source, 0, 0, std::min(destination.width, source.width),
                std::min(destination.height, source.height));
    return true;
}

bool Scale(const Surface& destination, const Surface& source, ScaleFilter filter) {
    if (!Usable(destination) || !Usable(source)) {
        return false;
    }
    if (destination.width == source.width && destination.height == source.height) {
        return Copy(destination, source);
    }
    if (filter == kFilterNearest) {
        ScaleNearest(destination, source);
    } else {
        ScaleBilinear(destination, source);
    }
    return true;
}

bool CopyAt(const Surface& destination, int x, int y, const Surface& source) {
    if (!Usable(destination) || !Usable(source)) {
        return false;
    }
    int left = std::max(0, x);
    int bottom = std::max(0, y);
    // The sum is taken in 64 bits since x plus the width may exceed int. With x = -2, a source 10
    // wide and a destination 5 wide, left is 0 and right 5, and reading starts at source column 0
    // - (-2) = 2.
    int right = static_cast<int>(std::min<int64_t>(destination.width, static_cast<int64_t>(x) + source.width));
    int top = static_cast<int>(std::min<int64_t>(destination.height, static_cast<int64_t>(y) + source.height));
    // A source wholly outside the destination counts as success and writes nothing.
    if (right <= left || top <= bottom) {
        return true;
    }
    ConvertRect(destination, left, bottom, source, left - x, bottom - y, right - left, top - bottom);
    return true;
}

bool FlipVertically(const Surface& surface) {
    if (!Usable(surface)) {
        return false;
    }
    size_t rowBytes = static_cast<size_t>(surface.width) * BytesPerPixel(surface);
    std::vector<uint8_t> swap(rowBytes);
    // Stops at the middle: of 5 rows, 0 and 4 then 1 and 3 swap, and row 2 stays. Only pixel bytes
    // move, not the padding after them.
    for (int y = 0; y < surface.height / 2; ++y) {
        uint8_t* lower = PixelAt(surface, 0, y);
        uint8_t* upper = PixelAt(surface, 0, surface.height - 1 - y);
        std::memcpy(swap.data(), lower, rowBytes);
        std::memcpy(lower, upper, rowBytes);
        std::memcpy(upper, swap.data(), rowBytes);
    }
    return true;
}

}  // namespace ImagingKit
