/*
 * Drives screen capture from the request to the PNG file on a GLES 2.0 device, with a render
 * texture playing the window. RequestScreenshot only notes what is wanted, UpdateCaptureScreenshot
 * takes the picture, and WaitForScreenshotWriter has to come before the file is read, since
 * writing may finish later. The window and tile hooks are plain functions, so what they need sits
 * in globals of this file. TearDown detaches the hooks again.
 */
#include "Runtime/Graphics/Screenshot.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderWindow.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Graphics/Tests/ReportLog.h"

#include <TestSupport/TempDir.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

Rectf gWindow;
Rectf Window() { return gWindow; }

Texture2D* gBiasedTexture = nullptr;
// Gets one entry for each tile rendered, so its length also tells how many tiles there were.
std::vector<float> gBiasDuringTiles;

// Each tile of a super-size capture gets its own colour: red from the column, green from the row.
void ClearForTile(int row, int column, int) {
    // At super size 2, row and column are 0 or 1, so red and green come out as exactly 0 or 255.
    CurrentGraphicsDevice()->Clear(kGfxClearColor, ColorRGBAFloat(column, row, 0.5f, 1.0f), 1.0f, 0);
    if (gBiasedTexture != nullptr) {
        gBiasDuringTiles.push_back(gBiasedTexture->GetMipMapBias());
    }
}

