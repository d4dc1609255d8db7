/*
 * Exercises textures from pixel storage to device upload with two fixtures. One installs a
 * recording device, so that upload calls can be inspected; the other runs a GLES 2.0 device and
 * reads the pixels back. Pixels are set up by InitTexture or by reading a stored form, then go up
 * directly, through Apply, or by being queued on another thread and sent by UploadPendingTextures.
 * Whether the CPU copy survives the upload decides what later pixel access, reloads and memory
 * figures give. Refusals are checked by exact message text.
 */
#include "Runtime/Graphics/Texture2D.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Graphics/RenderWindow.h"
#include "Runtime/Graphics/Tests/ReportLog.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs textures against a device that records calls. TearDown deletes the objects while the
// recorder is still current, so a test that installs another device has to put the recorder back
// before it ends.
class Texture2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        SetGfxDevice(&recorder);
    }
    void TearDown() override {
        for (Object* object : made) {
            DeleteObjectNow(object);
        }
        SetGfxDevice(nullptr);
    }
    // The texture is deleted in TearDown, so a test must not delete what it gets from here.
    Texture2D* Make() {
        Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
        made.push_back(texture);
        return texture;
    }

    RecordingGfxDevice recorder;
    std::vector<Object*> made;
};

// Pixels (2x, 4y, 0, 255) of a texture of RGBA 32 bit.
void FillGradient(Texture2D& texture) {
    // Needs four bytes a pixel and a CPU copy in place. The factors stay within a byte up to 128
    // columns and 64 rows; the 100 x 60 picture used below ends at 2 * 99 = 198 and 4 * 59 = 236.
    uint8_t* pixel = texture.GetRawImageData();
    for (int y = 0; y < texture.GetDataHeight(); ++y) {
        for (int x = 0; x < texture.GetDataWidth(); ++x, pixel += 4) {
            pixel[0] = static_cast<uint8_t>(2 * x);
            pixel[1] = static_cast<uint8_t>(4 * y);
            pixel[2] = 0;
            pixel[3] = 255;
        }
    }
}

}  // namespace

TEST_F(Texture2DTest, InitTextureRefusesOutOfRangeSizesAndInvalidFormats) {
    // The width is tried on both sides of its limit: 10000 passes and 10001 does not. A width of
    // zero is accepted and gives a texture without pixels, while negative sizes are refused.
    struct Case {
        int width, height, format;
        bool accepted;
        const char* message;
    } cases[] = {
        {10000, 4, kTexFormatRGBA32, true, nullptr},
        {10001, 4, kTexFormatRGBA32, false, "Texture has out of range widht / height"},
        {-3, 4, kTexFormatRGBA32, false, "Texture has out of range widht / height"},
        {4, -1, kTexFormatRGBA32, false, "Texture has out of range widht / height"},
        {0, 4, kTexFormatRGBA32, true, nullptr},
        {4, 4, 25, false, "TextureFormat is invalid!"},
    };
    for (const Case& c : cases) {
        Texture2D* texture = Make();
        ReportLog log;
        EXPECT_EQ(c.accepted, texture->InitTexture(c.width, c.height, c.format, 0, 1)) << c.width;
        if (c.message != nullptr) {
            ASSERT_EQ(1u, ReportLog::Messages().size());
            EXPECT_EQ(c.message, ReportLog::Messages()[0]);
            EXPECT_EQ(0, texture->GetDataWidth());
        }
    }
    Texture2D* empty = Make();
    ASSERT_TRUE(empty->InitTexture(0, 4, kTexFormatRGBA32, 0, 1));
    // Drops the calls made so far, so the list shows this update alone, which must not send an
    // empty image to the device.
    recorder.calls.clear();
    empty->UpdateImageDataDontTouchMipmap();
    EXPECT_TRUE(recorder.CallsOf("UploadTexture2D").empty());
}

