/*
 * Drives the vertex-lit render loop with a few fixture objects and checks what it records, draws
 * and sends to the device. A loop test builds a material from one of the two shader strings, adds
 * renderers to an object array and calls Run, which culls the lights before starting the loop. The
 * results are then read from the loop state that the context holds, from the draw log or from the
 * device's call list. The table test needs none of this and calls the pass filter directly.
 */
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"

#include "External/lumeloom/Library/Pass.h"
#include "Runtime/Camera/Tests/LoopTestSupport.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"

#include <gtest/gtest.h>

namespace {

typedef std::vector<std::string> Log;

// Pass 0 draws unlit objects, pass 1 lightmapped ones, pass 2 only with RGBM lightmaps.
const char kVertexLitShader[] =
    "Shader \"Test/VertexLit\" {"
    " SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" } } }"
    " SubShader { Pass { Tags { \"LightMode\" = \"VertexLM\" } } Pass { Tags { \"LightMode\" = \"VertexLMRGBM\" } } } }";
// Without a lightmap an object qualifies for both passes, so it is drawn twice.
const char kAlwaysAndVertex[] =
    "Shader \"Test/AlwaysVertex\" { SubShader {"
    " Pass { Tags { \"LightMode\" = \"Always\" } } Pass { Tags { \"LightMode\" = \"Vertex\" } } } }";

class VertexLitLoopTest : public LoopTestFixture {
protected:
    // The state belongs to the context and outlives a Run, so read the records and passes of one
    // run before starting the next.
    VertexLitLoopState& State() { return *context->vertexLitState; }
    void Run(dynamic_array<RenderObject>& objects, bool opaque = true) {
        CullLights();
        RunVertexLitRenderLoop(State(), *context, objects, opaque, false);
    }
    // Fills lightmap slots 0 and 1 and puts the settings in the context; call it before Run, since
    // the lightmap state decides which subshader an object gets.
    void TwoLightmaps() {
        LightmapSettings* lightmaps = Keep(CreateObjectAtRuntime<LightmapSettings>());
        std::vector<LightmapData> data(2);
        for (LightmapData& entry : data) {
            Texture2D* texture = Keep(CreateObjectAtRuntime<Texture2D>());
            texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
            entry.m_Lightmap = PPtr<Texture2D>(texture);
        }
        lightmaps->SetLightmaps(data);
        SetManagerInContext(kLightmapSettings, lightmaps);
    }
    // Lists the chosen subshaders in record order; with kVertexLitShader, 0 means drawn without a
    // lightmap and 1 with one.
    std::vector<int> SubShaders() {
        std::vector<int> out;
        for (size_t i = 0; i < State().records.size(); ++i) out.push_back(State().records[i].subShaderIndex);
        return out;
    }
};

TEST(VertexPassFilter, LightModesByLightmapState) {
    using namespace Lumeloom;
    // ALWAYS ignores the lightmap, VERTEX needs an object without one, VERTEXLM a lightmap without
    // RGBM, and VERTEXLMRGBM both. The last two rows vary the first two numbers: 0 against a
    // required 1 rejects the pass, while 1 against 1 lets it through.
    struct Case {
        int quality, required, mode;
        bool lightmapped, rgbm, allowed;
    } cases[] = {
        {0, 0, kLightModeAlways, false, false, true},     {0, 0, kLightModeAlways, true, false, true},
        {0, 0, kLightModeVertex, false, false, true},     {0, 0, kLightModeVertex, true, false, false},
        {0, 0, kLightModeVertexLM, true, false, true},    {0, 0, kLightModeVertexLM, false, false, false},
        {0, 0, kLightModeVertexLM, true, true, false},    {0, 0, kLightModeVertexLMRGBM, true, true, true},
        {0, 0, kLightModeVertexLMRGBM, true, false, false}, {0, 0, kLightModeForwardBase, false, false, false},
        {0, 1, kLightModeVertex, false, false, false},    {1, 1, kLightModeVertex, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.allowed, VertexPassAllowed(c.quality, c.required, c.mode, c.lightmapped, c.rgbm))
            << "mode " << c.mode << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm;
    }
}

