/*
 * Draws particles through a recording device and compares the vertices, texture coordinates and
 * draw counts that come out. The geometry tests take no simulation step after filling the emitter,
 * so the renderer sees exactly the positions given. A quad takes four consecutive vertices, so
 * vertex 4 * i + c is corner c of the quad drawn at place i. Further tests cover joining the
 * renderer scene, the repair of bad settings, the tile table and reading the first stored layout.
 */
#include "Runtime/Filters/Tests/LegacyParticleTestSupport.h"

#include "Runtime/Filters/RendererScene.h"
#include "Runtime/Graphics/ParticleSystem/Tests/ParticleRendererTestSupport.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"

#include <cmath>

// The legacy renderer on the recording dynamic buffer, with a current camera at the origin
// and an identity view, so that view space is world space.
class LegacyParticleRendererTest : public LegacyParticleTest {
protected:
    void SetUp() override {
        LegacyParticleTest::SetUp();
        manager = CreateObjectAtRuntime<RenderManager>();
        SetManagerInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0, 0, 1280, 720));
        SetGfxDevice(&device);
        GameObject& eye = MakeObject("Eye");
        camera = &Add<Camera>(eye);
        manager->SetCurrentCamera(camera);
        device.SetViewMatrix(Matrix4x4f());
    }
    // Scene objects go first, while the device and the manager are still installed. The device is
    // a member of the fixture, so the global pointer must be cleared before it dies; the manager
    // leaves the context before it is destroyed.
    void TearDown() override {
        LegacyParticleTest::TearDown();
        SetGfxDevice(nullptr);
        SetManagerInContext(kRenderManager, nullptr);
        DestroyObjectFromInstanceID(manager->GetInstanceID());
    }
    ParticleRenderer& MakeDrawn(EllipsoidParticleEmitter*& emitter) {
        emitter = &MakeEmitter();
        ParticleRenderer& renderer = Add<ParticleRenderer>(emitter->GetGameObject());
        // High enough that the size limit does not shrink the quads whose corners are checked.
        renderer.m_MaxParticleSize = 1000.0f;
        return renderer;
    }
    // Forgets earlier draws, renders once and expects one draw. The result points into the
    // recorder and lasts until its list is next cleared or grows. If nothing was drawn, an empty
    // static draw stands in, and the vertex count check in the calling test stops it before it
    // indexes.
    const RecordingDynamicVBO::Draw& DrawOnce(ParticleRenderer& renderer) {
        device.vbo.draws.clear();
        renderer.Render(0, channels);
        EXPECT_EQ(1u, device.vbo.draws.size());
        static RecordingDynamicVBO::Draw none;
        return device.vbo.draws.empty() ? none : device.vbo.draws[0];
    }
    static Vector2f UV(const RecordingDynamicVBO::Draw& draw, size_t vertex) {
        return draw.legacyVertices.at(vertex).uv;
    }

    RenderManager* manager = nullptr;
    ParticleRecordingDevice device;
    Camera* camera = nullptr;
    VertexChannelBinding channels;
};

TEST_F(LegacyParticleRendererTest, TilesRunThroughTheLifeCycleByCycle) {
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer& renderer = MakeDrawn(emitter);
    renderer.SetXTile(4);
    renderer.SetCycles(2.0f);
    // Life fractions from fresh to dying; 8 frames per life over 4 tiles.
    std::vector<ScriptParticle> particles;
    // Energy above the start energy raises the start to 8.001, so this one has used none of its
    // life and shows tile 0.
    particles.push_back(ScriptRecord(Vector3f(0, 0, -10), Vector3f(0, 0, 0), 8.001f, 8.0f));
    // The half puts each particle in the middle of a frame, away from rounding at the edges. Frame
    // 5 has energy 2.5, so 5.5 of 8 frames are over and tile 5 - 4 = 1 shows.
    for (int frame = 0; frame < 8; ++frame)
        particles.push_back(ScriptRecord(Vector3f(0, 0, -10), Vector3f(0, 0, 0), 8.0f - (frame + 0.5f), 8.0f));
    Set(*emitter, particles);
    const RecordingDynamicVBO::Draw& draw = DrawOnce(renderer);
    ASSERT_EQ(4 * particles.size(), draw.legacyVertices.size());
    const int expected[] = {0, 0, 1, 2, 3, 0, 1, 2, 3};
    for (size_t i = 0; i < particles.size(); ++i) {
        // Vertex 3 is the bottom left corner and vertex 0 the top left one, so x gives the tile's
        // left edge and y spans 0 to 1 in the single row.
        EXPECT_NEAR(0.25f * expected[i], UV(draw, 4 * i + 3).x, 1e-6f) << i;
        EXPECT_NEAR(0.0f, UV(draw, 4 * i + 3).y, 1e-6f) << i;
        EXPECT_NEAR(1.0f, UV(draw, 4 * i).y, 1e-6f) << i;
    }
    EXPECT_EQ(2 * static_cast<int>(particles.size()), draw.triangles);
}

