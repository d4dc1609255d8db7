/*
 * Drives the Bullet-backed scene through the public physics interface and compares what comes out
 * with numbers worked out by hand. A typical test places boxes or spheres with the fixture's
 * helpers, steps the scene, and then reads poses, velocities, query hits or recorded reports.
 * Rules, forces and kinematic targets have to be set before the step that should use them, since
 * their effect is read after it. A few tests cast down to the Bullet classes to look at contact
 * manifolds, the order of the world's objects or the combined materials, which the public
 * interface does not show. The default step is a sixtieth of a second, and many of the expected
 * step counts and distances rest on that.
 */
#include "External/physicskit/Tests/KitTestScene.h"
#include "External/physicskit/Bullet/BulletScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Adds what the solver tests share: a way to start again in a new scene, and a stack that is hard
// to solve. Replacing the scene takes its actors with it, so actor pointers from before the call
// must not be used afterwards.
class BulletSceneTest : public KitTestScene {
protected:
    static constexpr int kStackLevels = 8;

    // A new scene under gravity, on the variable time step, with a ground box of the half width.
    void FreshSceneOnGround(NxReal halfWidth) {
        NxSceneDesc desc;
        desc.gravity = NxVec3(0, -9.81f, 0);
        desc.timeStepMethod = NX_TIMESTEP_VARIABLE;
        // The old scene is released before the fixture's pointer is overwritten; the other way
        // round its address would be lost.
        sdk->releaseScene(*scene);
        scene = sdk->createScene(desc);
        // Centred half a unit down with a half height of 0.5, the ground has its top at y = 0, so
        // a unit box centred at 0.5 stands exactly on it. The final 0 makes the box static.
        Box(NxVec3(0, -0.5f, 0), NxVec3(halfWidth, 0.5f, 5), 0);
    }

    // A stack of unit boxes at x with a heavy top, bottom first, each level at its solver
    // iteration count (the last one's for the levels past the list).
    std::vector<NxActor*> HeavyTopStack(NxReal x, const std::vector<NxU32>& counts) {
        std::vector<NxActor*> levels;
        for (int level = 0; level < kStackLevels; ++level) {
            // Level n is centred at 0.5 + n, so neighbours touch without overlapping and the top
            // box sits at 7.5. It weighs 50 against 1 for the others, a ratio an iterative solver
            // needs many passes to carry.
            levels.push_back(Box(NxVec3(x, 0.5f + level * 1.0f, 0), NxVec3(0.5f, 0.5f, 0.5f),
                                 level == kStackLevels - 1 ? 50.0f : 1.0f));
            // With {30, 4} level 0 gets 30 and levels 1 to 7 get 4. The list must not be empty:
            // size() - 1 would wrap round and the index would run past the end.
            levels.back()->setSolverIterationCount(counts[std::min<size_t>(level, counts.size() - 1)]);
        }
        return levels;
    }
};

// Keeps the status of every call in order, but the shapes of the latest call alone. The scene
// holds a pointer to the recorder, so it has to live for as long as the scene is stepped with it.
struct TriggerRecorder : NxUserTriggerReport {
    void onTrigger(NxShape& trigger, NxShape& other, NxTriggerFlag status) override {
        events.push_back(status);
        lastTrigger = &trigger;
        lastOther = &other;
    }
    std::vector<int> events;
    NxShape* lastTrigger = nullptr;
    NxShape* lastOther = nullptr;
};

// Collects the event flags of all notifications, while the force, shapes, actors and point count
// describe just the last one. With several reported pairs in a step, those fields belong to the
// pair that came last.
struct ContactRecorder : NxUserContactReport {
    void onContactNotify(NxContactPair& pair, NxU32 events) override {
        // The parameter hides the member of the same name, hence the explicit this.
        this->events.push_back(events);
        normalForce = pair.sumNormalForce;
        NxContactStreamIterator it(pair.stream);
        // Reset for each notification, so the count is that of one pair in one step and not a
        // running total.
        points = 0;
        // The stream is read as pairs, then patches, then points, and each level has to be
        // advanced before its data is asked for. The shapes and the normal kept are those of the
        // last pair and patch walked.
        while (it.goNextPair()) {
            shapes[0] = it.getShape(0);
            shapes[1] = it.getShape(1);
            while (it.goNextPatch()) {
                patchNormal = it.getPatchNormal();
                while (it.goNextPoint()) ++points;
            }
        }
        actors[0] = pair.actors[0];
        actors[1] = pair.actors[1];
    }
    std::vector<NxU32> events;
    NxVec3 normalForce, patchNormal;
    NxShape* shapes[2] = {};
    NxActor* actors[2] = {};
    int points = 0;
};

TEST_F(BulletSceneTest, ADroppedBoxComesToRestOnAStaticBoxAndSleeps) {
    Box(NxVec3(0, -0.5f, 0), NxVec3(5, 0.5f, 5), 0);
    NxActor* box = Box(NxVec3(0, 2, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    ASSERT_TRUE(box && box->isDynamic());
    bool slept = false;
    // Allows up to ten seconds but stops at the first step that finds the box asleep, so the pose
    // below is the one it fell asleep in.
    for (int i = 0; i < 600 && !slept; ++i) {
        Step();
        slept = box->isSleeping();
    }
    EXPECT_TRUE(slept);
    // The ground's top is at 0 and the box's half height is 0.5, so resting on the surface puts
    // its centre at 0.5.
    EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.05f);
    EXPECT_NEAR(box->getGlobalPosition().x, 0.0f, 0.05f);
    EXPECT_TRUE(output.errors.empty());
}

TEST_F(BulletSceneTest, RestitutionOneBouncesBackNearTheDropHeightAndZeroStays) {
    // The floor has a bounce of 0. The maximum mode outranks the floor's and makes the pair's
    // bounce 1; under averaging it would be 0.5 and the ball would come back far lower.
    NxMaterialIndex bouncy = Material(0.5f, 1, NX_CM_MAX);
    NxMaterialIndex dead = Material(0.5f, 0);
    Box(NxVec3(0, -0.5f, 0), NxVec3(20, 0.5f, 20), 0, 0, dead);
    NxActor* high = Sphere(NxVec3(0, 3, 0), 0.5f, 1, bouncy);
    NxActor* flat = Sphere(NxVec3(5, 3, 0), 0.5f, 1, dead);
    NxReal bouncePeak = -1, flatRise = 0;
    bool rising = false;
    for (int i = 0; i < 150; ++i) {
        Step();
        // The ball starts at the height it should return to, so a peak taken from the beginning
        // would pass without any bounce. Recording waits until the ball is clearly moving up.
        if (high->getLinearVelocity().y > 0.5f) rising = true;
        if (rising) bouncePeak = std::max(bouncePeak, high->getGlobalPosition().y);
        // A drop from 3 to 0.5 takes about 0.71 seconds, or 43 steps, so by step 60 the dead ball
        // has landed. Its radius is taken off to leave the height above the floor.
        if (i > 60) flatRise = std::max(flatRise, flat->getGlobalPosition().y - 0.5f);
    }
    EXPECT_NEAR(bouncePeak, 3.0f, 0.35f);
    EXPECT_LT(flatRise, 0.05f);
}

// The balls have a bounce of 1 and the floor 0, so maximum gives 1, minimum and multiply give 0,
// and average gives 0.5.
TEST_F(BulletSceneTest, CombineModesPickTheBounceOfTheirName) {
    struct Case {
        NxCombineMode mode;
        bool bounces;
    } cases[] = {{NX_CM_MAX, true}, {NX_CM_MIN, false}, {NX_CM_MULTIPLY, false}, {NX_CM_AVERAGE, true}};
    NxMaterialIndex floorMaterial = Material(0.5f, 0);
    Box(NxVec3(0, -0.5f, 0), NxVec3(50, 0.5f, 50), 0, 0, floorMaterial);
    std::vector<NxActor*> balls;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Four units between balls of radius 0.5 keep them from touching, so each peak depends on
        // its own mode.
        balls.push_back(Sphere(NxVec3(NxReal(i) * 4, 3, 0), 0.5f, 1, Material(0.5f, 1, cases[i].mode)));
    }
    // The balls land after about 43 steps; the peaks after that tell the bounce.
    std::vector<NxReal> peaks(balls.size(), 0);
    for (int step = 0; step < 150; ++step) {
        Step();
        for (size_t i = 0; step > 50 && i < balls.size(); ++i) {
            peaks[i] = std::max(peaks[i], balls[i]->getGlobalPosition().y);
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].mode));
        // A bounce of 0.5 halves the speed and returns a quarter of the 2.5 unit drop: about 0.5 +
        // 0.625 = 1.125, above the limit of 0.8. A ball without bounce stays near 0.5.
        EXPECT_EQ(peaks[i] > 0.8f, cases[i].bounces) << peaks[i];
    }
    // Index 0 is maximum and index 3 is average. Both count as bouncing above, so this tells a
    // full bounce of about 3 from the averaged one of about 1.1.
    EXPECT_GT(peaks[0], peaks[3] + 0.5f);
}

