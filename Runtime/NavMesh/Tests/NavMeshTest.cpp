/*
 * Takes the mesh asset from a raw tile blob to answered queries: paths, rays, samples, edges, link
 * changes, byte-swapped files and heights. The tests pack generated tiles into a blob, store it in
 * an asset and call WakeAfterLoad, and only then ask for the mesh or its query object. The fixture
 * keeps the objects that a test registers and deletes them at teardown. Many expected values are
 * exact coordinates that follow from the flat 10 x 10 tiles, so a change to the shared blob shifts
 * them.
 */
#include "Runtime/NavMesh/NavMesh.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMeshPath.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Navigation/NavQuery.h"
#include "Runtime/Navigation/Tests/NavTestTiles.h"
#include "Runtime/Navigation/TiledNavMesh.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Terrain/TerrainData.h"
#include "tools/serialized/include/SerializedTools/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Two 10 x 10 tiles side by side (x 0..20), and a third one apart at x 40..50 that no
// path reaches; one link from (2, 2) to (8, 8) on the first tile.
std::vector<unsigned char> SceneBlob(bool withIsland = true) {
    const TiledNavMeshParams params = TestMeshParams(8);
    TestTileSpec left, right, island;
    left.links.push_back(TestLink(2, 2, 8, 8, false));
    right.x = 1;
    // Grid column 4 starts at 4 * 10 = 40. The tile still takes the next reference index, 2, so
    // gaps in the grid leave no gaps in the references.
    island.x = 4;
    std::vector<TestTileSetEntry> entries = {{TestTileRef(params, 0), BuildTestTile(left)},
                                             {TestTileRef(params, 1), BuildTestTile(right)}};
    if (withIsland) entries.push_back({TestTileRef(params, 2), BuildTestTile(island)});
    return PackTileSet(params, entries);
}

// The bytes have to be in place before WakeAfterLoad, since that call turns them into a mesh. The
// result is not registered for deletion here; the fixture's Make does that.
NavMesh* MakeNavMesh(const std::vector<unsigned char>& blob) {
    NavMesh* navMesh = CreateObjectAtRuntime<NavMesh>();
    navMesh->GetMeshData().assign(blob.data(), blob.data() + blob.size());
    navMesh->WakeAfterLoad(3);
    return navMesh;
}

// Fills the hit with sevens so that a query which clears its output before it fails is noticed:
// zeros or infinities would no longer match.
NavMeshHit Untouched() {
    NavMeshHit hit;
    hit.position = Vector3f(7, 7, 7);
    hit.distance = 7;
    hit.mask = 7;
    hit.hit = 7;
    return hit;
}

// Compares raw bytes, which is stricter than comparing floats: 0.0 and -0.0 count as different.
bool Same(const NavMeshHit& a, const NavMeshHit& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

float Length(const Vector3f& a, const Vector3f& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
    void TearDown() override {
        // Teardown also runs when an ASSERT has ended the test early, so registered objects do not
        // outlive it.
        for (Object* object : made) DeleteObjectNow(object);
    }
    // The fixture owns what this returns. A test that deleted it as well would have it deleted a
    // second time at teardown.
    NavMesh* Make(const std::vector<unsigned char>& blob) {
        NavMesh* navMesh = MakeNavMesh(blob);
        made.push_back(navMesh);
        return navMesh;
    }
    std::vector<Object*> made;
};

// Every query of an asset without a mesh answers 0 or false and leaves its outputs alone.
void ExpectNoAnswers(NavMesh& navMesh) {
    NavMeshPath path;
    EXPECT_EQ(0, navMesh.CalculatePath(Vector3f(1, 0, 1), Vector3f(5, 0, 5), NavQueryFilter(), &path));
    EXPECT_EQ(kPathInvalid, path.GetStatus());
    EXPECT_EQ(0, path.GetPolygonCount());
    // One hit goes through all three queries, so a write by any of them shows in the single
    // comparison at the end.
    NavMeshHit hit = Untouched();
    EXPECT_FALSE(navMesh.Raycast(Vector3f(1, 0, 1), Vector3f(5, 0, 5), &hit, NavQueryFilter()));
    EXPECT_FALSE(navMesh.SamplePosition(Vector3f(1, 0, 1), &hit, NavQueryFilter(), 10));
    EXPECT_FALSE(navMesh.FindClosestEdge(Vector3f(1, 0, 1), &hit, NavQueryFilter()));
    EXPECT_TRUE(Same(Untouched(), hit));
}

}  // namespace

