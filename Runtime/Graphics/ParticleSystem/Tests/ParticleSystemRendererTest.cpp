/*
 * Draws small particle systems through a recording device and checks the vertices, indices and
 * buffer requests that come out against values worked out by hand. Most tests set public fields on
 * the renderer, call Draw, and then read device.vbo, which keeps a request entry even when no draw
 * follows. Others call the static planning, quad and sort functions directly, or follow bounds,
 * scene registration, mesh caching and stored fields. The recordings pile up until a test clears
 * them, so a test that draws several times either clears between draws or counts the total.
 */
#include "Runtime/Graphics/ParticleSystem/Tests/ParticleRendererTestSupport.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/Filters/RendererScene.h"
#include "Runtime/Graphics/Tests/ReportLog.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"
#include "Runtime/Threads/JobScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pi in radians. Half of it is the quarter turn used below, which moves corners onto other
// axis-aligned points, so the expected values stay short decimals.
const float kHalfTurn = 3.14159265f;

// The tolerance of 1e-4 absorbs the rounding of sines and cosines in the turned cases, where exact
// comparison would fail.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
}

// The vertex count is asserted before indexing, because quad n occupies vertices 4n to 4n + 3. A
// failing ASSERT leaves this helper only; the calling test carries on.
void ExpectCorners(const std::vector<Vector3f>& expected, const RecordingDynamicVBO::Draw& draw, size_t quad,
                   const char* what) {
    ASSERT_GE(draw.vertices.size(), 4 * quad + 4) << what;
    for (size_t corner = 0; corner < 4; ++corner) ExpectNear(expected[corner], draw.vertices[4 * quad + corner].position, what);
}

// Builds the expected triangle list of a strip with the engine's own converter. The count has to
// come first, since it sizes the output at three indices per triangle. For {0, 0, 1, 2, 3} two
// triangles remain, which gives six indices.
std::vector<uint16_t> StripAsList(const std::vector<uint16_t>& strip) {
    std::vector<uint16_t> list(3 * static_cast<size_t>(CountStripTriangles(strip.data(), static_cast<int>(strip.size()))));
    StripToTriangleList(strip.data(), static_cast<int>(strip.size()), list.data());
    return list;
}

// A diamond in the xy plane with its corners one unit from the origin, so a scaled or turned
// corner can be worked out in the head. The caller owns the mesh and destroys it by instance ID.
Mesh* MakeQuadMesh(bool strip, int subMeshes = 1) {
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    const Vector3f positions[] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, -1, 0)};
    mesh->SetVertices(positions, 4);
    // The sub-meshes have to exist before the loop below assigns indices to them.
    mesh->SetSubMeshCount(subMeshes);
    const uint32_t list[] = {0, 1, 2, 0, 2, 3};
    // A strip with a degenerate start: (0 1 2) and (1 2 3) are its triangles.
    const uint32_t stripIndices[] = {0, 0, 1, 2, 3};
    // All sub-meshes receive the same indices, so a test with two of them differs from the single
    // case in the count alone. The length passed must match the array chosen: 5 for the strip, 6
    // for the list.
    for (int s = 0; s < subMeshes; ++s)
        mesh->SetSubMeshIndices(strip ? stripIndices : list, strip ? 5 : 6, s, strip ? kIndicesTriStrip : 0);
    return mesh;
}

}  // namespace

// Corner order matters as much as corner position here: the expected lists are compared index by
// index. "horizontal turned" holds the same four points as "horizontal", moved on by one place,
// which is what a quarter turn does to this diamond.
TEST_F(ParticleRendererTest, EveryQuadModeGivesItsHandComputedCorners) {
    struct Case {
        const char* what;
        // The plain integer is assigned to m_RenderMode, so the cases also pin the numbers 0 to 3
        // to their modes.
        int mode;
        Vector3f velocity;
        float rotation;
        std::vector<Vector3f> corners;
    };
    // In the stretched case the three terms of k are the velocity scale 0.5, then length scale 2
    // times size 2, divided by speed 2. The tail lies k times the velocity behind the head: 1 -
    // 2.5 x 2 = -4. At rest that division would be by zero, and the expected result is a quad
    // collapsed onto the particle's position.
    const std::vector<Case> cases = {
        // h = 1 about (1, 2, -10) turned a quarter: corners at V + (1, 1), (1, -1), (-1, -1), (-1, 1).
        {"rotated billboard", 0, Vector3f(0, 0, 0), kHalfTurn / 2,
         {Vector3f(2, 3, -10), Vector3f(2, 1, -10), Vector3f(0, 1, -10), Vector3f(0, 3, -10)}},
        // k = 0.5 + 2 x 2 / 2 = 2.5 (size 2): tail at -5 on x, half width 1 across.
        {"stretched", 1, Vector3f(2, 0, 0), 0.0f,
         {Vector3f(1, 1, -10), Vector3f(-4, 1, -10), Vector3f(-4, 3, -10), Vector3f(1, 3, -10)}},
        {"stretched at rest", 1, Vector3f(0, 0, 0), 0.0f,
         {Vector3f(1, 2, -10), Vector3f(1, 2, -10), Vector3f(1, 2, -10), Vector3f(1, 2, -10)}},
        {"horizontal", 2, Vector3f(0, 0, 0), 0.0f,
         {Vector3f(0, 2, -10), Vector3f(1, 2, -9), Vector3f(2, 2, -10), Vector3f(1, 2, -11)}},
        {"horizontal turned", 2, Vector3f(0, 0, 0), kHalfTurn / 2,
         {Vector3f(1, 2, -9), Vector3f(2, 2, -10), Vector3f(1, 2, -11), Vector3f(0, 2, -10)}},
        // The camera looks along +z: its side is +x.
        {"vertical", 3, Vector3f(0, 0, 0), 0.0f,
         {Vector3f(2, 2, -10), Vector3f(1, 3, -10), Vector3f(0, 2, -10), Vector3f(1, 1, -10)}},
    };
    for (const Case& test : cases) {
        ParticleRecord record = Particle(Vector3f(1, 2, -10), 2.0f, test.rotation);
        record.velocity = test.velocity;
        ParticleSystem* system = MakeDrawnSystem({record});
        ParticleSystemRenderer& renderer = RendererOf(*system);
        // The scales are set for all cases, including the modes that do not stretch, whose
        // expected corners show no effect from them.
        renderer.m_RenderMode = test.mode;
        renderer.m_VelocityScale = 0.5f;
        renderer.m_LengthScale = 2.0f;
        // Earlier cases left their draws here. Without the clear, the count of one and draws[0]
        // would refer to the wrong case.
        device.vbo.draws.clear();
        Draw(*system);
        ASSERT_EQ(1u, device.vbo.draws.size()) << test.what;
        ExpectCorners(test.corners, device.vbo.draws[0], 0, test.what);
        EXPECT_EQ(Vector3f(0, 0, 1), device.vbo.draws[0].vertices[0].normal) << test.what;
    }
}

