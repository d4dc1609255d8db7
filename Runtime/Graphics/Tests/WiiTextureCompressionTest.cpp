/*
 * Checks the conversion of ordinary texture formats into the tiled Wii formats and back. Pack
 * sizes a buffer and converts into it, Unpack decodes it to RGBA bytes, and most tests compare the
 * result of the two with known bytes or with a separate decoder. Formats are passed as plain
 * numbers. Failures show up in two ways: some as messages in ReportLog, others as a printed line
 * together with a fill pattern in the output.
 */
#include "Runtime/Graphics/WiiTextureCompression.h"

#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Tests/ReportLog.h"

#include <TestSupport/CapturedOutput.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> WiiBytes;

WiiBytes Pack(int sourceFormat, int width, int height, const WiiBytes& source, int destinationFormat) {
    // The size covers whole tiles, so even a 1 x 1 image gets a full one; bytes the conversion
    // doesn't write stay 0.
    WiiBytes out(CalculateWiiImageSize(destinationFormat, width, height), 0);
    ConvertTextureFormatWii(sourceFormat, width, height, source.data(), destinationFormat, out.data());
    return out;
}

WiiBytes Unpack(int format, int width, int height, const WiiBytes& source) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    // The last argument is the row length in pixels; passing the width leaves no gap between rows.
    // The words are then copied out as bytes to compare them in memory order.
    UnpackWiiImage(format, width, height, source.data(), pixels.data(), width);
    WiiBytes bytes(pixels.size() * 4);
    std::memcpy(bytes.data(), pixels.data(), bytes.size());
    return bytes;
}

// A gradient of distinct RGBA pixels, rows top first.
WiiBytes Gradient(int width, int height) {
    WiiBytes bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts wrap: at x = 7 red is 280, stored as 24. Pixels of a row still differ, as
            // blue falls steadily from 255 to 45.
            bytes.push_back(static_cast<uint8_t>(x * 40));
            bytes.push_back(static_cast<uint8_t>(y * 60));
            bytes.push_back(static_cast<uint8_t>(255 - x * 30));
            bytes.push_back(static_cast<uint8_t>(255 - y * 50));
        }
    }
    return bytes;
}

WiiBytes FlipRows(const WiiBytes& bytes, int width, int height) {
    WiiBytes flipped;
    for (int y = height - 1; y >= 0; --y) {
        // Rows are copied whole from the last to the first, so only their order changes, never the
        // pixels within one.
        flipped.insert(flipped.end(), bytes.begin() + y * width * 4, bytes.begin() + (y + 1) * width * 4);
    }
    return flipped;
}

}  // namespace

TEST(WiiTextureCompressionTest, CompatibleFormats) {
    const int expected[][2] = {{1, 16}, {2, 18}, {3, 17}, {7, 17}, {8, 17}, {4, 19}, {5, 19}, {11, 19},
                               {12, 19}, {10, 20}, {13, 13}, {17, 17}, {20, 20}};
    for (const auto& pair : expected) {
        EXPECT_EQ(pair[1], GetCompatibleWiiFormat(pair[0])) << pair[0];
    }
    ReportLog log;
    // Format 6 has no counterpart; it is reported and still answered with 19, the format used for
    // other sources with 8-bit channels.
    EXPECT_EQ(19, GetCompatibleWiiFormat(6));
    ASSERT_EQ(1u, ReportLog::Messages().size());
    EXPECT_EQ("Failed to find compatible wii format for texture format (6)", ReportLog::Messages()[0]);
}

TEST(WiiTextureCompressionTest, ImageSizes) {
    // Sizes round up to whole tiles. A tile of format 13 holds 8 x 8 pixels in 32 bytes, so 3 x 5
    // takes one; format 17 has 4 x 4 tiles of 32 bytes, so a width of 5 takes two. An empty image
    // takes nothing.
    EXPECT_EQ(32, CalculateWiiImageSize(13, 3, 5));
    EXPECT_EQ(64, CalculateWiiImageSize(19, 4, 4));
    EXPECT_EQ(64, CalculateWiiImageSize(17, 5, 4));
    EXPECT_EQ(0, CalculateWiiImageSize(14, 0, 0));
    EXPECT_EQ(32, CalculateWiiImageSize(20, 1, 1));
}

