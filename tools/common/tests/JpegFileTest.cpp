/*
 * Checks the JPEG writer and the baseline test against libjpeg itself. A small gradient is written
 * with writeJpeg() and decoded again by a separate helper, so the writer is not judged by its own
 * code. A second helper encodes the same gradient progressively, which writeJpeg() does not offer,
 * to give isBaselineJpeg() a real JPEG that it must turn down.
 */
#include "ContentTools/JpegFile.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <vector>

namespace {

// Red runs from 60 to 150 across and green from 80 to 150 down, with blue fixed. Small steps
// without hard edges keep JPEG's loss low enough for the comparison.
ContentTools::RgbaImage gradient() {
    ContentTools::RgbaImage image(16, 8);
    for (unsigned int y = 0; y < image.height; ++y) {
        for (unsigned int x = 0; x < image.width; ++x) {
            image.set(x, y, static_cast<unsigned char>(60 + x * 6), static_cast<unsigned char>(80 + y * 10), 90, 255);
        }
    }
    return image;
}

// The decoded pixels, or nothing when libjpeg cannot read the file.
std::vector<unsigned char> decode(const std::string& path, unsigned int& width, unsigned int& height) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // Width and height stay untouched here, so the caller's zeros fail its size checks.
        return {};
    }
    jpeg_decompress_struct reader;
    jpeg_error_mgr errors;
    reader.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&reader);
    jpeg_stdio_src(&reader, file);
    jpeg_read_header(&reader, TRUE);
    jpeg_start_decompress(&reader);
    // The output size is known only after jpeg_start_decompress().
    width = reader.output_width;
    height = reader.output_height;
    // For the 16 by 8 gradient with three components this is 384 bytes.
    std::vector<unsigned char> pixels(size_t(width) * height * reader.output_components);
    while (reader.output_scanline < reader.output_height) {
        JSAMPROW row = &pixels[size_t(reader.output_scanline) * width * reader.output_components];
        jpeg_read_scanlines(&reader, &row, 1);
    }
    jpeg_finish_decompress(&reader);
    jpeg_destroy_decompress(&reader);
    std::fclose(file);
    return pixels;
}

// Returns void because ASSERT_TRUE needs that; a failed assertion leaves only this helper, not the
// test that called it.
void writeProgressive(const std::string& path) {
    const ContentTools::RgbaImage image = gradient();
    std::vector<unsigned char> rgb;
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        // Takes three bytes of every four, dropping alpha.
        rgb.insert(rgb.end(), image.pixels.begin() + i, image.pixels.begin() + i + 3);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, file);
    compressor.image_width = image.width;
    compressor.image_height = image.height;
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    // Must follow jpeg_set_defaults(), which would otherwise reset the scan script. The frame then
    // starts with marker 0xC2 instead of 0xC0.
    jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = &rgb[size_t(compressor.next_scanline) * image.width * 3];
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    std::fclose(file);
}

TEST(JpegFileTest, WritesABaselineFileThatDecodesToTheImage) {
    TestSupport::TempDir dir;
    const ContentTools::RgbaImage image = gradient();
    ASSERT_TRUE(ContentTools::writeJpeg(dir.file("a.jpg"), image));
    EXPECT_TRUE(ContentTools::isBaselineJpeg(dir.file("a.jpg")));
    unsigned int width = 0;
    unsigned int height = 0;
    const std::vector<unsigned char> back = decode(dir.file("a.jpg"), width, height);
    ASSERT_EQ(16u, width);
    ASSERT_EQ(8u, height);
    // Lossy, so within a few steps of each channel of a smooth picture.
    for (unsigned int i = 0; i < width * height; ++i) {
        for (int c = 0; c < 3; ++c) {
            // The source has four bytes a pixel and the decoded picture three, hence the two
            // strides for the same pixel and channel.
            EXPECT_NEAR(image.pixels[i * 4 + c], back[i * 3 + c], 12) << "pixel " << i << " channel " << c;
        }
    }
}

TEST(JpegFileTest, TellsProgressiveAndForeignFilesFromBaselineOnes) {
    TestSupport::TempDir dir;
    writeProgressive(dir.file("progressive.jpg"));
    // This file passes the signature check and is refused at its frame marker; the text fails at
    // its first two bytes, and the missing one cannot be opened.
    EXPECT_FALSE(ContentTools::isBaselineJpeg(dir.file("progressive.jpg")));
    EXPECT_FALSE(ContentTools::isBaselineJpeg(dir.write("text.jpg", "not a jpeg")));
    EXPECT_FALSE(ContentTools::isBaselineJpeg(dir.file("missing.jpg")));
    // Refused for its zero size before any file is opened.
    EXPECT_FALSE(ContentTools::writeJpeg(dir.file("empty.jpg"), ContentTools::RgbaImage()));
}

}  // namespace
