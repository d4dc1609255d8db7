/*
 * Checks Projector in two groups. The first tests a projector by itself: the queue it is
 * registered under, its clip range, its matrices and the reading of older serialized data. The
 * second puts fake renderers into a scene, calls Render with a camera and reads which of them were
 * drawn again from a shared log. That log outlives a single test, so the culling fixture clears it
 * before adding anything. Renderers enter the scene as raw pointers while the fixture owns them,
 * so the nodes are removed before the fixture goes away.
 */
#include "Runtime/Camera/Projector.h"

#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/Tests/EffectTestSupport.h"
#include "Runtime/Camera/Tests/FakeRenderer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char kPlainShader[] = "Shader \"Test/Projected\" { SubShader { Tags { \"Queue\" = \"%s\" } Pass { } } }";

// Puts the queue name into the shader text. snprintf cuts the result at 255 characters, far more
// than the short queue names used here need.
std::string ShaderWithQueue(const char* queue) {
    char text[256];
    std::snprintf(text, sizeof(text), kPlainShader, queue);
    return text;
}

// A renderer of a fixed box and layer whose draws go to a shared log as "name subset".
class ProjectedRenderer : public FakeRenderer {
public:
    ProjectedRenderer(const std::string& rendererName, const AABB& box, int rendererLayer)
        : FakeRenderer(rendererName), layer(rendererLayer) {
        // The box is given directly and the matrix moves the renderer's origin to its centre, so a
        // box centred at (0, 0, 3) has its local origin 3 units along z. The dirty flags are
        // cleared because these values already are the current ones.
        m_TransformInfo.worldAABB = m_TransformInfo.localAABB = box;
        m_TransformInfo.worldMatrix.SetTranslate(box.GetCenter());
        m_TransformDirty = m_BoundsDirty = false;
    }
    int GetLayer() const override { return layer; }
    int layer;
};

}  // namespace

class ProjectorTest : public EffectTestFixture {
protected:
    Projector& MakeProjector() {
        GameObject* gameObject = CreateGameObject("Projector", "Transform", nullptr);
        gameObjects.push_back(gameObject);
        return AddComponent<Projector>(*gameObject);
    }
};

TEST_F(ProjectorTest, GeometryQueueMaterialsDrawAfterTheOpaqueList) {
    // A Geometry material and a missing material both end up at 2501, while Transparent and
    // Overlay keep their own 3000 and 4000.
    const struct {
        const char* queue;
        int expected;
    } cases[] = {{"Geometry", 2501}, {"Transparent", 3000}, {"Overlay", 4000}, {nullptr, 2501}};
    for (const auto& c : cases) {
        Projector& projector = MakeProjector();
        // Disabled before the material is set, so that enabling it below registers the projector
        // with that material's queue.
        projector.SetEnabled(false);
        if (c.queue != nullptr) {
            Material* material = MakeMaterial(ShaderWithQueue(c.queue).c_str());
            ASSERT_NE(nullptr, material) << c.queue;
            projector.m_Material = material;
        }
        projector.SetEnabled(true);
        EXPECT_EQ(c.expected, projector.GetAddedQueue()) << (c.queue ? c.queue : "none");
        // Searched by pointer, since the queue number is what is being checked: the key of the
        // entry found must equal the queue the projector reports.
        auto found = std::find_if(manager->GetRenderables().begin(), manager->GetRenderables().end(),
                                  [&](const auto& entry) { return entry.second == &projector; });
        ASSERT_NE(manager->GetRenderables().end(), found);
        EXPECT_EQ(c.expected, found->first);
        // Disabling takes the projector out of its queue, reported as -1, and keeps it from
        // staying registered during the next case.
        projector.SetEnabled(false);
        EXPECT_EQ(-1, projector.GetAddedQueue());
    }
}

