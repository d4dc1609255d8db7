/*
 * Loads the generated resource file through a real persistent manager and the built-in resource
 * table, then checks what comes out: font, shaders, materials, meshes and the game skin. The
 * fixture registers the engine's classes once, and gives each test a fresh manager, a null
 * graphics device and a refilled table. Lookups by name go from the table through InstanceIDInFile
 * to the manager, which is why the manager sits in a global while a test runs.
 */
#include "BuiltinResources/BuiltinResourcesWriter.h"

#include "BuiltinResources/BuiltinMeshes.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshLayout.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Threads/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The store takes a plain function as its ID source, which cannot carry the fixture along, so the
// function finds the manager here. It is set between SetUp and TearDown and null otherwise.
PersistentManager* gManager = nullptr;

InstanceID InstanceIDInFile(const std::string& path, int localIdentifier) {
    return gManager->GetInstanceIDFromPathAndPathID(path, localIdentifier);
}

// The generated file read back through the persistent manager and the resource table.
class BuiltinResourcesWriterTest : public ::testing::Test {
protected:
    // Runs once for the suite, since class registration is process-wide. The order matters:
    // classes are registered before they are initialised, and message handlers come last.
    static void SetUpTestSuite() {
        Thread::SetMainThreadID(Thread::GetCurrentThreadID());
        RegisterAllClasses();
        Object::RunClassRegistration();
        InitializeMessageIdentifiers();
        InitializeManagerClassIDs();
        Object::InitializeAllClasses();
        InitializeMessageHandlers();
    }
    void SetUp() override {
        SetGfxDevice(&device);
        manager.reset(new PathNamePersistentManager(0, 2));
        gManager = manager.get();
        // Maps the library name that the engine asks for to the path of the file under test, which
        // the build supplies as a macro.
        manager->SetPathRemap("library/orvex default resources", BUILTIN_RESOURCES_FILE);
        // The ID source and the empty table have to be in place before RegisterBuiltinResources
        // fills the table, so that its entries belong to this test's manager.
        BuiltinResourceStore::SetInstanceIDSource(InstanceIDInFile);
        GetBuiltinResourceStore().Clear();
        RegisterBuiltinResources();
        // Drops a font remembered from earlier, so that the first request in this test looks it up
        // in the new table.
        Font::ForgetBuiltinFont();
    }
    void TearDown() override {
        Font::ForgetBuiltinFont();
        // The table supplies the IDs of the objects to delete, so this loop must come before
        // Clear. Entries without a live object are skipped. The manager and the device are still
        // set while the objects go, and are taken down afterwards.
        for (const BuiltinResourceStore::Entry& entry : GetBuiltinResourceStore().GetEntries()) {
            if (Object* object = Object::LookupObjectById(entry.instanceID)) DeleteObjectNow(object);
        }
        GetBuiltinResourceStore().Clear();
        BuiltinResourceStore::SetInstanceIDSource(nullptr);
        manager.reset();
        gManager = nullptr;
        SetGfxDevice(nullptr);
    }

    NullGfxDevice device;
    std::unique_ptr<PathNamePersistentManager> manager;
};

TEST_F(BuiltinResourcesWriterTest, TheBuiltinFontIsARectFontWithItsTextureAndMaterial) {
    Font* font = Font::GetBuiltinFont();
    ASSERT_NE(nullptr, font);
    EXPECT_FALSE(font->IsGridFont());
    EXPECT_EQ(kBuiltinFontPixelSize, font->GetFontSize());
    EXPECT_GT(font->GetLineSpacing(), static_cast<float>(kBuiltinFontPixelSize));
    // Covers a capital, a letter with a descender, the space and an accented Latin letter
    // (U+00E9). The Cyrillic U+0410 checked next looks like a Latin A but must be absent.
    for (unsigned int code : {0x41u, 0x67u, 0x20u, 0xE9u}) EXPECT_TRUE(font->HasCharacter(code)) << code;
    EXPECT_FALSE(font->HasCharacter(0x410));
    EXPECT_GT(font->GetCharacterWidth('W'), font->GetCharacterWidth('i'));
    float kerning = 0.0f;
    // The second pair is looked up only when the first has no kerning, so the value tested next
    // comes from a pair that was found. It must be negative, meaning the letters move closer
    // together.
    EXPECT_TRUE(font->FindPairKerning('A', 'V', kerning) || font->FindPairKerning('T', 'o', kerning));
    EXPECT_LT(kerning, 0.0f);

    Texture2D* texture = dynamic_cast<Texture2D*>(font->GetTexture());
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(kTexFormatAlpha8, texture->GetTextureFormat());
    ASSERT_NE(nullptr, texture->GetRawImageData());
    const uint8_t* pixels = texture->GetRawImageData();
    // Alpha8 holds one byte per pixel, so width times height is the length of the data. At least
    // one fully opaque pixel shows that glyphs were really drawn into the texture.
    EXPECT_TRUE(std::any_of(pixels, pixels + texture->GetDataWidth() * texture->GetDataHeight(),
                            [](uint8_t p) { return p == 255; }));

    Material* material = static_cast<Material*>(GetBuiltinMaterial("Arial.ttf"));
    ASSERT_NE(nullptr, material);
    // Pointers are compared, not contents: the font, the table and the material must all lead to
    // the same loaded objects, with no second copy.
    EXPECT_EQ(material, font->GetMaterial());
    EXPECT_EQ(texture, material->GetTexture(GetMainTexPropertyID()));
    ASSERT_NE(nullptr, material->GetShader());
    EXPECT_STREQ("GUI/Text Shader", material->GetShader()->GetName());
    EXPECT_TRUE(material->GetShader()->IsSupported());
    EXPECT_EQ(material->GetShader(), GetBuiltinResourceOfClass(kBuiltinShaderClass, "Font.shader"));
}

