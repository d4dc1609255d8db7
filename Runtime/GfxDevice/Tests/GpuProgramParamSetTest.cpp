/*
 * Checks the set that holds a program's uniform locations: fixed slots for the engine's own
 * matrices, a list of vector and matrix values, and a list of textures. Values can be added in any
 * order; asking for the values or finding one sorts them by name ID and builds the lookup, and a
 * later addition marks the set unindexed until the next lookup. Matrices with a known engine name
 * bypass the value list altogether, so they never change that state.
 */
#include "Runtime/GfxDevice/GpuProgramParamSet.h"

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

#include <string>

using Lumeloom::ShaderPropertyName;

TEST(GpuProgramParamSetTest, StartsEmptyWithEveryMatrixSlotUnused) {
    GpuProgramParamSet set;
    EXPECT_EQ(GpuProgramParamSet::kEmpty, set.GetState());
    for (int slot = 0; slot < kShaderInstanceMatCount; ++slot) {
        // Unused is -1 because 0 is a valid uniform location.
        EXPECT_EQ(-1, set.GetBuiltinMatrixParam(slot).location) << slot;
        EXPECT_EQ(0, set.GetBuiltinMatrixParam(slot).rows) << slot;
    }
}

TEST(GpuProgramParamSetTest, StateMatricesFillTheirSlotsAndOthersBecomeParameters) {
    struct Case {
        const char* name;
        int expectedSlot;  // -1: an ordinary matrix parameter
    };
    // The eight texture matrices take consecutive slots, 7 + 0 to 7 + 7 = 14. A trailing digit
    // alone does not make a name special: _LightMatrix0 stays an ordinary parameter.
    const Case cases[] = {
        {"glstate_matrix_mvp", 0},           {"glstate_matrix_modelview0", 1},
        {"_Object2World", 2},                {"glstate_matrix_projection", 3},
        {"_World2Object", 4},                {"glstate_matrix_transpose_modelview0", 5},
        {"glstate_matrix_invtrans_modelview0", 6}, {"glstate_matrix_texture0", 7},
        {"glstate_matrix_texture7", 14},     {"_glesNormalMatrix", 15},
        {"_LightMatrix0", -1},               {"_DecalMatrix", -1},
    };
    for (const Case& c : cases) {
        GpuProgramParamSet set;
        // Rows and columns differ so that swapping them would be noticed.
        set.AddMatrixParam(23, c.name, 4, 3);
        if (c.expectedSlot < 0) {
            ASSERT_EQ(1u, set.GetValueParams().size()) << c.name;
            const GpuValueParam& param = set.GetValueParams()[0];
            EXPECT_EQ(ShaderPropertyName::Create(c.name), param.nameID);
            EXPECT_EQ(23, param.location);
            EXPECT_EQ(1, param.arraySize);
            EXPECT_EQ(4, param.rows);
            EXPECT_EQ(3, param.columns);
            EXPECT_EQ(GpuProgramParamSet::kUnindexed, set.GetState());
            continue;
        }
        EXPECT_TRUE(set.GetValueParams().empty()) << c.name;
        // A filled slot leaves the set in the empty state, since that state follows the value list
        // and nothing was added to it.
        EXPECT_EQ(GpuProgramParamSet::kEmpty, set.GetState()) << c.name;
        const BuiltinMatrixParamSlot& slot = set.GetBuiltinMatrixParam(c.expectedSlot);
        EXPECT_EQ(23, slot.location) << c.name;
        EXPECT_EQ(4, slot.rows) << c.name;
        EXPECT_EQ(3, slot.columns) << c.name;
    }
}

