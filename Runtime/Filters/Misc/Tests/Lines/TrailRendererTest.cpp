/*
 * Drives a TrailRenderer through hand-set times and positions and checks which points it keeps,
 * when it is visible and when it destroys its object. The trail reads time from a TimeManager and
 * has its object destroyed through a DelayedCallManager, both placed in the manager context by the
 * fixture. A frame sets the time, then moves the object, then refreshes the trail, so the new
 * point gets that frame's time and place. Index 0 is the newest point.
 */
#include "Runtime/Filters/Misc/TrailRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <gtest/gtest.h>

class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool started = false;
        if (!started) {
            started = true;
            StartObjectModel();
            Object::InitializeAllClasses();
            InitializeMessageHandlers();
        }
        time = CreateObjectAtRuntime<TimeManager>(4);
        SetManagerInContext(kTimeManager, time);
        calls = CreateObjectAtRuntime<DelayedCallManager>(4);
        SetManagerInContext(kDelayedCallManager, calls);
        gameObject = CreateGameObject("Trail", "Transform", "TrailRenderer", nullptr);
        objectID = gameObject->GetInstanceID();
        trail = static_cast<TrailRenderer*>(gameObject->FindComponentDerivedFrom(TrailRenderer::GetClassIDStatic()));
        transform = static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        time->SetTime(1.0);
    }
    // An autodestruct test may already have destroyed the object, which leaves gameObject
    // dangling. The stored ID is therefore looked up before the pointer is used. The managers
    // leave the context before they are deleted, so the context never holds a dead pointer.
    void TearDown() override {
        if (Object::LookupObjectById(objectID) != nullptr) DestroyGameObjectHierarchy(*gameObject);
        SetManagerInContext(kDelayedCallManager, nullptr);
        SetManagerInContext(kTimeManager, nullptr);
        DeleteObjectNow(calls);
        DeleteObjectNow(time);
    }
    // One frame: the object moves (or not), then the trail's update runs.
    void Frame(double now, const Vector3f* moveTo) {
        time->SetTime(now);
        if (moveTo != nullptr) transform->SetPosition(*moveTo);
        trail->RefreshSceneRegistration();
    }
    void MoveTo(double now, const Vector3f& position) { Frame(now, &position); }
    // More than a query: it runs the pending delayed calls first, because a requested destruction
    // only takes effect there.
    bool ObjectExists() {
        calls->Update(4);
        calls->Update(2);
        return Object::LookupObjectById(objectID) != nullptr;
    }

    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    GameObject* gameObject = nullptr;
    InstanceID objectID = 0;
    TrailRenderer* trail = nullptr;
    Transform* transform = nullptr;
};

TEST_F(TrailRendererTest, ResetFadesToATransparentTail) {
    EXPECT_EQ(5.0f, trail->GetTime());
    EXPECT_FLOAT_EQ(0.1f, trail->GetMinVertexDistance());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ColorRGBAByte(255, 255, 255, 255), trail->GetColor(i));
    EXPECT_EQ(ColorRGBAByte(255, 255, 255, 0), trail->GetColor(4));
    EXPECT_FALSE(trail->GetAutodestruct());
}

// The distance has to exceed the minimum: 0.5 adds nothing, 0.51 does. It is measured from the
// last stored point, not from the last position of the object.
TEST_F(TrailRendererTest, APointIsAddedOnlyBeyondTheMinimumDistance) {
    trail->SetMinVertexDistance(0.5f);
    MoveTo(1.0, Vector3f(0, 0, 0));
    ASSERT_EQ(1, trail->GetPointCount());
    MoveTo(1.1, Vector3f(0.5f, 0, 0));
    EXPECT_EQ(1, trail->GetPointCount());
    MoveTo(1.2, Vector3f(0.51f, 0, 0));
    ASSERT_EQ(2, trail->GetPointCount());
    EXPECT_EQ(Vector3f(0.51f, 0, 0), trail->GetPoint(0));
    EXPECT_EQ(Vector3f(0, 0, 0), trail->GetPoint(1));
}

TEST_F(TrailRendererTest, AStillObjectAddsNoPoints) {
    MoveTo(1.0, Vector3f(0, 0, 0));
    Frame(1.1, nullptr);
    Frame(1.2, nullptr);
    EXPECT_EQ(1, trail->GetPointCount());
}

// A point expires once its age is greater than the trail time. In its own frame the age is 0,
// which is not greater than 0, so it lives until the next frame.
TEST_F(TrailRendererTest, WithNoLifetimePointsExpireInTheNextFrame) {
    trail->SetTime(0.0f);
    MoveTo(1.0, Vector3f(0, 0, 0));
    EXPECT_EQ(1, trail->GetPointCount());
    Frame(1.05, nullptr);
    EXPECT_EQ(0, trail->GetPointCount());
}

