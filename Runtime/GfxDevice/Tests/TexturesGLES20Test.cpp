/*
 * Uploads, updates and reads back textures on the OpenGL ES 2.0 device and checks both the GL
 * calls and the resulting pixels. GLES2TestDriver records calls as text, which shows level
 * numbers, sizes and call counts; ReadTexture and ReadTargetIntoImage fetch real pixels, which
 * shows that conversions are right. The fixture provides a device, a texture id and the recorder
 * for each test. Tests switch off formats or lower limits in the global capabilities to reach the
 * fallback paths, and TearDown restores them.
 */
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/Tests/GLES2TestDriver.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Calls;

class TexturesGLES20Test : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        context.makeCurrent();
        context.resetState();
        ResetExtensionCache();
        TestSupport::CapturedOutput output;
        device.reset(static_cast<GfxDeviceGLES20*>(CreateGLES20GfxDevice()));
        savedCaps = GetDeviceCaps();
        texture = device->AllocateTextureID();
        // The recorder comes last, so the calls made while the device starts up are not in its
        // list.
        driver.reset(new GLES2TestDriver());
    }
    void TearDown() override {
        // Teardown runs in the reverse order: the recorder first, then the texture while the
        // device that owns it still exists, then the device.
        driver.reset();
        device->DeleteTexture(texture);
        device->ReleaseTextureID(texture);
        device.reset();
        GetDeviceCaps() = savedCaps;
        ResetExtensionCache();
    }

    // Level 0 of a 2D texture, read through a framebuffer of our own.
    std::vector<uint8_t> ReadTexture(int width, int height) {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        // An incomplete framebuffer cannot be read, so this check explains a failure that would
        // otherwise show up as wrong pixels.
        EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        // The GL calls above changed bindings without the device knowing. Its cached state has to
        // be dropped, or it could skip a bind that is needed.
        device->ForgetCachedState();
        return pixels;
    }

    std::unique_ptr<GfxDeviceGLES20> device;
    std::unique_ptr<GLES2TestDriver> driver;
    DeviceCapabilities savedCaps;
    TextureID texture = 0;
};

// A DXT5 block: alpha 255 throughout, colour 0 = pure red for every texel.
void PutRedDXT5Block(uint8_t* block) {
    const uint8_t bytes[16] = {255, 255, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    std::memcpy(block, bytes, 16);
}

// Writes a number the way the recorder writes arguments, in lower-case hex without leading zeros,
// so that the strings can be compared directly.
std::string HexText(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%x", value);
    return text;
}

}  // namespace

TEST_F(TexturesGLES20Test, CompressedLevelSizes) {
    struct Case {
        int format, width, height, bytes;
    } cases[] = {
        {kTexFormatDXT3, 4, 4, 16},      {kTexFormatDXT1, 1, 1, 8},     {kTexFormatPVRTC_RGB2, 4, 4, 32},
        {kTexFormatDXT5, 6, 6, 64},      {kTexFormatPVRTC_RGBA4, 4, 4, 32}, {kTexFormatETC_RGB4, 8, 4, 16},
        {kTexFormatATC_RGBA8, 4, 8, 32}, {kTexFormatRGBA32, 4, 4, 0},
    };
    // Block formats round up to whole 4 x 4 blocks: 6 x 6 in DXT5 takes 2 x 2 blocks of 16 bytes,
    // 64 in all, and a single DXT1 texel still takes 8. PVRTC has a smallest size instead, 16 x 8
    // texels at 2 bits or 8 x 8 at 4 bits, both 32 bytes. An uncompressed format gives 0.
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, CompressedImageSizeGLES20(c.format, c.width, c.height)) << c.format;
    }
}

