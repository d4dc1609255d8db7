/*
 * Checks image views and images that hold their own pixels: construction, sub-views, blits between
 * formats and sizes, flipping, padding, mip chains and block copies. The usual path is to fill an
 * image with known bytes, run one operation and compare the bytes read back row by row. The mip
 * and block functions take raw buffers, so their tests build these directly and preset some bytes
 * to make stray or missing writes visible.
 */
#include "Runtime/Graphics/Image.h"

#include "Runtime/Graphics/TextureFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

typedef std::vector<uint8_t> ImageBytes;

// Takes just the pixel bytes of each row, found through GetRowPtr, so a view whose rows lie
// farther apart than its width adds nothing from the gaps.
ImageBytes Pixels(const ImageView& image) {
    ImageBytes bytes;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* row = image.GetRowPtr(y);
        bytes.insert(bytes.end(), row, row + RowBytesForFormat(image.GetWidth(), image.GetFormat()));
    }
    return bytes;
}

// One memcpy covers all rows, so the image must have no gaps between them; a narrower sub-view
// would be filled wrongly. A failed size check leaves this helper alone, and the calling test goes
// on.
void Fill(const Image& image, const ImageBytes& bytes) {
    ASSERT_EQ(static_cast<size_t>(CalculateImageSize(image.GetWidth(), image.GetHeight(), image.GetFormat())),
              bytes.size());
    std::memcpy(image.GetImageData(), bytes.data(), bytes.size());
}

ImageBytes FloatBytes(std::initializer_list<float> values) {
    ImageBytes bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

}  // namespace

TEST(ImageTest, ViewsAndImagesOfInvalidSizeOrFormatHaveNoData) {
    uint8_t pixels[64] = {};
    struct Case {
        int width;
        int height;
        int format;
        bool hasData;
    } cases[] = {
        {4, 4, kTexFormatRGBA32, true},  {1, 1, kTexFormatARGBFloat, true}, {2, 2, kTexFormatBGRA32, true},
        {0, 4, kTexFormatRGBA32, false}, {4, -1, kTexFormatRGBA32, false},  {4, 4, kTexFormatAlphaLum16, false},
        {4, 4, kTexFormatDXT1, false},   {4, 4, 0, false},
    };
    for (const Case& c : cases) {
        ImageView view(c.width, c.height, 16, c.format, pixels);
        EXPECT_EQ(c.hasData, view.GetImageData() != nullptr) << c.width << "x" << c.height << " " << c.format;
        // The width is kept even when the view is refused, so a null data pointer, not a zero
        // size, marks a view without pixels.
        EXPECT_EQ(c.width, view.GetWidth());
        Image image(c.width, c.height, c.format);
        EXPECT_EQ(c.hasData, image.GetImageData() != nullptr) << c.width << "x" << c.height << " " << c.format;
    }
    EXPECT_EQ(nullptr, ImageView(4, 4, 16, kTexFormatRGBA32, nullptr).GetImageData());
}

TEST(ImageTest, SubRectClampsToTheSource) {
    Image source(4, 3, kTexFormatRGB24);
    // A negative origin moves to 0 without shrinking the size: (-2, -1) with 2 x 1 stays 2 x 1.
    // Past the far edge the size is cut: x = 3 with width 5 in 4 columns leaves 1. Offsets are y *
    // 12 + x * 3, so (1, 1) starts at byte 15.
    struct Case {
        int x, y, width, height;
        int expectedWidth, expectedHeight;
        size_t offset;
    } cases[] = {
        {1, 1, 2, 2, 2, 2, 12 + 3}, {3, 0, 5, 9, 1, 3, 9},  {-2, -1, 2, 1, 2, 1, 0},
        {4, 0, 2, 2, 0, 2, 12},     {0, 3, 2, 2, 2, 0, 36}, {2, 1, -3, 1, 0, 1, 15},
    };
    for (const Case& c : cases) {
        ImageView sub = ImageView::SubRect(source, c.x, c.y, c.width, c.height);
        EXPECT_EQ(c.expectedWidth, sub.GetWidth()) << c.x << "," << c.y;
        EXPECT_EQ(c.expectedHeight, sub.GetHeight()) << c.x << "," << c.y;
        // A sub-view keeps the source's row length, because stepping to its next row means
        // stepping over a full source row.
        EXPECT_EQ(12, sub.GetRowBytes());
        if (c.expectedWidth > 0 && c.expectedHeight > 0) {
            EXPECT_EQ(source.GetImageData() + c.offset, sub.GetImageData()) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(nullptr, sub.GetImageData()) << c.x << "," << c.y;
        }
    }
    EXPECT_EQ(nullptr, ImageView::SubRect(ImageView(), 0, 0, 1, 1).GetImageData());
}

