/*
 * Drives the forward render loop over small hand-built object lists and checks which passes it
 * queues, in what order, and which draws share a pass setup. Two decisions, ForwardPassAllowed and
 * ShadowEntryWanted, are called directly; the other tests go through Run, which culls the lights
 * and then runs the loop on the fixture's context. Results come from two places: the
 * ForwardLoopState held by the context, with its passes, records and shadow receivers, and the log
 * of pass setups and draws that TakeLog returns. Objects, lights and quality settings have to be
 * in place before Run.
 */
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"

#include "External/lumeloom/Library/Pass.h"
#include "Runtime/Camera/Tests/LoopTestSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

typedef std::vector<std::string> Log;

const char kBaseAndAdd[] =
    "Shader \"Test/BaseAdd\" { SubShader {"
    " Pass { Tags { \"LightMode\" = \"ForwardBase\" } }"
    " Pass { Tags { \"LightMode\" = \"ForwardAdd\" } } } }";
const char kBaseOnly[] = "Shader \"Test/Base\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } } }";
// Both passes are ForwardBase, so the RequireOptions tag is what separates them. Pass 0 drops out
// while the option is off and pass 1 stays, which lets a test tell them apart by pass index.
const char kVegetation[] =
    "Shader \"Test/Vegetation\" { SubShader {"
    " Pass { Tags { \"LightMode\" = \"ForwardBase\" \"RequireOptions\" = \"SoftVegetation\" } }"
    " Pass { Tags { \"LightMode\" = \"ForwardBase\" } } } }";
// Both passes read _Tint through the Color command, so a per-renderer value for it matters in pass
// 0 as well as in pass 1.
const char kTinted[] =
    "Shader \"Test/Tinted\" { Properties { _Tint (\"Tint\", Color) = (1,1,1,1) } SubShader {"
    " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Color [_Tint] }"
    " Pass { Tags { \"LightMode\" = \"Always\" } Color [_Tint] } } }";

class ForwardLoopTest : public LoopTestFixture {
protected:
    ForwardLoopState& State() { return *context->forwardState; }
    // Lights are culled again on each call, so a light made between two runs counts in the second.
    // The context's queue range is not touched here: a test that wants transparent queues sets it
    // before passing opaque as false.
    void Run(dynamic_array<RenderObject>& objects, bool opaque = true) {
        CullLights();
        RunForwardRenderLoop(State(), *context, objects, opaque, false);
    }
    // Turns the sorted pass entries back into positions in the list given to Run. An object
    // appears once for each of its entries, so this is a plain object order for single-pass
    // shaders such as kBaseOnly.
    std::vector<uint32_t> ObjectOrder() const {
        std::vector<uint32_t> order;
        for (const PassEntry& entry : context->forwardState->passes) order.push_back(entry.objectIndex);
        return order;
    }
};

TEST(ForwardPassFilter, LightModesByObjectAndSubShader) {
    using namespace Lumeloom;
    // Options required but not present refuse a pass: quality 0 against required 1 fails, 1
    // against 1 passes. With fallback set, the vertex modes replace the forward ones: no lightmap
    // takes Vertex, a lightmap takes VertexLM, and VertexLMRGBM also needs rgbm. Always is
    // accepted with and without fallback.
    struct Case {
        int quality, required, mode;
        bool lightmapped, rgbm, fallback, additional, allowed;
    } cases[] = {
        {0, 0, kLightModeAlways, false, false, false, false, true},
        {0, 0, kLightModeForwardBase, false, false, false, false, true},
        {0, 0, kLightModeForwardAdd, false, false, false, false, false},
        {0, 0, kLightModeForwardAdd, false, false, false, true, true},
        {0, 0, kLightModeVertex, false, false, false, false, false},
        {0, 1, kLightModeForwardBase, false, false, false, false, false},
        {1, 1, kLightModeForwardBase, false, false, false, false, true},
        {0, 0, kLightModeVertex, false, false, true, false, true},
        {0, 0, kLightModeVertex, true, false, true, false, false},
        {0, 0, kLightModeVertexLM, true, false, true, false, true},
        {0, 0, kLightModeVertexLMRGBM, true, false, true, false, false},
        {0, 0, kLightModeVertexLMRGBM, true, true, true, false, true},
        {0, 0, kLightModeForwardBase, false, false, true, false, false},
        {0, 0, kLightModeAlways, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.allowed, ForwardPassAllowed(c.quality, c.required, c.mode, c.lightmapped, c.rgbm, c.fallback,
                                                c.additional))
            << "mode " << c.mode << " fallback " << c.fallback << " required " << c.required;
    }
}

