/*
 * Exercises materials against a recording graphics device: their stored form, the property sheet
 * built from the shader, render queues, per-owner instances, copies and passes. The fixture parses
 * one shader, Tinted, that the tests share, and deletes the objects they register with Keep.
 * Stored data is produced either by writing a real material or by writing the hand-made
 * StoredMaterial, and is then read into a new material that is woken as after a load. The property
 * block test at the end needs no fixture.
 */
#include "Runtime/Shaders/Material.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Lumeloom::ShaderPropertyName;

// The same name gives the same id within a run, so tests can call this repeatedly and compare the
// results.
int32_t ID(const char* name) { return ShaderPropertyName::Create(name); }

// The tests rely on these details: the Transparent queue gives 3000, _Color is converted between
// colour spaces while the Vector _Offset is not, and _MainTex has a default texture but no stored
// one.
const char kTinted[] =
    "Shader \"Tinted\" { Properties { _Color (\"Tint\", Color) = (1, 1, 1, 1) _Shininess (\"S\", Float) = 0.7 "
    "_Offset (\"O\", Vector) = (1, 2, 3, 4) _MainTex (\"Base\", 2D) = \"white\" {} } "
    "SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { } } }";

// The stored form of a material, written by hand.
struct StoredSheet {
    // Vectors of pairs can hold the same name twice, which a map cannot, so a sheet with
    // duplicates can be written.
    std::vector<std::pair<FastPropertyName, OrvexTexEnv>> texEnvs;
    std::vector<std::pair<FastPropertyName, float>> floats;
    std::vector<std::pair<FastPropertyName, ColorRGBAFloat>> colors;
    static const char* GetTypeString() { return "OrvexPropertySheet"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(texEnvs, "m_TexEnvs");
        transfer.Transfer(floats, "m_Floats");
        transfer.Transfer(colors, "m_Colors");
    }
};
// Takes Material's place on the writing side. The binary stream is read back in sequence, so name,
// shader and saved properties must stay in the order in which Material reads them.
struct StoredMaterial {
    std::string name;
    PPtr<Shader> shader;
    StoredSheet saved;
    static const char* GetTypeString() { return "Material"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(name, "m_Name", NamedObject::kNameMetaFlags);
        transfer.Transfer(shader, "m_Shader");
        transfer.Transfer(saved, "m_SavedProperties");
    }
};