// The camera's velocity comes from its movement between two UpdateVelocity calls, so the test
// moves the camera between them instead of setting a velocity.
TEST_F(ParticleRendererTest, StretchingSubtractsTheScaledCameraVelocity) {
    Transform& eye = *static_cast<Transform*>(camera->GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    // Records the starting position. The next call, one second later by its argument, then
    // measures a move of -4 on x.
    camera->UpdateVelocity(1.0f);
    eye.SetPosition(Vector3f(-4, 0, 0));
    camera->UpdateVelocity(1.0f);  // (-4, 0, 0) per second
    ParticleRecord record = Particle(Vector3f(0, 0, -10), 1.0f);
    // The particle's own speed is 1, but the length is divided by the corrected speed of 2.
    // Leaving out the camera term would give a tail at x = -2 as well, from k = 2 and speed 1, so
    // the camera's effect on length cancels in this setup.
    record.velocity = Vector3f(1, 0, 0);
    ParticleSystem* system = MakeDrawnSystem({record});
    ParticleSystemRenderer& renderer = RendererOf(*system);
    renderer.m_RenderMode = ParticleSystemRenderer::kStretched;
    renderer.m_CameraVelocityScale = 0.25f;
    renderer.m_LengthScale = 2.0f;
    Draw(*system);
    // u' = (1, 0, 0) - 0.25 x (-4, 0, 0) = (2, 0, 0); k = 1 x 2 / 2 = 1: the tail at x = -2.
    ASSERT_EQ(1u, device.vbo.draws.size());
    ExpectCorners({Vector3f(0, -0.5f, -10), Vector3f(-2, -0.5f, -10), Vector3f(-2, 0.5f, -10), Vector3f(0, 0.5f, -10)},
                  device.vbo.draws[0], 0, "camera term");
}

// Calls the quad generator directly, without a device or camera, on a sheet of 4 x 4 tiles. The
// frame value is a fraction of the whole sheet: 0.53 x 16 = 8.48, so the quad shows frame 8 and
// blends 0.48 of the way to frame 9.
TEST(ParticleQuadTest, SheetFrameAndTheBlendTowardsTheNext) {
    ParticleDrawParams params;
    params.tilesX = 4;
    params.tilesY = 4;
    params.maxParticleSize = 1000.0f;
    params.screenWidthAtFarPlane = 1.0f;
    params.farClip = 1.0f;
    ParticleArrays particles;
    particles.Resize(1);
    particles.position[0] = Vector3f(0, 0, -1);
    particles.rotation[0] = 0.0f;
    const ColorRGBAByte color(10, 20, 30, 40);
    const float size = 1.0f;
    const float frame = 0.53f;
    ParticleRenderValues values;
    // The job holds pointers to these locals and copies nothing here, so the locals must outlive
    // the GenerateParticleQuads call.
    values.colors = &color;
    values.sizes = &size;
    values.frames = &frame;
    ParticleVertex quad[4];
    ParticleQuadJob job;
    job.params = &params;
    job.particles = &particles;
    job.values = &values;
    job.count = 1;
    // One particle writes four vertices, so the output array has to hold 4 x count entries.
    job.output = quad;
    GenerateParticleQuads(job);
    // Frame 8 is column 0 of row 2, frame 9 column 1.
    const Vector2f uv[4] = {Vector2f(0, 0.5f), Vector2f(0.25f, 0.5f), Vector2f(0.25f, 0.25f), Vector2f(0, 0.25f)};
    const Vector2f next[4] = {Vector2f(0.25f, 0.5f), Vector2f(0.5f, 0.5f), Vector2f(0.5f, 0.25f),
                              Vector2f(0.25f, 0.25f)};
    // The tangent carries the second frame: x and y are its texture coordinates, z is the blend
    // weight and w stays 0. The weight gets a wider tolerance, because multiplying 0.53 by 16 and
    // removing the whole part enlarges the rounding error.
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_NEAR(uv[corner].x, quad[corner].uv.x, 1e-6f) << corner;
        EXPECT_NEAR(uv[corner].y, quad[corner].uv.y, 1e-6f) << corner;
        EXPECT_NEAR(next[corner].x, quad[corner].tangent.x, 1e-6f) << corner;
        EXPECT_NEAR(next[corner].y, quad[corner].tangent.y, 1e-6f) << corner;
        EXPECT_NEAR(0.48f, quad[corner].tangent.z, 1e-4f) << corner;
        EXPECT_EQ(0.0f, quad[corner].tangent.w);
        EXPECT_EQ(color, quad[corner].color);
    }
}

