/*
 * Packs small textures filled with known bytes into one atlas and checks the rectangles, the
 * format and the copied bytes. The fixture puts a recording device in place of the real one, so a
 * test can also count the uploads a pack caused. Source textures and the atlas come from the same
 * helper, which remembers them for deletion at the end. Rectangles are fractions of the atlas
 * size, so the tests multiply them by its width and height to find the bytes to look at.
 */
#include "Runtime/Graphics/TextureAtlas.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Tests/ReportLog.h"
#include "Runtime/Math/Rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Holds the state a test changes outside itself, the device capabilities and the current device,
// and puts it back afterwards. TearDown also runs when an ASSERT ends a test early, so tests need
// no cleanup of their own.
class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        // The copy must be taken before the limit is changed, or TearDown would restore the
        // changed value.
        savedCaps = GetDeviceCaps();
        GetDeviceCaps().maxTextureSize = 4096;
        SetGfxDevice(&recorder);
        atlas = Make();
    }
    void TearDown() override {
        // The objects, atlas included, are deleted while the recorder is still the current device.
        // The device is cleared after that because the recorder is a member and dies with the
        // fixture.
        for (Object* object : made) {
            DeleteObjectNow(object);
        }
        SetGfxDevice(nullptr);
        GetDeviceCaps() = savedCaps;
    }
    // Every texture is entered in the made list, which owns it until TearDown; a test must not
    // delete one itself, or it would be deleted twice.
    Texture2D* Make() {
        Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
        made.push_back(texture);
        return texture;
    }
    // A texture whose every byte is the value.
    Texture2D* Filled(int width, int height, int format, bool mipMap, uint8_t value) {
        Texture2D* texture = Make();
        texture->InitTexture(width, height, format, mipMap ? Texture2D::kInitMipMap : 0, 1);
        std::memset(texture->GetRawImageData(), value, texture->GetCompleteImageSize());
        return texture;
    }

    RecordingGfxDevice recorder;
    DeviceCapabilities savedCaps;
    Texture2D* atlas = nullptr;
    std::vector<Object*> made;
};

// Compares without regard to order, since the packer may give any texture any place. The vectors
// are taken by value, so sorting leaves the caller's rectangles matched to their textures by
// index.
bool SameRects(std::vector<Rectf> a, std::vector<Rectf> b) {
    auto less = [](const Rectf& l, const Rectf& r) { return l.x != r.x ? l.x < r.x : l.y < r.y; };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    return a == b;
}

}  // namespace

TEST_F(TextureAtlasTest, FourEqualTexturesFillTheQuarters) {
    std::vector<Texture2D*> textures;
    for (uint8_t value : {10, 20, 30, 40}) {
        textures.push_back(Filled(64, 64, kTexFormatARGB32, false, value));
    }
    std::vector<Rectf> rects(4);
    ASSERT_TRUE(atlas->PackTextures(2048, 4, textures.data(), rects.data(), 0, true, false));
    EXPECT_EQ(128, atlas->GetDataWidth());
    EXPECT_EQ(128, atlas->GetDataHeight());
    EXPECT_EQ(kTexFormatARGB32, atlas->GetTextureFormat());
    EXPECT_TRUE(SameRects({Rectf(0, 0, 0.5f, 0.5f), Rectf(0.5f, 0, 0.5f, 0.5f), Rectf(0, 0.5f, 0.5f, 0.5f),
                           Rectf(0.5f, 0.5f, 0.5f, 0.5f)},
                          rects));
    // Looks at the far corner of each 64 x 64 tile, offset 63 in both directions. A rectangle at x
    // = 0.5 starts at pixel 64, so pixel 127 is read. All bytes of a texture are equal, so the
    // choice of byte within the four-byte pixel does not matter.
    for (int i = 0; i < 4; ++i) {
        int x = static_cast<int>(rects[i].x * 128) + 63;
        int y = static_cast<int>(rects[i].y * 128) + 63;
        EXPECT_EQ(10 * (i + 1), atlas->GetRawImageData()[(y * 128 + x) * 4 + 1]) << i;
    }
    // The sixth argument was true here and led to one upload; the next test passes false and
    // expects none.
    EXPECT_EQ(1u, recorder.CallsOf("UploadTexture2D").size());
}

