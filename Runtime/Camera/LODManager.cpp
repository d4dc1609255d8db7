/*
 * Chooses the detail level of each registered group for one view, along with a fade towards the
 * next level. Masks, fades and group data are parallel arrays sharing one index, with slot 0 as a
 * placeholder. Registration turns screen heights into distances, ComputeLODMasks compares those
 * with the view, and GetLODFade reads the results of the latest run. Removal fills the gap with
 * the last record, so indices can change and the moved group is told.
 */
#include "Runtime/Camera/LODManager.h"

#include "Runtime/Camera/LODGroup.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMaxFade = 0.999f;

float Clamp01Fade(float fade) { return std::min(std::max(fade, 0.0f), kMaxFade); }

}  // namespace

LODManager& GetLODManager() {
    static LODManager manager;
    return manager;
}

LODManager::LODManager() : m_Masks(kMemRenderer), m_Fades(kMemRenderer), m_Data(kMemRenderer) {
    // Slot 0 keeps mask 0 and is skipped by removal and by the mask loop, so index 0 can mean "no
    // record".
    m_Masks.push_back(0);
    m_Fades.push_back(0.0f);
    m_Data.push_back(LODGroupData());
}

void LODManager::AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize) {
    const int index = static_cast<int>(m_Masks.size());
    m_Masks.push_back(0);
    m_Fades.push_back(0.0f);
    m_Data.push_back(LODGroupData());
    group.SetLODGroupIndex(index);
    UpdateLODGroup(index, group, worldReferencePoint, worldSize);
}

void LODManager::UpdateLODGroup(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize) {
    LODGroupData& data = m_Data[static_cast<size_t>(index)];
    data = LODGroupData();
    data.group = &group;
    data.worldReferencePoint = worldReferencePoint;
    const std::vector<LOD>& lods = group.GetLODs();
    data.lodCount = static_cast<int>(std::min<size_t>(lods.size(), LODGroupData::kMaxLODLevels));
    float largest = 0.0f;
    for (int j = 0; j < data.lodCount; ++j) {
        // The smaller the height, the farther the level reaches: size 2 at height 0.5 gives 4, at
        // 0.25 gives 8.
        data.distances[j] = worldSize / lods[static_cast<size_t>(j)].screenRelativeHeight;
        largest = std::max(largest, data.distances[j]);
    }
    data.maxDistanceSqr = largest * largest;
    const float transition = group.GetScreenRelativeTransitionHeight();
    if (transition > 1e-5f && data.lodCount > 0) {
        const float first = lods[0].screenRelativeHeight;
        // The width of the fade zone, taken from the first level and used for every level. Size 1,
        // height 0.6 and transition 0.1 give 1/0.5 - 1/0.6, about 0.33.
        data.fadeDistance = worldSize / (first - transition) - worldSize / first;
    }
}

void LODManager::SetReferencePoint(int index, const Vector3f& worldReferencePoint) {
    m_Data[static_cast<size_t>(index)].worldReferencePoint = worldReferencePoint;
}

void LODManager::RemoveLODGroup(LODGroup& group) {
    const int index = group.GetLODGroupIndex();
    const int last = static_cast<int>(m_Masks.size()) - 1;
    if (index <= 0 || index > last) return;
    // With groups in slots 1 to 3, removing slot 1 moves the record of slot 3 there and updates
    // that group's index.
    if (index != last) {
        m_Masks[index] = m_Masks[last];
        m_Fades[index] = m_Fades[last];
        m_Data[index] = m_Data[last];
        m_Data[index].group->SetLODGroupIndex(index);
    }
    m_Masks.pop_back();
    m_Fades.pop_back();
    m_Data.pop_back();
    group.SetLODGroupIndex(-1);
}

// The returned pointer goes straight into m_Masks, so adding or removing a group can invalidate
// it.
const uint8_t* LODManager::ComputeLODMasks(const SceneCullingParameters& parameters) {
    float scale = parameters.orthographic
                      ? 2.0f * parameters.orthographicSize
                      : 2.0f * std::tan(parameters.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    // A bias of 2 halves the scale, so each level holds out to twice the distance.
    scale /= m_LODBias;
    const uint32_t startBit = m_MaximumLOD >= 8 || m_MaximumLOD < 0 ? 0u : 1u << m_MaximumLOD;
    const int firstLevel = std::max(m_MaximumLOD, 0);
    for (size_t i = 1; i < m_Masks.size(); ++i) {
        const LODGroupData& data = m_Data[i];
        uint32_t mask = 0;
        float fade = 0.0f;
        if (parameters.orthographic) {
            // An orthographic view ignores the reference point; group size against view height
            // decides alone.
            uint32_t bit = startBit;
            for (int level = firstLevel; level < data.lodCount; ++level, bit <<= 1) {
                const float distance = data.distances[level];
                if (distance <= scale) continue;
                if (distance - scale < data.fadeDistance) {
                    mask = bit | (bit << 1);
                    fade = (distance - scale) / data.fadeDistance;
                } else {
                    mask = bit;
                    fade = 1.0f;
                }
                break;
            }
        } else {
            // Kept squared so that the square root is taken just for the chosen level.
            const float g = SqrMagnitude(data.worldReferencePoint - parameters.lodPosition) * scale * scale;
            if (g <= data.maxDistanceSqr) {
                uint32_t bit = startBit;
                for (int level = firstLevel; level < data.lodCount; ++level, bit <<= 1) {
                    const float distance = data.distances[level];
                    if (!(g < distance * distance)) continue;
                    const float r = std::sqrt(g);
                    // Within the fade zone this level and the next are both set. With distance 4,
                    // zone 1 and r 3.5 the fade is 0.5, and it falls to 0 at the limit.
                    if (data.fadeDistance != 0.0f && data.fadeDistance > distance - r) {
                        mask = bit | (bit << 1);
                        fade = (distance - r) / data.fadeDistance;
                    } else {
                        mask = bit;
                        fade = 1.0f;
                    }
                    break;
                }
            }
        }
        // For level 7 the next bit would be 256; the cut drops it, so that level fades out alone.
        m_Masks[i] = static_cast<uint8_t>(mask & 0xFF);
        m_Fades[i] = fade;
    }
    return m_Masks.data();
}

float LODManager::GetLODFade(int index, uint32_t rendererMask) const {
    if (rendererMask == 0 || index < 0 || static_cast<size_t>(index) >= m_Masks.size()) return kMaxFade;
    const uint32_t groupMask = m_Masks[static_cast<size_t>(index)];
    // A renderer listed in every active level does not fade, nor does one whose group has mask 0.
    if ((groupMask & ~rendererMask) == 0) return kMaxFade;
    // Isolates the lowest set bit, the more detailed level: mask 6 gives 2. Renderers there get
    // the fade, those at bit 4 get one minus it.
    const uint32_t lower = groupMask & (~groupMask + 1);
    const float fade = m_Fades[static_cast<size_t>(index)];
    if ((rendererMask & lower) != 0) return Clamp01Fade(fade);
    if ((rendererMask & (lower << 1)) != 0) return Clamp01Fade(1.0f - fade);
    return Clamp01Fade(0.0f);
}
