/*
 * Builds small PVRTC images block by block, decodes them through the general texture decompressor
 * and compares the resulting RGBA bytes. SolidImage sizes the source with PVRTCSourceBytes and
 * fills it with PutBlock; Decode runs the decompressor and hands back pixels. Images of identical
 * blocks make the expected colours exact, because blending between neighbouring blocks then
 * changes nothing. Single differing blocks are used to test addressing.
 */
#include "Runtime/Graphics/PVRTCDecompression.h"

#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

typedef std::array<uint8_t, 4> Pixel;

// Opaque colours: bit 15 set, then 5-bit red and green, blue of 4 bits (colour A) or 5 (B).
const uint16_t kOpaqueMagentaA = 0x8000 | (31 << 10) | (0xF << 1);
const uint16_t kOpaqueBlackA = 0x8000;
const uint32_t kOpaqueWhiteB = 0xFFFFu << 16;

// Writes one 8-byte block in little-endian order on any machine: modulation in bytes 0 to 3,
// colours in bytes 4 to 7, with colour A in the low half of the colour word and colour B in the
// high half.
void PutBlock(std::vector<uint8_t>& data, size_t index, uint32_t modulation, uint32_t colors) {
    uint8_t* block = &data[index * 8];
    for (int i = 0; i < 4; ++i) {
        block[i] = static_cast<uint8_t>(modulation >> (8 * i));
        block[4 + i] = static_cast<uint8_t>(colors >> (8 * i));
    }
}

std::vector<uint8_t> SolidImage(int width, int height, bool twoBits, uint32_t modulation, uint32_t colors) {
    std::vector<uint8_t> data(PVRTCSourceBytes(width, height, twoBits));
    for (size_t i = 0; i < data.size() / 8; ++i) {
        PutBlock(data, i, modulation, colors);
    }
    return data;
}

// Prefills the output with 0xAB bytes so that pixels the decoder leaves alone can be recognised.
// The extra pixels lie past the image and act as a guard. Copying with memcpy keeps memory order,
// so a Pixel reads as red, green, blue, alpha.
std::vector<Pixel> Decode(int format, int width, int height, const std::vector<uint8_t>& data, size_t extra = 0) {
    std::vector<uint32_t> out(static_cast<size_t>(width) * height + extra, 0xABABABABu);
    EXPECT_TRUE(DecompressCompressedTextureImage(format, width, height, data.data(), width, height, out.data()));
    std::vector<Pixel> pixels(out.size());
    std::memcpy(pixels.data(), out.data(), out.size() * 4);
    return pixels;
}

}  // namespace

TEST(PVRTCDecompressionTest, SolidBlocksDecodeExactly) {
    struct Case {
        const char* name;
        int format;
        int width;
        int height;
        uint32_t modulation;
        uint32_t colors;
        Pixel expected;
    } cases[] = {
        {"4 bits, colour A", kTexFormatPVRTC_RGB4, 8, 8, 0, kOpaqueMagentaA, {255, 0, 255, 255}},
        {"4 bits, colour B", kTexFormatPVRTC_RGBA4, 16, 8, 0xFFFFFFFFu, kOpaqueWhiteB, {255, 255, 255, 255}},
        // 3-bit alpha 7, red 15, green 0, blue 7 of colour A, widened to 5 and 4 bits.
        {"4 bits, translucent A", kTexFormatPVRTC_RGBA4, 8, 8, 0, 0x7F0E, {255, 0, 255, 238}},
        {"2 bits, colour A", kTexFormatPVRTC_RGB2, 16, 8, 0, kOpaqueMagentaA, {255, 0, 255, 255}},
        {"2 bits, colour B", kTexFormatPVRTC_RGBA2, 32, 16, 0xFFFFFFFFu, kOpaqueWhiteB | kOpaqueBlackA,
         {255, 255, 255, 255}},
        {"2 bits, checkerboard mode", kTexFormatPVRTC_RGBA2, 16, 8, 0, kOpaqueMagentaA | 1u, {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        // Relies on the 2-bit formats having lower enum values than the 4-bit ones.
        bool twoBits = c.format <= kTexFormatPVRTC_RGBA2;
        std::vector<Pixel> pixels = Decode(c.format, c.width, c.height,
                                           SolidImage(c.width, c.height, twoBits, c.modulation, c.colors));
        for (size_t i = 0; i < pixels.size(); ++i) {
            ASSERT_EQ(c.expected, pixels[i]) << c.name << " pixel " << i;
        }
    }
}

// Mode 0 weights colour B by 0, 3/8, 5/8 and 1, so white over black gives 255 * 3 / 8 = 95 and 255
// * 5 / 8 = 159, rounded down. Mode 1 uses one half for both middle values, giving 127, and value
// 2 also clears alpha.
TEST(PVRTCDecompressionTest, ModulationWeightsBlendColoursAAndB) {
    // Black A, white B; pixel x of every row takes modulation value x.
    struct Case {
        uint32_t modeBit;
        Pixel expected[4];
    } cases[] = {
        {0, {{0, 0, 0, 255}, {95, 95, 95, 255}, {159, 159, 159, 255}, {255, 255, 255, 255}}},
        {1, {{0, 0, 0, 255}, {127, 127, 127, 255}, {127, 127, 127, 0}, {255, 255, 255, 255}}},
    };
    uint32_t modulation = 0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Two bits per pixel, starting at the lowest bit; a row of values 0, 1, 2, 3 packs to
            // the byte 0xE4.
            modulation |= static_cast<uint32_t>(x) << (2 * (4 * y + x));
        }
    }
    for (const Case& c : cases) {
        uint32_t colors = kOpaqueWhiteB | kOpaqueBlackA | c.modeBit;
        std::vector<Pixel> pixels = Decode(kTexFormatPVRTC_RGBA4, 8, 8, SolidImage(8, 8, false, modulation, colors));
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(c.expected[i % 4], pixels[i]) << "mode " << c.modeBit << " pixel " << i;
        }
    }
}

