#pragma once

#include <cstdint>

// Sizes of the built-in parameter tables.
enum {
    kShaderVecCount = 96,
    kShaderMatCount = 12,
    kShaderTexEnvCount = 14,
    kShaderInstanceMatCount = 16,
};

// Indices of the built-in vectors that the device writes itself.
enum BuiltinShaderVectorParam {
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 4,
    kShaderVecLightSpotDirection0 = 8,
    kShaderVecLightAtten0 = 12,
    kShaderVecLightModelAmbient = 16,
    kShaderVecTime = 48,
    kShaderVecScale = 40,
    kShaderVecFFColor = 79,
    kShaderVecFFTextureEnvColor0 = 80,
    kShaderVecFFMatEmission = 88,
    kShaderVecFFMatAmbient = 89,
    kShaderVecFFMatDiffuse = 90,
    kShaderVecFFMatSpecular = 91,
    kShaderVecFFMatShininess = 92,
    kShaderVecFFAlphaTestRef = 93,
    kShaderVecFFFogColor = 94,
    kShaderVecFFFogParams = 95,
};

// The per-draw matrices the device computes, in their slot order.
enum BuiltinShaderMatrixParam {
    kShaderInstanceMatMVP = 0,
    kShaderInstanceMatMV,
    kShaderInstanceMatM,
    kShaderInstanceMatP,
    kShaderInstanceMatInvM,
    kShaderInstanceMatTransMV,
    kShaderInstanceMatInvTransMV,
    kShaderInstanceMatTexture0,
    kShaderInstanceMatNormalMatrix = 15,
};

// Where a GPU program takes one of the per-draw matrices; location -1 when it does not.
struct BuiltinMatrixParamSlot {
    int32_t location = -1;
    int16_t rows = 0;
    int16_t columns = 0;
};

// The four sorted name lists of the built-in parameters, with their aliases.
class BuiltinShaderParameterNameTable {
public:
    enum List { kVectors = 0, kMatrixProperties, kTexEnvs, kStateMatrices, kListCount };

    static void Initialize();
    static void Cleanup();
    static bool IsInitialized();
    // Exact, case-sensitive lookup; the index of the canonical entry, aliases included.
    static bool Find(List list, const char* name, int32_t* index);
};

bool FindBuiltinVectorParam(const char* name, int32_t* index);
bool FindBuiltinMatrixProperty(const char* name, int32_t* index);
bool FindBuiltinTexEnvParam(const char* name, int32_t* index);
bool FindBuiltinMatrixParam(const char* name, int32_t* index);

// Canonical names by index; callers pass valid indices.
const char* GetBuiltinVectorParamName(int index);
const char* GetBuiltinMatrixPropertyName(int index);
const char* GetBuiltinTexEnvParamName(int index);
const char* GetBuiltinMatrixParamName(int index);

// Binds a state-matrix name to its slot; false (and nothing changed) for any other name.
bool SetBuiltinMatrixParamSlot(BuiltinMatrixParamSlot slots[kShaderInstanceMatCount], const char* name,
                               int32_t location, int16_t rows, int16_t columns);
bool IsBuiltinArrayParamName(const char* name);
