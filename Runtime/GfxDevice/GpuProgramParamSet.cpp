/*
 * Collects a program's uniforms as they are added and sorts them by name id only when someone
 * first asks for them. The Add calls append and mark the set unindexed; GetValues and the two Find
 * calls go through IndexIfNeeded, which sorts the values and splits them into a vector and a
 * matrix index. The index entries hold positions in the sorted array, so an addition makes both
 * indexes stale until the next query.
 */
#include "Runtime/GfxDevice/GpuProgramParamSet.h"

#include "Runtime/Shaders/ShaderPropertyName.h"

#include <algorithm>

namespace {

bool ValueByName(const GpuValueParam& a, const GpuValueParam& b) { return a.nameID < b.nameID; }
bool IndexByName(const GpuParamIndexEntry& a, const GpuParamIndexEntry& b) { return a.nameID < b.nameID; }

}  // namespace

GpuProgramParamSet::GpuProgramParamSet() {
    for (BuiltinMatrixParamSlot& slot : m_BuiltinMatrices) {
        slot = BuiltinMatrixParamSlot();
    }
}

void GpuProgramParamSet::AddVectorParam(int location, int components, const char* name) {
    GpuValueParam param = {Lumeloom::ShaderPropertyName::Create(name), location, 1, 1,
                           static_cast<uint8_t>(components)};
    m_ValueParams.push_back(param);
    m_State = kUnindexed;
}

void GpuProgramParamSet::AddMatrixParam(int location, const char* name, int rows, int columns) {
    // A name that matches a per-draw matrix fills its slot and stops here, so FindMatrixParam will
    // not find it and the indexed state is left alone.
    if (SetBuiltinMatrixParamSlot(m_BuiltinMatrices, name, location, static_cast<int16_t>(rows),
                                  static_cast<int16_t>(columns))) {
        return;
    }
    GpuValueParam param = {Lumeloom::ShaderPropertyName::Create(name), location, 1, static_cast<uint8_t>(rows),
                           static_cast<uint8_t>(columns)};
    m_ValueParams.push_back(param);
    m_State = kUnindexed;
}

void GpuProgramParamSet::AddTextureParam(int location, const char* name, int dimension) {
    GpuTextureParam param = {Lumeloom::ShaderPropertyName::Create(name), location, dimension};
    m_TextureParams.push_back(param);
}

const GpuProgramParamSet& GpuProgramParamSet::GetValues() {
    IndexIfNeeded();
    return *this;
}

const GpuValueParam* GpuProgramParamSet::FindVectorParam(int32_t nameID) {
    IndexIfNeeded();
    return Find(m_VectorIndex, nameID);
}

const GpuValueParam* GpuProgramParamSet::FindMatrixParam(int32_t nameID) {
    IndexIfNeeded();
    return Find(m_MatrixIndex, nameID);
}

void GpuProgramParamSet::IndexIfNeeded() {
    if (m_State != kUnindexed) {
        return;
    }
    // The values must be sorted before the indexes are built, because each entry stores a final
    // position. std::sort keeps no order between equal name ids.
    std::sort(m_ValueParams.begin(), m_ValueParams.end(), ValueByName);
    m_VectorIndex.clear();
    m_MatrixIndex.clear();
    for (size_t i = 0; i < m_ValueParams.size(); ++i) {
        GpuParamIndexEntry entry = {m_ValueParams[i].nameID, static_cast<int>(i)};
        (m_ValueParams[i].rows == 1 ? m_VectorIndex : m_MatrixIndex).push_back(entry);
    }
    std::sort(m_VectorIndex.begin(), m_VectorIndex.end(), IndexByName);
    std::sort(m_MatrixIndex.begin(), m_MatrixIndex.end(), IndexByName);
    m_State = kIndexed;
}

const GpuValueParam* GpuProgramParamSet::Find(const dynamic_array<GpuParamIndexEntry>& index,
                                              int32_t nameID) const {
    for (const GpuParamIndexEntry& entry : index) {
        if (entry.nameID == nameID) {
            // The pointer goes into m_ValueParams, so a later Add followed by a query can move or
            // reorder what it points to.
            return &m_ValueParams[entry.index];
        }
    }
    return nullptr;
}
