/*
 * Checks how a renderer registers with a scene and how it answers for lightmaps, material subsets,
 * its drawing transform, light probe position and property blocks. A fake scene records what it is
 * asked to do. Registration takes two stages: a change puts the renderer on a shared list, and
 * RefreshChangedRenderers later adds those that belong in the scene. Removal on disabling does not
 * wait for that refresh. A scene handle of -1 means not registered.
 */
#include "Runtime/Filters/Renderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Filters/RendererScene.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// A registry that hands out handles in order and can refuse additions.
class FakeScene : public RendererScene {
public:
    // Counts the attempt even when it is refused, with -1 as the answer. Nodes and bounds grow
    // together, so one handle indexes both, starting at 0.
    int AddRenderer(BaseRenderer* renderer) override {
        ++additions;
        if (refuse) return -1;
        RendererSceneNode node;
        node.renderer = renderer;
        nodes.push_back(node);
        bounds.push_back(AABB());
        return static_cast<int>(nodes.size()) - 1;
    }
    // The slot stays, with its pointer cleared, so the handles of other renderers keep their
    // meaning.
    BaseRenderer* RemoveRenderer(int handle) override {
        removed.push_back(handle);
        BaseRenderer* renderer = nodes[static_cast<size_t>(handle)].renderer;
        nodes[static_cast<size_t>(handle)].renderer = nullptr;
        return renderer;
    }
    RendererSceneNode& GetNode(int handle) override { return nodes[static_cast<size_t>(handle)]; }
    AABB& GetBounds(int handle) override { return bounds[static_cast<size_t>(handle)]; }
    void QueueBoundsUpdate(int handle) override { queued.push_back(handle); }

    std::vector<RendererSceneNode> nodes;
    std::vector<AABB> bounds;
    std::vector<int> removed, queued;
    int additions = 0;
    bool refuse = false;
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        SetRendererScene(&scene);
    }
    // Objects go while the scene is still set, so their renderers can leave it. The refresh works
    // off what is left on the shared list before the scene, a member of this fixture, is
    // withdrawn.
    void TearDown() override {
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        Renderer::RefreshChangedRenderers();
        SetRendererScene(nullptr);
        DestroyRendererIdentityTransform();
    }
    // The null ends the list of component names. The new renderer is not in the scene yet; a test
    // has to list it and refresh.
    Renderer& MakeRenderer(bool active = true) {
        GameObject* gameObject = CreateFlaggedGameObject("Drawn", active, 0, "Transform", "MeshRenderer", nullptr);
        gameObjects.push_back(gameObject);
        return *static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(Renderer::GetClassIDStatic()));
    }

    FakeScene scene;
    std::vector<GameObject*> gameObjects;
};

TEST_F(RendererTest, LightmapIndicesAreBytesWith255ForNone) {
    Renderer& renderer = MakeRenderer();
    // Both -1 and 255 mean no lightmap and read back as -1. 254 counts as a lightmap but not as
    // one from the table. The values outside -1 to 255 are reported and leave no lightmap.
    const struct {
        int index, readBack;
        bool fromTable, any, reported;
    } cases[] = {
        {-1, -1, false, false, false}, {0, 0, true, true, false},       {253, 253, true, true, false},
        {254, 254, false, true, false}, {255, -1, false, false, false}, {256, -1, false, false, true},
        {-2, -1, false, false, true},
    };
    for (const auto& c : cases) {
        ReportRecorder reports;
        renderer.SetLightmapIndex(c.index);
        EXPECT_EQ(c.readBack, renderer.GetLightmapIndex()) << c.index;
        EXPECT_EQ(c.fromTable, renderer.HasLightmapFromTable()) << c.index;
        EXPECT_EQ(c.any, renderer.HasAnyLightmap()) << c.index;
        std::vector<std::string> expected;
        if (c.reported) expected.push_back("Lightmap index must be less than 256");
        EXPECT_EQ(expected, reports.messages()) << c.index;
    }
}

TEST_F(RendererTest, ARendererJoinsTheSceneAtTheNextRefreshOfChangedRenderers) {
    Renderer& renderer = MakeRenderer();
    EXPECT_EQ(-1, renderer.GetSceneHandle());
    renderer.SetInChangedList(true);
    // Listing twice must still lead to a single addition.
    renderer.SetInChangedList(true);
    EXPECT_TRUE(renderer.IsInChangedList());
    Renderer::RefreshChangedRenderers();
    EXPECT_FALSE(renderer.IsInChangedList());
    ASSERT_EQ(0, renderer.GetSceneHandle());
    EXPECT_EQ(1, scene.additions);
    EXPECT_EQ(&renderer, static_cast<Renderer*>(scene.nodes[0].renderer));
    // Bounds changes only queue the node, once.
    renderer.SetTransformDirty();
    renderer.BoundsChanged();
    EXPECT_EQ(std::vector<int>{0}, scene.queued);
}

TEST_F(RendererTest, AnInactiveGameObjectKeepsItsRendererOutOfTheScene) {
    Renderer& renderer = MakeRenderer(false);
    // The renderer of an inactive object can be listed, but the refresh passes it over.
    renderer.SetInChangedList(true);
    Renderer::RefreshChangedRenderers();
    EXPECT_EQ(-1, renderer.GetSceneHandle());
    EXPECT_FALSE(renderer.ShouldBeInScene());
    // Activating the object lists the renderer; the next refresh registers it.
    renderer.GetGameObject().Activate();
    EXPECT_TRUE(renderer.IsInChangedList());
    EXPECT_EQ(-1, renderer.GetSceneHandle());
    Renderer::RefreshChangedRenderers();
    EXPECT_NE(-1, renderer.GetSceneHandle());
}

