#pragma once

#include "External/lumeloom/Library/TexEnv.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"

// Current values of every tagged built-in parameter; the graphics device owns the one
// instance. Tagged ids index these arrays directly.
class BuiltinShaderParamValues {
public:
    BuiltinShaderParamValues();

    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }
    // Texture properties whose "_ST" or "_TexelSize" name is built in point here.
    Vector4f& GetWritableVectorParam(int index) { return m_Vectors[index]; }
    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }
    // The environments of the built-in textures ("white", "orvex_Lightmap", ...).
    const Lumeloom::TexEnv& GetTexEnvParam(int index) const { return m_TexEnvs[index]; }
    Lumeloom::TexEnv& GetWritableTexEnvParam(int index) { return m_TexEnvs[index]; }

private:
    Vector4f m_Vectors[kShaderVecCount];
    Matrix4x4f m_Matrices[kShaderMatCount];
    Lumeloom::TexEnv m_TexEnvs[kShaderTexEnvCount];
};
