/*
 * Checks how the light manager picks the main light, culls lights for a camera and shares them out
 * per object. For forward rendering, lights become pixel lights, vertex lights or spherical
 * harmonics (SH) terms, and the result is a block written into a memory buffer. Culling has to be
 * started before lights are looked up and ended afterwards, and the fixture's Find helper does
 * this for each lookup. The remaining tests cover the shader constants and device calls made from
 * the chosen lights, and the SH and fade helpers by themselves.
 */
#include "Runtime/Camera/LightManager.h"

#include "Runtime/Camera/RenderLoops/VisibleRenderer.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Camera/Tests/LightTestFixture.h"
#include "Runtime/Camera/Tests/ProbeSetGenerator.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// About 1 / 0.282095, the factor SetSHConstants applies to coefficient 0. An ambient value scaled
// by this comes out of the shader constant as itself again.
const float kAmbientToSH = 3.5449078f;

// A renderer that draws nothing. It only carries the probe flag and the last tetrahedron index
// that the light lookup uses.
class ProbeLitRenderer : public Renderer {
public:
    ProbeLitRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererMesh) {}
    void Render(int, const Lumeloom::VertexChannelBinding&) override {}
};

class LightManagerTest : public LightTestFixture {
protected:
    void SetUp() override {
        LightTestFixture::SetUp();
        // The lit object is a unit cube around the origin, so a point light at x = 3 is 3 units
        // from its centre.
        object.transformInfo.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        object.transformInfo.localAABB = object.transformInfo.worldAABB;
        cull.shadowDistance = 100.0f;
    }
    void TearDown() override {
        // Ends whatever culling the test left open before the base fixture takes the rest down.
        Manager().EndLightCulling();
        LightTestFixture::TearDown();
    }

    Light& MakePointLight(float x, float range = 20.0f) {
        Light& light = MakeLight(Light::kPoint, Vector3f(x, 0, 0));
        light.SetRange(range);
        light.SetLightmapping(Light::kRealtimeOnly);
        return light;
    }

    // Restarts culling on each call, so lights made or changed since the last one are seen. The
    // returned block lies in the shared output buffer, so finish reading it before calling again.
    const ForwardLightsBlock& Find(int pixelLightCount, bool lightmapped = false,
                                   const ColorRGBAFloat& ambient = ColorRGBAFloat(0, 0, 0, 0)) {
        Manager().EndLightCulling();
        Manager().StartLightCulling(cull, false);
        const size_t offset = Manager().FindForwardLights(object, lightmapped, false, false, pixelLightCount, false,
                                                          ambient, output, temp);
        // The temporary buffer is scratch space and must be empty again when the lookup returns.
        EXPECT_EQ(0u, temp.GetSize());
        return *output.At<ForwardLightsBlock>(offset);
    }

    // Pixel lights come first in the block and vertex lights follow, so the vertex lights start at
    // index pixelLightCount.
    static std::vector<Light*> Lights(const ForwardLightsBlock& block, int first, int count) {
        return std::vector<Light*>(block.GetLights() + first, block.GetLights() + first + count);
    }

    // Reads what the device holds now, so the code that sets the constants has to run first.
    static Vector4f Builtin(const char* name) {
        int32_t index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
        return CurrentGraphicsDevice()->GetBuiltinParamValues().GetVectorParam(index);
    }

    VisibleRenderer object;
    ShadowCullData cull;
    MemoryBlock output;
    MemoryBlock temp;
};

TEST_F(LightManagerTest, FirstOfEquallyBrightDirectionalLightsStaysMainUntilDimmed) {
    Light& first = MakeLight(Light::kDirectional);
    Light& second = MakeLight(Light::kDirectional);
    // Equal brightness does not replace the current main light; the second one has to be strictly
    // brighter.
    EXPECT_EQ(&first, Manager().GetMainLight());
    first.SetIntensity(0.5f);
    EXPECT_EQ(&second, Manager().GetMainLight());
    // Shadows weigh sixteen times.
    first.SetShadows(1);
    EXPECT_EQ(&first, Manager().GetMainLight());
    // Intensity 0.5 times 16 for shadows is 8, well above the second light's 1.
    EXPECT_FLOAT_EQ(8.0f, Manager().GetMainLightBrightness());
    first.GetGameObject().Deactivate(0);
    EXPECT_EQ(&second, Manager().GetMainLight());
}