TEST(ImageTest, BlitConvertsBetweenFormats) {
    // Two pixels, opaque red and half-transparent blue, from each source into each destination.
    struct Encoding {
        int format;
        ImageBytes bytes;
    } encodings[] = {
        {kTexFormatRGBA32, {255, 0, 0, 255, 0, 0, 255, 128}},
        {kTexFormatARGB32, {255, 255, 0, 0, 128, 0, 0, 255}},
        {kTexFormatBGRA32, {0, 0, 255, 255, 255, 0, 0, 128}},
        {kTexFormatARGBFloat, FloatBytes({1, 1, 0, 0, 128 / 255.0f, 0, 0, 1})},
    };
    // Runs all 16 pairs, a format into itself included. The float source stores alpha as 128 /
    // 255, so it must come back as exactly 128.
    for (const Encoding& from : encodings) {
        for (const Encoding& to : encodings) {
            Image source(2, 1, from.format);
            Fill(source, from.bytes);
            Image destination(2, 1, to.format);
            destination.BlitImage(source, kImageBlitCopy);
            EXPECT_EQ(to.bytes, Pixels(destination)) << from.format << " to " << to.format;
        }
    }
    // Destinations that drop or narrow channels, from the RGBA pixels above.
    struct Narrow {
        int format;
        ImageBytes bytes;
    } narrows[] = {
        {kTexFormatRGB24, {255, 0, 0, 0, 0, 255}},
        {kTexFormatBGR24, {0, 0, 255, 255, 0, 0}},
        {kTexFormatAlpha8, {255, 128}},
        {kTexFormatRGB565, {0x00, 0xF8, 0x1F, 0x00}},
        {kTexFormatARGB4444, {0x00, 0xFF, 0x0F, 0x80}},
    };
    for (const Narrow& n : narrows) {
        Image source(2, 1, kTexFormatRGBA32);
        Fill(source, encodings[0].bytes);
        Image destination(2, 1, n.format);
        destination.BlitImage(source, kImageBlitNearestScale);
        EXPECT_EQ(n.bytes, Pixels(destination)) << n.format;
    }
    // Missing colour reads white, missing alpha opaque.
    Image alpha(1, 1, kTexFormatAlpha8);
    Fill(alpha, {77});
    Image rgba(1, 1, kTexFormatRGBA32);
    rgba.BlitImage(alpha);
    EXPECT_EQ((ImageBytes{255, 255, 255, 77}), Pixels(rgba));
    Image rgb(1, 1, kTexFormatRGB565);
    Fill(rgb, {0x1F, 0x00});
    rgba.BlitImage(rgb);
    EXPECT_EQ((ImageBytes{0, 0, 255, 255}), Pixels(rgba));
}

