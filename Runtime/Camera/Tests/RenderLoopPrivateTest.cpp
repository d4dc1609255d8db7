/*
 * Checks the render loop, from the split of visible renderers into render objects to the order in
 * which its hooks run. RenderLoopTest replaces the global hooks with recorders that append a line
 * to Steps(), and the loop hooks also copy their lists into gOpaque and gTransparent, so a test
 * runs a path and compares the whole log. FakeRenderer keeps a separate log, which the replacement
 * shader tests read instead. Both logs outlive a test, so SetUp clears them. Later tests drive the
 * renderables walk, the temporary texture list and the gamma conversion directly.
 */
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include "Runtime/Camera/Tests/FakeRenderer.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Log;

// Built on first use and shared by the hooks, which are lambdas without captures and so cannot
// reach members of the fixture.
Log& Steps() {
    static Log steps;
    return steps;
}

// Yields the loop name, the kind of list and then the queue of each object in list order, such as
// "forward opaque 2000 2500". An empty list leaves just "forward opaque", which still proves that
// the loop was called.
std::string Describe(const char* loop, const dynamic_array<RenderObject>& objects, bool opaque) {
    std::string line = std::string(loop) + (opaque ? " opaque" : " transparent");
    for (const RenderObject& object : objects) line += " " + std::to_string(object.queue);
    return line;
}

// Keeps the objects the loops were handed, with the order of every step.
dynamic_array<RenderObject> gOpaque, gTransparent;

// Copies the list so that a test can examine it after the hook has returned. SetUp does not clear
// these copies, so a test must run the loop before it reads them.
void RecordLoop(const char* loop, dynamic_array<RenderObject>& objects, bool opaque) {
    Steps().push_back(Describe(loop, objects, opaque));
    (opaque ? gOpaque : gTransparent) = objects;
}

class RenderLoopTest : public RenderTestFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the manager and installs the recording
        // device that the camera made below works with.
        RenderTestFixture::SetUp();
        Steps().clear();
        FakeRenderer::Log().clear();
        RenderLoopHooks& hooks = GetRenderLoopHooks();
        hooks.startLightCulling = [](RenderLoopContext&, bool deferred) {
            Steps().push_back(deferred ? "lights deferred" : "lights");
        };
        hooks.endLightCulling = [](RenderLoopContext&) { Steps().push_back("end lights"); };
        hooks.forwardLoop = [](RenderLoopContext&, dynamic_array<RenderObject>& objects, bool opaque, bool) {
            RecordLoop("forward", objects, opaque);
        };
        hooks.vertexLitLoop = [](RenderLoopContext&, dynamic_array<RenderObject>& objects, bool opaque, bool) {
            RecordLoop("vertexlit", objects, opaque);
        };
        hooks.renderSkybox = [](Camera&) { Steps().push_back("skybox"); };
        hooks.runImageFilters = [](RenderLoopContext&, RenderTexture*, bool opaqueOnly) {
            Steps().push_back(opaqueOnly ? "effects opaque" : "effects");
        };
        camera = &MakeCamera("Eye");
        // The sky step depends on this clear mode, so the expected logs contain "skybox" unless a
        // test changes it.
        camera->SetClearFlags(Camera::kSkybox);
    }
    // The hooks are global and would go on recording during later tests, so they are restored
    // here, before the base class destroys the camera and the manager.
    void TearDown() override {
        RestoreRenderLoopHooks();
        RenderTestFixture::TearDown();
    }
    // Setting the queue explicitly lets the test decide on which side of the 2500/2501 boundary an
    // object falls.
    Material* QueueMaterial(int queue) {
        Material* material = MakeMaterial("Shader \"Test/Plain\" { SubShader { Pass { } } }");
        material->SetCustomRenderQueue(queue);
        return material;
    }
    // Fills in just the renderer and its world bounds. The result stores the renderer's address,
    // so the renderer must outlive every run that uses it.
    VisibleRenderer Visible(FakeRenderer& renderer, const Vector3f& center) {
        VisibleRenderer visible;
        visible.renderer = &renderer;
        visible.transformInfo.worldAABB = AABB(center, Vector3f(1, 1, 1));
        return visible;
    }
    // Render objects point back into the array passed here, so it must stay alive and must not be
    // resized while gOpaque or gTransparent is inspected.
    void Run(int path, const dynamic_array<VisibleRenderer>& visible) {
        RunRenderLoop(camera->GetRenderLoopContext(), path, visible, false);
    }

    Camera* camera = nullptr;
};