TEST_F(LightManagerTest, DestroyedLightDoesNotStayMainEvenWhenNotLinked) {
    Light& light = MakeLight(Light::kDirectional);
    light.SetEnabled(false);
    EXPECT_EQ(nullptr, Manager().GetMainLight());
    // A light waking on an active game object weighs in before it is linked.
    Manager().UpdateMainLight(&light);
    ASSERT_EQ(&light, Manager().GetMainLight());
    GameObject* gameObject = gameObjects.back();
    // Removed from the fixture's list because the test destroys the object itself.
    gameObjects.pop_back();
    DestroyGameObjectHierarchy(*gameObject);
    // The light was never linked again, so unlinking cannot be what clears the pointer.
    // Destruction itself has to reset the main light.
    EXPECT_EQ(nullptr, Manager().GetMainLight());
}

TEST_F(LightManagerTest, NotImportantDirectionalLightIsNeverMainAndGoesToSH) {
    Light& light = MakeLight(Light::kDirectional);
    light.SetRenderMode(Light::kRenderNotImportant);
    Manager().RecalculateMainLight();
    EXPECT_EQ(nullptr, Manager().GetMainLight());
    const ForwardLightsBlock& block = Find(4);
    EXPECT_EQ(nullptr, block.mainLight);
    EXPECT_EQ(0, block.GetTotalLightCount());
    // Towards the light is -Z: the z term (coefficient 2) carries it.
    EXPECT_LT(block.sh[6], 0.0f);
    // The array holds red, green and blue for each coefficient in turn, so coefficient c starts at
    // index 3c. Index 0 is the red constant term, which a light raises whatever its direction.
    EXPECT_GT(block.sh[0], 0.0f);
}

TEST_F(LightManagerTest, PixelQuotaSplitsFivePointLightsAndCrossFadesTheCut) {
    std::vector<Light*> lights;
    for (int i = 1; i <= 5; ++i) lights.push_back(&MakePointLight(static_cast<float>(i)));
    const ForwardLightsBlock& block = Find(2);
    ASSERT_EQ(2, block.pixelLightCount);
    // Five lights fill six entries: the last pixel light is also the first vertex light, so that
    // it can fade from one kind to the other.
    ASSERT_EQ(4, block.vertexLightCount);
    EXPECT_EQ((std::vector<Light*>{lights[0], lights[1]}), Lights(block, 0, 2));
    EXPECT_EQ((std::vector<Light*>{lights[1], lights[2], lights[3], lights[4]}), Lights(block, 2, 4));
    auto importance = [](float distance) { return 1.0f / (1.0f + 25.0f / 400.0f * distance * distance); };
    // The importances at distances 1, 2 and 3 are about 0.941, 0.8 and 0.64, so the fade is 0.16 /
    // 0.302, about 0.53. The added 0.001 keeps the divisor above zero when the neighbours are
    // equal.
    const float expected = (importance(2) - importance(3)) / (importance(1) - importance(3) + 0.001f);
    EXPECT_NEAR(expected, block.lastPixelLightFade, 1e-5f);
    // The fifth light is the last one, so there is no next light for the vertex cut to fade
    // towards.
    EXPECT_FLOAT_EQ(1.0f, block.lastVertexLightFade);

    block.SetupBaseLights();
    EXPECT_TRUE(GetGlobalShaderKeywords().IsEnabled(ShaderKeywordMap::GetOrAddKeyword("VERTEXLIGHT_ON")));
    // The vertex copy gets the share the pixel pass leaves, 1 - 0.53. Both parts together keep the
    // light at full strength.
    EXPECT_NEAR(2.0f * (1.0f - expected), Builtin("orvex_LightColor0").x, 1e-5f);
    // Component x belongs to the first vertex light, at x = 2, and w to the fourth, at x = 5.
    EXPECT_FLOAT_EQ(2.0f, Builtin("orvex_4LightPosX0").x);
    EXPECT_FLOAT_EQ(5.0f, Builtin("orvex_4LightPosX0").w);
    EXPECT_FLOAT_EQ(25.0f / 400.0f, Builtin("orvex_4LightAtten0").y);
    // With point lights only there is no main light, so the base pass colour has to be black.
    EXPECT_FLOAT_EQ(0.0f, Builtin("_LightColor0").x);
}

