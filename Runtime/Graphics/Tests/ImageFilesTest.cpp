/*
 * Loads JPEG and PNG bytes into a texture and encodes images to PNG, checking pixels, formats and
 * failures. Input files are made in memory with libjpeg and libpng, and encoder output is read
 * back with libpng as well, so the code under test is not its own judge. Files have their top row
 * first while textures and images have the bottom row first, so most pixel checks also check the
 * flip.
 */
#include "Runtime/Graphics/ImageFiles.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <vector>

namespace {

class ImageFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        SetGfxDevice(&recorder);
        texture = CreateObjectAtRuntime<Texture2D>();
        // Begins as 4 x 4 ARGB32, so a test can tell whether a load changed the size or format or
        // kept the buffer.
        texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
    }
    void TearDown() override {
        DeleteObjectNow(texture);
        SetGfxDevice(nullptr);
    }
    bool Decode(const std::vector<uint8_t>& bytes) {
        return DecodeImageIntoTexture(*texture, bytes.data(), bytes.size(), false, false);
    }
    // Row 0 is the bottom row. The pixel size follows the texture's current format, and the
    // pointer should be fetched again after a load that may replace the buffer.
    const uint8_t* Pixel(int x, int y) const {
        int bytes = BytesPerPixelForFormat(texture->GetTextureFormat());
        return texture->GetRawImageData() + (y * texture->GetDataWidth() + x) * bytes;
    }
    // Samples the 8 x 8 picture rather than comparing it whole. Green alone tells white from red,
    // since both have full red. A failed ASSERT here leaves only this helper, not the calling
    // test.
    void ExpectErrorPicture() const {
        ASSERT_EQ(8, texture->GetDataWidth());
        ASSERT_EQ(8, texture->GetDataHeight());
        ASSERT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
        // The dot sits in the bottom rows, the open top of the hook in row 5.
        const int red[][2] = {{3, 0}, {4, 1}, {3, 3}, {5, 4}, {1, 5}, {6, 6}, {2, 7}, {5, 7}};
        const int white[][2] = {{0, 0}, {3, 2}, {3, 4}, {3, 5}, {0, 7}, {7, 7}};
        for (const auto& p : red) {
            EXPECT_EQ(255, Pixel(p[0], p[1])[0]);
            EXPECT_EQ(0, Pixel(p[0], p[1])[1]) << p[0] << "," << p[1];
        }
        for (const auto& p : white) {
            EXPECT_EQ(255, Pixel(p[0], p[1])[1]) << p[0] << "," << p[1];
        }
    }

    RecordingGfxDevice recorder;
    Texture2D* texture = nullptr;
};

// A baseline JPEG of one component: rows of grey 40, 120, 200 from the top down.
std::vector<uint8_t> GreyJPEG(int width, int height) {
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates this buffer and sets its final address and size when compression finishes,
    // so it is copied only after that and then freed here.
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = width;
    compressor.image_height = height;
    compressor.input_components = 1;
    compressor.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on the input colour space, which therefore has to be set first.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 100, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    std::vector<JSAMPLE> row(width);
    while (compressor.next_scanline < compressor.image_height) {
        // Splits the height in thirds: with 12 rows, rows 0 to 3 are band 0 (40), 4 to 7 band 1
        // (120) and 8 to 11 band 2 (200).
        int band = static_cast<int>(compressor.next_scanline) * 3 / height;
        std::fill(row.begin(), row.end(), static_cast<JSAMPLE>(40 + 80 * band));
        JSAMPROW rows[1] = {row.data()};
        // Writing a row advances next_scanline, which is what ends the loop.
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&compressor);
    free(buffer);
    return bytes;
}

// Write callback for libpng: the pointer registered with png_set_write_fn is the vector that grows
// with each piece.
void AppendBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// A PNG file of the given header whose rows are written top row first, as given.
std::vector<uint8_t> WritePNG(int width, int height, int bitDepth, int colorType,
                              const std::vector<std::vector<uint8_t>>& rows, bool palette) {
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, AppendBytes, nullptr);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Index 0 is opaque red and index 1 is blue with alpha 64. Both chunks have to be set before
    // png_write_info, which writes them out.
    if (palette) {
        png_color colors[2] = {{255, 0, 0}, {0, 0, 255}};
        png_set_PLTE(png, info, colors, 2);
        png_byte alpha[2] = {255, 64};
        png_set_tRNS(png, info, alpha, 2, nullptr);
    }
    png_write_info(png, info);
    for (const auto& row : rows) {
        png_write_row(png, const_cast<png_bytep>(row.data()));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Image rows as a PNG decoder gives them, top row first.
struct DecodedPNG {
    int width = 0, height = 0, colorType = -1;
    std::vector<std::vector<uint8_t>> rows;
};

// Read callback for libpng: the pair holds the file's bytes and the offset of the next one to hand
// out.
void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<std::pair<const std::vector<uint8_t>*, size_t>*>(png_get_io_ptr(png));
    std::copy(in->first->begin() + in->second, in->first->begin() + in->second + count, out);
    in->second += count;
}

