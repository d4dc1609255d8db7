/*
 * Renders trees on a flat 128 m terrain and checks which ones become meshes, billboards or shadow
 * casters, and what the imposter texture shows. A test adds prototypes, makes a TreeRenderer over
 * the database's instances, places the camera and renders a frame. It then reads the renderer's
 * walk, the draws submitted to the camera or the pixels of a texture. Instances and prototypes
 * have to be in the database before the renderer is made, because it builds its partition,
 * materials and imposters from them. The last tests check the strip layout, the angle difference
 * and the wind's bend matrix by direct calls.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/Tests/TerrainRenderFixture.h"
#include "Runtime/Terrain/TreePrototypeRenderData.h"

#include <External/lumeloom/Library/PropertySheet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

namespace TerrainRenderTest {
namespace {

int32_t ID(const char* name) { return Lumeloom::ShaderPropertyName::Create(name); }

// Finds the values a draw carries for one named shader property. Null means that the draw has no
// property block or that the block does not set the name. The pointer leads into the renderer's
// own block and is good only as long as that draw exists.
const float* Property(const BaseRenderer& renderer, const char* name) {
    const MaterialPropertyBlock* block = renderer.GetCustomProperties();
    if (block == nullptr) return nullptr;
    for (const MaterialPropertyBlock::Property& property : block->GetProperties())
        if (property.nameID == ID(name)) return block->GetValue(property);
    return nullptr;
}

// The managed terrain component's order per camera: the terrain first, then its trees. The
// flat 128 m terrain holds one tree prototype 2 m wide and 4 m tall.
class TreeRendererTest : public TerrainRenderFixture {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp runs, which reads it to choose the device.
        realDevice = true;
        // Some tests switch this capability off; saved first, so that TearDown restores the right
        // value even when the base setup fails.
        savedCaps = GetDeviceCaps().hasRenderToTexture;
        ASSERT_NO_FATAL_FAILURE(TerrainRenderFixture::SetUp());
        shaders->Parsed("Hidden/TerrainEngine/BillboardTree",
                        "Shader \"Hidden/TerrainEngine/BillboardTree\" { Properties { _MainTex (\"B\", 2D) = "
                        "\"white\" {} } SubShader { Pass { Cull Off Color (0,1,0,1) } } }");
        // Mesh trees are painted red and billboards green. The cutoff of 0.5 is the one the draw
        // checks below expect to find again.
        bark = shaders->Parsed("TreeBark", "Shader \"TreeBark\" { Properties { _Color (\"C\", Color) = (1,1,1,1) "
                                           "_Cutoff (\"A\", Float) = 0.5 } SubShader { Pass { Cull Off Color "
                                           "(1,0,0,1) } } Dependency \"BillboardShader\" = "
                                           "\"Hidden/TerrainEngine/BillboardTree\" }");
        data = &Terrain(Flat);
        terrainRenderer = &Renderer(*data, Vector3f());
    }
    void TearDown() override {
        GetDeviceCaps().hasRenderToTexture = savedCaps;
        // The submitted draws refer to the trees' meshes and materials, so they go first. The
        // camera and the data are tested for null because SetUp may have stopped before making
        // them.
        if (camera != nullptr) camera->GetIntermediateRenderers().Delete(0);
        trees.reset();
        if (data != nullptr) {
            // The database must drop its render data before the prefabs it was loaded from are
            // destroyed.
            data->GetTreeDatabase().GetTreePrototypes().clear();
            data->GetTreeDatabase().RefreshPrototypes();
        }
        // Prefabs and lights go before the materials, which the prefabs still refer to.
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        for (Object* object : objects) DeleteObjectNow(object);
        meshes.reset();
        TerrainRenderFixture::TearDown();
    }
    // A prototype whose mesh stands 4 m tall on its pivot, 2 m wide; loaded when asked.
    Mesh* Prototype(bool withMesh = true, Shader* shader = nullptr) {
        Material* material = Material::CreateForShader(shader != nullptr ? shader : bark, 0);
        objects.push_back(material);
        GameObject* prefab = MakePrefab("Tree", {material});
        gameObjects.push_back(prefab);
        Mesh* mesh = nullptr;
        if (withMesh)
            mesh = meshes->Give(*prefab, {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 4, 0), Vector3f(0, 0, -1),
                                          Vector3f(0, 0, 1), Vector3f(0, 4, 0)});
        TreePrototype prototype;
        prototype.prefab = prefab;
        prototype.bendFactor = 1;
        // A copy, so that the list passed to SetTreePrototypes is not the database's own.
        std::vector<TreePrototype> prototypes = data->GetTreeDatabase().GetTreePrototypes();
        prototypes.push_back(prototype);
        data->GetTreeDatabase().SetTreePrototypes(prototypes);
        return mesh;
    }
    // A tree at world x, z on the flat terrain.
    static TreeInstance Tree(float x, float z, int prototype = 0) {
        TreeInstance tree;
        tree.position = Vector3f(x / 128.0f, 0.5f, z / 128.0f);
        tree.index = prototype;
        return tree;
    }
    // Replaces the instances and creates a renderer over them; an earlier renderer is destroyed
    // only after the new one exists.
    TreeRenderer& Make(const std::vector<TreeInstance>& instances) {
        data->GetTreeDatabase().GetInstances() = instances;
        trees = std::make_unique<TreeRenderer>(data->GetTreeDatabase(), Vector3f(128, 40, 128), Vector3f(), -1);
        return *trees;
    }
    // Draws the terrain's frame and then the trees, with no lights. The distances are the
    // billboard start, the tree distance and the length of the cross-fade, in metres; maximum
    // limits the mesh trees.
    void TreeFrame(float a, float b, float c, int maximum = 50) {
        Frame();
        trees->Render(*camera, nullptr, 0, a, b, c, maximum, 0);
    }
    // Picks the tree draws out of everything submitted to the camera, by the instance id of their
    // first material. The terrain's own draws match neither the billboard material nor a
    // prototype's material and are left out.
    std::vector<IntermediateRenderer*> Draws(bool billboards) {
        std::vector<IntermediateRenderer*> draws;
        IntermediateRenderers& submitted = camera->GetIntermediateRenderers();
        // Without a billboard material the id is 0, so that the comparison below needs no special
        // case.
        const InstanceID billboard =
            trees->GetBillboardMaterial() != nullptr ? trees->GetBillboardMaterial()->GetInstanceID() : 0;
        for (size_t i = 0; i < submitted.size(); ++i) {
            const InstanceID material = submitted[i]->GetMaterial(0).GetInstanceID();
            const bool isBillboard = material == billboard;
            bool isTree = isBillboard;
            for (const auto& record : data->GetTreeDatabase().GetRenderData())
                for (Material* m : record->materials) isTree |= m != nullptr && m->GetInstanceID() == material;
            if (isTree && isBillboard == billboards) draws.push_back(submitted[i]);
        }
        return draws;
    }

    Shader* bark = nullptr;
    TerrainData* data = nullptr;
    TerrainRenderer* terrainRenderer = nullptr;
    std::unique_ptr<TreeRenderer> trees;
    std::unique_ptr<PrefabMeshes> meshes = std::make_unique<PrefabMeshes>();
    std::vector<GameObject*> gameObjects;
    std::vector<Object*> objects;
    bool savedCaps = false;
};

TEST_F(TreeRendererTest, TheCrossFadeIsCutToTheBandAndANegativeOneToNothing) {
    Prototype();
    Make({Tree(64, 90)});
    Place(Vector3f(64, 22, 10), Vector3f(64, 20, 100));
    struct Case {
        float a, b, c, expectedC;
    } cases[] = {{30, 100, 200, 70}, {30, 100, -5, 0}, {150, 100, 10, 0}, {30, 100, 20, 20}};
    // With the start at 30 and the end at 100 the band is 70 long, so 200 is cut to 70 and 20 is
    // kept. A start of 150 is itself pulled back to 100, which leaves no band at all.
    for (const Case& k : cases) {
        TreeFrame(k.a, k.b, k.c);
        EXPECT_FLOAT_EQ(k.expectedC, trees->GetCrossFadeLength()) << k.c;
        EXPECT_FLOAT_EQ(std::min(k.a, k.b) * std::min(k.a, k.b), trees->GetSqrBillboardStart());
    }
}

TEST_F(TreeRendererTest, WithoutCrossFadeATreeAtTheStartIsABillboardAndOneInsideAnOpaqueMesh) {
    Prototype();
    // The camera at z = 0 on the ground line: x-z distances 40 and 39.9.
    Make({Tree(64, 40), Tree(64, 39.9f)});
    Place(Vector3f(64, 22, 0), Vector3f(64, 20, 100));
    TreeFrame(40, 100, 0);
    // The start belongs to the billboards: the tree at exactly 40 m is one, and the tree at 39.9 m
    // is still a mesh.
    ASSERT_EQ(1u, trees->GetWalk().meshTrees.size());
    EXPECT_FLOAT_EQ(39.9f / 128.0f, trees->GetWalk().meshTrees[0].position.z);
    ASSERT_EQ(1u, trees->GetWalk().looseBillboards.size());
    std::vector<IntermediateRenderer*> meshDraws = Draws(false);
    ASSERT_EQ(1u, meshDraws.size());
    EXPECT_TRUE(meshDraws[0]->m_CastShadows);
    // With no cross-fade a mesh tree keeps its full height up to the start.
    EXPECT_FLOAT_EQ(1.0f, Property(*meshDraws[0], "_SquashAmount")[0]);
    EXPECT_EQ(1u, Draws(true).size());  // the loose billboard mesh
}

TEST_F(TreeRendererTest, HalfwayThroughTheBandATreeIsHalfFadedSquashedAndCastsNoShadow) {
    Prototype();
    Make({Tree(64, 50)});
    Place(Vector3f(64, 22, 0), Vector3f(64, 20, 100));
    // The band runs from 40 to 60 m, so a tree at 50 m is halfway through it.
    TreeFrame(40, 100, 20);
    std::vector<IntermediateRenderer*> draws = Draws(false);
    ASSERT_EQ(1u, draws.size());
    EXPECT_NEAR(0.52f, Property(*draws[0], "_SquashAmount")[0], 1e-5f);
    // A fading tree neither casts nor receives shadows, unlike the opaque one in the test before.
    EXPECT_FALSE(draws[0]->m_CastShadows);
    EXPECT_FALSE(draws[0]->m_ReceiveShadows);
    EXPECT_NEAR(0.5f, Property(*draws[0], "_Cutoff")[0], 1e-5f);  // the prototype's cutoff 0.5
    const float* scale = Property(*draws[0], "_Scale");
    EXPECT_FLOAT_EQ(1.0f, scale[0]);
    ASSERT_NE(nullptr, Property(*draws[0], "_Wind"));
    ASSERT_NE(nullptr, Property(*draws[0], "_TerrainEngineBendTree"));
}

TEST_F(TreeRendererTest, SurplusMeshTreesBecomeLooseBillboardsFarthestFirst) {
    Prototype();
    std::vector<TreeInstance> row;
    // The trees stand at z 10, 14, 18, 22, 26 and 30, all nearer than the billboard start of 60.
    for (int i = 0; i < 6; ++i) row.push_back(Tree(64 + i * 0.1f, 10.0f + i * 4.0f));
    Make(row);
    Place(Vector3f(64, 22, 0), Vector3f(64, 20, 100));
    // Only four meshes are allowed, so the trees at 30 and 26 m are turned into billboards
    // although their distance would make them meshes.
    TreeFrame(60, 100, 0, 4);
    EXPECT_EQ(4u, trees->GetWalk().meshTrees.size());
    ASSERT_EQ(2u, trees->GetWalk().looseBillboards.size());
    // The two farthest, still sorted far to near.
    EXPECT_NEAR(30.0f / 128.0f, trees->GetWalk().looseBillboards[0].position.z, 1e-6f);
    EXPECT_NEAR(26.0f / 128.0f, trees->GetWalk().looseBillboards[1].position.z, 1e-6f);
    EXPECT_EQ(4u, Draws(false).size());
    EXPECT_EQ(1u, Draws(true).size());
    ASSERT_NE(nullptr, trees->GetLooseBillboardMesh());
    // Two trees of four vertices each share one loose mesh.
    EXPECT_EQ(8u, trees->GetLooseBillboardMesh()->GetVertexCount());
}

TEST_F(TreeRendererTest, WithoutRenderTexturesNothingBeyondTheStartIsDrawn) {
    Prototype();
    Make({Tree(64, 20), Tree(64, 60), Tree(64, 95)});
    Place(Vector3f(64, 22, 0), Vector3f(64, 20, 100));
    // Switched off after the renderer was made, so the render itself has to notice the change.
    GetDeviceCaps().hasRenderToTexture = false;
    TreeFrame(30, 100, 10);
    EXPECT_FALSE(trees->GetImposters()->IsSupported());
    // Without imposters there is nothing to show past the start, so the tree distance shrinks to
    // it and the cross-fade disappears; the trees at 60 and 95 m are dropped.
    EXPECT_FLOAT_EQ(30.0f * 30.0f, trees->GetSqrTreeDistance());
    EXPECT_FLOAT_EQ(0.0f, trees->GetCrossFadeLength());
    EXPECT_EQ(1u, Draws(false).size());
    EXPECT_TRUE(Draws(true).empty());
    // Support back: the imposters are made again and billboards drawn.
    GetDeviceCaps().hasRenderToTexture = true;
    TreeFrame(30, 100, 10);
    EXPECT_TRUE(trees->GetImposters()->IsSupported());
    EXPECT_EQ(1u, Draws(true).size());
}

// A mesh tree is drawn, and casts its shadow, at its instance's width and height, its bounds
// with it, as its billboard is.
TEST_F(TreeRendererTest, NearTreesAndTheirShadowCastersStandAtTheirInstancesWidthAndHeight) {
    Prototype();
    // One tree ahead in view, one behind the camera whose shadow reaches into the view.
    std::vector<TreeInstance> tall = {Tree(64, 40), Tree(64, 2)};
    for (TreeInstance& tree : tall) {
        // Two different scales, so that mixing up width and height would show.
        tree.widthScale = 1.5f;
        tree.heightScale = 2.5f;
    }
    Make(tall);
    Place(Vector3f(64, 22, 10), Vector3f(64, 20, 100));
    TreeFrame(60, 100, 0);
    std::vector<IntermediateRenderer*> draws = Draws(false);
    GameObject* gameObject = MakeGameObject("Sun");
    // Handed to the fixture, which destroys it with the prefabs.
    gameObjects.push_back(gameObject);
    Light* sun = static_cast<Light*>(ProduceAndAttachComponent(*gameObject, 108, nullptr, nullptr));
    sun->SetType(Light::kDirectional);
    Quaternionf rotation = Quaternionf::identity();
    // The light falls forward and slightly down, which sends the shadow of the tree at z 2 ahead
    // into the view of the camera at z 10.
    LookRotationToQuaternion(Normalize(Vector3f(0, -0.3f, 1)), Vector3f(0, 1, 0), &rotation);
    ::TransformOf(*gameObject).SetRotation(rotation);
    // The view's draw is not removed first, so the caster is added to it and both are checked
    // below, two in all.
    trees->RenderShadowCasters(*sun, *camera, 45, 50, 0);
    draws = Draws(false);
    ASSERT_EQ(2u, draws.size());
    for (IntermediateRenderer* draw : draws) {
        const Matrix4x4f& matrix = draw->GetWorldMatrix();
        EXPECT_FLOAT_EQ(1.5f, matrix.Get(0, 0));
        EXPECT_FLOAT_EQ(2.5f, matrix.Get(1, 1));
        EXPECT_FLOAT_EQ(1.5f, matrix.Get(2, 2));
        const AABB& bounds = draw->GetCachedTransform();
        // The bounds hold half sizes: a half width of 1 times 1.5.
        EXPECT_FLOAT_EQ(1.5f, bounds.GetExtent().x);
        EXPECT_FLOAT_EQ(5.0f, bounds.GetExtent().y);  // 4 m tall, 2.5 times
        // The matrix places the foot of the tree, and the middle lies half of the scaled 10 m
        // above it.
        EXPECT_FLOAT_EQ(matrix.Get(1, 3) + 5.0f, bounds.GetCenter().y);
    }
}

// The imposters are drawn with the scene's ambient and the directional lights that reach the
// trees' layer, as the near trees are lit, so that a tree keeps its brightness when it turns
// into a billboard.
TEST_F(TreeRendererTest, TheImpostersAreLitByTheDirectionalLightsThatReachTheLayer) {
    shaders->Parsed("Hidden/LitBillboard", "Shader \"Hidden/LitBillboard\" { SubShader { Pass { Cull Off Material { "
                                           "Diffuse (1,1,1,1) Ambient (1,1,1,1) } Lighting On } } }");
    Shader* lit = shaders->Parsed("LitBark", "Shader \"LitBark\" { SubShader { Pass { Color (1,1,1,1) } } "
                                             "Dependency \"BillboardShader\" = \"Hidden/LitBillboard\" }");
    Mesh* mesh = Prototype(true, lit);
    ASSERT_NE(nullptr, mesh);
    // One normal for each of the mesh's six vertices; the lit billboard pass needs them.
    const std::vector<Vector3f> normals(6, Vector3f(0, 0, -1));  // towards the imposter camera
    mesh->SetNormals(normals.data(), 6);
    RenderSettings* settings = CreateObjectAtRuntime<RenderSettings>();
    SetManagerInContext(kRenderSettings, settings);
    settings->SetAmbientLight(ColorRGBAFloat(0.2f, 0.2f, 0.2f, 1));
    Make({Tree(64, 120)});
    Place(Vector3f(64, 22, 0), Vector3f(64, 22, 100));
    // The brightest red of the strip's tree.
    auto brightest = [&]() {
        // The camera does not turn between calls, so the imposters would be kept with their old
        // light unless they are invalidated.
        trees->InvalidateImposters();
        TreeFrame(20, 200, 10);
        ImposterRenderTexture& imposters = *trees->GetImposters();
        const int width = imposters.GetTexture()->GetDataWidth();
        RenderTexture::SetActive(imposters.GetTexture());
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * 256 * 4);
        CurrentGraphicsDevice()->ReadBackBufferPixels(0, 0, width, 256, pixels.data());
        RenderTexture::SetActive(nullptr);
        // Stays -1 when no opaque pixel is found, which no expectation below accepts.
        int red = -1;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            // Only the tree is opaque. The cleared background is a grey of 51 with alpha 0,
            // brighter than the tree under ambient light alone, and would win the maximum if it
            // were counted.
            if (pixels[i + 3] == 255) red = std::max(red, static_cast<int>(pixels[i]));
        }
        return red;
    };
    const int ambientOnly = brightest();
    // The device takes half the ambient: the built-in vertex-lit passes double what they are lit with.
    EXPECT_NEAR(26, ambientOnly, 3);
    GameObject* lamp = CreateGameObject("Sun", "Transform", "Light", nullptr);
    Light& sun = *static_cast<Light*>(lamp->FindComponentDerivedFrom(Light::GetClassIDStatic()));
    sun.SetType(Light::kDirectional);
    sun.SetColor(ColorRGBAFloat(0.5f, 0.5f, 0.5f, 1));
    // The light adds its colour of 0.5, about 128, to the ambient part.
    EXPECT_NEAR(26 + 128, brightest(), 4);
    // Clears bit 0 of the mask and leaves the other layers lit.
    sun.SetCullingMask(~1u);  // not the trees' layer 0
    EXPECT_EQ(ambientOnly, brightest());
    DestroyGameObjectHierarchy(*lamp);
    // The slot is emptied before the settings it points to are destroyed.
    SetManagerInContext(kRenderSettings, nullptr);
    DestroyObjectFromInstanceID(settings->GetInstanceID());
}

// A game's own tree shader reads the tree lights: the first light's colour times its intensity
// and its direction towards the light, the second's colour; a slot without a light is black.
TEST_F(TreeRendererTest, AGamesTreeShaderDrawsByTheTreeLights) {
    // The fragment program writes a different light value into each channel: the first light's
    // red, the second light's green, and the first light's blue times the y of its direction. One
    // pixel colour therefore proves all three.
    Shader* byLights = shaders->Parsed("TreeLights", R"(Shader "TreeLights" {
Properties { _Color ("C", Color) = (1,1,1,1) _Cutoff ("A", Float) = 0.5 }
SubShader { Pass { Cull Off ZTest Always
Program "vp" { SubProgram "gles " { Bind "vertex" Vertex "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform vec4 _TerrainTreeLightColors0;
uniform vec4 _TerrainTreeLightColors1;
uniform vec4 _TerrainTreeLightDirections0;
void main() {
  gl_FragColor = vec4(_TerrainTreeLightColors0.r, _TerrainTreeLightColors1.g,
                      _TerrainTreeLightDirections0.y * _TerrainTreeLightColors0.b, 1.0);
}
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } }
} }
Dependency "BillboardShader" = "Hidden/TerrainEngine/BillboardTree" })");
    ASSERT_NE(nullptr, byLights);
    ASSERT_NE(nullptr, Prototype(true, byLights));
    Make({Tree(64, 40)});
    Place(Vector3f(64, 22, 32), Vector3f(64, 22, 40));
    camera->SetClearFlags(Camera::kSolidColor);
    // White cannot be mistaken for the tree, which is black when no light is given.
    camera->SetBackgroundColor(ColorRGBAFloat(1, 1, 1, 1));
    auto lamp = [&](const ColorRGBAFloat& color, float intensity) {
        GameObject* gameObject = MakeGameObject("Lamp");
        gameObjects.push_back(gameObject);
        Light* light = static_cast<Light*>(ProduceAndAttachComponent(*gameObject, 108, nullptr, nullptr));
        light->SetType(Light::kDirectional);
        light->SetColor(color);
        light->SetIntensity(intensity);
        Quaternionf down = Quaternionf::identity();
        // The light shines straight down, so its direction towards the light is +y and leaves the
        // blue channel at its full value. The opposite sign would make it negative and show as 0.
        LookRotationToQuaternion(Vector3f(0, -1, 0), Vector3f(0, 0, 1), &down);
        ::TransformOf(*gameObject).SetRotation(down);
        return light;
    };
    // The first light gives red 0.5 x 1.2 = 0.6, or 153, and blue 0.25 x 1.2 = 0.3, or about 77.
    // The second gives green 0.5, or about 128.
    Light* lights[] = {lamp(ColorRGBAFloat(0.5f, 0, 0.25f, 1), 1.2f), lamp(ColorRGBAFloat(0, 0.5f, 0, 1), 1.0f)};
    // Static because the hook below captures nothing and returns its address; the list is
    // therefore emptied again at the end of the test.
    static dynamic_array<VisibleRenderer> visible;
    GetCameraRenderSteps() = CameraRenderSteps();
    GetRenderLoopHooks().visibleRenderers = [](Camera&) -> const dynamic_array<VisibleRenderer>* { return &visible; };
    // The pixels of the tree's colour in a frame drawn with the first `count` lights.
    auto treePixels = [&](int count, int red, int green, int blue) {
        // Drops the draws of the previous call, so that each count of lights is judged by its own
        // frame.
        camera->GetIntermediateRenderers().Delete(0);
        // Called without TreeFrame, which passes no lights and would also submit the terrain.
        trees->Render(*camera, lights, count, 60, 100, 0, 50, 0);
        visible.clear();
        IntermediateRenderers& submitted = camera->GetIntermediateRenderers();
        // Every submitted draw is handed to the camera as visible through the hook, without
        // culling.
        for (size_t i = 0; i < submitted.size(); ++i) {
            VisibleRenderer entry;
            entry.renderer = submitted[i];
            entry.transformInfo = submitted[i]->GetCullData();
            entry.lodFade = 0.999f;
            visible.push_back(entry);
        }
        camera->RenderOutsideLoop(Camera::kSetupTargetAndViewport, nullptr, "");
        std::vector<uint8_t> pixels(64 * 64 * 4);
        CurrentGraphicsDevice()->ReadBackBufferPixels(0, 0, 64, 64, pixels.data());
        int found = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            // Rounding on the device may move a channel by a few steps, so a difference of up to 3
            // counts as the same colour.
            found += std::abs(pixels[i] - red) <= 3 && std::abs(pixels[i + 1] - green) <= 3 &&
                             std::abs(pixels[i + 2] - blue) <= 3
                         ? 1
                         : 0;
        }
        return found;
    };
    EXPECT_GT(treePixels(2, 153, 128, 77), 20);
    // Without the second light no pixel may keep its green, which would mean that the empty slot
    // was not set to black.
    EXPECT_EQ(0, treePixels(1, 153, 128, 77));
    EXPECT_GT(treePixels(1, 153, 0, 77), 20);
    EXPECT_GT(treePixels(0, 0, 0, 0), 20);
    visible.clear();
    // Puts the default hooks back, as the one set here would reach into later tests.
    GetRenderLoopHooks() = RenderLoopHooks();
}

// The billboard shader as the built-in resources' loading thread leaves it: stored, not parsed.
Shader* StoreUnparsedBillboardShader(ShaderAssets& shaders) {
    // The fixture has already registered a parsed shader of this name; as long as it is there, a
    // lookup could find it instead of the stored one.
    GetScriptMapper().RemoveShader(GetScriptMapper().LookupShader("Hidden/TerrainEngine/BillboardTree"));
    Shader* stored = shaders.Unparsed("Hidden/TerrainEngine/BillboardTree",
                                      "Shader \"Hidden/TerrainEngine/BillboardTree\" { Properties { _MainTex (\"B\", "
                                      "2D) = \"white\" {} } SubShader { Pass { Cull Off Color (0,1,0,1) } } }");
    EXPECT_EQ(stored, GetScriptMapper().LookupShader("Hidden/TerrainEngine/BillboardTree"));
    EXPECT_TRUE(stored->NeedsParsing());
    return stored;
}

// A billboard shader stored unparsed is parsed when the renderer makes its material, which
// then shows the imposters.
TEST_F(TreeRendererTest, ABillboardShaderStoredUnparsedIsParsedForTheBillboardMaterial) {
    // Loaded while the parsed shader is still registered, so that the prototype does not parse the
    // stored one and the renderer is left to do it.
    Prototype();
    Shader* stored = StoreUnparsedBillboardShader(*shaders);
    Make({Tree(64, 90)});
    ASSERT_NE(nullptr, trees->GetBillboardMaterial());
    EXPECT_EQ(stored, trees->GetBillboardMaterial()->GetShader());
    EXPECT_FALSE(stored->NeedsParsing());
    EXPECT_EQ(trees->GetImposters()->GetTexture(), trees->GetBillboardMaterial()->GetTexture(ID("_MainTex")));
}

// So is the one a prototype's material names for its imposters.
TEST_F(TreeRendererTest, ABillboardShaderStoredUnparsedIsParsedForAPrototypesImposters) {
    Shader* stored = StoreUnparsedBillboardShader(*shaders);
    // Loaded after the swap this time, so the prototype's own lookup is what parses the shader.
    Prototype();
    ASSERT_EQ(1u, data->GetTreeDatabase().GetRenderData().size());
    const TreePrototypeRenderData& record = *data->GetTreeDatabase().GetRenderData()[0];
    ASSERT_EQ(1u, record.imposterMaterials.size());
    EXPECT_EQ(stored, record.imposterMaterials[0]->GetShader());
    EXPECT_FALSE(stored->NeedsParsing());
}

// A billboard shader loaded before the device cannot be parsed when a prototype's imposter
// material is made then: the material keeps the shader, for its parse once the device is there.
TEST_F(TreeRendererTest, ABillboardShaderLoadedBeforeTheDeviceIsKeptForAPrototypesImposters) {
    GetScriptMapper().RemoveShader(GetScriptMapper().LookupShader("Hidden/TerrainEngine/BillboardTree"));
    Shader* early = shaders->Make("Hidden/TerrainEngine/BillboardTree");
    // A local material that hides the fixture's shader of the same name, hence this-> on the
    // right.
    Material* bark = Material::CreateForShader(this->bark, 0);
    objects.push_back(bark);
    TreePrototypeRenderData record;
    record.ResizeMaterials(1);
    // The device is taken away before the script is set, so that the shader is stored without
    // being parsed.
    SetGfxDevice(nullptr);
    {
        ReportRecorder reports;
        early->SetScript("Shader \"Hidden/TerrainEngine/BillboardTree\" { SubShader { Pass { } } }");
        // The setup succeeds although the billboard shader cannot be parsed yet.
        EXPECT_TRUE(record.SetupMaterial(0, *bark));
        // The load and the lookup each say it once.
        const std::string unparsed = "A shader cannot be parsed before the graphics device exists";
        EXPECT_EQ((std::vector<std::string>{unparsed, unparsed}), reports.messages());
    }
    // The fixture's device has to be back for the parse below and for the teardown.
    SetGfxDevice(gles.device.get());
    EXPECT_EQ(early, record.imposterMaterials[0]->GetShader());
    EXPECT_NE(nullptr, early->EnsureParsed());
}

TEST_F(TreeRendererTest, PrototypesThatFailedToLoadDrawNothing) {
    // The prototype keeps its record but has no mesh, so its trees are in range and still draw
    // nothing.
    Prototype(false);
    Make({Tree(64, 20), Tree(64, 60)});
    Place(Vector3f(64, 22, 0), Vector3f(64, 20, 100));
    TreeFrame(40, 100, 0);
    EXPECT_TRUE(Draws(false).empty());
    // Without any mesh material the renderer stays inert.
    data->GetTreeDatabase().GetTreePrototypes().clear();
    data->GetTreeDatabase().RefreshPrototypes();
    // Made again, because the renderer above was built with the old prototype.
    Make({Tree(64, 20)});
    EXPECT_TRUE(trees->IsInert());
    TreeFrame(40, 100, 0);
    EXPECT_TRUE(Draws(false).empty());
}

TEST_F(TreeRendererTest, ACellKeepsItsBillboardMeshWhileDrawnAndLosesItInTheFirstRenderThatDoesNot) {
    Prototype();
    std::vector<TreeInstance> far;
    // All trees stand at z 120, far beyond the end of the band at 30 m, so the whole cell is drawn
    // by its own mesh.
    for (int i = 0; i < 30; ++i) far.push_back(Tree(60 + i * 0.2f, 120));
    Make(far);
    Place(Vector3f(64, 22, 0), Vector3f(64, 20, 100));
    TreeFrame(20, 200, 10);
    TreeCell* root = trees->GetRoot();
    ASSERT_NE(nullptr, root->billboardMesh);
    Mesh* first = root->billboardMesh;
    EXPECT_EQ(1u, Draws(true).size());
    TreeFrame(20, 200, 10);
    // The same pointer shows that the second render reused the mesh instead of building another.
    EXPECT_EQ(first, root->billboardMesh);
    // Near enough to draw as trees: the mesh goes.
    Place(Vector3f(64, 22, 110), Vector3f(64, 20, 200));
    TreeFrame(20, 200, 10);
    EXPECT_EQ(nullptr, root->billboardMesh);
    EXPECT_EQ(0, root->meshState);
}

// A leaf of a thousand trees on one spot takes no more: injecting recreates the partition,
// and the next render must not reach the cells it drew before.
TEST_F(TreeRendererTest, InjectingIntoAFullLeafBetweenRendersLeavesNoDrawnCellBehind) {
    Prototype();
    // A thousand trees on one spot cannot be split, so the single leaf is already at the cap for
    // injection.
    std::vector<TreeInstance> full(1000, Tree(64, 120));
    Make(full);
    Place(Vector3f(64, 22, 0), Vector3f(64, 20, 100));
    TreeFrame(20, 200, 10);
    ASSERT_FALSE(trees->GetWalk().billboardCells.empty());
    TreeInstance more = Tree(64, 120);
    // The instance goes into the database first: the full leaf refuses it, and the new partition
    // is built from the database's list.
    data->GetTreeDatabase().GetInstances().push_back(more);
    trees->InjectTree(more);
    // The walk holds plain pointers to cells, so it has to be emptied whenever the partition is
    // replaced.
    EXPECT_TRUE(trees->GetWalk().billboardCells.empty());
    // A build has no such cap: trees that cannot be parted share one leaf of 1001.
    EXPECT_EQ(1001u, trees->GetRoot()->instances.size());
    TreeFrame(20, 200, 10);
    EXPECT_EQ(1u, trees->GetWalk().billboardCells.size());
    trees->ReloadTrees();
    EXPECT_TRUE(trees->GetWalk().billboardCells.empty());
    trees->Cleanup();
    EXPECT_TRUE(trees->IsInert());
    // Rendering after the cleanup has to do nothing, since no partition is left to walk.
    TreeFrame(20, 200, 10);
}

TEST_F(TreeRendererTest, TheImposterTextureShowsEachPrototypeInItsOwnStrip) {
    // Each prototype's billboard shader paints its own colour: red, then blue.
    const char* colours[2] = {"(1,0,0,1)", "(0,0,1,1)"};
    for (int i = 0; i < 2; ++i) {
        const std::string billboardName = "Hidden/Billboard" + std::to_string(i);
        shaders->Parsed(billboardName.c_str(), "Shader \"" + billboardName + "\" { SubShader { Pass { Cull Off Color " +
                                                   colours[i] + " } } }");
        const std::string barkName = "Bark" + std::to_string(i);
        Shader* shader = shaders->Parsed(barkName.c_str(), "Shader \"" + barkName +
                                                               "\" { SubShader { Pass { Color (1,1,1,1) } } "
                                                               "Dependency \"BillboardShader\" = \"" +
                                                               billboardName + "\" }");
        Prototype(true, shader);
    }
    // Only prototype 0 has a tree, yet the texture must hold a strip for each prototype.
    Make({Tree(64, 120)});
    Place(Vector3f(64, 22, 0), Vector3f(64, 20, 100));
    TreeFrame(20, 200, 10);
    ImposterRenderTexture& imposters = *trees->GetImposters();
    ASSERT_TRUE(imposters.IsSupported());
    // Two prototypes of aspect 1.9 / 4: total 2 x (1 + 256 x 0.475).
    EXPECT_EQ(256, imposters.GetTexture()->GetDataWidth());
    EXPECT_TRUE(imposters.GetTexture()->IsCreated());
    EXPECT_TRUE(std::isfinite(imposters.GetLastYaw()));

    RenderTexture::SetActive(imposters.GetTexture());
    std::vector<uint8_t> pixels(256 * 256 * 4);
    CurrentGraphicsDevice()->ReadBackBufferPixels(0, 0, 256, 256, pixels.data());
    RenderTexture::SetActive(nullptr);
    // Count the red and the blue pixels left and right of the strips' border. Only the trees
    // are opaque: the billboards drop what has no alpha, and the background keeps the clear's grey.
    const int border = static_cast<int>(imposters.GetRectangles()[1].x * 256);
    int red[2] = {0, 0}, blue[2] = {0, 0};
    int clear = 0, opaqueTree = 0, opaqueBackground = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const uint8_t* p = &pixels[static_cast<size_t>(y * 256 + x) * 4];
            const int side = x < border ? 0 : 1;
            const bool isRed = p[0] > 200 && p[2] < 50;
            const bool isBlue = p[2] > 200 && p[0] < 50;
            red[side] += isRed;
            blue[side] += isBlue;
            if (isRed || isBlue) {
                // A comparison adds 1 or 0, so this counts the coloured pixels that are fully
                // opaque.
                opaqueTree += p[3] == 255;
            } else {
                clear += p[3] == 0 && std::abs(p[0] - 51) <= 1 && std::abs(p[2] - 51) <= 1;
                opaqueBackground += p[3] != 0;
            }
        }
    }
    EXPECT_GT(red[0], 0);
    EXPECT_EQ(0, blue[0]);
    EXPECT_GT(blue[1], 0);
    EXPECT_EQ(0, red[1]);
    // Every coloured pixel was opaque, and none lay in the wrong strip.
    EXPECT_EQ(red[0] + blue[1], opaqueTree);
    EXPECT_EQ(0, opaqueBackground);
    // More than a quarter of the texture must still show the clear colour.
    EXPECT_GT(clear, 256 * 64);
}

TEST_F(TreeRendererTest, TheImpostersFollowATurnOfATenthOfADegreeAndGiveTheBillboardParameters) {
    Prototype();
    Make({Tree(64, 120)});
    Place(Vector3f(64, 22, 0), Vector3f(64, 22, 100));  // level
    TreeFrame(20, 200, 10);
    ImposterRenderTexture& imposters = *trees->GetImposters();
    const float yaw = imposters.GetLastYaw();
    // For a level camera the two parameters are 0 and 0.1; looking straight down, at the end of
    // the test, both reach 1.
    EXPECT_NEAR(0.0f, imposters.GetBillboardParams().x, 1e-5f);
    EXPECT_NEAR(0.1f, imposters.GetBillboardParams().y, 1e-5f);
    const float degree = 3.14159265f / 180.0f;
    Transform& transform = TransformOf(*camera);
    transform.SetRotation(EulerToQuaternion(Vector3f(0, 0.05f * degree, 0)));
    TreeFrame(20, 200, 10);
    // Compared exactly: half of the threshold must leave the stored yaw untouched, not merely
    // close.
    EXPECT_EQ(yaw, imposters.GetLastYaw());
    transform.SetRotation(EulerToQuaternion(Vector3f(0, 0.2f * degree, 0)));
    TreeFrame(20, 200, 10);
    EXPECT_NEAR(0.2f * degree, imposters.GetLastYaw(), 1e-5f);
    // Straight down.
    transform.SetRotation(EulerToQuaternion(Vector3f(90 * degree, 0, 0)));
    TreeFrame(20, 200, 10);
    EXPECT_NEAR(1.0f, imposters.GetBillboardParams().x, 1e-3f);
    EXPECT_NEAR(1.0f, imposters.GetBillboardParams().y, 1e-3f);
}

TEST(ImposterLayoutTest, StripsShareTheWidthWithTwoPixelsApartAndSqueezeInto2048) {
    std::vector<Rectf> strips;
    // Each strip of aspect 1 asks for 1 + 256 pixels, so two ask for 514, and 512 is the nearest
    // power of two.
    EXPECT_EQ(512, ImposterRenderTexture::LayOutStrips({1, 1}, strips));  // total 514
    // A strip's share of the width is 256 / 514, less one pixel on either side.
    EXPECT_NEAR(256.0f / 514 - 2.0f / 512, strips[0].width, 1e-6f);
    EXPECT_NEAR(1.0f / 512, strips[0].x, 1e-6f);
    EXPECT_NEAR(256.0f / 514 + 1.0f / 512, strips[1].x, 1e-6f);
    // 771 is 253 away from 1024 and 259 away from 512.
    EXPECT_EQ(1024, ImposterRenderTexture::LayOutStrips({1, 1, 1}, strips));  // 771 is nearer 1024
    EXPECT_EQ(2048, ImposterRenderTexture::LayOutStrips(std::vector<float>(12, 2.0f), strips));
    float sum = 0;
    // Adding back the two pixels between strips leaves the sum of the shares, 256 / 257, slightly
    // less than the full width.
    for (const Rectf& strip : strips) sum += strip.width + 2.0f / 2048;
    EXPECT_NEAR(12 * 256.0f / (12 * 257), sum, 1e-5f);  // a pixel each of the total is no one's share
}

TEST(ImposterLayoutTest, TurnsBelowATenthOfADegreeAreNoTurn) {
    const float degree = 3.14159265f / 180.0f;
    // The bound is a tenth of a degree in radians; 0.05 degrees stay below it and 0.2 degrees
    // exceed it.
    EXPECT_LT(std::fabs(ImposterRenderTexture::DeltaAngleRad(1.0f, 1.0f + 0.05f * degree)), 0.0017453292f);
    EXPECT_GT(std::fabs(ImposterRenderTexture::DeltaAngleRad(1.0f, 1.0f + 0.2f * degree)), 0.0017453292f);
    // The difference takes the short way round: from 0.05 to 2 pi - 0.05 it is -0.1 and not about
    // 6.18.
    EXPECT_NEAR(-0.1f, ImposterRenderTexture::DeltaAngleRad(0.05f, 2 * 3.14159265f - 0.05f), 1e-5f);
}

}  // namespace
}  // namespace TerrainRenderTest

namespace TerrainRenderTest {
namespace {

TEST_F(TreeRendererTest, AShadowRenderDrawsCastersOutOfViewAndLeavesTheShadowDistanceUntilTheNextRender) {
    Prototype();
    // One tree ahead in view, one behind the camera.
    Make({Tree(64, 40), Tree(64, 2)});
    Place(Vector3f(64, 22, 10), Vector3f(64, 20, 100));
    TreeFrame(60, 100, 0);
    EXPECT_EQ(1u, Draws(false).size());
    GameObject* gameObject = MakeGameObject("Sun");
    gameObjects.push_back(gameObject);
    Light* sun = static_cast<Light*>(ProduceAndAttachComponent(*gameObject, 108, nullptr, nullptr));
    sun->SetType(Light::kDirectional);
    // Low in the back: shadows of trees behind the camera reach into the view.
    Quaternionf rotation = Quaternionf::identity();
    LookRotationToQuaternion(Normalize(Vector3f(0, -0.3f, 1)), Vector3f(0, 1, 0), &rotation);
    ::TransformOf(*gameObject).SetRotation(rotation);
    // Removes the view's draw, so that what is counted below are casters alone.
    camera->GetIntermediateRenderers().Delete(0);
    trees->RenderShadowCasters(*sun, *camera, 45, 50, 0);
    // The shadow render stores its distance in the same field as the billboard start, and it stays
    // there until the next Render sets it again.
    EXPECT_FLOAT_EQ(45.0f * 45.0f, trees->GetSqrBillboardStart());
    ASSERT_EQ(1u, trees->GetWalk().meshTrees.size());
    EXPECT_EQ(1u, Draws(false).size());
    // The tree at z 40 is in view and was drawn already, so only the one behind the camera is
    // collected.
    for (const TreeInstance& tree : trees->GetWalk().meshTrees) EXPECT_NEAR(2.0f / 128.0f, tree.position.z, 1e-6f);
    for (IntermediateRenderer* draw : Draws(false)) {
        EXPECT_TRUE(draw->m_CastShadows);
        // Slightly above the bark's own cutoff of 0.5.
        EXPECT_FLOAT_EQ(0.525f, Property(*draw, "_Cutoff")[0]);
        EXPECT_EQ(nullptr, Property(*draw, "_Color"));
    }
    TreeFrame(60, 100, 0);
    EXPECT_FLOAT_EQ(60.0f * 60.0f, trees->GetSqrBillboardStart());
}

}  // namespace
}  // namespace TerrainRenderTest

namespace TerrainRenderTest {
namespace {

TEST_F(TreeRendererTest, WindBendsATreeAwayFromItAndStillAirLeavesItStraight) {
    const AABB box(Vector3f(10, 2, 10), Vector3f(1, 2, 1));
    // Measured before a wind object exists, so this is the bend in still air.
    TreeBend calm = ComputeTreeBendMatrix(box, 1, 3);
    const Vector3f straight = calm.matrix.MultiplyVector3(Vector3f(0, 1, 0));
    EXPECT_NEAR(1.0f, straight.y, 1e-6f);
    EXPECT_EQ(0.0f, calm.wind.w);
    GameObject* gameObject = MakeGameObject("Wind");
    gameObjects.push_back(gameObject);
    // The only change between the two measurements; the box, the bend and the last argument stay
    // the same.
    ProduceAndAttachComponent(*gameObject, 182, nullptr, nullptr);  // blows along +z
    TreeBend windy = ComputeTreeBendMatrix(box, 1, 3);
    // Turning the up vector shows the lean: its z grows with the wind while its y falls below 1.
    const Vector3f top = windy.matrix.MultiplyVector3(Vector3f(0, 1, 0));
    EXPECT_GT(top.z, 0.1f);
    EXPECT_LT(top.y, 0.99f);
    EXPECT_GT(windy.wind.z, 0.0f);
    // No bend, no turn, whatever the wind.
    EXPECT_NEAR(1.0f, ComputeTreeBendMatrix(box, 0, 3).matrix.MultiplyVector3(Vector3f(0, 1, 0)).y, 1e-6f);
}

}  // namespace
}  // namespace TerrainRenderTest