// The back buffer stand-in: a render target of the window's size, cleared blue.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        ASSERT_TRUE(scope.Start());
        device = scope.device.get();
        SetRenderWindowRectFunction(Window);
        UseWindow(640, 480);
    }
    void TearDown() override {
        // The order matters: the writer finishes first, then hooks and the active target are
        // detached, and the objects are deleted while the device still exists.
        WaitForScreenshotWriter();
        SetScreenshotTileRenderer(nullptr);
        SetRenderWindowRectFunction(nullptr);
        RenderTexture::SetActive(nullptr);
        for (Object* object : made) {
            DeleteObjectNow(object);
        }
        scope.Stop();
    }
    // Makes a new target of the given size and leaves it active, because the clear goes to the
    // active target. Earlier targets stay in the list until TearDown.
    void UseWindow(int width, int height) {
        gWindow = Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
        RenderTexture* target = CreateObjectAtRuntime<RenderTexture>(4);
        made.push_back(target);
        target->SetWidth(width);
        target->SetHeight(height);
        target->WakeAfterLoad(4);
        ASSERT_TRUE(RenderTexture::SetActive(target));
        device->Clear(kGfxClearColor, ColorRGBAFloat(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    }
    // The written file decoded into a texture (rows bottom first, A R G B).
    Texture2D* ReadShot(const std::string& path) {
        Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
        made.push_back(texture);
        std::string bytes = TestSupport::readFile(path);
        // A file that was not written reads as empty, so this names the path before decoding
        // fails.
        EXPECT_FALSE(bytes.empty()) << path;
        EXPECT_TRUE(DecodePNGIntoTexture(*texture, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        return texture;
    }

    TestSupport::TempDir folder;
    GLES20DeviceScope scope;
    GfxDeviceGLES20* device = nullptr;
    std::vector<Object*> made;
};

}  // namespace

TEST_F(ScreenshotTest, SuperSizeTwoInterleavesFourTilesIntoADoubleSizedPicture) {
    SetScreenshotTileRenderer(ClearForTile);
    std::string path = folder.file("double.png");
    RequestScreenshot(path, 2);
    EXPECT_TRUE(IsScreenshotRequested());
    UpdateCaptureScreenshot();
    EXPECT_FALSE(IsScreenshotRequested());
    WaitForScreenshotWriter();
    Texture2D* shot = ReadShot(path);
    ASSERT_EQ(1280, shot->GetDataWidth());
    ASSERT_EQ(960, shot->GetDataHeight());
    // Pixel (x, y) comes from tile column x % 2 and tile row y % 2. For (641, 480) that is column
    // 1 and row 0, so red is 255 and green 0. The points cover all four tiles and the far corner.
    struct Case {
        int x, y;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {641, 480}, {1279, 959}, {300, 7}};
    for (const Case& c : cases) {
        const uint8_t* p = shot->GetRawImageData() + (static_cast<size_t>(c.y) * 1280 + c.x) * 4;
        EXPECT_EQ(c.x % 2 == 1 ? 255 : 0, p[1]) << c.x << "," << c.y << " red from the tile column";
        EXPECT_EQ(c.y % 2 == 1 ? 255 : 0, p[2]) << c.x << "," << c.y << " green from the tile row";
    }
}

TEST_F(ScreenshotTest, SmallSuperSizesCaptureThePlainWindow) {
    // Relative names are written below the current directory.
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
    ASSERT_EQ(0, chdir(folder.path().c_str()));
    for (int superSize : {1, 0, -3}) {
        // Adding 3 keeps the minus sign out of the names: 1, 0 and -3 give plain4.png, plain3.png
        // and plain0.png.
        std::string name = "plain" + std::to_string(superSize + 3) + ".png";
        RequestScreenshot(name, superSize);
        UpdateCaptureScreenshot();
        WaitForScreenshotWriter();
        Texture2D* shot = ReadShot(folder.file(name));
        EXPECT_EQ(640, shot->GetDataWidth()) << superSize;
        EXPECT_EQ(480, shot->GetDataHeight()) << superSize;
        EXPECT_EQ(255, shot->GetRawImageData()[3]) << "blue";
    }
    // The current directory belongs to the whole process and still points into the temporary
    // folder, so it is put back before the fixture removes that.
    ASSERT_EQ(0, chdir(previous));
}

TEST_F(ScreenshotTest, SecondRequestInAFrameReplacesTheFirst) {
    RequestScreenshot(folder.file("first.png"), 0);
    RequestScreenshot(folder.file("second.png"), 0);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_TRUE(TestSupport::readFile(folder.file("first.png")).empty());
    EXPECT_FALSE(TestSupport::readFile(folder.file("second.png")).empty());
    UpdateCaptureScreenshot();  // nothing pending
}

TEST_F(ScreenshotTest, PictureOverTheMemoryLimitIsRefused) {
    // 20 counts as 16: 16 x 1280 by 16 x 720 would need about 1.65 GB.
    gWindow = Rectf(0.0f, 0.0f, 1280.0f, 720.0f);
    ReportLog log;
    RequestScreenshot(folder.file("huge.png"), 20);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_EQ((std::vector<std::string>{"Failed to capture screen shot"}), ReportLog::Messages());
    EXPECT_TRUE(TestSupport::readFile(folder.file("huge.png")).empty());
    // A refused request is used up too, so the next frame does not try it again.
    EXPECT_FALSE(IsScreenshotRequested());
}

TEST_F(ScreenshotTest, SuperSizeSharpensMipMappedTexturesOnlyWhileItRenders) {
    Texture2D* mipMapped = CreateObjectAtRuntime<Texture2D>();
    made.push_back(mipMapped);
    mipMapped->InitTexture(8, 8, kTexFormatARGB32, Texture2D::kInitMipMap, 1);
    mipMapped->GetSettings().m_MipBias = 0.5f;
    Texture2D* plain = CreateObjectAtRuntime<Texture2D>();
    made.push_back(plain);
    plain->InitTexture(8, 8, kTexFormatARGB32, 0, 1);
    plain->GetSettings().m_MipBias = 0.25f;
    gBiasedTexture = mipMapped;
    gBiasDuringTiles.clear();
    SetScreenshotTileRenderer(ClearForTile);
    RequestScreenshot(folder.file("sharp.png"), 2);
    UpdateCaptureScreenshot();
    // Cleared before TearDown deletes the texture, so that a later capture with the same tile
    // function does not read it.
    gBiasedTexture = nullptr;
    // Four tiles each see 0.5 lowered by 2, which is -1.5. These values are exact in floating
    // point, so plain equality works.
    EXPECT_EQ(std::vector<float>(4, 0.5f - 1.0f - 1.0f), gBiasDuringTiles);
    EXPECT_EQ(0.5f, mipMapped->GetMipMapBias());
    EXPECT_EQ(0.25f, plain->GetMipMapBias());
    int minimum = 0;
    int maximum = 0;
    GetUserAnisoLimits(minimum, maximum);
    // The anisotropy limits are not part of either texture; a minimum of 16 must not be found once
    // the capture is over.
    EXPECT_NE(16, minimum);
}