TEST_F(Texture2DTest, NewPixelsAreZeroWhateverTheMemoryHeld) {
    struct Case {
        int width, height, format, flags, imageCount;
    } cases[] = {
        {16, 16, kTexFormatRGBA32, 0, 1},
        {64, 32, kTexFormatARGB32, Texture2D::kInitMipMap, 1},
        {8, 8, kTexFormatRGB24, 0, 6},
        {5, 3, kTexFormatAlpha8, Texture2D::kInitMipMap, 2},
        {16, 16, kTexFormatRGBA32, Texture2D::kInitKeepBuffers, 1},
    };
    for (const Case& c : cases) {
        // Dirty pixels given back just before, for the new buffer to reuse.
        Texture2D* earlier = Make();
        ASSERT_TRUE(earlier->InitTexture(c.width, c.height, c.format, c.flags, c.imageCount));
        // The complete size is that of one image with its mip chain, so several images need it
        // times their count.
        const size_t bytes = static_cast<size_t>(earlier->GetCompleteImageSize()) * c.imageCount;
        // Memory fresh from the system is often zero already, so without a dirty block the check
        // below could pass by luck.
        std::memset(earlier->GetRawImageData(), 0xAB, bytes);
        ASSERT_TRUE(earlier->InitTexture(1, 1, c.format, 0, 1));

        Texture2D* texture = Make();
        ASSERT_TRUE(texture->InitTexture(c.width, c.height, c.format, c.flags, c.imageCount));
        const uint8_t* data = texture->GetRawImageData();
        EXPECT_TRUE(std::all_of(data, data + bytes, [](uint8_t byte) { return byte == 0; }))
            << c.width << " x " << c.height << " format " << c.format;
        // What scripts read: transparent black (other formats decode zero bytes with an opaque or white default).
        if (c.format != kTexFormatRGBA32 && c.format != kTexFormatARGB32) continue;
        // Starts from a colour that is not zero, so a read that left the buffer alone could not
        // pass for transparent black.
        std::vector<ColorRGBAByte> pixels(static_cast<size_t>(c.width) * c.height, ColorRGBAByte(1, 2, 3, 4));
        ASSERT_TRUE(texture->GetPixels32(0, pixels.data()));
        EXPECT_EQ(0u, pixels[0].GetUInt32()) << "format " << c.format;
        EXPECT_EQ(0u, pixels.back().GetUInt32()) << "format " << c.format;
    }
}

TEST_F(Texture2DTest, NonReadableTextureDropsItsCPUCopyAfterUpload) {
    for (bool readable : {true, false}) {
        Texture2D* texture = Make();
        ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatRGBA32, 0, 1));
        texture->SetIsReadable(readable);
        texture->UpdateImageDataDontTouchMipmap();
        EXPECT_EQ(readable, texture->GetRawImageData() != nullptr);
        // A readable texture keeps 64 * 64 * 4 = 16384 bytes; for the other one the size falls to
        // 0 together with the buffer.
        EXPECT_EQ(readable ? 64 * 64 * 4 : 0, texture->GetCompleteImageSize());
        EXPECT_TRUE(texture->IsUploaded());
    }
    Texture2D* applied = Make();
    ASSERT_TRUE(applied->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    // The second argument gives up readability, so this upload also frees the pixels. The later
    // UploadTexture then has nothing to send and reports that.
    applied->Apply(false, true);
    EXPECT_EQ(nullptr, applied->GetRawImageData());
    EXPECT_TRUE(applied->IsUnreloadable());
    ReportLog log;
    applied->UploadTexture(false);
    EXPECT_EQ((std::vector<std::string>{"No Texture memory available to upload"}), ReportLog::Messages());
}

TEST_F(Texture2DTest, StoredFormRoundTripsNatively) {
    Texture2D* texture = Make();
    ASSERT_TRUE(texture->InitTexture(4, 2, kTexFormatRGB565, Texture2D::kInitMipMap, 1));
    for (int i = 0; i < texture->GetCompleteImageSize(); ++i) {
        // Multiples of 7 differ from byte to byte, so shifted or swapped data fails the comparison
        // at the end.
        texture->GetRawImageData()[i] = static_cast<uint8_t>(i * 7);
    }
    texture->SetName("tiles");
    texture->SetReadAllowed(false);
    texture->GetSettings().m_WrapMode = 1;
    dynamic_array<uint8_t> bytes = WriteToBytes(*texture);

    Texture2D* read = Make();
    // Reading has to use up exactly what was written; a field of another size or in another place
    // would shift those after it.
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*read, bytes));
    EXPECT_STREQ("tiles", read->GetName());
    EXPECT_EQ(4, read->GetDataWidth());
    EXPECT_EQ(2, read->GetDataHeight());
    EXPECT_EQ(4, read->GetGLWidth());
    EXPECT_EQ(kTexFormatRGB565, read->GetTextureFormat());
    EXPECT_TRUE(read->HasMipMap());
    EXPECT_FALSE(read->GetReadAllowed());
    EXPECT_EQ(1, read->GetWrapMode());
    // Reading fills the CPU side only; the upload needs a call of its own.
    EXPECT_FALSE(read->IsUploaded());
    ASSERT_EQ(texture->GetCompleteImageSize(), read->GetCompleteImageSize());
    EXPECT_EQ(0, std::memcmp(texture->GetRawImageData(), read->GetRawImageData(), read->GetCompleteImageSize()));
}