TEST_F(LightManagerTest, AnImportantNeighbourLeavesTheCutWithoutFade) {
    std::vector<Light*> lights;
    for (int i = 1; i <= 5; ++i) lights.push_back(&MakePointLight(static_cast<float>(i)));
    // An important light is ranked far above the others. The span between the neighbours of the
    // cut then becomes too large for a fade, so no light is listed twice and 2 + 3 entries cover
    // all five.
    lights[0]->SetRenderMode(Light::kRenderImportant);
    const ForwardLightsBlock& block = Find(2);
    EXPECT_EQ(2, block.pixelLightCount);
    EXPECT_EQ(3, block.vertexLightCount);
    EXPECT_EQ((std::vector<Light*>{lights[2], lights[3], lights[4]}), Lights(block, 2, 3));
    EXPECT_FLOAT_EQ(1.0f, block.lastPixelLightFade);
}

TEST_F(LightManagerTest, FifthVertexBoundLightGoesToSH) {
    std::vector<Light*> lights;
    for (int i = 1; i <= 5; ++i) lights.push_back(&MakePointLight(static_cast<float>(i)));
    // With no pixel quota the four nearest lights become vertex lights and the fifth goes to SH.
    const ForwardLightsBlock& block = Find(0);
    EXPECT_EQ(0, block.pixelLightCount);
    ASSERT_EQ(4, block.vertexLightCount);
    EXPECT_EQ((std::vector<Light*>{lights[0], lights[1], lights[2], lights[3]}), Lights(block, 0, 4));
    // The fifth light lies along +x: coefficient 3 (-x) is negative.
    EXPECT_GT(block.sh[0], 0.0f);
    // Index 9 is the red channel of coefficient 3.
    EXPECT_LT(block.sh[9], 0.0f);
    // The last vertex light fades between the fourth and the fifth.
    EXPECT_LT(block.lastVertexLightFade, 1.0f);
}

TEST_F(LightManagerTest, LightmappedObjectGetsOnlyPixelAndMainLights) {
    Light& sun = MakeLight(Light::kDirectional);
    sun.SetLightmapping(Light::kRealtimeOnly);
    Light& baked = MakePointLight(0.5f);
    baked.SetLightmapping(Light::kLightmappingAuto);
    // Already in the lightmap, so it must not light a lightmapped object again, even though it is
    // the nearest point light.
    baked.SetActuallyLightmapped(true);
    Light& near = MakePointLight(1.0f);
    MakePointLight(2.0f);
    MakePointLight(3.0f);
    const ColorRGBAFloat ambient(0.1f, 0.1f, 0.1f, 1.0f);
    const ForwardLightsBlock& block = Find(2, true, ambient);
    EXPECT_EQ(&sun, block.mainLight);
    EXPECT_EQ(0, block.vertexLightCount);
    ASSERT_EQ(2, block.pixelLightCount);
    // The sun and the nearest realtime light use up the quota of two. The lights at 2 and 3 are
    // left out completely, because a lightmapped object takes no vertex or SH light.
    EXPECT_EQ((std::vector<Light*>{&sun, &near}), Lights(block, 0, 2));
    EXPECT_FLOAT_EQ(0.1f * kAmbientToSH, block.sh[0]);
    // Starts at 3 because the first three entries hold the ambient colour.
    for (int i = 3; i < 27; ++i) EXPECT_EQ(0.0f, block.sh[i]) << i;
}

