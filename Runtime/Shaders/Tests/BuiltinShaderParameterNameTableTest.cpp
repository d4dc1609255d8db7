/*
 * Pins down the built-in parameter name tables from both directions: names must lead back to their
 * own index, and chosen indices must carry exact names. The slot and array-name tests then check
 * which names the helpers accept and which they turn away.
 */
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"

#include <gtest/gtest.h>

#include <string>

// The four tables share the same function signatures, so one loop covers them through function
// pointers.
TEST(BuiltinShaderParameterNameTableTest, CanonicalNamesFindTheirOwnIndex) {
    struct List {
        bool (*find)(const char*, int32_t*);
        const char* (*name)(int);
        int count;
    } lists[] = {
        {FindBuiltinVectorParam, GetBuiltinVectorParamName, kShaderVecCount},
        {FindBuiltinMatrixProperty, GetBuiltinMatrixPropertyName, kShaderMatCount},
        {FindBuiltinTexEnvParam, GetBuiltinTexEnvParamName, kShaderTexEnvCount},
        {FindBuiltinMatrixParam, GetBuiltinMatrixParamName, kShaderInstanceMatCount},
    };
    for (const List& list : lists) {
        for (int index = 0; index < list.count; ++index) {
            // Starts at -1 so that a find that returns true without writing the index fails the
            // comparison below.
            int32_t found = -1;
            ASSERT_TRUE(list.find(list.name(index), &found)) << list.name(index);
            EXPECT_EQ(index, found) << list.name(index);
        }
    }
}

// The round trip above would still pass if two entries traded places, so fixed indices are
// compared with literal names here.
TEST(BuiltinShaderParameterNameTableTest, NamesAtTellingIndices) {
    struct Case {
        const char* (*name)(int);
        int index;
        const char* expected;
    } cases[] = {
        {GetBuiltinVectorParamName, 16, "glstate_lightmodel_ambient"},
        {GetBuiltinVectorParamName, 40, "orvex_Scale"},
        {GetBuiltinVectorParamName, 63, "white_TexelSize"},
        {GetBuiltinVectorParamName, 78, "orvex_RandomRotation16_TexelSize"},
        {GetBuiltinVectorParamName, 79, "_glesFFColor"},
        {GetBuiltinVectorParamName, 88, "_glesFrontMaterial.emission"},
        {GetBuiltinVectorParamName, 93, "_glesAlphaTestReference"},
        {GetBuiltinMatrixPropertyName, 6, "orvex_LightmapMatrix"},
        {GetBuiltinTexEnvParamName, 12, "_DitherMaskLOD"},
        {GetBuiltinMatrixParamName, 6, "glstate_matrix_invtrans_modelview0"},
        {GetBuiltinMatrixParamName, 14, "glstate_matrix_texture7"},
        {GetBuiltinMatrixParamName, 15, "_glesNormalMatrix"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.expected, c.name(c.index)) << c.index;
    }
}

TEST(BuiltinShaderParameterNameTableTest, MatrixSlotsTakeOnlyStateMatrices) {
    BuiltinMatrixParamSlot slots[kShaderInstanceMatCount];
    EXPECT_TRUE(SetBuiltinMatrixParamSlot(slots, "glstate_matrix_texture3", 5, 4, 4));
    // Slot 10 follows from the table order: glstate_matrix_texture7 is at 14, so texture3 lies
    // four places earlier.
    EXPECT_EQ(5, slots[10].location);
    EXPECT_EQ(4, slots[10].rows);
    EXPECT_EQ(4, slots[10].columns);
    EXPECT_FALSE(SetBuiltinMatrixParamSlot(slots, "_LightMatrix0", 9, 4, 4));
    // The same letters in upper case are refused, so the match is case-sensitive.
    EXPECT_FALSE(SetBuiltinMatrixParamSlot(slots, "GLSTATE_MATRIX_MVP", 9, 4, 4));
    // Slots other than 10 must still have location -1, which shows that the two refused calls
    // wrote nothing.
    for (int slot = 0; slot < kShaderInstanceMatCount; ++slot) {
        if (slot != 10) {
            EXPECT_EQ(-1, slots[slot].location) << slot;
        }
    }
}

TEST(BuiltinShaderParameterNameTableTest, ArrayBaseNamesAreExact) {
    for (const char* name : {"glstate_matrix_texture", "orvex_LightColor", "orvex_LightPosition", "orvex_LightAtten",
                             "orvex_World2Shadow", "orvex_ShadowSplitSpheres", "_ShadowOffsets"}) {
        EXPECT_TRUE(IsBuiltinArrayParamName(name)) << name;
    }
    // A trailing digit, a missing final letter, an empty name and a change of case must each fail,
    // which rules out prefix matching.
    for (const char* name : {"orvex_LightColor0", "_ShadowOffset", "", "orvex_lightcolor"}) {
        EXPECT_FALSE(IsBuiltinArrayParamName(name)) << name;
    }
}