// With an orthographic camera the clamp must not depend on distance. The two particles differ in
// depth by a factor of 100 and are both far larger than the limit.
TEST_F(ParticleRendererTest, OrthographicCameraClampsEveryParticleToOneSize) {
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    ParticleSystem* system =
        MakeDrawnSystem({Particle(Vector3f(0, 0, -5), 50.0f), Particle(Vector3f(0, 0, -500), 50.0f)});
    RendererOf(*system).m_MaxParticleSize = 0.1f;
    Draw(*system);
    ASSERT_EQ(1u, device.vbo.draws.size());
    // 0.1 of the 2 x 5 x 1280 / 720 world units across the view.
    const float expected = 0.1f * 2.0f * 5.0f * 1280.0f / 720.0f;
    for (size_t quad = 0; quad < 2; ++quad) {
        const std::vector<ParticleVertex>& v = device.vbo.draws[0].vertices;
        // For an unrotated billboard the edge from corner 0 to corner 1 runs along +x, so the
        // difference in x is the full width.
        EXPECT_NEAR(expected, v[4 * quad + 1].position.x - v[4 * quad].position.x, 1e-3f) << quad;
    }
}

// In a perspective view a fixed share of the screen covers more world units farther away. Depths
// of 10 and 100 must therefore give clamped widths in the ratio 1 to 10. The size of 5000 makes
// sure that both particles reach the limit.
TEST_F(ParticleRendererTest, PerspectiveClampGrowsWithDepth) {
    ParticleSystem* system =
        MakeDrawnSystem({Particle(Vector3f(0, 0, -10), 5000.0f), Particle(Vector3f(0, 0, -100), 5000.0f)});
    RendererOf(*system).m_MaxParticleSize = 0.5f;
    Draw(*system);
    ASSERT_EQ(1u, device.vbo.draws.size());
    const std::vector<ParticleVertex>& v = device.vbo.draws[0].vertices;
    const float nearWidth = v[1].position.x - v[0].position.x;
    const float farWidth = v[5].position.x - v[4].position.x;
    // Two widths of zero would satisfy the ratio below, so the near width is checked first. The
    // tolerance of the ratio is relative to the far width.
    EXPECT_GT(nearWidth, 0.0f);
    EXPECT_NEAR(10.0f * nearWidth, farWidth, 1e-3f * farWidth);
}

// Splitting starts at 1536 particles: 1535 give no jobs at all, and 1536 give 1024 + 512. The last
// job takes whatever remains, as in 5333 = 5 x 1024 + 213. For 8000 the seventh job receives 8000
// - 6 x 1024 = 1856, so a last job can be larger than 1024.
TEST(ParticleQuadJobsTest, LargeChunksSplitIntoJobsOfAtMost1024) {
    struct Case {
        int count;
        std::vector<int> jobs;
    };
    const Case cases[] = {
        {1535, {}},
        {1536, {1024, 512}},
        {2048, {1024, 1024}},
        {5333, {1024, 1024, 1024, 1024, 1024, 213}},
        {8000, {1024, 1024, 1024, 1024, 1024, 1024, 1856}},
    };
    for (const Case& test : cases) {
        // The array is not initialised. PlanQuadJobs returns how many entries it filled, and
        // nothing beyond that count may be read; a count of 0 makes an empty vector.
        int sizes[ParticleSystemRenderer::kMaxQuadJobs];
        const int count = ParticleSystemRenderer::PlanQuadJobs(test.count, sizes);
        EXPECT_EQ(test.jobs, std::vector<int>(sizes, sizes + count)) << test.count;
    }
}

// One particle more than a chunk holds forces a second request. The first asks for 4 x 5333 =
// 21332 vertices, the second for the 4 of the last particle.
TEST_F(ParticleRendererTest, ChunksOf5333AndTheirStatistics) {
    ParticleSystem* system = MakeDrawnSystem({});
    std::vector<ParticleRecord> records(5334, Particle(Vector3f(0, 0, -10), 1.0f));
    system->SetParticles(records.data(), 5334, -1);
    Draw(*system);
    ASSERT_EQ(2u, device.vbo.requests.size());
    EXPECT_EQ(4 * 5333, device.vbo.requests[0].vertices);
    EXPECT_EQ(4, device.vbo.requests[1].vertices);
    for (const RecordingDynamicVBO::Request& request : device.vbo.requests) {
        EXPECT_EQ(47u, request.channelMask);
        // Quads are requested without indices; the topology alone tells the buffer how to form
        // triangles, and the statistics count two per quad.
        EXPECT_EQ(0, request.indices);
        EXPECT_EQ(DynamicVBO::kQuads, request.topology);
    }
    ASSERT_EQ(2u, device.vbo.draws.size());
    EXPECT_EQ(2 * 5333, device.vbo.draws[0].triangles);
    EXPECT_EQ(2, device.vbo.draws[1].triangles);
    // Drawn with an identity view, then the camera's view is back.
    EXPECT_TRUE(device.GetViewMatrix().IsIdentity());
}

// Compares three ways of filling the same buffer: no scheduler, a scheduler with free groups, and
// a scheduler whose groups are all taken. 3000 particles are enough to be split, into 1024, 1024
// and 952.
TEST_F(ParticleRendererTest, JobsWriteTheSameVerticesAsTheCallingThreadAndARefusedGroupToo) {
    std::vector<ParticleRecord> records;
    // Position and rotation change with i, so a job that wrote to the wrong offset or read the
    // wrong particles would produce different bytes.
    for (int i = 0; i < 3000; ++i) records.push_back(Particle(Vector3f(0.01f * i, 0, -10), 1.0f, 0.001f * i));
    ParticleSystem* system = MakeDrawnSystem({});
    system->SetParticles(records.data(), static_cast<int>(records.size()), -1);
    Draw(*system);  // no scheduler: everything on this thread
    // This copy is the reference for the later draws. It is taken by value, because adding draws
    // to the vector may move its elements, and at() throws if the first draw never arrived.
    const std::vector<ParticleVertex> inline_ = device.vbo.draws.at(0).vertices;
    CreateJobScheduler(4);
    Draw(*system);
    JobScheduler::JobGroupID taken[JobScheduler::kGroupCount];
    // Holding all kGroupCount groups leaves none for the renderer, which then has to fill the
    // vertices without a group.
    for (JobScheduler::JobGroupID& group : taken) group = GetJobScheduler()->CreateJobGroup(1);
    Draw(*system);  // every group taken: refused
    // The groups are waited for before the scheduler is destroyed, so that none is still held at
    // that point.
    for (JobScheduler::JobGroupID group : taken) GetJobScheduler()->WaitForGroup(group);
    DestroyJobScheduler();
    ASSERT_EQ(3u, device.vbo.draws.size());
    for (size_t d = 1; d < 3; ++d) {
        ASSERT_EQ(inline_.size(), device.vbo.draws[d].vertices.size());
        // A byte comparison allows no rounding difference: the way the work is split must not
        // change the arithmetic for a particle.
        EXPECT_EQ(0, std::memcmp(inline_.data(), device.vbo.draws[d].vertices.data(),
                                 inline_.size() * sizeof(ParticleVertex)))
            << d;
    }
}

