/*
 * Zeroes every built-in matrix and sets x to 1 in four consecutive light positions.
 */
#include "Runtime/Shaders/BuiltinShaderParamValues.h"

BuiltinShaderParamValues::BuiltinShaderParamValues() {
    for (Matrix4x4f& matrix : m_Matrices) {
        matrix.SetZero();
    }
    for (int light = 0; light < 4; ++light) {
        m_Vectors[kShaderVecLightPosition0 + light].x = 1.0f;
    }
}