TEST_F(Texture2DTest, ByteSwappedStoredFormSwapsSixteenBitPixels) {
    // A 2 x 1 RGB 16 bit texture as a big-endian writer stores it.
    const std::vector<uint8_t> stored = {
        0, 0, 0, 2, 'a', 'b', 0, 0,  // m_Name
        0, 0, 0, 2, 0, 0, 0, 1,      // width, height
        0, 0, 0, 4, 0, 0, 0, 7,      // complete image size, format 7
        0, 1, 1, 0,                  // mip map, readable, read allowed, alignment
        0, 0, 0, 1, 0, 0, 0, 2,      // image count, dimension
        0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // filter, aniso, bias, wrap
        0, 0, 0, 0, 0, 0, 0, 0,      // lightmap format, colour space
        0, 0, 0, 4, 0x12, 0x34, 0xAB, 0xCD,  // image data
    };
    Texture2D* texture = Make();
    EXPECT_EQ(stored.size(), ReadFromBytes<StreamReadSwapTransfer>(*texture, Bytes(stored), kSwapEndianness));
    ASSERT_NE(nullptr, texture->GetRawImageData());
    uint16_t pixels[2];
    std::memcpy(pixels, texture->GetRawImageData(), 4);
    // Pixels of this format are swapped as 16-bit units, so the stored bytes 12 34 must read as
    // 0x1234. Copied as plain bytes they would read as 0x3412 on a little-endian machine.
    EXPECT_EQ(0x1234, pixels[0]);
    EXPECT_EQ(0xABCD, pixels[1]);
    EXPECT_STREQ("ab", texture->GetName());
    EXPECT_EQ(2, texture->GetDataWidth());
    EXPECT_EQ(1, texture->GetFilterMode());
}

// A level's own texture is not stored anywhere once its level file is released: it keeps its
// pixels when uploaded, so a reload (a quality change) uploads them again, with no error.
TEST_F(Texture2DTest, ANonReadableTextureThatCannotBeReadAgainKeepsItsCopyForTheNextReload) {
    Texture2D* stored = Make();
    ASSERT_TRUE(stored->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    // The flag is part of the stored form, so the texture read from these bytes is non-readable
    // too.
    stored->SetIsReadable(false);
    dynamic_array<uint8_t> bytes = WriteToBytes(*stored);
    Texture2D* scene = Make();
    ReadFromBytes<StreamReadTransfer>(*scene, bytes);
    // The case depends on this: the object has no stored place to load its pixels from again. A
    // non-readable texture filled by InitTexture drops its copy after the upload, but one read
    // from a stream like this has to keep it.
    ASSERT_FALSE(scene->IsPersistent());
    ReportLog log;
    scene->UpdateImageDataDontTouchMipmap();
    ASSERT_NE(nullptr, scene->GetRawImageData());
    // Counted just before the unload, which has to upload again by itself from the kept copy.
    const size_t uploads = recorder.CallsOf("UploadTexture2D").size();
    scene->UnloadFromGfxDevice(false);
    EXPECT_GT(recorder.CallsOf("UploadTexture2D").size(), uploads);
    EXPECT_TRUE(ReportLog::Messages().empty());
}

TEST_F(Texture2DTest, StoredByteCountShorterThanTheImagesIsRefused) {
    Texture2D* texture = Make();
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1));
    dynamic_array<uint8_t> bytes = WriteToBytes(*texture);
    // The count says 16 bytes and 16 bytes follow, but the texture's figures need 256.
    size_t countAt = bytes.size() - 256 - 4;
    uint32_t shortCount = 16;
    std::memcpy(&bytes[countAt], &shortCount, 4);
    std::vector<uint8_t> cut = ToVector(bytes);
    // Keeps everything up to the count, the count itself and 16 bytes. The stream then agrees with
    // its own count, and only the texture's size and format contradict it.
    cut.resize(countAt + 4 + 16);
    bytes = Bytes(cut);

    Texture2D* read = Make();
    ReportLog log;
    ReadFromBytes<StreamReadTransfer>(*read, bytes);
    EXPECT_EQ((std::vector<std::string>{"Texture data is shorter than its images"}), ReportLog::Messages());
    EXPECT_EQ(nullptr, read->GetRawImageData());
    EXPECT_EQ(0, read->GetCompleteImageSize());
    // Waking the refused texture must not start an upload, as there are no pixels to send.
    read->WakeAfterLoad(0);
    EXPECT_TRUE(recorder.CallsOf("UploadTexture2D").empty());
}