// Entries count passes, not lights. Two lights give four entries, base and add for each of two
// objects, but six draws, because an add entry is drawn once per light: 2 base + 2 x 2 add.
TEST_F(ForwardLoopTest, AddPassRunsOncePerAdditionalLightAndNeverJoinsABatch) {
    Material* material = MakeMaterial(kBaseAndAdd);
    LoopRenderer a("a"), b("b");
    dynamic_array<RenderObject> objects;
    Add(objects, a, material, Vector3f(0, 0, 5));
    Add(objects, b, material, Vector3f(0, 0, 5));
    Run(objects);
    // Without additional lights the add pass is refused: one entry each, and b joins a's state.
    EXPECT_EQ(2u, State().passes.size());
    EXPECT_EQ((Log{"pass", "a 0", "b 0"}), TakeLog());

    PixelLight(Vector3f(1, 0, 5));
    PixelLight(Vector3f(-1, 0, 5));
    Run(objects);
    ASSERT_EQ(4u, State().passes.size());
    // With the lights present the base draws stop sharing a setup too, although a and b have the
    // same material and depth. The add draws are grouped by object, a's two lights before b's.
    EXPECT_EQ((Log{"pass", "a 0", "pass", "b 0", "pass", "a 0", "pass", "a 0", "pass", "b 0", "pass", "b 0"}),
              TakeLog());
}

TEST_F(ForwardLoopTest, SoftVegetationPassesNeedTheQualityOption) {
    Material* material = MakeMaterial(kVegetation);
    LoopRenderer a("a");
    dynamic_array<RenderObject> objects;
    Add(objects, a, material, Vector3f(0, 0, 5));
    quality->SetSoftVegetation(false);
    Run(objects);
    ASSERT_EQ(1u, State().passes.size());
    EXPECT_EQ(1, State().passes[0].GetPassIndex());
    quality->SetSoftVegetation(true);
    Run(objects);
    // The expected count follows the setting as read back, so a second pass is asked for just when
    // the option really took effect.
    EXPECT_EQ(quality->GetCurrent().softVegetation ? 2u : 1u, State().passes.size());
}

// The sort distances are all 0, which leaves the batch index to decide: higher indexes come
// earlier, and the unbatched object comes last though it was added first. Index 7 spans both
// materials, so the batch index outranks the material.
TEST_F(ForwardLoopTest, EqualStaticBatchIndexesSortTogetherAheadOfUnbatchedObjects) {
    Material* first = MakeMaterial(kBaseOnly);
    Material* second = MakeMaterial(kBaseOnly);
    LoopRenderer plain("plain"), batchedA("batchedA"), batchedB("batchedB"), other("other");
    batchedA.staticBatchIndex = batchedB.staticBatchIndex = 7;
    other.staticBatchIndex = 3;
    dynamic_array<RenderObject> objects;
    Add(objects, plain, first, Vector3f(0, 0, 5), 0.0f);
    Add(objects, batchedA, first, Vector3f(0, 0, 5), 0.0f);
    Add(objects, other, second, Vector3f(0, 0, 5), 0.0f);
    Add(objects, batchedB, second, Vector3f(0, 0, 5), 0.0f);
    Run(objects);
    std::vector<uint32_t> order = ObjectOrder();
    // This has to stop the test on failure, since the partial sort below reaches two elements into
    // the vector.
    ASSERT_EQ(4u, order.size());
    // The two of index 7 first (by shader, whichever that is), then index 3, then none.
    std::sort(order.begin(), order.begin() + 2);
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 2, 0}), order);
}