TEST_F(NavMeshTest, AnEmptyBlobLoadsQuietlyWithoutAMesh) {
    // The recorder has to exist before Make, because the load and its messages happen inside that
    // call.
    ReportRecorder reports;
    NavMesh* navMesh = Make({});
    EXPECT_TRUE(reports.messages().empty());
    EXPECT_EQ(nullptr, navMesh->GetNavMesh());
    ExpectNoAnswers(*navMesh);
}

TEST_F(NavMeshTest, ARejectedBlobReportsAndLeavesNoMesh) {
    std::vector<unsigned char> blob = SceneBlob();
    // One flipped bit in the first byte is enough to have the whole set refused, even though
    // everything after it is intact.
    blob[0] ^= 1;
    ReportRecorder reports;
    NavMesh* navMesh = Make(blob);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("Creating NavMesh failed", reports.messages()[0]);
    EXPECT_EQ(nullptr, navMesh->GetNavMesh());
    EXPECT_EQ(nullptr, navMesh->GetNavMeshQuery());
    ExpectNoAnswers(*navMesh);
}

TEST_F(NavMeshTest, QueryExtentsComeFromTheFirstSlotsTile) {
    EXPECT_EQ(Vector3f(0.5f, 2.0f, 0.5f), Make(SceneBlob())->GetQueryExtents());
    // A set of no tiles: nothing in slot 0 to read.
    NavMesh* none = Make(PackTileSet(TestMeshParams(0), {}));
    EXPECT_EQ(Vector3f(1, 1, 1), none->GetQueryExtents());
    // Passing 1 in place of 0 still brings no tile, so the same fallback of (1, 1, 1) applies.
    NavMesh* slotless = Make(PackTileSet(TestMeshParams(1), {}));
    EXPECT_EQ(Vector3f(1, 1, 1), slotless->GetQueryExtents());
}

TEST_F(NavMeshTest, PathsAreCompletePartialOrNone) {
    NavMesh* navMesh = Make(SceneBlob());
    NavMeshPath path;
    const int count = navMesh->CalculatePath(Vector3f(1, 0, 1), Vector3f(19, 0, 9), NavQueryFilter(), &path);
    // The path starts on the first tile and ends on the second, so it needs at least one polygon
    // from each.
    EXPECT_GE(count, 2);
    EXPECT_EQ(kPathComplete, path.GetStatus());
    // The stamp is the mesh's change counter at the time of the calculation, which lets a later
    // change be told from the path alone.
    EXPECT_EQ(navMesh->GetNavMesh()->GetChangeCounter(), path.GetStamp());
    EXPECT_EQ(Vector3f(19, 0, 9), path.GetTargetPosition());
    Vector3f corners[8];
    const int cornerCount = path.CalculateCorners(navMesh->GetNavMeshQuery(), corners, 8);
    // Has to stop the test when there are no corners, as the next check indexes with cornerCount -
    // 1.
    ASSERT_GE(cornerCount, 1);
    EXPECT_EQ(Vector3f(19, 0, 9), corners[cornerCount - 1]);

    // The island is found as the target's polygon but cannot be reached.
    NavMeshPath partial;
    const int partialCount =
        navMesh->CalculatePath(Vector3f(1, 0, 1), Vector3f(45, 0, 5), NavQueryFilter(), &partial);
    EXPECT_GE(partialCount, 1);
    EXPECT_EQ(kPathPartial, partial.GetStatus());
    float nearest[3];
    const float target[3] = {45, 0, 5};
    PolygonRef last = partial.GetPolygonPath()[partialCount - 1];
    // Moving the target (45, 0, 5) to the closest point of the last polygon gives x = 20, the far
    // side of the second tile. A path that gave up on the first tile would give 10 instead, so
    // this shows that a partial path goes as near to the target as it can.
    ASSERT_FALSE(NavStatusFailed(navMesh->GetNavMeshQuery()->ClosestPointOnPoly(last, target, nearest)));
    EXPECT_FLOAT_EQ(20.0f, nearest[0]);

    // Off the mesh by more than the extents: no polygon, the path untouched.
    NavMeshPath untouched;
    // x = 30 is ten units from the second tile, which ends at 20, and ten from the island, which
    // starts at 40, against a query extent of 0.5.
    EXPECT_EQ(0, navMesh->CalculatePath(Vector3f(1, 0, 1), Vector3f(30, 0, 5), NavQueryFilter(), &untouched));
    EXPECT_EQ(kPathInvalid, untouched.GetStatus());
    EXPECT_EQ(0u, untouched.GetStamp());
}