TEST_F(TextureAtlasTest, RepeatedTexturesShareARectangleAndNullEntriesGetNone) {
    Texture2D* a = Filled(32, 32, kTexFormatARGB32, false, 1);
    Texture2D* b = Filled(16, 16, kTexFormatARGB32, false, 2);
    Texture2D* textures[] = {a, nullptr, b, a};
    // The first two rectangles start with odd values so that the null entry's rectangle is seen to
    // be cleared, not merely left alone.
    Rectf rects[4] = {Rectf(9, 9, 9, 9), Rectf(9, 9, 9, 9), Rectf(), Rectf()};
    ASSERT_TRUE(atlas->PackTextures(2048, 4, textures, rects, 2, false, false));
    EXPECT_EQ(rects[0], rects[3]);
    EXPECT_EQ(Rectf(), rects[1]);
    EXPECT_NE(rects[0], rects[2]);
    EXPECT_TRUE(recorder.CallsOf("UploadTexture2D").empty());
    // With nothing but null entries packing still succeeds, and it clears rects[0], which held the
    // place of a from the call above.
    Texture2D* none[] = {nullptr, nullptr};
    EXPECT_TRUE(atlas->PackTextures(2048, 2, none, rects, 0, false, false));
    EXPECT_EQ(Rectf(), rects[0]);
}

TEST_F(TextureAtlasTest, AtlasFormatFollowsTheInputs) {
    // A DXT atlas needs compressed inputs that agree about mip maps. One DXT5 input lifts the
    // whole atlas to DXT5, while a single uncompressed input, or a mix with and without mip maps,
    // turns it into ARGB32. One input with mip maps is enough to give the atlas mip maps.
    struct Case {
        const char* what;
        std::vector<int> formats;
        std::vector<bool> mipMaps;
        int atlasFormat;
        bool atlasMipMap;
    } cases[] = {
        {"DXT1 only", {kTexFormatDXT1, kTexFormatDXT1}, {true, true}, kTexFormatDXT1, true},
        {"a DXT5 among DXT1", {kTexFormatDXT1, kTexFormatDXT1, kTexFormatDXT1, kTexFormatDXT5},
         {true, true, true, true}, kTexFormatDXT5, true},
        {"mip maps mixed", {kTexFormatDXT1, kTexFormatDXT1}, {true, false}, kTexFormatARGB32, true},
        {"uncompressed among DXT", {kTexFormatDXT5, kTexFormatRGB24}, {false, false}, kTexFormatARGB32, false},
    };
    // The same atlas object is packed again for each case, so this also covers replacing an
    // earlier size and format.
    for (const Case& c : cases) {
        std::vector<Texture2D*> textures;
        for (size_t i = 0; i < c.formats.size(); ++i) {
            textures.push_back(Filled(16, 16, c.formats[i], c.mipMaps[i], static_cast<uint8_t>(0x40 + i)));
        }
        std::vector<Rectf> rects(textures.size());
        ASSERT_TRUE(atlas->PackTextures(2048, static_cast<int>(textures.size()), textures.data(), rects.data(), 0,
                                        false, false))
            << c.what;
        EXPECT_EQ(c.atlasFormat, atlas->GetTextureFormat()) << c.what;
        EXPECT_EQ(c.atlasMipMap, atlas->HasMipMap()) << c.what;
    }
}