TEST(ImageTest, BlitModesCopyOrScale) {
    Image source(2, 2, kTexFormatAlpha8);
    Fill(source, {10, 20, 30, 40});
    Image copy(3, 3, kTexFormatAlpha8);
    Fill(copy, ImageBytes(9, 0));
    // Copy mode does not scale, so the pixels of the 3 x 3 image outside the 2 x 2 source keep
    // their 0.
    copy.BlitImage(source, kImageBlitCopy);
    EXPECT_EQ((ImageBytes{10, 20, 0, 30, 40, 0, 0, 0, 0}), Pixels(copy));

    Image nearest(4, 4, kTexFormatAlpha8);
    nearest.BlitImage(source, kImageBlitNearestScale);
    EXPECT_EQ((ImageBytes{10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40, 30, 30, 40, 40}), Pixels(nearest));

    Image wide(4, 1, kTexFormatAlpha8);
    Fill(wide, {0, 100, 200, 250});
    Image halved(2, 1, kTexFormatAlpha8);
    // Halving the width averages pairs: (0 + 100) / 2 = 50 and (200 + 250) / 2 = 225.
    halved.BlitImage(wide, kImageBlitBilinearScale);
    EXPECT_EQ((ImageBytes{50, 225}), Pixels(halved));

    // Into the wider view of a sub-rectangle: only its pixels change.
    Image target(3, 2, kTexFormatAlpha8);
    Fill(target, ImageBytes(6, 1));
    // The view is as large as the source, so bilinear scaling gives the source values unchanged,
    // and column 0 of the target keeps its 1s.
    ImageView::SubRect(target, 1, 0, 2, 2).BlitImage(source, kImageBlitBilinearScale);
    EXPECT_EQ((ImageBytes{1, 10, 20, 1, 30, 40}), Pixels(target));
}

TEST(ImageTest, BlitAtClipsToTheDestination) {
    Image source(2, 2, kTexFormatRGBA32);
    Fill(source, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4});
    Image destination(3, 3, kTexFormatAlpha8);
    Fill(destination, ImageBytes(9, 0));
    // The source's column 0 falls off the left edge, so its column 1, holding 2 and 4, lands in
    // column 0 of rows 1 and 2. At (2, 2) below just the first source pixel fits, and at (3, 0)
    // none does.
    destination.BlitImageAt(-1, 1, source);
    EXPECT_EQ((ImageBytes{0, 0, 0, 2, 0, 0, 4, 0, 0}), Pixels(destination));
    destination.BlitImageAt(2, 2, source);
    EXPECT_EQ((ImageBytes{0, 0, 0, 2, 0, 0, 4, 0, 1}), Pixels(destination));
    destination.BlitImageAt(3, 0, source);
    EXPECT_EQ((ImageBytes{0, 0, 0, 2, 0, 0, 4, 0, 1}), Pixels(destination));
}

TEST(ImageTest, FlipAndPadding) {
    Image image(2, 3, kTexFormatRGB565);
    Fill(image, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0});
    image.FlipImageY();
    EXPECT_EQ((ImageBytes{5, 0, 6, 0, 3, 0, 4, 0, 1, 0, 2, 0}), Pixels(image));

    Image padded(4, 3, kTexFormatAlpha8);
    Fill(padded, {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0});
    // The first 2 x 2 pixels are kept. Columns to the right repeat column 1, and the row below
    // repeats the padded row 1, hence 3 4 4 4.
    padded.PadByRepeatingColumn(2, 2);
    EXPECT_EQ((ImageBytes{1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4}), Pixels(padded));
}

TEST(ImageTest, MipMapsHalveEachLevelWithinTheChain) {
    struct Case {
        int width;
        int height;
        ImageBytes top;
        ImageBytes chain;
    } cases[] = {
        {4, 1, {0, 100, 200, 240}, {50, 220, 135}},
        {2, 2, {0, 40, 80, 120}, {60}},
        {1, 1, {9}, {}},
    };
    for (const Case& c : cases) {
        ImageBytes data = c.top;
        // Smaller levels follow the top one in the same buffer, down to 1 x 1: {0, 100, 200, 240}
        // gives {50, 220} and then 135. The extra 0xEE byte catches a write past the chain; a 1 x
        // 1 top has no smaller level, so there nothing may be written at all.
        data.resize(c.top.size() + c.chain.size() + 1, 0xEE);
        CreateMipMap(data.data(), c.width, c.height, 1, kTexFormatAlpha8);
        ImageBytes chain(data.begin() + c.top.size(), data.end() - 1);
        EXPECT_EQ(c.chain, chain) << c.width << "x" << c.height;
        EXPECT_EQ(0xEE, data.back());
    }
}

