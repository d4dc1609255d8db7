/*
 * Checks how LOD groups and renderers stay tied together through the scene. A group gives each
 * renderer in its levels a group index and a level mask, both stored in the renderer's scene node,
 * and the tests read them back after groups or renderers are enabled, disabled, moved, removed or
 * destroyed. Culling then shows the effect on what is drawn. Renderers must be registered with the
 * scene before their nodes can be read, which the fixture's helpers take care of.
 */
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/Tests/SceneTestSupport.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class LODGroupTest : public SceneFixture {
protected:
    Renderer& MakeRenderer(const char* name) {
        GameObject* gameObject = CreateFlaggedGameObject(name, true, 0, "Transform", "MeshRenderer", nullptr);
        gameObjects.push_back(gameObject);
        Renderer& renderer = *static_cast<Renderer*>(gameObject->FindComponentDerivedFrom(Renderer::GetClassIDStatic()));
        // Registers the new renderer with the scene at once, so that NodeOf has a valid handle to
        // look up.
        Renderer::RefreshChangedRenderers();
        return renderer;
    }
    LODGroup& MakeGroup(const char* name, std::vector<std::vector<Renderer*>> levels) {
        GameObject* gameObject = CreateFlaggedGameObject(name, true, 0, "Transform", "LODGroup", nullptr);
        gameObjects.push_back(gameObject);
        LODGroup& group = *static_cast<LODGroup*>(gameObject->FindComponentDerivedFrom(LODGroup::GetClassIDStatic()));
        std::vector<LOD> lods(levels.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            // Heights fall from level to level as 0.5, 0.25, 0.167 and so on. A renderer may be
            // listed in several levels, and a level may be empty.
            lods[i].screenRelativeHeight = 0.5f / static_cast<float>(i + 1);
            for (Renderer* renderer : levels[i]) lods[i].renderers.push_back(LODRenderer{PPtr<Renderer>(renderer)});
        }
        group.SetLODs(lods);
        return group;
    }
    // Takes the handle from the renderer on each call, so a check sees the current node even after
    // the renderer has registered again.
    const SceneNode& NodeOf(const Renderer& renderer) { return scene->GetNode(renderer.GetSceneHandle()); }
    static Transform& TransformOf(Component& component) {
        return *static_cast<Transform*>(
            component.GetGameObjectPtr()->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    }
};

}  // namespace

TEST_F(LODGroupTest, ANewGroupGetsThreeDefaultLevels) {
    GameObject* gameObject = CreateFlaggedGameObject("Fresh", true, 0, "Transform", "LODGroup", nullptr);
    gameObjects.push_back(gameObject);
    // Does not use MakeGroup, whose SetLODs call would replace the default levels.
    LODGroup& group = *static_cast<LODGroup*>(gameObject->FindComponentDerivedFrom(LODGroup::GetClassIDStatic()));
    ASSERT_EQ(3, group.GetLODCount());
    EXPECT_FLOAT_EQ(0.6f, group.GetLODs()[0].screenRelativeHeight);
    EXPECT_FLOAT_EQ(0.3f, group.GetLODs()[1].screenRelativeHeight);
    EXPECT_FLOAT_EQ(0.1f, group.GetLODs()[2].screenRelativeHeight);
    EXPECT_GE(group.GetLODGroupIndex(), 1);
}

TEST_F(LODGroupTest, RenderersCarryTheGroupIndexAndTheirLevelMask) {
    Renderer& near = MakeRenderer("Near");
    Renderer& both = MakeRenderer("Both");
    LODGroup& group = MakeGroup("Group", {{&near, &both}, {&both}});
    EXPECT_EQ(group.GetLODGroupIndex(), NodeOf(near).lodGroupIndex);
    EXPECT_EQ(1u, NodeOf(near).lodMask);
    // Bit i stands for level i, so a renderer in levels 0 and 1 gets 1 + 2 = 3.
    EXPECT_EQ(3u, NodeOf(both).lodMask);
    // The levels hold three entries, but the one renderer listed twice is bound only once.
    EXPECT_EQ(2u, group.GetBoundRenderers().size());
    // A renderer that registers again gets the same from the group.
    near.SetEnabled(false);
    near.SetEnabled(true);
    Renderer::RefreshChangedRenderers();
    EXPECT_EQ(group.GetLODGroupIndex(), NodeOf(near).lodGroupIndex);
    EXPECT_EQ(1u, NodeOf(near).lodMask);
}

