/*
 * Checks what a camera's cull leaves behind: the list of visible renderers, the messages sent on
 * the way and the count of renders in progress. The fixture installs a fresh scene as the
 * context's scene manager and fills it with fake box renderers; a test then culls and compares the
 * camera's records with the shared event log. Several tests act from inside OnWillRenderObject, so
 * the scene changes or the camera is used again while the cull is still running.
 */
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Camera/Tests/SceneTestSupport.h"

#include <gtest/gtest.h>

using SceneTest::Events;
using SceneTest::CullingBoxRenderer;

namespace {

// The scene's culling step on a camera of the render fixture; renderers sit in front of it
// (a camera looks along +z of its transform).
class CullerTest : public RenderTestFixture {
protected:
    void SetUp() override {
        RenderTestFixture::SetUp();
        scene = CreateObjectAtRuntime<Orvex::Scene>();
        SetManagerInContext(kScene, scene);
        Orvex::Scene::InitializeClass();
        // The log is shared between tests, so it is emptied after the other set-up steps and a
        // test sees just its own messages.
        Events().clear();
    }
    // A handle of -1 marks a renderer the test has already taken out of the scene. The renderers
    // are deleted only after the scene is destroyed, because the scene was given their raw
    // pointers.
    void TearDown() override {
        for (CullingBoxRenderer* renderer : fakes) {
            if (renderer->handle != -1) scene->RemoveRenderer(renderer->handle);
        }
        RenderTestFixture::TearDown();
        SetManagerInContext(kScene, nullptr);
        DestroyObjectFromInstanceID(scene->GetInstanceID());
        for (CullingBoxRenderer* renderer : fakes) delete renderer;
        SetRendererScene(nullptr);
    }
    // The flag goes straight into the scene node, so OnWillRenderObject is opt-in per renderer.
    // The returned reference stays valid when more renderers are added, since the list holds
    // pointers.
    CullingBoxRenderer& Add(const char* name, const Vector3f& center, bool willRender = false) {
        CullingBoxRenderer* renderer = new CullingBoxRenderer(name, center);
        fakes.push_back(renderer);
        renderer->handle = scene->AddRenderer(renderer);
        scene->GetNode(renderer->handle).needsWillRender = willRender ? 1 : 0;
        return *renderer;
    }
    std::vector<const BaseRenderer*> Visible(Camera& camera) {
        std::vector<const BaseRenderer*> out;
        for (const VisibleRenderer& record : camera.GetVisibleRenderers()) out.push_back(record.renderer);
        return out;
    }

    Orvex::Scene* scene = nullptr;
    std::vector<CullingBoxRenderer*> fakes;
};

}  // namespace

TEST_F(CullerTest, AMaskOfZeroGivesAnEmptyListAndNoMessages) {
    Camera& camera = MakeCamera("Main");
    Add("Seen", Vector3f(0, 0, 10), true);
    camera.SetCullingMask(0);
    camera.Cull(true, true);
    EXPECT_TRUE(camera.GetVisibleRenderers().empty());
    EXPECT_TRUE(Events().empty());
    camera.SetCullingMask(~0u);
    // The second cull is the control: the same renderer appears once the mask lets it through, so
    // the empty list above came from the mask.
    camera.Cull(true, true);
    EXPECT_EQ(1u, camera.GetVisibleRenderers().size());
    EXPECT_EQ((std::vector<std::string>{"Seen OnBecameVisible", "Seen OnWillRenderObject"}), Events());
}

TEST_F(CullerTest, CullingTheSameCameraFromOnWillRenderObjectIsRefused) {
    Camera& camera = MakeCamera("Main");
    CullingBoxRenderer& renderer = Add("Seen", Vector3f(0, 0, 10), true);
    const int before = Culler::GetRendersInProgress();
    // Stays -1 if the callback never runs, and the greater-than check below then fails too.
    int inner = -1;
    renderer.onWillRender = [&] {
        ReportRecorder reports;
        camera.RenderOutsideLoop(0, nullptr, "");
        EXPECT_EQ(std::vector<std::string>{Culler::kRecursiveMessage}, reports.messages());
        inner = Culler::GetRendersInProgress();
    };
    camera.Cull(true, true);
    EXPECT_GT(inner, before);
    EXPECT_EQ(before, Culler::GetRendersInProgress());
    EXPECT_EQ((std::vector<const BaseRenderer*>{&renderer}), Visible(camera));
}