TEST_F(VertexLitLoopTest, ALightmapIndexPastTheLightmapsDrawsUnlightmapped) {
    TwoLightmaps();
    Material* material = MakeMaterial(kVertexLitShader);
    LoopRenderer beyond("beyond"), mapped("mapped");
    // Two lightmaps make 0 and 1 the valid indices, so 3 must fall back to subshader 0 while 1
    // selects subshader 1.
    beyond.SetLightmapIndex(3);
    mapped.SetLightmapIndex(1);
    dynamic_array<RenderObject> objects;
    Add(objects, beyond, material, Vector3f(0, 0, 5));
    Add(objects, mapped, material, Vector3f(0, 0, 6));
    Run(objects);
    EXPECT_EQ((std::vector<int>{0, 1}), SubShaders());
    // The lightmapped object takes the VERTEXLM pass only: this device has no RGBM lightmaps.
    ASSERT_EQ(2u, State().passes.size());
    // Pass indices count from 0 within each subshader: VERTEXLM is pass 0 of subshader 1, and an
    // RGBM pass would show up here as 1.
    for (const PassEntry& entry : State().passes) EXPECT_EQ(0, entry.GetPassIndex());
    EXPECT_EQ((Log{"pass", "beyond 0", "pass", "mapped 0"}), TakeLog());
}

TEST_F(VertexLitLoopTest, UnbatchedObjectsDrawBeforeStaticallyBatchedOnes) {
    Material* material = MakeMaterial(kVertexLitShader);
    LoopRenderer batched("batched"), plain("plain");
    // Only this renderer gets a batch index, and it is added first, so keeping the order of adding
    // would fail the test.
    batched.staticBatchIndex = 4;
    dynamic_array<RenderObject> objects;
    Add(objects, batched, material, Vector3f(0, 0, 5), 10.0f);
    Add(objects, plain, material, Vector3f(0, 0, 5), 0.0f);
    Run(objects);
    ASSERT_EQ(2u, State().passes.size());
    // objectIndex is the position in the objects array: plain was added second, so index 1 has to
    // come out first.
    EXPECT_EQ(1u, State().passes[0].objectIndex);
    EXPECT_EQ(0u, State().passes[1].objectIndex);
}

TEST_F(VertexLitLoopTest, AlwaysAndVertexPassesJoinNoBatchUnlessStaticallyBatched) {
    Material* material = MakeMaterial(kAlwaysAndVertex);
    LoopRenderer a("a"), b("b");
    dynamic_array<RenderObject> objects;
    Add(objects, a, material, Vector3f(0, 0, 5));
    Add(objects, b, material, Vector3f(0, 0, 5));
    Run(objects);
    // Each object's ALWAYS pass, then each one's VERTEX pass, each set up on its own.
    EXPECT_EQ((Log{"pass", "a 0", "pass", "b 0", "pass", "a 0", "pass", "b 0"}), TakeLog());
    // The array was filled before this change and its entries carry their own batch index, so both
    // the renderers and the entries are updated.
    a.staticBatchIndex = b.staticBatchIndex = 2;
    for (RenderObject& object : objects) object.staticBatchIndex = 2;
    Run(objects);
    // One set-up per pass; the second object reuses the pass applied for the first.
    EXPECT_EQ((Log{"pass", "a 0", "b 0", "pass", "a 0", "b 0"}), TakeLog());
}

TEST_F(VertexLitLoopTest, VertexLightsComeFromTheLightManager) {
    Material* material = MakeMaterial(kVertexLitShader);
    MakeLight(Light::kPoint, Vector3f(0, 1, 5)).SetLightmapping(Light::kRealtimeOnly);
    LoopRenderer a("a");
    dynamic_array<RenderObject> objects;
    Add(objects, a, material, Vector3f(0, 0, 5));
    // Drops the device calls made during set-up, so the counts below cover the run alone.
    loopDevice.calls.clear();
    Run(objects);
    EXPECT_EQ(1u, loopDevice.CallsOf("SetLight 0").size());
    EXPECT_EQ(1u, loopDevice.CallsOf("DisableLights 1").size());
}

TEST_F(VertexLitLoopTest, StoresKeepTheirCapacityFromFrameToFrame) {
    MakeLight(Light::kPoint, Vector3f(0, 1, 5));
    // The helper fills the arrays and decides when to run; the lambda only lends it this fixture's
    // Run, with its light culling.
    ExpectStoresKeepTheirCapacity(MakeMaterial(kAlwaysAndVertex), State(),
                                  [this](dynamic_array<RenderObject>& objects) { Run(objects); });
}

}  // namespace