TEST_F(Texture2DTest, QueuedTextureDestroyedBeforeUploadIsDropped) {
    Texture2D* kept = Make();
    // Created without Make because the test deletes it itself, and TearDown would otherwise delete
    // it a second time.
    Texture2D* destroyed = CreateObjectAtRuntime<Texture2D>();
    ASSERT_TRUE(kept->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    ASSERT_TRUE(destroyed->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    // Queueing happens on another thread, as in loading, and the join finishes it before the count
    // is read. The texture to be destroyed goes in first, so dropping it must not hold up the one
    // behind it.
    std::thread loader([&] {
        destroyed->WakeAfterLoadThreaded();
        kept->WakeAfterLoadThreaded();
    });
    loader.join();
    EXPECT_EQ(2, Texture2D::PendingUploadCount());
    DeleteObjectNow(destroyed);
    recorder.calls.clear();
    Texture2D::UploadPendingTextures();
    ASSERT_EQ(1u, recorder.CallsOf("UploadTexture2D").size());
    // A result of 0 means the recorded call starts with this text, so the one upload carries the
    // id of the kept texture.
    EXPECT_EQ(0u, recorder.CallsOf("UploadTexture2D")[0].find("UploadTexture2D " +
                                                              std::to_string(kept->GetTextureID()) + " "));
    EXPECT_EQ(0, Texture2D::PendingUploadCount());
}

namespace {

// Notes, at each upload, whether the loading thread could queue meanwhile.
class QueueWatchingDevice : public RecordingGfxDevice {
public:
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, int uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override {
        bool free = false;
        // The question is what another thread would meet, so another thread has to ask it. Joining
        // before the answer is used makes the value complete and keeps the upload waiting until
        // then.
        std::thread other([&] { free = Texture2D::UploadQueueIsFree(); });
        other.join();
        queueFree.push_back(free);
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                            uploadFlags, skipMipLevels, usageMode, colorSpace);
    }
    std::vector<bool> queueFree;
};

}  // namespace

TEST_F(Texture2DTest, LargeQueuedBatchUploadsWithTheQueueHeld) {
    QueueWatchingDevice watcher;
    SetGfxDevice(&watcher);
    struct Case {
        int side;
        bool queueFree;
    } cases[] = {{256, true}, {512, false}};  // 256 KiB and 1 MiB of pixels, around the 512 KiB rule
    for (const Case& c : cases) {
        Texture2D* texture = Make();
        ASSERT_TRUE(texture->InitTexture(c.side, c.side, kTexFormatRGBA32, 0, 1));
        std::thread loader([&] { texture->WakeAfterLoadThreaded(); });
        loader.join();
        watcher.queueFree.clear();
        Texture2D::UploadPendingTextures();
        // The batch holds a single texture, so exactly one entry is expected: true at 256 pixels a
        // side, false at 512.
        EXPECT_EQ(std::vector<bool>{c.queueFree}, watcher.queueFree) << c.side;
    }
    // The hold has to end with the batch, or loading threads could not queue any more.
    EXPECT_TRUE(Texture2D::UploadQueueIsFree());
    // The watcher is gone when the test body ends, but TearDown still deletes textures after that
    // and needs a living device.
    SetGfxDevice(&recorder);
}

namespace {

// A 16 x 16 DXT1 texture with its mip chain, every block pure green.
Texture2D* MakeGreenDXT1(Texture2D* texture) {
    texture->InitTexture(16, 16, kTexFormatDXT1, Texture2D::kInitMipMap, 1);
    const uint8_t green[8] = {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0};
    // A DXT1 block takes 8 bytes for 4 x 4 pixels, and levels smaller than that still take a whole
    // block. For 16 x 16 the levels need 128 + 32 + 8 + 8 + 8 = 184 bytes, so steps of 8 reach the
    // last level.
    for (int offset = 0; offset + 8 <= texture->GetCompleteImageSize(); offset += 8) {
        std::memcpy(texture->GetRawImageData() + offset, green, 8);
    }
    return texture;
}

}  // namespace

TEST_F(Texture2DTest, PixelAccessRefusesUndefinedImagesAndMipLevels) {
    Texture2D* texture = Make();
    // With one image, index 0 is the only valid one. The mip chain of a 4 x 4 texture has levels 0
    // to 2, being 4, 2 and 1 pixels wide, so level 3 is the first one past the end.
    texture->InitTexture(4, 4, kTexFormatARGB32, Texture2D::kInitMipMap, 1);
    texture->SetName("tile");
    std::vector<ColorRGBAFloat> colors(16);
    std::vector<ColorRGBAByte> bytes(16);
    // Each call has to yield false when refused. Those without a result return false by hand, so
    // only their message counts. The colour getters answer white on refusal, which the comparison
    // with 1 turns into false.
    struct Case {
        const char* what;
        std::function<bool()> call;
        const char* message;
    } cases[] = {
        {"SetPixel at the image count", [&] { texture->SetPixel(1, 0, 0, ColorRGBAFloat(0, 0, 0, 0)); return false; },
         "SetPixel called on an undefined image (valid values are 0 - 0"},
        {"SetPixel at -1", [&] { texture->SetPixel(-1, 0, 0, ColorRGBAFloat(0, 0, 0, 0)); return false; },
         "SetPixel called on an undefined image (valid values are 0 - 0"},
        {"GetPixel", [&] { return texture->GetPixel(1, 0, 0).r != 1.0f; },
         "GetPixel called on an undefined image (valid values are 0 - 0"},
        {"GetPixelBilinear", [&] { return texture->GetPixelBilinear(-1, 0, 0).g != 1.0f; },
         "GetPixelBilinear called on an undefined image (valid values are 0 - 0"},
        {"GetPixels past the levels", [&] { return texture->GetPixels(0, 0, 1, 1, 3, colors.data(), 0); },
         "Invalid mip level"},
        {"SetPixels below level 0",
         [&] { texture->SetPixels(0, 0, 1, 1, 16, colors.data(), -1, 0); return false; }, "Invalid mip level"},
        {"GetPixels32 past the levels", [&] { return texture->GetPixels32(3, bytes.data()); }, "Invalid mip level"},
        {"SetPixels32 below level 0", [&] { return texture->SetPixels32(bytes.data(), -1); }, "Invalid mip level"},
        {"ReadPixels", [&] { texture->ReadPixels(2, 0, 0, 4, 4, 0, 0, false, false); return false; },
         "ReadPixels called on undefined image 2 (valid values are 0 - 0"},
    };
    for (const Case& c : cases) {
        // A new log in each round empties the list, so the single message must come from this
        // call.
        ReportLog log;
        EXPECT_FALSE(c.call()) << c.what;
        ASSERT_EQ(1u, ReportLog::Messages().size()) << c.what;
        EXPECT_EQ(c.message, ReportLog::Messages()[0]) << c.what;
    }
}

TEST_F(Texture2DTest, PixelsWrittenAndReadBackThroughEachAccess) {
    Texture2D* texture = Make();
    texture->InitTexture(4, 2, kTexFormatARGB32, 0, 1);
    texture->SetPixel(0, 5, 1, ColorRGBAFloat(1.0f, 0.0f, 0.0f, 1.0f));  // wraps to column 1
    ColorRGBAFloat red = texture->GetPixel(0, 1, 1);
    EXPECT_EQ(1.0f, red.r);
    EXPECT_EQ(0.0f, red.g);
    std::vector<ColorRGBAByte> colors(8, ColorRGBAByte(10, 20, 30, 40));
    ASSERT_TRUE(texture->SetPixels32(colors.data(), 0));
    // Raw pixels of this format start with alpha, so the colour (10, 20, 30, 40) is stored as 40,
    // 10, 20, 30. The comparison looks at pixel 7, the last of the 4 x 2 texture.
    const uint8_t argb[4] = {40, 10, 20, 30};
    EXPECT_EQ(0, std::memcmp(argb, texture->GetRawImageData() + 7 * 4, 4));
    std::vector<ColorRGBAByte> back(8);
    ASSERT_TRUE(texture->GetPixels32(0, back.data()));
    EXPECT_EQ(colors[7].GetUInt32(), back[7].GetUInt32());
}

TEST_F(Texture2DTest, NonReadableTextureRefusesPixelAccessAfterUpload) {
    Texture2D* texture = Make();
    texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
    texture->SetName("sky");
    texture->Apply(false, true);
    ReportLog log;
    ColorRGBAFloat color = texture->GetPixel(0, 0, 0);
    // A refused read answers opaque white, so the message is what tells it from a pixel that
    // really is white.
    EXPECT_EQ(1.0f, color.r);
    EXPECT_EQ(1.0f, color.a);
    texture->Compress(true);
    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatRGB24, false));
    // The three refused calls report once each, and the indices below follow the order of the
    // calls.
    ASSERT_EQ(3u, ReportLog::Messages().size());
    EXPECT_EQ("Texture 'sky' is not readable, the texture memory can not be accessed from scripts. You can make the "
              "texture readable in the Texture Import Settings.",
              ReportLog::Messages()[0]);
    EXPECT_EQ("Texture 'sky' is not readable, Compress will not work. You can make the texture readable in the "
              "Texture Import Settings.",
              ReportLog::Messages()[1]);
    EXPECT_EQ("Texture is not readable.", ReportLog::Messages()[2]);
}

