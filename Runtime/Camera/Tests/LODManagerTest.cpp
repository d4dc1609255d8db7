/*
 * Checks the LOD manager's arithmetic on groups that are registered by hand, without game objects
 * or a scene. A group of size 1 turns each screen height into a distance of 1 / height, and a
 * camera is placed by its projected distance, so the expected masks and fades can be worked out on
 * paper. ComputeLODMasks must run before the fades are read, because it fills them for the camera
 * it is given. The manager is global, so the fixture resets its settings and destroys the groups.
 */
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/Tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 2 tan(30 degrees): a 60-degree camera's scale.
const float kScale = 2.0f * std::tan(3.14159265f / 6.0f);

class LODManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        // Maximum level and bias live in the global manager and would otherwise carry over from an
        // earlier test.
        GetLODManager().SetMaximumLOD(0);
        GetLODManager().SetLODBias(1.0f);
    }
    void TearDown() override {
        for (LODGroup* group : groups) DestroyObjectFromInstanceID(group->GetInstanceID());
        GetLODManager().SetMaximumLOD(0);
    }
    // Size 1 at the origin: level distances 1 / height.
    LODGroup& MakeGroup(std::vector<float> heights, float transition = 0.0f) {
        LODGroup* group = CreateObjectAtRuntime<LODGroup>();
        groups.push_back(group);
        std::vector<LOD> lods(heights.size());
        for (size_t i = 0; i < heights.size(); ++i) lods[i].screenRelativeHeight = heights[i];
        group->SetLODs(lods);
        group->SetScreenRelativeTransitionHeight(transition);
        // These groups have no game object to activate them, so they get an index only through
        // this call.
        group->Register();
        return *group;
    }
    // A camera whose projected distance r = distance x scale from the group.
    static SceneCullingParameters CameraAtProjectedDistance(float r) {
        SceneCullingParameters parameters;
        parameters.fieldOfView = 60.0f;
        // Undoes the projection: the scale is about 1.155, so r = 3 puts the camera about 2.6
        // units from the group.
        parameters.lodPosition = Vector3f(0, 0, r / kScale);
        return parameters;
    }
    std::vector<LODGroup*> groups;
};

}  // namespace

// Heights 0.5 and 0.25 give distances 2 and 4. So r = 1 picks level 0 (mask 1), r = 3 picks level
// 1 (mask 2), and 4.5 picks none. A maximum level of 8 leaves neither of the two levels to choose.
TEST_F(LODManagerTest, MasksByDistanceAndMaximumLevel) {
    LODGroup& group = MakeGroup({0.5f, 0.25f});
    const int index = group.GetLODGroupIndex();
    const struct {
        float r;
        int maximumLevel;
        uint8_t mask;
    } cases[] = {
        {1.0f, 0, 1}, {3.0f, 0, 2}, {4.5f, 0, 0},  // beyond the largest distance: hidden
        {1.0f, 1, 2},                               // level 0 is never chosen
        {3.0f, 8, 0},
    };
    for (const auto& c : cases) {
        GetLODManager().SetMaximumLOD(c.maximumLevel);
        const uint8_t* masks = GetLODManager().ComputeLODMasks(CameraAtProjectedDistance(c.r));
        EXPECT_EQ(c.mask, masks[index]) << c.r << " " << c.maximumLevel;
        // Entry 0 belongs to no group and stays 0 for each camera.
        EXPECT_EQ(0, masks[0]);
    }
}

TEST_F(LODManagerTest, WithoutTransitionTheChosenLevelHasFadeOne) {
    LODGroup& group = MakeGroup({0.5f, 0.25f});
    // Just short of the first distance 2, where a group with a transition would already be fading.
    GetLODManager().ComputeLODMasks(CameraAtProjectedDistance(1.9f));
    EXPECT_EQ(1.0f, GetLODManager().GetFade(group.GetLODGroupIndex()));
    // The stored fade is 1, but the value handed out stops at 0.999.
    EXPECT_FLOAT_EQ(0.999f, GetLODManager().GetLODFade(group.GetLODGroupIndex(), 1));
    EXPECT_FLOAT_EQ(0.999f, GetLODManager().GetLODFade(group.GetLODGroupIndex(), 0));
}

TEST_F(LODManagerTest, TheFadingPairGetsFAndOneMinusF) {
    // Fade band 1 / (0.5 - 0.1) - 1 / 0.5 = 0.5 below the first distance 2.
    LODGroup& group = MakeGroup({0.5f, 0.25f}, 0.1f);
    const int index = group.GetLODGroupIndex();
    const struct {
        float r, lower, higher;
    } cases[] = {{1.8f, 0.4f, 0.6f}, {1.50001f, 0.999f, 0.0f}};
    // At r = 1.8 the lower level has (2 - 1.8) / 0.5 = 0.4 left and the next one gets 0.6. At
    // 1.50001, just inside the band, the fade is almost 1 and is capped at 0.999.
    for (const auto& c : cases) {
        const uint8_t* masks = GetLODManager().ComputeLODMasks(CameraAtProjectedDistance(c.r));
        EXPECT_EQ(3, masks[index]) << c.r;
        EXPECT_NEAR(c.lower, GetLODManager().GetLODFade(index, 1), 1e-3f) << c.r;
        EXPECT_NEAR(c.higher, GetLODManager().GetLODFade(index, 2), 1e-3f) << c.r;
        // Mask 3 is a renderer in both levels. It is drawn throughout, so it does not fade.
        EXPECT_FLOAT_EQ(0.999f, GetLODManager().GetLODFade(index, 3)) << c.r;
    }
}

TEST_F(LODManagerTest, OrthographicCamerasUseTheirSize) {
    LODGroup& group = MakeGroup({0.5f, 0.25f});
    SceneCullingParameters parameters;
    parameters.orthographic = true;
    // An orthographic view uses twice its size in place of the projected distance, so the camera
    // position can stay at its default.
    parameters.orthographicSize = 0.75f;  // k = 1.5: level 0 (distance 2)
    EXPECT_EQ(1, GetLODManager().ComputeLODMasks(parameters)[group.GetLODGroupIndex()]);
    parameters.orthographicSize = 1.5f;  // k = 3: level 1 (distance 4)
    EXPECT_EQ(2, GetLODManager().ComputeLODMasks(parameters)[group.GetLODGroupIndex()]);
}

TEST_F(LODManagerTest, RemovingAGroupMovesTheLastOneIntoItsIndex) {
    LODGroup& first = MakeGroup({0.5f});
    LODGroup& middle = MakeGroup({0.25f});
    LODGroup& last = MakeGroup({0.125f});
    const int middleIndex = middle.GetLODGroupIndex();
    // Counted relative to the state before removal, so entries other than these three groups do
    // not matter.
    const size_t count = GetLODManager().GetGroupCount();
    middle.Unregister();
    EXPECT_EQ(-1, middle.GetLODGroupIndex());
    EXPECT_EQ(middleIndex, last.GetLODGroupIndex());
    EXPECT_EQ(&last, GetLODManager().GetData(middleIndex).group);
    // 1 / 0.125 = 8 belongs to the last group, so its data has moved along with its index.
    EXPECT_FLOAT_EQ(8.0f, GetLODManager().GetData(middleIndex).distances[0]);
    EXPECT_EQ(count - 1, GetLODManager().GetGroupCount());
    EXPECT_EQ(middleIndex - 1, first.GetLODGroupIndex());
}
