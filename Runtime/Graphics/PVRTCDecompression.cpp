/*
 * Decodes PVRTC images to 8-bit RGBA. For each pixel the four blocks whose centres surround it are
 * found by twiddled address and unpacked into colours and a modulation area. Colours A and B are
 * each interpolated between the four blocks, then blended by the pixel's modulation weight.
 * Unpacked blocks are kept while successive pixels share them. Images below the minimum grid go
 * through a larger temporary one.
 */
#include "Runtime/Graphics/PVRTCDecompression.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const int kBlockHeight = 4;
// Share of colour B in eighths: value 1 mixes 5/8 of A with 3/8 of B.
const int kStandardWeights[4] = {0, 3, 5, 8};
// Values 1 and 2 both mix half and half; 2 also makes the pixel transparent, see ModulationWeight.
const int kPunchThroughWeights[4] = {0, 4, 4, 8};

struct Block {
    uint32_t modulation;
    uint32_t colors;
};

// Sides that are not powers of two twiddle past the grid; such addresses wrap into it so
// that no read leaves the image.
Block ReadBlock(const uint8_t* source, uint32_t index, uint32_t blockCount) {
    const uint8_t* bytes = source + static_cast<size_t>(index % blockCount) * 8;
    Block block;
    block.modulation = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    block.colors = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<uint32_t>(bytes[7]) << 24);
    return block;
}

// Colours A and B as 5-5-5-4 channel values.
void UnpackColors(const Block& block, int colors[2][4]) {
    // Bit 0 of colour A's half is the block's mode flag, so it is cleared here and A has one blue
    // bit less than B.
    uint32_t raw[2] = {block.colors & 0xFFFE, block.colors >> 16};
    for (int i = 0; i < 2; ++i) {
        if (raw[i] & 0x8000) {
            colors[i][0] = (raw[i] >> 10) & 0x1F;
            colors[i][1] = (raw[i] >> 5) & 0x1F;
            colors[i][2] = raw[i] & 0x1F;
            if (i == 0) {
                colors[0][2] |= colors[0][2] >> 4;
            }
            colors[i][3] = 0xF;
        } else {
            // Translucent red and green have 4 bits, widened to 5 by repeating the top bit. Blue
            // has only 3 bits in A, hence its shift of 3: 28 | 3 = 31. Alpha has 3 bits and
            // reaches 14; only opaque colours have 15.
            colors[i][0] = (raw[i] >> 7) & 0x1E;
            colors[i][1] = (raw[i] >> 3) & 0x1E;
            colors[i][0] |= colors[i][0] >> 4;
            colors[i][1] |= colors[i][1] >> 4;
            colors[i][2] = (raw[i] & 0xF) << 1;
            colors[i][2] |= colors[i][2] >> (i == 0 ? 3 : 4);
            colors[i][3] = (raw[i] >> 11) & 0xE;
        }
    }
}

// Modulation values and modes of the 2 x 2 blocks around a pixel, laid out as one area of
// 8 (4 bits) or 16 (2 bits) by 8 pixels.
struct ModulationArea {
    int values[8][16];
    int modes[8][16];
};

void UnpackModulation(const Block& block, bool twoBits, ModulationArea& area, int startX, int startY) {
    int mode = block.colors & 1;
    uint32_t bits = block.modulation;
    if (twoBits && mode) {
        // The first stored value's low bit picks the fill of the unstored pixels.
        if (bits & 1) {
            // Bit 20 is the low bit of the value at pixel (4, 2). It chooses between vertical (3)
            // and horizontal (2) fill, then takes a copy of bit 21, so that this value is 0 or 3.
            mode = (bits & (1u << 20)) ? 3 : 2;
            if (bits & (1u << 21)) {
                bits |= 1u << 20;
            } else {
                bits &= ~(1u << 20);
            }
        }
        // Bit 0 served as the flag above, so the first value also gets its high bit copied down.
        // This must come after the test of bit 0.
        if (bits & 2) {
            bits |= 1;
        } else {
            bits &= ~1u;
        }
        for (int y = 0; y < kBlockHeight; ++y) {
            for (int x = 0; x < 8; ++x) {
                area.modes[y + startY][x + startX] = mode;
                // Only pixels on the checkerboard are stored, 16 values of 2 bits; the others are
                // filled by ModulationWeight.
                if (((x ^ y) & 1) == 0) {
                    area.values[y + startY][x + startX] = bits & 3;
                    bits >>= 2;
                }
            }
        }
        return;
    }
    int blockWidth = twoBits ? 8 : 4;
    for (int y = 0; y < kBlockHeight; ++y) {
        for (int x = 0; x < blockWidth; ++x) {
            area.modes[y + startY][x + startX] = mode;
            if (twoBits) {
                area.values[y + startY][x + startX] = (bits & 1) ? 3 : 0;
                bits >>= 1;
            } else {
                area.values[y + startY][x + startX] = bits & 3;
                bits >>= 2;
            }
        }
    }
}

