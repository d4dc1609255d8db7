/*
 * Drives the path request queue through its cycle: Request returns a handle, Update spends an
 * iteration budget on the waiting searches, and GetPathResult hands over the path and frees the
 * slot. The tests follow a request by its status, where 0 means queued but not started. Expected
 * paths come from a direct search over the same mesh.
 */
#include "Runtime/Navigation/PathRequestQueue.h"

#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/Tests/NavAllocationCounter.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"
#include "Runtime/Navigation/Tests/NavTestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef std::vector<PolygonRef> Refs;

// Four linked tiles of 4 x 4 polygons along x: a path from one end to the other takes
// dozens of search iterations.
std::vector<TestTileSpec> LongStrip() {
    std::vector<TestTileSpec> specs;
    for (int i = 0; i < 4; ++i) {
        TestTileSpec spec;
        spec.x = i;
        spec.quads = 4;
        specs.push_back(spec);
    }
    return specs;
}

// The queue is declared after the world whose mesh it is given, so it is destroyed first. The
// filter is a member because Request takes its address while the search runs in later updates.
struct Fixture {
    TestWorld world;
    PathRequestQueue queue;
    NavQueryFilter filter;

    explicit Fixture(const std::vector<TestTileSpec>& specs) : world(specs) {
        EXPECT_TRUE(queue.Init(256, 4096, world.mesh.get()));
    }

    uint32_t Request(float sx, float sz, float ex, float ez) {
        const Vector3f start(sx, 0, sz), end(ex, 0, ez);
        return queue.Request(world.Nearest(sx, 0, sz), world.Nearest(ex, 0, ez), start, end, &filter);
    }

    // Works once per handle, since collecting a result frees its slot.
    Refs Result(uint32_t handle) {
        Refs path(256);
        int count = 0;
        EXPECT_EQ(kNavSuccess, queue.GetPathResult(handle, path.data(), &count, 256));
        path.resize(count);
        return path;
    }
};

}  // namespace

TEST(PathRequestQueue, EightSlotsAndTheirHandles) {
    Fixture f({TestTileSpec()});
    uint32_t handles[8];
    for (int i = 0; i < 8; ++i) {
        handles[i] = f.Request(1, 1, 8, 8);
        EXPECT_EQ(uint32_t(i + 1), handles[i]);
    }
    // No update or collection has freed a slot, so the ninth request is refused with 0.
    EXPECT_EQ(0u, f.Request(1, 1, 8, 8));
    EXPECT_EQ(0u, f.queue.GetRequestStatus(handles[3]));  // queued, not started
    // Handle 0 never names a slot, not even a free one.
    Refs path(4);
    int count = 0;
    EXPECT_EQ(kNavFailure, f.queue.GetRequestStatus(0));
    EXPECT_EQ(kNavFailure, f.queue.GetPathResult(0, path.data(), &count, 4));
    EXPECT_EQ(kNavFailure, f.queue.GetRequestStatus(99));
}

TEST(PathRequestQueue, HandlesSkipZeroWhenTheCounterWraps) {
    Fixture f({TestTileSpec()});
    // The counter holds the next handle to give out. After 0xFFFFFFFF it would wrap to 0, the
    // value of a refused request, so 1 follows instead.
    f.queue.SetNextHandle(0xFFFFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, f.Request(1, 1, 8, 8));
    EXPECT_EQ(1u, f.Request(1, 1, 8, 8));
    EXPECT_EQ(2u, f.queue.GetNextHandle());
}

TEST(PathRequestQueue, ResultMatchesADirectSearchAndFreesTheSlot) {
    Fixture f(LongStrip());
    const uint32_t handle = f.Request(1, 5, 39, 5);
    f.queue.Update(10000);
    EXPECT_TRUE(NavStatusSucceed(f.queue.GetRequestStatus(handle)));
    const float start[3] = {1, 0, 5}, end[3] = {39, 0, 5};
    const Refs direct = f.world.Path(start, end, f.filter);
    EXPECT_EQ(direct, f.Result(handle));
    EXPECT_EQ(kNavFailure, f.queue.GetRequestStatus(handle));
    // A second collection finds nothing; a shorter buffer takes the path's head.
    const uint32_t again = f.Request(1, 5, 39, 5);
    f.queue.Update(10000);
    Refs head(3);
    int count = 0;
    EXPECT_EQ(kNavSuccess, f.queue.GetPathResult(again, head.data(), &count, 3));
    EXPECT_EQ(3, count);
    // The path crosses all 16 polygon columns of the strip, so direct has more than the three
    // entries compared here.
    EXPECT_EQ(Refs(direct.begin(), direct.begin() + 3), head);
    EXPECT_EQ(kNavFailure, f.queue.GetPathResult(again, head.data(), &count, 3));
}

