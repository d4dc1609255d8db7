/*
 * Checks a Light from its setters to what rendering and storage make of it: clamped values,
 * accepted cookies, light matrices, attenuation, fixed-function records, halo handles and the
 * stored form. Lights come from the fixture's MakeLight on game objects of their own, and the
 * fixture's device writes down fixed-function calls as text for comparison. Halo calls go through
 * a global table of services, which one test replaces with functions that log to a global, so the
 * test class saves and restores that table around each test. The last two tests write a light to
 * bytes with a type tree and read it back into another light.
 */
#include "Runtime/Camera/Light.h"

#include "Runtime/Camera/Tests/LightTestFixture.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

void FillGrey(uint8_t* p, int, int, int, int) { p[0] = p[1] = p[2] = p[3] = 128; }
void FillGreyCube(uint8_t* p, float, float, float) { p[0] = p[1] = p[2] = p[3] = 128; }

// Log of the halo calls. The replacement services capture nothing, so they reach it through the
// global below, which outlives a test and has to be reset by the test that uses it. Handles start
// at 1 because a light without a halo reports 0.
struct EffectCalls {
    std::vector<std::string> lines;
    int nextHandle = 1;
};
EffectCalls gEffects;

class LightTest : public LightTestFixture {
protected:
    // The halo and flare managers install their services once; a test that replaces them
    // puts them back for the tests after it.
    void SetUp() override {
        LightTestFixture::SetUp();
        savedServices = GetLightEffectServices();
    }
    // The services go back before the fixture destroys the lights, so whatever a light calls while
    // it goes away no longer reaches a test's own functions.
    void TearDown() override {
        GetLightEffectServices() = savedServices;
        LightTestFixture::TearDown();
    }
    LightEffectServices savedServices;
    Texture2D* MakeTexture(int width, int height) {
        return Keep(CreateBuiltinTexture2D(width, height, kTexFormatRGBA32, FillGrey, false));
    }
};

TEST_F(LightTest, ResetMakesAWhiteAutoPointLight) {
    Light& light = MakeLight(Light::kPoint);
    light.Reset();
    EXPECT_EQ(Light::kPoint, light.GetType());
    EXPECT_EQ(ColorRGBAFloat(1, 1, 1, 1), light.GetColor());
    EXPECT_FLOAT_EQ(10.0f, light.GetRange());
    EXPECT_FLOAT_EQ(1.0f, light.GetIntensity());
    EXPECT_FLOAT_EQ(30.0f, light.GetSpotAngle());
    EXPECT_FLOAT_EQ(10.0f, light.GetCookieSize());
    EXPECT_EQ(Light::kRenderAuto, light.GetRenderMode());
    EXPECT_EQ(Light::kLightmappingAuto, light.GetLightmappingStored());
    // All 32 layer bits are set, so a new light reaches every layer.
    EXPECT_EQ(0xFFFFFFFFu, light.GetCullingMask());
    EXPECT_EQ(0, light.GetShadows());
    EXPECT_EQ(-1, light.GetShadowSettings().m_Resolution);
    // cot(15 degrees) and 1 / cos(15 degrees).
    EXPECT_NEAR(3.7320508f, light.GetCotanHalfSpotAngle(), 1e-5f);
    EXPECT_NEAR(1.0352762f, light.GetInvCosHalfSpotAngle(), 1e-6f);
}

