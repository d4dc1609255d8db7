#include "Runtime/Graphics/TextureDecompression.h"

#include "Runtime/Graphics/PVRTCDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"

#include <cstring>

namespace {

struct Rgba {
    uint8_t channel[4];
};

uint16_t ReadLittle16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

Rgba Expand565(uint16_t color) {
    int r = (color >> 11) & 0x1F;
    int g = (color >> 5) & 0x3F;
    int b = color & 0x1F;
    return Rgba{{static_cast<uint8_t>((r << 3) | (r >> 2)), static_cast<uint8_t>((g << 2) | (g >> 4)),
                 static_cast<uint8_t>((b << 3) | (b >> 2)), 255}};
}

Rgba Mix(const Rgba& x, int weightX, const Rgba& y, int weightY, int divisor) {
    Rgba mixed;
    for (int c = 0; c < 3; ++c) {
        mixed.channel[c] = static_cast<uint8_t>((weightX * x.channel[c] + weightY * y.channel[c]) / divisor);
    }
    mixed.channel[3] = 255;
    return mixed;
}

// The four colours of a colour block; DXT1 alone knows the three-colour mode.
void UnpackColorTable(const uint8_t* block, bool allowThreeColorMode, Rgba table[4]) {
    uint16_t color0 = ReadLittle16(block);
    uint16_t color1 = ReadLittle16(block + 2);
    table[0] = Expand565(color0);
    table[1] = Expand565(color1);
    if (!allowThreeColorMode || color0 > color1) {
        table[2] = Mix(table[0], 2, table[1], 1, 3);
        table[3] = Mix(table[0], 1, table[1], 2, 3);
    } else {
        table[2] = Mix(table[0], 1, table[1], 1, 2);
        table[3] = Rgba{{0, 0, 0, 0}};
    }
}

void UnpackAlphaTable(const uint8_t* block, int table[8]) {
    int a0 = block[0];
    int a1 = block[1];
    table[0] = a0;
    table[1] = a1;
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) {
            table[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
        }
    } else {
        for (int i = 1; i <= 4; ++i) {
            table[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        }
        table[6] = 0;
        table[7] = 255;
    }
}

enum BlockKind { kBlockDXT1, kBlockDXT3, kBlockDXT5 };

// 16 alphas row by row, or none for DXT1.
bool UnpackBlockAlphas(BlockKind kind, const uint8_t* block, int alphas[16]) {
    if (kind == kBlockDXT3) {
        for (int y = 0; y < 4; ++y) {
            uint16_t row = ReadLittle16(block + 2 * y);
            for (int x = 0; x < 4; ++x) {
                alphas[4 * y + x] = ((row >> (4 * x)) & 0xF) * 17;
            }
        }
        return true;
    }
    if (kind == kBlockDXT5) {
        int table[8];
        UnpackAlphaTable(block, table);
        for (int group = 0; group < 2; ++group) {
            const uint8_t* bits = block + 2 + 3 * group;
            uint32_t indices = bits[0] | (bits[1] << 8) | (static_cast<uint32_t>(bits[2]) << 16);
            for (int k = 0; k < 8; ++k) {
                alphas[8 * group + k] = table[(indices >> (3 * k)) & 7];
            }
        }
        return true;
    }
    return false;
}

void DecodeBlock(BlockKind kind, const uint8_t* block, uint32_t* topLeft, int destinationWidth) {
    int alphas[16];
    bool hasAlpha = UnpackBlockAlphas(kind, block, alphas);
    const uint8_t* colorBlock = kind == kBlockDXT1 ? block : block + 8;
    Rgba table[4];
    UnpackColorTable(colorBlock, kind == kBlockDXT1, table);
    for (int y = 0; y < 4; ++y) {
        uint8_t indices = colorBlock[4 + y];
        uint32_t* row = topLeft + y * destinationWidth;
        for (int x = 0; x < 4; ++x) {
            Rgba pixel = table[(indices >> (2 * x)) & 3];
            if (hasAlpha) {
                pixel.channel[3] = static_cast<uint8_t>(alphas[4 * y + x]);
            }
            std::memcpy(row + x, pixel.channel, 4);
        }
    }
}

void DecodeBlocks(BlockKind kind, int blocksAcross, int blocksDown, int destinationWidth, const uint8_t* source,
                  uint32_t* destination) {
    int blockBytes = kind == kBlockDXT1 ? 8 : 16;
    for (int by = 0; by < blocksDown; ++by) {
        for (int bx = 0; bx < blocksAcross; ++bx) {
            uint32_t* topLeft = destination + static_cast<size_t>(4 * by) * destinationWidth + 4 * bx;
            DecodeBlock(kind, source, topLeft, destinationWidth);
            source += blockBytes;
        }
    }
}

}  // namespace

void DecompressDXT1Blocks(int blocksAcross, int blocksDown, int destinationWidth, const uint8_t* source,
                          uint32_t* destination) {
    DecodeBlocks(kBlockDXT1, blocksAcross, blocksDown, destinationWidth, source, destination);
}

void DecompressDXT3Blocks(int blocksAcross, int blocksDown, int destinationWidth, const uint8_t* source,
                          uint32_t* destination) {
    DecodeBlocks(kBlockDXT3, blocksAcross, blocksDown, destinationWidth, source, destination);
}

void DecompressDXT5Blocks(int blocksAcross, int blocksDown, int destinationWidth, const uint8_t* source,
                          uint32_t* destination) {
    DecodeBlocks(kBlockDXT5, blocksAcross, blocksDown, destinationWidth, source, destination);
}

int DXTBlockBufferPixels(int width, int height) { return ((width + 3) / 4) * 4 * (((height + 3) / 4) * 4); }

bool DecompressCompressedTextureImage(int format, int width, int height, const uint8_t* source,
                                      int destinationWidth, int, uint32_t* destination) {
    int blocksAcross = (width + 3) / 4;
    int blocksDown = (height + 3) / 4;
    switch (format) {
        case kTexFormatDXT1:
            DecompressDXT1Blocks(blocksAcross, blocksDown, destinationWidth, source, destination);
            return true;
        case kTexFormatDXT3:
            DecompressDXT3Blocks(blocksAcross, blocksDown, destinationWidth, source, destination);
            return true;
        case kTexFormatDXT5:
            DecompressDXT5Blocks(blocksAcross, blocksDown, destinationWidth, source, destination);
            return true;
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            DecompressPVRTC(source, width, height, true, destination);
            return true;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            DecompressPVRTC(source, width, height, false, destination);
            return true;
        default:
            return false;
    }
}

bool DecompressCompressedTextureImage(int format, int width, int height, const uint8_t* source,
                                      int destinationWidth, int destinationHeight, uint32_t* destination, int) {
    return DecompressCompressedTextureImage(format, width, height, source, destinationWidth, destinationHeight,
                                            destination);
}