TEST(PathRequestQueue, UncollectedResultFreedOnTheThirdUpdate) {
    Fixture f({TestTileSpec()});
    const uint32_t handle = f.Request(1, 1, 8, 8);
    f.queue.Update(100);
    const NavStatus finished = f.queue.GetRequestStatus(handle);
    ASSERT_TRUE(NavStatusSucceed(finished));
    // The first update finished the search. This one and the next keep the result, and the one
    // after them frees it.
    f.queue.Update(100);
    f.queue.Update(100);
    EXPECT_EQ(finished, f.queue.GetRequestStatus(handle));
    f.queue.Update(100);
    EXPECT_EQ(kNavFailure, f.queue.GetRequestStatus(handle));
}

TEST(PathRequestQueue, SearchOutOfBudgetIsResumedFirst) {
    Fixture f(LongStrip());
    const uint32_t slow = f.Request(1, 5, 39, 5);
    const uint32_t quick = f.Request(1, 1, 2, 2);
    // Three iterations are too few for the long path, so slow uses up the budget and quick is not
    // started.
    f.queue.Update(3);
    EXPECT_TRUE(NavStatusInProgress(f.queue.GetRequestStatus(slow)));
    EXPECT_EQ(0u, f.queue.GetRequestStatus(quick));
    f.queue.Update(3);
    EXPECT_TRUE(NavStatusInProgress(f.queue.GetRequestStatus(slow)));
    EXPECT_EQ(0u, f.queue.GetRequestStatus(quick));
    // What slow leaves of the budget goes to quick within the same update.
    f.queue.Update(10000);
    EXPECT_TRUE(NavStatusSucceed(f.queue.GetRequestStatus(slow)));
    EXPECT_TRUE(NavStatusSucceed(f.queue.GetRequestStatus(quick)));
    const float start[3] = {1, 0, 5}, end[3] = {39, 0, 5};
    EXPECT_EQ(f.world.Path(start, end, f.filter), f.Result(slow));
}

TEST(PathRequestQueue, FailedStartIsKeptAsFinished) {
    Fixture f({TestTileSpec()});
    // Reference 0 is no polygon, yet the request gets a handle; the failure shows only in the
    // status after an update.
    const uint32_t handle = f.queue.Request(0, 0, Vector3f(), Vector3f(), &f.filter);
    ASSERT_NE(0u, handle);
    f.queue.Update(100);
    EXPECT_TRUE(NavStatusFailed(f.queue.GetRequestStatus(handle)));
    Refs path(4);
    // Starting at -1 tells a written 0 from an untouched count. Success below means only that the
    // result was collected, so a caller has to read the status first, while the handle is still
    // valid.
    int count = -1;
    EXPECT_EQ(kNavSuccess, f.queue.GetPathResult(handle, path.data(), &count, 4));
    EXPECT_EQ(0, count);
}

TEST(PathRequestQueue, RequestsAndUpdatesAllocateNothingAfterInit) {
    Fixture f(LongStrip());
    // Made after the fixture, so that the blocks taken for the mesh and the queue stay out of the
    // count.
    NavAllocationCounter counter;
    for (int round = 0; round < 3; ++round) {
        const uint32_t a = f.Request(1, 5, 39, 5);
        const uint32_t b = f.Request(39, 1, 1, 9);
        for (int i = 0; i < 2; ++i) f.queue.Update(100);
        ASSERT_TRUE(NavStatusSucceed(f.queue.GetRequestStatus(a))) << round << " " << f.queue.GetRequestStatus(a);
        ASSERT_TRUE(NavStatusSucceed(f.queue.GetRequestStatus(b))) << round << " " << f.queue.GetRequestStatus(b);
        // Collecting both results frees their slots before the next round.
        EXPECT_FALSE(f.Result(a).empty());
        EXPECT_FALSE(f.Result(b).empty());
    }
    EXPECT_EQ(0, NavAllocationCounter::Blocks());
}