TEST_F(NavMeshTest, RaysReportTheirHitOrTheTarget) {
    NavMesh* navMesh = Make(SceneBlob(false));
    NavMeshHit hit;
    // False means that nothing stopped the ray; the hit then holds the target and the full length.
    // The ray crosses x = 10, so the seam between two joined tiles does not count as a wall.
    EXPECT_FALSE(navMesh->Raycast(Vector3f(1, 0, 1), Vector3f(15, 0, 8), &hit, NavQueryFilter()));
    EXPECT_EQ(Vector3f(15, 0, 8), hit.position);
    EXPECT_EQ(0u, hit.mask);
    EXPECT_EQ(0, hit.hit);
    EXPECT_FLOAT_EQ(Length(Vector3f(1, 0, 1), Vector3f(15, 0, 8)), hit.distance);

    // The ray starts at z = 5 and the tile ends at z = 10, so it stops after 5 of its 10 units.
    EXPECT_TRUE(navMesh->Raycast(Vector3f(5, 0, 5), Vector3f(5, 0, 15), &hit, NavQueryFilter()));
    EXPECT_EQ(1, hit.hit);
    EXPECT_FLOAT_EQ(10.0f, hit.position.z);
    EXPECT_FLOAT_EQ(5.0f, hit.distance);
    EXPECT_EQ(0u, hit.mask);  // a border: no polygon behind it
    // The normal points back into the mesh, against the direction of the ray.
    EXPECT_FLOAT_EQ(-1.0f, hit.normal.z);
}

TEST_F(NavMeshTest, SamplesWithinReachOnlyElseInfinity) {
    NavMesh* navMesh = Make(SceneBlob(false));
    NavMeshHit hit;
    // The point floats 1 above the floor, within the reach of 1.5, so the sample drops straight
    // down and the distance is that height.
    EXPECT_TRUE(navMesh->SamplePosition(Vector3f(3, 1, 3), &hit, NavQueryFilter(), 1.5f));
    EXPECT_EQ(Vector3f(3, 0, 3), hit.position);
    EXPECT_FLOAT_EQ(1.0f, hit.distance);
    EXPECT_EQ(1u, hit.mask);
    EXPECT_EQ(Vector3f(0, 0, 0), hit.normal);

    // The polygon is inside the box but its point is further than the distance allowed.
    EXPECT_FALSE(navMesh->SamplePosition(Vector3f(21, 0.9f, 5), &hit, NavQueryFilter(), 1.0f));
    // The hit still held the successful sample, so these values come from the failed call. A miss
    // on a loaded mesh overwrites the output, unlike a query without a mesh.
    EXPECT_TRUE(std::isinf(hit.position.x) && hit.position.x > 0);
    EXPECT_TRUE(std::isinf(hit.position.y) && std::isinf(hit.position.z));
    EXPECT_TRUE(std::isinf(hit.distance));
    EXPECT_EQ(0, hit.hit);
    EXPECT_EQ(0u, hit.mask);
}

TEST_F(NavMeshTest, TheClosestEdgeIsTheNearestWall) {
    NavMesh* navMesh = Make(SceneBlob(false));
    NavMeshHit hit;
    // The wall at z = 10 is 0.5 away, while the one at x = 0 is 5 away.
    EXPECT_TRUE(navMesh->FindClosestEdge(Vector3f(5, 0, 9.5f), &hit, NavQueryFilter()));
    EXPECT_EQ(Vector3f(5, 0, 10), hit.position);
    EXPECT_FLOAT_EQ(0.5f, hit.distance);
    EXPECT_EQ(1, hit.hit);
}