// No conversions are requested, so the rows keep the file's own channel layout and colour type.
// The row size is known only once the header has been read.
DecodedPNG ReadPNG(const std::vector<uint8_t>& bytes) {
    DecodedPNG decoded;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::pair<const std::vector<uint8_t>*, size_t> input(&bytes, 0);
    png_set_read_fn(png, &input, ReadBytes);
    png_read_info(png, info);
    decoded.width = png_get_image_width(png, info);
    decoded.height = png_get_image_height(png, info);
    decoded.colorType = png_get_color_type(png, info);
    decoded.rows.assign(decoded.height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
    for (auto& row : decoded.rows) {
        png_read_row(png, row.data(), nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

}  // namespace

TEST_F(ImageFilesTest, DataNoDecoderAcceptsBecomesTheErrorPicture) {
    // The PNG itself is valid; only the cut in the loop spoils it.
    std::vector<uint8_t> rgbPNG = WritePNG(2, 2, 8, PNG_COLOR_TYPE_RGB, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, false);
    const std::vector<uint8_t> cases[] = {
        {'n', 'o', 't', 'j', 'p', 'e', 'g'},
        {},
        GreyJPEG(16, 16),  // cut below
        rgbPNG,            // cut below
    };
    for (size_t i = 0; i < 4; ++i) {
        std::vector<uint8_t> bytes = cases[i];
        if (i >= 2) {
            bytes.resize(bytes.size() / 2);
        }
        // Starting afresh each time ensures that the picture found afterwards does not come from
        // the previous case.
        texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
        if (i == 2) {
            // A JPEG that ends early still finishes with what came: it is no error.
            EXPECT_TRUE(Decode(bytes));
            EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
            continue;
        }
        // The call reports success even for undecodable data, with the error picture as its
        // result, so true alone does not mean the bytes were an image.
        EXPECT_TRUE(Decode(bytes)) << i;
        ExpectErrorPicture();
    }
}

TEST_F(ImageFilesTest, PNGShorterThanItsHeaderSaysIsRefused) {
    std::vector<uint8_t> bytes = WritePNG(2, 2, 8, PNG_COLOR_TYPE_RGB, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, false);
    // The uncut file loads, so the failures below are due to the cut alone. Unlike
    // DecodeImageIntoTexture, this function returns false and does not substitute a picture.
    ASSERT_TRUE(DecodePNGIntoTexture(*texture, bytes.data(), bytes.size()));
    // Without the end chunk the rows are there but the file is not whole.
    for (size_t cut : {bytes.size() - 12, bytes.size() / 2, static_cast<size_t>(20)}) {
        EXPECT_FALSE(DecodePNGIntoTexture(*texture, bytes.data(), cut)) << cut;
    }
}

TEST_F(ImageFilesTest, GreyJPEGLoadsAsRGBWithEqualChannelsBottomRowFirst) {
    std::vector<uint8_t> bytes = GreyJPEG(16, 12);
    ASSERT_TRUE(Decode(bytes));
    ASSERT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
    ASSERT_EQ(16, texture->GetDataWidth());
    ASSERT_EQ(12, texture->GetDataHeight());
    for (int y : {0, 6, 11}) {
        const uint8_t* p = Pixel(5, y);
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
    }
    // The file's top band (40) is the last stored row.
    EXPECT_NEAR(40, Pixel(5, 11)[0], 3);
    // Stored row 0 is file row 11, in the band of 200. The tolerance of 3 allows for lossy
    // compression.
    EXPECT_NEAR(200, Pixel(5, 0)[0], 3);
}

TEST_F(ImageFilesTest, PalettedPNGTakesAlphaFromItsTransparencyChunk) {
    // Top row: red, blue; bottom row: blue, red. Blue has alpha 64.
    std::vector<uint8_t> bytes = WritePNG(2, 2, 8, PNG_COLOR_TYPE_PALETTE, {{0, 1}, {1, 0}}, true);
    ASSERT_TRUE(Decode(bytes));
    ASSERT_EQ(kTexFormatARGB32, texture->GetTextureFormat());
    // Bytes are in the order alpha, red, green, blue. Stored row 1 is the file's top row, so its
    // first pixel is the red one.
    const uint8_t red[4] = {255, 255, 0, 0};
    const uint8_t blue[4] = {64, 0, 0, 255};
    EXPECT_EQ(0, std::memcmp(red, Pixel(0, 1), 4));
    EXPECT_EQ(0, std::memcmp(blue, Pixel(1, 1), 4));
    EXPECT_EQ(0, std::memcmp(blue, Pixel(0, 0), 4));
}

TEST_F(ImageFilesTest, SixteenBitPNGLoadsWithEightBitChannels) {
    // One RGB pixel of 16-bit samples 0x1234, 0xABCD, 0xFF00; grey 16-bit 0x8000.
    std::vector<uint8_t> rgb = WritePNG(1, 1, 16, PNG_COLOR_TYPE_RGB, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}}, false);
    ASSERT_TRUE(Decode(rgb));
    // The high byte of each sample is kept. 0xFF00 shows this: scaling by 255 / 65535 would give
    // 254, not 0xFF. Alpha is filled with 255, as the file has none.
    const uint8_t expected[4] = {255, 0x12, 0xAB, 0xFF};
    EXPECT_EQ(0, std::memcmp(expected, Pixel(0, 0), 4));
    std::vector<uint8_t> grey = WritePNG(1, 1, 16, PNG_COLOR_TYPE_GRAY, {{0x80, 0x00}}, false);
    ASSERT_TRUE(Decode(grey));
    // The grey value is repeated in all three colour channels.
    const uint8_t greyExpected[4] = {255, 0x80, 0x80, 0x80};
    EXPECT_EQ(0, std::memcmp(greyExpected, Pixel(0, 0), 4));
}

TEST_F(ImageFilesTest, LoadingIntoAMatchingTextureKeepsItsBuffer) {
    // Same size as the fixture's texture; the grey pixels are written in its existing ARGB32
    // format, so no new buffer is needed and one upload follows.
    std::vector<uint8_t> bytes = WritePNG(4, 4, 8, PNG_COLOR_TYPE_GRAY, std::vector<std::vector<uint8_t>>(4, {9, 9, 9, 9}), false);
    const uint8_t* before = texture->GetRawImageData();
    ASSERT_TRUE(Decode(bytes));
    EXPECT_EQ(before, texture->GetRawImageData());
    EXPECT_EQ(9, Pixel(3, 3)[1]);
    EXPECT_EQ(1u, recorder.CallsOf("UploadTexture2D").size());
}

TEST_F(ImageFilesTest, NoLongerReadableDropsTheCopyAfterUpload) {
    std::vector<uint8_t> bytes = GreyJPEG(8, 8);
    // The last two arguments are true here, where the Decode helper passes false. The raw data is
    // gone afterwards, so Pixel must not be used in this test.
    ASSERT_TRUE(DecodeImageIntoTexture(*texture, bytes.data(), bytes.size(), true, true));
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->IsUnreloadable());
    EXPECT_EQ(nullptr, texture->GetRawImageData());
    EXPECT_TRUE(texture->IsUploaded());
}

