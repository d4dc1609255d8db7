#include "FrameCapture.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

namespace {

struct Picture {
    bool read = false;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<png_byte> rgba;
};

Picture readPng(const std::string& path) {
    Picture picture;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return picture;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    picture.read = png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
    picture.width = image.width;
    picture.height = image.height;
    return picture;
}

}  // namespace

TEST(FrameCapture, WritesTheTopRowFirst) {
    TestSupport::TempDir dir;
    // Two rows as GL reads them: bottom row red, top row blue.
    std::vector<unsigned char> pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 128, 0, 0, 255, 128};
    std::string path = dir.file("frame.png");
    ASSERT_TRUE(KoraInternal::writePng(path, 2, 2, pixels));

    Picture picture = readPng(path);
    ASSERT_TRUE(picture.read);
    EXPECT_EQ(picture.width, 2u);
    EXPECT_EQ(picture.height, 2u);
    std::vector<png_byte> expected = {0, 0, 255, 128, 0, 0, 255, 128, 255, 0, 0, 255, 255, 0, 0, 255};
    EXPECT_EQ(picture.rgba, expected);
}

TEST(FrameCapture, RefusesAMismatchedPictureAndAnUnwritableFile) {
    TestSupport::TempDir dir;
    EXPECT_FALSE(KoraInternal::writePng(dir.file("short.png"), 2, 2, std::vector<unsigned char>(12)));
    EXPECT_FALSE(KoraInternal::writePng(dir.file("no/such/folder/frame.png"), 1, 1, std::vector<unsigned char>(4)));
    std::FILE* leftOver = std::fopen(dir.file("short.png").c_str(), "rb");
    EXPECT_EQ(leftOver, nullptr);
}

TEST(FrameCapture, NamesFramesWithSixDigits) {
    EXPECT_EQ(KoraInternal::captureFileName("/tmp/run", 60), "/tmp/run/frame-000060.png");
}
