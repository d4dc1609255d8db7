/*
 * Exercises a cube map's size checks and its upload, with a recording device in place of a real
 * one. The fixture turns cube map support on, and the last test turns it off again to see the
 * upload skipped. Capabilities are saved before that change and restored after the cube map is
 * gone.
 */
#include "Runtime/Graphics/Cubemap.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Tests/ReportLog.h"

#include <gtest/gtest.h>

namespace {

class CubemapTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        SetGfxDevice(&recorder);
        savedCaps = GetDeviceCaps();
        GetDeviceCaps().hasRenderToCubemap = true;
        cubemap = CreateObjectAtRuntime<Cubemap>();
    }
    void TearDown() override {
        DeleteObjectNow(cubemap);
        SetGfxDevice(nullptr);
        GetDeviceCaps() = savedCaps;
    }
    RecordingGfxDevice recorder;
    DeviceCapabilities savedCaps;
    Cubemap* cubemap = nullptr;
};

}  // namespace

// A null message marks a size that must be accepted, and 0 x 0 is one of them. For 64 x 32 the
// complaint is about shape, although both sides are powers of two.
TEST_F(CubemapTest, FacesMustBeSquarePowersOfTwo) {
    struct Case {
        int width, height;
        const char* message;
    } cases[] = {
        {64, 32, "Cubemap faces must be square"},
        {48, 48, "Texture has non-power of two size"},
        {16, 16, nullptr},
        {0, 0, nullptr},
    };
    for (const Case& c : cases) {
        ReportLog log;
        EXPECT_EQ(c.message == nullptr, cubemap->InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 1));
        if (c.message != nullptr) {
            EXPECT_EQ(std::vector<std::string>{c.message}, ReportLog::Messages());
        } else {
            // Six images come out although the last argument above was 1.
            EXPECT_EQ(6, cubemap->GetImageCount());
        }
    }
}

TEST_F(CubemapTest, UploadClampsAndKeepsTheCPUCopy) {
    ASSERT_TRUE(cubemap->InitTexture(8, 8, kTexFormatRGBA32, 0, 6));
    cubemap->GetSettings().m_WrapMode = 0;
    // Even when marked unreadable, the cube map must still have its pixels after the upload. The
    // wrap mode set to 0 above must come out as 1.
    cubemap->SetIsReadable(false);
    cubemap->UpdateImageDataDontTouchMipmap();
    EXPECT_EQ(1, cubemap->GetWrapMode());
    EXPECT_NE(nullptr, cubemap->GetRawImageData());
    EXPECT_TRUE(cubemap->IsUploaded());
    EXPECT_TRUE(recorder.CallsOf("UploadTexture2D").empty());
    EXPECT_EQ(kTexDimCUBE, cubemap->GetDimension());
}

TEST_F(CubemapTest, NothingGoesUpWithoutCubeMapSupport) {
    GetDeviceCaps().hasRenderToCubemap = false;
    ASSERT_TRUE(cubemap->InitTexture(8, 8, kTexFormatRGBA32, 0, 6));
    cubemap->UpdateImageDataDontTouchMipmap();
    EXPECT_FALSE(cubemap->IsUploaded());
}