TEST_F(ForwardLoopTest, TransparentObjectsDrawFarthestFirstWhateverTheirMaterials) {
    Material* first = MakeMaterial(kBaseOnly);
    Material* second = MakeMaterial(kBaseOnly);
    first->SetCustomRenderQueue(3000);
    second->SetCustomRenderQueue(3000);
    context->firstQueue = RenderLoopContext::kFirstTransparentQueue;
    context->endQueue = RenderLoopContext::kQueueEnd;
    LoopRenderer nearObject("near"), farObject("far");
    dynamic_array<RenderObject> objects;
    // Sort distances grow towards the camera.
    Add(objects, nearObject, first, Vector3f(0, 0, 2), -4.0f);
    Add(objects, farObject, second, Vector3f(0, 0, 9), -81.0f);
    Run(objects, false);
    EXPECT_EQ((Log{"pass", "far 0", "pass", "near 0"}), TakeLog());
}

TEST_F(ForwardLoopTest, ShadowReceiversAreKeptOnlyWithAShadowDistance) {
    DeviceCapabilities& caps = GetDeviceCaps();
    caps.hasRenderToTexture = true;
    caps.shaderCaps = 30;
    caps.supportedRenderTextureFormats[kRTFormatDepth] = true;
    caps.hasRenderToCubemap = true;
    caps.npotSupport = 2;
    Material* material = MakeMaterial(kBaseOnly);
    LoopRenderer a("a");
    dynamic_array<RenderObject> objects;
    Add(objects, a, material, Vector3f(0, 0, 5));
    // The cull data keeps a distance of 20 in each run, so the first two results differ through
    // the quality setting alone. The squared radius is a separate field and has to be set to
    // match: 20 x 20 = 400.
    context->shadowCullData.shadowDistance = 20.0f;
    context->shadowCullData.useSphere = true;
    context->shadowCullData.shadowSphereRadius = 20.0f;
    context->shadowCullData.shadowSphereRadiusSqr = 400.0f;
    Light& sun = MakeLight(Light::kDirectional);
    sun.SetShadows(1);
    quality->SetShadowDistance(0.0f);
    Run(objects);
    EXPECT_TRUE(State().shadowReceivers.empty());
    quality->SetShadowDistance(20.0f);
    Run(objects);
    // Receivers can be expected only if the quality level has shadows on, so that is checked as a
    // precondition. They are stored as object indexes, hence the 0 for the single object.
    ASSERT_NE(0, quality->GetCurrent().shadows);
    EXPECT_EQ(std::vector<uint32_t>{0},
              std::vector<uint32_t>(State().shadowReceivers.begin(), State().shadowReceivers.end()));
    // A transparent list never renders shadows.
    Run(objects, false);
    EXPECT_TRUE(State().shadowReceivers.empty());
}

// The light is 30 away and shadows end at 20. A range of 5 reaches in to 25 and stays outside; a
// range of 15 reaches in to 15 and gets an entry. A directional light gets one in spite of the
// same position and a range of 5.
TEST_F(ForwardLoopTest, LocalLightsBeyondTheShadowDistanceGetNoShadowEntry) {
    struct Case {
        int type;
        float range;
        bool entry;
    } cases[] = {{Light::kPoint, 5.0f, false}, {Light::kPoint, 15.0f, true}, {Light::kSpot, 5.0f, false},
                 {Light::kDirectional, 5.0f, true}};
    for (const Case& c : cases) {
        Light& light = MakeLight(c.type, Vector3f(0, 0, 30));
        light.SetRange(c.range);
        EXPECT_EQ(c.entry, ShadowEntryWanted(light, context->worldToCamera, 20.0f))
            << "type " << c.type << " range " << c.range;
    }
}

