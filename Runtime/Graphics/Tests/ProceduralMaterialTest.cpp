/*
 * Exercises a procedural material through its public interface: defaults, serialization, cloning,
 * input values and animation timing. Tests create materials with Make, attach inputs with
 * AddInput, then set values by input name and read them back through the typed getters. The
 * serialization tests turn a material into bytes and load them into a second one, once through a
 * type tree edited to describe an older layout. The fixture's list of created objects decides what
 * is destroyed after a test, so objects obtained in other ways must be added to it.
 */
#include "Runtime/Graphics/ProceduralMaterial.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Graphics/ProceduralTexture.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

class ProceduralMaterialTest : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
    void TearDown() override {
        for (Object* object : made) {
            DeleteObjectNow(object);
        }
    }
    // Records the material in made, from which TearDown deletes it.
    ProceduralMaterial* Make() {
        ProceduralMaterial* material = CreateObjectAtRuntime<ProceduralMaterial>();
        made.push_back(material);
        return material;
    }
    // The returned reference points into the material's input container, which the next AddInput
    // grows. Finish setting up one input before adding another to the same material.
    SubstanceInput& AddInput(ProceduralMaterial& material, const char* name, int type, int internalType) {
        SubstanceInput input;
        input.name = name;
        input.type = type;
        input.internalType = internalType;
        material.GetInputs().push_back(input);
        return material.GetInputs().back();
    }

    std::vector<Object*> made;
};

SubstanceValue Scalar(float x) {
    SubstanceValue value;
    value.scalar[0] = x;
    return value;
}

}  // namespace

TEST_F(ProceduralMaterialTest, NewMaterialDefaults) {
    ProceduralMaterial* material = Make();
    EXPECT_EQ(9, material->GetWidth());
    EXPECT_EQ(9, material->GetHeight());
    EXPECT_EQ(42, material->GetAnimationUpdateRate());
    SubstanceInput input;
    EXPECT_EQ(1, input.type);
    EXPECT_EQ(8u, input.flags);
    // The lowest finite float, so a fresh input has no effective lower limit.
    EXPECT_EQ(-3.4028235e38f, input.minimum);
    EXPECT_EQ(4, material->GetCacheSize());
}

TEST_F(ProceduralMaterialTest, StoredFormRoundTripsAndReadInputsAreMarkedRead) {
    ProceduralMaterial* stored = Make();
    stored->SetOutputSize(256, 128);
    stored->SetFlags(0x40);
    stored->GetTextures().push_back(PPtr<ProceduralTexture>());
    SubstanceInput& input = AddInput(*stored, "roughness", 1, 0);
    // This assignment replaces the default flag 0x08. The value written is 0x14 and comes back as
    // 0x18: 0x04 is lost, 0x08 is set again and 0x10 survives.
    input.flags = 0x04 | 0x10;
    input.alteredTexturesUID = {9, 3, 5};
    input.enumValues.push_back(SubstanceEnumItem{2, "two"});
    input.value.scalar[0] = 0.25f;
    dynamic_array<uint8_t> bytes = WriteToBytes(*stored);

    ProceduralMaterial* read = Make();
    // The returned count equals the buffer size when reading consumes exactly what writing
    // produced.
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*read, bytes));
    EXPECT_EQ(256, read->GetWidth());
    EXPECT_EQ(128, read->GetHeight());
    EXPECT_EQ(0x40u, read->GetFlags());
    EXPECT_EQ(1u, read->GetTextures().size());
    ASSERT_EQ(1u, read->GetInputs().size());
    const SubstanceInput& back = read->GetInputs()[0];
    EXPECT_EQ(0x08u | 0x10u, back.flags);
    EXPECT_EQ((std::set<unsigned>{3, 5, 9}), back.alteredTexturesUID);
    EXPECT_EQ("two", back.enumValues[0].text);
    EXPECT_EQ(0.25f, read->GetInputFloat("roughness"));
}

