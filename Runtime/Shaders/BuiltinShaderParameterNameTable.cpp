/*
 * Maps built-in shader parameter names to fixed indices and back. Four constant arrays hold the
 * canonical names, and a name's position in its array is its index, so their order must match the
 * index enums in the header. Initialize merges those arrays with the alias tables into
 * heap-allocated lists behind gLists; Find builds them on first use, and the FindBuiltin functions
 * each pick one list. Going from an index to a name reads the arrays directly and needs no
 * initialization.
 */
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Position is the index: orvex_LightPosition0 is the fifth entry, so it gets 4, the value of
// kShaderVecLightPosition0. Inserting or moving a name shifts the ones after it and breaks the
// enum and the alias table. The bound comes from the header, so too many names fail to compile,
// while too few leave null pointers that MakeList would hand to strcmp.
const char* const kVectorNames[kShaderVecCount] = {
    "orvex_LightColor0", "orvex_LightColor1", "orvex_LightColor2", "orvex_LightColor3",
    "orvex_LightPosition0", "orvex_LightPosition1", "orvex_LightPosition2", "orvex_LightPosition3",
    "glstate_light0_spotDirection", "glstate_light1_spotDirection", "glstate_light2_spotDirection",
    "glstate_light3_spotDirection", "orvex_LightAtten0", "orvex_LightAtten1", "orvex_LightAtten2",
    "orvex_LightAtten3", "glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0",
    "_WorldSpaceCameraPos", "_ProjectionParams", "_ScreenParams", "_ZBufferParams", "_LightPositionRange",
    "orvex_Ambient", "orvex_LightmapFade", "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2",
    "_ShadowOffsets3", "_LightShadowData", "orvex_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar",
    "orvex_ShadowSplitSpheres0", "orvex_ShadowSplitSpheres1", "orvex_ShadowSplitSpheres2",
    "orvex_ShadowSplitSpheres3", "orvex_ShadowSplitSqRadii", "orvex_ShadowFadeCenterAndType", "orvex_Scale",
    "orvex_SHAr", "orvex_SHAg", "orvex_SHAb", "orvex_SHBr", "orvex_SHBg", "orvex_SHBb", "orvex_SHC", "_Time",
    "_SinTime", "_CosTime", "_PiTime", "orvex_4LightPosX0", "orvex_4LightPosY0", "orvex_4LightPosZ0",
    "orvex_4LightAtten0", "orvex_LightmapST", "orvex_FogStart", "orvex_FogEnd", "orvex_FogDensity",
    "orvex_FogColor", "orvex_ColorSpaceGrey", "orvex_NPOTScale", "white_TexelSize", "black_TexelSize",
    "red_TexelSize", "gray_TexelSize", "grey_TexelSize", "grayscaleRamp_TexelSize", "greyscaleRamp_TexelSize",
    "bump_TexelSize", "lightmap_TexelSize", "orvex_Lightmap_TexelSize", "orvex_LightmapInd_TexelSize",
    "orvex_LightmapThird_TexelSize", "_LightTextureB0_TexelSize", "_GUIClipTexture_TexelSize",
    "_DitherMaskLOD_TexelSize", "orvex_RandomRotation16_TexelSize", "_glesFFColor", "_glesTextureEnvColor0",
    "_glesTextureEnvColor1", "_glesTextureEnvColor2", "_glesTextureEnvColor3", "_glesTextureEnvColor4",
    "_glesTextureEnvColor5", "_glesTextureEnvColor6", "_glesTextureEnvColor7", "_glesFrontMaterial.emission",
    "_glesFrontMaterial.ambient", "_glesFrontMaterial.diffuse", "_glesFrontMaterial.specular",
    "_glesFrontMaterial.shininess", "_glesAlphaTestReference", "_glesFogColor", "_glesFogParams",
};

const char* const kMatrixPropertyNames[kShaderMatCount] = {
    "_WorldToCamera", "_CameraToWorld", "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3",
    "orvex_LightmapMatrix", "_Projector", "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix",
    "_LightMatrix0",
};

const char* const kTexEnvNames[kShaderTexEnvCount] = {
    "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "lightmap",
    "orvex_Lightmap", "orvex_LightmapInd", "orvex_LightmapThird", "_DitherMaskLOD", "orvex_RandomRotation16",
};

// Follows the slot order of BuiltinShaderMatrixParam: the eight texture matrices fill 7 to 14,
// which puts _glesNormalMatrix at 15.
const char* const kStateMatrixNames[kShaderInstanceMatCount] = {
    "glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "glstate_matrix_projection",
    "_World2Object", "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0",
    "glstate_matrix_texture0", "glstate_matrix_texture1", "glstate_matrix_texture2", "glstate_matrix_texture3",
    "glstate_matrix_texture4", "glstate_matrix_texture5", "glstate_matrix_texture6", "glstate_matrix_texture7",
    "_glesNormalMatrix",
};

struct NamedIndex {
    const char* name;
    int32_t index;
};

// Second names for entries of kVectorNames. The numbers are plain literals and have to follow that
// array: glstate_light2_position gives 6, the same index as orvex_LightPosition2.
const NamedIndex kVectorAliases[] = {
    {"glstate_light0_diffuse", 0},      {"glstate_light1_diffuse", 1},      {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3},      {"glstate_light0_position", 4},     {"glstate_light1_position", 5},
    {"glstate_light2_position", 6},     {"glstate_light3_position", 7},     {"glstate_light0_attenuation", 12},
    {"glstate_light1_attenuation", 13}, {"glstate_light2_attenuation", 14}, {"glstate_light3_attenuation", 15},
};