// The materials are listed with 2501 before 2500 to show that the queue, not the slot order, picks
// the list. Queue 2500 is the last opaque value and 2501 the first transparent one. Both paths
// keep the same order of steps.
TEST_F(RenderLoopTest, OpaqueAndTransparentListsSitOnEitherSideOfTheSky) {
    FakeRenderer renderer("r");
    renderer.materials = {QueueMaterial(2501), QueueMaterial(2500)};
    dynamic_array<VisibleRenderer> visible;
    visible.push_back(Visible(renderer, Vector3f(0, 0, 5)));
    Run(kRenderPathForward, visible);
    EXPECT_EQ((Log{"lights", "forward opaque 2500", "skybox", "effects opaque", "forward transparent 2501",
                   "end lights"}),
              Steps());
    Steps().clear();
    Run(kRenderPathVertexLit, visible);
    EXPECT_EQ((Log{"lights", "vertexlit opaque 2500", "skybox", "effects opaque", "vertexlit transparent 2501",
                   "end lights"}),
              Steps());
}

// One renderer with three slots yields three objects, even though slots 0 and 2 share a material:
// nothing is merged. Each object points at the caller's entry in the array, not at a copy of it.
TEST_F(RenderLoopTest, EachMaterialMakesARenderObject) {
    FakeRenderer renderer("r");
    Material* material = QueueMaterial(2000);
    renderer.materials = {material, PPtr<Material>(), material};
    dynamic_array<VisibleRenderer> visible;
    visible.push_back(Visible(renderer, Vector3f(0, 0, 5)));
    Run(kRenderPathForward, visible);
    ASSERT_EQ(3u, gOpaque.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(i, gOpaque[i].materialIndex);
        EXPECT_EQ(i, gOpaque[i].subsetIndex);
        EXPECT_EQ(&visible[0], gOpaque[i].visible);
    }
    // An empty slot draws with the default material.
    EXPECT_EQ(Material::GetDefaultMaterial(), gOpaque[1].material);
}

// Distances are negated, so the farther object has the smaller value. Measured as depth along the
// view, left and right are both 10 away and give -10. Measured as squared distance from the
// camera, left gives -(9 + 100) = -109 and right gives -(16 + 100) = -116; no square root is
// taken.
TEST_F(RenderLoopTest, SortDistancesFollowTheCamera) {
    FakeRenderer left("left"), right("right"), biased("biased");
    Material* material = QueueMaterial(2000);
    left.materials = right.materials = biased.materials = {material};
    biased.bias = 5.0f;
    dynamic_array<VisibleRenderer> visible;
    // The camera sits at the origin looking along +z.
    visible.push_back(Visible(left, Vector3f(-3, 0, 10)));
    visible.push_back(Visible(right, Vector3f(4, 0, 10)));
    visible.push_back(Visible(biased, Vector3f(-3, 0, 10)));
    // Mode 0 follows the projection: depth when orthographic, squared distance in perspective.
    // Mode 2 gives depth despite the perspective camera, and mode 1 gives squared distance despite
    // the orthographic one.
    const struct {
        int sortMode;
        bool orthographic;
        float leftDistance, rightDistance;
    } cases[] = {
        {0, true, -10, -10},
        {2, false, -10, -10},
        {0, false, -109, -116},
        {1, true, -109, -116},
    };
    for (const auto& c : cases) {
        camera->SetTransparencySortMode(c.sortMode);
        camera->SetOrthographic(c.orthographic);
        Run(kRenderPathForward, visible);
        // The hook receives the objects in the order of the visible array, so index 0 is left, 1
        // is right and 2 is biased.
        ASSERT_EQ(3u, gOpaque.size());
        EXPECT_FLOAT_EQ(c.leftDistance, gOpaque[0].sortDistance) << c.sortMode << c.orthographic;
        EXPECT_FLOAT_EQ(c.rightDistance, gOpaque[1].sortDistance) << c.sortMode << c.orthographic;
        // The bias of 5 is subtracted from the negated distance: -10 becomes -15 and -109 becomes
        // -114. The view depth checked next stays 10 in every case, because the sort mode does not
        // affect it.
        EXPECT_FLOAT_EQ(c.leftDistance - 5, gOpaque[2].sortDistance) << c.sortMode << c.orthographic;
        EXPECT_FLOAT_EQ(10.0f, gOpaque[0].viewDepth);
    }
}