TEST_F(TexturesGLES20Test, SkippedMipsMoveSmallerLevelsToLevelZero) {
    std::vector<uint8_t> data(CalculateImageSizeWithMips(256, 256, kTexFormatRGBA32), 0);
    // Of the 9 levels, 256 down to 1, the first 2 are skipped. The 64 x 64 level (0x40) becomes
    // level 0 and 7 uploads remain, the last being 1 x 1 at level 6.
    device->UploadTexture2D(texture, kTexDim2D, data.data(), 0, 256, 256, kTexFormatRGBA32, 9, 1, 2, 0, 0);
    Calls uploads = driver->callsStartingWith("TexImage2D(");
    ASSERT_EQ(7u, uploads.size());
    EXPECT_EQ("TexImage2D(0xde1, 0x0, 0x1908, 0x40, 0x40, 0x0, 0x1908, 0x1401)", uploads[0]);
    EXPECT_EQ("TexImage2D(0xde1, 0x6, 0x1908, 0x1, 0x1, 0x0, 0x1908, 0x1401)", uploads[6]);

    driver->clear();
    // Skipping 20 of 9 levels is limited so that the smallest one is still uploaded, as level 0.
    device->UploadTexture2D(texture, kTexDim2D, data.data(), 0, 256, 256, kTexFormatRGBA32, 9, 1, 20, 0, 0);
    EXPECT_EQ((Calls{"TexImage2D(0xde1, 0x0, 0x1908, 0x1, 0x1, 0x0, 0x1908, 0x1401)"}),
              driver->callsStartingWith("TexImage2D("));
}

TEST_F(TexturesGLES20Test, LevelsLargerThanTheTextureLimitAreLeftOut) {
    GetDeviceCaps().maxTextureSize = 32;
    std::vector<uint8_t> data(CalculateImageSizeWithMips(64, 64, kTexFormatRGBA32), 0);
    // Unlike skipped mips, levels over the limit do not renumber the others. The 64 x 64 level is
    // dropped and the 32 x 32 one (0x20) stays at level 1, which leaves 6 of 7.
    device->UploadTexture2D(texture, kTexDim2D, data.data(), 0, 64, 64, kTexFormatRGBA32, 7, 1, 0, 0, 0);
    Calls uploads = driver->callsStartingWith("TexImage2D(");
    ASSERT_EQ(6u, uploads.size());
    EXPECT_EQ("TexImage2D(0xde1, 0x1, 0x1908, 0x20, 0x20, 0x0, 0x1908, 0x1401)", uploads[0]);
}

TEST_F(TexturesGLES20Test, DXT5WithoutS3TCWarnsOnceAndUploadsDecodedPixels) {
    GetDeviceCaps().supportedTextureFormats[kTexFormatDXT5] = false;
    // 6 x 6 with its 3 x 3 and 1 x 1 levels: sides that are not multiples of 4.
    int size = CalculateImageSizeWithMips(6, 6, kTexFormatDXT5);
    std::vector<uint8_t> data(size);
    // Each level is made of whole blocks, 4 + 1 + 1 of them here, so filling the buffer in steps
    // of 16 bytes covers all three levels.
    for (int block = 0; block < size / 16; ++block) {
        PutRedDXT5Block(&data[block * 16]);
    }
    TestSupport::CapturedOutput output;
    device->UploadTexture2D(texture, kTexDim2D, data.data(), size, 6, 6, kTexFormatDXT5, 3, 1, 0, 0, 0);
    // The whole output is compared, so a second warning, for instance one per level, would fail.
    EXPECT_EQ("WARNING: DXT texture format is not supported, decompressing texture\n", output.text());
    EXPECT_TRUE(driver->callsStartingWith("CompressedTexImage2D(").empty());
    Calls uploads = driver->callsStartingWith("TexImage2D(");
    ASSERT_EQ(3u, uploads.size());
    // The decoded levels keep their true sizes, 6 x 6 and 3 x 3, and are not rounded up to whole
    // blocks.
    EXPECT_EQ("TexImage2D(0xde1, 0x0, 0x1908, 0x6, 0x6, 0x0, 0x1908, 0x1401)", uploads[0]);
    EXPECT_EQ("TexImage2D(0xde1, 0x1, 0x1908, 0x3, 0x3, 0x0, 0x1908, 0x1401)", uploads[1]);
    std::vector<uint8_t> pixels = ReadTexture(6, 6);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(&pixels[i], &pixels[i + 4])) << i;
    }
}