// orvex_World2Shadow and orvex_World2Shadow0 share index 2, the place of _World2Shadow in
// kMatrixPropertyNames, so several names can lead to one matrix.
const NamedIndex kMatrixPropertyAliases[] = {
    {"orvex_World2Shadow", 2},  {"orvex_World2Shadow0", 2}, {"orvex_World2Shadow1", 3},
    {"orvex_World2Shadow2", 4}, {"orvex_World2Shadow3", 5},
};

const char* const kArrayBaseNames[] = {
    "glstate_matrix_texture", "orvex_LightColor", "orvex_LightPosition", "orvex_LightAtten",
    "orvex_World2Shadow",     "orvex_ShadowSplitSpheres", "_ShadowOffsets",
};

typedef std::vector<NamedIndex> NameList;

// Null until Initialize runs and again after Cleanup; this pointer is the sole record of whether
// the lists exist.
NameList* gLists = nullptr;

template <size_t N>
NameList MakeList(const char* const (&names)[N], const NamedIndex* aliases, size_t aliasCount) {
    NameList list;
    list.reserve(N + aliasCount);
    for (size_t i = 0; i < N; ++i) {
        list.push_back({names[i], static_cast<int32_t>(i)});
    }
    // A null alias pointer with a count of 0 inserts nothing.
    list.insert(list.end(), aliases, aliases + aliasCount);
    // Entries carry their index with them, so sorting by name does not disturb the mapping. strcmp
    // orders by byte value, which puts names starting with an underscore before those starting
    // with a lowercase letter.
    std::sort(list.begin(), list.end(),
              [](const NamedIndex& a, const NamedIndex& b) { return std::strcmp(a.name, b.name) < 0; });
    return list;
}

}  // namespace

void BuiltinShaderParameterNameTable::Initialize() {
    if (gLists != nullptr) {
        return;
    }
    gLists = new NameList[kListCount];
    gLists[kVectors] = MakeList(kVectorNames, kVectorAliases, sizeof(kVectorAliases) / sizeof(kVectorAliases[0]));
    gLists[kMatrixProperties] = MakeList(kMatrixPropertyNames, kMatrixPropertyAliases,
                                         sizeof(kMatrixPropertyAliases) / sizeof(kMatrixPropertyAliases[0]));
    gLists[kTexEnvs] = MakeList(kTexEnvNames, nullptr, 0);
    gLists[kStateMatrices] = MakeList(kStateMatrixNames, nullptr, 0);
}

// Deleting null does nothing, so this can run without a prior Initialize. Resetting the pointer
// lets a later Find build the lists again.
void BuiltinShaderParameterNameTable::Cleanup() {
    delete[] gLists;
    gLists = nullptr;
}

bool BuiltinShaderParameterNameTable::IsInitialized() { return gLists != nullptr; }

// Leaves *index untouched when the name is missing, so callers must test the result. The list has
// to be below kListCount and the name non-null.
bool BuiltinShaderParameterNameTable::Find(List list, const char* name, int32_t* index) {
    Initialize();
    for (const NamedIndex& entry : gLists[list]) {
        if (std::strcmp(entry.name, name) == 0) {
            *index = entry.index;
            return true;
        }
    }
    return false;
}

bool FindBuiltinVectorParam(const char* name, int32_t* index) {
    return BuiltinShaderParameterNameTable::Find(BuiltinShaderParameterNameTable::kVectors, name, index);
}

bool FindBuiltinMatrixProperty(const char* name, int32_t* index) {
    return BuiltinShaderParameterNameTable::Find(BuiltinShaderParameterNameTable::kMatrixProperties, name, index);
}

bool FindBuiltinTexEnvParam(const char* name, int32_t* index) {
    return BuiltinShaderParameterNameTable::Find(BuiltinShaderParameterNameTable::kTexEnvs, name, index);
}

bool FindBuiltinMatrixParam(const char* name, int32_t* index) {
    return BuiltinShaderParameterNameTable::Find(BuiltinShaderParameterNameTable::kStateMatrices, name, index);
}

// Gives the canonical name even for an index that was found through an alias: index 12 gives
// orvex_LightAtten0, not glstate_light0_attenuation. The index is not range-checked.
const char* GetBuiltinVectorParamName(int index) { return kVectorNames[index]; }
const char* GetBuiltinMatrixPropertyName(int index) { return kMatrixPropertyNames[index]; }
const char* GetBuiltinTexEnvParamName(int index) { return kTexEnvNames[index]; }
const char* GetBuiltinMatrixParamName(int index) { return kStateMatrixNames[index]; }

bool SetBuiltinMatrixParamSlot(BuiltinMatrixParamSlot slots[kShaderInstanceMatCount], const char* name,
                               int32_t location, int16_t rows, int16_t columns) {
    int32_t index = -1;
    // An unknown name leaves before slots is touched. With glstate_matrix_texture2 the index is 9,
    // so the tenth slot is written; binding the same name again overwrites it.
    if (!FindBuiltinMatrixParam(name, &index)) {
        return false;
    }
    slots[index].location = location;
    slots[index].rows = rows;
    slots[index].columns = columns;
    return true;
}

// Matches the bare base name exactly: orvex_LightColor gives true, orvex_LightColor0 gives false.
bool IsBuiltinArrayParamName(const char* name) {
    for (const char* base : kArrayBaseNames) {
        if (std::strcmp(base, name) == 0) {
            return true;
        }
    }
    return false;
}
