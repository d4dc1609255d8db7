/*
 * Checks reading, writing and sampling of pixels in raw image bytes against values worked out by
 * hand. Many cases are rows of a local table run through one loop, so a new format or fault is
 * usually a new row. Refused calls are expected to put one message in ReportLog, so a log is
 * created just before the calls it has to count. The DXT tests use a generated image whose blocks
 * differ in red, so a pixel's colour tells which block it was read from.
 */
#include "Runtime/Graphics/ImagePixels.h"

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Tests/ReportLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> PixelBytes;

const char kReadMessage[] = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
const char kWriteMessage[] = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

bool Same(const ColorRGBAByte& a, const ColorRGBAByte& b) { return a.GetUInt32() == b.GetUInt32(); }

// DXT1 blocks whose colour0 is the block's number in red (5-bit), every index 0.
PixelBytes NumberedDXT1(int blocks) {
    PixelBytes data;
    for (int i = 0; i < blocks; ++i) {
        // Red is the top five bits of a 5:6:5 colour, so block 5 gets 5 << 11 = 0x2800, stored low
        // byte first as 00 28. The numbers repeat after 32 blocks.
        uint16_t color = static_cast<uint16_t>((i % 32) << 11);
        PixelBytes block = {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8), 0, 0, 0, 0, 0, 0};
        data.insert(data.end(), block.begin(), block.end());
    }
    return data;
}

}  // namespace

TEST(ImagePixelsTest, CoordinatesWrapOrClamp) {
    // Repeat needs a true modulo: -5 in a size of 4 gives 3, where the % operator gives -1. A size
    // of 0 yields 0 in both modes, so it must not reach a division.
    struct Case {
        int coordinate, size;
        ImageWrapMode mode;
        int expected;
    } cases[] = {
        {-1, 4, kImageWrapRepeat, 3}, {-5, 4, kImageWrapRepeat, 3}, {9, 4, kImageWrapRepeat, 1},
        {-4, 4, kImageWrapRepeat, 0}, {3, 0, kImageWrapRepeat, 0},  {-1, 4, kImageWrapClamp, 0},
        {7, 4, kImageWrapClamp, 3},   {2, 0, kImageWrapClamp, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, WrapImageCoordinate(c.coordinate, c.size, c.mode))
            << c.coordinate << " in " << c.size << " mode " << c.mode;
    }
}

TEST(ImagePixelsTest, SetPixelWritesByFormatAndWraps) {
    struct Case {
        int format;
        PixelBytes written;
    } cases[] = {
        {kTexFormatARGB32, {128, 255, 0, 64}},
        {kTexFormatRGBA32, {255, 0, 64, 128}},
        {kTexFormatRGB24, {255, 0, 64}},
        {kTexFormatAlpha8, {128}},
    };
    // Channels clamp to [0, 1]; 0.25 x 255 + 0.5 truncates to 64.
    ColorRGBAFloat color(1.5f, -1.0f, 0.25f, 0.5f);
    for (const Case& c : cases) {
        Image image(4, 1, c.format);
        std::memset(image.GetImageData(), 0, image.GetRowBytes());
        // In this 4 x 1 image x = -1 repeats to 3, so the end of the row is compared; clamped, it
        // becomes 0 and the start is compared.
        image.SetPixel(-1, 0, kImageWrapRepeat, color);
        PixelBytes row(image.GetImageData(), image.GetImageData() + image.GetRowBytes());
        EXPECT_EQ(c.written, PixelBytes(row.end() - c.written.size(), row.end())) << c.format;
        image.SetPixel(-1, 0, kImageWrapClamp, color);
        EXPECT_EQ(c.written, PixelBytes(image.GetImageData(), image.GetImageData() + c.written.size())) << c.format;
    }
    ReportLog log;
    Image image(1, 1, kTexFormatRGB565);
    image.SetPixel(0, 0, kImageWrapClamp, color);
    ASSERT_EQ(1u, ReportLog::Messages().size());
    EXPECT_EQ(kWriteMessage, ReportLog::Messages()[0]);
}