TEST(PVRTCDecompressionTest, BlocksAreFoundAtTheirTwiddledAddresses) {
    // A block's colour is exact at the pixel two in from its corner (quarter-block weights 0).
    struct Case {
        int width;
        int height;
        int x;
        int y;
        // Block index in the source. The lowest bit comes from the block row and the next from the
        // block column, so pixel (6, 2), in column 1 of row 0, is at 2. Once the shorter side runs
        // out of bits, the longer side's remaining bits go on top: pixel (10, 2) of a 16 by 8
        // image, column 2, is at 4.
        size_t address;
    } cases[] = {
        {8, 8, 2, 2, 0}, {8, 8, 6, 2, 2}, {8, 8, 2, 6, 1}, {8, 8, 6, 6, 3},
        {16, 8, 10, 2, 4}, {16, 8, 14, 6, 7}, {8, 16, 2, 10, 4}, {8, 16, 6, 14, 7},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data = SolidImage(c.width, c.height, false, 0, kOpaqueBlackA);
        PutBlock(data, c.address, 0, kOpaqueMagentaA);
        std::vector<Pixel> pixels = Decode(kTexFormatPVRTC_RGB4, c.width, c.height, data);
        EXPECT_EQ((Pixel{255, 0, 255, 255}), pixels[c.y * c.width + c.x])
            << c.width << "x" << c.height << " block " << c.address;
    }
}

TEST(PVRTCDecompressionTest, SmallImagesDecodeThroughATwoByTwoGrid) {
    // At least two blocks a side are stored, so even a 1 by 1 image takes 4 * 8 = 32 bytes.
    EXPECT_EQ(32, PVRTCSourceBytes(4, 4, false));
    EXPECT_EQ(32, PVRTCSourceBytes(1, 1, true));
    EXPECT_EQ(64, PVRTCSourceBytes(32, 8, true));
    std::vector<Pixel> pixels = Decode(kTexFormatPVRTC_RGB4, 4, 4, SolidImage(4, 4, false, 0, kOpaqueMagentaA), 1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ((Pixel{255, 0, 255, 255}), pixels[i]) << i;
    }
    EXPECT_EQ((Pixel{0xAB, 0xAB, 0xAB, 0xAB}), pixels[16]);
}

TEST(PVRTCDecompressionTest, SidesThatAreNotPowersOfTwoStayInsideTheSource) {
    // Twelve pixels span three 4-pixel blocks, a count that plain bit interleaving cannot cover
    // without gaps.
    std::vector<uint8_t> data = SolidImage(12, 12, false, 0x1B1B1B1Bu, 0x12345678u);
    std::vector<Pixel> pixels = Decode(kTexFormatPVRTC_RGBA4, 12, 12, data);
    EXPECT_EQ(144u, pixels.size());
}
