/*
 * Pins the whole text that ToString writes for one partly filled state, including the order of its
 * lines and the fields left at their defaults.
 */
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

#include <gtest/gtest.h>

TEST(FixedFunctionStateGLES20Test, ToStringWritesTheKeyAndEachUsedTextureUnit) {
    FixedFunctionStateGLES20 state;
    state.lightingEnabled = true;
    state.specularEnabled = false;
    state.onlyDirectionalLights = true;
    state.lights = 2;
    state.useVertexColorAsEmission = true;
    state.fogMode = 1;
    // Limits the texture blocks to units 0 and 1.
    state.texUnitCount = 2;
    state.texUnitCube[1] = true;
    state.texUnitColorCombiner[0] = 7;
    state.texUnitAlphaCombiner[0] = 9;
    state.texUnitGen[1] = 3;
    state.texUnitColorCombiner[1] = 0;
    state.texUnitAlphaCombiner[1] = 0;
    // Unit 2 lies beyond the count, so this 5 must not appear in the output.
    state.texUnitColorCombiner[2] = 5;
    state.alphaTest = 4;
    // Compared character by character, so a change to the labels or spacing in ToString has to be
    // repeated here. Flags are written as 0 or 1, except CUBE, which is written as a word.
    EXPECT_EQ("FixedFunctionStateGLES20::ToString():\n"
              "  lightingEnabled = 1\n"
              "  specularEnabled = 0\n"
              "  onlyDirectionalLights = 1\n"
              "  lights = 2\n"
              "  useUniformInsteadOfVertexColor = 0\n"
              "  useVertexColorAsAmbientAndDiffuse = 0\n"
              "  useVertexColorAsEmission = 1\n"
              "  fogMode = 1\n"
              "  texture 0\n"
              "    CUBE = false\n"
              "    rgb combiner = 7\n"
              "    alpba combiner = 9\n"
              "    texGen = 0\n"
              "  texture 1\n"
              "    CUBE = true\n"
              "    rgb combiner = 0\n"
              "    alpba combiner = 0\n"
              "    texGen = 3\n"
              "  addSpecularafterTexturing = 0\n"
              "  alphaTest = 4\n",
              state.ToString());
}