// Position inside the 2 x 2 block area: the lower half of a block maps to the far side.
int AreaCoordinate(int c, int blockSize) {
    int half = blockSize / 2;
    // With size 4, c = 2 and 3 stay 2 and 3, while 0 and 1 become 4 and 5. Results thus run from
    // half a block to below one and a half, which leaves room for the neighbours ModulationWeight
    // reads.
    return (c & (blockSize - 1)) | ((~c & half) << 1);
}

void InterpolateColors(const int p[4], const int q[4], const int r[4], const int s[4], bool twoBits, int x, int y,
                       int result[4]) {
    int blockWidth = twoBits ? 8 : 4;
    int u = AreaCoordinate(x, blockWidth) - blockWidth / 2;
    int v = AreaCoordinate(y, kBlockHeight) - kBlockHeight / 2;
    for (int k = 0; k < 4; ++k) {
        int top = p[k] * blockWidth + u * (q[k] - p[k]);
        int bottom = r[k] * blockWidth + u * (s[k] - r[k]);
        result[k] = top * 4 + v * (bottom - top);
    }
    for (int k = 0; k < 3; ++k) {
        // Removes the interpolation's scale of blockWidth * 4 and widens to 8 bits in one step:
        // with 4-wide blocks a full channel is 31 * 16 = 496, and 7 + 248 = 255. Alpha's 15 * 16 =
        // 240 gives 15 + 240 = 255.
        result[k] = twoBits ? (result[k] >> 7) + (result[k] >> 2) : (result[k] >> 6) + (result[k] >> 1);
    }
    result[3] = twoBits ? (result[3] >> 5) + (result[3] >> 1) : (result[3] >> 4) + result[3];
}

int Weight(const ModulationArea& area, int y, int x) { return kStandardWeights[area.values[y][x]]; }

void ModulationWeight(const ModulationArea& area, bool twoBits, int x, int y, int& weight, bool& punchThrough) {
    x = AreaCoordinate(x, twoBits ? 8 : 4);
    y = AreaCoordinate(y, kBlockHeight);
    int mode = area.modes[y][x];
    punchThrough = false;
    if (mode == 0) {
        weight = Weight(area, y, x);
    } else if (!twoBits) {
        weight = kPunchThroughWeights[area.values[y][x]];
        punchThrough = area.values[y][x] == 2;
    } else if (((x ^ y) & 1) == 0) {
        weight = Weight(area, y, x);
    } else if (mode == 1) {
        // The neighbours of an unstored pixel lie on the checkerboard, so they hold values even
        // when they belong to the next block.
        weight = (Weight(area, y - 1, x) + Weight(area, y + 1, x) + Weight(area, y, x - 1) + Weight(area, y, x + 1) +
                  2) / 4;
    } else if (mode == 2) {
        weight = (Weight(area, y, x - 1) + Weight(area, y, x + 1) + 1) / 2;
    } else {
        weight = (Weight(area, y - 1, x) + Weight(area, y + 1, x) + 1) / 2;
    }
}

uint32_t Twiddle(uint32_t rows, uint32_t columns, uint32_t row, uint32_t column) {
    uint32_t smaller = std::min(rows, columns);
    uint32_t rest = rows < columns ? column : row;
    uint32_t twiddled = 0;
    int shift = 0;
    // Interleaves the bits, row in even places and column in odd ones: row 1, column 2 of a 4 x 4
    // grid gives 1 + 8 = 9. The longer side's leftover bits go on top: with 2 rows and 8 columns,
    // row 1, column 5 gives 3 + 8 = 11.
    for (uint32_t bit = 1; bit < smaller; bit <<= 1, ++shift) {
        if (row & bit) {
            twiddled |= 1u << (2 * shift);
        }
        if (column & bit) {
            twiddled |= 2u << (2 * shift);
        }
    }
    return twiddled | ((rest >> shift) << (2 * shift));
}