TEST_F(RendererTest, DisablingARegisteredRendererRemovesItAtOnce) {
    Renderer& renderer = MakeRenderer();
    renderer.SetInChangedList(true);
    Renderer::RefreshChangedRenderers();
    ASSERT_NE(-1, renderer.GetSceneHandle());
    renderer.OnBecameVisible();
    EXPECT_TRUE(renderer.IsVisibleInScene());
    // Disabling acts without a refresh and also drops the visible flag; enabling again just lists
    // the renderer.
    renderer.SetEnabled(false);
    EXPECT_EQ(-1, renderer.GetSceneHandle());
    EXPECT_EQ(std::vector<int>{0}, scene.removed);
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_FALSE(renderer.IsInChangedList());
    renderer.SetEnabled(true);
    EXPECT_TRUE(renderer.IsInChangedList());
}

TEST_F(RendererTest, ARefusingSceneLeavesTheRendererUnregistered) {
    scene.refuse = true;
    Renderer& renderer = MakeRenderer();
    renderer.SetInChangedList(true);
    Renderer::RefreshChangedRenderers();
    EXPECT_EQ(-1, renderer.GetSceneHandle());
    // Without a handle there is no node, so a bounds change must not queue anything.
    renderer.BoundsChanged();
    EXPECT_TRUE(scene.queued.empty());
}

TEST_F(RendererTest, SubsetIndicesFollowTheMaterialCount) {
    Renderer& renderer = MakeRenderer();
    renderer.SetMaterialCount(1);
    renderer.SetMaterialCount(3);
    // No table is kept while each subset equals its material's place; index 2 then answers 2.
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    EXPECT_EQ(2, renderer.GetSubsetIndex(2));
    renderer.SetMaterialCount(1);
    renderer.SetSubsetIndex(0, 5);
    // The table now holds {5}. Growth fills new places with their own index, giving {5, 1, 2}, and
    // shrinking cuts the end.
    renderer.SetMaterialCount(3);
    EXPECT_EQ((std::vector<uint32_t>{5, 1, 2}), renderer.GetSubsetIndices());
    renderer.SetMaterialCount(2);
    EXPECT_EQ((std::vector<uint32_t>{5, 1}), renderer.GetSubsetIndices());
}

TEST_F(RendererTest, AStaticBatchWithoutARootDrawsWithTheIdentity) {
    Renderer& renderer = MakeRenderer();
    Transform* own = static_cast<Transform*>(
        renderer.GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    own->SetPosition(Vector3f(5, 0, 0));
    EXPECT_EQ(own, &renderer.GetDrawingTransform());
    renderer.SetMaterialCount(1);
    // Setting a subset index, even 0 to 0, makes the renderer count as part of a static batch. Its
    // own transform at x = 5 then gives way to the shared identity.
    renderer.SetSubsetIndex(0, 0);
    Transform& drawing = renderer.GetDrawingTransform();
    EXPECT_EQ(GetRendererIdentityTransform(), &drawing);
    EXPECT_EQ(13, drawing.GetHideFlags());
    // Element 12 is the x translation: 5 with its own transform, 0 with the identity.
    EXPECT_FLOAT_EQ(0, renderer.GetLocalToWorldMatrix().m_Data[12]);
}

TEST_F(RendererTest, LightProbesAreSampledAtTheAnchorOrTheBoundsCentre) {
    Renderer& renderer = MakeRenderer();
    const float inf = std::numeric_limits<float>::infinity();
    // Bounds without a finite centre fall back to the origin.
    AABB infinite(Vector3f(inf, 0, 0), Vector3f(1, 1, 1));
    Vector3f origin = renderer.GetLightProbePosition(&infinite);
    EXPECT_EQ(0, origin.x);
    AABB box(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    EXPECT_FLOAT_EQ(2, renderer.GetLightProbePosition(&box).y);
    Transform* anchor = static_cast<Transform*>(
        renderer.GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    anchor->SetPosition(Vector3f(7, 8, 9));
    renderer.m_LightProbeAnchor = PPtr<Transform>(anchor);
    // The anchor wins over the bounds, even infinite ones: y is 8 from the anchor.
    EXPECT_FLOAT_EQ(8, renderer.GetLightProbePosition(&infinite).y);
}

TEST_F(RendererTest, PropertyBlocksAreCopiedAndCleared) {
    Renderer& renderer = MakeRenderer();
    EXPECT_EQ(nullptr, renderer.GetCustomProperties());
    MaterialPropertyBlock block;
    block.AddPropertyFloat(1, 2.0f);
    renderer.SetPropertyBlock(block);
    // Clearing the caller's block must not reach the renderer's copy, which still holds one
    // property.
    block.Clear();
    ASSERT_NE(nullptr, renderer.GetCustomProperties());
    EXPECT_EQ(1u, renderer.GetCustomProperties()->GetProperties().size());
    renderer.ClearPropertyBlock();
    EXPECT_EQ(nullptr, renderer.GetCustomProperties());
    // Makes a new empty block after the clearing, where GetCustomProperties answers null.
    EXPECT_TRUE(renderer.GetOrCreateCustomProperties().GetProperties().empty());
}

}  // namespace
