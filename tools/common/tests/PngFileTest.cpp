/*
 * Checks that PNG writing and reading lose nothing, that the file and memory writers agree, and
 * that bad input is refused.
 */
#include "ContentTools/PngFile.h"

#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(PngFileTest, WrittenImagesReadBackPixelForPixel) {
    TestSupport::TempDir dir;
    ContentTools::RgbaImage image(3, 2);
    image.set(0, 0, 255, 0, 0, 255);
    // The opposite corner with four different values would expose swapped channels, rows or
    // columns, and alpha 40 any change of colour by alpha. Pixels not set stay zero.
    image.set(2, 1, 10, 20, 30, 40);
    ASSERT_TRUE(ContentTools::writePng(dir.file("a.png"), image));
    ContentTools::RgbaImage back;
    ASSERT_TRUE(ContentTools::readPng(dir.file("a.png"), back));
    EXPECT_EQ(3u, back.width);
    EXPECT_EQ(2u, back.height);
    EXPECT_EQ(image.pixels, back.pixels);

    std::vector<unsigned char> encoded;
    ASSERT_TRUE(ContentTools::encodePng(image, encoded));
    // Both writers use the same encoder settings, so the bytes must match exactly, not just the
    // pixels.
    EXPECT_EQ(TestSupport::readFile(dir.file("a.png")), std::string(encoded.begin(), encoded.end()));
}

TEST(PngFileTest, RefusesEmptyImagesAndNonPngFiles) {
    TestSupport::TempDir dir;
    EXPECT_FALSE(ContentTools::writePng(dir.file("empty.png"), ContentTools::RgbaImage()));
    ContentTools::RgbaImage back;
    // Covers a file that exists but holds no PNG data; the next line covers one that cannot be
    // opened.
    EXPECT_FALSE(ContentTools::readPng(dir.write("text.png", "not a png"), back));
    EXPECT_FALSE(ContentTools::readPng(dir.file("missing.png"), back));
}

}  // namespace