// The opaque object at 2000 appears in no line of the log: the deferred path reports once in place
// of drawing it. The transparent object still goes through the forward loop.
TEST_F(RenderLoopTest, DeferredPathReportsOnceAndStillDrawsTheTransparentList) {
    FakeRenderer renderer("r");
    renderer.materials = {QueueMaterial(2000), QueueMaterial(3000)};
    dynamic_array<VisibleRenderer> visible;
    visible.push_back(Visible(renderer, Vector3f(0, 0, -5)));
    // The recorder is created before the run so that it is in place when the report is made.
    ReportRecorder reports;
    Run(kRenderPathDeferred, visible);
    EXPECT_EQ(std::vector<std::string>{"Pre-pass rendering loop should never happen on this platform!"},
              reports.messages());
    EXPECT_EQ((Log{"lights deferred", "skybox", "effects opaque", "forward transparent 3000", "end lights"}), Steps());
}

// Without the sky only that one step disappears. Both loops are still called with empty lists, so
// their lines carry no queue numbers.
TEST_F(RenderLoopTest, NoSkyWithoutTheSkyboxClear) {
    camera->SetClearFlags(Camera::kSolidColor);
    Run(kRenderPathForward, dynamic_array<VisibleRenderer>());
    EXPECT_EQ((Log{"lights", "forward opaque", "effects opaque", "forward transparent", "end lights"}), Steps());
}

// The value 0.999 stands for no fade, and 0.9989 shows that a near neighbour already counts as
// fading. The cases end on 0.999 again to prove that the keyword is switched off after having been
// on, not merely left off.
TEST_F(RenderLoopTest, LodFadeKeywordIsOffOnlyForTheNoFadeValue) {
    const int keyword = ShaderKeywordMap::GetOrAddKeyword("ENABLE_LOD_FADE");
    const struct {
        float fade;
        bool enabled;
    } cases[] = {{0.999f, false}, {0.9989f, true}, {0.5f, true}, {0.999f, false}};
    for (const auto& c : cases) {
        SetObjectDrawState(recording, c.fade, 2.0f);
        EXPECT_EQ(c.enabled, GetGlobalShaderKeywords().IsEnabled(keyword)) << c.fade;
    }
    int32_t index = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("orvex_Scale", &index));
    // The last case left 0.999 as the fade, which lands in z, while the 2.0 passed with it lands
    // in w.
    EXPECT_EQ(Vector4f(0, 0, 0.999f, 2.0f), recording.GetBuiltinParamValues().GetVectorParam(index));
}