TEST_F(ProjectorTest, PerspectiveClipRangesAreMadeUsable) {
    // In perspective, near is raised to at least 0.01 and far to at least near + 0.01, so near 2
    // with far 0.5 becomes 2 and 2.01. An orthographic range passes unchanged, even when it is
    // empty.
    const struct {
        bool orthographic;
        float nearClip, farClip;
        float expectedNear, expectedFar;
    } cases[] = {
        {false, 0.0f, 10.0f, 0.01f, 10.0f},
        {false, 1.0f, 1.0f, 1.0f, 1.01f},
        {false, 2.0f, 0.5f, 2.0f, 2.01f},
        {true, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    Projector& projector = MakeProjector();
    for (const auto& c : cases) {
        projector.m_Orthographic = c.orthographic;
        projector.m_NearClipPlane = c.nearClip;
        projector.m_FarClipPlane = c.farClip;
        // No case expects -1, so an output that GetClipRange left unwritten would fail the
        // comparison.
        float nearClip = -1.0f, farClip = -1.0f;
        projector.GetClipRange(nearClip, farClip);
        EXPECT_FLOAT_EQ(c.expectedNear, nearClip) << c.nearClip << " " << c.farClip;
        EXPECT_FLOAT_EQ(c.expectedFar, farClip) << c.nearClip << " " << c.farClip;
    }
}

TEST_F(ProjectorTest, MatricesMapTheFrustumIntoTextureSpace) {
    Projector& projector = MakeProjector();
    projector.m_NearClipPlane = 1.0f;
    projector.m_FarClipPlane = 11.0f;
    Transform& transform = *static_cast<Transform*>(
        projector.GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    transform.SetPosition(Vector3f(0, 0, -5));
    const Projector::Matrices matrices = projector.CalculateMatrices();
    // A point on the axis 6 units ahead: the centre of the texture, the middle of the range.
    Vector3f projected;
    matrices.projector.TransformPointProjective(Vector3f(0, 0, 1), projected);
    EXPECT_NEAR(0.5f, projected.x, 1e-5f);
    EXPECT_NEAR(0.5f, projected.y, 1e-5f);
    // Distance is measured from the projector and divided by far, giving 6 / 11. The clip value
    // runs from near to far instead: (6 - 1) / (11 - 1) = 0.5.
    EXPECT_NEAR(6.0f / 11.0f, matrices.distance.MultiplyPoint3(Vector3f(0, 0, 1)).x, 1e-5f);
    EXPECT_NEAR(0.5f, matrices.clip.MultiplyPoint3(Vector3f(0, 0, 1)).x, 1e-5f);
}

// Builds a version 1 type tree in which the projection values sit inside an m_Viewport node,
// writes bytes in that layout and reads them into a new projector. The writer and the reader must
// be given the same tree, because it determines where each value lies in the stream.
TEST_F(ProjectorTest, OldDataFillsTheProjectionFromItsViewport) {
    Projector& source = MakeProjector();
    TypeTree generated;
    BuildTypeTree(source, generated, 0);
    TypeTree old = MakeRoot("Projector");
    // The unchanged fields are copied from the generated tree in two passes, so that m_Viewport
    // lands between m_Enabled and the material and layer fields.
    for (const TypeTree& child : generated.m_Children) {
        if (child.m_Name == "m_GameObject" || child.m_Name == "m_Enabled") old.m_Children.push_back(child);
    }
    TypeTree& viewport = AddNode(old, "m_Viewport", "Viewport");
    AddNode(viewport, "nearClip", "float", 4);
    AddNode(viewport, "farClip", "float", 4);
    AddNode(viewport, "fov", "float", 4);
    AddNode(viewport, "aspect", "float", 4);
    // The one-byte bool is aligned after, so padding follows it before the next float. The
    // spellings of this name and the next belong to the old format and must stay as they are.
    AddNode(viewport, "is ortho graphic", "bool", 1, kAlignAfter);
    AddNode(viewport, "orthgraphic size", "float", 4);
    for (const TypeTree& child : generated.m_Children) {
        if (child.m_Name == "m_Material" || child.m_Name == "m_IgnoreLayers") old.m_Children.push_back(child);
    }
    old.m_Version = 1;
    FinishTree(old);
    // The float values all differ, so a value read into the wrong field shows up. The mask 12 has
    // bits 2 and 3 set.
    dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                       .Set("m_Enabled", 1)
                                       .SetFloat("m_Viewport.nearClip", 0.5)
                                       .SetFloat("m_Viewport.farClip", 50.0)
                                       .SetFloat("m_Viewport.fov", 30.0)
                                       .SetFloat("m_Viewport.aspect", 2.0)
                                       .Set("m_Viewport.is ortho graphic", 1)
                                       .SetFloat("m_Viewport.orthgraphic size", 7.0)
                                       .Set("m_IgnoreLayers.m_Bits", 12)
                                       .Write(old);
    Projector& read = MakeProjector();
    MemoryCacheReader stream(bytes);
    SafeBinaryRead reader(0);
    reader.InitRead(stream, 0, bytes.size(), old);
    read.VirtualRedirectTransfer(reader);
    EXPECT_EQ(0.5f, read.m_NearClipPlane);
    EXPECT_EQ(50.0f, read.m_FarClipPlane);
    EXPECT_EQ(30.0f, read.m_FieldOfView);
    EXPECT_EQ(2.0f, read.m_AspectRatio);
    EXPECT_TRUE(read.m_Orthographic);
    EXPECT_EQ(7.0f, read.m_OrthographicSize);
    EXPECT_EQ(12u, read.m_IgnoreLayers.m_Bits);
}

// The lookup goes from a present field name to its old ones. Comparing whole vectors also demands
// that each field has exactly one old name.
TEST_F(ProjectorTest, OlderFieldNamesAreMapped) {
    EXPECT_EQ(std::vector<std::string>{"m_IsOrthoGraphic"},
              TransferNameConversions::OldNamesOf("Projector", "m_Orthographic"));
    EXPECT_EQ(std::vector<std::string>{"m_OrthoGraphicSize"},
              TransferNameConversions::OldNamesOf("Projector", "m_OrthographicSize"));
}

class ProjectorCullingTest : public ProjectorTest {
protected:
    void SetUp() override {
        ProjectorTest::SetUp();
        // Render is passed only the camera, so the scene is installed in the manager context
        // beforehand.
        scene = CreateObjectAtRuntime<Orvex::Scene>();
        SetManagerInContext(kScene, scene);
        FakeRenderer::Log().clear();
        camera = &MakeCamera("Eye");
        camera->SetFar(5.0f);
        plain = MakeMaterial(ShaderWithQueue("Geometry").c_str());
        ignoring = MakeMaterial(
            "Shader \"Test/Ignoring\" { SubShader { Tags { \"IgnoreProjector\" = \"True\" } Pass { } } }");
        projected = MakeMaterial(ShaderWithQueue("Transparent").c_str());
        projector = &MakeProjector();
        projector->m_Material = projected;
        projector->m_FieldOfView = 30.0f;
        projector->m_IgnoreLayers.m_Bits = 1u << 3;
    }
    void TearDown() override {
        // The count is read once and the handles are walked downwards. Pending removals are
        // applied while the scene still exists, before it leaves the context and is destroyed.
        for (int handle = scene->GetNodeCount() - 1; handle >= 0; --handle) scene->RemoveRenderer(handle);
        scene->ApplyPendingRemovals();
        SetManagerInContext(kScene, nullptr);
        DestroyObjectFromInstanceID(scene->GetInstanceID());
        ProjectorTest::TearDown();
    }
    ProjectedRenderer& Add(const char* name, const Vector3f& centre, int layer) {
        renderers.emplace_back(new ProjectedRenderer(name, AABB(centre, Vector3f(0.1f, 0.1f, 0.1f)), layer));
        ProjectedRenderer& renderer = *renderers.back();
        // Subset 0 accepts projectors and subset 1 refuses them, so a renderer that is hit logs
        // only "name 0".
        renderer.materials = {plain, ignoring};
        scene->AddRendererNode(&renderer, layer, renderer.GetCachedTransform());
        return renderer;
    }

    Orvex::Scene* scene = nullptr;
    Camera* camera = nullptr;
    Material* plain = nullptr;
    Material* ignoring = nullptr;
    Material* projected = nullptr;
    Projector* projector = nullptr;
    std::vector<std::unique_ptr<ProjectedRenderer>> renderers;
};

TEST_F(ProjectorCullingTest, OnlyRenderersBothFrustumsHoldAreDrawnAgain) {
    ASSERT_NE(nullptr, plain);
    ASSERT_NE(nullptr, ignoring);
    Add("hit", Vector3f(0, 0, 3), 0);
    // Each of the three renderers from here on fails for one reason. This one is in view but on
    // layer 3, which the projector ignores; the next is at depth 10, past the camera's far plane
    // of 5. The last begins at x = 1.3, while a 30 degree field of view reaches only about 3 *
    // tan(15) = 0.8 from the axis at depth 3.
    Add("ignoredLayer", Vector3f(0, 0.1f, 3), 3);
    Add("beyondTheCamera", Vector3f(0, 0, 10), 0);
    Add("besideTheProjector", Vector3f(1.4f, 0, 3), 0);
    projector->Render(*camera);
    // The slot whose shader ignores projectors is not drawn again.
    EXPECT_EQ(std::vector<std::string>{"hit 0"}, FakeRenderer::Log());
}

TEST_F(ProjectorCullingTest, ACameraThatDoesNotSeeTheProjectorsLayerGetsNothing) {
    Add("hit", Vector3f(0, 0, 3), 0);
    projector->GetGameObject().SetLayer(4);
    // Only layer 4 is masked out. The renderer on layer 0 stays visible to the camera, so an empty
    // log can only come from the layer of the projector's own object.
    camera->SetCullingMask(~(1u << 4));
    projector->Render(*camera);
    EXPECT_TRUE(FakeRenderer::Log().empty());
    camera->SetCullingMask(~0u);
    projector->Render(*camera);
    EXPECT_EQ(std::vector<std::string>{"hit 0"}, FakeRenderer::Log());
}

TEST_F(ProjectorCullingTest, EachRendererReceivesItsOwnMatrices) {
    Add("hit", Vector3f(0, 0, 3), 0);
    projector->Render(*camera);
    int32_t slot = -1;
    ASSERT_TRUE(FindBuiltinMatrixProperty("_ProjectorDistance", &slot));
    // The device still holds the values set for the last draw, and with a single renderer in the
    // scene those are its own.
    const Matrix4x4f& distance = device.GetBuiltinParamValues().GetMatrixParam(slot);
    // The renderer's own origin lies 3 units ahead of the projector: x = 3 / far.
    EXPECT_NEAR(3.0f / 100.0f, distance.MultiplyPoint3(Vector3f(0, 0, 0)).x, 1e-5f);
}