TEST_F(TrailRendererTest, PointsLiveForTheTrailTime) {
    trail->SetTime(1.0f);
    MoveTo(1.0, Vector3f(0, 0, 0));
    MoveTo(1.5, Vector3f(1, 0, 0));
    // At 2.0 the first point is exactly 1.0 old and stays. At 2.25 it is 1.25 old and goes, while
    // the second, 0.75 old, remains.
    Frame(2.0, nullptr);
    EXPECT_EQ(2, trail->GetPointCount());
    Frame(2.25, nullptr);
    ASSERT_EQ(1, trail->GetPointCount());
    EXPECT_EQ(Vector3f(1, 0, 0), trail->GetPoint(0));
}

// Two points are not enough for the scene. The box spans (0, 0, 0) to (2, 4, 0), so centre and
// half extent are both (1, 2, 0); no width is added while nothing has been drawn.
TEST_F(TrailRendererTest, VisibleFromThreePointsAndGrowingBounds) {
    MoveTo(1.0, Vector3f(0, 0, 0));
    MoveTo(1.1, Vector3f(1, 0, 0));
    EXPECT_FALSE(trail->ShouldBeInScene());
    MoveTo(1.2, Vector3f(2, 4, 0));
    EXPECT_TRUE(trail->ShouldBeInScene());
    EXPECT_EQ(Vector3f(1, 2, 0), trail->GetTrailBounds().GetCenter());
    EXPECT_EQ(Vector3f(1, 2, 0), trail->GetTrailBounds().GetExtent());
}

TEST_F(TrailRendererTest, ManyPointsKeepTheirOrder) {
    // A long trail time keeps the first points from expiring, so that all 40 are there to compare.
    trail->SetTime(100.0f);
    for (int i = 0; i < 40; ++i) MoveTo(1.0 + i * 0.01, Vector3f(static_cast<float>(i), 0, 0));
    ASSERT_EQ(40, trail->GetPointCount());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(static_cast<float>(39 - i), trail->GetPoint(i).x) << i;
}

// Two points never make the trail visible, so autodestruct stays on without being armed. Running
// empty then leaves the object alone, which protects objects that have not yet moved far enough to
// show a trail.
TEST_F(TrailRendererTest, AutodestructWaitsForAVisibleTrail) {
    trail->SetAutodestruct(true);
    trail->SetTime(0.5f);
    MoveTo(1.0, Vector3f(0, 0, 0));
    MoveTo(1.1, Vector3f(1, 0, 0));
    Frame(2.0, nullptr);
    EXPECT_EQ(0, trail->GetPointCount());
    EXPECT_EQ(TrailRenderer::kAutodestructOn, trail->GetAutodestructState());
    EXPECT_TRUE(ObjectExists());
}

TEST_F(TrailRendererTest, AutodestructDestroysTheObjectOnceTheTrailRunsOut) {
    trail->SetAutodestruct(true);
    trail->SetTime(0.5f);
    MoveTo(1.0, Vector3f(0, 0, 0));
    MoveTo(1.1, Vector3f(1, 0, 0));
    MoveTo(1.2, Vector3f(2, 0, 0));
    EXPECT_EQ(TrailRenderer::kAutodestructArmed, trail->GetAutodestructState());
    EXPECT_TRUE(ObjectExists());
    Frame(1.55, nullptr);
    EXPECT_EQ(2, trail->GetPointCount());
    EXPECT_FALSE(ObjectExists());
}

// Goes through the shared refresh and not the fixture's Frame. Each position is 1 unit from the
// last, beyond the minimum distance, so one point per refresh is expected. The trail has to be in
// the list before the first refresh, which the opening assertion requires.
TEST_F(TrailRendererTest, EachRefreshOfChangedRenderersUpdatesTheTrailOnce) {
    ASSERT_TRUE(trail->IsInChangedList());
    const float xs[] = {1.0f, 2.0f, 3.0f};
    for (int frame = 0; frame < 3; ++frame) {
        time->SetTime(1.0 + frame * 0.1);
        transform->SetPosition(Vector3f(xs[frame], 0, 0));
        Renderer::RefreshChangedRenderers();
        EXPECT_EQ(frame + 1, trail->GetPointCount());
        // Listed again for the next frame's refresh.
        EXPECT_TRUE(trail->IsInChangedList());
    }
    EXPECT_TRUE(trail->ShouldBeInScene());
}