TEST_F(Texture2DTest, GetPixels32DecodesCompressedLevels) {
    Texture2D* texture = MakeGreenDXT1(Make());
    // Level 3 of a 16 x 16 texture is 2 x 2, so four colours are enough, although the stored block
    // covers 4 x 4 pixels. Decoding has to stay within the level's own size.
    std::vector<ColorRGBAByte> colors(4, ColorRGBAByte(1, 2, 3, 4));
    ASSERT_TRUE(texture->GetPixels32(3, colors.data()));
    for (const ColorRGBAByte& color : colors) {
        EXPECT_EQ(ColorRGBAByte(0, 255, 0, 255).GetUInt32(), color.GetUInt32());
    }
    // Small levels of every decodable format decode within the stored level, the rest clear.
    struct Case {
        int format;
        int level;
    } cases[] = {{kTexFormatPVRTC_RGB2, 4}, {kTexFormatPVRTC_RGBA4, 3}, {kTexFormatDXT5, 4}, {kTexFormatETC_RGB4, 2}};
    for (const Case& c : cases) {
        Texture2D* small = Make();
        ASSERT_TRUE(small->InitTexture(16, 16, c.format, Texture2D::kInitMipMap, 1));
        // One repeated byte is enough here, because only success is checked and not the decoded
        // colours.
        std::memset(small->GetRawImageData(), 0x5A, small->GetCompleteImageSize());
        // Sixteen entries hold the largest level tried, 4 x 4 at level 2; level 3 has four pixels
        // and level 4 has one.
        std::vector<ColorRGBAByte> out(16);
        EXPECT_TRUE(small->GetPixels32(c.level, out.data())) << c.format;
    }
    Texture2D* atf = Make();
    ASSERT_TRUE(atf->InitTexture(16, 16, kTexFormatFlashATF_RGB_DXT1, 0, 1));
    // This format cannot be turned into colours, so the read answers false even for level 0.
    EXPECT_FALSE(atf->GetPixels32(0, colors.data()));
}

