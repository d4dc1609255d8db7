/*
 * Covers the state a LineRenderer keeps without drawing it: its defaults, its list of positions,
 * when it belongs in the scene, and its bounds in world and local space. Each test gets a fresh
 * object with a Transform and a LineRenderer, while the class and message setup runs once for the
 * whole program.
 */
#include "Runtime/Filters/Misc/LineRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferNameConversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LineRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is static because a new fixture object is built for each test, while this setup
        // has to run a single time and before the first CreateGameObject.
        static bool started = false;
        if (!started) {
            started = true;
            StartObjectModel();
            Object::InitializeAllClasses();
            InitializeMessageHandlers();
        }
        gameObject = CreateGameObject("Line", "Transform", "LineRenderer", nullptr);
        line = static_cast<LineRenderer*>(gameObject->FindComponentDerivedFrom(LineRenderer::GetClassIDStatic()));
    }
    void TearDown() override { DestroyGameObjectHierarchy(*gameObject); }

    GameObject* gameObject = nullptr;
    LineRenderer* line = nullptr;
};

TEST_F(LineRendererTest, ResetGivesAWhiteWorldSpaceSegment) {
    ASSERT_EQ(2, line->GetVertexCount());
    EXPECT_EQ(Vector3f(0, 0, 0), line->GetPosition(0));
    EXPECT_EQ(Vector3f(0, 0, 1), line->GetPosition(1));
    EXPECT_TRUE(line->GetUseWorldSpace());
    EXPECT_EQ(ColorRGBAByte(255, 255, 255, 255), line->GetParameters().m_StartColor);
    EXPECT_EQ(ColorRGBAByte(255, 255, 255, 255), line->GetParameters().m_EndColor);
    EXPECT_EQ(1.0f, line->GetParameters().startWidth);
}

// Shrinking to one position drops the second for good: growing again yields the origin and not the
// earlier (0, 0, 1).
TEST_F(LineRendererTest, VisibleFromTwoPositions) {
    line->SetVertexCount(1);
    EXPECT_FALSE(line->ShouldBeInScene());
    line->SetVertexCount(2);
    EXPECT_TRUE(line->ShouldBeInScene());
    EXPECT_EQ(Vector3f(0, 0, 0), line->GetPosition(1));
}

// Index 2 equals the count and is the first one past the end. Each index gets its own recorder, so
// exactly one report is required per call, and the stored positions keep their defaults.
TEST_F(LineRendererTest, PositionsOutsideTheLineAreReportedAndIgnored) {
    for (int index : {-1, 2, 100}) {
        ReportRecorder reports;
        line->SetPosition(index, Vector3f(5, 5, 5));
        ASSERT_EQ(1u, reports.messages().size()) << index;
        EXPECT_EQ("LineRenderer.SetPosition index out of bounds!", reports.messages()[0]);
    }
    EXPECT_EQ(Vector3f(0, 0, 0), line->GetPosition(0));
    EXPECT_EQ(Vector3f(0, 0, 1), line->GetPosition(1));
}

// The refused call changes nothing, so the line keeps its two positions and stays in the scene.
TEST_F(LineRendererTest, ANegativeVertexCountIsRefused) {
    ReportRecorder reports;
    line->SetVertexCount(-1);
    EXPECT_EQ(1u, reports.messages().size());
    EXPECT_EQ(2, line->GetVertexCount());
    EXPECT_TRUE(line->ShouldBeInScene());
}

// The points have their centre at (0, 1, 0) and the object stands at x = 10. World space points
// stay put in the world and lie at x = -10 seen from the object; local points move with it, to x =
// 10 in the world.
TEST_F(LineRendererTest, BoundsFollowTheSpaceOfThePoints) {
    Transform& transform =
        *static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    transform.SetPosition(Vector3f(10, 0, 0));
    line->SetVertexCount(2);
    line->SetPosition(0, Vector3f(-1, 0, 0));
    line->SetPosition(1, Vector3f(1, 2, 0));
    line->SetWidth(5.0f, 5.0f);
    const struct {
        bool worldSpace;
        Vector3f worldCenter;
        Vector3f localCenter;
    } cases[] = {
        {true, Vector3f(0, 1, 0), Vector3f(-10, 1, 0)},
        {false, Vector3f(10, 1, 0), Vector3f(0, 1, 0)},
    };
    for (const auto& c : cases) {
        // The cull data is fetched after each switch of the flag, so the box has to follow the new
        // space without any position being set again.
        line->SetUseWorldSpace(c.worldSpace);
        const TransformInfo& info = line->GetCullData();
        EXPECT_EQ(c.worldCenter, info.worldAABB.GetCenter()) << c.worldSpace;
        EXPECT_EQ(c.localCenter, info.localAABB.GetCenter()) << c.worldSpace;
        // The width does not widen the box.
        EXPECT_EQ(Vector3f(1, 1, 0), info.worldAABB.GetExtent()) << c.worldSpace;
    }
}

// Files that store the flag under the older name load only while this conversion is registered, so
// dropping it would lose their value.
TEST_F(LineRendererTest, OlderFilesNameTheSpaceFlagWorldSpace) {
    const std::vector<std::string> names = TransferNameConversions::OldNamesOf("LineRenderer", "m_UseWorldSpace");
    EXPECT_EQ(std::vector<std::string>{"m_WorldSpace"}, names);
}