TEST_F(TexturesGLES20Test, ARGBIsConvertedToRGBAWithoutAWarning) {
    const uint8_t argb[4 * 4] = {255, 10, 20, 30, 128, 40, 50, 60, 255, 70, 80, 90, 0, 1, 2, 3};
    TestSupport::CapturedOutput output;
    device->UploadTexture2D(texture, kTexDim2D, argb, 16, 2, 2, kTexFormatARGB32, 1, 1, 0, 0, 0);
    EXPECT_EQ("", output.text());
    std::vector<uint8_t> pixels = ReadTexture(2, 2);
    // Alpha moves from the first byte to the last: {128, 40, 50, 60} becomes {40, 50, 60, 128}.
    // The alphas differ so that a wrong byte order cannot pass.
    EXPECT_EQ((std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 255, 1, 2, 3, 0}), pixels);
}

TEST_F(TexturesGLES20Test, WrongDimensionUploadsNothing) {
    uint8_t pixel[4] = {};
    device->UploadTexture2D(texture, kTexDim3D, pixel, 4, 1, 1, kTexFormatRGBA32, 1, 1, 0, 0, 0);
    EXPECT_TRUE(driver->callsStartingWith("TexImage2D(").empty());
}

TEST_F(TexturesGLES20Test, CubeFacesGoUpInDeviceOrderWithTheirLevels) {
    int faceSize = CalculateImageSizeWithMips(4, 4, kTexFormatRGB24);
    std::vector<uint8_t> data(faceSize * 6, 0);
    device->UploadCubemap(texture, data.data(), faceSize * 6, faceSize, 4, kTexFormatRGB24, 3, 1, 0);
    Calls uploads = driver->callsStartingWith("TexImage2D(");
    // Six faces with levels of 4, 2 and 1 texels make 18 uploads. All levels of a face go up
    // before the next face, so face n starts at upload 3n.
    ASSERT_EQ(18u, uploads.size());
    for (int face = 0; face < 6; ++face) {
        std::string target = HexText(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
        EXPECT_EQ("TexImage2D(" + target + ", 0x0, 0x1907, 0x4, 0x4, 0x0, 0x1907, 0x1401)", uploads[face * 3]);
        EXPECT_EQ("TexImage2D(" + target + ", 0x2, 0x1907, 0x1, 0x1, 0x0, 0x1907, 0x1401)", uploads[face * 3 + 2]);
    }
    // The texture is bound once for all 18 uploads.
    EXPECT_EQ((Calls{"BindTexture(0x8513, " + HexText(texture) + ")"}), driver->callsStartingWith("BindTexture("));
}

TEST_F(TexturesGLES20Test, RegionUpdateConvertsFallbackFormats) {
    std::vector<uint8_t> data(4 * 4 * 3, 0);
    // A region can only be updated in a level that already has storage, so the texture is uploaded
    // first.
    device->UploadTexture2D(texture, kTexDim2D, data.data(), 0, 4, 4, kTexFormatRGB24, 1, 1, 0, 0, 0);
    const uint8_t bgr[3] = {30, 20, 10};
    device->UpdateTextureRegion(texture, bgr, 3, 0, 1, 2, 1, 1, kTexFormatBGR24, 0);
    // The update goes to x = 1, y = 2 with the format of an RGB upload, because the BGR bytes are
    // swapped beforehand.
    EXPECT_EQ((Calls{"TexSubImage2D(0xde1, 0x0, 0x1, 0x2, 0x1, 0x1, 0x1907, 0x1401)"}),
              driver->callsStartingWith("TexSubImage2D("));
    std::vector<uint8_t> pixels = ReadTexture(4, 4);
    // The texel at column 1 of row 2 starts at byte (2 * 4 + 1) * 4 = 36 of the RGBA pixels.
    size_t at = (2 * 4 + 1) * 4;
    EXPECT_EQ((std::vector<uint8_t>{10, 20, 30, 255}), std::vector<uint8_t>(&pixels[at], &pixels[at + 4]));
}

TEST_F(TexturesGLES20Test, ReadBackIntoANarrowRectangleKeepsTheImageRows) {
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    struct Case {
        int format;
        std::vector<uint8_t> pixel;
    } cases[] = {
        {kTexFormatRGBA32, {255, 0, 0, 255}},
        {kTexFormatRGB24, {255, 0, 0}},
        {kTexFormatARGB32, {255, 255, 0, 0}},
    };
    for (const Case& c : cases) {
        Image image(8, 4, c.format);
        // The 7s mark bytes that the read must not touch.
        std::memset(image.GetImageData(), 7, static_cast<size_t>(image.GetRowBytes()) * 4);
        // The target's 2 x 2 corner goes to column 3, row 1 of an image 8 wide. Writing its rows
        // one after another, without regard to the image's row length, would put the second row in
        // the wrong place.
        ASSERT_TRUE(device->ReadTargetIntoImage(image, 0, 0, 2, 2, 3, 1)) << c.format;
        int bytes = static_cast<int>(c.pixel.size());
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                const uint8_t* at = image.GetRowPtr(y) + x * bytes;
                bool inside = x >= 3 && x < 5 && y >= 1 && y < 3;
                std::vector<uint8_t> expected = inside ? c.pixel : std::vector<uint8_t>(bytes, 7);
                EXPECT_EQ(expected, std::vector<uint8_t>(at, at + bytes)) << c.format << " " << x << "," << y;
            }
        }
    }
    Image outside(2, 2, kTexFormatRGBA32);
    // A 2 wide rectangle placed at column 1 would end at column 3 of an image only 2 wide, so the
    // read is refused. The next one fits but is refused for its format.
    EXPECT_FALSE(device->ReadTargetIntoImage(outside, 0, 0, 2, 2, 1, 0));
    Image unreadable(2, 2, kTexFormatRGB565);
    EXPECT_FALSE(device->ReadTargetIntoImage(unreadable, 0, 0, 2, 2, 0, 0));
}