TEST_F(Texture2DTest, ResizeEncodeAndFormatRefusals) {
    Texture2D* texture = Make();
    texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
    ASSERT_TRUE(texture->Resize(10, 20, kTexFormatRGB24, false));
    EXPECT_EQ(10, texture->GetDataWidth());
    EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
    std::vector<uint8_t> png;
    EXPECT_TRUE(texture->EncodeToPNG(png));
    EXPECT_FALSE(png.empty());

    ReportLog log;
    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatDXT1, false));
    // RGBA32 is a valid format to store, yet neither EncodeToPNG nor ReadPixels takes it. Both
    // report the same text, which is why it is expected twice.
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    EXPECT_FALSE(texture->EncodeToPNG(png));
    texture->ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false);
    std::vector<std::string> expected = {"Can't resize to a compressed texture format",
                                         "Unsupported image format - the texture needs to be ARGB32 or RGB24",
                                         "Unsupported image format - the texture needs to be ARGB32 or RGB24"};
    EXPECT_EQ(expected, ReportLog::Messages());
}

namespace {

// Runs a texture on a GLES 2.0 device, so that results can be read back from the device itself. A
// test puts its one texture into the member, and TearDown deletes it before the scope stops the
// device.
class Texture2DOnDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        ASSERT_TRUE(scope.Start());
        device = scope.device.get();
    }
    void TearDown() override {
        if (texture != nullptr) {
            DeleteObjectNow(texture);
        }
        scope.Stop();
    }

    // OpenGL ES 2.0 has no call that reads a texture directly, so the texture is attached to a
    // temporary framebuffer and read from there as RGBA bytes. These GL calls bypass the device
    // object, whose cached state is therefore dropped at the end.
    std::vector<uint8_t> ReadTexture(TextureID id, int width, int height) {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        device->ForgetCachedState();
        return pixels;
    }

    GLES20DeviceScope scope;
    GfxDeviceGLES20* device = nullptr;
    Texture2D* texture = nullptr;
};