// A buffer that refuses memory is an ordinary outcome for the renderer. The request is recorded,
// no draw follows, and nothing is reported.
TEST_F(ParticleRendererTest, RefusedChunkEndsTheDrawWithoutAnError) {
    ParticleSystem* system = MakeDrawnSystem({Particle(Vector3f(0, 0, -10), 1.0f)});
    device.vbo.refuse = true;
    // Created before Draw, so that a message reported during the draw would be found in the check
    // below.
    ReportLog log;
    Draw(*system);
    EXPECT_EQ(1u, device.vbo.requests.size());
    EXPECT_TRUE(device.vbo.draws.empty());
    EXPECT_TRUE(ReportLog::Messages().empty());
}

// Both early exits come before any buffer request, so the request list stays empty and not merely
// the draw list. The first Draw has a camera but no particles, the second a particle but no
// camera.
TEST_F(ParticleRendererTest, NothingIsDrawnWithoutParticlesOrWithoutACamera) {
    ParticleSystem* system = MakeDrawnSystem({});
    Draw(*system);
    // The temporary vector lives until the end of this full expression, so the pointer from data()
    // stays valid during the call.
    system->SetParticles(std::vector<ParticleRecord>{Particle(Vector3f(0, 0, -10), 1.0f)}.data(), 1, -1);
    manager->SetCurrentCamera(nullptr);
    Draw(*system);
    EXPECT_TRUE(device.vbo.requests.empty());
}

namespace {

// Reads the z of the first vertex of each quad. That stands for the particle's depth as long as
// the quads are unstretched billboards facing along z, whose four corners share one z.
std::vector<float> DrawnDepths(const RecordingDynamicVBO::Draw& draw) {
    std::vector<float> depths;
    for (size_t v = 0; v < draw.vertices.size(); v += 4) depths.push_back(draw.vertices[v].position.z);
    return depths;
}

}  // namespace

// The particles are given in the order -1, -5, -3, so neither the original order nor its reverse
// passes. Drawing the farthest first lets nearer transparent quads blend over those behind them.
TEST_F(ParticleRendererTest, DepthSortDrawsTheFarthestFirst) {
    ParticleSystem* system = MakeDrawnSystem(
        {Particle(Vector3f(0, 0, -1), 1.0f), Particle(Vector3f(0, 0, -5), 1.0f), Particle(Vector3f(0, 0, -3), 1.0f)});
    RendererOf(*system).m_SortMode = ParticleSystemRenderer::kSortByDepth;
    Draw(*system);
    ASSERT_EQ(1u, device.vbo.draws.size());
    EXPECT_EQ((std::vector<float>{-5, -3, -1}), DrawnDepths(device.vbo.draws[0]));
    // Without sub-emitter particles the system's own storage was sorted.
    EXPECT_EQ(-5.0f, system->GetParticles().position[0].z);
}

// Lifetime here is the time remaining, so the youngest particle is the one with the largest value.
// Size and rotation axis are derived from the lifetime, so an array that was not reordered along
// with it shows up at once: lifetime 2 must still sit beside size 20 and axis x = 2.
TEST(ParticleSortTest, LifetimeModesAndEveryArrayMovesWithItsParticle) {
    struct Case {
        int mode;
        std::vector<float> lifetimes;
    };
    const Case cases[] = {
        {ParticleSystemRenderer::kSortYoungestFirst, {4, 3, 2, 1}},
        {ParticleSystemRenderer::kSortOldestFirst, {1, 2, 3, 4}},
        {ParticleSystemRenderer::kSortNone, {2, 4, 1, 3}},
    };
    for (const Case& test : cases) {
        ParticleArrays particles;
        particles.Resize(4);
        // The rotation axis array is optional and has to be added before the loop writes to it.
        particles.AddRotationAxis();
        const float lifetimes[] = {2, 4, 1, 3};
        for (size_t i = 0; i < 4; ++i) {
            particles.lifetime[i] = lifetimes[i];
            particles.size[i] = 10 * lifetimes[i];
            particles.rotationAxis[i] = Vector3f(lifetimes[i], 0, 0);
        }
        ParticleSystemRenderer::SortParticles(particles, Matrix4x4f(), test.mode);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(test.lifetimes[i], particles.lifetime[i]) << test.mode;
            EXPECT_EQ(10 * test.lifetimes[i], particles.size[i]) << test.mode;
            EXPECT_EQ(test.lifetimes[i], particles.rotationAxis[i].x) << test.mode;
        }
    }
}

// 7919 shares no factor with 1000, so i x 7919 modulo 1000 takes each value from 0 to 999 once.
// Index 1, for example, gets 919. After sorting, the lifetime at i must be i thousandths; a
// reordering that stopped partway along a cycle would leave values out of place.
TEST(ParticleSortTest, LongPermutationCyclesReorderCompletely) {
    ParticleArrays particles;
    const size_t n = 1000;
    particles.Resize(n);
    for (size_t i = 0; i < n; ++i) particles.lifetime[i] = static_cast<float>((i * 7919) % n) * 0.001f;
    ParticleSystemRenderer::SortParticles(particles, Matrix4x4f(), ParticleSystemRenderer::kSortOldestFirst);
    for (size_t i = 0; i < n; ++i) EXPECT_NEAR(i * 0.001f, particles.lifetime[i], 1e-6f) << i;
}