TEST_F(LightManagerTest, PixelCandidateOutsideTheShadowFrustumIsDroppedNotDemoted) {
    Light& outside = MakePointLight(-30.0f, 40.0f);
    outside.SetIntensity(8.0f);
    Light& inside = MakePointLight(3.0f);
    // Measured against this plane, the light at x = -30 is at -45, beyond its range of 40, while
    // the one at 3 is at -12, within its range of 20. The first light does reach the object, 30
    // units away, so only the plane rules it out.
    cull.shadowCullPlanes[0] = Plane(Vector3f(1, 0, 0), -15.0f);
    const ForwardLightsBlock& block = Find(4);
    ASSERT_EQ(1, block.pixelLightCount);
    EXPECT_EQ(&inside, block.GetLights()[0]);
    // Vertex slots are free, but the dropped light must not turn up there or in the SH terms.
    EXPECT_EQ(0, block.vertexLightCount);
    for (int i = 3; i < 27; ++i) EXPECT_EQ(0.0f, block.sh[i]) << i;
}

TEST_F(LightManagerTest, ObjectWithoutLightsGetsTheAmbientInTheFirstCoefficient) {
    const ForwardLightsBlock& block = Find(4, false, ColorRGBAFloat(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(nullptr, block.mainLight);
    EXPECT_EQ(0, block.GetTotalLightCount());
    // 0.2 becomes about 0.709.
    EXPECT_FLOAT_EQ(0.2f * kAmbientToSH, block.sh[0]);
    EXPECT_FLOAT_EQ(0.4f * kAmbientToSH, block.sh[1]);
    EXPECT_FLOAT_EQ(0.6f * kAmbientToSH, block.sh[2]);
    for (int i = 3; i < 27; ++i) EXPECT_EQ(0.0f, block.sh[i]) << i;
}

TEST_F(LightManagerTest, ProbesOfTheLightmapSettingsAddToTheSHOfProbeLitRenderers) {
    LightmapSettings* lightmaps = Keep(CreateObjectAtRuntime<LightmapSettings>());
    // The lookup finds the probes through the lightmap settings in this slot, so the settings have
    // to be in place before Find.
    SetManagerInContext(kLightmapSettings, lightmaps);
    LightProbes* probes = Keep(CreateObjectAtRuntime<LightProbes>());
    ProbeSet().Apply(*probes);
    lightmaps->SetLightProbes(probes);
    ProbeLitRenderer* renderer = Keep(CreateObjectAtRuntime<ProbeLitRenderer>());
    renderer->m_UseLightProbes = true;
    object.renderer = renderer;
    // At probe 2, away from the hull face the walk starts on.
    object.transformInfo.worldAABB = AABB(Vector3f(0, 2, 0), Vector3f(0.5f, 0.5f, 0.5f));
    // A starting hint away from the answer, so the search has to walk to the right tetrahedron.
    renderer->SetLastLightProbeTetIndex(3);
    const ForwardLightsBlock& block = Find(4, false, ColorRGBAFloat(0.5f, 0, 0, 1));
    // The ambient part, about 1.77, and the probe's 200 add up; neither replaces the other.
    EXPECT_NEAR(0.5f * kAmbientToSH + 200.0f, block.sh[0], 1e-3f);
    // The last entry, blue of coefficient 8, holds probe data alone, since ambient reaches only
    // the first three.
    EXPECT_NEAR(226.0f, block.sh[26], 1e-3f);
    // The tetrahedron that was found is stored in the renderer, as the starting point for the next
    // lookup.
    EXPECT_EQ(0, renderer->GetLastLightProbeTetIndex());
    renderer->m_UseLightProbes = false;
    const ForwardLightsBlock& unlit = Find(4);
    EXPECT_EQ(0.0f, unlit.sh[26]);
    // Empties the slot before the settings object goes away.
    SetManagerInContext(kLightmapSettings, nullptr);
}

TEST_F(LightManagerTest, VertexLitRecordsHoldTheStrongestLightsVisibleOrNot) {
    std::vector<Light*> lights;
    for (int i = 1; i <= 10; ++i) lights.push_back(&MakePointLight(static_cast<float>(i), 40.0f));
    // Started by hand because Find looks up forward lights, not vertex lights.
    Manager().StartLightCulling(cull, false);
    const size_t offset = Manager().FindVertexLights(object, false, output, temp);
    const VertexLightsBlock& block = *output.At<VertexLightsBlock>(offset);
    const int deviceLights = GetDeviceCaps().maxLights;
    // Ten lights are offered, but a record holds at most eight, or fewer if the device supports
    // fewer.
    ASSERT_EQ(std::min(deviceLights, 8), block.lightCount);
    for (int i = 0; i < block.lightCount; ++i) EXPECT_EQ(lights[static_cast<size_t>(i)], block.GetLights()[i]);
    device.calls.clear();
    SetupVertexLights(block.lightCount, block.GetLights());
    EXPECT_EQ(static_cast<size_t>(block.lightCount), device.CallsOf("SetLight").size());
    // One call switches off the slots from the given count on, so lights of an earlier draw do not
    // linger.
    EXPECT_EQ(std::vector<std::string>{"DisableLights " + std::to_string(block.lightCount)},
              device.CallsOf("DisableLights"));
}

TEST_F(LightManagerTest, CullingSkipsBakedAndMaskedLightsAndMeasuresTheRest) {
    MakeLight(Light::kDirectional);
    // A culling mask of 0 matches no layer, so this light is not even listed.
    MakePointLight(1.0f).SetCullingMask(0);
    Light& baked = MakePointLight(2.0f);
    baked.SetLightmapping(Light::kBakedOnly);
    baked.SetActuallyLightmapped(true);
    // Its nearest point is 195 units away, beyond the shadow distance of 100.
    Light& autoBaked = MakePointLight(200.0f, 5.0f);
    autoBaked.SetLightmapping(Light::kLightmappingAuto);
    autoBaked.SetActuallyLightmapped(true);
    // Plane distance is measured along this direction, so the light at x = 200 gets 200.
    cull.cameraForward = Vector3f(1, 0, 0);
    Manager().StartLightCulling(cull, false);
    EXPECT_TRUE(Manager().IsCulledListReady());
    const std::vector<ActiveLight>& culled = Manager().GetCulledLights();
    // Four lights were made; the masked one and the fully baked one are gone.
    ASSERT_EQ(2u, culled.size());
    // A directional light has no position, so it gets minus infinity, which is less than the
    // distance of any point light.
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), culled[0].planeDistance);
    EXPECT_TRUE(culled[0].visible);
    EXPECT_FLOAT_EQ(200.0f, culled[1].planeDistance);
    // Beyond the shadow distance an auto-baked light is left to the lightmaps.
    EXPECT_FALSE(culled[1].shadowsInRange);
    EXPECT_FALSE(culled[1].visible);
    // The bounds of a point light reach as far as its range in each direction.
    EXPECT_FLOAT_EQ(5.0f, culled[1].bounds.GetExtent().x);
    Manager().EndLightCulling();
    EXPECT_TRUE(Manager().GetCulledLights().empty());
    EXPECT_FALSE(Manager().IsCullingStarted());
}

