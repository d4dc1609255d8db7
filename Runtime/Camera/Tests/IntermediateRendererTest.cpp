/*
 * Builds intermediate renderers from a matrix, a mesh or explicit bounds, a material and a layer,
 * and checks them from construction to removal. Renderers on the stack show what the constructor
 * stores and what a property block writes into a material. Those handed to AddToScene go on
 * through Cull or Render, and the tests then empty the lists that hold them instead of deleting
 * them. The fixture puts a fresh scene in the kScene slot before each test and takes it out
 * afterwards.
 */
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Camera/Tests/SceneTestSupport.h"
#include "External/lumeloom/Library/VertexChannelBinding.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

namespace {

class IntermediateRendererTest : public RenderTestFixture {
protected:
    void SetUp() override {
        RenderTestFixture::SetUp();
        scene = CreateObjectAtRuntime<Orvex::Scene>();
        SetManagerInContext(kScene, scene);
        Orvex::Scene::InitializeClass();
    }
    // The base teardown runs while the scene still exists. The kScene slot is emptied before the
    // scene is destroyed, so the context never holds a pointer to a dead object.
    void TearDown() override {
        RenderTestFixture::TearDown();
        SetManagerInContext(kScene, nullptr);
        DestroyObjectFromInstanceID(scene->GetInstanceID());
        SetRendererScene(nullptr);
    }
    // One triangle in sub-mesh 0.
    Mesh* MakeMesh() {
        Mesh* mesh = CreateObjectAtRuntime<Mesh>();
        const Vector3f vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->SetVertices(vertices, 3);
        const uint16_t indices[] = {0, 1, 2};
        // The triangle spans 0 to 1 in x and y and is flat in z, so the mesh bounds are centred on
        // (0.5, 0.5, 0). The bounds check in DataIsFixedAtConstruction depends on these vertices.
        mesh->SetSubMeshIndices(indices, 3, 0, kIndices16Bit);
        return mesh;
    }
    static Matrix4x4f At(const Vector3f& position) {
        Matrix4x4f matrix;
        matrix.SetTranslate(position);
        return matrix;
    }
    // Keeps the order of the camera's list, so a comparison with the result checks the drawing
    // order as well as which renderers are there.
    std::vector<const BaseRenderer*> Visible(Camera& camera) {
        std::vector<const BaseRenderer*> out;
        for (const VisibleRenderer& record : camera.GetVisibleRenderers()) out.push_back(record.renderer);
        return out;
    }

    Orvex::Scene* scene = nullptr;
};

}  // namespace

TEST_F(IntermediateRendererTest, LayersOutsideZeroTo31BecomeZero) {
    const struct {
        int layer, stored;
    } cases[] = {{5, 5}, {31, 31}, {32, 0}, {40, 0}, {-3, 0}};
    for (const auto& c : cases) {
        IntermediateRenderer renderer(Matrix4x4f(), nullptr, PPtr<Material>(), c.layer, true, true, 0);
        EXPECT_EQ(c.stored, renderer.GetLayer()) << c.layer;
        // The mask must come from the stored layer, not the requested one: a shift by 40 or -3 is
        // undefined, while layer 40 stored as 0 gives mask 1.
        EXPECT_EQ(1u << c.stored, renderer.GetLayerMask()) << c.layer;
        EXPECT_EQ(c.stored, renderer.GetNode().layer) << c.layer;
    }
}

TEST_F(IntermediateRendererTest, DataIsFixedAtConstruction) {
    Mesh* mesh = Keep(MakeMesh());
    Matrix4x4f matrix = At(Vector3f(1, 2, 3));
    // The scale is applied before the translation, so the position stays (1, 2, 3) and the inverse
    // scale is 1 / 2.
    matrix.Scale(Vector3f(2, 2, 2));
    IntermediateRenderer renderer(matrix, mesh, PPtr<Material>(), 0, false, true, 7);
    EXPECT_EQ(0, renderer.GetSubMeshIndex());
    EXPECT_EQ(kRendererIntermediate, renderer.GetRendererType());
    EXPECT_FLOAT_EQ(0.5f, renderer.GetInverseScale());
    EXPECT_EQ(kUniformScaleTransform, renderer.GetTransformType());
    EXPECT_TRUE(renderer.GetIsVisible());
    EXPECT_FALSE(renderer.m_CastShadows);
    const AABB& world = renderer.GetCullData().worldAABB;
    // The mesh centre (0.5, 0.5, 0) doubled is (1, 1, 0), and moved by (1, 2, 3) it becomes (2, 3,
    // 3).
    EXPECT_EQ(Vector3f(2, 3, 3), world.GetCenter());
    EXPECT_EQ(1, renderer.GetNode().intermediate);
    EXPECT_EQ(-1, renderer.GetNode().pvsIndex);
}

