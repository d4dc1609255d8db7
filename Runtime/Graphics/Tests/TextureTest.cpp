/*
 * Drives the base texture class through a small concrete subclass and compares what reaches the
 * graphics device with expected text. The fixture installs a recording device before it creates
 * the texture, and Params builds the line that one settings update should leave in the device's
 * call list. Device, anisotropy mode and color space are global, so TearDown resets them after
 * each test; the master limit is not among them.
 */
#include "Runtime/Graphics/Texture.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Math/Color.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A texture as the subclasses make one; it answers the 2D texture's class id so that the
// walks over every texture find it.
class TestTexture : public Texture {
public:
    TestTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}
    int GetClassID() const override { return 28; }
    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(Image*, int) const override { return false; }
    int GetDataWidth() const override { return 16; }
    int GetDataHeight() const override { return 8; }
    bool HasMipMap() const override { return hasMips; }
    // Only counts, so a test can tell how often a global change reached this texture.
    void UnloadFromGfxDevice(bool) override { ++unloads; }

    bool hasMips = true;
    int unloads = 0;
};

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        SetGfxDevice(&device);
        texture = CreateObjectAtRuntime<TestTexture>();
    }
    void TearDown() override {
        DeleteObjectNow(texture);
        SetGfxDevice(nullptr);
        Texture::SetAnisotropicFilteringMode(Texture::kAnisoPerTexture);
        SetActiveColorSpace(kGammaColorSpace);
    }
    // The first number is the texture id and the 1 before the color space is the mip map flag;
    // WithoutMipMapsTheDeviceIsToldSo spells the line out itself because it needs 0 there.
    std::string Params(int filter, int wrap, int aniso, int colorSpace = 0) const {
        return "SetTextureParams " + std::to_string(texture->GetTextureID()) + " 2 " + std::to_string(filter) + " " +
               std::to_string(wrap) + " " + std::to_string(aniso) + " 1 " + std::to_string(colorSpace);
    }

    // A fixture is built anew for each test, so the call list starts empty.
    RecordingGfxDevice device;
    TestTexture* texture = nullptr;
};

}  // namespace