// No Draw is called: the order must come from the update itself. The update also shortens the
// lifetimes, so the test compares neighbours and not exact values. The expected order is b, c, a.
TEST_F(ParticleRendererTest, TheUpdateSortsByRemainingLifetime) {
    ParticleRecord a = Particle(Vector3f(0, 0, -10), 1.0f), b = a, c = a;
    a.lifetime = 1.0f;
    b.lifetime = 3.0f;
    c.lifetime = 2.0f;
    ParticleSystem* system = MakeDrawnSystem({a, b, c});
    RendererOf(*system).m_SortMode = ParticleSystemRenderer::kSortYoungestFirst;
    UpdateOnly(system, 0.01f);
    const dynamic_array<float>& lifetime = system->GetParticles().lifetime;
    ASSERT_EQ(3u, lifetime.size());
    EXPECT_GT(lifetime[0], lifetime[1]);
    EXPECT_GT(lifetime[1], lifetime[2]);
}

// A parent draws the particles of a sub-emitter that has no renderer, and leaves alone one that
// has its own. The particle at -9 belongs to the second kind and so must not appear in either of
// the parent's draws.
TEST_F(ParticleRendererTest, SubEmittersWithoutRendererAreDrawnByTheParent) {
    ParticleSystem* parent = MakeDrawnSystem({Particle(Vector3f(0, 0, -1), 1.0f), Particle(Vector3f(0, 0, -4), 1.0f)});
    ParticleSystem* drawnSub = MakeDrawnSystem({Particle(Vector3f(0, 0, -3), 1.0f)}, "sub");
    // Destroying the renderer is what hands this system's particles over to the parent.
    DestroyObjectWithChecks(drawnSub->GetRenderer(), true);
    ParticleSystem* ownSub = MakeDrawnSystem({Particle(Vector3f(0, 0, -9), 1.0f)}, "own");
    parent->sub->enabled = true;
    parent->sub->subEmitter[kSubEmitterBirth] = PPtr<ParticleSystem>(drawnSub);
    parent->sub->subEmitter[kSubEmitterDeath] = PPtr<ParticleSystem>(ownSub);

    Draw(*parent);
    // Unsorted, the storages are drawn one after the other, the parent's first, with the order
    // inside each left as it was.
    ASSERT_EQ(2u, device.vbo.draws.size());
    EXPECT_EQ((std::vector<float>{-1, -4}), DrawnDepths(device.vbo.draws[0]));
    EXPECT_EQ((std::vector<float>{-3}), DrawnDepths(device.vbo.draws[1]));

    // Sorted, the two storages merge into one draw; the parent's storage stays as it was.
    device.vbo.draws.clear();
    RendererOf(*parent).m_SortMode = ParticleSystemRenderer::kSortByDepth;
    Draw(*parent);
    ASSERT_EQ(1u, device.vbo.draws.size());
    EXPECT_EQ((std::vector<float>{-4, -3, -1}), DrawnDepths(device.vbo.draws[0]));
    // Index 0 still holds -1, although -4 was drawn first: the merged sort worked on other
    // storage. A system without such sub-emitters is sorted in place instead.
    EXPECT_EQ(-1.0f, parent->GetParticles().position[0].z);
}

// The links run parent to a, a to b, and b back to both a and parent. A walk that did not remember
// visited systems would never end, or would draw a system twice.
TEST_F(ParticleRendererTest, CycleOfRendererlessSubEmittersDrawsEachOnce) {
    ParticleSystem* parent = MakeDrawnSystem({Particle(Vector3f(0, 0, -1), 1.0f)});
    ParticleSystem* a = MakeDrawnSystem({Particle(Vector3f(0, 0, -2), 1.0f)}, "a");
    ParticleSystem* b = MakeDrawnSystem({Particle(Vector3f(0, 0, -3), 1.0f)}, "b");
    DestroyObjectWithChecks(a->GetRenderer(), true);
    DestroyObjectWithChecks(b->GetRenderer(), true);
    parent->sub->subEmitter[kSubEmitterBirth] = PPtr<ParticleSystem>(a);
    a->sub->subEmitter[kSubEmitterBirth] = PPtr<ParticleSystem>(b);
    b->sub->subEmitter[kSubEmitterBirth] = PPtr<ParticleSystem>(a);
    b->sub->subEmitter[kSubEmitterDeath] = PPtr<ParticleSystem>(parent);
    RendererOf(*parent).m_RenderMode = ParticleSystemRenderer::kBillboard;
    Draw(*parent);
    // One draw for each of the three storages; a repeated visit would raise the count.
    EXPECT_EQ(3u, device.vbo.draws.size());
    device.vbo.draws.clear();
    RendererOf(*parent).m_SortMode = ParticleSystemRenderer::kSortByDepth;
    Draw(*parent);
    ASSERT_EQ(1u, device.vbo.draws.size());
    EXPECT_EQ((std::vector<float>{-3, -2, -1}), DrawnDepths(device.vbo.draws[0]));
    // In mesh mode the particles need a rotation axis array, and the systems reached through the
    // links need it too, not just the parent. This test assigns no mesh, so the axis arrays are
    // checked instead of a draw.
    RendererOf(*parent).m_RenderMode = ParticleSystemRenderer::kMesh;
    Draw(*parent);
    EXPECT_TRUE(a->GetParticles().hasRotationAxis);
    EXPECT_TRUE(b->GetParticles().hasRotationAxis);
}

// ---- Mesh mode ----