TEST_F(TexturesGLES20Test, UploadsAreCountedWithTheirBytesWhileStatisticsAreOn) {
    std::vector<uint8_t> pixels(8 * 8 * 4, 0);
    device->UploadTexture2D(texture, kTexDim2D, pixels.data(), 256, 8, 8, kTexFormatRGBA32, 1, 1, 0, 0, 0);
    // Statistics are off by default, so this upload leaves the counter at 0.
    EXPECT_EQ(0, device->GetFrameStats().counters.uploads);
    device->GetFrameStats().statsEnabled = true;
    device->UploadTexture2D(texture, kTexDim2D, pixels.data(), 256, 8, 8, kTexFormatRGBA32, 1, 1, 0, 0, 0);
    // An upload refused for its dimension must not be counted, which is why only 2 uploads are
    // expected below.
    device->UploadTexture2D(texture, kTexDim3D, pixels.data(), 256, 8, 8, kTexFormatRGBA32, 1, 1, 0, 0, 0);
    const int faceSize = CalculateImageSize(2, 2, kTexFormatRGBA32);
    device->UploadCubemap(texture, pixels.data(), faceSize * 6, faceSize, 2, kTexFormatRGBA32, 1, 1, 0);
    EXPECT_EQ(2, device->GetFrameStats().counters.uploads);
    // The 2D upload adds its 256 bytes. Each cube face of 2 x 2 texels has 16 bytes, so the
    // cubemap adds 96, giving 352.
    EXPECT_EQ(256 + 6 * 16, device->GetFrameStats().counters.uploadBytes);
}