TEST_F(LegacyParticleRendererTest, ParticleWithoutStartEnergyShowsTheFirstTile) {
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer& renderer = MakeDrawn(emitter);
    renderer.SetXTile(2);
    renderer.SetYTile(2);
    // The fourth argument serves as energy and start energy alike. At 0 the life fraction has no
    // divisor, so the tile must be chosen without dividing. Set is no use here, as it drops
    // records without energy.
    emitter->EmitParticle(Vector3f(0, 0, -10), Vector3f(0, 0, 0), 1.0f, 0.0f, ColorRGBAByte(255, 255, 255, 255), 0, 0);
    const RecordingDynamicVBO::Draw& draw = DrawOnce(renderer);
    ASSERT_EQ(4u, draw.legacyVertices.size());
    // Tile 0 is the top-left cell.
    EXPECT_NEAR(0.0f, UV(draw, 3).x, 1e-6f);
    EXPECT_NEAR(0.5f, UV(draw, 3).y, 1e-6f);
}

TEST_F(LegacyParticleRendererTest, CornersPerMode) {
    struct Case {
        const char* what;
        int mode;
        Vector3f velocity;
        // In vertex order, which for the billboard is top left, top right, bottom right, bottom
        // left.
        std::vector<Vector3f> corners;
    };
    // Size 2 at (1, 2, -10): h = 1.
    const Case cases[] = {
        {"billboard", ParticleRenderer::kBillboard, Vector3f(0, 0, 0),
         {Vector3f(0, 3, -10), Vector3f(2, 3, -10), Vector3f(2, 1, -10), Vector3f(0, 1, -10)}},
        // At rest head and tail meet; the direction falls back to (1, 0).
        {"stretched at rest", ParticleRenderer::kStretched, Vector3f(0, 0, 0),
         {Vector3f(1, 3, -10), Vector3f(1, 3, -10), Vector3f(1, 1, -10), Vector3f(1, 1, -10)}},
        // k = 2 x 2 / 1 = 4: the tail 4 ahead along +x.
        {"stretched", ParticleRenderer::kStretched, Vector3f(1, 0, 0),
         {Vector3f(1, 3, -10), Vector3f(5, 3, -10), Vector3f(5, 1, -10), Vector3f(1, 1, -10)}},
        {"horizontal", ParticleRenderer::kHorizontal, Vector3f(0, 0, 0),
         {Vector3f(0, 2, -9), Vector3f(2, 2, -9), Vector3f(2, 2, -11), Vector3f(0, 2, -11)}},
    };
    for (const Case& test : cases) {
        EllipsoidParticleEmitter* emitter = nullptr;
        ParticleRenderer& renderer = MakeDrawn(emitter);
        renderer.m_StretchParticles = test.mode;
        ScriptParticle p = ScriptRecord(Vector3f(1, 2, -10), test.velocity, 1.0f);
        p.size = 2.0f;
        Set(*emitter, {p});
        const RecordingDynamicVBO::Draw& draw = DrawOnce(renderer);
        ASSERT_EQ(4u, draw.legacyVertices.size()) << test.what;
        for (size_t c = 0; c < 4; ++c) {
            const Vector3f& v = draw.legacyVertices[c].position;
            EXPECT_NEAR(test.corners[c].x, v.x, 1e-4f) << test.what << " " << c;
            EXPECT_NEAR(test.corners[c].y, v.y, 1e-4f) << test.what << " " << c;
            EXPECT_NEAR(test.corners[c].z, v.z, 1e-4f) << test.what << " " << c;
        }
    }
}