TEST_F(NavMeshTest, ALinkChangeLeavesOlderPathsWithAnOlderStamp) {
    NavMesh* navMesh = Make(SceneBlob(false));
    NavMeshSettings* settings = CreateObjectAtRuntime<NavMeshSettings>();
    made.push_back(settings);
    settings->SetNavMesh(navMesh);
    NavMeshPath before;
    ASSERT_GT(navMesh->CalculatePath(Vector3f(1, 0, 1), Vector3f(9, 0, 9), NavQueryFilter(), &before), 0);
    PolygonRef link = 0;
    ASSERT_FALSE(NavStatusFailed(navMesh->GetNavMesh()->FindOffMeshLinkByUserId(0, &link)));
    // Goes through the settings, which pass the change on to the mesh they were given above; that
    // raises the counter from which the next path takes its stamp.
    settings->SetOffMeshLinkActivated(link, false);
    NavMeshPath after;
    ASSERT_GT(navMesh->CalculatePath(Vector3f(1, 0, 1), Vector3f(9, 0, 9), NavQueryFilter(), &after), 0);
    EXPECT_LT(before.GetStamp(), after.GetStamp());

    // Without a mesh behind it the settings do nothing.
    settings->SetNavMesh(nullptr);
    // The link is inactive at this point, so the call would be a real change and raise the counter
    // if it still reached the mesh.
    settings->SetOffMeshLinkActivated(link, true);
    EXPECT_EQ(after.GetStamp(), navMesh->GetNavMesh()->GetChangeCounter());
}

TEST_F(NavMeshTest, ABigEndianAssetLoadsAndAnswersAsTheNativeOne) {
    const std::vector<unsigned char> blob = SceneBlob();
    NavMesh* native = Make(blob);
    std::vector<unsigned char> turned = blob;
    // Swaps a copy in place and keeps the original for comparison. The blob must be turned by
    // hand, and the load has to turn it back, as the byte comparison below demands.
    ASSERT_TRUE(dtNavMeshSetSwapEndian(turned.data(), turned.size()));
    NavMesh* stored = CreateObjectAtRuntime<NavMesh>();
    stored->GetMeshData().assign(turned.data(), turned.data() + turned.size());
    stored->SetName("swapped");
    SerializedFileWriter writer(9, true);
    writer.AddObject(1, *stored, 0, true);
    DeleteObjectNow(stored);
    const std::vector<uint8_t> content = writer.Write();

    dynamic_array<uint8_t> bytes;
    bytes.assign(content.data(), content.data() + content.size());
    SerializedFile file;
    ASSERT_TRUE(file.InitializeReadFromSource(new MemoryCacheReader(bytes), ResourceDataSet(), 0, 0));
    // Without this check the test could pass on a plain native read and prove nothing about
    // swapping.
    ASSERT_TRUE(file.IsSwapped());
    Object* object = nullptr;
    ReportRecorder reports;
    file.ReadObject(1, 0, kCreateObjectDefault, true, nullptr, nullptr, &object);
    ASSERT_NE(nullptr, object);
    // Registered before the remaining checks, so the object is deleted even if one of them ends
    // the test.
    made.push_back(object);
    NavMesh* loaded = static_cast<NavMesh*>(object);
    loaded->WakeAfterLoad(3);
    EXPECT_TRUE(reports.messages().empty());
    EXPECT_EQ(std::vector<unsigned char>(blob), std::vector<unsigned char>(loaded->GetMeshData().begin(),
                                                                            loaded->GetMeshData().end()));
    ASSERT_NE(nullptr, loaded->GetNavMesh());
    NavMeshPath a, b;
    const int count = native->CalculatePath(Vector3f(1, 0, 1), Vector3f(19, 0, 9), NavQueryFilter(), &a);
    ASSERT_GT(count, 0);
    // The counts must match before the polygons are compared, since memcmp reads count references
    // from both paths.
    ASSERT_EQ(count, loaded->CalculatePath(Vector3f(1, 0, 1), Vector3f(19, 0, 9), NavQueryFilter(), &b));
    EXPECT_EQ(a.GetStatus(), b.GetStatus());
    EXPECT_EQ(0, std::memcmp(a.GetPolygonPath(), b.GetPolygonPath(), sizeof(PolygonRef) * size_t(count)));
}