TEST_F(LODGroupTest, ADisabledGroupNeverDraws) {
    Renderer& renderer = MakeRenderer("Hidden");
    LODGroup& group = MakeGroup("Group", {{&renderer}});
    // Puts the renderer where the camera sees it. The cull before disabling confirms this, so the
    // later empty result is due to the group alone.
    TransformOf(renderer).SetPosition(Vector3f(0, 0, -1));
    const SceneCullingParameters parameters = SceneTest::CameraAtOrigin();
    EXPECT_EQ(std::vector<const BaseRenderer*>{&renderer}, Cull(parameters));
    group.SetEnabled(false);
    EXPECT_EQ(0, group.GetLODGroupIndex());
    EXPECT_EQ(0, NodeOf(renderer).lodGroupIndex);
    // The level mask stays while the group index drops to 0. LODManagerTest shows that entry 0 of
    // the computed masks is 0, so no level bit can match and the renderer is hidden rather than
    // drawn without LOD.
    EXPECT_EQ(1u, NodeOf(renderer).lodMask);
    EXPECT_TRUE(Cull(parameters).empty());
    group.SetEnabled(true);
    EXPECT_GE(group.GetLODGroupIndex(), 1);
    EXPECT_EQ(std::vector<const BaseRenderer*>{&renderer}, Cull(parameters));
}

TEST_F(LODGroupTest, RemovingAMiddleGroupTakesTheLastGroupsRenderersAlong) {
    Renderer& a = MakeRenderer("A");
    Renderer& b = MakeRenderer("B");
    Renderer& c = MakeRenderer("C");
    MakeGroup("First", {{&a}});
    LODGroup& middle = MakeGroup("Middle", {{&b}});
    LODGroup& last = MakeGroup("Last", {{&c}});
    // Saved first, because deactivating the group takes the index away from it.
    const int middleIndex = middle.GetLODGroupIndex();
    middle.GetGameObjectPtr()->Deactivate(0);
    EXPECT_EQ(middleIndex, last.GetLODGroupIndex());
    // The last group moves into the freed index, and the nodes of its renderers must follow.
    // Otherwise C would be culled by the mask of the wrong entry.
    EXPECT_EQ(middleIndex, NodeOf(c).lodGroupIndex);
    EXPECT_EQ(0, NodeOf(b).lodGroupIndex);
    // Unlike under a disabled group, the renderer is let go completely: mask 0 and no group.
    EXPECT_EQ(0u, NodeOf(b).lodMask);
    EXPECT_EQ(nullptr, b.GetLODGroup());
}

TEST_F(LODGroupTest, ARendererInTwoGroupsStaysWithTheFirstAndIsReported) {
    Renderer& renderer = MakeRenderer("Shared");
    LODGroup& first = MakeGroup("First", {{&renderer}});
    ReportRecorder reports;
    // The recorder has to exist before this call, since the report is made while the second group
    // takes its renderers. The message names the new group first, then the one that keeps the
    // renderer.
    MakeGroup("Second", {{&renderer}});
    EXPECT_EQ(&first, renderer.GetLODGroup());
    EXPECT_EQ(std::vector<std::string>{"Renderer 'Shared' is registered with more than one LODGroup ('Second' and "
                                       "'First')."},
              reports.messages());
}

TEST_F(LODGroupTest, AMoveChangesOnlyTheReferencePointAndAScaleTheDistances) {
    LODGroup& group = MakeGroup("Group", {{}, {}});
    const int index = group.GetLODGroupIndex();
    const float distance = GetLODManager().GetData(index).distances[1];
    TransformOf(group).SetPosition(Vector3f(5, 0, 0));
    EXPECT_EQ(Vector3f(5, 0, 0), GetLODManager().GetData(index).worldReferencePoint);
    // Compared exactly, since a move must leave the distance untouched.
    EXPECT_EQ(distance, GetLODManager().GetData(index).distances[1]);
    // Stretching a single axis by 2 is enough to double the level distances.
    TransformOf(group).SetLocalScale(Vector3f(2, 1, 1));
    EXPECT_FLOAT_EQ(2 * distance, GetLODManager().GetData(index).distances[1]);
}

TEST_F(LODGroupTest, AtMostEightLevelsAreKept) {
    LODGroup& group = MakeGroup("Nine", {{}, {}, {}, {}, {}, {}, {}, {}, {}});
    // The masks have one bit per level in a uint8_t, so a ninth level would have no bit.
    EXPECT_EQ(8, group.GetLODCount());
    EXPECT_EQ(8, GetLODManager().GetData(group.GetLODGroupIndex()).lodCount);
}

TEST_F(LODGroupTest, ADestroyedRendererLeavesTheBoundList) {
    Renderer& renderer = MakeRenderer("Gone");
    LODGroup& group = MakeGroup("Group", {{&renderer}});
    GameObject* gameObject = renderer.GetGameObjectPtr();
    // Taken out of the fixture's list before it is destroyed, so that no dead pointer stays there.
    gameObjects.erase(std::find(gameObjects.begin(), gameObjects.end(), gameObject));
    DestroyGameObjectHierarchy(*gameObject);
    EXPECT_TRUE(group.GetBoundRenderers().empty());
}
