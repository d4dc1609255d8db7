/*
 * Checks the mapping between property names and integer ids in both directions. Built-in names
 * have fixed ids made of a tag and an index, while other names get untagged ids in order of first
 * use. The table outlives each test, so ordinary ids are compared with one another rather than
 * with fixed numbers.
 */
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using Lumeloom::ShaderPropertyName;

namespace {

// Joins the two by bits, so the index must stay below the tag's bits.
int32_t Tagged(uint32_t tag, int index) { return static_cast<int32_t>(tag | static_cast<uint32_t>(index)); }

}  // namespace

TEST(ShaderPropertyNameTest, BuiltinNamesAndAliasesGetTheirTaggedIDs) {
    // Several names may share an id; canonical is the one GetName gives back. orvex_World2Shadow
    // and orvex_World2Shadow0 both give matrix 2, which reads back as _World2Shadow, and
    // orvex_World2Shadow3 gives 2 + 3 = 5.
    struct Case {
        const char* name;
        int32_t id;
        const char* canonical;
    } cases[] = {
        {"_Time", Tagged(ShaderPropertyName::kBuiltinVectorTag, 48), "_Time"},
        {"orvex_LightColor0", Tagged(ShaderPropertyName::kBuiltinVectorTag, 0), "orvex_LightColor0"},
        {"glstate_light0_diffuse", Tagged(ShaderPropertyName::kBuiltinVectorTag, 0), "orvex_LightColor0"},
        {"glstate_light2_attenuation", Tagged(ShaderPropertyName::kBuiltinVectorTag, 14), "orvex_LightAtten2"},
        {"glstate_light3_position", Tagged(ShaderPropertyName::kBuiltinVectorTag, 7), "orvex_LightPosition3"},
        {"_glesTextureEnvColor7", Tagged(ShaderPropertyName::kBuiltinVectorTag, 87), "_glesTextureEnvColor7"},
        {"_glesFogParams", Tagged(ShaderPropertyName::kBuiltinVectorTag, 95), "_glesFogParams"},
        {"_WorldToCamera", Tagged(ShaderPropertyName::kBuiltinMatrixTag, 0), "_WorldToCamera"},
        {"_LightMatrix0", Tagged(ShaderPropertyName::kBuiltinMatrixTag, 11), "_LightMatrix0"},
        {"orvex_World2Shadow", Tagged(ShaderPropertyName::kBuiltinMatrixTag, 2), "_World2Shadow"},
        {"orvex_World2Shadow0", Tagged(ShaderPropertyName::kBuiltinMatrixTag, 2), "_World2Shadow"},
        {"orvex_World2Shadow3", Tagged(ShaderPropertyName::kBuiltinMatrixTag, 5), "_World2Shadow3"},
        {"white", Tagged(ShaderPropertyName::kBuiltinTexEnvTag, 0), "white"},
        {"orvex_LightmapThird", Tagged(ShaderPropertyName::kBuiltinTexEnvTag, 11), "orvex_LightmapThird"},
        {"orvex_RandomRotation16", Tagged(ShaderPropertyName::kBuiltinTexEnvTag, 13), "orvex_RandomRotation16"},
    };
    for (const Case& c : cases) {
        // The second conversion comes from the name map; both must agree.
        EXPECT_EQ(c.id, ShaderPropertyName::Create(c.name)) << c.name;
        EXPECT_EQ(c.id, ShaderPropertyName::Create(c.name)) << c.name;
        EXPECT_STREQ(c.canonical, ShaderPropertyName::GetName(c.id)) << c.name;
    }
}

TEST(ShaderPropertyNameTest, OrdinaryNamesCountUpInOrderOfFirstUse) {
    int32_t first = ShaderPropertyName::Create("_OrdinaryFirst");
    int32_t second = ShaderPropertyName::CreateFromString(std::string("_OrdinarySecond"));
    EXPECT_EQ(0u, ShaderPropertyName::Tag(first));
    // Holds because no other new name is registered between the two calls.
    EXPECT_EQ(first + 1, second);
    EXPECT_EQ(first, ShaderPropertyName::Create("_OrdinaryFirst"));
    EXPECT_STREQ("_OrdinaryFirst", ShaderPropertyName::GetName(first));
    EXPECT_STREQ("_OrdinarySecond", ShaderPropertyName::GetName(second));
}

TEST(ShaderPropertyNameTest, StateMatricesAndOtherLetterCaseAreOrdinaryNames) {
    // Built-in names are matched by exact case, so _time is not _Time. These names get tag 0 and
    // read back as they were spelled.
    for (const char* name : {"glstate_matrix_mvp", "_time", "WHITE", "_lightmatrix0"}) {
        int32_t id = ShaderPropertyName::Create(name);
        EXPECT_EQ(0u, ShaderPropertyName::Tag(id)) << name;
        EXPECT_STREQ(name, ShaderPropertyName::GetName(id));
    }
}

TEST(ShaderPropertyNameTest, IDsWithoutANameAreNotInitialised) {
    EXPECT_STREQ("<noninit>", ShaderPropertyName::GetName(-1));
    EXPECT_STREQ("<noninit>", ShaderPropertyName::GetName(0x3FFFFFF0));
    // _glesFogParams has vector index 95 and orvex_RandomRotation16 texture index 13, so 96 and 14
    // have no name. GetName still returns a printable string rather than null.
    EXPECT_STREQ("<noninit>", ShaderPropertyName::GetName(Tagged(ShaderPropertyName::kBuiltinVectorTag, 96)));
    EXPECT_STREQ("<noninit>", ShaderPropertyName::GetName(Tagged(ShaderPropertyName::kBuiltinTexEnvTag, 14)));
}

// Ids kept in statics from before a restart of the shader runtime still name the same property.
TEST(ShaderPropertyNameTest, AfterShutdownEveryNameKeepsItsID) {
    int32_t ordinary = ShaderPropertyName::Create("_BeforeShutdown");
    ShaderPropertyName::Cleanup();
    EXPECT_EQ(Tagged(ShaderPropertyName::kBuiltinVectorTag, 48), ShaderPropertyName::Create("_Time"));
    EXPECT_EQ(ordinary, ShaderPropertyName::Create("_BeforeShutdown"));
    EXPECT_STREQ("_BeforeShutdown", ShaderPropertyName::GetName(ordinary));
    // A new name after Cleanup must not be given a number that an older name still holds.
    EXPECT_NE(ordinary, ShaderPropertyName::Create("_AfterShutdown"));
}