TEST(ImageTest, SetImageAndReformat) {
    Image image(2, 2, kTexFormatRGBA32);
    uint8_t* first = image.GetImageData();
    // The new size needs 8 bytes where 16 are already held, so with false the buffer must be
    // reused and the pointer stay the same.
    image.SetImage(1, 2, kTexFormatRGBA32, false);
    EXPECT_EQ(first, image.GetImageData());
    EXPECT_EQ(4, image.GetRowBytes());
    image.SetImage(1, 2, kTexFormatRGBA32, true);
    EXPECT_EQ(1, image.GetWidth());
    image.SetImage(0, 2, kTexFormatRGBA32, false);
    EXPECT_EQ(nullptr, image.GetImageData());
    // The empty size above left the image without data; a valid size must make it usable again.
    image.SetImage(2, 1, kTexFormatRGB24, false);
    ASSERT_NE(nullptr, image.GetImageData());
    EXPECT_EQ(6, image.GetRowBytes());

    Fill(image, {255, 0, 0, 0, 255, 0});
    image.ReformatImage(2, 1, kTexFormatARGB32);
    EXPECT_EQ((ImageBytes{255, 255, 0, 0, 255, 0, 255, 0}), Pixels(image));
    image.ReformatImage(4, 2, kTexFormatARGB32, kImageBlitNearestScale);
    EXPECT_EQ(4, image.GetWidth());
    EXPECT_EQ((ImageBytes{255, 255, 0, 0}), ImageBytes(image.GetImageData(), image.GetImageData() + 4));
}

TEST(ImageTest, CompressedBlocksCopyIntoALargerImage) {
    // A 5 x 5 DXT1 image: 2 x 2 blocks, into 12 x 8 (3 x 2 blocks).
    ImageBytes source(32);
    for (size_t i = 0; i < source.size(); ++i) {
        // The values run from 1 to 32, so a copied byte cannot be mistaken for a cleared one.
        source[i] = static_cast<uint8_t>(i + 1);
    }
    ImageBytes destination(48, 0xAA);
    // 5 pixels round up to 2 blocks of 8 bytes, so a block row takes 16 bytes in the source and 24
    // in the destination, and the second one goes to byte 24. With true, blocks that the source
    // does not cover are cleared; with false, below, they keep 0xAA.
    BlitCompressedImage(kTexFormatDXT1, source.data(), 5, 5, destination.data(), 12, 8, true);
    ImageBytes expected(48, 0);
    std::memcpy(&expected[0], &source[0], 16);
    std::memcpy(&expected[24], &source[16], 16);
    EXPECT_EQ(expected, destination);

    ImageBytes kept(48, 0xAA);
    BlitCompressedImage(kTexFormatDXT1, source.data(), 5, 5, kept.data(), 12, 8, false);
    EXPECT_EQ(0xAA, kept[16]);
    EXPECT_EQ(source[16], kept[24]);

    // Console tiles count 32 bytes: RGB565 at 5 x 4 is two tiles across.
    ImageBytes tiles(64, 7);
    ImageBytes tiled(192, 0xAA);
    BlitCompressedImage(kTexFormatWiiRGB565, tiles.data(), 5, 4, tiled.data(), 12, 8, true);
    EXPECT_EQ(ImageBytes(64, 7), ImageBytes(tiled.begin(), tiled.begin() + 64));
    EXPECT_EQ(ImageBytes(192 - 64, 0), ImageBytes(tiled.begin() + 64, tiled.end()));
}

TEST(ImageTest, DXT1BlocksExpandToOpaqueDXT5Blocks) {
    ImageBytes source = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ImageBytes destination(48, 0);
    ExpandDXT1BlocksToDXT5(source.data(), 8, 4, destination.data(), 12);
    ImageBytes expected(48, 0);
    // Eight 0xFF bytes in a DXT5 alpha block set both end values to 255 and all indices to 7,
    // which decodes to 255, so the block is opaque. The 8 colour bytes follow unchanged. The third
    // destination block, past the 8-pixel source, stays zero.
    std::memset(&expected[0], 0xFF, 8);
    std::memcpy(&expected[8], &source[0], 8);
    std::memset(&expected[16], 0xFF, 8);
    std::memcpy(&expected[24], &source[8], 8);
    EXPECT_EQ(expected, destination);
}