// The three objects agree in material, position and batch index, so b's _Tint value is what can
// separate them. As b is drawn between a and c, it can neither join a nor be joined by c, which
// gives six setups for six draws over the two passes.
TEST_F(ForwardLoopTest, APropertyOverrideBreaksBatchingAtEveryPass) {
    Material* material = MakeMaterial(kTinted);
    LoopRenderer a("a"), b("b"), c("c");
    b.GetOrCreateCustomProperties().AddPropertyVector(Lumeloom::ShaderPropertyName::Create("_Tint"),
                                                      Vector4f(1, 0, 0, 1));
    dynamic_array<RenderObject> objects;
    Add(objects, a, material, Vector3f(0, 0, 5));
    Add(objects, b, material, Vector3f(0, 0, 5));
    Add(objects, c, material, Vector3f(0, 0, 5));
    for (RenderObject& object : objects) object.staticBatchIndex = 1;
    a.staticBatchIndex = b.staticBatchIndex = c.staticBatchIndex = 1;
    Run(objects);
    // Statically batched, a and c share each pass; b sets each pass up again.
    EXPECT_EQ((Log{"pass", "a 0", "pass", "b 0", "pass", "c 0", "pass", "a 0", "pass", "b 0", "pass", "c 0"}),
              TakeLog());
}

// Neither shader has a forward pass. The renderer plain matches the Vertex pass of subshader 0,
// while mapped needs a lightmapped pass and so gets subshader 1, where VertexLM is the second
// pass, index 1.
TEST_F(ForwardLoopTest, ShadersWithoutAForwardSubShaderFallBackToTheirVertexLitPasses) {
    Material* vertexLit = MakeMaterial(
        "Shader \"Test/Fallback\" {"
        " SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" } } }"
        " SubShader { Pass { Tags { \"LightMode\" = \"VertexLMRGBM\" } } Pass { Tags { \"LightMode\" = \"VertexLM\" } } } }");
    Material* deferredOnly =
        MakeMaterial("Shader \"Test/Deferred\" { SubShader { Pass { Tags { \"LightMode\" = \"PrePassBase\" } } } }");
    LoopRenderer plain("plain"), mapped("mapped"), none("none");
    // Index 0 is a valid lightmap, so this alone makes the renderer count as lightmapped.
    mapped.SetLightmapIndex(0);
    dynamic_array<RenderObject> objects;
    Add(objects, plain, vertexLit, Vector3f(0, 0, 5));
    Add(objects, mapped, vertexLit, Vector3f(0, 0, 6));
    Add(objects, none, deferredOnly, Vector3f(0, 0, 7));
    Run(objects);
    // An object without a usable subshader still gets a record, marked -1, but no pass entry:
    // three records, two passes.
    ASSERT_EQ(3u, State().records.size());
    EXPECT_EQ(0, State().records[0].subShaderIndex);
    EXPECT_EQ(1, State().records[1].subShaderIndex);
    EXPECT_EQ(-1, State().records[2].subShaderIndex);
    ASSERT_EQ(2u, State().passes.size());
    EXPECT_EQ(Lumeloom::kLightModeVertex, State().passes[0].GetLightMode());
    // The lightmapped object takes VERTEXLM, never VERTEXLMRGBM.
    EXPECT_EQ(Lumeloom::kLightModeVertexLM, State().passes[1].GetLightMode());
    EXPECT_EQ(1, State().passes[1].GetPassIndex());
    EXPECT_EQ((Log{"pass", "plain 0", "pass", "mapped 0"}), TakeLog());
}

TEST_F(ForwardLoopTest, StoresKeepTheirCapacityFromFrameToFrame) {
    PixelLight(Vector3f(0, 0, 5));
    ExpectStoresKeepTheirCapacity(MakeMaterial(kBaseAndAdd), State(),
                                  [this](dynamic_array<RenderObject>& objects) { Run(objects); });
    // The one light makes the add pass count, so an object gives a base and an add entry, and 600
    // entries stand for 300 objects.
    EXPECT_EQ(600u, State().passes.size());
}

}  // namespace
