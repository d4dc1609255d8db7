/*
 * Tests render textures in two settings. The first fixture uses a recording device and checks what
 * needs no real surfaces: corrections on waking, memory estimates and the stored form. The second
 * starts an OpenGL ES 2.0 device and follows surfaces from creation, through being active and
 * drawn into, to release. Surfaces appear on Create or on first becoming active, and the
 * description can change while none are loaded. The active texture, the enabled switch and the
 * device capabilities are shared state, so tests and fixtures have to put them back.
 */
#include "Runtime/Graphics/RenderTexture.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Graphics/Tests/ReportLog.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        savedCaps = GetDeviceCaps();
        SetGfxDevice(&recorder);
    }
    // Objects are deleted while a device is still set. The capabilities are restored last because
    // tests here change them in place.
    void TearDown() override {
        for (Object* object : made) {
            DeleteObjectNow(object);
        }
        SetGfxDevice(nullptr);
        GetDeviceCaps() = savedCaps;
    }
    // Does not wake the texture, so sizes stay exactly as given until a test wakes it.
    RenderTexture* Make(int width, int height) {
        RenderTexture* texture = CreateObjectAtRuntime<RenderTexture>(4);
        made.push_back(texture);
        texture->SetWidth(width);
        texture->SetHeight(height);
        return texture;
    }

    RecordingGfxDevice recorder;
    DeviceCapabilities savedCaps;
    std::vector<Object*> made;
};

}  // namespace

// Waking raises a width of 0 to 1, and gives a cube map its width as height. A side that is not a
// power of two, such as 5 or 300, forces wrap mode 1, while 256 by 256 keeps mode 0.
TEST_F(RenderTextureTest, WakingFixesTheDescription) {
    struct Case {
        int width, height, wrap;
        bool cube;
        int wokeWidth, wokeHeight, wokeWrap;
    } cases[] = {
        {0, 5, 0, false, 1, 5, 1},       {300, 200, 0, false, 300, 200, 1}, {256, 256, 0, false, 256, 256, 0},
        {256, 128, 0, true, 256, 256, 0},
    };
    for (const Case& c : cases) {
        RenderTexture* texture = Make(c.width, c.height);
        EXPECT_EQ(c.width, texture->GetDataWidth());
        texture->GetSettings().m_WrapMode = c.wrap;
        texture->SetIsCubemap(c.cube);
        texture->WakeAfterLoad(0);
        EXPECT_EQ(c.wokeWidth, texture->GetDataWidth()) << c.width;
        EXPECT_EQ(c.wokeHeight, texture->GetDataHeight()) << c.width;
        EXPECT_EQ(c.wokeWrap, texture->GetWrapMode()) << c.width;
        EXPECT_EQ(c.cube ? kTexDimCUBE : kTexDim2D, texture->GetDimension());
    }
}

// Colour and 24-bit depth take 4 bytes a pixel each: 256 * 256 * 4 = 262144, twice. A cube map
// multiplies by six faces. Mip levels add a third of the colour size, but nothing for depth: 512 +
// 170 + 512 = 1194.
TEST_F(RenderTextureTest, MemorySizeCountsColourDepthFacesAndMips) {
    // Needed for the mip case.
    GetDeviceCaps().hasRenderTextureMipMaps = true;
    struct Case {
        int width, height, color, depth;
        bool cube, mip;
        int bytes;
    } cases[] = {
        {256, 256, kRTFormatARGB32, kDepthFormat24, false, false, 262144 + 262144},
        {16, 16, kRTFormatARGBHalf, kDepthFormatNone, true, false, 16 * 16 * 8 * 6},
        {16, 16, kRTFormatRGB565, kDepthFormat16, false, true, 512 + 512 / 3 + 512},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, GetRenderTextureMemorySize(c.width, c.height, c.color, c.depth, c.cube, c.mip));
    }
    RenderTexture* texture = Make(256, 256);
    // The reported size also includes the object itself.
    EXPECT_EQ(524288 + static_cast<int>(sizeof(RenderTexture)), texture->GetRuntimeMemorySize());
}