// Expects tightly packed rows of four bytes a pixel. At width 128, (99, 59) starts at byte (59 *
// 128 + 99) * 4 = 30604.
std::vector<uint8_t> PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return std::vector<uint8_t>(&pixels[at], &pixels[at + 4]);
}

}  // namespace

TEST_F(Texture2DOnDeviceTest, NonPowerOfTwoTextureGoesUpScaledAndPadded) {
    texture = CreateObjectAtRuntime<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatRGBA32, 0, 1));
    FillGradient(*texture);
    texture->UpdateImageDataDontTouchMipmap();
    ASSERT_TRUE(texture->IsUnscaledUploaded());
    // There are two device textures, a padded one and a stretched one. With equal ids the two
    // readings below would look at the same picture.
    ASSERT_NE(texture->GetTextureID(), texture->GetUnscaledTextureID());
    // Both sides go up to the next power of two, 100 to 128 and 60 to 64.
    EXPECT_EQ(128, texture->GetGLWidth());
    EXPECT_EQ(64, texture->GetGLHeight());

    std::vector<uint8_t> padded = ReadTexture(texture->GetUnscaledTextureID(), 128, 64);
    // The padding repeats the last column and row of the picture. (127, 10) lies past column 99,
    // so it keeps that column's red of 198 with its own green of 40, and (10, 63) repeats the
    // green of row 59, 236.
    struct Case {
        int x, y;
        std::vector<uint8_t> pixel;
    } paddedCases[] = {
        {0, 0, {0, 0, 0, 255}},       {99, 59, {198, 236, 0, 255}}, {127, 10, {198, 40, 0, 255}},
        {10, 63, {20, 236, 0, 255}}, {127, 63, {198, 236, 0, 255}}, {50, 30, {100, 120, 0, 255}},
    };
    for (const Case& c : paddedCases) {
        EXPECT_EQ(c.pixel, PixelAt(padded, 128, c.x, c.y)) << c.x << "," << c.y;
    }
    // The scaled copy stretches the whole picture over the device size.
    std::vector<uint8_t> scaled = ReadTexture(texture->GetTextureID(), 128, 64);
    std::vector<uint8_t> corner = PixelAt(scaled, 128, 127, 63);
    EXPECT_NEAR(198, corner[0], 3);
    EXPECT_NEAR(236, corner[1], 5);
    // (64, 32) is the middle of the device size and so falls near column 50 and row 30 of the
    // picture, where red is 100 and green 120. Stretching blends neighbours, hence the tolerance.
    std::vector<uint8_t> middle = PixelAt(scaled, 128, 64, 32);
    EXPECT_NEAR(100, middle[0], 4);
    EXPECT_NEAR(120, middle[1], 6);
}

TEST_F(Texture2DOnDeviceTest, CompressedNonPowerOfTwoTextureUploadsDecodedScaledCopy) {
    // 12 x 12 DXT1 of pure green blocks.
    texture = CreateObjectAtRuntime<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(12, 12, kTexFormatDXT1, 0, 1));
    // 12 x 12 pixels are 3 x 3 blocks, nine in all, at 8 bytes each.
    for (int block = 0; block < 9; ++block) {
        const uint8_t green[8] = {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0};
        std::memcpy(texture->GetRawImageData() + block * 8, green, 8);
    }
    texture->UpdateImageDataDontTouchMipmap();
    // The side of 12 goes up to 16. A compressed texture cannot be attached to a framebuffer in
    // OpenGL ES 2.0, so a complete framebuffer here also shows that decoded pixels were uploaded.
    std::vector<uint8_t> scaled = ReadTexture(texture->GetTextureID(), 16, 16);
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), PixelAt(scaled, 16, 15, 15));
}

