/*
 * Builds the built-in textures on a recording device and checks which ones exist, which slots they
 * land in and what their pixels hold. Tests that depend on device capabilities set them before
 * calling InitializeBuiltinTextures, because that call picks textures and formats from them.
 * Device, capabilities and textures outlive a single test, so the fixture installs, saves and
 * clears them around each one. Results are read back from the recorder's slots and the textures'
 * raw image data.
 */
#include "Runtime/Graphics/BuiltinTextures.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class BuiltinTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        SetGfxDevice(&recorder);
        savedCaps = GetDeviceCaps();
        ResetBuiltinTexturesForTests();
    }
    void TearDown() override {
        // The objects are gathered before the first is deleted, so the search is over by the time
        // the set of live textures changes. They go while the recorder is still the installed
        // device.
        std::vector<Object*> textures;
        Object::FindObjectsOfType(Texture::GetClassIDStatic(), &textures, false);
        for (Object* texture : textures) {
            DeleteObjectNow(texture);
        }
        ResetBuiltinTexturesForTests();
        SetGfxDevice(nullptr);
        GetDeviceCaps() = savedCaps;
    }
    // Searching by the base class Texture counts two-dimensional, volume and cube textures
    // together.
    int TextureCount() {
        std::vector<Object*> textures;
        return Object::FindObjectsOfType(Texture::GetClassIDStatic(), &textures, false);
    }
    const Lumeloom::TexEnv& Slot(int slot) { return recorder.GetBuiltinParamValues().GetTexEnvParam(slot); }

    RecordingGfxDevice recorder;
    DeviceCapabilities savedCaps;
};

}  // namespace

TEST_F(BuiltinTexturesTest, DeviceWithoutVolumesGetsTheTwoDimensionalSetOnce) {
    GetDeviceCaps().has3DTextures = false;
    GetDeviceCaps().hasRenderToCubemap = false;
    GetDeviceCaps().supportedTextureFormats[kTexFormatAlphaLum16] = false;
    InitializeBuiltinTextures();
    int count = TextureCount();
    EXPECT_EQ(11, count);
    // A second call must find the set already built: the count stays at 11.
    InitializeBuiltinTextures();
    EXPECT_EQ(count, TextureCount());

    EXPECT_EQ(0u, GetDefaultTextureID(kTexDim3D));
    EXPECT_EQ(0u, GetDefaultTextureID(kTexDimCUBE));
    EXPECT_NE(0u, GetDefaultTextureID(kTexDim2D));
    // A request for any dimension is answered with the two-dimensional default.
    EXPECT_EQ(GetDefaultTextureID(kTexDim2D), GetDefaultTextureID(kTexDimAny));
    // Slot 12 belongs to the dither mask, a volume texture, so it stays empty on this device.
    EXPECT_EQ(0u, Slot(12).GetAssignedTextureID());
    EXPECT_EQ(nullptr, GetDitherMaskTexture());

    Texture2D* white = GetWhiteTexture();
    ASSERT_NE(nullptr, white);
    EXPECT_EQ(13, white->GetHideFlags());
    EXPECT_EQ(white->GetTextureID(), Slot(0).GetAssignedTextureID());
    EXPECT_EQ(kTexDim2D, Slot(0).GetDimension());
    // The first pair is the reciprocal of the second: 1 / 4 = 0.25.
    EXPECT_EQ(Vector4f(0.25f, 0.25f, 4.0f, 4.0f), recorder.GetBuiltinParamValues().GetVectorParam(63));
    for (int slot : {1, 8, 9, 10, 11}) {
        EXPECT_EQ(GetBlackTextureID(), Slot(slot).GetAssignedTextureID()) << slot;
    }
    EXPECT_EQ(kTexFormatAlpha8, GetLightFalloffTexture()->GetTextureFormat());
    EXPECT_EQ(1, GetLightFalloffTexture()->GetWrapMode());
}

TEST_F(BuiltinTexturesTest, SixteenBitFalloffWhereTheDeviceTakesIt) {
    GetDeviceCaps().supportedTextureFormats[kTexFormatAlphaLum16] = true;
    InitializeBuiltinTextures();
    Texture2D* falloff = GetLightFalloffTexture();
    ASSERT_EQ(kTexFormatAlphaLum16, falloff->GetTextureFormat());
    uint16_t values[2];
    std::memcpy(values, falloff->GetRawImageData(), sizeof(values));
    EXPECT_EQ(65535, values[0]);
    // Texel 1 of 1024 follows 1 / (1 + 25x) with x = 1/1024: 65535 / 1.0244 = 63973.2, stored as
    // 63973.
    EXPECT_EQ(static_cast<int>(65535.0f / (1.0f + 25.0f / 1024.0f) + 0.5f), values[1]);
}

