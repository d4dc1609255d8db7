/*
 * Checks that newly constructed built-in parameter values hold zero vectors, zero matrices and
 * texture id 0, except vectors 4 to 7, which start as (1, 0, 0, 0).
 */
#include "Runtime/Shaders/BuiltinShaderParamValues.h"

#include <gtest/gtest.h>

TEST(BuiltinShaderParamValuesTest, StartsZeroedWithLightPositionsOnTheXAxis) {
    BuiltinShaderParamValues values;
    for (int index = 0; index < kShaderVecCount; ++index) {
        Vector4f expected = index >= 4 && index <= 7 ? Vector4f(1.0f, 0.0f, 0.0f, 0.0f) : Vector4f();
        // The streamed index tells which slot failed.
        EXPECT_EQ(expected, values.GetVectorParam(index)) << index;
    }
    for (int index = 0; index < kShaderMatCount; ++index) {
        for (int element = 0; element < 16; ++element) {
            EXPECT_EQ(0.0f, values.GetMatrixParam(index)[element]);
        }
    }
    for (int index = 0; index < kShaderTexEnvCount; ++index) {
        EXPECT_EQ(0u, values.GetTexEnvParam(index).GetTextureIDInUse());
    }
}
