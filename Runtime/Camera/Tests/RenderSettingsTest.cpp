/*
 * Checks render settings through three routes: loading stored bytes, the values handed to the
 * device and global fog state, and the textures used for spot lights. The loading tests build a
 * type tree from the settings object, write bytes in that layout and read them back through the
 * safe reader, which lets them store values that no setter has seen. Fog and built-in textures are
 * shared state, so the tests that change them put them back at the end.
 */
#include "Runtime/Camera/RenderSettings.h"

#include "External/lumeloom/Library/Pass.h"
#include "Runtime/Camera/Tests/LightTestFixture.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class RenderSettingsTest : public LightTestFixture {
protected:
    // The same tree describes the bytes to the writer and to the reader, so the two must not get
    // out of step. Fields are matched by name.
    void ReadStored(RenderSettings& target, float density, float halo, float flare) {
        TypeTree tree;
        BuildTypeTree(target, tree, 0);
        dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                           .SetFloat("m_FogDensity", density)
                                           .SetFloat("m_HaloStrength", halo)
                                           .SetFloat("m_FlareStrength", flare)
                                           .Write(tree);
        MemoryCacheReader input(bytes);
        SafeBinaryRead reader;
        reader.InitRead(input, 0, bytes.size(), tree);
        target.VirtualRedirectTransfer(reader);
        reader.End();
        // The transfer is driven by hand here, so the consistency step that follows it is called
        // by hand too.
        target.CheckConsistency();
    }
};

// Density 2.5 comes back as 1 and halo strength -0.5 as 0, while flare strength 3 is kept although
// it lies above 1.
TEST_F(RenderSettingsTest, LoadingClampsDensityAndHaloStrengthButNotFlareStrength) {
    ReadStored(*settings, 2.5f, -0.5f, 3.0f);
    EXPECT_FLOAT_EQ(1.0f, settings->GetFogDensity());
    EXPECT_FLOAT_EQ(0.0f, settings->GetHaloStrength());
    EXPECT_FLOAT_EQ(3.0f, settings->GetFlareStrength());
}

TEST_F(RenderSettingsTest, StoredFieldsCarryTheirMetaFlagsAndTheOldAmbientName) {
    TypeTree tree;
    BuildTypeTree(*settings, tree, 0);
    for (const char* name : {"m_Fog", "m_FogColor", "m_FogMode", "m_FogDensity", "m_LinearFogStart",
                             "m_LinearFogEnd", "m_AmbientLight", "m_SkyboxMaterial"}) {
        // Masking tests this one bit alone, so a field may carry other flags without failing.
        EXPECT_EQ(2048u, FindNode(tree, name)->m_MetaFlag & 2048u) << name;
    }
    for (const char* name : {"m_HaloStrength", "m_FlareStrength", "m_HaloTexture", "m_SpotCookie"}) {
        EXPECT_EQ(0u, FindNode(tree, name)->m_MetaFlag & 2048u) << name;
    }
    // Renaming the node makes the bytes look as if they had been stored under the old name. The
    // reader must still route the 0.7 to the ambient colour.
    FindNode(tree, "m_AmbientLight")->m_Name = "m_Ambient";
    dynamic_array<uint8_t> bytes =
        TypeTreeWriter().SetFloat("m_Ambient.r", 0.7f).SetFloat("m_Ambient.a", 1.0f).Write(tree);
    MemoryCacheReader input(bytes);
    SafeBinaryRead reader;
    reader.InitRead(input, 0, bytes.size(), tree);
    settings->VirtualRedirectTransfer(reader);
    reader.End();
    EXPECT_FLOAT_EQ(0.7f, settings->GetAmbientLight().r);
}

// Switching fog off hides the mode without losing it: 1 is back as soon as fog is on again.
TEST_F(RenderSettingsTest, FogOffGivesModeZeroWhateverTheStoredMode) {
    settings->SetFogMode(1);
    settings->SetFog(false);
    EXPECT_EQ(0, RenderSettings::GetGlobalFogMode());
    settings->SetFog(true);
    EXPECT_EQ(1, RenderSettings::GetGlobalFogMode());
    settings->SetFogStartDistance(4.0f);
    int32_t index = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("orvex_FogStart", &index));
    // The start distance travels in the w component of its vector.
    EXPECT_FLOAT_EQ(4.0f, device.GetBuiltinParamValues().GetVectorParam(index).w);
    settings->SetFog(false);
}

// With density 0.01 and distance 10 the product is 0.1 and its square 0.01, so the factor is 1 -
// exp(-0.01), about 0.00995. With fog off it is exactly 0.
TEST_F(RenderSettingsTest, FogFactorIsExponentialSquared) {
    settings->SetFogDensity(0.01f);
    EXPECT_EQ(0.0f, settings->CalcFogFactor(10.0f));
    settings->SetFog(true);
    EXPECT_NEAR(1.0f - std::exp(-0.01f), settings->CalcFogFactor(10.0f), 1e-7f);
    EXPECT_NEAR(0.00995f, settings->CalcFogFactor(10.0f), 1e-5f);
    settings->SetFog(false);
}

TEST_F(RenderSettingsTest, SpotCookieFallsBackToTheBuiltInSoftCookie) {
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures();
    Texture2D* soft = GetSoftSpotCookieTexture();
    ASSERT_NE(nullptr, soft);
    EXPECT_EQ(soft, GetBuiltinResource<Texture2D>("Soft.psd"));
    EXPECT_EQ(soft, settings->GetSpotCookie());
    Light& spot = MakeLight(Light::kSpot);
    // A spot light without a cookie of its own resolves to the same texture as the settings.
    EXPECT_EQ(soft->GetInstanceID(), spot.GetLightTextureInstanceID());
    Texture2D* own = GetWhiteTexture();
    settings->SetSpotCookie(own);
    EXPECT_EQ(own, settings->GetSpotCookie());
    ResetBuiltinTexturesForTests();
}

// All four components are halved, alpha included: (0.4, 0.2, 1, 1) reaches the device as (0.2,
// 0.1, 0.5, 0.5).
TEST_F(RenderSettingsTest, AmbientForTheFixedFunctionIsHalved) {
    settings->SetAmbientLight(ColorRGBAFloat(0.4f, 0.2f, 1.0f, 1.0f));
    settings->SetupAmbient();
    EXPECT_EQ(std::vector<std::string>{"SetAmbient 0.2 0.1 0.5 0.5"}, device.CallsOf("SetAmbient"));
}

}  // namespace