TEST_F(NavMeshTest, ABadSwappedBlobIsReportedAndLoadingGoesOn) {
    std::vector<unsigned char> turned = SceneBlob();
    ASSERT_TRUE(dtNavMeshSetSwapEndian(turned.data(), turned.size()));
    // Cut only after the swap, so the swap above works on a whole blob and it is the stored copy
    // that ends five bytes early.
    turned.resize(turned.size() - 5);
    NavMesh* stored = CreateObjectAtRuntime<NavMesh>();
    stored->GetMeshData().assign(turned.data(), turned.data() + turned.size());
    SerializedFileWriter writer(9, true);
    writer.AddObject(1, *stored, 0, true);
    DeleteObjectNow(stored);
    const std::vector<uint8_t> content = writer.Write();
    dynamic_array<uint8_t> bytes;
    bytes.assign(content.data(), content.data() + content.size());
    SerializedFile file;
    ASSERT_TRUE(file.InitializeReadFromSource(new MemoryCacheReader(bytes), ResourceDataSet(), 0, 0));
    Object* object = nullptr;
    ReportRecorder reports;
    file.ReadObject(1, 0, kCreateObjectDefault, true, nullptr, nullptr, &object);
    ASSERT_NE(nullptr, object);
    made.push_back(object);
    static_cast<NavMesh*>(object)->WakeAfterLoad(3);
    // The recorder spans both the read and the wake: the failed swap is reported first, then the
    // failed creation. The object itself still comes back; only its mesh is missing.
    ASSERT_EQ(2u, reports.messages().size());
    EXPECT_EQ("!dtNavMeshSetSwapEndian (&data[0], data.size ())", reports.messages()[0]);
    EXPECT_EQ("Creating NavMesh failed", reports.messages()[1]);
    EXPECT_EQ(nullptr, static_cast<NavMesh*>(object)->GetNavMesh());
}

TEST_F(NavMeshTest, HeightsComeFromTheNearerOfMeshAndTerrainTheTerrainOnATie) {
    const TiledNavMeshParams params = TestMeshParams(1);
    TestTileSpec raised;
    raised.height = 1.0f;
    NavMesh* navMesh = Make(PackTileSet(params, {{TestTileRef(params, 0), BuildTestTile(raised)}}));
    TerrainData* terrain = CreateObjectAtRuntime<TerrainData>();
    made.push_back(terrain);
    terrain->GetHeightmap().SetResolution(33);
    terrain->GetHeightmap().SetSize(Vector3f(20, 10, 20));
    HeightmapData entry;
    entry.terrainData = PPtr<TerrainData>(terrain);
    navMesh->GetHeightmaps().push_back(entry);
    // The query gets the address of the asset's list, so the cases below can move the terrain by
    // editing the entry, with no new query for each.
    HeightMeshQuery query(navMesh->GetNavMeshQuery(), &navMesh->GetHeightmaps());
    const float lift = query.GetProbeLift();
    EXPECT_FLOAT_EQ(1.05f * kTestWalkableClimb, lift);
    PolygonRef ref = 0;
    float nearest[3];
    const float centre[3] = {5, 1, 5};
    const float extents[3] = {1, 2, 1};
    // GetHeight needs a polygon reference, so the raised tile's polygon is looked up first, at its
    // own height of 1.
    navMesh->GetNavMeshQuery()->FindNearestPoly(centre, extents, nullptr, &ref, nearest);
    ASSERT_NE(0u, ref);

    struct Case {
        const char* name;
        float probeY;   // where the lifted probe lands
        float terrainY;
        float expected;
    };
    // The mesh lies at 1. With the probe at 0.5, a terrain at 0 is as far away as the mesh and
    // wins the tie; at 0.25 it is nearer and wins outright. From 0.75 the mesh is 0.25 away and
    // the terrain 0.75, so the mesh wins. A terrain at 0.75 over a probe at 0.5 is nearer than the
    // mesh, yet the answer is 1: terrain above the probe does not count.
    const Case cases[] = {
        {"tie", 0.5f, 0.0f, 0.0f},
        {"terrain nearer", 0.5f, 0.25f, 0.25f},
        {"mesh nearer", 0.75f, 0.0f, 1.0f},
        {"terrain above the probe", 0.5f, 0.75f, 1.0f},
    };
    for (const Case& c : cases) {
        navMesh->GetHeightmaps()[0].position = Vector3f(0, c.terrainY, 0);
        // The query raises the position by the lift before it measures, so the lift is taken off
        // here to land the probe exactly on probeY.
        const float pos[3] = {5, c.probeY - lift, 5};
        float height = -1;
        EXPECT_EQ(kNavSuccess, query.GetHeight(ref, pos, &height)) << c.name;
        EXPECT_FLOAT_EQ(c.expected, height) << c.name;
    }
    // Off the terrain and with a reference that is not there: the position's own height.
    navMesh->GetHeightmaps()[0].position = Vector3f(100, 0, 0);
    const float pos[3] = {5, 0.25f, 5};
    float height = -1;
    // The status reports failure but the height is written all the same: the caller gets the 0.25
    // it passed in, not the -1 set beforehand.
    EXPECT_EQ(kNavFailure, query.GetHeight(ref + 12345, pos, &height));
    EXPECT_FLOAT_EQ(0.25f, height);
}