// Given a tag name, the draw uses the replacement sub-shader whose value for that tag equals the
// one in the object's own shader. Here only "Opaque" finds a partner: an object without the tag,
// or with a value the replacement lacks, is skipped.
TEST_F(RenderLoopTest, ReplacementTagsPickTheSubShader) {
    const char* kReplacement =
        "Shader \"Test/Replace\" { SubShader { Tags { \"RenderType\"=\"Transparent\" } Pass { } } "
        "SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } Pass { } } }";
    Shader* replacement = MakeMaterial(kReplacement)->GetShader();
    FakeRenderer tagged("tagged"), untagged("untagged"), unmatched("unmatched");
    tagged.materials = {MakeMaterial("Shader \"Test/Own\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } } }")};
    untagged.materials = {MakeMaterial("Shader \"Test/Bare\" { SubShader { Pass { } } }")};
    unmatched.materials = {
        MakeMaterial("Shader \"Test/Odd\" { SubShader { Tags { \"RenderType\"=\"Cutout\" } Pass { } } }")};
    dynamic_array<VisibleRenderer> visible;
    visible.push_back(Visible(untagged, Vector3f(0, 0, -5)));
    visible.push_back(Visible(tagged, Vector3f(0, 0, -5)));
    visible.push_back(Visible(unmatched, Vector3f(0, 0, -5)));
    // The replacement draw takes no camera argument and relies on the manager's current camera, so
    // this has to come first.
    manager->SetCurrentCamera(camera);
    RenderVisibleWithReplacementShader(visible, replacement, "RenderType");
    // The second sub-shader has two passes.
    EXPECT_EQ((Log{"tagged 0", "tagged 0"}), FakeRenderer::Log());
    FakeRenderer::Log().clear();
    // All three sit at the same distance, so they come out in the order of the visible array, with
    // one draw each.
    RenderVisibleWithReplacementShader(visible, replacement, "");
    EXPECT_EQ((Log{"untagged 0", "tagged 0", "unmatched 0"}), FakeRenderer::Log());
}

// The far object is added first to show that the list is sorted, not drawn as it stands. Both
// objects share one queue, which leaves distance to decide.
TEST_F(RenderLoopTest, ReplacementDrawsNearestFirst) {
    Shader* replacement = MakeMaterial("Shader \"Test/Depth\" { SubShader { Pass { } } }")->GetShader();
    FakeRenderer far("far"), near("near");
    far.materials = near.materials = {QueueMaterial(2000)};
    dynamic_array<VisibleRenderer> visible;
    visible.push_back(Visible(far, Vector3f(0, 0, 50)));
    visible.push_back(Visible(near, Vector3f(0, 0, 5)));
    manager->SetCurrentCamera(camera);
    RenderVisibleWithReplacementShader(visible, replacement, "");
    EXPECT_EQ((Log{"near 0", "far 0"}), FakeRenderer::Log());
}

TEST_F(RenderLoopTest, CameraRenderRunsTheLoopOfItsPathOverTheCullingOutput) {
    // Drops the step recorders of the fixture, which would log a "renderLoop" event in place of
    // running the loop and its hooks.
    GetCameraRenderSteps() = CameraRenderSteps();
    // The hook below is a lambda without captures, so the array it returns needs static storage.
    // The renderer is static as well because the array entry still points at it after the test.
    static FakeRenderer renderer("r");
    renderer.materials = {QueueMaterial(2000)};
    static dynamic_array<VisibleRenderer> visible;
    visible.clear();
    visible.push_back(Visible(renderer, Vector3f(0, 0, 5)));
    GetRenderLoopHooks().visibleRenderers = [](Camera&) -> const dynamic_array<VisibleRenderer>* { return &visible; };
    camera->SetRenderingPath(kRenderPathVertexLit);
    camera->RenderOutsideLoop(Camera::kSetupTargetAndViewport, nullptr, "");
    EXPECT_EQ((Log{"lights", "vertexlit opaque 2000", "skybox", "effects opaque", "vertexlit transparent",
                   "end lights", "effects"}),
              Steps());
    // With a replacement shader the loop is not run: the objects are drawn with that shader.
    Steps().clear();
    Shader* replacement = MakeMaterial("Shader \"Test/R\" { SubShader { Pass { } } }")->GetShader();
    camera->RenderOutsideLoop(Camera::kSetupTargetAndViewport, replacement, "");
    // An empty log means that neither the loop hooks nor the image filter hook ran; the draw shows
    // up only in the log of the renderer.
    EXPECT_EQ(Log(), Steps());
    EXPECT_EQ(Log{"r 0"}, FakeRenderer::Log());
    // TearDown destroys the material while this static renderer lives on, so its reference is
    // dropped first.
    renderer.materials.clear();
}