TEST_F(ParticleRendererTest, MeshParticlesAreTheMeshScaledTurnedAndMoved) {
    // The order of operations is scale, turn, move. Corner (1, 0, 0) becomes (2, 0, 0), turns to
    // (0, 0, -2) and lands at (5, 0, -12); moving before turning would swing the particle's
    // position around the origin.
    Mesh* mesh = MakeQuadMesh(false);
    ParticleSystem* system = MakeDrawnSystem({Particle(Vector3f(5, 0, -10), 2.0f, kHalfTurn / 2)});
    ParticleSystemRenderer& renderer = RendererOf(*system);
    renderer.m_RenderMode = ParticleSystemRenderer::kMesh;
    renderer.SetMesh(PPtr<Mesh>(mesh));
    Draw(*system);
    ASSERT_EQ(1u, device.vbo.draws.size());
    const RecordingDynamicVBO::Draw& draw = device.vbo.draws[0];
    EXPECT_EQ(2, draw.triangles);
    ASSERT_EQ(4u, draw.vertices.size());
    // A quarter turn about y carries +x to -z.
    ExpectNear(Vector3f(5, 0, -12), draw.vertices[0].position, "x corner");
    // This corner lies on the turning axis, so it shows the scale and the move alone: 0 + 2 on y.
    ExpectNear(Vector3f(5, 2, -10), draw.vertices[1].position, "y corner");
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3}), draw.indices);
    EXPECT_EQ(ColorRGBAByte(255, 255, 255, 255), draw.vertices[0].color);
    DestroyObjectFromInstanceID(mesh->GetInstanceID());
}

// Checks how particles are divided among indexed buffers, that strips are drawn as triangle lists,
// and that a mesh with two sub-meshes produces no draw at all.
TEST_F(ParticleRendererTest, MeshChunksAndMeshesThatDrawNothing) {
    struct Case {
        const char* what;
        int subMeshes;
        bool strip;
        int particles;
        // One entry per expected chunk. An empty list means that no draw may happen, and
        // firstIndices is then not used.
        std::vector<int> chunkParticles;
        std::vector<uint16_t> firstIndices;
    };
    // A 4-vertex, 6-index mesh: p = min(65536 / 4 - 1, 32000 / 6 - 1) = 5332.
    const Case cases[] = {
        {"list", 1, false, 5333, {5332, 1}, {0, 1, 2, 0, 2, 3}},
        {"strip", 1, true, 2, {2}, StripAsList({0, 0, 1, 2, 3})},
        {"two sub-meshes", 2, false, 2, {}, {}},
    };
    // In the list case 5333 particles exceed the limit by one. The first chunk therefore asks for
    // 4 x 5332 = 21328 vertices and 6 x 5332 = 31992 indices, the second for 4 and 6.
    for (const Case& test : cases) {
        Mesh* mesh = MakeQuadMesh(test.strip, test.subMeshes);
        ParticleSystem* system = MakeDrawnSystem({});
        std::vector<ParticleRecord> records(static_cast<size_t>(test.particles), Particle(Vector3f(0, 0, -10), 1.0f));
        system->SetParticles(records.data(), test.particles, -1);
        ParticleSystemRenderer& renderer = RendererOf(*system);
        renderer.m_RenderMode = ParticleSystemRenderer::kMesh;
        renderer.SetMesh(PPtr<Mesh>(mesh));
        device.vbo.requests.clear();
        device.vbo.draws.clear();
        Draw(*system);
        // An assertion rather than an expectation, because the loop below indexes the recorded
        // requests by chunk.
        ASSERT_EQ(test.chunkParticles.size(), device.vbo.draws.size()) << test.what;
        const int indices = static_cast<int>(test.firstIndices.size());
        for (size_t chunk = 0; chunk < test.chunkParticles.size(); ++chunk) {
            EXPECT_EQ(4 * test.chunkParticles[chunk], device.vbo.requests[chunk].vertices) << test.what;
            EXPECT_EQ(indices * test.chunkParticles[chunk], device.vbo.requests[chunk].indices) << test.what;
            EXPECT_EQ(DynamicVBO::kIndexedTriangles, device.vbo.requests[chunk].topology) << test.what;
        }
        if (!device.vbo.draws.empty()) {
            const std::vector<uint16_t>& drawn = device.vbo.draws[0].indices;
            EXPECT_EQ(test.firstIndices, std::vector<uint16_t>(drawn.begin(), drawn.begin() + indices)) << test.what;
            if (test.chunkParticles[0] > 1) {
                // The second particle's vertices follow the first one's four, so its first index
                // must be raised by 4.
                EXPECT_EQ(test.firstIndices[0] + 4, drawn[indices]) << test.what;
            }
        }
        DestroyObjectFromInstanceID(mesh->GetInstanceID());
    }
}

// Vertices set the limit for the large mesh: 65536 / 32769 - 1 = 0 particles per chunk, so nothing
// can be drawn. One vertex fewer would still allow 2 - 1 = 1. The other mesh has vertices but no
// indices, which must end the draw before the index limit is divided by zero.
TEST_F(ParticleRendererTest, MeshTooLargeForOneParticleOrWithoutIndicesDrawsNothing) {
    std::vector<Vector3f> many(32769, Vector3f(0, 0, 0));
    Mesh* large = CreateObjectAtRuntime<Mesh>();
    large->SetVertices(many.data(), static_cast<int>(many.size()));
    const uint32_t triangle[] = {0, 1, 32768};
    large->SetSubMeshIndices(triangle, 3, 0, 0);
    Mesh* empty = CreateObjectAtRuntime<Mesh>();
    empty->SetVertices(many.data(), 3);
    empty->SetSubMeshIndices(triangle, 0, 0, 0);
    for (Mesh* mesh : {large, empty}) {
        ParticleSystem* system = MakeDrawnSystem({Particle(Vector3f(0, 0, -10), 1.0f)});
        ParticleSystemRenderer& renderer = RendererOf(*system);
        renderer.m_RenderMode = ParticleSystemRenderer::kMesh;
        renderer.SetMesh(PPtr<Mesh>(mesh));
        Draw(*system);
    }
    EXPECT_TRUE(device.vbo.requests.empty());
    DestroyObjectFromInstanceID(large->GetInstanceID());
    DestroyObjectFromInstanceID(empty->GetInstanceID());
}