TEST(ImagePixelsTest, GetPixelReadsEachFormat) {
    // Channels that a format lacks read as 255: Alpha8 gives white with its own alpha, RGB24 gives
    // full alpha.
    struct Case {
        int format;
        PixelBytes data;
        ColorRGBAByte expected;
    } cases[] = {
        {kTexFormatAlpha8, {9}, ColorRGBAByte(255, 255, 255, 9)},
        {kTexFormatRGB24, {1, 2, 3}, ColorRGBAByte(1, 2, 3, 255)},
        {kTexFormatRGBA32, {1, 2, 3, 4}, ColorRGBAByte(1, 2, 3, 4)},
        {kTexFormatARGB32, {4, 1, 2, 3}, ColorRGBAByte(1, 2, 3, 4)},
        {kTexFormatBGRA32, {3, 2, 1, 4}, ColorRGBAByte(1, 2, 3, 4)},
        {kTexFormatDXT1, NumberedDXT1(1), ColorRGBAByte(0, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Same(c.expected, GetPixelFromData(c.data.data(), 1, 1, c.format, kImageWrapClamp, 0, 0)))
            << c.format;
    }
    // 9 x 6 DXT1: 3 blocks a row; pixel (8, 5) is in block 5, pixel (-1, 0) repeats to block 2.
    PixelBytes dxt = NumberedDXT1(6);
    // The block's 5-bit red of 5 widens to (5 << 3) | (5 >> 2) = 41; in the same way block 2 below
    // gives 16.
    EXPECT_EQ(41, GetPixelFromData(dxt.data(), 9, 6, kTexFormatDXT1, kImageWrapClamp, 8, 5).r);
    EXPECT_EQ(16, GetPixelFromData(dxt.data(), 9, 6, kTexFormatDXT1, kImageWrapRepeat, -1, 0).r);
    ReportLog log;
    for (int format : {kTexFormatARGB4444, kTexFormatARGBFloat, kTexFormatRGB565, kTexFormatBGR24,
                       kTexFormatAlphaLum16, kTexFormatPVRTC_RGB4}) {
        PixelBytes data(64, 0);
        EXPECT_TRUE(Same(ColorRGBAByte(255, 255, 255, 255),
                         GetPixelFromData(data.data(), 1, 1, format, kImageWrapClamp, 0, 0)))
            << format;
    }
    ASSERT_EQ(6u, ReportLog::Messages().size());
    EXPECT_EQ(kReadMessage, ReportLog::Messages()[5]);
}

TEST(ImagePixelsTest, BilinearSamplesMixNeighbours) {
    PixelBytes data = {0, 100, 200, 40};  // Alpha8, 2 x 2
    // The sample position is u times the width, with no half-pixel shift: u = 0.25 over 2 pixels
    // is 0.5, midway between 0 and 100. With v = 0.25 as well, four pixels mix to (0 + 100 + 200 +
    // 40) / 4 = 85. At u = 0.75 the position is 1.5, and its right neighbour, pixel 2, repeats to
    // pixel 0 (giving 50) or clamps to pixel 1 (giving 100).
    struct Case {
        float u, v;
        ImageWrapMode mode;
        float alpha;
    } cases[] = {
        {0.0f, 0.0f, kImageWrapClamp, 0.0f},
        {0.25f, 0.0f, kImageWrapClamp, 50.0f},
        {0.25f, 0.25f, kImageWrapClamp, 85.0f},
        {1.0f, 0.0f, kImageWrapClamp, 100.0f},
        {0.75f, 0.0f, kImageWrapRepeat, 50.0f},
        {0.75f, 0.0f, kImageWrapClamp, 100.0f},
    };
    for (const Case& c : cases) {
        ColorRGBAFloat color = GetPixelBilinearFromData(data.data(), 2, 2, kTexFormatAlpha8, c.mode, c.u, c.v);
        EXPECT_NEAR(c.alpha / 255.0f, color.a, 1e-5f) << c.u << "," << c.v << " mode " << c.mode;
        EXPECT_EQ(1.0f, color.r);
    }
    // DXT: inside the image through the rectangle reader, at the edge pixel by pixel.
    PixelBytes dxt = NumberedDXT1(4);  // 8 x 8, blocks 0 1 / 2 3
    // Position 3.5 lies between pixel 3 in block 0 (red 0) and pixel 4 in block 1 (red 8), so the
    // mix is 4 of 255. At 7.5 below, the neighbour of pixel 7 wraps to pixel 0, with the same
    // result.
    ColorRGBAFloat inside = GetPixelBilinearFromData(dxt.data(), 8, 8, kTexFormatDXT1, kImageWrapClamp, 3.5f / 8, 0.0f);
    EXPECT_NEAR(0.5f * 8 / 255.0f, inside.r, 1e-5f);
    ColorRGBAFloat edge = GetPixelBilinearFromData(dxt.data(), 8, 8, kTexFormatDXT1, kImageWrapRepeat, 7.5f / 8, 0.0f);
    EXPECT_NEAR(0.5f * 8 / 255.0f, edge.r, 1e-5f);
    ReportLog log;
    ColorRGBAFloat unsupported = GetPixelBilinearFromData(data.data(), 1, 1, kTexFormatRGB565, kImageWrapClamp, 0, 0);
    EXPECT_EQ(ColorRGBAFloat(1, 1, 1, 1), unsupported);
    // A sample can mix four pixels, yet one message is expected: the format has to be refused once
    // per sample, not once per pixel.
    ASSERT_EQ(1u, ReportLog::Messages().size());
}

TEST(ImagePixelsTest, RectangleReadsReportTheirFaults) {
    PixelBytes data(4 * 4 * 4, 0);
    // Rows with two faults fix the order of the checks. For x = -1, y = -2 the message names -2,
    // and for x = -3, y = 2 it names 2 + 3 > 4, so both limits of y are tested before those of x.
    struct Case {
        int format, x, y, width, height;
        const char* message;
    } cases[] = {
        {kTexFormatRGBA32, 0, 0, 0, 1, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 1, -1, "Width and height must be positive"},
        {kTexFormatRGBA32, -1, -2, 1, 1, "Texture rectangle is out of bounds (-2 < 0)"},
        {kTexFormatRGBA32, -1, 0, 1, 1, "Texture rectangle is out of bounds (-1 < 0)"},
        {kTexFormatRGBA32, 3, 0, 2, 1, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {kTexFormatRGBA32, -3, 2, 1, 3, "Texture rectangle is out of bounds (2 + 3 > 4)"},
        {kTexFormatRGB565, 0, 0, 1, 1, kReadMessage},
    };
    for (const Case& c : cases) {
        ReportLog log;
        std::vector<ColorRGBAFloat> colors(16);
        EXPECT_FALSE(GetPixelsFromData(data.data(), 4, 4, c.format, c.x, c.y, c.width, c.height, colors.data()));
        ASSERT_EQ(1u, ReportLog::Messages().size()) << c.message;
        EXPECT_EQ(c.message, ReportLog::Messages()[0]);
    }
}

TEST(ImagePixelsTest, DXTRectanglesReadWholeStrips) {
    // 160 x 8 DXT1: a strip of 4 rows is 160 x 4 pixels, past the stack buffer.
    for (int width : {12, 160}) {
        int across = width / 4;
        PixelBytes dxt = NumberedDXT1(across * 2);
        // The rectangle cuts through blocks on all four sides: at width 12 it spans columns 3 to 9
        // and rows 1 to 6.
        int x = 3;
        int blockWidth = width - 5;
        std::vector<ColorRGBAFloat> colors(static_cast<size_t>(blockWidth) * 6);
        ASSERT_TRUE(GetPixelsFromData(dxt.data(), width, 8, kTexFormatDXT1, x, 1, blockWidth, 6, colors.data()));
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < blockWidth; ++column) {
                // The single-pixel reader is the reference here, so this shows that the two
                // readers agree; GetPixelReadsEachFormat compares decoded values with fixed
                // numbers.
                ColorRGBAByte expected =
                    GetPixelFromData(dxt.data(), width, 8, kTexFormatDXT1, kImageWrapClamp, x + column, 1 + row);
                EXPECT_EQ(ColorRGBAFloat(expected), colors[row * blockWidth + column])
                    << width << ": " << column << "," << row;
            }
        }
    }
}