namespace {

// Columns below 10 red, the rest green; rows below 2 get blue too.
void PaintBackBuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear keeps to the scissor rectangle, which lets it paint bands without a shader or
    // geometry.
    glEnable(GL_SCISSOR_TEST);
    // The order matters, since a later band covers the earlier ones. Rows 0 and 1 end up green and
    // blue over the whole width, including the red columns.
    struct Band {
        int x, y, width, height;
        float r, g, b;
    } bands[] = {{0, 0, 64, 64, 0, 1, 0}, {0, 0, 10, 64, 1, 0, 0}, {0, 0, 64, 2, 0, 1, 1}};
    for (const Band& band : bands) {
        glScissor(band.x, band.y, band.width, band.height);
        glClearColor(band.r, band.g, band.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

Rectf ShiftedWindow() { return Rectf(7.7f, 0.0f, 64.0f, 64.0f); }

}  // namespace

TEST_F(Texture2DOnDeviceTest, ReadPixelsClipsTheSourceAndRefusesDestinationsOutside) {
    texture = CreateObjectAtRuntime<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(128, 8, kTexFormatARGB32, 0, 1));
    std::memset(texture->GetRawImageData(), 0, texture->GetCompleteImageSize());
    PaintBackBuffer();
    // The painting went straight to GL, so the device must not rely on what it remembers being
    // bound or enabled.
    device->ForgetCachedState();
    // x = -10, width 100: 90 columns from column 0, placed from destX 5.
    texture->ReadPixels(0, -10, 2, 100, 4, 5, 1, false, false);
    // Destination column d takes source column d - 5: 14 shows column 9, the last red one, 15
    // shows column 10, and 68 shows column 63, the last one painted. Column 4 and row 5 lie just
    // outside the written area and have to stay zero.
    struct Case {
        int x, y;
        uint8_t a, r, g, b;
    } cases[] = {{4, 1, 0, 0, 0, 0}, {5, 1, 255, 255, 0, 0}, {14, 1, 255, 255, 0, 0}, {15, 1, 255, 0, 255, 0},
                 {68, 4, 255, 0, 255, 0}, {5, 5, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        const uint8_t* p = texture->GetRawImageData() + (c.y * 128 + c.x) * 4;
        EXPECT_EQ((std::vector<uint8_t>{c.a, c.r, c.g, c.b}), std::vector<uint8_t>(p, p + 4)) << c.x << "," << c.y;
    }
    // Flipped: the blue rows of the target end up at the top of the rectangle.
    texture->ReadPixels(0, 20, 0, 4, 4, 0, 4, true, false);
    // Source row 0 lands in row 7 and source row 3 in row 4, so blue, the last byte of a pixel, is
    // full in the first and zero in the second.
    EXPECT_EQ(255, texture->GetRawImageData()[(7 * 128 + 0) * 4 + 3]);
    EXPECT_EQ(0, texture->GetRawImageData()[(4 * 128 + 0) * 4 + 3]);
    // The back buffer's window origin moves the read.
    SetRenderWindowRectFunction(ShiftedWindow);
    // The origin of 7.7 is cut to 7 and not rounded to 8. Columns 7 to 10 then go to 120 to 123,
    // which puts the last red column at 122 and the first green one at 123.
    texture->ReadPixels(0, 0, 4, 4, 1, 120, 0, false, false);
    SetRenderWindowRectFunction(nullptr);
    EXPECT_EQ(255, texture->GetRawImageData()[122 * 4 + 1]) << "column 9 is red";
    EXPECT_EQ(0, texture->GetRawImageData()[123 * 4 + 1]) << "column 10 is green";
    EXPECT_EQ(255, texture->GetRawImageData()[123 * 4 + 2]) << "column 10 is green";

    ReportLog log;
    // The entries fail in different ways: starting at the width of 128, left of column 0, at the
    // height of 8, below row 0, and with no width at all. Each refusal reports once.
    struct Outside {
        int destX, destY, width, height;
    } outside[] = {{128, 0, 4, 4}, {-1, 0, 4, 4}, {0, 8, 4, 4}, {0, -3, 4, 4}, {0, 0, 0, 4}};
    for (const Outside& o : outside) {
        texture->ReadPixels(0, 0, 0, o.width, o.height, o.destX, o.destY, false, false);
    }
    ASSERT_EQ(5u, ReportLog::Messages().size());
    EXPECT_EQ("ReadPixels called with a destination rectangle outside the texture", ReportLog::Messages()[0]);
}

TEST_F(Texture2DTest, RuntimeMemorySizeCountsThePixelsInMemoryAndOnTheDevice) {
    const int pixels = 256 * 256 * 4;
    for (bool readable : {true, false}) {
        SCOPED_TRACE(readable);
        Texture2D* texture = Make();
        ASSERT_TRUE(texture->InitTexture(256, 256, kTexFormatRGBA32, 0, 1));
        EXPECT_GE(texture->GetRuntimeMemorySize(), pixels);
        // Before the upload only the CPU copy of 262144 bytes counts, so the figure has to stay
        // under twice that.
        EXPECT_LT(texture->GetRuntimeMemorySize(), 2 * pixels);
        texture->SetIsReadable(readable);
        texture->UpdateImageDataDontTouchMipmap();
        // After the upload a readable texture counts its pixels twice, in memory and on the
        // device. The other one has dropped its CPU copy, so only the device's share is certain.
        EXPECT_GE(texture->GetRuntimeMemorySize(), (readable ? 2 : 1) * pixels);
    }
}