TEST_F(LightManagerTest, LightAtTheBoundsCentreAddsFiniteSH) {
    Light& light = MakePointLight(0.0f);
    // Starts at zero because AddLightToSH adds to what the array already holds.
    float sh[27] = {};
    AddLightToSH(object.transformInfo, light, sh, 1.0f);
    // The light sits exactly at the centre, so the direction to it has length zero and normalising
    // it would divide by zero. Stopping at the first bad value keeps NaN out of the checks below.
    for (int i = 0; i < 27; ++i) ASSERT_TRUE(std::isfinite(sh[i])) << i;
    // Taken as straight up: the y term (coefficient 1) holds -0.488603 of the light.
    EXPECT_NEAR(sh[0] * -0.488603f / 0.282095f, sh[3], 1e-5f);
    // A direction straight up has no z part, so coefficient 2 stays exactly zero.
    EXPECT_EQ(0.0f, sh[6]);
}

TEST_F(LightManagerTest, SHConstantsFromTheCoefficients) {
    float sh[27] = {};
    for (int k = 0; k < 9; ++k) {
        // Red gets k + 1, a different value for each coefficient, so a mixed-up index changes the
        // result. Green stays 0 and blue is -1 throughout, so mixed-up channels show as well.
        sh[k * 3] = static_cast<float>(k + 1);
        sh[k * 3 + 2] = -1.0f;
    }
    SetSHConstants(sh);
    const Vector4f ar = Builtin("orvex_SHAr");
    // The coefficients run constant, y, z, x, so x takes coefficient 3 (value 4), y takes 1 (value
    // 2) and z takes 2 (value 3). The signs of x and y are flipped.
    EXPECT_FLOAT_EQ(-0.325735f * 4, ar.x);
    EXPECT_FLOAT_EQ(-0.325735f * 2, ar.y);
    EXPECT_FLOAT_EQ(0.325735f * 3, ar.z);
    // Coefficient 6 is used twice: part of it is taken off the constant term here, 0.282095 -
    // 0.551936, and the rest goes into the z of orvex_SHBr.
    EXPECT_FLOAT_EQ(0.282095f * 1 - 0.078848f * 7, ar.w);
    const Vector4f br = Builtin("orvex_SHBr");
    EXPECT_FLOAT_EQ(0.273137f * 5, br.x);
    EXPECT_FLOAT_EQ(-0.273137f * 6, br.y);
    EXPECT_FLOAT_EQ(0.236544f * 7, br.z);
    EXPECT_FLOAT_EQ(-0.273137f * 8, br.w);
    EXPECT_FLOAT_EQ(0.0f, Builtin("orvex_SHAg").x);
    const Vector4f c = Builtin("orvex_SHC");
    // The last coefficient of all three channels shares one vector, so x, y and z are red, green
    // and blue here.
    EXPECT_FLOAT_EQ(0.136569f * 9, c.x);
    EXPECT_FLOAT_EQ(0.0f, c.y);
    EXPECT_FLOAT_EQ(-0.136569f, c.z);
    EXPECT_FLOAT_EQ(1.0f, c.w);
}