// Intensity is kept within 0 to 8, range at zero or more, and the spot angle within 1 to 179
// degrees. At 0 the cotangent of the half angle would be infinite, and at 180 the inverse cosine
// would be.
TEST_F(LightTest, SettersClampIntensityRangeAndSpotAngle) {
    Light& light = MakeLight(Light::kSpot);
    const struct {
        float intensity, expected;
    } intensities[] = {{12.0f, 8.0f}, {-1.0f, 0.0f}, {3.5f, 3.5f}};
    for (const auto& c : intensities) {
        light.SetIntensity(c.intensity);
        EXPECT_FLOAT_EQ(c.expected, light.GetIntensity()) << c.intensity;
    }
    light.SetRange(-4.0f);
    EXPECT_FLOAT_EQ(0.0f, light.GetRange());
    light.SetSpotAngle(200.0f);
    EXPECT_FLOAT_EQ(179.0f, light.GetSpotAngle());
    light.SetSpotAngle(0.2f);
    EXPECT_FLOAT_EQ(1.0f, light.GetSpotAngle());
}

// A point light takes a cubemap and a spot light a square 2D texture. A cookie of another kind
// leaves the light without one, and HasCookie, the keyword and the light texture ID follow from
// what was accepted.
TEST_F(LightTest, CookiesOfTheWrongKindAreDropped) {
    Texture2D* square = MakeTexture(32, 32);
    Cubemap* cube = Keep(CreateBuiltinCubemap(8, kTexFormatRGBA32, FillGreyCube));
    Light& point = MakeLight(Light::kPoint);
    point.SetCookie(square);
    EXPECT_FALSE(point.HasCookie());
    point.SetCookie(cube);
    EXPECT_TRUE(point.HasCookie());
    EXPECT_EQ(Light::kKeywordPointCookie, point.GetKeywordIndex());

    Light& spot = MakeLight(Light::kSpot);
    spot.SetCookie(cube);
    EXPECT_FALSE(spot.HasCookie());
    // Created just before the call, so the single message counted below belongs to the 128 x 64
    // texture and not to the cubemap before it.
    ReportRecorder reports;
    spot.SetCookie(MakeTexture(128, 64));
    EXPECT_FALSE(spot.HasCookie());
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_NE(std::string::npos,
              reports.messages()[0].find("Spotlight cookies must be square (width and height must be equal)"));
    spot.SetCookie(square);
    EXPECT_TRUE(spot.HasCookie());
    EXPECT_EQ(square->GetInstanceID(), spot.GetLightTextureInstanceID());
}

TEST_F(LightTest, ValidityToRenderDependsOnTypeRangeAndAngle) {
    // A spot light needs more than a tiny range: 0.0005 is too short and 0.002 is enough. A point
    // light needs anything above zero, while directional and area lights ignore the range.
    const struct {
        int type;
        float range;
        bool valid;
    } cases[] = {
        {Light::kSpot, 0.0005f, false}, {Light::kSpot, 0.002f, true}, {Light::kPoint, 0.0f, false},
        {Light::kPoint, 1e-6f, true},   {Light::kDirectional, 0.0f, true}, {Light::kArea, 0.0f, true},
    };
    Light& light = MakeLight(Light::kPoint);
    for (const auto& c : cases) {
        light.SetType(c.type);
        light.SetRange(c.range);
        EXPECT_EQ(c.valid, light.IsValidToRender()) << c.type << " " << c.range;
    }
}

// The results are 0 for realtime, 1 for an auto light that has really been lightmapped, and 2 for
// baked. Auto by itself still counts as realtime.
TEST_F(LightTest, LightmappingForRenderIsBakedForAreaLightsAndStoredWhenLightmapped) {
    Light& light = MakeLight(Light::kPoint);
    light.SetLightmapping(Light::kRealtimeOnly);
    EXPECT_EQ(0, light.GetLightmappingForRender());
    light.SetLightmapping(Light::kLightmappingAuto);
    EXPECT_EQ(0, light.GetLightmappingForRender());
    light.SetActuallyLightmapped(true);
    EXPECT_EQ(1, light.GetLightmappingForRender());
    // Cleared again so that the 2 below comes from the area type alone; the stored setting is
    // still auto.
    light.SetActuallyLightmapped(false);
    light.SetType(Light::kArea);
    EXPECT_EQ(2, light.GetLightmappingForRender());
}

