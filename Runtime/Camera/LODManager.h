#pragma once

#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class LODGroup;

// One registered group in world space.
struct LODGroupData {
    enum { kMaxLODLevels = 8 };
    Vector3f worldReferencePoint;
    float maxDistanceSqr = 0.0f;
    float distances[kMaxLODLevels] = {};
    int lodCount = 0;
    float fadeDistance = 0.0f;
    LODGroup* group = nullptr;
};

// Every registered level-of-detail group, compact: per culling pass one active-level mask
// (bit per level) and one cross-fade value per group. Entry 0 is reserved and always hidden,
// so that renderers of a disabled group are never drawn.
class LODManager {
public:
    LODManager();

    void AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void UpdateLODGroup(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    void SetReferencePoint(int index, const Vector3f& worldReferencePoint);
    void RemoveLODGroup(LODGroup& group);
    // Valid for the pass.
    const uint8_t* ComputeLODMasks(const SceneCullingParameters& parameters);
    // In [0, 0.999]; 0.999 for a renderer in no group or without a fading neighbour.
    float GetLODFade(int index, uint32_t rendererMask) const;

    size_t GetGroupCount() const { return m_Masks.size(); }
    uint8_t GetMask(int index) const { return m_Masks[static_cast<size_t>(index)]; }
    float GetFade(int index) const { return m_Fades[static_cast<size_t>(index)]; }
    const LODGroupData& GetData(int index) const { return m_Data[static_cast<size_t>(index)]; }

    void SetLODBias(float bias) { m_LODBias = bias; }
    float GetLODBias() const { return m_LODBias; }
    void SetMaximumLOD(int level) { m_MaximumLOD = level; }
    int GetMaximumLOD() const { return m_MaximumLOD; }

private:
    dynamic_array<uint8_t> m_Masks;
    dynamic_array<float> m_Fades;
    dynamic_array<LODGroupData> m_Data;
    float m_LODBias = 1.0f;
    int m_MaximumLOD = 0;
};

LODManager& GetLODManager();