TEST_F(CullerTest, ARendererMovedInOnWillRenderObjectIsRecordedAtItsNewPlace) {
    Camera& camera = MakeCamera("Main");
    CullingBoxRenderer& renderer = Add("Moving", Vector3f(0, 0, 10), true);
    renderer.onWillRender = [&] { renderer.MoveTo(Vector3f(1, 2, 12)); };
    camera.Cull(true, true);
    ASSERT_EQ(1u, camera.GetVisibleRenderers().size());
    const TransformInfo& info = camera.GetVisibleRenderers()[0].transformInfo;
    EXPECT_EQ(Vector3f(1, 2, 12), info.worldAABB.GetCenter());
    EXPECT_EQ(Vector3f(1, 2, 12), info.worldMatrix.GetPosition());
}

TEST_F(CullerTest, RenderersRemovedByOnWillRenderObjectAreDroppedAndNotCalled) {
    Camera& camera = MakeCamera("Main");
    CullingBoxRenderer& first = Add("First", Vector3f(0, 0, 10), true);
    CullingBoxRenderer& second = Add("Second", Vector3f(0, 0, 11), true);
    CullingBoxRenderer& third = Add("Third", Vector3f(0, 0, 12));
    first.onWillRender = [&] {
        scene->RemoveRenderer(second.handle);
        // Tells TearDown that this renderer has left the scene, so it is not removed twice.
        second.handle = -1;
    };
    camera.Cull(true, true);
    EXPECT_EQ((std::vector<const BaseRenderer*>{&first, &third}), Visible(camera));
    EXPECT_EQ(0, std::count(Events().begin(), Events().end(), std::string("Second OnWillRenderObject")));
    // The node count is read only after pending removals are applied: three added less one removed
    // leaves 2.
    scene->ApplyPendingRemovals();
    EXPECT_EQ(2, scene->GetNodeCount());
}

TEST_F(CullerTest, AFlushDuringRenderingIsReportedAndAfterItSilent) {
    Camera& camera = MakeCamera("Main");
    Add("Seen", Vector3f(0, 0, 10));
    camera.Cull(true, true);
    ASSERT_FALSE(camera.GetVisibleRenderers().empty());
    {
        ReportRecorder reports;
        // Puts the culler by hand into the state in which a flush is reported. The matching call
        // with false has to come before the later flush, which is expected to be silent.
        Culler::SetRendersInProgress(true);
        camera.GetCuller().Flush();
        Culler::SetRendersInProgress(false);
        EXPECT_EQ(std::vector<std::string>{Culler::kFlushMessage}, reports.messages());
        EXPECT_TRUE(camera.GetVisibleRenderers().empty());
    }
    // The first flush emptied the list, so it is filled again; otherwise the last emptiness check
    // would hold without FlushAllCullers doing anything.
    camera.Cull(true, true);
    scene->NotifyBecameInvisible();
    ReportRecorder reports;
    Culler::FlushAllCullers();
    EXPECT_TRUE(reports.messages().empty());
    EXPECT_TRUE(camera.GetVisibleRenderers().empty());
    // The flush also forgets what was visible: a renderer seen last frame hears it became
    // invisible.
    EXPECT_EQ("Seen OnBecameInvisible", Events().back());
    EXPECT_EQ(0, scene->GetVisibility(0));
}

TEST_F(CullerTest, RecordsCarryTheLODFade) {
    Camera& camera = MakeCamera("Main");
    CullingBoxRenderer& renderer = Add("Detailed", Vector3f(0, 0, 10));
    LODGroup* group = Keep(CreateObjectAtRuntime<LODGroup>());
    std::vector<LOD> lods(1);
    lods[0].screenRelativeHeight = 0.01f;
    group->SetLODs(lods);
    group->Register();
    // The index is read after Register. Mask 1 has just bit 0 set, for the single LOD in the
    // group.
    scene->GetNode(renderer.handle).lodGroupIndex = group->GetLODGroupIndex();
    scene->GetNode(renderer.handle).lodMask = 1;
    camera.Cull(true, true);
    ASSERT_EQ(1u, camera.GetVisibleRenderers().size());
    EXPECT_FLOAT_EQ(0.999f, camera.GetVisibleRenderers()[0].lodFade);
}