// The renderer keeps a direct pointer to the mesh, so destroying the mesh has to clear it. The
// check comes before Draw, which must then find no mesh and draw nothing.
TEST_F(ParticleRendererTest, DestroyedMeshIsDroppedFromTheCache) {
    Mesh* mesh = MakeQuadMesh(false);
    ParticleSystem* system = MakeDrawnSystem({Particle(Vector3f(0, 0, -10), 1.0f)});
    ParticleSystemRenderer& renderer = RendererOf(*system);
    renderer.m_RenderMode = ParticleSystemRenderer::kMesh;
    renderer.SetMesh(PPtr<Mesh>(mesh));
    EXPECT_EQ(mesh, renderer.GetCachedMesh());
    DestroyObjectFromInstanceID(mesh->GetInstanceID());
    EXPECT_EQ(nullptr, renderer.GetCachedMesh());
    Draw(*system);
    EXPECT_TRUE(device.vbo.draws.empty());
}

// The index list is replaced after SetMesh, and SetMesh is not called again. The cached copy must
// still shrink from 6 indices to 3.
TEST_F(ParticleRendererTest, ChangedMeshRebuildsTheCache) {
    Mesh* mesh = MakeQuadMesh(false);
    ParticleSystem* system = MakeDrawnSystem({});
    RendererOf(*system).SetMesh(PPtr<Mesh>(mesh));
    const uint32_t one[] = {0, 1, 2};
    mesh->SetSubMeshIndices(one, 3, 0, 0);
    EXPECT_EQ(3u, RendererOf(*system).GetCachedIndices().size());
    DestroyObjectFromInstanceID(mesh->GetInstanceID());
}

// ---- With the particle system ----

TEST_F(ParticleRendererTest, EnsureRendererAddsOneWithTheDefaultParticleMaterial) {
    Material* material = CreateObjectAtRuntime<Material>();
    // Static, so that the lambda below can use it without a capture; the lambda passes the ID on
    // from there.
    static InstanceID materialID;
    materialID = material->GetInstanceID();
    BuiltinResourceStore& store = GetBuiltinResourceStore();
    store.Clear();
    // The source is set before RegisterResources, so that the lookup of 10301 yields this test's
    // material. Other identifiers get instance ID 0.
    BuiltinResourceStore::SetInstanceIDSource(
        [](const std::string&, int localIdentifier) { return localIdentifier == 10301 ? materialID : InstanceID(0); });
    store.RegisterResources();
    ParticleSystem* system = MakeDrawnSystem({});
    // The store and its source are shared by the whole process. They are emptied here so that
    // later tests do not pick up an ID whose material is destroyed below.
    store.Clear();
    BuiltinResourceStore::SetInstanceIDSource(nullptr);
    ParticleSystemRenderer* renderer = system->GetRenderer();
    ASSERT_NE(nullptr, renderer);
    // A second call must return the renderer that is already there, and the material count of one
    // below shows that it adds no material either.
    EXPECT_EQ(renderer, system->EnsureRenderer());
    ASSERT_EQ(1, renderer->GetMaterialCount());
    EXPECT_EQ(material, renderer->GetMaterial(0).Resolve());
    DestroyObjectFromInstanceID(material->GetInstanceID());
}

// Follows the bounds from the update into the renderer's world box and back. The quarter turn
// about y carries the local centre (1, 0, 0) to (0, 0, -1), and the position adds 10 on x. The
// transform's scale of 2 takes no part; with it the centre would lie at z = -2.
TEST_F(ParticleRendererTest, UpdateBoundsReachTheRendererAndComeBackLocalWithoutScale) {
    ParticleSystem* system = MakeDrawnSystem({Particle(Vector3f(0, 0, 0), 1.0f), Particle(Vector3f(2, 0, 0), 1.0f)});
    Transform& transform =
        *static_cast<Transform*>(system->GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    transform.SetPosition(Vector3f(10, 0, 0));
    transform.SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), kHalfTurn / 2));
    transform.SetLocalScale(Vector3f(2, 2, 2));
    // The time step is tiny, so the particles stay within the tolerance of their starting places.
    UpdateOnly(system, 0.001f);
    ParticleSystemRenderer& renderer = RendererOf(*system);
    EXPECT_TRUE(renderer.IsInChangedList());
    // Local box: centre (1, 0, 0), extents (1, 0, 0) grown by 1 x 1.42 x 0.5.
    const AABB& world = renderer.GetWorldBounds();
    ExpectNear(Vector3f(10, 0, -1), world.GetCenter(), "world centre");
    // The growth of 0.71 is slightly more than half the diagonal of a unit quad, so the box holds
    // the quad at any rotation. The turn moves the long side from x to z.
    ExpectNear(Vector3f(0.71f, 0.71f, 1.71f), world.GetExtent(), "world extents");
    const AABB local = renderer.GetLocalBoundsFromWorld();
    ExpectNear(Vector3f(1, 0, 0), local.GetCenter(), "local centre");
    ExpectNear(Vector3f(1.71f, 0.71f, 0.71f), local.GetExtent(), "local extents");
}

namespace {

// The smallest scene that takes renderers. A handle is an index into both vectors, so they must
// grow together. Removal clears the pointer and keeps the slot, which leaves the other handles
// valid. References from GetNode and GetBounds may dangle after the next AddRenderer, since the
// vectors can reallocate.
class AcceptingScene : public RendererScene {
public:
    int AddRenderer(BaseRenderer* renderer) override {
        nodes.push_back(RendererSceneNode());
        nodes.back().renderer = renderer;
        bounds.push_back(AABB());
        return static_cast<int>(nodes.size()) - 1;
    }
    BaseRenderer* RemoveRenderer(int handle) override {
        BaseRenderer* removed = nodes[static_cast<size_t>(handle)].renderer;
        nodes[static_cast<size_t>(handle)].renderer = nullptr;
        return removed;
    }
    RendererSceneNode& GetNode(int handle) override { return nodes[static_cast<size_t>(handle)]; }
    AABB& GetBounds(int handle) override { return bounds[static_cast<size_t>(handle)]; }
    void QueueBoundsUpdate(int) override {}

