/*
 * Keeps, for every shader input, the mesh channel that feeds it, along with bit masks of bound
 * inputs and used channels. Bind and Unbind maintain a flag telling whether all bound pairs follow
 * the standard layout.
 */
#include "External/lumeloom/Library/VertexChannelBinding.h"

#include <cctype>
#include <cstring>
#include <string>

namespace Lumeloom {

namespace {

// Indexed by source channel: colour, channel 2, goes to input 2, and tangent, channel 5, to input
// 7.
const int kStandardTarget[kShaderChannelCount] = {1, 3, 2, 5, 6, 7};

// Shifting by a negative count or by 32 and more is undefined, so such an index yields no bit. A
// source of 40 is thus stored but absent from the mask.
uint32_t MaskBit(int index) { return index >= 0 && index < 32 ? 1u << index : 0u; }

}  // namespace

int GetShaderChannelFromName(const char* name) {
    static const char* const kNames[kShaderChannelCount] = {"VERTEX",   "NORMAL",    "COLOR",
                                                            "TEXCOORD", "TEXCOORD1", "TANGENT"};
    std::string upper(name != nullptr ? name : "");
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        if (upper == kNames[channel]) {
            return channel;
        }
    }
    return kShaderChannelNone;
}

VertexChannelBinding::VertexChannelBinding() {
    std::memset(m_SourceForTarget, kVertexCompUnbound, sizeof(m_SourceForTarget));
}

bool VertexChannelBinding::IsStandardPair(int source, int target) {
    return source >= 0 && source < kShaderChannelCount && kStandardTarget[source] == target;
}

void VertexChannelBinding::Bind(int source, int target) {
    if (target < 0 || target >= kVertexCompCount || source < 0 || source >= kVertexCompUnbound) {
        return;
    }
    m_SourceForTarget[target] = static_cast<uint8_t>(source);
    m_TargetMap |= MaskBit(target);
    m_SourceMap |= MaskBit(source);
    // A new pair can only break the standard layout, so a cleared flag is left alone here.
    if (m_IsDefault) {
        m_IsDefault = IsStandardPair(source, target) ? 1 : 0;
    }
}

void VertexChannelBinding::Unbind(int target) {
    if (target < 0 || target >= kVertexCompCount) {
        return;
    }
    // The source mask stays, as it does not tell whether another target still reads that channel.
    m_TargetMap &= ~MaskBit(target);
    m_SourceForTarget[target] = kVertexCompUnbound;
    RecomputeDefault();
}

void VertexChannelBinding::RecomputeDefault() {
    // An empty table counts as default.
    m_IsDefault = 1;
    for (int target = 0; target < kVertexCompCount; ++target) {
        if (IsTargetBound(target) && !IsStandardPair(m_SourceForTarget[target], target)) {
            m_IsDefault = 0;
            return;
        }
    }
}

void VertexChannelBinding::CopyFrom(uint32_t targetMap, uint32_t sourceMap,
                                    const uint8_t sourceForTarget[kVertexCompCount]) {
    m_TargetMap = targetMap;
    m_SourceMap = sourceMap;
    std::memcpy(m_SourceForTarget, sourceForTarget, sizeof(m_SourceForTarget));
    RecomputeDefault();
}

}  // namespace Lumeloom