TEST_F(LegacyParticleRendererTest, VerticalQuadsUnderACameraLookingDownAreFlat) {
    Transform& eye = *static_cast<Transform*>(camera->GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    // A quarter turn about x points the camera along the vertical, so its view direction has no
    // horizontal part left to set the width of an upright quad. Corners 0 and 1 then meet, as do 2
    // and 3, instead of becoming invalid numbers.
    eye.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 2));
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer& renderer = MakeDrawn(emitter);
    renderer.m_StretchParticles = ParticleRenderer::kVertical;
    Set(*emitter, {ScriptRecord(Vector3f(0, 0, -10), Vector3f(0, 0, 0), 1.0f)});
    const RecordingDynamicVBO::Draw& draw = DrawOnce(renderer);
    ASSERT_EQ(4u, draw.legacyVertices.size());
    EXPECT_NEAR(0.0f, Magnitude(draw.legacyVertices[0].position - draw.legacyVertices[1].position), 1e-5f);
    EXPECT_NEAR(0.0f, Magnitude(draw.legacyVertices[2].position - draw.legacyVertices[3].position), 1e-5f);
}

TEST_F(LegacyParticleRendererTest, SortedBillboardsDrawTheFarthestFirst) {
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer& renderer = MakeDrawn(emitter);
    renderer.m_StretchParticles = ParticleRenderer::kSortedBillboard;
    Set(*emitter, {ScriptRecord(Vector3f(0, 0, -2), Vector3f(0, 0, 0), 1.0f), ScriptRecord(Vector3f(0, 0, -9), Vector3f(0, 0, 0), 1.0f),
                   ScriptRecord(Vector3f(0, 0, -5), Vector3f(0, 0, 0), 1.0f), ScriptRecord(Vector3f(0, 0, -1), Vector3f(0, 0, 0), 1.0f)});
    const RecordingDynamicVBO::Draw& draw = DrawOnce(renderer);
    ASSERT_EQ(16u, draw.legacyVertices.size());
    // The view looks along -z, so the lowest z is the farthest away.
    const float expected[] = {-9, -5, -2, -1};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(expected[i], draw.legacyVertices[4 * i].position.z) << i;
    // Sorting reorders the emitter's own array: index 0 held z = -2 before the draw. An index
    // taken before rendering may name another particle afterwards.
    EXPECT_EQ(-9.0f, emitter->GetParticleArray()[0].position.z);
}

TEST_F(LegacyParticleRendererTest, RefusedChunkOrNoParticlesDrawsNothing) {
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer& renderer = MakeDrawn(emitter);
    // With no particles the renderer must not even ask for a chunk, so the one request counted
    // below belongs to the second call, which is refused.
    renderer.Render(0, channels);
    Set(*emitter, {ScriptRecord(Vector3f(0, 0, -2), Vector3f(0, 0, 0), 1.0f)});
    device.vbo.refuse = true;
    renderer.Render(0, channels);
    EXPECT_EQ(1u, device.vbo.requests.size());
    EXPECT_TRUE(device.vbo.draws.empty());
}

namespace {

// Counts nodes and removals without remembering which renderer they belong to. Nodes and boxes
// grow together, so a handle indexes both; removal frees no slot, and growth may invalidate
// references from GetNode and GetBounds.
class CountingScene : public RendererScene {
public:
    int AddRenderer(BaseRenderer*) override {
        nodes.emplace_back();
        boxes.emplace_back();
        return static_cast<int>(nodes.size()) - 1;
    }
    BaseRenderer* RemoveRenderer(int) override {
        ++removed;
        return nullptr;
    }
    RendererSceneNode& GetNode(int handle) override { return nodes[static_cast<size_t>(handle)]; }
    AABB& GetBounds(int handle) override { return boxes[static_cast<size_t>(handle)]; }
    void QueueBoundsUpdate(int) override {}
    std::vector<RendererSceneNode> nodes;
    std::vector<AABB> boxes;
    int removed = 0;
};

}  // namespace