TEST_F(TextureTest, ConstructionDefaults) {
    EXPECT_NE(0u, texture->GetTextureID());
    EXPECT_EQ(kTexFilterBilinear, texture->GetFilterMode());
    EXPECT_EQ(1, texture->GetAnisoLevel());
    EXPECT_EQ(0.0f, texture->GetMipMapBias());
    EXPECT_EQ(kTexWrapRepeat, texture->GetWrapMode());
    EXPECT_EQ(1.0f, texture->GetUVScaleX());
    EXPECT_EQ(1.0f, texture->GetTexelSizeY());
    EXPECT_EQ(16, texture->GetGLWidth());
    EXPECT_EQ(texture->GetTextureID(), texture->GetUnscaledTextureID());
    EXPECT_TRUE(texture->SkipsReferenceScan());
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(TextureTest, TexturesMadeWithoutADeviceStillGetFreshIDs) {
    SetGfxDevice(nullptr);
    TestTexture* early = CreateObjectAtRuntime<TestTexture>();
    // Ids keep rising without a device: the later texture gets a larger one than the fixture's.
    // Settings can be changed in that state too.
    EXPECT_GT(early->GetTextureID(), texture->GetTextureID());
    early->SetFilterMode(kTexFilterNearest);
    EXPECT_EQ(kTexFilterNearest, early->GetFilterMode());
    DeleteObjectNow(early);
}

TEST_F(TextureTest, ASettingReachesTheDeviceOnlyWhenItChanges) {
    texture->SetFilterMode(kTexFilterTrilinear);
    texture->SetFilterMode(kTexFilterTrilinear);
    texture->SetWrapMode(kTexWrapClamp);
    texture->SetWrapMode(kTexWrapClamp);
    texture->SetAnisoLevel(4);
    texture->SetMipMapBias(0.5f);
    texture->SetMipMapBias(0.5f);
    // Seven setter calls leave four lines, since repeating a value sends nothing. The last two
    // lines are equal because the mip bias is not part of the recorded text, yet changing it still
    // triggers an update.
    EXPECT_EQ((std::vector<std::string>{Params(2, 0, 1), Params(2, 1, 1), Params(2, 1, 4), Params(2, 1, 4)}),
              device.calls);
}

TEST_F(TextureTest, TheColorSpaceReachesTheDeviceOnlyInLinearSpace) {
    texture->SetColorSpaceUsage(kTexColorSpaceSRGB);
    SetActiveColorSpace(kLinearColorSpace);
    texture->ApplySettings();
    texture->SetColorSpaceUsageNoApply(kTexColorSpaceSRGBXenon);
    // The first line comes from the setter in gamma space and carries 0 although sRGB was chosen;
    // the second comes from ApplySettings in linear space and carries 1. The NoApply setter adds
    // no third line.
    EXPECT_EQ((std::vector<std::string>{Params(1, 0, 1, 0), Params(1, 0, 1, 1)}), device.calls);
    texture->Reset();
    EXPECT_EQ(kTexColorSpaceLinear, texture->GetColorSpace());
    EXPECT_EQ(0, texture->GetLightmapFormat());
}

TEST_F(TextureTest, AnisotropicModesRaiseOrForceTheLevelOfEveryTexture) {
    // Writing the field directly sends nothing, so the one call counted below comes from the mode
    // change. Forcing raises the level of 1 to 9.
    texture->GetSettings().m_Aniso = 1;
    Texture::SetAnisotropicFilteringMode(Texture::kAnisoForced);
    ASSERT_EQ(1u, device.CallsOf("SetTextureParams").size());
    EXPECT_EQ(Params(1, 0, 9), device.calls.back());

    // Disabling sends 1 but leaves the stored 12 alone, which is why going back to the per-texture
    // mode can send 12 again. Setting the same mode twice adds no call.
    texture->GetSettings().m_Aniso = 12;
    Texture::SetAnisotropicFilteringMode(Texture::kAnisoDisabled);
    EXPECT_EQ(Params(1, 0, 1), device.calls.back());
    Texture::SetAnisotropicFilteringMode(Texture::kAnisoDisabled);
    EXPECT_EQ(2u, device.calls.size());

    Texture::SetAnisotropicFilteringMode(Texture::kAnisoPerTexture);
    EXPECT_EQ(Params(1, 0, 12), device.calls.back());
    // Nearest filtering wins over forcing: the level sent is 1, not 9.
    texture->SetFilterMode(kTexFilterNearest);
    Texture::SetAnisotropicFilteringMode(Texture::kAnisoForced);
    EXPECT_EQ(Params(0, 0, 1), device.calls.back());
}

TEST_F(TextureTest, WithoutMipMapsTheDeviceIsToldSo) {
    texture->hasMips = false;
    texture->ApplySettings();
    EXPECT_EQ("SetTextureParams " + std::to_string(texture->GetTextureID()) + " 2 1 0 1 0 0", device.calls.back());
}

TEST_F(TextureTest, ConsistencyCheckClampsAStoredWrapMode) {
    texture->GetSettings().m_WrapMode = 7;
    texture->CheckConsistency();
    EXPECT_EQ(kTexWrapClamp, texture->GetWrapMode());
}

TEST_F(TextureTest, ANewMasterLimitUnloadsEveryTextureWhenAskedTo) {
    TestTexture* other = CreateObjectAtRuntime<TestTexture>();
    // A new limit without the flag unloads nothing. The next call changes it to 2 and unloads both
    // textures once; its repeat changes nothing, so the counts stay at 1.
    Texture::SetMasterTextureLimit(1, false);
    EXPECT_EQ(0, texture->unloads);
    Texture::SetMasterTextureLimit(2, true);
    Texture::SetMasterTextureLimit(2, true);
    EXPECT_EQ(1, texture->unloads);
    EXPECT_EQ(1, other->unloads);
    EXPECT_EQ(2, Texture::GetMasterTextureLimit());

    // With the class initialized, a request to recreate texture resources unloads each texture
    // once more, from 1 to 2, with no change of limit.
    Texture::InitializeClass();
    RecreateGfxResources(kGfxRecreateTextures);
    EXPECT_EQ(2, texture->unloads);
    EXPECT_EQ(2, other->unloads);
    // The limit is static and TearDown leaves it alone, so it is put to 0 here for the tests that
    // follow.
    Texture::SetMasterTextureLimit(0, false);
    DeleteObjectNow(other);
}

TEST_F(TextureTest, TheTextureClassIsAbstractAndTheOtherTextureClassesDeriveFromIt) {
    const ClassRecord* record = Object::ClassInfoForId(27);
    ASSERT_NE(nullptr, record);
    EXPECT_TRUE(record->isAbstract);
    EXPECT_EQ(130, Object::GetSuperClassID(27));
    // Each concrete class is made by id alone and given no image data; applying settings must work
    // in that state as well.
    for (int classID : {28, 84, 89, 117, 186}) {
        EXPECT_TRUE(Object::IsClassDerivedFrom(classID, 27)) << classID;
        Object* made = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
        ASSERT_NE(nullptr, made) << classID;
        static_cast<Texture*>(made)->ApplySettings();
        DeleteObjectNow(made);
    }
}