// The remainder of a negative value is negative or 0, so size is added: -2 in 8 gives 6.
int Wrap(int value, int size) { return ((value % size) + size) % size; }

// Decodes an image whose sides are at least the 2 x 2 block grid, so every neighbour wraps
// inside it.
void DecodeWrapped(const uint8_t* source, int width, int height, bool twoBits, uint8_t* out) {
    int blockWidth = twoBits ? 8 : 4;
    int blocksAcross = std::max(2, width / blockWidth);
    int blocksDown = std::max(2, height / kBlockHeight);
    ModulationArea area;
    int colors[2][2][2][4];
    // No block has this address, so the first pixel loads its blocks.
    uint32_t previous[2][2] = {{~0u, ~0u}, {~0u, ~0u}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Moving back half a block finds the first of the four blocks. In an 8-pixel row of
            // 4-wide blocks, x = 0 wraps to 6, which is block 1, and the block after it wraps to
            // 0.
            int bx = Wrap(x - blockWidth / 2, width) / blockWidth;
            int by = Wrap(y - kBlockHeight / 2, height) / kBlockHeight;
            int bx1 = Wrap(bx + 1, blocksAcross);
            int by1 = Wrap(by + 1, blocksDown);
            uint32_t indices[2][2] = {
                {Twiddle(blocksDown, blocksAcross, by, bx), Twiddle(blocksDown, blocksAcross, by, bx1)},
                {Twiddle(blocksDown, blocksAcross, by1, bx), Twiddle(blocksDown, blocksAcross, by1, bx1)}};
            if (std::memcmp(indices, previous, sizeof(indices)) != 0) {
                for (int i = 0; i < 2; ++i) {
                    for (int j = 0; j < 2; ++j) {
                        Block block = ReadBlock(source, indices[i][j], blocksAcross * blocksDown);
                        UnpackColors(block, colors[i][j]);
                        UnpackModulation(block, twoBits, area, j * blockWidth, i * kBlockHeight);
                    }
                }
                std::memcpy(previous, indices, sizeof(indices));
            }
            int a[4];
            int b[4];
            InterpolateColors(colors[0][0][0], colors[0][1][0], colors[1][0][0], colors[1][1][0], twoBits, x, y, a);
            InterpolateColors(colors[0][0][1], colors[0][1][1], colors[1][0][1], colors[1][1][1], twoBits, x, y, b);
            int weight;
            bool punchThrough;
            ModulationWeight(area, twoBits, x, y, weight, punchThrough);
            uint8_t* pixel = out + (static_cast<size_t>(y) * width + x) * 4;
            for (int k = 0; k < 4; ++k) {
                pixel[k] = static_cast<uint8_t>((a[k] * 8 + weight * (b[k] - a[k])) / 8);
            }
            if (punchThrough) {
                pixel[3] = 0;
            }
        }
    }
}

}  // namespace

int PVRTCSourceBytes(int width, int height, bool twoBitsPerPixel) {
    int blockWidth = twoBitsPerPixel ? 8 : 4;
    return std::max(2, width / blockWidth) * std::max(2, height / kBlockHeight) * 8;
}

void DecompressPVRTC(const uint8_t* source, int width, int height, bool twoBitsPerPixel, uint32_t* destination) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // Images smaller than the 2 x 2 block grid decode at the grid's size and keep their corner.
    int decodedWidth = std::max(width, twoBitsPerPixel ? 16 : 8);
    int decodedHeight = std::max(height, 8);
    if (decodedWidth == width && decodedHeight == height) {
        DecodeWrapped(source, width, height, twoBitsPerPixel, reinterpret_cast<uint8_t*>(destination));
        return;
    }
    std::vector<uint8_t> decoded(static_cast<size_t>(decodedWidth) * decodedHeight * 4);
    DecodeWrapped(source, decodedWidth, decodedHeight, twoBitsPerPixel, decoded.data());
    // The temporary rows are longer than the image's: a 4 x 4 image keeps the first 4 pixels of
    // the first 4 rows.
    for (int y = 0; y < height; ++y) {
        std::memcpy(destination + static_cast<size_t>(y) * width, &decoded[static_cast<size_t>(y) * decodedWidth * 4],
                    static_cast<size_t>(width) * 4);
    }
}