TEST_F(IntermediateRendererTest, AMeshDestroyedAfterTheDrawCallDrawsNothing) {
    Mesh* mesh = MakeMesh();
    IntermediateRenderer* renderer = new IntermediateRenderer(At(Vector3f(0, 0, 5)), mesh, PPtr<Material>(), 0, true, true, 0);
    IntermediateRenderer::AddToScene(renderer, nullptr);
    Lumeloom::VertexChannelBinding channels;
    recording.calls.clear();
    renderer->Render(0, channels);
    // This first draw shows that the renderer does draw while its mesh lives. Without it the empty
    // recording further down would prove nothing.
    EXPECT_FALSE(recording.calls.empty());
    DestroyObjectFromInstanceID(mesh->GetInstanceID());
    EXPECT_EQ(nullptr, renderer->GetMesh());
    // The recording is cleared again so that calls from the first draw, or from destroying the
    // mesh, are not counted.
    recording.calls.clear();
    renderer->Render(0, channels);
    EXPECT_TRUE(recording.calls.empty());
    // The renderer was added with a null camera, so it is the scene's list, not a camera's, that
    // has to be emptied before the fixture goes down.
    scene->ClearIntermediateRenderers();
}

TEST_F(IntermediateRendererTest, ADrawGivenToACameraShowsOnlyInItsRender) {
    Camera& main = MakeCamera("Main");
    Camera& other = MakeCamera("Other", 1.0f);
    // There is no mesh here, so the box passed in takes the place of mesh bounds. Moved to z = 5
    // it reaches from 4 to 6, which gives culling something to find.
    IntermediateRenderer* own = new IntermediateRenderer(At(Vector3f(0, 0, 5)), nullptr,
                                                         AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)),
                                                         PPtr<Material>(), 0, true, true, 0);
    IntermediateRenderer::AddToScene(own, &main);
    IntermediateRenderer* shared = new IntermediateRenderer(At(Vector3f(0, 0, 6)), nullptr,
                                                            AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)),
                                                            PPtr<Material>(), 0, true, true, 0);
    IntermediateRenderer::AddToScene(shared, nullptr);
    main.Cull(true, true);
    other.Cull(true, true);
    // The shared draw comes before the camera's own one, although it was added later and lies
    // farther away.
    EXPECT_EQ((std::vector<const BaseRenderer*>{shared, own}), Visible(main));
    EXPECT_EQ((std::vector<const BaseRenderer*>{shared}), Visible(other));
    main.RenderOutsideLoop(0, nullptr, "");
    // Rendering empties the camera's own list, but the shared draw stays with the scene until
    // ClearIntermediateRenderers.
    EXPECT_EQ(0u, main.GetIntermediateRenderers().size());
    scene->ClearIntermediateRenderers();
    // The next frame draws neither.
    main.Cull(true, true);
    EXPECT_TRUE(Visible(main).empty());
}

TEST_F(IntermediateRendererTest, RenderersSharePoolChunks) {
    std::vector<IntermediateRenderer*> renderers;
    // All ten are kept alive together. If each were deleted before the next was made, a single
    // slot could serve them all and the chunk count would say nothing about sharing.
    for (int i = 0; i < 10; ++i) {
        renderers.push_back(new IntermediateRenderer(Matrix4x4f(), nullptr, PPtr<Material>(), 0, true, true, 0));
    }
    EXPECT_EQ(1u, IntermediateRenderer::GetPoolChunkCount());
    for (IntermediateRenderer* renderer : renderers) delete renderer;
}

TEST_F(IntermediateRendererTest, CustomPropertiesThatTheSubShaderUsesGoIntoTheMaterial) {
    Material* material = MakeMaterial(
        "Shader \"Test/Tinted\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) _Shininess (\"S\", Float) = 0.5 } "
        "SubShader { Pass { Color [_Color] } } }");
    ASSERT_NE(nullptr, material);
    const int32_t color = Lumeloom::ShaderPropertyName::Create("_Color");
    const int32_t shininess = Lumeloom::ShaderPropertyName::Create("_Shininess");
    IntermediateRenderer renderer(Matrix4x4f(), nullptr, PPtr<Material>(material), 0, true, true, 0);
    // With no property block set there is nothing to apply, and the call reports that by returning
    // false.
    EXPECT_FALSE(renderer.ApplyCustomProperties(*material, material->GetShader(), 0));

    MaterialPropertyBlock block;
    block.AddPropertyVector(color, Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
    block.AddPropertyFloat(shininess, 0.9f);
    renderer.SetPropertyBlock(block);
    EXPECT_TRUE(renderer.ApplyCustomProperties(*material, material->GetShader(), 0));
    const ColorRGBAFloat applied = material->GetColor(color);
    // The shader's default colour is white, so 0.5 and 0.75 can only have come from the block.
    EXPECT_FLOAT_EQ(0.5f, applied.g);
    EXPECT_FLOAT_EQ(0.75f, applied.b);
    // Not used by the sub-shader's passes: left alone.
    EXPECT_FLOAT_EQ(0.5f, material->GetFloat(shininess));
}
