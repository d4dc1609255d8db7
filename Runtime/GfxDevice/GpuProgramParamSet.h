#pragma once

#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>

// One uniform of a program: rows 1 is a vector of `columns` floats, rows 3 or 4 a matrix.
struct GpuValueParam {
    int32_t nameID;
    int location;
    int arraySize;
    uint8_t rows;
    uint8_t columns;
};

struct GpuParamIndexEntry {
    int32_t nameID;
    int index;
};

// The n-th texture parameter samples texture unit n.
struct GpuTextureParam {
    int32_t nameID;
    int location;
    int dimension;
};

// Which uniforms one sub-program (in one fog mode) has and where: values, textures and
// the per-draw matrices. Value parameters are sorted and indexed by name id on first use.
class GpuProgramParamSet {
public:
    enum State { kEmpty = 0, kUnindexed = 1, kIndexed = 2 };

    GpuProgramParamSet();

    void AddVectorParam(int location, int components, const char* name);
    // A per-draw state matrix only fills its slot.
    void AddMatrixParam(int location, const char* name, int rows, int columns);
    void AddTextureParam(int location, const char* name, int dimension);

    // The set with its value parameters sorted, ready for the senders to walk in order.
    const GpuProgramParamSet& GetValues();
    const GpuValueParam* FindVectorParam(int32_t nameID);
    const GpuValueParam* FindMatrixParam(int32_t nameID);

    const dynamic_array<GpuValueParam>& GetValueParams() const { return m_ValueParams; }
    const dynamic_array<GpuParamIndexEntry>& GetVectorIndex() const { return m_VectorIndex; }
    const dynamic_array<GpuParamIndexEntry>& GetMatrixIndex() const { return m_MatrixIndex; }
    const dynamic_array<GpuTextureParam>& GetTextureParams() const { return m_TextureParams; }
    const BuiltinMatrixParamSlot& GetBuiltinMatrixParam(int slot) const { return m_BuiltinMatrices[slot]; }
    const BuiltinMatrixParamSlot* GetBuiltinMatrixParams() const { return m_BuiltinMatrices; }
    int GetState() const { return m_State; }

private:
    void IndexIfNeeded();
    const GpuValueParam* Find(const dynamic_array<GpuParamIndexEntry>& index, int32_t nameID) const;

    dynamic_array<GpuValueParam> m_ValueParams;
    dynamic_array<GpuParamIndexEntry> m_VectorIndex;
    dynamic_array<GpuParamIndexEntry> m_MatrixIndex;
    dynamic_array<GpuTextureParam> m_TextureParams;
    BuiltinMatrixParamSlot m_BuiltinMatrices[kShaderInstanceMatCount];
    int m_State = kEmpty;
};