TEST(GpuProgramParamSetTest, IndexingSortsByNameAndFindsEveryParameter) {
    const char* const vectors[] = {"_Color", "_Zeta", "_Alpha", "_MainTex_ST", "_Mid"};
    const char* const matrices[] = {"_ProjMatrix", "_AnotherMatrix"};
    GpuProgramParamSet set;
    // Locations are handed out in the order added, vectors 0 to 4 and matrices 5 and 6, so a
    // location tells which entry was found even after sorting.
    int location = 0;
    for (const char* name : vectors) {
        set.AddVectorParam(location++, 4, name);
    }
    for (const char* name : matrices) {
        set.AddMatrixParam(location++, name, 4, 4);
    }
    set.AddTextureParam(40, "_MainTex", kTexDim2D);
    set.AddTextureParam(41, "_Cube", kTexDimCUBE);

    // This call does the indexing. Before it the values stand in the order they were added.
    const GpuProgramParamSet& values = set.GetValues();
    EXPECT_EQ(GpuProgramParamSet::kIndexed, values.GetState());
    for (size_t i = 1; i < values.GetValueParams().size(); ++i) {
        // The order is that of the name IDs, not of the spelling. Strictly rising also means that
        // no ID appears twice.
        EXPECT_LT(values.GetValueParams()[i - 1].nameID, values.GetValueParams()[i].nameID);
    }
    EXPECT_EQ(5u, values.GetVectorIndex().size());
    EXPECT_EQ(2u, values.GetMatrixIndex().size());

    for (int i = 0; i < 5; ++i) {
        const GpuValueParam* found = set.FindVectorParam(ShaderPropertyName::Create(vectors[i]));
        ASSERT_NE(nullptr, found) << vectors[i];
        EXPECT_EQ(i, found->location);
        // Vectors and matrices have separate indexes, so a vector's name must not turn up as a
        // matrix.
        EXPECT_EQ(nullptr, set.FindMatrixParam(ShaderPropertyName::Create(vectors[i])));
    }
    for (int i = 0; i < 2; ++i) {
        const GpuValueParam* found = set.FindMatrixParam(ShaderPropertyName::Create(matrices[i]));
        ASSERT_NE(nullptr, found) << matrices[i];
        // The matrices follow the five vectors, hence 5 + i.
        EXPECT_EQ(5 + i, found->location);
    }
    EXPECT_EQ(nullptr, set.FindVectorParam(ShaderPropertyName::Create("_NotInTheProgram")));

    // Textures keep the order added: the n-th samples unit n.
    ASSERT_EQ(2u, set.GetTextureParams().size());
    EXPECT_EQ(40, set.GetTextureParams()[0].location);
    EXPECT_EQ(kTexDimCUBE, set.GetTextureParams()[1].dimension);
    EXPECT_EQ(ShaderPropertyName::Create("_Cube"), set.GetTextureParams()[1].nameID);
}

TEST(GpuProgramParamSetTest, ParametersAddedAfterIndexingAreFoundToo) {
    GpuProgramParamSet set;
    set.AddVectorParam(1, 1, "_Cutoff");
    // This lookup indexes the set, which makes the next addition the case under test.
    ASSERT_NE(nullptr, set.FindVectorParam(ShaderPropertyName::Create("_Cutoff")));
    set.AddVectorParam(2, 3, "_Aaa");
    EXPECT_EQ(GpuProgramParamSet::kUnindexed, set.GetState());
    // Finding indexes again by itself; the caller has no step to remember.
    const GpuValueParam* added = set.FindVectorParam(ShaderPropertyName::Create("_Aaa"));
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(3, added->columns);
    // Looked up afresh, since an addition and a new sort may move the entries and an earlier
    // pointer may no longer hold.
    EXPECT_EQ(1, set.FindVectorParam(ShaderPropertyName::Create("_Cutoff"))->location);
}

TEST(GpuProgramParamSetTest, CopyKeepsEveryField) {
    GpuProgramParamSet set;
    set.AddMatrixParam(3, "glstate_matrix_mvp", 4, 4);
    set.AddVectorParam(5, 4, "_Color");
    set.AddTextureParam(6, "_MainTex", kTexDim2D);
    // Copied while still unindexed, so the copy has to build its own index when it is first
    // searched.
    GpuProgramParamSet copy(set);
    // Added to the original only: the copy must still count one value, which shows that the lists
    // are not shared.
    set.AddVectorParam(7, 4, "_Other");
    EXPECT_EQ(3, copy.GetBuiltinMatrixParam(0).location);
    EXPECT_EQ(1u, copy.GetValueParams().size());
    EXPECT_EQ(1u, copy.GetTextureParams().size());
    EXPECT_EQ(5, copy.FindVectorParam(ShaderPropertyName::Create("_Color"))->location);
}