TEST_F(RenderTextureTest, MipMapsOnlyWhereTheDeviceRendersThem) {
    RenderTexture* texture = Make(64, 64);
    ReportLog log;
    texture->SetMipMap(true);
    EXPECT_FALSE(texture->HasMipMap());
    // The request is dropped silently, without a message.
    EXPECT_TRUE(ReportLog::Messages().empty());
}

TEST_F(RenderTextureTest, StoredFormRoundTrips) {
    RenderTexture* stored = Make(128, 32);
    stored->SetDepthFormat(kDepthFormat16);
    stored->SetColorFormat(kRTFormatARGB4444);
    stored->GetSettings().m_FilterMode = 2;
    dynamic_array<uint8_t> bytes = WriteToBytes(*stored);
    // Name, four ints, three bools and padding, four settings words.
    EXPECT_EQ(4u + 16u + 4u + 16u, bytes.size());
    // Starts with other sizes, so matching values must come from the bytes.
    RenderTexture* read = Make(1, 1);
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*read, bytes));
    EXPECT_EQ(128, read->GetDataWidth());
    EXPECT_EQ(kDepthFormat16, read->GetDepthFormat());
    EXPECT_EQ(kRTFormatARGB4444, read->GetColorFormat());
    EXPECT_EQ(2, read->GetFilterMode());
}

namespace {

class RenderTextureOnDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        ASSERT_TRUE(scope.Start());
        device = scope.device.get();
    }
    // Unbinds first, since releasing the active texture reports a message, and deletes the
    // textures before the device stops, because they may still hold its surfaces.
    void TearDown() override {
        RenderTexture::SetActive(nullptr);
        for (Object* object : made) {
            DeleteObjectNow(object);
        }
        scope.Stop();
    }
    template <class T>
    T* Make() {
        T* object = CreateObjectAtRuntime<T>(4);
        made.push_back(object);
        return object;
    }
    // Returns a woken texture without surfaces; Create or SetActive makes them.
    RenderTexture* MakeTarget(int width, int height) {
        RenderTexture* texture = Make<RenderTexture>();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->WakeAfterLoad(4);
        return texture;
    }

    GLES20DeviceScope scope;
    GfxDeviceGLES20* device = nullptr;
    std::vector<Object*> made;
};

}  // namespace