TEST(ImagePixelsTest, RectangleWritesCheckThenWrite) {
    std::vector<ColorRGBAFloat> colors(16, ColorRGBAFloat(1, 0, 0, 1));
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits and would let a count of 16 pass, so the
    // check needs wider arithmetic. That rectangle is also out of bounds, so its message shows
    // that the count is tested before the bounds.
    struct Case {
        int format, x, y, width, height, count;
        const char* message;
    } cases[] = {
        {kTexFormatDXT5, 0, 0, 1, 1, 16, kWriteMessage},
        {kTexFormatRGBA32, 0, 0, 0, 4, 16, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 4, 4, 15, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 0, 0, 65536, 65536, 16, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 1, 0, 4, 4, 16, "Texture rectangle is out of bounds"},
        {kTexFormatRGB565, 0, 0, 1, 1, 16, kWriteMessage},
    };
    PixelBytes data(4 * 4 * 4, 0);
    for (const Case& c : cases) {
        ReportLog log;
        EXPECT_FALSE(SetPixelsToData(data.data(), 4, 4, c.format, c.x, c.y, c.width, c.height, c.count,
                                     colors.data()));
        ASSERT_EQ(1u, ReportLog::Messages().size()) << c.message;
        EXPECT_EQ(c.message, ReportLog::Messages()[0]);
    }
    // The refused calls share one buffer, so a call that wrote even part of its rectangle before
    // failing would show here.
    EXPECT_EQ(PixelBytes(64, 0), data);
    // Fills pixels (1, 2) to (2, 3). With 4 pixels a row and 4 bytes a pixel, those two corners
    // start at bytes 36 and 56; pixel (1, 1), just above, must stay zero.
    ASSERT_TRUE(SetPixelsToData(data.data(), 4, 4, kTexFormatRGBA32, 1, 2, 2, 2, 4, colors.data()));
    EXPECT_EQ((PixelBytes{255, 0, 0, 255}), PixelBytes(data.begin() + (2 * 4 + 1) * 4, data.begin() + (2 * 4 + 2) * 4));
    EXPECT_EQ((PixelBytes{255, 0, 0, 255}), PixelBytes(data.begin() + (3 * 4 + 2) * 4, data.begin() + (3 * 4 + 3) * 4));
    EXPECT_EQ((PixelBytes{0, 0, 0, 0}), PixelBytes(data.begin() + (1 * 4 + 1) * 4, data.begin() + (1 * 4 + 2) * 4));
}

TEST(ImagePixelsTest, ColourFunctions) {
    EXPECT_EQ(0.0f, Clamp01(-0.5f));
    EXPECT_EQ(1.0f, Clamp01(2.0f));
    EXPECT_EQ(0.25f, Clamp01(0.25f));
    EXPECT_EQ(0.0f, LinearToGammaSpace(-1.0f));
    EXPECT_FLOAT_EQ(0.002f * 12.92f, LinearToGammaSpace(0.002f));
    EXPECT_NEAR(0.7354f, LinearToGammaSpace(0.5f), 1e-3f);
    EXPECT_NEAR(1.0f, LinearToGammaSpace(1.0f), 1e-3f);
    // Input above 1 is not clamped and follows a plain power, 2^(1/2.4) = 1.3348. The scale and
    // offset that give 0.7354 for 0.5 would make it about 1.353.
    EXPECT_NEAR(1.3348f, LinearToGammaSpace(2.0f), 1e-3f);
}