// Goes through the virtual transfer entry point, as Read does, so the two together make a round
// trip in memory without a file.
dynamic_array<uint8_t> Write(Material& material) {
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    material.VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

void Read(Material& material, const dynamic_array<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    material.VirtualRedirectTransfer(reader);
    reader.GetCachedReader().End();
}

// Installs the device and the shared shader before each test and undoes the global state after it.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        // The device must be set before the shader is parsed, since a shader has no runtime form
        // while there is no device.
        SetGfxDevice(&device);
        assets.reset(new ShaderAssets());
        tinted = assets->Parsed("Tinted", kTinted);
    }
    // Materials and the default shader go while the device is still installed. The device is a
    // member of the fixture, so the global pointer is cleared before it dies, and the colour space
    // is reset because one test changes it for the whole process.
    void TearDown() override {
        for (Object* object : objects) DeleteObjectNow(object);
        if (Material* material = Material::GetDefaultMaterial()) DeleteObjectNow(material);
        if (Shader* shader = Shader::GetDefault()) DeleteObjectNow(shader);
        assets.reset();
        SetActiveColorSpace(kGammaColorSpace);
        SetGfxDevice(nullptr);
    }
    // Hands the object to TearDown for deletion and returns it, so that creation can be wrapped in
    // place. Pass each object once only: a second entry would delete it twice.
    template <class T>
    T* Keep(T* object) {
        objects.push_back(object);
        return object;
    }
    // A material as a file makes it: constructed and read, then woken.
    Material* Loaded(const dynamic_array<uint8_t>& bytes) {
        Material* material = Keep(static_cast<Material*>(
            Object::CreateByClassID(Material::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
        Read(*material, bytes);
        // Reading fills only the stored fields; waking comes after it, as in a real load, so that
        // the material can act on complete data.
        material->WakeAfterLoad(0);
        return material;
    }

    RecordingGfxDevice device;
    std::unique_ptr<ShaderAssets> assets;
    Shader* tinted = nullptr;
    std::vector<Object*> objects;
};

TEST_F(MaterialTest, ARoundTripKeepsScaleOffsetAndTextureButNotPivotOrRotation) {
    FakePersistentSource files;
    // Makes instance id 2 resolve to a Texture2D, so the texture reference can be written and
    // found again.
    files.fileObjects[2] = Texture2D::GetClassIDStatic();
    Texture* texture = PPtr<Texture>(2).Resolve();
    ASSERT_NE(nullptr, texture);
    Material* material = Keep(Material::CreateForShader(tinted, 0));
    const int32_t mainTex = ID("_MainTex");
    material->SetTexture(mainTex, texture);
    material->SetTextureScale(mainTex, Vector2f(2, 3));
    material->SetTextureOffset(mainTex, Vector2f(0.25f, 0.5f));
    material->SetTexturePivot(mainTex, Vector2f(0.5f, 0.5f));
    material->SetTextureRotation(mainTex, 45);
    material->SetFloat(ID("_Shininess"), 0.125f);

    Material* read = Loaded(Write(*material));
    EXPECT_STREQ("Tinted", read->GetName());
    EXPECT_EQ(tinted->GetInstanceID(), read->GetShaderPPtr().GetInstanceID());
    const OrvexTexEnv* env = read->GetSavedProperties().FindTexEnv(mainTex);
    ASSERT_NE(nullptr, env);
    EXPECT_EQ(2, env->m_Texture.GetInstanceID());
    EXPECT_FLOAT_EQ(3, env->m_Scale.y);
    EXPECT_FLOAT_EQ(0.5f, env->m_Offset.y);
    // Pivot was set to 0.5 and rotation to 45 before writing; both come back as 0 because they are
    // not part of the stored form.
    EXPECT_FLOAT_EQ(0, env->pivot.x);
    EXPECT_FLOAT_EQ(0, env->rotation);
    EXPECT_EQ(texture, read->GetTexture(mainTex));
    EXPECT_FLOAT_EQ(0.125f, read->GetFloat(ID("_Shininess")));
    EXPECT_FLOAT_EQ(0, read->GetTextureRotation(mainTex));
    // The texture was not passed to Keep, so the test deletes it itself.
    DeleteObjectNow(texture);
}

TEST_F(MaterialTest, OfTwoStoredValuesWithOneNameTheFirstStays) {
    StoredMaterial stored;
    stored.name = "Doubled";
    // Two entries share one name, 0.25 before 0.75. The loaded map must hold a single entry with
    // 0.25, so a later duplicate does not overwrite.
    stored.saved.floats = {{FastPropertyName(ID("_Shininess")), 0.25f}, {FastPropertyName(ID("_Shininess")), 0.75f}};
    dynamic_array<uint8_t> bytes = WriteToBytes(stored);
    Material* material = Loaded(bytes);
    ASSERT_EQ(1u, material->GetSavedProperties().m_Floats.size());
    EXPECT_FLOAT_EQ(0.25f, material->GetSavedProperties().m_Floats.begin()->second);
}

TEST_F(MaterialTest, ATolerantReadOfAnOlderPropertySheetLoadsNoSavedProperties) {
    Material* material = Keep(Material::CreateForShader(tinted, 0));
    dynamic_array<uint8_t> bytes = Write(*material);
    TypeTree tree;
    BuildTypeTree(*material, tree, 0);
    const TypeTree* saved = FindTypeTreeNodeByPath(tree, "m_SavedProperties");
    ASSERT_NE(nullptr, saved);
    // These are the current versions; the loop below lowers one of them at a time, the sheet's
    // from 2 to 1 or the material's from 3 to 2.
    EXPECT_EQ(2, saved->m_Version);
    EXPECT_EQ(3, tree.m_Version);

    for (const char* older : {"sheet", "material"}) {
        TypeTree old = tree;
        if (std::string(older) == "sheet") {
            // The lookup returns a const pointer, but the node belongs to the local, non-const
            // tree, so casting const away is allowed.
            const_cast<TypeTree*>(FindTypeTreeNodeByPath(old, "m_SavedProperties"))->m_Version = 1;
        } else {
            old.m_Version = 2;
        }
        Material* read = Keep(static_cast<Material*>(
            Object::CreateByClassID(Material::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
        MemoryCacheReader source(bytes);
        // This reader is given the type tree along with the bytes, which is how the material
        // learns that the data is older although the bytes are the same in both rounds.
        SafeBinaryRead reader;
        reader.InitRead(source, 0, bytes.size(), old);
        read->VirtualRedirectTransfer(reader);
        reader.End();
        // Name and shader still load, so an old version costs the saved properties and not the
        // whole material.
        EXPECT_STREQ("Tinted", read->GetName()) << older;
        EXPECT_EQ(tinted->GetInstanceID(), read->GetShaderPPtr().GetInstanceID()) << older;
        EXPECT_TRUE(read->GetSavedProperties().m_Floats.empty()) << older;
        EXPECT_TRUE(read->GetSavedProperties().m_TexEnvs.empty()) << older;
    }
}

TEST_F(MaterialTest, ColoursConvertToLinearInTheSheetAndBackForScripts) {
    // Set before the material is created, so that its sheet is built in linear space from the
    // start.
    SetActiveColorSpace(kLinearColorSpace);
    Material* material = Keep(Material::CreateForShader(tinted, 0));
    const int32_t color = ID("_Color");
    material->SetColor(color, ColorRGBAFloat(0.5f, 0.5f, 0.5f, 0.5f));
    const float* inSheet = material->GetPropertySheet()->GetVector(color);
    // Gamma 0.5 becomes ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214. Alpha is not a colour channel
    // and stays 0.5.
    EXPECT_NEAR(0.214f, inSheet[0], 0.001f);
    EXPECT_FLOAT_EQ(0.5f, inSheet[3]);
    ColorRGBAFloat back = material->GetColor(color);
    EXPECT_NEAR(0.5f, back.r, 0.001f);
    EXPECT_FLOAT_EQ(0.5f, back.a);
    // Component 3 is alpha. The change must reach both the value a script reads and the stored
    // colour, or a rebuilt sheet would lose it.
    material->SetColorComponent(color, 3, 0.25f);
    EXPECT_FLOAT_EQ(0.25f, material->GetColor(color).a);
    EXPECT_FLOAT_EQ(0.25f, material->GetSavedProperties().m_Colors.at(FastPropertyName(color)).a);
    // A plain vector is not converted.
    material->SetColor(ID("_Offset"), ColorRGBAFloat(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(0.5f, material->GetPropertySheet()->GetVector(ID("_Offset"))[0]);
    // A rebuilt sheet converts the stored colour again.
    material->RebuildPropertySheet();
    EXPECT_NEAR(0.214f, material->GetPropertySheet()->GetVector(color)[0], 0.001f);
}

TEST_F(MaterialTest, SettersNeverCreateStoredEntries) {
    Material* material = Keep(Material::CreateForShader(tinted, 0));
    const int32_t shininess = ID("_Shininess");
    // With the stored entry gone, the property lives only in the sheet. The setter must change it
    // there without bringing the entry back.
    material->GetSavedProperties().m_Floats.erase(FastPropertyName(shininess));
    material->SetFloat(shininess, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, material->GetFloat(shininess));
    EXPECT_EQ(nullptr, material->GetSavedProperties().FindFloat(shininess));
    // The shader declares none of these names. Setting them must leave the stored maps alone, so
    // that unknown names do not end up in the saved material.
    material->SetFloat(ID("_Unknown"), 1.0f);
    material->SetColor(ID("_UnknownColor"), ColorRGBAFloat(1, 0, 0, 1));
    material->SetTextureScale(ID("_UnknownTex"), Vector2f(2, 2));
    EXPECT_EQ(nullptr, material->GetSavedProperties().FindFloat(ID("_Unknown")));
    EXPECT_EQ(nullptr, material->GetSavedProperties().FindColor(ID("_UnknownColor")));
    EXPECT_EQ(nullptr, material->GetSavedProperties().FindTexEnv(ID("_UnknownTex")));
    // A stored entry is updated.
    material->SetFloat(ID("_Offset"), 3.0f);
    material->SetColor(ID("_Offset"), ColorRGBAFloat(4, 3, 2, 1));
    EXPECT_FLOAT_EQ(4, material->GetSavedProperties().FindColor(ID("_Offset"))->r);
}

TEST_F(MaterialTest, GettersOfUnknownPropertiesGiveTheirDefaults) {
    Material* material = Keep(Material::CreateForShader(tinted, 0));
    const int32_t unknown = ID("_Nothing");
    // Compares all 16 elements at once. An unknown matrix is the identity and an unknown scale is
    // 1, the neutral values, while offset, float and colour give 0.
    EXPECT_EQ(0, std::memcmp(material->GetMatrix(unknown).m_Data, Matrix4x4f::identity.m_Data, sizeof(float) * 16));
    EXPECT_FLOAT_EQ(1, material->GetTextureScale(unknown).x);
    EXPECT_FLOAT_EQ(0, material->GetTextureOffset(unknown).y);
    EXPECT_FLOAT_EQ(0, material->GetFloat(unknown));
    EXPECT_FLOAT_EQ(0, material->GetColor(unknown).a);
    EXPECT_FALSE(material->HasProperty(unknown));
    // Declared by the shader, with a default texture in the sheet, but never stored.
    EXPECT_TRUE(material->HasProperty(ID("_MainTex")));
    // HasProperty looks at what the shader declares, but GetTexture has no stored texture to
    // return, and the sheet's default does not stand in for one.
    EXPECT_EQ(nullptr, material->GetTexture(ID("_MainTex")));
}

// Follows the queue through three shader changes: 3000 from Tinted, 4000 from Overlay, and then
// 2500, which stays once it has been set explicitly.
TEST_F(MaterialTest, TheQueueFollowsTheShaderUntilAScriptSetsIt) {
    Material* material = Keep(Material::CreateForShader(tinted, 0));
    EXPECT_EQ(3000, material->GetRenderQueue());
    Shader* overlay =
        assets->Parsed("Overlay", "Shader \"Overlay\" { SubShader { Tags { \"Queue\" = \"Overlay\" } Pass { } } }");
    material->SetShader(overlay);
    EXPECT_EQ(4000, material->GetRenderQueue());
    material->SetCustomRenderQueue(2500);
    material->SetShader(tinted);
    EXPECT_EQ(2500, material->GetRenderQueue());
    // Bit 31 marks the explicit choice and the low bits hold the number: 2500 is 0x9C4, so the
    // word is 0x800009C4. GetRenderQueue returns it without the mark.
    EXPECT_EQ(0x80000000u | 2500, material->RenderQueueWord());
    material->SetShader(nullptr);
    EXPECT_EQ(2500, material->GetRenderQueue());
}

TEST_F(MaterialTest, InstancesAreNamedForTheirOwnerAndMadeOncePerOwner) {
    Material* rock = Keep(Material::CreateForShader(tinted, 0));
    rock->SetName("Rock");
    rock->SetColor(ID("_Color"), ColorRGBAFloat(0, 1, 0, 1));
    // An owner is recorded by its instance id, so any object can play the part, here two plain
    // materials.
    Material* firstOwner = Keep(CreateObjectAtRuntime<Material>());
    Material* secondOwner = Keep(CreateObjectAtRuntime<Material>());

    Material* instance = Keep(Material::GetOrCreateInstance(rock, firstOwner, true));
    ASSERT_NE(rock, instance);
    EXPECT_STREQ("Rock (Instance)", instance->GetName());
    EXPECT_EQ(firstOwner->GetInstanceID(), instance->GetInstanceOwner());
    EXPECT_EQ(rock->GetShaderPPtr(), instance->GetShaderPPtr());
    EXPECT_FLOAT_EQ(1, instance->GetColor(ID("_Color")).g);
    // The material already belongs to this owner and comes back unchanged. It is already
    // registered, so it is not passed to Keep again.
    EXPECT_EQ(instance, Material::GetOrCreateInstance(instance, firstOwner, true));
    // A different owner gets a copy of the instance rather than of Rock, which is why the suffix
    // appears twice.
    Material* again = Keep(Material::GetOrCreateInstance(instance, secondOwner, true));
    EXPECT_STREQ("Rock (Instance) (Instance)", again->GetName());
    // Outside a running world a script's request is reported, and still served.
    SetPlayerRunning(false);
    {
        // The recorder lives only in this block, so the single message counted below comes from
        // this request.
        ReportRecorder reports;
        Material* edited = Keep(Material::GetOrCreateInstance(rock, secondOwner, false));
        EXPECT_NE(rock, edited);
        ASSERT_EQ(1u, reports.messages().size());
        EXPECT_EQ(0u, reports.messages()[0].find("Instantiating material due to calling renderer.material during "
                                                 "edit mode."));
    }
    // The running state is global, so it is switched back before the test goes on.
    SetPlayerRunning(true);
    // The copies have sheets of their own.
    instance->SetColor(ID("_Color"), ColorRGBAFloat(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(1, rock->GetColor(ID("_Color")).g);
}

TEST_F(MaterialTest, CopiesAndCreatorsCarryTheStoredValues) {
    Material* source = Keep(Material::CreateForShader(tinted, 0));
    source->SetFloat(ID("_Shininess"), 0.5f);
    Material* copy = Keep(Material::CreateCopy(*source, 4));
    EXPECT_EQ(4, copy->GetHideFlags());
    EXPECT_FLOAT_EQ(0.5f, copy->GetFloat(ID("_Shininess")));
    Material* other = Keep(Material::CreateForShader(tinted, 0));
    other->CopyPropertiesFromMaterial(*source);
    EXPECT_FLOAT_EQ(0.5f, other->GetFloat(ID("_Shininess")));
    // Copying values into an existing material must mark it as changed, as a setter does.
    EXPECT_TRUE(other->ArePropertiesChanged());

    Material* fromText = Keep(Material::CreateWithShaderText(
        "Shader \"Made\" { Properties { _Level (\"L\", Range (0, 2)) = 1.5 } SubShader { Pass { } } }", 0));
    EXPECT_STREQ("Made", fromText->GetName());
    EXPECT_FLOAT_EQ(1.5f, fromText->GetFloat(ID("_Level")));
    EXPECT_EQ(1, fromText->GetPassCount());
    // The shader made from the text is a separate object, so it is registered for deletion as well
    // as its material.
    Keep(fromText->GetShader());
}

// Setting a value raises the flag and SetPass clears it. A second SetPass with nothing set in
// between must still return a binding and leave the flag down.
TEST_F(MaterialTest, SetPassConsumesTheChangedFlag) {
    Material* material = Keep(Material::CreateForShader(tinted, 0));
    material->SetFloat(ID("_Shininess"), 0.2f);
    EXPECT_TRUE(material->ArePropertiesChanged());
    EXPECT_NE(nullptr, material->SetPass(0));
    EXPECT_FALSE(material->ArePropertiesChanged());
    EXPECT_NE(nullptr, material->SetPass(0));
    EXPECT_FALSE(material->ArePropertiesChanged());
}

TEST_F(MaterialTest, MaterialsWithoutAShaderUseTheDefaultShader) {
    Material* material = Keep(CreateObjectAtRuntime<Material>());
    EXPECT_EQ(Shader::GetDefault(), material->GetShader());
    EXPECT_EQ(1, material->GetPassCount());
    // The default shader has no such tag, so the caller's fallback comes back.
    EXPECT_EQ("fallback", material->GetTag("RenderType", false, "fallback"));
    EXPECT_EQ(nullptr, material->GetShaderDependency("BillboardShader"));
    EXPECT_EQ(13, Material::GetDefaultMaterial()->GetHideFlags());
}

TEST(MaterialPropertyBlockTest, RecordsPointAtTheirValues) {
    MaterialPropertyBlock block;
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix.m_Data[12] = 7;
    block.AddPropertyFloat(1, 0.5f);
    block.AddPropertyVector(2, Vector4f(1, 2, 3, 4));
    block.AddPropertyMatrix(3, matrix);
    ASSERT_EQ(3u, block.GetProperties().size());
    // Values lie end to end in one float array: the float takes place 0, the vector 1 to 4 and the
    // matrix 5 to 20, 21 in all.
    EXPECT_EQ(0, block.GetProperties()[0].offset);
    EXPECT_EQ(1, block.GetProperties()[1].offset);
    EXPECT_EQ(5, block.GetProperties()[2].offset);
    EXPECT_EQ(21u, block.GetValues().size());
    // Offset 1 plus component 2 is place 3, which holds 3. In the next line, offset 5 plus element
    // 12 is place 17, which holds 7.
    EXPECT_FLOAT_EQ(3, block.GetValue(block.GetProperties()[1])[2]);
    EXPECT_FLOAT_EQ(7, block.GetValue(block.GetProperties()[2])[12]);
    // Records and values must be emptied together, since offsets are positions in the value array.
    block.Clear();
    EXPECT_TRUE(block.GetProperties().empty());
    EXPECT_TRUE(block.GetValues().empty());
}

}  // namespace