TEST_F(LightTest, LightMatrixByLightTextureKind) {
    Light& directional = MakeLight(Light::kDirectional);
    EXPECT_EQ(Light::kKeywordDirectional, directional.GetKeywordIndex());
    EXPECT_EQ(0, directional.GetLightTextureInstanceID());
    Matrix4x4f untouched;
    // An unlikely translation as a marker: a directional light without a cookie has no light
    // texture, so its matrix must be left as it was and not even set to identity.
    untouched.SetTranslate(Vector3f(7.0f, 8.0f, 9.0f));
    Matrix4x4f out = untouched;
    directional.ComputeLightMatrix(Matrix4x4f::identity, out);
    EXPECT_TRUE(CompareApproximately(untouched, out));

    Light& point = MakeLight(Light::kPoint, Vector3f(0, 0, 5));
    point.SetRange(4.0f);
    point.ComputeLightMatrix(point.GetWorldToLightMatrix(), out);
    // The light's position maps to the origin, four units away to one.
    const Vector3f edge = out.MultiplyPoint3(Vector3f(4.0f, 0.0f, 5.0f));
    EXPECT_NEAR(1.0f, edge.x, 1e-6f);
    EXPECT_NEAR(0.0f, edge.z, 1e-6f);

    Light& cookieLight = MakeLight(Light::kDirectional);
    cookieLight.SetCookie(MakeTexture(16, 16));
    cookieLight.SetCookieSize(4.0f);
    EXPECT_EQ(Light::kKeywordDirectionalCookie, cookieLight.GetKeywordIndex());
    cookieLight.ComputeLightMatrix(Matrix4x4f::identity, out);
    // A cookie of size 4 covers -2 to 2 around the light and maps it to 0 to 1: 2 / 4 + 0.5 = 1
    // and -2 / 4 + 0.5 = 0. Depth has no effect and comes out as zero.
    const Vector3f corner = out.MultiplyPoint3(Vector3f(2.0f, -2.0f, 3.0f));
    EXPECT_NEAR(1.0f, corner.x, 1e-6f);
    EXPECT_NEAR(0.0f, corner.y, 1e-6f);
    EXPECT_NEAR(0.0f, corner.z, 1e-6f);
}