TEST(WiiTextureCompressionTest, SinglePixelsPackAndUnpack) {
    struct Case {
        int sourceFormat;
        WiiBytes source;
        int format;
        WiiBytes packed;
        WiiBytes unpacked;
    } cases[] = {
        {4, {255, 0, 0, 255}, 18, {0xFC, 0x00}, {255, 0, 0, 255}},
        {4, {255, 0, 0, 128}, 18, {0x4F, 0x00}, {255, 0, 0, 146}},
        {4, {255, 0, 0, 255}, 17, {0xF8, 0x00}, {255, 0, 0, 255}},
        {7, {0x1F, 0x00}, 19, {255, 0}, {0, 0, 255, 255}},
        {4, {0x88, 0x88, 0x88, 0x44}, 15, {0x48}, {136, 136, 136, 68}},
        {4, {50, 50, 50, 200}, 16, {200, 50}, {50, 50, 50, 200}},
        {2, {0x21, 0x43}, 16, {0x44, 37}, {37, 37, 37, 0x44}},
        {8, {30, 20, 10}, 17, {0x08, 0xA3}, {8, 20, 24, 255}},
        {3, {10, 20, 30}, 14, {18}, {18, 18, 18, 18}},
        {3, {255, 255, 255}, 13, {0xF0}, {255, 255, 255, 255}},
        {5, {9, 1, 2, 3}, 19, {9, 1}, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        WiiBytes packed = Pack(c.sourceFormat, 1, 1, c.source, c.format);
        // Only the bytes of the one pixel are compared; the rest of the tile is padding.
        EXPECT_EQ(c.packed, WiiBytes(packed.begin(), packed.begin() + c.packed.size()))
            << c.sourceFormat << " to " << c.format;
        EXPECT_EQ(c.unpacked, Unpack(c.format, 1, 1, packed)) << c.sourceFormat << " to " << c.format;
    }
    // The second half of an RGBA8 tile holds green and blue.
    WiiBytes rgba8 = Pack(7, 1, 1, {0x1F, 0x00}, 19);
    EXPECT_EQ(0, rgba8[32]);
    EXPECT_EQ(255, rgba8[33]);
}

TEST(WiiTextureCompressionTest, AlphaImagesPackIntoIntensityTiles) {
    WiiBytes alpha(64, 0x9C);
    // Format 13 keeps the high four bits, so 0x9C becomes 9 and two pixels share the byte 0x99.
    // Format 14 keeps the whole byte and needs twice the space.
    EXPECT_EQ(WiiBytes(32, 0x99), Pack(1, 8, 8, alpha, 13));
    EXPECT_EQ(WiiBytes(64, 0x9C), Pack(1, 8, 8, alpha, 14));
}

TEST(WiiTextureCompressionTest, PackedImagesUnpackAcrossTiles) {
    // 6 x 5 crosses tile edges both ways in every 4 x 4 format; RGBA8 keeps every value.
    WiiBytes image = Gradient(6, 5);
    EXPECT_EQ(image, Unpack(19, 6, 5, Pack(4, 6, 5, image, 19)));
    WiiBytes gray;
    for (int i = 0; i < 30; ++i) {
        gray.push_back(static_cast<uint8_t>(i * 8));
        gray.push_back(static_cast<uint8_t>(255 - i * 8));
    }
    // IA8 from "RGBA 16 bit" would lose bits; from RGB and alpha bytes it keeps them.
    WiiBytes rgba;
    for (int i = 0; i < 30; ++i) {
        // With red, green and blue equal, the weighted gray equals each of them, so the round trip
        // can be exact.
        rgba.insert(rgba.end(), {gray[2 * i], gray[2 * i], gray[2 * i], gray[2 * i + 1]});
    }
    EXPECT_EQ(rgba, Unpack(16, 6, 5, Pack(4, 6, 5, rgba, 16)));
}

TEST(WiiTextureCompressionTest, DXT1BlocksBecomeCMPRTiles) {
    // 12 x 8: 3 x 2 blocks, so the second tile has only its left quarters.
    WiiBytes dxt;
    // A fixed seed gives the same block data on each run.
    unsigned seed = 7;
    for (int i = 0; i < 6 * 8; ++i) {
        seed = seed * 1103515245u + 12345u;
        dxt.push_back(static_cast<uint8_t>(seed >> 16));
    }
    // Filled with 0xAA so that bytes the conversion leaves alone can be recognized.
    WiiBytes cmpr(CalculateWiiImageSize(20, 12, 8), 0xAA);
    ConvertTextureFormatWii(10, 12, 8, dxt.data(), 20, cmpr.data());
    // The 16-bit colors of a block change byte order, so the first two bytes trade places.
    EXPECT_EQ(dxt[1], cmpr[0]);
    EXPECT_EQ(dxt[0], cmpr[1]);
    // The second tile starts at byte 32, and its second block of 8 bytes covers x from 12 to 15,
    // outside the image; it must stay unwritten.
    EXPECT_EQ(WiiBytes(8, 0xAA), WiiBytes(cmpr.begin() + 32 + 8, cmpr.begin() + 32 + 16));

    std::vector<uint32_t> decoded(12 * 8);
    // The source is also decoded directly, which gives a reference that doesn't pass through the
    // tile code.
    ASSERT_TRUE(DecompressCompressedTextureImage(10, 12, 8, dxt.data(), 12, 8, decoded.data()));
    WiiBytes expected(decoded.size() * 4);
    std::memcpy(expected.data(), decoded.data(), expected.size());
    EXPECT_EQ(expected, Unpack(20, 12, 8, cmpr));
}

TEST(WiiTextureCompressionTest, DXTSourcesOfAnySizeDecodeForTheColourFormats) {
    // 5 x 5 DXT5: decoding writes whole blocks, 8 x 8 pixels, past a 5 x 5 buffer.
    WiiBytes dxt(4 * 16);
    for (size_t i = 0; i < dxt.size(); ++i) {
        dxt[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    std::vector<uint32_t> decoded(8 * 8);
    DecompressCompressedTextureImage(12, 5, 5, dxt.data(), 8, 8, decoded.data());
    WiiBytes visible;
    for (int y = 0; y < 5; ++y) {
        // Rows of the decoded image are 8 pixels apart, but only the first 5 belong to the
        // texture.
        const uint8_t* row = reinterpret_cast<const uint8_t*>(&decoded[y * 8]);
        visible.insert(visible.end(), row, row + 5 * 4);
    }
    EXPECT_EQ(visible, Unpack(19, 5, 5, Pack(12, 5, 5, dxt, 19)));
}

TEST(WiiTextureCompressionTest, UnconvertiblePairsLeaveTheErrorPattern) {
    struct Case {
        int sourceFormat;
        int width, height;
        int format;
        WiiBytes pattern;
        const char* line;
    } cases[] = {
        {6, 4, 4, 17, WiiBytes(32, 0xFF), "Unable to convert from TextureFormat(6) to TextureFormat(17)\n"},
        {4, 8, 8, 13, WiiBytes(32, 0xFF), "Unable to convert from TextureFormat(4) to TextureFormat(13)\n"},
        {11, 8, 8, 20, WiiBytes(32, 0xFF), "Unable to convert from TextureFormat(11) to TextureFormat(20)\n"},
        {37, 8, 4, 14, WiiBytes(32, 0xFF), "Unable to convert from TextureFormat(37) to TextureFormat(14)\n"},
        {6, 8, 8, 19, WiiBytes(32, 0xFF), "Unable to convert from TextureFormat(6) to TextureFormat(19)\n"},
    };
    for (Case& c : cases) {
        // Sixteen bytes per pixel is more than these formats need, so the source buffer is never
        // the limit.
        WiiBytes source(static_cast<size_t>(c.width) * c.height * 16, 0);
        TestSupport::CapturedOutput output;
        WiiBytes packed = Pack(c.sourceFormat, c.width, c.height, source, c.format);
        EXPECT_EQ(c.pattern, WiiBytes(packed.begin(), packed.begin() + 32)) << c.sourceFormat << " to " << c.format;
        // The pattern is 32 bytes of 0xFF followed by 32 of 0x80. A 4 x 4 image in format 17 has
        // just 32 bytes, so only the first half can be checked there.
        if (packed.size() >= 64) {
            EXPECT_EQ(WiiBytes(32, 0x80), WiiBytes(packed.begin() + 32, packed.begin() + 64));
        }
        EXPECT_NE(std::string::npos, output.text().find(c.line));
    }
    WiiBytes untouched(32, 5);
    TestSupport::CapturedOutput output;
    // Format 4 is not a Wii format, so no pattern is written and the output keeps its fives,
    // though the line is still printed.
    ConvertTextureFormatWii(4, 4, 4, WiiBytes(64).data(), 4, untouched.data());
    EXPECT_EQ(WiiBytes(32, 5), untouched);
    EXPECT_NE(std::string::npos, output.text().find("Unable to convert from TextureFormat(4) to TextureFormat(4)\n"));
}

TEST(WiiTextureCompressionTest, FlipsReverseRows) {
    for (int format : {15, 16, 17, 18, 19}) {
        for (int width : {6, 8}) {
            // The heights are 5 for width 6 and 6 for width 8. Neither is a multiple of 4, so
            // reversing the order of the tiles would not be enough; rows have to move between
            // tiles.
            WiiBytes packed = Pack(4, width, 2 + width / 2, Gradient(width, 2 + width / 2), format);
            WiiBytes flipped(packed.size(), 0);
            FlipWiiImageVertically(packed.data(), format, width, 2 + width / 2, flipped.data());
            // The images are compared after unpacking, so padding bytes don't count. What packing
            // lost is already missing on both sides, which means the flip itself may lose nothing
            // more.
            EXPECT_EQ(FlipRows(Unpack(format, width, 2 + width / 2, packed), width, 2 + width / 2),
                      Unpack(format, width, 2 + width / 2, flipped))
                << format << " at width " << width;
        }
    }
    // No direct pair from "RGBA 32 bit" into these formats.
    for (int format : {13, 14, 20}) {
        WiiBytes source(CalculateWiiImageSize(format, 8, 8), 0x11);
        WiiBytes flipped(source.size(), 0);
        TestSupport::CapturedOutput output;
        // Flipping repacks from format 4, so it fails for these formats with the same pattern and
        // printed line as a direct conversion.
        FlipWiiImageVertically(source.data(), format, 8, 8, flipped.data());
        EXPECT_EQ(WiiBytes(32, 0xFF), WiiBytes(flipped.begin(), flipped.begin() + 32)) << format;
        EXPECT_NE(std::string::npos, output.text().find("Unable to convert from TextureFormat(4)")) << format;
    }
}

TEST(WiiTextureCompressionTest, UnknownFormatsAreNotUnpacked) {
    ReportLog log;
    // Filled with 3 to show that a refused tile leaves the output as it was. This failure is
    // reported through ReportLog, not printed.
    std::vector<uint32_t> out(16, 3u);
    WiiBytes tile(64, 0);
    UnpackWiiTile(tile.data(), 16, 4, out.data());
    EXPECT_EQ(std::vector<uint32_t>(16, 3u), out);
    ASSERT_EQ(1u, ReportLog::Messages().size());
    EXPECT_EQ("Unpacking of this texture format is not supported: 4", ReportLog::Messages()[0]);
}
