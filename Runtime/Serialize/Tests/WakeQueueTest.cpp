/*
 * Checks which objects a WakeQueue wakes and in what order. Each Sleeper appends its instance id
 * to the shared Woken list when it is woken, so a test fills a queue, wakes it and compares that
 * list. The fixture registers the classes that decide an object's bucket, empties the list and
 * owns the sleepers.
 */
#include "Runtime/Serialize/WakeQueue.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One list serves the whole process, so SetUp has to empty it before each test.
std::vector<InstanceID>& Woken() {
    static std::vector<InstanceID> woken;
    return woken;
}

// An object of any class id that notes its wakes.
class Sleeper : public Object {
public:
    Sleeper(int classID, InstanceID id) : Object(kMemBaseObject, kCreateObjectFromNonMainThread), m_ClassID(classID) {
        SetInstanceID(id);
        Object::RegisterInstanceIDLocked(this);
    }
    int GetClassID() const override { return m_ClassID; }
    void WakeAfterLoad(int mode) override {
        Woken().push_back(GetInstanceID());
        lastMode = mode;
    }
    void CheckConsistency() override { ++checks; }
    int lastMode = 0;
    int checks = 0;

private:
    int m_ClassID;
};

class WakeQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        // Stand-ins for the scene classes, where the object model does not have them.
        Object::RegisterClass(2, 0, "Component", 8, ProduceNothing, true);
        Object::RegisterClass(1, 0, "GameObject", 8, ProduceNothing, true);
        // Component is registered ahead of the classes that name it, by id 2, as their base.
        Object::RegisterClass(4, 2, "Transform", 8, ProduceNothing, true);
        Object::RegisterClass(54, 2, "Rigidbody", 8, ProduceNothing, true);
        Object::RegisterClass(114, 2, "MonoBehaviour", 8, ProduceNothing, true);
        Object::RegisterClass(156, 0, "TerrainData", 8, ProduceNothing, true);
        Object::RegisterClass(28, 0, "Texture2D", 8, ProduceNothing, true);
        Woken().clear();
    }
    Sleeper* Make(int classID, InstanceID id) {
        m_Objects.emplace_back(new Sleeper(classID, id));
        return m_Objects.back().get();
    }
    void TearDown() override {
        // Sleepers are destroyed with the object map locked, here and in the test that drops one
        // early.
        LockObjectMap();
        m_Objects.clear();
        UnlockObjectMap();
    }
    std::vector<std::unique_ptr<Sleeper> > m_Objects;
};

// Classes 114 and 54 derive from Component just as 4 does, so their own tests must come before the
// general one.
TEST_F(WakeQueueTest, BucketsFollowTheClassTestsInTheirOrder) {
    EXPECT_EQ(WakeQueue::kScriptComponents, WakeQueue::BucketOf(114));
    EXPECT_EQ(WakeQueue::kTerrainData, WakeQueue::BucketOf(156));
    EXPECT_EQ(WakeQueue::kRigidbodies, WakeQueue::BucketOf(54));
    EXPECT_EQ(WakeQueue::kSceneObjects, WakeQueue::BucketOf(1));
    EXPECT_EQ(WakeQueue::kSceneObjects, WakeQueue::BucketOf(4));
    EXPECT_EQ(WakeQueue::kAssets, WakeQueue::BucketOf(28));
    EXPECT_EQ(WakeQueue::kAssets, WakeQueue::BucketOf(49));
}

// Classes 1 and 4 share a bucket, where the lower id goes first: 20004 wakes before 20008 although
// it was added later.
TEST_F(WakeQueueTest, ASceneWakesAssetsRigidBodiesSceneObjectsThenScripts) {
    WakeQueue queue;
    queue.Reserve(5);
    queue.Add(Make(114, 20010));
    queue.Add(Make(4, 20008));
    queue.Add(Make(54, 20006));
    queue.Add(Make(1, 20004));
    queue.Add(Make(28, 20012));
    queue.WakeSorted(3);
    EXPECT_EQ((std::vector<InstanceID>{20012, 20006, 20004, 20008, 20010}), Woken());
    EXPECT_EQ(3, m_Objects[0]->lastMode);
}

TEST_F(WakeQueueTest, UnsortedWakeKeepsInsertionOrderAndWakesTwiceAddedObjectsTwice) {
    WakeQueue queue;
    Sleeper* later = Make(28, 20020);
    Sleeper* earlier = Make(28, 20014);
    queue.Add(later);
    queue.Add(earlier);
    queue.Add(later);
    queue.Wake(4);
    EXPECT_EQ((std::vector<InstanceID>{20020, 20014, 20020}), Woken());
    EXPECT_EQ(4, earlier->lastMode);
}

TEST_F(WakeQueueTest, AnObjectGoneBeforeWakingIsSkipped) {
    WakeQueue queue;
    queue.Add(Make(28, 20030));
    queue.Add(Make(28, 20032));
    queue.Add(nullptr);
    LockObjectMap();
    // Destroys 20030 while the queue still lists it; m_Objects[0] is 20032 from here on.
    m_Objects.erase(m_Objects.begin());
    UnlockObjectMap();
    queue.CheckConsistency();
    queue.WakeSorted(3);
    EXPECT_EQ(std::vector<InstanceID>{20032}, Woken());
    EXPECT_EQ(1, m_Objects[0]->checks);
    // The destroyed object and the null still count as entries, and waking does not empty the
    // queue.
    EXPECT_EQ(3u, queue.Size());
}

}  // namespace