TEST_F(BuiltinTexturesTest, PixelValues) {
    GetDeviceCaps().has3DTextures = true;
    GetDeviceCaps().hasRenderToCubemap = true;
    GetDeviceCaps().supportedTextureFormats[kTexFormatAlphaLum16] = false;
    InitializeBuiltinTextures();
    EXPECT_NE(0u, GetDefaultTextureID(kTexDim3D));
    EXPECT_NE(0u, GetDefaultTextureID(kTexDimCUBE));

    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(nullptr, attenuation);
    const uint8_t* alpha = attenuation->GetRawImageData();
    // The index is row x 64 + column, so this is the centre texel. At d = 0.25 the value is 255 x
    // (1 - 0.25) = 191.25, stored as 191.
    EXPECT_EQ(255, alpha[32 * 64 + 32]);
    EXPECT_EQ(0, alpha[0]);
    EXPECT_EQ(191, alpha[32 * 64 + 48]);  // d = 0.25

    const uint8_t* falloff = GetLightFalloffTexture()->GetRawImageData();
    EXPECT_EQ(255, falloff[0]);
    // The formula alone would leave about 10 here (255 / 25.98); the last texel is zero instead,
    // so the falloff ends in full darkness.
    EXPECT_EQ(0, falloff[1023]);
    // Texel 256 has x = 256 / 1024 = 0.25: 255 / 7.25 = 35.2, stored as 35.
    EXPECT_EQ(static_cast<int>(255.0f / (1.0f + 25.0f * 0.25f) + 0.5f), falloff[256]);

    Texture3D* dither = GetDitherMaskTexture();
    ASSERT_NE(nullptr, dither);
    EXPECT_EQ(dither->GetTextureID(), Slot(12).GetAssignedTextureID());
    EXPECT_EQ(0, dither->GetFilterMode());
    const uint8_t* slices = dither->GetRawImageData();
    // A slice is 4 x 4 texels of one byte, so slice s starts at byte 16 x s. The first slice is
    // empty and the last is full.
    for (int j = 0; j < 16; ++j) {
        EXPECT_EQ(0, slices[j]) << j;
        EXPECT_EQ(255, slices[15 * 16 + j]) << j;
    }
    // Slice 2: thresholds below 2 (0 and 1) are set.
    std::vector<uint8_t> slice2(slices + 32, slices + 48);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0}), slice2);
}

TEST_F(BuiltinTexturesTest, RampAndRandomRotationAreTheSameEveryRun) {
    InitializeBuiltinTextures();
    Texture2D* ramp = nullptr;
    Texture2D* rotation = nullptr;
    std::vector<Object*> textures;
    Object::FindObjectsOfType(Texture2D::GetClassIDStatic(), &textures, false);
    for (Object* object : textures) {
        Texture2D* texture = static_cast<Texture2D*>(object);
        // The textures are recognised by the ID assigned to their slot: 5 for the ramp, 13 for the
        // rotations.
        if (texture->GetTextureID() == Slot(5).GetAssignedTextureID()) {
            ramp = texture;
        }
        if (texture->GetTextureID() == Slot(13).GetAssignedTextureID()) {
            rotation = texture;
        }
    }
    ASSERT_NE(nullptr, ramp);
    ASSERT_NE(nullptr, rotation);
    EXPECT_EQ(Slot(5).GetAssignedTextureID(), Slot(6).GetAssignedTextureID());
    const uint8_t* row = ramp->GetRawImageData();
    for (int x : {0, 77, 255}) {
        EXPECT_EQ((std::vector<uint8_t>(4, static_cast<uint8_t>(x))), std::vector<uint8_t>(row + x * 4, row + x * 4 + 4));
    }
    const uint8_t* p = rotation->GetRawImageData();
    std::vector<uint8_t> first(p, p + 16 * 16 * 4);
    // Four bytes make one texel. The outer two hold the same value; the middle two are opposite in
    // sign before encoding, and rounding may move their sum by one.
    for (size_t i = 0; i < first.size(); i += 4) {
        ASSERT_EQ(first[i], first[i + 3]);
        // cos and sin of one angle: the blue and green channels mirror around 127.5.
        ASSERT_NEAR(255, first[i + 1] + first[i + 2], 1);
    }
    // Running the fixture's own pair by hand gives a fresh start, and the framework's closing
    // TearDown then matches this SetUp. The textures found above are deleted here, so only the
    // copy in first may be used afterwards.
    TearDown();
    SetUp();
    InitializeBuiltinTextures();
    textures.clear();
    Object::FindObjectsOfType(Texture2D::GetClassIDStatic(), &textures, false);
    for (Object* object : textures) {
        Texture2D* texture = static_cast<Texture2D*>(object);
        if (texture->GetTextureID() == Slot(13).GetAssignedTextureID()) {
            EXPECT_EQ(first, std::vector<uint8_t>(texture->GetRawImageData(), texture->GetRawImageData() + first.size()));
        }
    }
}
