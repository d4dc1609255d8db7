/*
 * Checks how a terrain's splat layers become draw materials. The fixture registers shaders and a
 * small terrain, a test may add its own first-pass shader, and Layers then creates the textures
 * and the SplatMaterials under test. The SplatCount tag of the first-pass shader decides what
 * GetSplatMaterials returns: passes of four layers with one alphamap to a pass, or a single pass
 * that shows the base map.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by the first-pass and add-pass shaders, so the texture names the tests look up are
// declared in both. _Control takes the alphamap, _Splat0 to _Splat3 the layers of a pass, and
// _MainTex the base map.
const char kSplatProperties[] =
    "Properties { _Control (\"C\", 2D) = \"red\" {} _Splat0 (\"0\", 2D) = \"white\" {} _Splat1 (\"1\", 2D) = "
    "\"white\" {} _Splat2 (\"2\", 2D) = \"white\" {} _Splat3 (\"3\", 2D) = \"white\" {} _MainTex (\"B\", 2D) = "
    "\"white\" {} } ";

// The tags text goes unchanged between the Tags braces, so callers pass complete quoted pairs.
std::string SplatShader(const char* name, const char* tags) {
    return std::string("Shader \"") + name + "\" { " + kSplatProperties + "SubShader { Tags { " + tags +
           " } Pass { } } }";
}

int32_t ID(const char* name) { return Lumeloom::ShaderPropertyName::Create(name); }

class SplatMaterialsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTerrainModel();
        SetGfxDevice(&device);
        assets = std::make_unique<ShaderAssets>();
        assets->Parsed("Diffuse", "Shader \"Diffuse\" { Properties { _MainTex (\"B\", 2D) = \"white\" {} } "
                                  "SubShader { Pass { } } }");
        assets->Parsed("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
                       SplatShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "\"SplatCount\" = \"4\""));
        terrain = CreateObjectAtRuntime<TerrainData>();
        terrain->GetHeightmap().SetResolution(33);
        terrain->GetSplatDatabase().SetAlphamapResolution(16);
        terrain->GetSplatDatabase().SetBaseMapResolution(16);
    }
    void TearDown() override {
        // The materials go first, while the terrain they were built for still exists.
        materials.reset();
        std::vector<InstanceID> alphamaps;
        // The ids are copied out now because the list belongs to the terrain, which is deleted
        // before the alphamaps are.
        for (const PPtr<Texture2D>& alphamap : terrain->GetSplatDatabase().GetAlphaTextures())
            alphamaps.push_back(alphamap.GetInstanceID());
        DeleteObjectNow(terrain);
        for (InstanceID id : alphamaps) {
            // Looking up by id skips an alphamap that is already gone.
            if (Object* object = Object::LookupObjectById(id)) DeleteObjectNow(object);
        }
        for (Texture2D* texture : textures) DeleteObjectNow(texture);
        assets.reset();
        SetGfxDevice(nullptr);
    }
    // Gives the terrain count layers with a texture of their own, then builds the materials.
    // textures[i] belongs to layer i as long as a test calls this once, since the list is only
    // appended to.
    void Layers(int count) {
        std::vector<SplatPrototype> layers(static_cast<size_t>(count));
        for (SplatPrototype& layer : layers) {
            Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
            texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
            textures.push_back(texture);
            layer.texture = texture;
        }
        terrain->GetSplatDatabase().SetSplatPrototypes(layers);
        materials = std::make_unique<SplatMaterials>(PPtr<TerrainData>(terrain));
    }

    RecordingGfxDevice device;
    std::unique_ptr<ShaderAssets> assets;
    TerrainData* terrain = nullptr;
    std::unique_ptr<SplatMaterials> materials;
    // Raw pointers in layer order; TearDown deletes them.
    std::vector<Texture2D*> textures;
};

TEST_F(SplatMaterialsTest, SixLayersDrawInTwoPassesWhoseLastSlotsAreEmpty) {
    assets->Parsed("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
                   SplatShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "\"SplatCount\" = \"4\""));
    Layers(6);
    int passes = 0;
    Material** pass = materials->GetSplatMaterials(passes);
    ASSERT_EQ(2, passes);
    EXPECT_EQ(textures[1], pass[0]->GetTexture(ID("_Splat1")));
    EXPECT_EQ(terrain->GetSplatDatabase().GetAlphaTexture(0), pass[0]->GetTexture(ID("_Control")));
    // Layer 5 lands in pass 5 / 4 = 1, slot 5 % 4 = 1.
    EXPECT_EQ(textures[5], pass[1]->GetTexture(ID("_Splat1")));
    EXPECT_EQ(terrain->GetSplatDatabase().GetAlphaTexture(1), pass[1]->GetTexture(ID("_Control")));
    // Layers 4 and 5 fill two of the four slots. The rest must hold null and not a texture left
    // over from the first pass.
    EXPECT_EQ(nullptr, pass[1]->GetTexture(ID("_Splat2")));
    EXPECT_EQ(nullptr, pass[1]->GetTexture(ID("_Splat3")));
    // The add pass is queued one later so that it draws after the pass it adds to.
    EXPECT_EQ(pass[0]->GetRenderQueue() + 1, pass[1]->GetRenderQueue());
    EXPECT_EQ(13, pass[0]->GetHideFlags());
}

// The first pass as the built-in resources' loading thread leaves it is parsed for its tags.
TEST_F(SplatMaterialsTest, AFirstPassStoredUnparsedIsParsedForItsSplatCount) {
    Shader* stored = assets->Unparsed("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
                                      SplatShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
                                                  "\"SplatCount\" = \"4\""));
    // Without this check the later one could pass on a shader that was parsed from the start.
    ASSERT_TRUE(stored->NeedsParsing());
    Layers(6);
    int passes = 0;
    Material** pass = materials->GetSplatMaterials(passes);
    // Asking for the materials is what triggers the parse, since the tag can't be read before it.
    EXPECT_FALSE(stored->NeedsParsing());
    ASSERT_EQ(2, passes);
    EXPECT_EQ(stored, pass[0]->GetShader());
    EXPECT_EQ(textures[5], pass[1]->GetTexture(ID("_Splat1")));
}

TEST_F(SplatMaterialsTest, AFirstPassWithoutTheSplatCountTagGivesOnePassWithOnlyTheBaseMap) {
    // The shader still declares the splat properties, so the missing tag alone causes the
    // fallback.
    assets->Parsed("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
                   SplatShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "\"Queue\" = \"Geometry\""));
    Layers(6);
    int passes = 0;
    Material** pass = materials->GetSplatMaterials(passes);
    ASSERT_EQ(1, passes);
    EXPECT_EQ(terrain->GetSplatDatabase().GetBasemap(), pass[0]->GetTexture(ID("_MainTex")));
    EXPECT_NE(textures[0], pass[0]->GetTexture(ID("_Splat0")));
    // The entry after the last pass in use is null, so the returned array can be read one place
    // past its count here.
    EXPECT_EQ(nullptr, pass[1]);
}

TEST_F(SplatMaterialsTest, TheBaseMapMaterialShowsTheBaseMapThroughDiffuse) {
    // No first-pass shader is registered in this test; the base map material does without it.
    Layers(1);
    Material* basemap = materials->GetBasemapMaterial();
    ASSERT_NE(nullptr, basemap);
    EXPECT_EQ(terrain->GetSplatDatabase().GetBasemap(), basemap->GetTexture(ID("_MainTex")));
    // A second request returns the same material instead of building a new one.
    EXPECT_EQ(basemap, materials->GetBasemapMaterial());
}

}  // namespace