TEST_F(ProceduralMaterialTest, VersionTwoLayoutReadsTheSquareMaximumSize) {
    ProceduralMaterial* stored = Make();
    // Two different sizes make the result telling: after the height is cut out, both sides must
    // come from the 10.
    stored->SetOutputSize(10, 77);
    dynamic_array<uint8_t> bytes = WriteToBytes(*stored);
    TypeTree tree;
    // Generates the type tree of the current layout from the object itself; the steps below then
    // edit tree and bytes in parallel. The two must keep matching, or the reader would take later
    // fields from the wrong offsets.
    TypeTreeTransfer generator(tree, 0, stored, sizeof(*stored));
    generator.EnterField("Base", "ProceduralMaterial", stored, 0);
    stored->Transfer(generator);
    generator.LeaveField();
    // The version 2 layout: one m_MaximumSize where m_Width and m_Height are now.
    tree.m_Version = 2;
    auto width = std::find_if(tree.m_Children.begin(), tree.m_Children.end(),
                              [](const TypeTree& child) { return child.m_Name == "m_Width"; });
    ASSERT_NE(tree.m_Children.end(), width);
    width->m_Name = "m_MaximumSize";
    // Drops the height from the tree, to match the four bytes erased from the data further down.
    tree.m_Children.remove_if([](const TypeTree& child) { return child.m_Name == "m_Height"; });
    // The material part comes first; the two sizes stand together after the package.
    std::vector<uint8_t> older(bytes.begin(), bytes.end());
    // The integers 10 and 77 as little-endian 32-bit words, used as a pattern to locate the width
    // and height in the written bytes.
    const uint8_t sizes[] = {10, 0, 0, 0, 77, 0, 0, 0};
    auto at = std::search(older.begin(), older.end(), std::begin(sizes), std::end(sizes));
    ASSERT_NE(older.end(), at);
    // Keeps the first word, now described as m_MaximumSize, and removes the second.
    older.erase(at + 4, at + 8);
    dynamic_array<uint8_t> olderBytes = Bytes(older);

    ProceduralMaterial* read = Make();
    MemoryCacheReader source(olderBytes);
    SafeBinaryRead reader;
    reader.InitRead(source, 0, olderBytes.size(), tree);
    reader.TransferRoot(*read);
    reader.End();
    EXPECT_EQ(10, read->GetWidth());
    EXPECT_EQ(10, read->GetHeight());
    EXPECT_EQ(42, read->GetAnimationUpdateRate());
}

TEST_F(ProceduralMaterialTest, CloneSharesTexturesCopiesInputsAndSetsItsFlags) {
    ProceduralMaterial* source = Make();
    source->SetFlags(0x22);
    source->SetAnimationUpdateRate(7);
    source->SetOutputSize(64, 32);
    source->GetTextures().push_back(PPtr<ProceduralTexture>(InstanceID(1234)));
    AddInput(*source, "tint", 1, 3).value.scalar[2] = 0.5f;
    ProceduralMaterial* clone = source->Clone();
    // Clone does not go through Make, so its result has to be registered here to be deleted.
    made.push_back(clone);
    // The source's 0x22 is not carried over.
    EXPECT_EQ(0x88u, clone->GetFlags());
    EXPECT_EQ(64, clone->GetWidth());
    // The source's rate of 7 is not copied either; the clone has the default of 42.
    EXPECT_EQ(42, clone->GetAnimationUpdateRate());
    EXPECT_EQ(source->GetTextures(), clone->GetTextures());
    // Changing the source after cloning shows that the clone holds its own input values.
    source->GetInputs()[0].value.scalar[2] = 0.9f;
    EXPECT_EQ(0.5f, clone->GetInputVector("tint").b);
}

TEST_F(ProceduralMaterialTest, SetInputValueClampsAndRoundsByKind) {
    ProceduralMaterial* material = Make();
    SubstanceInput& integer = AddInput(*material, "count", 1, 4);
    integer.flags |= SubstanceInput::kFlagClamp;
    integer.minimum = 0.0f;
    integer.maximum = 10.0f;
    AddInput(*material, "free", 1, 4);  // neither clamped nor ranged
    SubstanceInput& ranged = AddInput(*material, "ranged", 1, 0);
    ranged.flags |= SubstanceInput::kFlagClamp;
    ranged.minimum = -1.0f;
    ranged.maximum = 1.0f;
    SubstanceInput& choice = AddInput(*material, "choice", 7, 4);
    choice.enumValues = {SubstanceEnumItem{1, "a"}, SubstanceEnumItem{5, "b"}, SubstanceEnumItem{9, "c"}};
    struct Case {
        const char* input;
        float given;
        float stored;
    } cases[] = {
        {"count", 12.7f, 10.0f}, {"count", -3.0f, 0.0f}, {"count", 2.5f, 3.0f},   {"free", 12.4f, 12.0f},
        {"free", -3.0f, -2.0f},  {"ranged", 1.5f, 1.0f}, {"ranged", 0.3f, 0.3f}, {"choice", 4.9f, 1.0f},
        {"choice", 5.7f, 5.7f},
    };
    for (const Case& c : cases) {
        material->SetInputValue(c.input, Scalar(c.given));
        EXPECT_EQ(c.stored, material->GetInputFloat(c.input)) << c.input << " " << c.given;
    }
    // Depends on the last case above having left 5.7 in the input, which counts as item 5, at
    // index 1.
    EXPECT_EQ(1, material->GetInputEnumIndex("choice"));
    EXPECT_NE(0u, material->GetInputs()[0].flags & SubstanceInput::kFlagValueStored);
    // A one-scalar input takes only the first of the given scalars.
    SubstanceValue pair = Scalar(2.0f);
    pair.scalar[1] = 3.0f;
    // The 2.0 is clamped to 1.0 as before; the check concerns the second scalar, which must stay 0
    // instead of becoming 3.
    material->SetInputValue("ranged", pair);
    EXPECT_EQ(0.0f, material->GetInputVector("ranged").g);
}