TEST_F(BuiltinResourcesWriterTest, TheGUITextureShaderIsThere) {
    Shader* shader = static_cast<Shader*>(GetBuiltinResourceOfClass(kBuiltinShaderClass, "Internal-GUITexture.shader"));
    ASSERT_NE(nullptr, shader);
    EXPECT_TRUE(shader->IsSupported());
}

TEST_F(BuiltinResourcesWriterTest, LayoutsWithoutAFontUseTheBuiltinOne) {
    TextMeshLayout layout;
    layout.SetText("Wi");
    layout.lineSpacing = 1.0f;
    const AABB bounds = layout.GetBounds();
    ASSERT_NE(nullptr, layout.GetFont());
    EXPECT_GT(bounds.m_Extent.x, 0.0f);
    // An AABB extent is half the size, so one line of text at a spacing factor of 1 is half the
    // font's line spacing high.
    EXPECT_FLOAT_EQ(layout.GetFont()->GetLineSpacing() * 0.5f, bounds.m_Extent.y);
}

TEST_F(BuiltinResourcesWriterTest, EveryEntryOfTheTableResolvesByNameAndClass) {
    // Must exist before the lookups, so that messages reported while objects load are recorded.
    ReportRecorder reports;
    const std::vector<BuiltinResourceStore::Entry>& entries = GetBuiltinResourceStore().GetEntries();
    // The exact count has to be changed whenever a resource is added to the table or removed from
    // it.
    ASSERT_EQ(125u, entries.size());
    for (const BuiltinResourceStore::Entry& entry : entries) {
        // The class is passed along with the name because a name alone need not be unique.
        Object* object = GetBuiltinResourceOfClass(entry.classID, entry.name);
        ASSERT_NE(nullptr, object) << entry.name << " of class " << entry.classID;
        EXPECT_EQ(entry.classID, object->GetClassID()) << entry.name;
    }
    // Without the managed runtime the skin reports its missing class; nothing fails to load.
    for (const std::string& message : reports.messages()) {
        EXPECT_EQ(std::string::npos, message.find("could not be loaded")) << message;
    }
}

TEST_F(BuiltinResourcesWriterTest, TheDefaultMaterialsUseTheirShadersAndPicture) {
    const struct {
        const char* material;
        const char* shader;
        const char* texture;
    } cases[] = {
        {"Default-Diffuse.mat", "Diffuse", nullptr},
        {"Default-Particle.mat", "Particles/Alpha Blended", "Default-Particle.psd"},
    };
    for (const auto& c : cases) {
        Material* material = static_cast<Material*>(GetBuiltinMaterial(c.material));
        ASSERT_NE(nullptr, material) << c.material;
        ASSERT_NE(nullptr, material->GetShader()) << c.material;
        EXPECT_STREQ(c.shader, material->GetShader()->GetName());
        // A null texture in the table above means that the material's picture is not checked.
        if (c.texture != nullptr) {
            EXPECT_EQ(GetBuiltinResource<Texture2D>(c.texture), material->GetTexture(GetMainTexPropertyID()));
        }
    }
}

TEST_F(BuiltinResourcesWriterTest, ThePrimitivesAreStoredWithTheirStreamsAndBounds) {
    Mesh* cube = static_cast<Mesh*>(GetBuiltinResourceOfClass(kBuiltinMeshClass, "Cube.fbx"));
    ASSERT_NE(nullptr, cube);
    // Six faces with four corners each make 24: corners are not shared between faces, so each face
    // can have its own flat normal.
    EXPECT_EQ(24u, cube->GetVertexCount());
    EXPECT_FLOAT_EQ(0.5f, cube->GetBounds().m_Extent.x);
    Mesh* plane = static_cast<Mesh*>(GetBuiltinResourceOfClass(kBuiltinMeshClass, "New-Plane.fbx"));
    ASSERT_NE(nullptr, plane);
    // A grid of 10 by 10 squares has 11 by 11 = 121 vertices. The extent of 5 below is half of its
    // side of 10.
    EXPECT_EQ(121u, plane->GetVertexCount());
    EXPECT_FLOAT_EQ(5.0f, plane->GetBounds().m_Extent.z);
}

TEST_F(BuiltinResourcesWriterTest, TheGameSkinIsAScriptObjectOfTheGUISkinScript) {
    MonoBehaviour* skin =
        static_cast<MonoBehaviour*>(GetBuiltinResourceOfClass(kBuiltinGUISkinClass, "GameSkin/GameSkin.guiskin"));
    ASSERT_NE(nullptr, skin);
    // The skin holds a reference to its script, which is resolved here and must turn out to be the
    // very object the table returns under the script's name.
    MonoScript* script = skin->GetScript().Resolve();
    ASSERT_NE(nullptr, script);
    EXPECT_EQ(GetBuiltinResourceOfClass(kBuiltinScriptClass, "GUISkin"), script);
    EXPECT_EQ("GUISkin", script->GetScriptClassName());
}

}  // namespace
