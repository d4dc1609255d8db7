/*
 * Tests how the splat database stores layer weights in alphamap textures and mixes the layer
 * textures into a base map. The tests set layers, paint or replace weights, and compare base map
 * pixels with the same fixed-point arithmetic worked out here. Weights travel as floats but are
 * stored as bytes, and each product is cut to a whole number, so a fully covered layer comes out
 * slightly darker than its texture. Setting layers also brings the base map up to date, whereas
 * painting weights only marks it dirty.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

// Builds a small terrain on a recording device. Alphamap and base map are both 16 x 16, so their
// pixels match one to one unless a test changes a resolution.
class SplatDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTerrainModel();
        SetGfxDevice(&device);
        terrain = CreateObjectAtRuntime<TerrainData>();
        terrain->GetHeightmap().SetResolution(33);
        terrain->GetHeightmap().SetSize(Vector3f(32, 10, 32));
        Splats().SetAlphamapResolution(16);
        Splats().SetBaseMapResolution(16);
    }
    void TearDown() override {
        // The alphamap IDs are collected while the terrain still exists, because the database goes
        // with it. IDs and not pointers are kept, as a test or the terrain may already have
        // deleted a map; the lookup then finds nothing.
        std::vector<InstanceID> alphamaps;
        for (const PPtr<Texture2D>& alphamap : Splats().GetAlphaTextures()) alphamaps.push_back(alphamap.GetInstanceID());
        DeleteObjectNow(terrain);
        for (InstanceID id : alphamaps) {
            if (Object* object = Object::LookupObjectById(id)) DeleteObjectNow(object);
        }
        // Layer textures go after the terrain whose prototypes refer to them, and the device is
        // detached last, before the member itself is destroyed.
        for (Texture2D* texture : textures) DeleteObjectNow(texture);
        SetGfxDevice(nullptr);
    }
    SplatDatabase& Splats() { return terrain->GetSplatDatabase(); }
    // A 4 x 4 texture of one colour.
    Texture2D* Flat(ColorRGBAByte color) {
        // One colour on every mip level makes the result independent of tiling and of the level
        // that is read. The fixture keeps the texture and deletes it in TearDown.
        Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
        texture->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kInitMipMap, 1);
        std::vector<ColorRGBAByte> pixels(16, color);
        texture->SetPixels32(pixels.data(), 0);
        texture->RebuildMipMap();
        textures.push_back(texture);
        return texture;
    }
    // Holds only for a base map 16 pixels wide. The four bytes are copied in memory order, just as
    // Packed copies a colour, so the two words can be compared directly.
    uint32_t BasePixel(int x, int y) {
        uint32_t pixel;
        std::memcpy(&pixel, Splats().GetBasemap()->GetRawImageData() + (y * 16 + x) * 4, 4);
        return pixel;
    }
    static uint32_t Packed(ColorRGBAByte c) {
        uint32_t word;
        std::memcpy(&word, &c, 4);
        return word;
    }
    // Each channel byte times w / 256, as the fixed-point mix takes it.
    static uint32_t Weighted(ColorRGBAByte c, uint32_t w) {
        // Two channels are multiplied at once, each with 16 bits of room. The largest product, 255
        // * 255 = 65025, still fits, so nothing spills into the neighbour. The low byte of each
        // product is dropped: 200 at weight 128 gives 25600 / 256 = 100.
        const uint32_t texel = Packed(c);
        return ((w * ((texel >> 8) & 0x00FF00FFu)) & 0xFF00FF00u) | (((w * (texel & 0x00FF00FFu)) >> 8) & 0x00FF00FFu);
    }

    RecordingGfxDevice device;
    TerrainData* terrain = nullptr;
    std::vector<Texture2D*> textures;
};

TEST_F(SplatDatabaseTest, TheFirstLayerGetsARedAlphamapThatCoversTheWholeTerrain) {
    SplatPrototype layer;
    layer.texture = Flat(ColorRGBAByte(10, 20, 30, 40));
    Splats().SetSplatPrototypes({layer});
    ASSERT_EQ(1, Splats().GetAlphamapCount());
    Texture2D* alphamap = Splats().GetAlphaTexture(0);
    ASSERT_NE(nullptr, alphamap);
    EXPECT_STREQ("SplatAlpha 0", alphamap->GetName());
    EXPECT_EQ(kTexFormatARGB32, alphamap->GetTextureFormat());
    std::vector<float> weights(4);
    Splats().GetAlphamaps(3, 3, 2, 2, weights.data());
    EXPECT_EQ(std::vector<float>(4, 1.0f), weights);
    // Weight byte 255 of the layer.
    EXPECT_EQ(Weighted(ColorRGBAByte(10, 20, 30, 40), 255), BasePixel(5, 7));
}

// An alphamap holds four layers, one per channel: five layers need two maps and four need one.
TEST_F(SplatDatabaseTest, GoingFromFiveLayersToFourDestroysTheSecondAlphamap) {
    Splats().SetSplatPrototypes(std::vector<SplatPrototype>(5));
    ASSERT_EQ(2, Splats().GetAlphamapCount());
    // The ID is taken beforehand, since a pointer to the map could not be used once the map is
    // destroyed.
    const InstanceID second = Splats().GetAlphaTextures()[1].GetInstanceID();
    EXPECT_STREQ("SplatAlpha 1", Splats().GetAlphaTexture(1)->GetName());
    Splats().SetSplatPrototypes(std::vector<SplatPrototype>(4));
    EXPECT_EQ(1, Splats().GetAlphamapCount());
    EXPECT_EQ(nullptr, Object::LookupObjectById(second));
}

// The base map resolution is cut from 5000 to 2048, and the alphamap resolution is raised from 8
// to 16.
TEST_F(SplatDatabaseTest, ResolutionsAreClampedAndANewAlphamapResolutionResetsTheWeights) {
    Splats().SetSplatPrototypes(std::vector<SplatPrototype>(2));
    std::vector<float> painted = {0.0f, 1.0f};
    Splats().SetAlphamaps(2, 2, 1, 1, painted.data());
    Splats().SetBaseMapResolution(5000);
    EXPECT_EQ(2048, Splats().GetBaseMapResolution());
    // The raised value equals the resolution already in use, yet the painted weights are still
    // reset to the first layer.
    Splats().SetAlphamapResolution(8);
    EXPECT_EQ(16, Splats().GetAlphamapResolution());
    std::vector<float> weights(2);
    Splats().GetAlphamaps(2, 2, 1, 1, weights.data());
    EXPECT_EQ((std::vector<float>{1.0f, 0.0f}), weights);
    Splats().SetBaseMapResolution(16);
}

// With no layers there are no weights to mix, so all four channels of every pixel must be 255,
// alpha included.
TEST_F(SplatDatabaseTest, WithoutLayersTheBaseMapIsOpaqueWhite) {
    Splats().RecalculateBasemap(true);
    ASSERT_NE(nullptr, Splats().GetBasemap());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) ASSERT_EQ(0xFFFFFFFFu, BasePixel(x, y));
    }
    EXPECT_NE(0, Splats().GetBasemap()->GetInstanceID());
    EXPECT_EQ(13, Splats().GetBasemap()->GetHideFlags());
}

// The player's shutdown deletes every object in no set order: a base map that goes first
// must not be deleted again by its terrain, and a later recalculation makes a new one.
TEST_F(SplatDatabaseTest, ABaseMapDeletedBeforeItsTerrainIsNotDeletedAgain) {
    Splats().RecalculateBasemap(true);
    Texture2D* first = Splats().GetBasemap();
    ASSERT_NE(nullptr, first);
    DeleteObjectNow(first);
    // The getter must give null for a deleted map, not the old pointer.
    EXPECT_EQ(nullptr, Splats().GetBasemap());
    Splats().RecalculateBasemap(true);
    ASSERT_NE(nullptr, Splats().GetBasemap());
    EXPECT_EQ(0xFFFFFFFFu, BasePixel(3, 5));
    // Leaves the terrain without its base map once more, so that deleting the terrain in TearDown
    // runs through the case this test is named for.
    DeleteObjectNow(Splats().GetBasemap());
}

TEST_F(SplatDatabaseTest, UniformWeightsOfFlatLayersMixToTheFixedPointSum) {
    const ColorRGBAByte colors[3] = {ColorRGBAByte(200, 100, 50, 255), ColorRGBAByte(0, 60, 240, 128),
                                     ColorRGBAByte(90, 90, 90, 90)};
    std::vector<SplatPrototype> layers(3);
    for (int l = 0; l < 3; ++l) layers[l].texture = Flat(colors[l]);
    Splats().SetSplatPrototypes(layers);
    std::vector<float> weights(16 * 16 * 3);
    // Weights are interleaved by pixel: the three layers of one pixel lie side by side.
    for (size_t p = 0; p < 16 * 16; ++p) {
        weights[p * 3 + 0] = 0.5f;
        weights[p * 3 + 1] = 0.25f;
        weights[p * 3 + 2] = 0.25f;
    }
    Splats().SetAlphamaps(0, 0, 16, 16, weights.data());
    // Painting leaves the base map stale; the call below returns true because it had something to
    // rebuild.
    EXPECT_TRUE(Splats().IsBasemapDirty());
    EXPECT_TRUE(Splats().RecalculateBasemapIfDirty());
    // Weights 0.5 and 0.25 are stored as bytes 128 and 64.
    const uint32_t expected = Weighted(colors[0], 128) + Weighted(colors[1], 64) + Weighted(colors[2], 64);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) ASSERT_EQ(expected, BasePixel(x, y)) << x << "," << y;
    }
}

// A default prototype has no texture. It is mixed as white, and at weight 255 each channel becomes
// 254.
TEST_F(SplatDatabaseTest, AMissingLayerTextureIsWhiteAndReported) {
    ReportRecorder reports;
    Splats().SetSplatPrototypes({SplatPrototype()});
    EXPECT_EQ(Weighted(ColorRGBAByte(255, 255, 255, 255), 255), BasePixel(0, 0));
    EXPECT_EQ("Terrain splat 0 is null.", reports.messages().back());
}

TEST_F(SplatDatabaseTest, AMissingAlphamapReadsAsZerosAndIsSkippedOnWriting) {
    Splats().SetSplatPrototypes(std::vector<SplatPrototype>(2));
    const InstanceID id = Splats().GetAlphaTextures()[0].GetInstanceID();
    // The alphamap is deleted behind the database's back, which still holds a reference to it.
    DeleteObjectNow(Object::LookupObjectById(id));
    ReportRecorder reports;
    // Filled with 7 so that the zeros are seen to be written by the read and not left over.
    std::vector<float> weights(2, 7.0f);
    Splats().GetAlphamaps(0, 0, 1, 1, weights.data());
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), weights);
    Splats().SetAlphamaps(0, 0, 1, 1, weights.data());
    // One report from the read and one from the write: the missing map is reported on each call.
    EXPECT_EQ((std::vector<std::string>{"splatdatabase alphamap 0 is null", "splatdatabase alphamap 0 is null"}),
              reports.messages());
}

TEST_F(SplatDatabaseTest, AlphamapRectanglesOutsideTheMapsAreRefused) {
    Splats().SetSplatPrototypes(std::vector<SplatPrototype>(1));
    ReportRecorder reports;
    std::vector<float> weights(4, 0.5f);
    // Starting at 15 with a size of 2 the rectangle would end at 17, past the 16 pixels of the
    // map. It is refused as a whole, not clipped.
    EXPECT_FALSE(Splats().SetAlphamaps(15, 15, 2, 2, weights.data()));
    EXPECT_FALSE(Splats().GetAlphamaps(-1, 0, 1, 1, weights.data()));
    // Each refused call leaves one report.
    EXPECT_EQ(2u, reports.messages().size());
}

}  // namespace

namespace {

TEST_F(SplatDatabaseTest, AnAlphamapOfAnotherSizeGivesAtMostTheResolutionsPixels) {
    SplatPrototype layer;
    layer.texture = Flat(ColorRGBAByte(40, 80, 120, 160));
    Splats().SetSplatPrototypes({layer});
    // A larger and a smaller alphamap than the stored 16 x 16.
    for (int side : {64, 4}) {
        Texture2D* alphamap = Splats().GetAlphaTexture(0);
        // The texture is resized directly, so the database still counts on 16 x 16 weights.
        alphamap->Resize(side, side, kTexFormatARGB32, true);
        std::vector<ColorRGBAByte> half(static_cast<size_t>(side) * side, ColorRGBAByte(128, 0, 0, 0));
        alphamap->SetPixels32(half.data(), 0);
        Splats().RecalculateBasemap(false);
        // Pixel (2, 2) lies inside both maps, so the weight is 128 each time and the colour is
        // halved to (20, 40, 60, 80).
        EXPECT_EQ(Weighted(ColorRGBAByte(40, 80, 120, 160), 128), BasePixel(2, 2)) << side;
    }
    // Past the smaller map's pixels the weights are 0.
    EXPECT_EQ(0u, BasePixel(15, 15));
}

// A base map smaller than the alphamap reads every fourth alphamap pixel on either axis.
TEST_F(SplatDatabaseTest, ASmallerBaseMapSamplesTheAlphamapOnItsOwnGrid) {
    SplatPrototype layer;
    layer.texture = Flat(ColorRGBAByte(200, 150, 100, 250));
    Splats().SetSplatPrototypes({layer});
    // The base map stays at 16, which gives a step of 64 / 16 = 4. A new resolution resets the
    // weights, so the ramp is written afterwards.
    Splats().SetAlphamapResolution(64);
    std::vector<ColorRGBAByte> ramp(64 * 64);
    for (int y = 0; y < 64; ++y) {
        // The two axes rise at different rates, so swapped axes would show. The largest value, 63
        // + 3 * 63 = 252, fits a byte.
        for (int x = 0; x < 64; ++x) ramp[y * 64 + x] = ColorRGBAByte(static_cast<uint8_t>((x + 3 * y) & 0xFF), 0, 0, 0);
    }
    Splats().GetAlphaTexture(0)->SetPixels32(ramp.data(), 0);
    Splats().RecalculateBasemap(false);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Base pixel (2, 3) reads alphamap pixel (8, 12), whose weight is 8 + 36 = 44;
            // averaging the 4 x 4 block instead would give another value.
            ASSERT_EQ(Weighted(ColorRGBAByte(200, 150, 100, 250), (4 * x + 12 * y) & 0xFF), BasePixel(x, y))
                << x << "," << y;
        }
    }
}

}  // namespace

namespace {

TEST_F(SplatDatabaseTest, TilingsOfAnySizeWrapInsideTheLayerTexture) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    std::vector<SplatPrototype> layers(3);
    for (SplatPrototype& layer : layers) layer.texture = Flat(ColorRGBAByte(100, 100, 100, 100));
    // A tile this small repeats more often across the terrain than an integer can count. The NaN
    // and zero sizes and the huge offsets below strain the same step, turning a position into a
    // texel, which must stay inside the 4 x 4 texture.
    layers[0].tileSize = Vector2f(1e-30f, 1e-30f);
    layers[1].tileSize = Vector2f(kNaN, 0);
    layers[2].tileOffset = Vector2f(-1e30f, 1e30f);
    Splats().SetSplatPrototypes(layers);
    // The first layer holds all the weight; a flat texture gives its colour wherever it is read.
    EXPECT_EQ(Weighted(ColorRGBAByte(100, 100, 100, 100), 255), BasePixel(9, 4));
}

}  // namespace
