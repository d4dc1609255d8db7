#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"

// The texture bound to one built-in texture environment ("white", "orvex_Lightmap", ...).
struct BuiltinTextureEntry {
    TextureID textureID = 0;
    int32_t dimension = 0;
};

// Current values of every tagged built-in parameter; the graphics device owns the one
// instance. Tagged ids index these arrays directly.
class BuiltinShaderParamValues {
public:
    BuiltinShaderParamValues();

    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }
    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }
    const BuiltinTextureEntry& GetTexEnvParam(int index) const { return m_TexEnvs[index]; }
    BuiltinTextureEntry& GetWritableTexEnvParam(int index) { return m_TexEnvs[index]; }

private:
    Vector4f m_Vectors[kShaderVecCount];
    Matrix4x4f m_Matrices[kShaderMatCount];
    BuiltinTextureEntry m_TexEnvs[kShaderTexEnvCount];
};