// The curve takes the squared distance divided by the squared range and starts as 1 / (1 + 25x):
// at 0.2 that is 1 / 6. Near the end a fade is multiplied in, which at 0.82 halves 1 / 21.5, and
// from 1 on the result is zero.
TEST_F(LightTest, AttenuationCurveFadesToZeroAtOne) {
    const struct {
        float x, expected;
    } cases[] = {
        {0.0f, 1.0f},
        {0.2f, 1.0f / 6.0f},
        {0.82f, (1.0f / 21.5f) * 0.5f},
        {1.0f, 0.0f},
        {1.5f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.expected, LightAttenuationCurve(c.x), 1e-6f) << c.x;
    Light& light = MakeLight(Light::kPoint);
    light.SetRange(5.0f);
    // At the full range of 5 this gives 1 / (1 + 25) and not zero, so the fade of the curve above
    // is not part of it.
    EXPECT_FLOAT_EQ(1.0f / 26.0f, light.AttenuationAtSqrDistance(25.0f));
}

TEST_F(LightTest, GetLightsFiltersByTypeAndLayerAndHasNoBitOutsideTheLayers) {
    Light& first = MakeLight(Light::kPoint);
    Light& second = MakeLight(Light::kPoint);
    MakeLight(Light::kSpot);
    // The second light now reaches layer 3 alone, while the first keeps its full mask. Layer 3
    // therefore finds both and layer 4 just the first; the spot light is left out by its type.
    second.SetCullingMask(1u << 3);
    EXPECT_EQ((std::vector<Light*>{&first, &second}), Light::GetLights(Light::kPoint, 3));
    EXPECT_EQ(std::vector<Light*>{&first}, Light::GetLights(Light::kPoint, 4));
    // A shift by -1 once reached bit 31 of the mask.
    for (int layer : {40, 32, -1, -30}) EXPECT_TRUE(Light::GetLights(Light::kPoint, layer).empty()) << layer;
}

TEST_F(LightTest, FixedFunctionRecordsByType) {
    Light& spot = MakeLight(Light::kSpot, Vector3f(1, 2, 3));
    spot.SetRange(5.0f);
    spot.SetupVertexLight(0);
    Light& directional = MakeLight(Light::kDirectional);
    directional.SetupVertexLight(1);
    // The spot light's attenuation is 25 / range squared, 25 / 25 = 1. The directional light gives
    // a direction in place of a position, has no cone, shown as -1, and does not fall off.
    EXPECT_EQ((std::vector<std::string>{"SetLight 0 type 0 pos 1 2 3 angle 30 atten 1",
                                        "SetLight 1 type 1 pos 0 0 1 angle -1 atten 0"}),
              device.CallsOf("SetLight"));
    // Setting up the light leaves its computed record valid for later use. A new colour makes the
    // record out of date, so the setter has to mark it invalid.
    EXPECT_TRUE(spot.IsVertexDataValid());
    spot.SetColor(ColorRGBAFloat(1, 0, 0, 1));
    EXPECT_FALSE(spot.IsVertexDataValid());

    Light& unknown = MakeLight(Light::kPoint);
    // 7 is none of the types that have a vertex light record. Computing one must report this once.
    unknown.SetType(7);
    ReportRecorder reports;
    unknown.ComputeVertexLightData();
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_NE(std::string::npos, reports.messages()[0].find("Unsupported light type"));
}

TEST_F(LightTest, HaloHandleLivesWhileTheHaloIsDrawn) {
    // The log is global, so handles and lines of an earlier run are cleared first.
    gEffects = EffectCalls();
    LightEffectServices& services = GetLightEffectServices();
    // The services are replaced before the light exists, so all its halo calls land in the log.
    services.addHalo = [] { return gEffects.nextHandle++; };
    services.updateHalo = [](int handle, const Vector3f& position, ColorRGBAByte color, float size, int layerMask) {
        char line[120];
        std::snprintf(line, sizeof(line), "halo %d at %g color %d size %g layers %d", handle, position.x, color.r,
                      size, layerMask);
        gEffects.lines.push_back(line);
    };
    services.deleteHalo = [](int handle) { gEffects.lines.push_back("delete halo " + std::to_string(handle)); };
    Light& light = MakeLight(Light::kPoint, Vector3f(2, 0, 0));
    EXPECT_EQ(0, light.GetHaloHandle());
    light.SetDrawHalo(true);
    EXPECT_EQ(1, light.GetHaloHandle());
    // Deactivating the object must delete the halo and return the handle to 0, or the halo would
    // stay behind without an owner.
    light.GetGameObject().Deactivate(0);
    EXPECT_EQ(0, light.GetHaloHandle());
    // Halo strength 0.5 x intensity 1 x alpha 1 of white; size 0.5 x range 10.
    ASSERT_FALSE(gEffects.lines.empty());
    EXPECT_EQ("halo 1 at 2 color 128 size 5 layers 1", gEffects.lines.front());
    EXPECT_EQ("delete halo 1", gEffects.lines.back());
}

TEST_F(LightTest, StoredFormRoundTripsWithItsMetaFlags) {
    // The values differ from those Reset gives, so a field that was skipped on reading shows up as
    // a default in the target.
    Light& source = MakeLight(Light::kSpot);
    source.SetColor(ColorRGBAFloat(0.25f, 0.5f, 0.75f, 1.0f));
    source.SetIntensity(2.0f);
    source.SetSpotAngle(45.0f);
    source.SetCookieSize(3.0f);
    source.SetShadows(2);
    source.SetRenderMode(Light::kRenderImportant);
    source.SetCullingMask(0x70);
    source.SetLightmapping(Light::kBakedOnly);
    TypeTree tree;
    BuildTypeTree(source, tree, 0);
    EXPECT_EQ(3, tree.m_Version);
    const struct {
        const char* path;
        int flags;
    } flags[] = {{"m_Type", 0x800},       {"m_Color", 0x800},         {"m_Intensity", 0},
                 {"m_Range", 0x800},      {"m_SpotAngle", 0x800},     {"m_CookieSize", 0},
                 {"m_Shadows.m_Type", 0x800}, {"m_Shadows.m_Bias", 0}, {"m_DrawHalo", 0x800},
                 {"m_RenderMode", 0},     {"m_Lightmapping", 0}};
    for (const auto& f : flags) {
        // A dot in the path steps into a nested field, as in the shadow settings.
        TypeTree* node = FindNode(tree, f.path);
        ASSERT_NE(nullptr, node) << f.path;
        // One bit of the flags is compared; the others may be set without failing the test.
        EXPECT_EQ(static_cast<uint32_t>(f.flags), node->m_MetaFlag & 0x800u) << f.path;
    }
    dynamic_array<uint8_t> bytes = WriteToBytes(source);
    // Starts as a point light, so the type too has to come from the bytes.
    Light& target = MakeLight(Light::kPoint);
    MemoryCacheReader input(bytes);
    SafeBinaryRead reader;
    // The reader finds fields through the tree, which therefore must describe exactly the bytes it
    // is given.
    reader.InitRead(input, 0, bytes.size(), tree);
    target.VirtualRedirectTransfer(reader);
    reader.End();
    EXPECT_EQ(Light::kSpot, target.GetType());
    EXPECT_EQ(source.GetColor(), target.GetColor());
    EXPECT_FLOAT_EQ(2.0f, target.GetIntensity());
    EXPECT_FLOAT_EQ(45.0f, target.GetSpotAngle());
    EXPECT_FLOAT_EQ(3.0f, target.GetCookieSize());
    EXPECT_EQ(2, target.GetShadows());
    EXPECT_EQ(Light::kRenderImportant, target.GetRenderMode());
    EXPECT_EQ(0x70u, target.GetCullingMask());
    EXPECT_EQ(Light::kBakedOnly, target.GetLightmappingStored());
}

// Builds the stored form of a version 2 light by taking the cookie size out of the current tree.
// Reading it must fill in the missing field from the spot angle: 2 * 40 = 80.
TEST_F(LightTest, VersionTwoLightTakesTwiceTheSpotAngleAsCookieSize) {
    Light& source = MakeLight(Light::kSpot);
    source.SetSpotAngle(40.0f);
    TypeTree tree;
    BuildTypeTree(source, tree, 0);
    for (auto it = tree.m_Children.begin(); it != tree.m_Children.end(); ++it) {
        if (it->m_Name == "m_CookieSize") {
            // Erasing invalidates the iterator, so the loop has to end here.
            tree.m_Children.erase(it);
            break;
        }
    }
    tree.m_Version = 2;
    // The tree is finished after its last change and before the writer and the reader use it.
    FinishTree(tree);
    // The bytes come from the writer's own values; the source light just supplies the shape of the
    // tree.
    dynamic_array<uint8_t> bytes = TypeTreeWriter().SetFloat("m_SpotAngle", 40).SetFloat("m_Range", 6).Write(tree);
    Light& target = MakeLight(Light::kPoint);
    MemoryCacheReader input(bytes);
    SafeBinaryRead reader;
    reader.InitRead(input, 0, bytes.size(), tree);
    target.VirtualRedirectTransfer(reader);
    reader.End();
    EXPECT_FLOAT_EQ(80.0f, target.GetCookieSize());
    EXPECT_FLOAT_EQ(6.0f, target.GetRange());
}

}  // namespace