    std::vector<RendererSceneNode> nodes;
    std::vector<AABB> bounds;
};

}  // namespace

TEST_F(ParticleRendererTest, SceneRegistrationFollowsTheParticleSystem) {
    // Empties the list of changed renderers first, so that one left over from an earlier test does
    // not register with this scene and upset the count.
    Renderer::RefreshChangedRenderers();
    AcceptingScene scene;
    SetRendererScene(&scene);
    ParticleSystem* system = MakeDrawnSystem({});
    ParticleSystemRenderer* renderer = system->GetRenderer();
    // Setting bounds marks the renderer as changed, and the refresh that follows is what registers
    // it with the scene.
    renderer->SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)));
    Renderer::RefreshChangedRenderers();
    ASSERT_EQ(1u, scene.nodes.size());
    EXPECT_EQ(renderer, scene.nodes[0].renderer);

    // Without a scene to take it, the refresh still ends.
    SetRendererScene(nullptr);
    ParticleSystem* other = MakeDrawnSystem({}, "other");
    other->GetRenderer()->SetBounds(AABB());
    Renderer::RefreshChangedRenderers();
    // The renderer has to leave the list although no scene took it. If it stayed, a refresh that
    // runs until the list is empty would not end.
    EXPECT_FALSE(other->GetRenderer()->IsInChangedList());
    // The first renderer is still registered here, so the scene is put back for its removal. The
    // scene is a local object and must be detached again before it goes out of scope.
    SetRendererScene(&scene);
    DestroyObjectWithChecks(renderer, true);
    SetRendererScene(nullptr);
}

TEST_F(ParticleRendererTest, ConsistencyKeepsTheMaximumSizeAtOrAboveZero) {
    ParticleSystem* system = MakeDrawnSystem({});
    ParticleSystemRenderer& renderer = RendererOf(*system);
    // Not-a-number compares false with everything, so a test of the form "below zero" would let it
    // through. The expected value is phrased as "above zero or else 0", which turns both -1 and
    // not-a-number into 0.
    for (float stored : {-1.0f, std::nanf(""), 0.25f}) {
        renderer.m_MaxParticleSize = stored;
        renderer.CheckConsistency();
        EXPECT_EQ(stored > 0.0f ? stored : 0.0f, renderer.m_MaxParticleSize);
    }
}

// The numbers differ from one another, so two swapped fields would be noticed, and they are exact
// in binary, so plain equality works after the round trip.
TEST_F(ParticleRendererTest, StoredFieldsRoundTripAndReadTolerantly) {
    Mesh* mesh = MakeQuadMesh(false);
    ParticleSystem* system = MakeDrawnSystem({});
    ParticleSystemRenderer& source = RendererOf(*system);
    source.m_RenderMode = ParticleSystemRenderer::kMesh;
    source.m_SortMode = ParticleSystemRenderer::kSortOldestFirst;
    source.m_MaxParticleSize = 0.75f;
    source.m_CameraVelocityScale = 0.5f;
    source.m_VelocityScale = 2.0f;
    source.m_LengthScale = 3.0f;
    source.m_SortingFudge = -4.0f;
    source.SetMesh(PPtr<Mesh>(mesh));
    const dynamic_array<uint8_t> bytes = WriteToBytes(source);
    TypeTree tree;
    BuildTypeTree(source, tree, 0);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children) fields.push_back(child.m_Type + " " + child.m_Name);
    // The base class fields come first in the tree. The last eight are this class's own, and their
    // names, types and order form the stored layout that existing data depends on.
    const std::vector<std::string> own(fields.end() - 8, fields.end());
    EXPECT_EQ((std::vector<std::string>{"int m_RenderMode", "float m_MaxParticleSize", "float m_CameraVelocityScale",
                                        "float m_VelocityScale", "float m_LengthScale", "float m_SortingFudge",
                                        "int m_SortMode", "PPtr<Mesh> m_Mesh"}),
              own);

    // Reads the same bytes twice: once straight through in layout order, once by matching fields
    // against the type tree. Both must consume exactly the bytes that were written.
    for (bool tolerant : {false, true}) {
        ParticleSystem* other = MakeDrawnSystem({}, "read");
        ParticleSystemRenderer& read = RendererOf(*other);
        if (tolerant) {
            MemoryCacheReader stream(bytes);
            SafeBinaryRead reader(0);
            reader.InitRead(stream, 0, bytes.size(), tree);
            read.VirtualRedirectTransfer(reader);
            EXPECT_EQ(bytes.size(), reader.End());
        } else {
            EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(read, bytes));
        }
        // The load is completed before the fields are checked, in the order a loader uses: read
        // first, then wake.
        read.WakeAfterLoad(0);
        EXPECT_EQ(ParticleSystemRenderer::kMesh, read.m_RenderMode) << tolerant;
        EXPECT_EQ(ParticleSystemRenderer::kSortOldestFirst, read.m_SortMode) << tolerant;
        EXPECT_EQ(0.75f, read.m_MaxParticleSize) << tolerant;
        EXPECT_EQ(0.5f, read.m_CameraVelocityScale) << tolerant;
        EXPECT_EQ(2.0f, read.m_VelocityScale) << tolerant;
        EXPECT_EQ(3.0f, read.m_LengthScale) << tolerant;
        // The sorting fudge is read through the accessor, which ties the stored field to the bias
        // that sorting sees.
        EXPECT_EQ(-4.0f, read.GetSortDistanceBias()) << tolerant;
        EXPECT_EQ(mesh, read.GetCachedMesh()) << tolerant;
    }
    DestroyObjectFromInstanceID(mesh->GetInstanceID());
}