TEST_F(LegacyParticleRendererTest, VisibleExactlyWhileTheEmitterHoldsParticles) {
    // Empties the changed list before the scene is set, so renderers listed earlier are not
    // counted.
    Renderer::RefreshChangedRenderers();
    CountingScene scene;
    SetRendererScene(&scene);
    // No emitter on its object, so it has nothing to show and must stay out of the scene.
    ParticleRenderer& alone = Add<ParticleRenderer>(MakeObject("alone"));
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer& renderer = MakeDrawn(emitter);
    alone.SetInChangedList(true);
    renderer.SetInChangedList(true);
    Renderer::RefreshChangedRenderers();
    EXPECT_TRUE(scene.nodes.empty());
    Set(*emitter, {ScriptRecord(Vector3f(0, 0, -2), Vector3f(0, 0, 0), 1.0f)});
    // No explicit SetInChangedList this time: the new particles and the step must bring the
    // renderer into the list themselves.
    emitter->StepEmitter(0.01f);
    Renderer::RefreshChangedRenderers();
    EXPECT_EQ(1u, scene.nodes.size());
    EXPECT_EQ(-1, alone.GetSceneHandle());
    const AABB& box = renderer.GetCachedTransform();
    EXPECT_NEAR(-2.0f, box.GetCenter().z, 1e-5f);
    EXPECT_NEAR(0.1f * 0.70710677f, box.GetExtent().x, 1e-5f);
    // The renderer goes while the scene is still set, so it can leave it. The scene is a local, so
    // the global pointer must be cleared before the test returns.
    DestroyObjectWithChecks(&renderer, true);
    SetRendererScene(nullptr);
}

TEST_F(LegacyParticleRendererTest, ConsistencyAndTheTileTable) {
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer& renderer = MakeDrawn(emitter);
    // Written straight to the fields, past the setters. CheckConsistency raises the tile counts to
    // at least 1, and the cycles and the size limit to at least 0.
    renderer.m_UVAnimation.xTile = 0;
    renderer.m_UVAnimation.yTile = -3;
    renderer.m_UVAnimation.cycles = -1.0f;
    renderer.m_MaxParticleSize = -2.0f;
    renderer.CheckConsistency();
    EXPECT_EQ(1, renderer.m_UVAnimation.xTile);
    EXPECT_EQ(1, renderer.m_UVAnimation.yTile);
    EXPECT_EQ(0.0f, renderer.m_UVAnimation.cycles);
    EXPECT_EQ(0.0f, renderer.m_MaxParticleSize);
    renderer.SetXTile(3);
    renderer.SetYTile(2);
    ASSERT_EQ(6, renderer.GetTileCount());
    // Tile 4: column 1 of the second row.
    EXPECT_NEAR(1.0f / 3, renderer.GetTiles()[4].x, 1e-6f);
    EXPECT_NEAR(0.0f, renderer.GetTiles()[4].y, 1e-6f);
    // A single tile needs no table, so it is emptied.
    renderer.SetXTile(1);
    renderer.SetYTile(1);
    EXPECT_EQ(0, renderer.GetTileCount());
}

TEST_F(LegacyParticleRendererTest, OlderDataKeepsItsTileCountInTheAnimatedTextureCount) {
    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer& source = MakeDrawn(emitter);
    source.m_UVAnimation.xTile = 6;
    source.m_LengthScale = 4.0f;
    dynamic_array<uint8_t> bytes = WriteToBytes(source);
    TypeTree tree;
    BuildTypeTree(source, tree, 0);
    // The first layout: one int where the sheet record is now, and the y tiles and cycles gone.
    TypeTree* sheet = FindNode(tree, "UV Animation");
    ASSERT_NE(nullptr, sheet);
    sheet->m_Name = "m_AnimatedTextureCount";
    sheet->m_Type = "int";
    sheet->m_Children.clear();
    sheet->m_ByteSize = 4;
    tree.m_Version = 1;
    FinishTree(tree);
    // The sheet record holds three values of 4 bytes, and the old layout just the first. Cutting 8
    // bytes from the end works only while the sheet is the last thing stored; a field written
    // behind it would lose its data.
    bytes.resize_uninitialized(bytes.size() - 8);
    ParticleRenderer& read = MakeDrawn(emitter);
    MemoryCacheReader stream(bytes);
    SafeBinaryRead reader(0);
    reader.InitRead(stream, 0, bytes.size(), tree);
    read.VirtualRedirectTransfer(reader);
    EXPECT_EQ(6, read.m_UVAnimation.xTile);
    EXPECT_EQ(1, read.m_UVAnimation.yTile);
    EXPECT_EQ(4.0f, read.m_LengthScale);
}