TEST_F(ProceduralMaterialTest, TextureInputsStoreTheReferenceOnly) {
    ProceduralMaterial* material = Make();
    AddInput(*material, "map", SubstanceInput::kTypeTexture, 5);
    SubstanceValue value = Scalar(4.0f);
    // No texture exists under this id. The stored reference still keeps -88, while resolving it
    // through GetInputTexture gives null.
    value.texture = PPtr<Texture2D>(InstanceID(-88));
    material->SetInputValue("map", value);
    EXPECT_EQ(-88, material->GetInputs()[0].value.texture.GetInstanceID());
    EXPECT_EQ(0.0f, material->GetInputFloat("map"));
    EXPECT_EQ(nullptr, material->GetInputTexture("map"));
}

TEST_F(ProceduralMaterialTest, OutputSizeAndSeedClearThePendingFlag) {
    ProceduralMaterial* material = Make();
    AddInput(*material, "$outputsize", 1, 8);
    AddInput(*material, "$randomseed", 1, 4);
    AddInput(*material, "other", 1, 0);
    material->SetOutputSize(512, 256);
    EXPECT_EQ(512.0f, material->GetInputVector("$outputsize").r);
    EXPECT_EQ(256.0f, material->GetInputVector("$outputsize").g);
    for (const char* name : {"other", "$randomseed"}) {
        // Set anew for both names so that the cases stay independent. Setting the random seed
        // clears bit 0x20 and leaves 0x01; an ordinary input leaves both bits.
        material->SetFlags(0x21);
        material->SetInputValue(name, Scalar(1.0f));
        EXPECT_EQ(name[0] == '$' ? 0x01u : 0x21u, material->GetFlags()) << name;
    }
}

// At the default rate of 42 per second, updates are at least 1/42, about 0.024 seconds, apart.
// From 0.05 the step to 0.07 is too short and is skipped, while 0.1 is accepted. A time earlier
// than the last one, 0.02 after 0.1, is taken at once. The steps build on each other, so their
// order matters.
TEST_F(ProceduralMaterialTest, AnimatedTimeUpdatesAtMostAtTheRate) {
    ProceduralMaterial* material = Make();
    struct Step {
        float seconds;
        float last;
    } steps[] = {{0.0f, 0.0f}, {0.05f, 0.05f}, {0.07f, 0.05f}, {0.1f, 0.1f}, {0.02f, 0.02f}};
    for (const Step& step : steps) {
        material->UpdateAnimatedTime(step.seconds);
        EXPECT_EQ(step.last, material->GetLastTimeUpdate()) << step.seconds;
    }
    // A rate of zero stops updates altogether, however much time has passed.
    material->SetAnimationUpdateRate(0);
    material->UpdateAnimatedTime(5.0f);
    EXPECT_EQ(0.02f, material->GetLastTimeUpdate());
}

TEST_F(ProceduralMaterialTest, MissingInputsAnswerDefaults) {
    ProceduralMaterial* material = Make();
    AddInput(*material, "a", 1, 0);
    AddInput(*material, "b", 1, 0);
    EXPECT_FALSE(material->HasInput("c"));
    EXPECT_EQ(0.0f, material->GetInputFloat("c"));
    EXPECT_FALSE(material->GetInputBoolean("c"));
    EXPECT_EQ(-1, material->GetInputEnumIndex("c"));
    EXPECT_FALSE(material->IsInputMarked("c"));
    material->SetInputMarked("a", true);
    EXPECT_TRUE(material->IsInputMarked("a"));
    material->SetInputMarked("a", false);
    EXPECT_FALSE(material->IsInputMarked("a"));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), material->GetInputNames());
}

TEST_F(ProceduralMaterialTest, ARenderersInstanceOfAProceduralMaterialIsAProceduralMaterial) {
    ProceduralMaterial* source = Make();
    source->SetName("Bark");
    source->SetOutputSize(64, 32);
    AddInput(*source, "tint", 1, 3).value.scalar[2] = 0.5f;
    ProceduralMaterial* owner = Make();
    Material* instance = Material::GetOrCreateInstance(source, owner, true);
    ASSERT_NE(nullptr, instance);
    made.push_back(instance);
    // Must hold before the static_cast below, which does no check of its own.
    ASSERT_EQ(ProceduralMaterial::GetClassIDStatic(), instance->GetClassID());
    ProceduralMaterial& procedural = static_cast<ProceduralMaterial&>(*instance);
    EXPECT_EQ(std::string("Bark (Instance)"), procedural.GetName());
    EXPECT_EQ(64, procedural.GetWidth());
    EXPECT_EQ(0.5f, procedural.GetInputVector("tint").b);
    // An instance that already belongs to this owner is returned as it is, not copied again.
    EXPECT_EQ(instance, Material::GetOrCreateInstance(instance, owner, true));
}