class RecordingRenderable : public Renderable {
public:
    void RenderRenderable(int queue) override { Steps().push_back("renderable " + std::to_string(queue)); }
};

// The context starts at queue 2501, so the renderable at 2000 does not fire. One at the first
// queue waits until the walk moves on: BeforeObject(2501) leaves it pending and BeforeObject(2600)
// runs it. The one at 3000 runs before the object of that queue. By 3500 nothing is pending, so
// Finish adds no line.
TEST_F(RenderLoopTest, RenderablesFireWhenTheWalkReachesTheirQueue) {
    RecordingRenderable early, first, halo;
    manager->AddRenderable(2000, &early);
    manager->AddRenderable(2501, &first);
    manager->AddRenderable(3000, &halo);
    RenderLoopContext& context = camera->GetRenderLoopContext();
    context.firstQueue = 2501;
    context.endQueue = 5000;
    for (bool skip : {false, true}) {
        Steps().clear();
        // Set before the walk is constructed, so that the walk has the flag from its start.
        context.skipRenderables = skip;
        RenderablesWalk walk(context);
        for (int queue : {2501, 2600, 3000, 3500}) {
            walk.BeforeObject(queue);
            Steps().push_back("object " + std::to_string(queue));
        }
        walk.Finish();
        const Log expected = skip ? Log{"object 2501", "object 2600", "object 3000", "object 3500"}
                                  : Log{"object 2501", "renderable 2501", "object 2600", "renderable 3000",
                                        "object 3000", "object 3500"};
        EXPECT_EQ(expected, Steps()) << skip;
    }
    // With nothing drawn, the list's renderables still come at its end; the opaque one does not.
    Steps().clear();
    context.skipRenderables = false;
    RenderablesWalk empty(context);
    empty.Finish();
    EXPECT_EQ((Log{"renderable 2501", "renderable 3000"}), Steps());
    // The renderables live on the stack of this test, while the manager holding their addresses is
    // destroyed later, in TearDown.
    manager->RemoveRenderable(&early);
    manager->RemoveRenderable(&first);
    manager->RemoveRenderable(&halo);
}

// Twelve entries go past the eight slots. Null textures are enough here: they count like any other
// entry, and releasing them must cope with null.
TEST_F(RenderLoopTest, TemporaryTexturesGrowPastEightSlots) {
    RenderLoopContext& context = camera->GetRenderLoopContext();
    for (int i = 0; i < 12; ++i) context.AddTemporaryTexture(nullptr);
    EXPECT_EQ(12, context.GetTemporaryTextureCount());
    context.ReleaseTemporaryTextures();
    EXPECT_EQ(0, context.GetTemporaryTextureCount());
}

TEST(ColorSpaceConversion, GammaToLinearFigures) {
    const struct {
        float gamma, linear;
    } cases[] = {
        {0.0f, 0.0f}, {0.04045f, 0.04045f / 12.92f}, {0.5f, 0.214041f}, {1.0f, 1.0f}, {2.0f, std::pow(2.0f, 2.4f)},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.linear, GammaToLinear(c.gamma), 1e-6f) << c.gamma;
    const ColorRGBAFloat converted = GammaToLinearColor(ColorRGBAFloat(0.5f, 1.0f, 0.0f, 0.5f));
    EXPECT_NEAR(0.214041f, converted.r, 1e-6f);
    EXPECT_EQ(1.0f, converted.g);
    // Alpha passes through unconverted; treated like a colour channel, 0.5 would have become
    // 0.214.
    EXPECT_EQ(0.5f, converted.a);
}

}  // namespace