TEST_F(BulletSceneTest, AClearedGroupFlagOrAnIgnoredPairLetsBodiesPass) {
    Box(NxVec3(0, -0.5f, 0), NxVec3(50, 0.5f, 50), 0, 3);
    NxActor* grouped = Box(NxVec3(0, 1, 0), NxVec3(0.5f, 0.5f, 0.5f), 1, 5);
    NxActor* ignored = Box(NxVec3(4, 1, 0), NxVec3(0.5f, 0.5f, 0.5f), 1, 0);
    NxActor* resting = Box(NxVec3(8, 1, 0), NxVec3(0.5f, 0.5f, 0.5f), 1, 0);
    // The boxes settle on the floor first, so the rules below have to break contacts that already
    // exist and not merely prevent new ones.
    Step(30);
    ASSERT_NEAR(grouped->getGlobalPosition().y, 0.5f, 0.05f);
    scene->setGroupCollisionFlag(3, 5, false);
    // Set as (3, 5) and read as (5, 3): the flag belongs to the pair of groups, whichever is named
    // first. The shape pair flag below is read in reverse for the same reason.
    EXPECT_FALSE(scene->getGroupCollisionFlag(5, 3));
    // The floor was created first, which puts it at index 0 of the scene's actors.
    NxActor* floor = scene->getActors()[0];
    scene->setShapePairFlags(*floor->getShapes()[0], *ignored->getShapes()[0], NX_IGNORE_PAIR);
    EXPECT_EQ(scene->getShapePairFlags(*ignored->getShapes()[0], *floor->getShapes()[0]), NxU32(NX_IGNORE_PAIR));
    // A body that had fallen asleep would stay in the air when its support went, so both are woken
    // to make the fall depend on the filter alone.
    grouped->wakeUp();
    ignored->wakeUp();
    Step(60);
    // One second of free fall is about 4.9 units, well past the limit of -1, while the untouched
    // box shows that the floor still holds others.
    EXPECT_LT(grouped->getGlobalPosition().y, -1.0f);
    EXPECT_LT(ignored->getGlobalPosition().y, -1.0f);
    EXPECT_NEAR(resting->getGlobalPosition().y, 0.5f, 0.05f);
}

// The filter keeps what it needs of each object between steps: a shape or body changed after
// its pairs were found meets the floor by its new rules.
TEST_F(BulletSceneTest, AShapeOrBodyChangedOnTheFloorIsFilteredByItsNewRules) {
    Box(NxVec3(0, -0.5f, 0), NxVec3(50, 0.5f, 50), 0, 3);
    // Cleared before anything is stepped and without effect at first, as the boxes start in group
    // 0. It matters once the first case moves its box into group 5.
    scene->setGroupCollisionFlag(3, 5, false);
    struct Case {
        const char* change;
        void (*apply)(NxActor&);
    } cases[] = {
        {"group the floor ignores", [](NxActor& box) { box.getShapes()[0]->setGroup(5); }},
        {"a trigger", [](NxActor& box) { box.getShapes()[0]->setFlag(NX_TRIGGER_ENABLE, true); }},
        {"shape collision off", [](NxActor& box) { box.getShapes()[0]->setFlag(NX_SF_DISABLE_COLLISION, true); }},
        {"actor collision off", [](NxActor& box) { box.raiseActorFlag(NX_AF_DISABLE_COLLISION); }},
    };
    std::vector<NxActor*> boxes;
    // One box more than there are cases: the extra one is the control that nothing is applied to.
    for (size_t i = 0; i <= std::size(cases); ++i) {
        boxes.push_back(Box(NxVec3(4.0f * i, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1));
    }
    Step(30);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each box must be resting on the floor before its change, or a later fall would say
        // nothing about an existing pair being filtered anew.
        ASSERT_NEAR(boxes[i]->getGlobalPosition().y, 0.5f, 0.05f) << cases[i].change;
        cases[i].apply(*boxes[i]);
        boxes[i]->wakeUp();
    }
    Step(60);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_LT(boxes[i]->getGlobalPosition().y, -1.0f) << cases[i].change;
    // The last box was left as it was.
    EXPECT_NEAR(boxes.back()->getGlobalPosition().y, 0.5f, 0.05f);
}

