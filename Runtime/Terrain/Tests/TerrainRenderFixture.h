#pragma once

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace TerrainRenderTest {

inline const char kSplatProperties[] =
    "Properties { _Control (\"C\", 2D) = \"red\" {} _Splat0 (\"0\", 2D) = \"white\" {} _Splat1 (\"1\", 2D) = "
    "\"white\" {} _Splat2 (\"2\", 2D) = \"white\" {} _Splat3 (\"3\", 2D) = \"white\" {} _MainTex (\"B\", 2D) = "
    "\"white\" {} } ";

// Every layer pass paints white, so that a crack between patches shows the clear colour.
inline std::string SplatShader(const char* name) {
    // Both layer passes get the same text and differ only by name, which lets a test count the
    // submissions of each pass by shader name.
    return std::string("Shader \"") + name + "\" { " + kSplatProperties +
           "SubShader { Tags { \"SplatCount\" = \"4\" \"RenderType\" = \"Opaque\" } Pass { Color (1,1,1,1) } } }";
}

using Patch = TerrainRenderer::TerrainPatch;

// The driver stands in for the script-side terrain component: one renderer per terrain,
// neighbours linked, and per camera each step on every terrain before the next step.
class TerrainRenderFixture : public RenderTestFixture {
protected:
    void SetUp() override {
        // If the start fails, SetUp returns here with camera still null, which is why TearDown
        // checks it.
        ASSERT_NO_FATAL_FAILURE(StartRendering(realDevice, 64, 64));
        StartTerrainModel();
        // StartTerrainModel returns at once after its first call in the program, but each
        // rendering start forgets the listener, so it is registered again for every test.
        ListenToTerrainChanges();
        shaders = std::make_unique<ShaderAssets>();
        shaders->Parsed("Diffuse", "Shader \"Diffuse\" { Properties { _MainTex (\"B\", 2D) = \"white\" {} } "
                                   "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Color (1,1,1,1) } } }");
        for (const char* name : {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
                                 "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"}) {
            shaders->Parsed(name, SplatShader(name));
        }
        camera = &MakeCamera("camera");
        camera->SetNear(0.3f);
        camera->SetFar(2000);
        camera->SetFov(60);
    }
    void TearDown() override {
        // Submitted renderers go first, then the terrain renderers that made their meshes, and
        // only then the terrain data.
        if (camera != nullptr) camera->GetIntermediateRenderers().Delete(0);
        renderers.clear();
        for (TerrainData* data : terrains) {
            // The ids must be collected while the data still exists. The lookup after its deletion
            // finds only those alphamaps that did not go with it, so none is deleted twice.
            std::vector<InstanceID> owned;
            for (const PPtr<Texture2D>& alphamap : data->GetSplatDatabase().GetAlphaTextures())
                owned.push_back(alphamap.GetInstanceID());
            DeleteObjectNow(data);
            for (InstanceID id : owned) {
                if (Object* object = Object::LookupObjectById(id)) DeleteObjectNow(object);
            }
        }
        for (Texture2D* texture : layerTextures) DeleteObjectNow(texture);
        shaders.reset();
        RenderTestFixture::TearDown();
    }

    // A 65 x 65 terrain (two levels above the 16 patches of level 0) of 128 x 40 x 128 metres
    // with six texture layers, so that near patches draw in two passes.
    TerrainData& Terrain(const std::function<float(int, int)>& height) {
        auto* data = CreateObjectAtRuntime<TerrainData>();
        terrains.push_back(data);
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(65);
        heightmap.SetSize(Vector3f(128, 40, 128));
        // Rows follow each other along y, 65 samples each. The 64 steps between them span 128 m,
        // so neighbouring samples are 2 m apart and a level-0 patch of 16 steps is 32 m wide.
        std::vector<float> values(65 * 65);
        for (int y = 0; y < 65; ++y) {
            for (int x = 0; x < 65; ++x) values[y * 65 + x] = height(x, y);
        }
        heightmap.SetHeights(0, 0, 65, 65, values.data(), false);
        SplatDatabase& splats = data->GetSplatDatabase();
        splats.SetAlphamapResolution(16);
        splats.SetBaseMapResolution(16);
        // A splat shader has four layer slots, so the first pass takes four of the six layers and
        // the add pass the other two.
        std::vector<SplatPrototype> layers(6);
        for (SplatPrototype& layer : layers) {
            Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
            texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
            layerTextures.push_back(texture);
            layer.texture = texture;
        }
        splats.SetSplatPrototypes(layers);
        return *data;
    }
    TerrainRenderer& Renderer(TerrainData& data, const Vector3f& position) {
        // The 3 is the lightmap index that the tests expect on each submitted renderer. The
        // returned reference survives later calls, since the vector holds pointers, but not
        // renderers.clear().
        renderers.push_back(std::make_unique<TerrainRenderer>(PPtr<TerrainData>(&data), position, 3));
        return *renderers.back();
    }
    // 2 x 2 terrains of random hills, linked, the first at the origin.
    void Grid(std::mt19937& random) {
        std::uniform_real_distribution<float> amplitude(0.0f, 0.5f), frequency(0.05f, 0.5f);
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                // The amplitude stays below 0.5, which keeps the heights between 0 and 1.
                const float a = amplitude(random), f = frequency(random), g = frequency(random);
                // Heights from world sample coordinates, so that the shared border samples agree.
                TerrainData& data = Terrain([=](int x, int y) {
                    const float wx = static_cast<float>(x + 64 * i), wy = static_cast<float>(y + 64 * j);
                    return 0.5f + a * std::sin(wx * f) * std::cos(wy * g);
                });
                Renderer(data, Vector3f(128.0f * i, 0, 128.0f * j));
            }
        }
        auto at = [&](int i, int j) -> TerrainRenderer* {
            // Looks up by position from the start of the vector, so renderers must be empty when
            // Grid is called. Outside the 2 x 2 square the answer is null, meaning no neighbour.
            return i < 0 || i > 1 || j < 0 || j > 1 ? nullptr : renderers[static_cast<size_t>(j * 2 + i)].get();
        };
        // Linking needs a second pass because all four renderers must exist first. The order is
        // -x, +z, +x, -z: the terrain at (0, 0) gets null, renderers[2], renderers[1], null.
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) at(i, j)->SetNeighbors(at(i - 1, j), at(i, j + 1), at(i + 1, j), at(i, j - 1));
        }
    }
    void Place(const Vector3f& position, const Vector3f& target) {
        Transform& transform = TransformOf(*camera);
        transform.SetPosition(position);
        // The target must not lie straight above or below the position: a direction parallel to
        // the up vector leaves the rotation undetermined.
        Vector3f forward = Normalize(target - position);
        Quaternionf rotation = Quaternionf::identity();
        LookRotationToQuaternion(forward, Vector3f(0, 1, 0), &rotation);
        transform.SetRotation(rotation);
    }
    void Frame(int maxLevel = -1, float pixelError = 5, float basemapDistance = 150) {
        // Without this the submissions of the previous frame would still be in the list and be
        // counted again.
        camera->GetIntermediateRenderers().Delete(0);
        // A maxLevel of -1 sets no maximum. How a border is stitched depends on the patch states
        // of the linked terrain, so no terrain may run a step ahead of the others.
        for (auto& renderer : renderers) renderer->RenderStep1(camera, maxLevel, pixelError, basemapDistance);
        for (auto& renderer : renderers) renderer->RenderStep2();
        for (auto& renderer : renderers) renderer->RenderStep3(camera, 0, true);
    }
    static std::vector<const Patch*> Drawn(const TerrainRenderer& renderer) {
        // The pointers lead into the renderer's own patches, whose states change with the next
        // Frame, so collect them again after each one.
        std::vector<const Patch*> drawn;
        for (const Patch& patch : renderer.GetPatches()) {
            if (patch.state == TerrainRenderer::kDrawn) drawn.push_back(&patch);
        }
        return drawn;
    }
    // Counts objects in the whole program, so compare the result with an earlier count, not with a
    // fixed number.
    static int CountMeshes() { return Object::FindObjectsOfType(Mesh::GetClassIDStatic(), nullptr, false); }
    static int CountMaterials() { return Object::FindObjectsOfType(Material::GetClassIDStatic(), nullptr, false); }

    bool realDevice = false;
    std::unique_ptr<ShaderAssets> shaders;
    Camera* camera = nullptr;
    std::vector<TerrainData*> terrains;
    std::vector<Texture2D*> layerTextures;
    std::vector<std::unique_ptr<TerrainRenderer>> renderers;
};

inline float Flat(int, int) { return 0.5f; }
// Stays between 0.1 and 0.9, since the product of sine and cosine lies within -1 and 1.
inline float Hills(int x, int y) { return 0.5f + 0.4f * std::sin(x * 0.4f) * std::cos(y * 0.3f); }

}  // namespace TerrainRenderTest