TEST_F(TextureAtlasTest, CompressedAtlasCopiesBlocksAndExpandsDXT1IntoDXT5) {
    Texture2D* dxt5 = Filled(8, 8, kTexFormatDXT5, false, 0x55);
    Texture2D* dxt1 = Filled(8, 8, kTexFormatDXT1, false, 0x11);
    Texture2D* textures[] = {dxt5, dxt1};
    Rectf rects[2];
    ASSERT_TRUE(atlas->PackTextures(2048, 2, textures, rects, 0, false, false));
    ASSERT_EQ(kTexFormatDXT5, atlas->GetTextureFormat());
    // Blocks cover 4 x 4 pixels and take 16 bytes in DXT5, so a block's offset is (row * blocks
    // across + column) * 16.
    int blocksAcross = atlas->GetDataWidth() / 4;
    for (int i = 0; i < 2; ++i) {
        int bx = static_cast<int>(rects[i].x * atlas->GetDataWidth()) / 4;
        int by = static_cast<int>(rects[i].y * atlas->GetDataHeight()) / 4;
        const uint8_t* block = atlas->GetRawImageData() + (by * blocksAcross + bx) * 16;
        if (textures[i] == dxt5) {
            EXPECT_EQ(0x55, block[0]);
            EXPECT_EQ(0x55, block[15]);
        } else {
            // A DXT5 block is 8 bytes of alpha followed by 8 bytes of colour. The 8-byte DXT1
            // block therefore lands at byte 8, behind alpha bytes that have to be filled in.
            EXPECT_EQ(0xFF, block[0]) << "opaque alpha block";
            EXPECT_EQ(0x11, block[8]);
        }
    }
}

TEST_F(TextureAtlasTest, TextureOverTheMaximumGetsAHalvedSlotAndAnUncompressedAtlas) {
    Texture2D* wide = Filled(4096, 16, kTexFormatDXT1, false, 0);
    Texture2D* textures[] = {wide};
    Rectf rects[1];
    ASSERT_TRUE(atlas->PackTextures(1024, 1, textures, rects, 0, false, false));
    EXPECT_EQ(kTexFormatARGB32, atlas->GetTextureFormat());
    EXPECT_EQ(1024, atlas->GetDataWidth());
    // The width is halved twice, 4096 to 2048 to 1024, while the height stays at 16. The rectangle
    // thus spans the full width and 16 rows of whatever height the atlas got.
    EXPECT_EQ(Rectf(0, 0, 1, 16.0f / atlas->GetDataHeight()), rects[0]);
}

TEST_F(TextureAtlasTest, TexturesThatNeverFitFailAndLeaveTheAtlasAlone) {
    // Gives the atlas a size and format that packing would not produce here, so that any change
    // made by the failed call shows.
    atlas->InitTexture(2, 2, kTexFormatRGB24, 0, 1);
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 5; ++i) {
        textures.push_back(Filled(4, 4, kTexFormatARGB32, false, 1));
    }
    std::vector<Rectf> rects(5);
    // An 8 x 8 atlas has room for four 4 x 4 textures; the fifth makes 80 pixels against 64.
    EXPECT_FALSE(atlas->PackTextures(8, 5, textures.data(), rects.data(), 0, true, false));
    EXPECT_EQ(2, atlas->GetDataWidth());
    EXPECT_EQ(kTexFormatRGB24, atlas->GetTextureFormat());
}

TEST_F(TextureAtlasTest, CompressedTextureWithoutDataIsReportedAndLeftClear) {
    Texture2D* kept = Filled(8, 8, kTexFormatDXT1, false, 0x22);
    Texture2D* dropped = Filled(8, 8, kTexFormatDXT1, false, 0x33);
    dropped->SetName("gone");
    // After this call the texture's data can no longer be read, which is what the expected message
    // reports.
    dropped->Apply(false, true);
    Texture2D* textures[] = {kept, dropped};
    Rectf rects[2];
    ReportLog log;
    // A texture without data does not fail the pack: it keeps its rectangle, and only its pixels
    // are missing.
    ASSERT_TRUE(atlas->PackTextures(2048, 2, textures, rects, 0, false, false));
    ASSERT_EQ(1u, ReportLog::Messages().size());
    EXPECT_EQ("Could not read texture data for texture 'gone'. Make sure that Read/Write access is enabled in the "
              "texture importer advanced settings\n",
              ReportLog::Messages()[0]);
    int bx = static_cast<int>(rects[1].x * atlas->GetDataWidth()) / 4;
    int by = static_cast<int>(rects[1].y * atlas->GetDataHeight()) / 4;
    // DXT1 blocks take 8 bytes. Zero here means that the slot was cleared and that none of the
    // 0x33 bytes arrived.
    EXPECT_EQ(0, atlas->GetRawImageData()[(by * atlas->GetDataWidth() / 4 + bx) * 8]);
}