TEST_F(ImageFilesTest, EncodedPNGRoundTripsTopRowFirst) {
    struct Case {
        int format;
        int colorType;
    } cases[] = {{kTexFormatARGB32, PNG_COLOR_TYPE_RGB_ALPHA}, {kTexFormatRGB24, PNG_COLOR_TYPE_RGB},
                 {kTexFormatRGB565, PNG_COLOR_TYPE_RGB}, {kTexFormatRGBA32, PNG_COLOR_TYPE_RGB_ALPHA}};
    // Formats with alpha must give an RGBA file and those without an RGB one. That includes
    // RGB565, whose 16-bit pixels have to be widened first.
    for (const Case& c : cases) {
        // Row 0 (the bottom) black, row 2 (the top) white.
        Image image(3, 3, c.format);
        int rowBytes = image.GetRowBytes();
        for (int y = 0; y < 3; ++y) {
            // Filling a row with one byte value makes the check independent of channel order: all
            // zeros is black and all ones white in each of these formats.
            std::memset(image.GetRowPtr(y), y == 0 ? 0 : y == 1 ? 0x80 : 0xFF, rowBytes);
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodeImageToPNG(image, bytes)) << c.format;
        DecodedPNG decoded = ReadPNG(bytes);
        EXPECT_EQ(3, decoded.width);
        EXPECT_EQ(c.colorType, decoded.colorType) << c.format;
        // The file's first row is the image's row 2, the white one.
        EXPECT_EQ(255, decoded.rows[0][0]) << c.format;
        EXPECT_EQ(0, decoded.rows[2][0]) << c.format;

        // A 1 x 1 Alpha8 texture matches none of the files, so the load has to set both size and
        // format itself.
        texture->InitTexture(1, 1, kTexFormatAlpha8, 0, 1);
        ASSERT_TRUE(DecodePNGIntoTexture(*texture, bytes.data(), bytes.size()));
        EXPECT_EQ(0, Pixel(1, 0)[1]);
        EXPECT_EQ(255, Pixel(1, 2)[1]);
        EXPECT_EQ(255, Pixel(1, 2)[0]) << "alpha";
    }
}

TEST_F(ImageFilesTest, WritingAPNGFileFailsForAFolderThatIsNotThere) {
    Image image(2, 2, kTexFormatRGB24);
    EXPECT_FALSE(WriteImagePNGFile(image, "/nonexistent-folder/shot.png"));
    std::vector<uint8_t> bytes;
    // A default-constructed view gives the encoder no image, and it must answer false.
    EXPECT_FALSE(EncodeImageToPNG(ImageView(), bytes));
}