TEST_F(LightManagerTest, LightFadeNeedsTwoNeighboursAndASpanBelowTheImportantBias) {
    // The lights have to be sorted from strongest to weakest, as the fade compares a light with
    // those just before and after it.
    const SortedLight lights[4] = {{nullptr, 3.0f, true}, {nullptr, 2.0f, true}, {nullptr, 1.0f, true},
                                   {nullptr, -999.0f, true}};
    float fade = -1.0f;
    // The first light has none before it and the last has none after it, so neither can fade.
    EXPECT_FALSE(ComputeLightFade(lights, 4, 0, fade));
    EXPECT_FALSE(ComputeLightFade(lights, 4, 3, fade));
    ASSERT_TRUE(ComputeLightFade(lights, 4, 1, fade));
    // (2 - 1) / (3 - 1 + 0.001) = 1 / 2.001, about 0.4998.
    EXPECT_NEAR(1.0f / 2.001f, fade, 1e-6f);
    // The neighbours are 2 and -999, a span of 1001, which is too wide for a fade.
    EXPECT_FALSE(ComputeLightFade(lights, 4, 2, fade));
}

TEST_F(LightManagerTest, ScriptVertexLightsTakeHalfTheAmbientAndSkipNulls) {
    settings->SetAmbientLight(ColorRGBAFloat(0.4f, 0.6f, 0.8f, 1.0f));
    Light& light = MakeLight(Light::kDirectional);
    device.calls.clear();
    SetupVertexLightsForScript({nullptr, &light, nullptr});
    // Each colour channel is halved, 0.4 to 0.2, while alpha stays 1.
    EXPECT_EQ(std::vector<std::string>{"SetAmbient 0.2 0.3 0.4 1"}, device.CallsOf("SetAmbient"));
    ASSERT_EQ(1u, device.CallsOf("SetLight").size());
    // A position of 0 means the call text begins with this. The light is second in the list but
    // gets slot 0, because nulls take no slot.
    EXPECT_EQ(0u, device.CallsOf("SetLight")[0].find("SetLight 0 "));
    EXPECT_EQ(std::vector<std::string>{"DisableLights 1"}, device.CallsOf("DisableLights"));
}

}  // namespace