// A rule that allows a refused pair again makes the two meet where they lie, though neither
// moved: the broadphase would not look for them again by itself.
TEST_F(BulletSceneTest, ARuleThatAllowsARefusedPairAgainMakesItMeetWhereItLies) {
    // Both refusals, this one and the ignored pair below, are in place before the first step, so
    // the pairs are turned down when they are first found.
    scene->setGroupCollisionFlag(3, 5, false);
    Box(NxVec3(0, -0.5f, 0), NxVec3(50, 0.5f, 50), 0, 3);
    NxActor* grouped = Box(NxVec3(0, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1, 5);
    NxActor* ignored = Box(NxVec3(4, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1, 0);
    NxActor* floor = scene->getActors()[0];
    scene->setShapePairFlags(*floor->getShapes()[0], *ignored->getShapes()[0], NX_IGNORE_PAIR);
    // The boxes lie exactly on the floor's top while it is refused to them. Without gravity they
    // stay there; with it they would sink in during the five steps and no longer test a pair that
    // has not moved.
    scene->setGravity(NxVec3(0, 0, 0));
    Step(5);
    scene->setGroupCollisionFlag(3, 5, true);
    // A flag value of 0 takes the ignore mark off the pair again.
    scene->setShapePairFlags(*floor->getShapes()[0], *ignored->getShapes()[0], 0);
    scene->setGravity(NxVec3(0, -9.81f, 0));
    grouped->wakeUp();
    ignored->wakeUp();
    // A single step, so that the contact has to come from the pair being looked for again and not
    // from movement over time.
    Step();
    // Looks for a manifold of the body that holds contacts. It does not check the other side, but
    // the boxes stand four units apart, so the floor is the one thing within reach.
    auto touchesTheFloor = [&](NxActor* actor) {
        btDispatcher& dispatcher = *static_cast<BulletScene&>(*scene).World().getDispatcher();
        const btCollisionObject* body = static_cast<BulletActor*>(actor)->Body();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            // Bullet can keep a manifold for two bodies that are near without touching, so its
            // presence alone is not enough.
            if ((manifold->getBody0() == body || manifold->getBody1() == body) && manifold->getNumContacts() > 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(touchesTheFloor(grouped));
    EXPECT_TRUE(touchesTheFloor(ignored));
    Step(60);
    // A second later the contacts have to carry the weight as well, not just exist for one step.
    EXPECT_NEAR(grouped->getGlobalPosition().y, 0.5f, 0.05f);
    EXPECT_NEAR(ignored->getGlobalPosition().y, 0.5f, 0.05f);
}

TEST_F(BulletSceneTest, ATriggerReportsEnterStayEachStepAndLeave) {
    TriggerRecorder triggers;
    scene->setUserTriggerReport(&triggers);
    NxBoxShapeDesc zone;
    zone.dimensions = NxVec3(1, 1, 1);
    zone.shapeFlags |= NX_TRIGGER_ENABLE;
    // The final 0 makes the trigger's actor static, so the moving ball is what starts and ends the
    // overlap.
    NxActor* trigger = Actor(zone, NxVec3(0, 0, 0), 0);
    NxSphereShapeDesc ball;
    ball.radius = 0.25f;
    NxActorDesc actor;
    // The description holds pointers to the shape and the body, so both have to stay alive until
    // createActor has run.
    actor.shapes.push_back(&ball);
    actor.globalPose = At(NxVec3(-3, 0, 0));
    NxBodyDesc body;
    body.mass = 1;
    // Gravity would pull the ball out of the zone's level; without it the ball runs along y = 0
    // and in 120 steps goes from x = -3 to 3, clear of the zone on both sides.
    body.flags |= NX_BF_DISABLE_GRAVITY;
    body.linearVelocity = NxVec3(3, 0, 0);
    actor.body = &body;
    NxActor* mover = scene->createActor(actor);
    Step(120);

    auto first = std::find(triggers.events.begin(), triggers.events.end(), NX_TRIGGER_ENTER);
    ASSERT_NE(first, triggers.events.end());
    // Exactly one enter and one leave: a pair that was lost and found again inside the zone would
    // add more.
    EXPECT_EQ(std::count(triggers.events.begin(), triggers.events.end(), NX_TRIGGER_ENTER), 1);
    EXPECT_EQ(std::count(triggers.events.begin(), triggers.events.end(), NX_TRIGGER_LEAVE), 1);
    auto leave = std::find(triggers.events.begin(), triggers.events.end(), NX_TRIGGER_LEAVE);
    // Crossing 2.5 units at 3 units a second takes about 50 steps, each reported as a stay.
    EXPECT_TRUE(std::all_of(first + 1, leave, [](int e) { return e == NX_TRIGGER_STAY; }));
    // The overlap runs from x = -1.25 to 1.25, the zone's half width plus the radius. The margin
    // of 6 steps leaves room for where in a step the edges are crossed.
    EXPECT_NEAR(leave - first, 50, 6);
    EXPECT_EQ(triggers.lastTrigger, trigger->getShapes()[0]);
    EXPECT_EQ(triggers.lastOther, mover->getShapes()[0]);
    // A trigger pushes nothing.
    EXPECT_NEAR(mover->getLinearVelocity().x, 3.0f, 1e-3f);
}

TEST_F(BulletSceneTest, ARestingBoxReportsStartContinueAndEndWithANormalForceNearItsWeight) {
    ContactRecorder contacts;
    scene->setUserContactReport(&contacts);
    // The floor stays in actor group 0 and the box is moved to group 1 below, so their pair asks
    // for start, stay and end events.
    scene->setActorGroupPairFlags(0, 1, NX_NOTIFY_ALL);
    NxActor* floor = Box(NxVec3(0, -0.5f, 0), NxVec3(5, 0.5f, 5), 0);
    // Starts 0.02 above its resting height, so the touch begins while the scene is stepped and the
    // start event can be seen first.
    NxActor* box = Box(NxVec3(0, 0.52f, 0), NxVec3(0.5f, 0.5f, 0.5f), 2);
    box->setGroup(1);
    Step(20);
    ASSERT_GE(contacts.events.size(), 2u);
    EXPECT_EQ(contacts.events.front(), NxU32(NX_NOTIFY_ON_START_TOUCH));
    EXPECT_EQ(contacts.events.back(), NxU32(NX_NOTIFY_ON_TOUCH));
    // At rest the floor carries the weight: 2 * 9.81 = 19.62. The force is that of the last
    // report, after the landing has died down.
    EXPECT_NEAR(contacts.normalForce.magnitude(), 2 * 9.81f, 2.0f);
    EXPECT_GT(contacts.points, 0);
    EXPECT_EQ(contacts.actors[0], floor);
    EXPECT_LT(contacts.patchNormal.y, -0.9f);  // from shape 1 (the box) towards shape 0 (the floor)

    // Lifting the box far from the floor ends the touch with no contact left to describe, and the
    // end must still be reported at the next step.
    box->setGlobalPosition(NxVec3(0, 5, 0));
    Step();
    EXPECT_EQ(contacts.events.back(), NxU32(NX_NOTIFY_ON_END_TOUCH));
}

TEST_F(BulletSceneTest, AContactReportMarksAShapeReleasedBeforeTheFetch) {
    ContactRecorder contacts;
    scene->setUserContactReport(&contacts);
    scene->setActorGroupPairFlags(0, 0, NX_NOTIFY_ON_START_TOUCH);
    Box(NxVec3(0, -0.5f, 0), NxVec3(5, 0.5f, 5), 0);
    NxActor* box = Box(NxVec3(0, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    struct FlagReader : NxUserContactReport {
        void onContactNotify(NxContactPair& pair, NxU32) override {
            NxContactStreamIterator it(pair.stream);
            while (it.goNextPair()) {
                flags = it.getShapeFlags();
                shape1 = it.getShape(1);
            }
        }
        NxU32 flags = 0;
        // Starts as an address that is not null, so finding null afterwards proves that the
        // callback ran and got null from the iterator.
        NxShape* shape1 = reinterpret_cast<NxShape*>(1);
    } reader;
    scene->setUserContactReport(&reader);
    scene->simulate(1.0f / 60.0f);
    // The release falls between simulate and fetchResults, when the step's contacts are known but
    // the report has yet to reach the user. The report must then flag the shape as deleted instead
    // of handing out its pointer.
    box->releaseShape(*box->getShapes()[0]);
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    // The other bits are masked out, so the check does not depend on what else the iterator flags.
    EXPECT_EQ(reader.flags & NX_SPF_SHAPE1_DELETED, NxU32(NX_SPF_SHAPE1_DELETED));
    EXPECT_EQ(reader.shape1, nullptr);
}

TEST_F(BulletSceneTest, AFastSmallSphereWithASkeletonStaysOutOfAThinWall) {
    // Continuous collision needs both this parameter and a skeleton on the shape. The parameter
    // holds for all three balls, so the one without a skeleton shows that it is not enough by
    // itself.
    sdk->setParameter(NX_CONTINUOUS_CD, 1);
    scene->setGravity(NxVec3(0, 0, 0));
    Box(NxVec3(5, 0, 0), NxVec3(0.02f, 3, 3), 0);
    // An octahedron with its corners 0.05 from the centre, well inside the ball's radius of 0.1.
    // The 24 indices below make its eight faces.
    NxVec3 points[6] = {{0, -0.05f, 0}, {-0.05f, 0, 0}, {0, 0, -0.05f}, {0.05f, 0, 0}, {0, 0, 0.05f}, {0, 0.05f, 0}};
    NxU32 triangles[24] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    NxSimpleTriangleMesh skeletonMesh;
    skeletonMesh.numVertices = 6;
    skeletonMesh.numTriangles = 8;
    // The strides give the distance between vertices and between triangles in bytes: here tightly
    // packed vectors, and three 32-bit indices a face.
    skeletonMesh.pointStrideBytes = sizeof(NxVec3);
    skeletonMesh.triangleStrideBytes = 3 * sizeof(NxU32);
    skeletonMesh.points = points;
    skeletonMesh.triangles = triangles;
    NxCCDSkeleton* skeleton = sdk->createCCDSkeleton(skeletonMesh);
    ASSERT_NE(skeleton, nullptr);

    auto fire = [&](NxCCDSkeleton* withSkeleton, const NxVec3& from) {
        NxSphereShapeDesc ball;
        ball.radius = 0.1f;
        ball.ccdSkeleton = withSkeleton;
        NxActorDesc actor;
        actor.shapes.push_back(&ball);
        NxBodyDesc body;
        body.mass = 0.1f;
        // At 300 units a second the ball covers 5 units in a sixtieth of a second, against a wall
        // 0.04 thick, so testing positions at the ends of steps can miss the wall.
        body.linearVelocity = NxVec3(300, 0, 0);
        actor.body = &body;
        actor.globalPose = At(from);
        return scene->createActor(actor);
    };
    // The balls fly at heights 1, -1 and, further down, 2. They keep clear of each other, and all
    // lie within the walls' half height of 3.
    NxActor* guarded = fire(skeleton, NxVec3(0, 1, 0));
    NxActor* plain = fire(nullptr, NxVec3(0, -1, 0));
    // Fired from past the first wall towards a second: each substep's sweep starts where the
    // body was, not where it was made or where the world's origin is.
    Box(NxVec3(15, 0, 0), NxVec3(0.02f, 3, 3), 0);
    NxActor* beyond = fire(skeleton, NxVec3(8, 2, 0));
    // Ten steps at this speed would be 50 units, so a ball found short of its wall has been
    // stopped by it and is not still on its way.
    Step(10);
    EXPECT_LT(guarded->getGlobalPosition().x, 5.0f);
    EXPECT_GT(plain->getGlobalPosition().x, 5.0f);
    EXPECT_GT(beyond->getGlobalPosition().x, 8.0f);
    EXPECT_LT(beyond->getGlobalPosition().x, 15.0f);
}

// The world leaves sleeping bodies' bounds alone each step: a sleeping body moved by hand is
// found where it was put, by a ray and by a box dropped on it.
TEST_F(BulletSceneTest, ASleepingBodyPutElsewhereIsMetWhereItWasPut) {
    Box(NxVec3(0, -0.5f, 0), NxVec3(50, 0.5f, 50), 0);
    NxActor* sleeper = Box(NxVec3(0, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    sleeper->putToSleep();
    Step(5);
    sleeper->setGlobalPosition(NxVec3(10, 0.5f, 0));
    // Put to sleep again so that the queries and the dropped box meet a sleeping body even if the
    // move woke it. No step comes between the move and the ray, which must find the new place at
    // once.
    sleeper->putToSleep();
    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(10, 10, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit),
              sleeper->getShapes()[0]);
    NxActor* dropped = Box(NxVec3(10, 3, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    Step(120);
    // The sleeper's top is at 1, so a box resting on it is centred at 1.5. On the bare floor, with
    // the sleeper missed, it would end at 0.5.
    EXPECT_NEAR(dropped->getGlobalPosition().y, 1.5f, 0.05f);
    EXPECT_NEAR(sleeper->getGlobalPosition().x, 10, 0.05f);
}

TEST_F(BulletSceneTest, AKinematicMovePushesABox) {
    Box(NxVec3(0, -0.5f, 0), NxVec3(50, 0.5f, 50), 0);
    NxActor* pusher = Box(NxVec3(-2, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    pusher->raiseBodyFlag(NX_BF_KINEMATIC);
    NxActor* box = Box(NxVec3(0, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    for (int i = 1; i <= 60; ++i) {
        // The target is set anew before each step and advances 0.05, a speed of 3 units a second.
        // The last one is -2 + 60 * 0.05 = 1.
        pusher->moveGlobalPosition(NxVec3(-2 + i * 0.05f, 0.5f, 0));
        Step();
    }
    EXPECT_NEAR(pusher->getGlobalPosition().x, 1.0f, 1e-3f);
    // The pusher's leading face ends at x = 1.5, so a box centred beyond that cannot have been
    // passed through or left behind.
    EXPECT_GT(box->getGlobalPosition().x, 1.5f);
}

TEST_F(BulletSceneTest, FrozenRotationsHoldUnderATorque) {
    scene->setGravity(NxVec3(0, 0, 0));
    NxActor* frozen = Box(NxVec3(0, 0, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    NxActor* free = Box(NxVec3(3, 0, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    frozen->raiseBodyFlag(NX_BF_FROZEN_ROT);
    // Both bodies get the same twist, so the free one proves that it was enough to turn a body
    // that is not frozen.
    for (NxActor* actor : {frozen, free}) actor->addTorque(NxVec3(3, 5, 7), NX_IMPULSE);
    Step(30);
    NxQuat q = frozen->getGlobalOrientationQuat();
    // w is the cosine of half the angle turned, so 1 means no turn. The absolute value is taken
    // because a quaternion and its negative are the same rotation; below 0.99 means a turn of more
    // than about 16 degrees.
    EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5f);
    EXPECT_LT(std::fabs(free->getGlobalOrientationQuat().w), 0.99f);
}

TEST_F(BulletSceneTest, ForcesByModeChangeTheVelocityAsTheirModeSays) {
    scene->setGravity(NxVec3(0, 0, 0));
    struct Case {
        NxForceMode mode;
        // Force gives 4 * 0.5 / 2 = 1, impulse 4 / 2 = 2, velocity change 4, and acceleration 4 *
        // 0.5 = 2. The smooth modes must end at the same speeds as their plain ones.
        NxReal expected;  // x velocity of a 2 kg body after one 0.5 s step of (4, 0, 0)
    } cases[] = {{NX_FORCE, 1}, {NX_IMPULSE, 2}, {NX_VELOCITY_CHANGE, 4}, {NX_SMOOTH_IMPULSE, 2},
                 {NX_SMOOTH_VELOCITY_CHANGE, 4}, {NX_ACCELERATION, 2}};
    for (const Case& c : cases) {
        // The mode's number spreads the bodies along y, five units apart or more, so earlier ones
        // still in the scene do not touch the new one.
        NxActor* body = Box(NxVec3(0, NxReal(c.mode) * 5, 0), NxVec3(0.5f, 0.5f, 0.5f), 2);
        body->addForce(NxVec3(4, 0, 0), c.mode);
        Step(1, 0.5f);
        EXPECT_NEAR(body->getLinearVelocity().x, c.expected, 1e-3f) << "mode " << c.mode;
    }
}

// Smooth forces and kinematic targets wait for the next step; an actor released before it is
// no longer waited for, and the others' still arrive.
TEST_F(BulletSceneTest, WorkWaitingForTheNextStepLeavesWithItsActor) {
    scene->setGravity(NxVec3(0, 0, 0));
    NxActor* pushed = Box(NxVec3(0, 0, 0), NxVec3(0.5f, 0.5f, 0.5f), 2);
    NxActor* released = Box(NxVec3(0, 5, 0), NxVec3(0.5f, 0.5f, 0.5f), 2);
    NxActor* mover = Box(NxVec3(0, 10, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    mover->raiseBodyFlag(NX_BF_KINEMATIC);
    // Queued first and then released, so its entry has to be taken out from in front of the ones
    // that must still arrive.
    released->addForce(NxVec3(4, 0, 0), NX_SMOOTH_IMPULSE);
    pushed->addForce(NxVec3(4, 0, 0), NX_SMOOTH_IMPULSE);
    pushed->addForce(NxVec3(4, 0, 0), NX_SMOOTH_IMPULSE);
    mover->moveGlobalPosition(NxVec3(1, 10, 0));
    scene->releaseActor(*released);
    Step(1, 0.5f);
    // Two impulses of 4 on a mass of 2 add up to a speed of 4. If the second replaced the first,
    // it would be 2.
    EXPECT_NEAR(pushed->getLinearVelocity().x, 4, 1e-3f);
    EXPECT_NEAR(mover->getGlobalPosition().x, 1, 1e-5f);
    // Spent: the next step adds nothing.
    Step(1, 0.5f);
    EXPECT_NEAR(pushed->getLinearVelocity().x, 4, 1e-3f);
}

// Bullet moves a body by its centre of mass; the actor's pose stays where it was put, whether
// that centre sits at its origin or off it and turned.
TEST_F(BulletSceneTest, AnActorsPoseIsItsOwnWhereverItsMassSits) {
    scene->setGravity(NxVec3(0, 0, 0));
    NxMat34 placed;
    // The quaternion's w comes last: this is a turn of 45 degrees about y, and the mass frame
    // below turns 45 degrees about x.
    placed.M = NxMat33::fromQuat(NxQuat(0, 0.38268343f, 0, 0.92387953f));
    placed.t = NxVec3(2, 3, 4);
    NxMat34 offset;
    offset.M = NxMat33::fromQuat(NxQuat(0.38268343f, 0, 0, 0.92387953f));
    offset.t = NxVec3(1, 0, 0);
    for (const NxMat34& massPose : {NxMat34(), offset}) {
        // Moves each case ten units along, so the second box does not stand in the first.
        placed.t.x += 10;
        NxActor* box = Box(NxVec3(0, 0, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
        // The mass frame is set before the pose, so placing the actor has to allow for a centre
        // that is already off its origin.
        box->setCMassOffsetLocalPose(massPose);
        box->setGlobalPose(placed);
        // The step sends the pose through Bullet's centre of mass transform and back, where a
        // wrong conversion would show as a shift or a turn.
        Step();
        const NxMat34 pose = box->getGlobalPose();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(pose.t[axis], placed.t[axis], 1e-5f) << axis;
            for (int column = 0; column < 3; ++column) EXPECT_NEAR(pose.M.m[axis][column], placed.M.m[axis][column], 1e-5f);
        }
        // The centre's world position is the actor's pose applied to the local offset, and it must
        // agree with the pose read back.
        EXPECT_NEAR((box->getCMassGlobalPosition() - placed * massPose.t).magnitude(), 0, 1e-5f);
    }
}

TEST_F(BulletSceneTest, MassFromShapesFollowsDensityOrTheTotalMassAndSkipsTriggers) {
    NxBoxShapeDesc solid;
    solid.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    solid.localPose.t = NxVec3(1, 0, 0);
    NxSphereShapeDesc sensor;
    // A solid sphere of radius 3 has a volume of about 113 against the box's 1, and it sits at the
    // actor's origin. Counting it would swamp the mass and pull the centre away from x = 1.
    sensor.radius = 3;
    sensor.shapeFlags |= NX_TRIGGER_ENABLE;
    NxActorDesc desc;
    desc.shapes = {&solid, &sensor};
    NxBodyDesc body;
    body.mass = 1;
    desc.body = &body;
    NxActor* actor = scene->createActor(desc);
    // The first argument is a density and the second a total mass, with 0 for the one not used.
    // The box's volume is 1, so density 3 gives mass 3.
    ASSERT_TRUE(actor->updateMassFromShapes(3, 0));
    EXPECT_NEAR(actor->getMass(), 3.0f, 1e-4f);
    EXPECT_NEAR(actor->getCMassLocalPosition().x, 1.0f, 1e-4f);
    ASSERT_TRUE(actor->updateMassFromShapes(0, 6));
    EXPECT_NEAR(actor->getMass(), 6.0f, 1e-4f);
    EXPECT_NEAR(actor->getMassSpaceInertiaTensor().x, 6.0f / 6.0f, 1e-3f);  // m (a^2 + a^2) / 12 with a = 1
}

TEST_F(BulletSceneTest, BodyStateCarriesIntoAnotherScene) {
    NxActor* body = Box(NxVec3(0, 10, 0), NxVec3(0.5f, 0.5f, 0.5f), 3);
    body->setLinearVelocity(NxVec3(1, 2, 3));
    body->setAngularVelocity(NxVec3(0.5f, 0, 0));
    body->raiseBodyFlag(NX_BF_FROZEN_POS_Z);
    NxBodyDesc saved;
    // Saves the body's state and no shapes. The pose is not part of it either and is copied
    // separately below.
    ASSERT_TRUE(body->saveBodyToDesc(saved));
    NxActorDesc moved;
    moved.body = &saved;
    moved.globalPose = body->getGlobalPose();
    NxSceneDesc otherDesc;
    NxScene* other = sdk->createScene(otherDesc);
    NxActor* copy = other->createActor(moved);
    ASSERT_NE(copy, nullptr);
    // The values are handed over and not computed again, so they are compared exactly. With no
    // shapes to weigh, the mass has to come from the saved body.
    EXPECT_EQ(copy->getMass(), 3.0f);
    EXPECT_EQ(copy->getLinearVelocity(), NxVec3(1, 2, 3));
    EXPECT_EQ(copy->getAngularVelocity(), NxVec3(0.5f, 0, 0));
    EXPECT_TRUE(copy->readBodyFlag(NX_BF_FROZEN_POS_Z));
    EXPECT_EQ(copy->getNbShapes(), 0u);
}

TEST_F(BulletSceneTest, AZeroStepMakesATeleportVisibleToQueriesWithoutMovingAnything) {
    NxActor* box = Box(NxVec3(0, 5, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    box->setGlobalPosition(NxVec3(10, 0, 0));
    // A step of no length has to bring the moved box to the queries while gravity adds no speed,
    // which the exact comparisons below depend on.
    scene->simulate(0);
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(10, 10, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit),
              box->getShapes()[0]);
    // The ray starts at y = 10 and the box's top is at 0.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_EQ(box->getGlobalPosition(), NxVec3(10, 0, 0));
    EXPECT_EQ(box->getLinearVelocity(), NxVec3(0, 0, 0));
}

TEST_F(BulletSceneTest, RaysHonourTheGroupMaskTheShapeTypeAndTheRaycastFlag) {
    NxActor* near = Box(NxVec3(0, 0, 2), NxVec3(0.5f, 0.5f, 0.5f), 0, 4);
    NxActor* far = Box(NxVec3(0, 0, 6), NxVec3(0.5f, 0.5f, 0.5f), 1, 2);
    NxRay ray(NxVec3(0, 0, 0), NxVec3(0, 0, 1));
    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), near->getShapes()[0]);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    // The mask has one bit for each shape group: bit 2 lets the far box through and hides the near
    // one, which is in group 4.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 1u << 2), far->getShapes()[0]);
    // The near box is static, so asking for dynamic shapes makes the ray pass it.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_DYNAMIC_SHAPES, hit), far->getShapes()[0]);
    // The nearest face is 1.5 away, beyond the length limit of 1, so nothing is hit.
    EXPECT_FALSE(scene->raycastAnyShape(ray, NX_ALL_SHAPES, 0xFFFFFFFF, 1.0f));
    near->getShapes()[0]->setFlag(NX_SF_DISABLE_RAYCASTING, true);
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), far->getShapes()[0]);

    struct Collect : NxUserRaycastReport {
        bool onHit(const NxRaycastHit& h) override {
            distances.push_back(h.distance);
            // Returning true asks for further hits; with false the query would end at the first.
            return true;
        }
        std::vector<NxReal> distances;
    } all;
    near->getShapes()[0]->setFlag(NX_SF_DISABLE_RAYCASTING, false);
    EXPECT_EQ(scene->raycastAllShapes(ray, all, NX_ALL_SHAPES), 2u);
    ASSERT_EQ(all.distances.size(), 2u);
    // The hits arrive nearest first: the near faces of the boxes lie at 2 - 0.5 and 6 - 0.5.
    EXPECT_NEAR(all.distances[0], 1.5f, 1e-4f);
    EXPECT_NEAR(all.distances[1], 5.5f, 1e-4f);
}

TEST_F(BulletSceneTest, SpheresAndCapsulesCheckOverlapsAndBoundsReportTouchingShapes) {
    NxActor* box = Box(NxVec3(0, 0, 0), NxVec3(1, 1, 1), 0);
    // The box's face is at x = 1. A sphere of radius 0.5 at 1.4 reaches in to 0.9, while one at
    // 1.6 gets no nearer than 1.1.
    EXPECT_TRUE(scene->checkOverlapSphere(NxSphere(NxVec3(1.4f, 0, 0), 0.5f)));
    EXPECT_FALSE(scene->checkOverlapSphere(NxSphere(NxVec3(1.6f, 0, 0), 0.5f)));
    // Both ends of the capsule are far above and below the box, so the middle of its segment is
    // what must be found touching.
    EXPECT_TRUE(scene->checkOverlapCapsule(NxCapsule(NxVec3(1.3f, -5, 0), NxVec3(1.3f, 5, 0), 0.5f)));
    // Mask 0x2 admits group 1 alone and the box is in group 0, so the overlap found above no
    // longer counts.
    EXPECT_FALSE(scene->checkOverlapSphere(NxSphere(NxVec3(1.4f, 0, 0), 0.5f), NX_ALL_SHAPES, 0x2));

    // A turned box's bounds reach past its corner: a sphere there meets them, not the box.
    NxMat34 turned;
    turned.M = NxMat33::fromQuat(NxQuat(0, 0, std::sin(0.3927f), std::cos(0.3927f)));
    turned.t = NxVec3(10, 0, 0);
    box->setGlobalPose(turned);
    // Turned by 45 degrees, the box has bounds that reach 1.414 along x and y. The sphere is 1.95
    // from its centre along the diagonal, where the box's face is at 1.
    NxSphere corner(NxVec3(10 + 1.38f, 1.38f, 0), 0.1f);
    NxShape* shapes[4];
    EXPECT_EQ(scene->overlapSphereShapes(corner, NX_ALL_SHAPES, 4, shapes, nullptr), 1u);
    EXPECT_FALSE(shapes[0]->checkOverlapSphere(corner));
    // The last argument asks for a test against the shape itself instead of its bounds, and the
    // count drops from 1 to 0.
    EXPECT_EQ(scene->overlapSphereShapes(corner, NX_ALL_SHAPES, 4, shapes, nullptr, 0xFFFFFFFF, true), 0u);
}

TEST_F(BulletSceneTest, AnAllHitsSweepStopsAtItsRoom) {
    // 150 boxes one unit apart along z, all within the sweep, against room for 128 hits.
    for (int i = 0; i < 150; ++i) Box(NxVec3(0, 0, 2.0f + i), NxVec3(0.3f, 0.3f, 0.3f), 0);
    std::vector<NxSweepQueryHit> hits(128);
    NxCapsule capsule(NxVec3(0, -0.5f, 0), NxVec3(0, 0.5f, 0), 0.2f);
    NxU32 count = scene->linearCapsuleSweep(capsule, NxVec3(0, 0, 1000), NX_SF_STATICS | NX_SF_DYNAMICS | NX_SF_ALL_HITS,
                                            nullptr, 128, hits.data(), nullptr);
    EXPECT_EQ(count, 128u);
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                               [](const NxSweepQueryHit& a, const NxSweepQueryHit& b) { return a.t < b.t; }));
    // t is a fraction of the 1000 unit sweep. The first touch is where the capsule's radius of 0.2
    // meets the face of the box at z = 2 with half depth 0.3: 1.5 units.
    EXPECT_NEAR(hits[0].t * 1000, 2.0f - 0.3f - 0.2f, 0.02f);
    // Without the all-hits flag the same sweep gives a single hit, however much room there is.
    NxU32 first = scene->linearCapsuleSweep(capsule, NxVec3(0, 0, 1000), NX_SF_STATICS, nullptr, 128, hits.data(),
                                            nullptr);
    EXPECT_EQ(first, 1u);
}

TEST_F(BulletSceneTest, AnActorSweepIgnoresItsOwnShapes) {
    NxActor* mover = Box(NxVec3(0, 0, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    NxActor* wall = Box(NxVec3(5, 0, 0), NxVec3(0.5f, 2, 2), 0);
    NxSweepQueryHit hit;
    ASSERT_EQ(mover->linearSweep(NxVec3(10, 0, 0), NX_SF_STATICS | NX_SF_DYNAMICS, nullptr, 1, &hit, nullptr), 1u);
    EXPECT_EQ(hit.hitShape, wall->getShapes()[0]);
    // From the mover's face at 0.5 to the wall's face at 4.5 is 4 units, so t is 0.4 of the sweep.
    // Hitting itself would give a t of about 0.
    EXPECT_NEAR(hit.t * 10, 4.0f, 0.02f);
}

TEST_F(BulletSceneTest, ResizingAShapeInPlaceChangesWhatRaysHit) {
    NxActor* box = Box(NxVec3(0, 0, 0), NxVec3(0.5f, 0.5f, 0.5f), 0);
    NxRay ray(NxVec3(0, 5, 0), NxVec3(0, -1, 0));
    NxRaycastHit hit;
    ASSERT_TRUE(box->getShapes()[0]->raycast(ray, 100, 0xFFFFFFFF, hit, false));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // The box's top rises from 0.5 to 2, so the ray from y = 5 shortens from 4.5 to 3. No step
    // follows, so queries and bounds must use the new size straight away.
    box->getShapes()[0]->isBox()->setDimensions(NxVec3(2, 2, 2));
    ASSERT_NE(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), nullptr);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    NxBounds3 bounds;
    box->getShapes()[0]->getWorldBounds(bounds);
    EXPECT_NEAR(bounds.max.y, 2.0f, 1e-4f);
}

TEST_F(BulletSceneTest, AHeightFieldStartsAtItsOriginAndCarriesASphere) {
    // Three by three samples: rows along X, columns along Z, the middle raised.
    NxHeightFieldSample samples[9] = {};
    // Samples are stored row by row, so index 4 is row 1, column 1. The stored height of 10
    // becomes 1 unit through the height scale of 0.1.
    samples[4].height = 10;
    NxHeightFieldDesc field;
    field.nbRows = 3;
    field.nbColumns = 3;
    field.samples = samples;
    NxHeightField* heights = sdk->createHeightField(field);
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(heights->getHeight(1, 1), 10.0f);
    NxHeightFieldShapeDesc shape;
    shape.heightField = heights;
    shape.heightScale = 0.1f;
    shape.rowScale = 2;
    shape.columnScale = 2;
    // The actor's position is the field's corner and not its middle: with a spacing of 2, the
    // raised sample stands at (12, 12) in the world.
    NxActor* terrain = Actor(shape, NxVec3(10, 0, 10), 0);
    ASSERT_NE(terrain, nullptr);
    struct Case {
        NxReal x, z, height;
    } cases[] = {{12, 12, 1}, {11, 12, 0.5f}, {12, 11, 0.5f}};
    for (const Case& c : cases) {
        NxRaycastHit hit;
        ASSERT_EQ(scene->raycastClosestShape(NxRay(NxVec3(c.x, 5, c.z), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit),
                  terrain->getShapes()[0]);
        EXPECT_NEAR(hit.worldImpact.y, c.height, 1e-3f) << c.x << " " << c.z;
    }
    // Dropped straight above the peak, it comes to rest on it at the peak's height plus its
    // radius: 1 + 0.25.
    NxActor* ball = Sphere(NxVec3(12, 3, 12), 0.25f, 1);
    Step(120);
    EXPECT_NEAR(ball->getGlobalPosition().y, 1.25f, 0.1f);
}

TEST_F(BulletSceneTest, ASleepingBodyWakesForItsCounterAndDisabledCollisionLetsItFall) {
    NxActor* floor = Box(NxVec3(0, -0.5f, 0), NxVec3(5, 0.5f, 5), 0);
    NxActor* box = Box(NxVec3(0, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    box->putToSleep();
    EXPECT_TRUE(box->isSleeping());
    // Steps alone do not wake the box: it lies still on the floor with nothing disturbing it.
    Step(10);
    EXPECT_TRUE(box->isSleeping());
    box->wakeUp(0.4f);
    EXPECT_FALSE(box->isSleeping());
    box->raiseActorFlag(NX_AF_DISABLE_COLLISION);
    EXPECT_TRUE(box->readActorFlag(NX_AF_DISABLE_COLLISION));
    // Half a second of falling takes the centre from 0.5 to about -0.7, through a floor that would
    // have held it at 0.5.
    Step(30);
    EXPECT_LT(box->getGlobalPosition().y, 0.0f);
    // A body with its collision turned off still counts among the scene's shapes, so both totals
    // stay at one.
    EXPECT_EQ(scene->getNbStaticShapes(), 1u);
    EXPECT_EQ(scene->getNbDynamicShapes(), 1u);
    scene->releaseActor(*floor);
    EXPECT_EQ(scene->getNbActors(), 1u);
}

// Neither the mover nor the two static actors are dynamic, yet the trigger pair has to be noticed
// while the solid pair has no effect.
TEST_F(BulletSceneTest, AKinematicBodyEntersAStaticTriggerButPassesStaticShapes) {
    TriggerRecorder triggers;
    scene->setUserTriggerReport(&triggers);
    NxBoxShapeDesc zone;
    zone.dimensions = NxVec3(1, 1, 1);
    zone.shapeFlags |= NX_TRIGGER_ENABLE;
    Actor(zone, NxVec3(3, 0, 0), 0);
    Box(NxVec3(6, 0, 0), NxVec3(0.5f, 2, 2), 0);
    NxActor* mover = Box(NxVec3(0, 0, 0), NxVec3(0.25f, 0.25f, 0.25f), 1);
    mover->raiseBodyFlag(NX_BF_KINEMATIC);
    for (int i = 1; i <= 80; ++i) {
        // In steps of 0.1 the mover goes from 0 to 8, through the zone from 2 to 4 and the solid
        // box around 6. It ends on its last target, so the solid box did not hold it back.
        mover->moveGlobalPosition(NxVec3(i * 0.1f, 0, 0));
        Step();
    }
    EXPECT_NEAR(mover->getGlobalPosition().x, 8.0f, 1e-4f);
    EXPECT_EQ(std::count(triggers.events.begin(), triggers.events.end(), NX_TRIGGER_ENTER), 1);
    EXPECT_EQ(std::count(triggers.events.begin(), triggers.events.end(), NX_TRIGGER_LEAVE), 1);
}

TEST_F(BulletSceneTest, FixedTimingStepsInWholeMaximumTimeSteps) {
    scene->setTiming(0.1f, 8, NX_TIMESTEP_FIXED);
    scene->setGravity(NxVec3(0, 0, 0));
    NxActor* body = Box(NxVec3(0, 0, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    body->setLinearVelocity(NxVec3(1, 0, 0));
    Step(1, 0.05f);
    // Half a maximum step is too little to move anything, but the time is kept: the next 0.05
    // completes one step of 0.1 and moves the body by 0.1.
    EXPECT_EQ(body->getGlobalPosition().x, 0.0f);
    Step(1, 0.05f);
    EXPECT_NEAR(body->getGlobalPosition().x, 0.1f, 1e-4f);
    Step(1, 0.35f);
    // 0.35 holds three whole steps, which brings x from 0.1 to 0.4; the part of a step left over
    // does not move the body.
    EXPECT_NEAR(body->getGlobalPosition().x, 0.4f, 1e-4f);
}

TEST_F(BulletSceneTest, BadNumbersAreRefusedWithAnErrorAndChangeNothing) {
    NxActor* body = Box(NxVec3(0, 0, 0), NxVec3(0.5f, 0.5f, 0.5f), 1);
    NxReal nan = std::nanf("");
    body->setGlobalPosition(NxVec3(nan, 0, 0));
    scene->setGravity(NxVec3(0, nan, 0));
    scene->simulate(-1);
    EXPECT_FALSE(sdk->setParameter(NX_SKIN_WIDTH, nan));
    // One error for each refused call: the position, the gravity, the negative step and the skin
    // width.
    EXPECT_EQ(output.errors.size(), 4u);
    EXPECT_EQ(body->getGlobalPosition(), NxVec3(0, 0, 0));
    NxVec3 gravity;
    scene->getGravity(gravity);
    EXPECT_EQ(gravity, NxVec3(0, -9.81f, 0));
}

}  // namespace

// A stack with a heavy top sags less the more the solver iterates; Bullet has one world-wide
// count, so this shows each body's count reaching the solver.
TEST_F(BulletSceneTest, ABodysSolverIterationCountReachesTheSolver) {
    auto topHeightWith = [this](NxU32 iterations) {
        // A new scene for each count, so no contacts or resting state from the run before can help
        // the stack.
        FreshSceneOnGround(5);
        const std::vector<NxActor*> levels = HeavyTopStack(0, {iterations});
        for (NxActor* level : levels) {
            EXPECT_EQ(level->getSolverIterationCount(), iterations);
        }
        // Twenty steps are a third of a second, in which the heavy top presses the stack down and
        // the difference between the counts shows.
        Step(20);
        return levels.back()->getGlobalPosition().y;
    };
    NxReal one = topHeightWith(1), four = topHeightWith(4), thirty = topHeightWith(30);
    EXPECT_LT(one + 1e-3f, four);
    EXPECT_LT(four + 1e-3f, thirty);
    EXPECT_TRUE(output.errors.empty());
}

// Bullet solves small islands together in one batch; each must still run the largest count of
// its own bodies, not of the batch. Two stacks side by side: one all at four, one whose bottom
// box asks for thirty.
TEST_F(BulletSceneTest, EachIslandRunsTheLargestSolverIterationCountOfItsOwnBodies) {
    // Each stack alone, where it stands beside the other below.
    auto aloneHeight = [this](NxReal x, NxU32 count) {
        FreshSceneOnGround(20);
        NxActor* top = HeavyTopStack(x, {count}).back();
        // The same number of steps as in the combined scene below, since the heights compared are
        // those of a stack still in motion.
        Step(20);
        return top->getGlobalPosition().y;
    };
    const NxReal four = aloneHeight(-5, 4), thirty = aloneHeight(5, 30);
    // The two counts must give clearly different heights first, or the comparisons below could not
    // tell which count a stack had run.
    ASSERT_LT(four + 1e-3f, thirty);

    FreshSceneOnGround(20);
    NxActor* fours = HeavyTopStack(-5, {4}).back();
    NxActor* mixed = HeavyTopStack(5, {30, 4}).back();
    Step(20);
    // If the whole batch ran the largest count, this stack would stand as high as one at thirty.
    // The match within 1e-4 is ten times finer than the gap required above.
    EXPECT_NEAR(fours->getGlobalPosition().y, four, 1e-4f);
    // One box asking for thirty is enough: the other seven ask for 4, and the island still matches
    // a stack that is all at thirty.
    EXPECT_NEAR(mixed->getGlobalPosition().y, thirty, 1e-4f);
    EXPECT_TRUE(output.errors.empty());
}

// Bodies whose shapes changed go back into the world in the order the changes came, not in
// the order of their addresses, so that a scene steps the same wherever the heap put it.
// Bodies given their shapes after they were made (as game objects' bodies are) keep the places
// they were made in: Bullet's islands and solver follow the world's order, and taking a body
// out and back in fills its place with the world's last one.
TEST_F(BulletSceneTest, BodiesWithChangedShapesKeepTheirPlaceInTheWorld) {
    std::vector<NxActor*> actors;
    for (int i = 0; i < 6; ++i) {
        // No shapes yet: the bodies enter the scene with a mass alone, which fixes their places
        // before any shape exists.
        NxActorDesc desc;
        NxBodyDesc body;
        body.mass = 1;
        desc.body = &body;
        desc.globalPose = At(NxVec3(i * 3.0f, 1, 0));
        actors.push_back(scene->createActor(desc));
        ASSERT_NE(actors.back(), nullptr);
    }
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    // The shapes come last actor first, so an order taken from these changes would turn out
    // reversed and differ from the order of creation.
    for (auto it = actors.rbegin(); it != actors.rend(); ++it) ASSERT_NE((*it)->createShape(box), nullptr);
    auto order = [&] {
        btCollisionObjectArray& objects = static_cast<BulletScene&>(*scene).World().getCollisionObjectArray();
        std::vector<NxActor*> found;
        for (int i = 0; i < objects.size(); ++i) {
            for (NxActor* actor : actors) {
                // Bullet's array holds its own objects, so each is matched to its actor by
                // address. The actors come out in the order of the world's array.
                if (static_cast<BulletActor*>(actor)->Body() == objects[i]) found.push_back(actor);
            }
        }
        return found;
    };
    Step();
    EXPECT_EQ(order(), actors);
    // A body made kinematic and back is filtered again, and stays where it is too.
    actors[2]->raiseBodyFlag(NX_BF_KINEMATIC);
    // Stepped between the two changes, so that becoming kinematic and becoming dynamic are each
    // taken up by the world and do not cancel out beforehand.
    Step();
    actors[2]->clearBodyFlag(NX_BF_KINEMATIC);
    Step();
    EXPECT_EQ(order(), actors);
}

// A shape given another material meets the ground with it from the next step: the contact
// points Bullet makes carry the pair's combined friction and bounce.
TEST_F(BulletSceneTest, AShapesNewMaterialReachesItsNextContacts) {
    NxMaterialIndex grip = Material(0.9f, 0);
    NxMaterialIndex slick = Material(0.1f, 0.6f, NX_CM_MAX);
    Box(NxVec3(0, -0.5f, 0), NxVec3(5, 0.5f, 5), 0, 0, grip);
    // Placed 0.01 into the floor, so there are contact points from the very first step.
    NxActor* box = Box(NxVec3(0, 0.49f, 0), NxVec3(0.5f, 0.5f, 0.5f), 1, 0, grip);
    // Every contact point of the step has the pair's friction and bounce, and there is one.
    auto expectContacts = [&](btScalar friction, btScalar restitution) {
        btDispatcher& dispatcher = *static_cast<BulletScene&>(*scene).World().getDispatcher();
        int points = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold->getNumContacts(); ++p, ++points) {
                EXPECT_FLOAT_EQ(friction, manifold->getContactPoint(p).m_combinedFriction);
                EXPECT_FLOAT_EQ(restitution, manifold->getContactPoint(p).m_combinedRestitution);
            }
        }
        // Without this the checks in the loops would pass when there was no contact at all.
        EXPECT_GT(points, 0);
    };
    Step();
    expectContacts(0.9f, 0);
    box->getShapes()[0]->setMaterial(slick);
    Step();
    // Friction is averaged, (0.9 + 0.1) / 2 = 0.5, while the maximum mode given to the slick
    // material applies to the bounce: the larger of 0 and 0.6.
    expectContacts(0.5f, 0.6f);
}

// Contacts take their friction and bounce from a table of material pairs: a material changed,
// made or released after contacts were made must show in the next contacts.
TEST_F(BulletSceneTest, CombinedMaterialsFollowMaterialChanges) {
    auto& bulletScene = static_cast<BulletScene&>(*scene);
    NxMaterialIndex grip = Material(0.2f, 0);
    // Index 0 is the default material with a friction of 0.5, so the average is (0.5 + 0.2) / 2.
    // Asking before the change matters: a stale entry would answer 0.35 again below.
    EXPECT_NEAR(bulletScene.CombinedMaterialOf(0, grip).friction, 0.35f, 1e-6f);
    scene->getMaterialFromIndex(grip)->setDynamicFriction(0.8f);
    EXPECT_NEAR(bulletScene.CombinedMaterialOf(0, grip).friction, 0.65f, 1e-6f);
    scene->getMaterialFromIndex(grip)->setRestitutionCombineMode(NX_CM_MAX);
    scene->getMaterialFromIndex(grip)->setRestitution(0.9f);
    // Asked with the indices the other way round, which must give the pair's current values too.
    EXPECT_NEAR(bulletScene.CombinedMaterialOf(grip, 0).restitution, 0.9f, 1e-6f);
    NxMaterialIndex bounce = Material(0, 0.4f);
    EXPECT_NEAR(bulletScene.CombinedMaterialOf(bounce, bounce).restitution, 0.4f, 1e-6f);
    // The released material had a friction of 0, so a stale entry would give 0.25 against the
    // default. Falling back makes it the default with itself, 0.5.
    scene->releaseMaterial(*scene->getMaterialFromIndex(bounce));
    // A released index falls back to the default material.
    EXPECT_NEAR(bulletScene.CombinedMaterialOf(bounce, 0).friction, 0.5f, 1e-6f);
}

// A turned cube's inertia is the same about every axis: its mass frame stays unturned, where
// rounding noise once turned it at random. A turned brick's frame turns with the brick.
TEST_F(BulletSceneTest, TheMassFrameOfATurnedShapeTurnsOnlyWhereTheInertiaDiffers) {
    // The turn is 0.4 radians, twice the half angle, about the axis (0.3, 1, 0.2) brought to unit
    // length, so it lines up with none of the box's axes.
    const NxReal half = 0.2f, norm = std::sqrt(0.3f * 0.3f + 1 + 0.2f * 0.2f);
    NxMat33 turn = NxMat33::fromQuat(NxQuat(std::sin(half) * 0.3f / norm, std::sin(half) / norm,
                                            std::sin(half) * 0.2f / norm, std::cos(half)));
    struct Case {
        NxVec3 halfExtents;
        bool turnsWithTheShape;
    } cases[] = {{NxVec3(0.5f, 0.5f, 0.5f), false}, {NxVec3(0.5f, 1.0f, 1.5f), true}};
    for (const Case& c : cases) {
        NxBoxShapeDesc box;
        box.dimensions = c.halfExtents;
        box.localPose.M = turn;
        // Both actors are put in the same place, which does no harm as the scene is not stepped
        // here.
        NxActor* actor = Actor(box, NxVec3(0, 5, 0), 1);
        ASSERT_NE(actor, nullptr);
        // The total mass is 1. The cube then has a moment of 1 * (1 + 1) / 12 = 1/6 about every
        // axis, while the brick's are 13/12, 10/12 and 5/12.
        ASSERT_TRUE(actor->updateMassFromShapes(0, 1));
        NxMat33 frame = actor->getCMassLocalOrientation();
        NxMat33 expected = c.turnsWithTheShape ? turn : NxMat33();
        NxVec3 inertia = actor->getMassSpaceInertiaTensor();
        for (int axis = 0; axis < 3; ++axis) {
            // An axis of the frame is the same axis either way round.
            NxVec3 got = frame.column(axis);
            NxVec3 want = expected.column(axis);
            if (c.turnsWithTheShape) {
                // Principal axes come in any order: match this one to the brick's axis of the same moment.
                NxReal best = 0;
                for (int other = 0; other < 3; ++other) {
                    // The dot product of two unit vectors is 1 or -1 when they are parallel, so
                    // the best absolute value shows whether this axis lies along one of the
                    // brick's.
                    best = std::max(best, std::fabs(got.dot(turn.column(other))));
                }
                EXPECT_NEAR(best, 1.0f, 1e-3f) << "axis " << axis;
            } else {
                // For the cube the axes are also compared in order, each with the actor's own axis
                // of the same number.
                EXPECT_NEAR(std::fabs(got.dot(want)), 1.0f, 1e-5f) << "axis " << axis;
                EXPECT_NEAR(inertia[axis], 1.0f / 6.0f, 1e-4f);
            }
        }
    }
    EXPECT_TRUE(output.errors.empty());
}

// A scene that asks for no reports skips the touching pairs; asking later, by moving an actor
// into a reported group or by a pair flag, is heard at the next step.
TEST_F(BulletSceneTest, ReportsAskedForAfterSomeStepsStartAtTheNextStep) {
    ContactRecorder contacts;
    scene->setUserContactReport(&contacts);
    scene->setActorGroupPairFlags(0, 1, NX_NOTIFY_ALL);
    NxActor* floor = Box(NxVec3(0, -0.5f, 0), NxVec3(5, 0.5f, 5), 0);
    NxActor* box = Box(NxVec3(0, 0.52f, 0), NxVec3(0.5f, 0.5f, 0.5f), 2);
    NxActor* other = Box(NxVec3(2, 0.52f, 0), NxVec3(0.5f, 0.5f, 0.5f), 2);
    // Group 2 has no report flags with the floor's group 0, so both boxes land and rest without an
    // event.
    box->setGroup(2);
    other->setGroup(2);
    Step(10);
    EXPECT_TRUE(contacts.events.empty());
    box->setGroup(1);
    Step();
    // The touch is old but new to the reports, so it begins with a start event, and the other box,
    // still in group 2, adds none.
    ASSERT_EQ(contacts.events.size(), 1u);
    EXPECT_EQ(contacts.events.back(), NxU32(NX_NOTIFY_ON_START_TOUCH));
    scene->setActorPairFlags(*floor, *other, NX_NOTIFY_ON_START_TOUCH);
    // The first box now reports its touch in this step as well, so the recorder hears more than
    // one pair and keeps the last.
    Step();
    // Pairs are reported in the order of their actors: the floor and the other box come last.
    EXPECT_EQ(contacts.actors[1], other);
    EXPECT_EQ(contacts.events.back(), NxU32(NX_NOTIFY_ON_START_TOUCH));
}