TEST_F(RenderTextureOnDeviceTest, ActiveTextureIsDrawnIntoAndReadBack) {
    ASSERT_TRUE(RenderTexture::IsEnabled());
    RenderTexture* target = MakeTarget(32, 16);
    // Taken before any surface exists, as the base for the two byte counts below.
    int bytesBefore = device->GetFrameStats().renderTextureBytes;
    // Becoming active creates the surfaces and sets the viewport to the texture's size. The result
    // tells whether the active texture changed.
    EXPECT_TRUE(RenderTexture::SetActive(target));
    EXPECT_TRUE(target->IsCreated());
    EXPECT_EQ(target, RenderTexture::GetActive());
    EXPECT_FALSE(RenderTexture::SetActive(target)) << "nothing changes the second time";
    EXPECT_EQ(bytesBefore + target->GetRuntimeMemorySize(), device->GetFrameStats().renderTextureBytes);
    int viewport[4];
    device->GetViewport(viewport);
    EXPECT_EQ(32, viewport[2]);
    EXPECT_EQ(16, viewport[3]);

    device->Clear(kGfxClearAll, ColorRGBAFloat(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    Texture2D* copy = Make<Texture2D>();
    ASSERT_TRUE(copy->InitTexture(32, 16, kTexFormatARGB32, 0, 1));
    copy->ReadPixels(0, 0, 0, 32, 16, 0, 0, false, false);
    // The last pixel, column 31 of row 15, at byte (15 * 32 + 31) * 4 = 2044. ARGB32 puts alpha
    // first, so opaque blue reads 255, 0, 0, 255.
    const uint8_t* last = copy->GetRawImageData() + (15 * 32 + 31) * 4;
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(last, last + 4));

    EXPECT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    // What was drawn stays in the texture: draw it back through a second target's grab.
    RenderTexture::SetActive(target);
    RenderTexture* grabbed = MakeTarget(32, 16);
    // The region runs from -4 to 36 and overhangs the 32-pixel source by four pixels on both
    // sides. Grabbing creates the receiving texture's surfaces by itself.
    grabbed->GrabPixels(-4, 0, 40, 16);
    EXPECT_TRUE(grabbed->IsCreated());

    target->Release();
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_FALSE(target->IsCreated());
    grabbed->Release();
    // With both textures released, the device's count is back where it started.
    EXPECT_EQ(bytesBefore, device->GetFrameStats().renderTextureBytes);
}

TEST_F(RenderTextureOnDeviceTest, OversizedRequestsHalveOrFail) {
    GetDeviceCaps().maxRenderTextureSize = 1024;
    // Halved twice, 4096 to 2048 to 1024, and the texture's own size is updated to match.
    RenderTexture* large = MakeTarget(4096, 4096);
    ASSERT_TRUE(large->Create());
    EXPECT_EQ(1024, large->GetDataWidth());
    EXPECT_EQ(1024, large->GetDataHeight());
    large->Release();

    ReportLog log;
    struct Case {
        int width, height;
        bool cube;
        const char* message;
    } cases[] = {
        {3000, 100, false, "RenderTexture.Create failed: requested size is too large."},
        {0, 16, false, "RenderTexture.Create failed: width & height must be larger than 0"},
        {48, 48, true, "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
    };
    for (const Case& c : cases) {
        // Left unwoken, because waking would correct a width of 0 to 1 and hide the failure.
        RenderTexture* texture = Make<RenderTexture>();
        texture->SetWidth(c.width);
        texture->SetHeight(c.height);
        texture->SetIsCubemap(c.cube);
        // Clears the previous case's message so that exactly one is expected per case.
        ReportLog::Messages().clear();
        EXPECT_FALSE(texture->Create()) << c.width;
        EXPECT_FALSE(texture->IsCreated());
        ASSERT_EQ(1u, ReportLog::Messages().size()) << c.width;
        EXPECT_EQ(c.message, ReportLog::Messages()[0]);
    }
    GetDeviceCaps().maxRenderTextureSize = 2;
    RenderTexture* tiny = MakeTarget(64, 64);
    ReportLog::Messages().clear();
    EXPECT_FALSE(tiny->Create());
    EXPECT_EQ((std::vector<std::string>{"RenderTexture.Create failed: maxRenderTextureSize is too small"}),
              ReportLog::Messages());
}

TEST_F(RenderTextureOnDeviceTest, ReleasingTheActiveTextureReportsAndUnbindsIt) {
    RenderTexture* target = MakeTarget(16, 16);
    ASSERT_TRUE(RenderTexture::SetActive(target));
    ReportLog log;
    target->SetWidth(32);
    target->SetColorFormat(kRTFormatRGB565);
    // Both changes above are refused while the surfaces are loaded, and releasing the active
    // texture adds the third message.
    target->Release();
    // The device adds its own warning as it switches away from the bound surfaces.
    ASSERT_LE(3u, ReportLog::Messages().size());
    EXPECT_EQ((std::vector<std::string>{"Resizing of render texture that is loaded not supported!",
                                        "Changing format of render texture that is loaded not supported!",
                                        "Releasing render texture that is set to be RenderTexture.active!"}),
              std::vector<std::string>(ReportLog::Messages().begin(), ReportLog::Messages().begin() + 3));
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    // The refused resize left the old width in place.
    EXPECT_EQ(16, target->GetDataWidth());
    // Released, it takes description changes again and can be created anew.
    target->SetWidth(32);
    EXPECT_TRUE(target->Create());
    EXPECT_EQ(32, target->GetDataWidth());
}

TEST_F(RenderTextureOnDeviceTest, SwitchingOffReleasesEveryTexture) {
    RenderTexture* first = MakeTarget(16, 16);
    RenderTexture* second = MakeTarget(8, 8);
    ASSERT_TRUE(first->Create());
    ASSERT_TRUE(RenderTexture::SetActive(second));
    // Releases textures whether active or merely created, and makes Create fail until the switch
    // is on again.
    RenderTexture::SetEnabled(false);
    EXPECT_FALSE(first->IsCreated());
    EXPECT_FALSE(second->IsCreated());
    EXPECT_FALSE(RenderTexture::IsEnabled());
    EXPECT_FALSE(first->Create());
    // Also restores the shared switch for the tests that follow.
    RenderTexture::SetEnabled(true);
    EXPECT_TRUE(first->Create());
}
