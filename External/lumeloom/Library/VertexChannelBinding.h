#pragma once

#include <cstdint>

namespace Lumeloom {

// Mesh channels a program reads.
enum ShaderChannel {
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal,
    kShaderChannelColor,
    kShaderChannelTexCoord0,
    kShaderChannelTexCoord1,
    kShaderChannelTangent,
    kShaderChannelCount
};

// Shader inputs: 1 position, 2 colour, 3 normal, 4 every stage's coordinates, 5..12 the
// coordinates of stages 0..7, 13..28 generic attributes 0..15.
enum { kVertexCompCount = 29, kVertexCompUnbound = 255 };

// The source channel of a semantic name, case-insensitively; -1 for any other name.
int GetShaderChannelFromName(const char* name);

// Which mesh channel feeds which shader input.
class VertexChannelBinding {
public:
    VertexChannelBinding();

    void Bind(int source, int target);
    void Unbind(int target);
    void RecomputeDefault();

    bool IsTargetBound(int target) const { return target >= 0 && target < 32 && (m_TargetMap >> target & 1u) != 0; }
    int GetSource(int target) const { return m_SourceForTarget[target]; }
    uint32_t GetTargetMap() const { return m_TargetMap; }
    uint32_t GetSourceMap() const { return m_SourceMap; }
    bool IsDefault() const { return m_IsDefault != 0; }

    // What a parsed binding brings: its masks and sources, then the default flag anew.
    void CopyFrom(uint32_t targetMap, uint32_t sourceMap, const uint8_t sourceForTarget[kVertexCompCount]);

private:
    static bool IsStandardPair(int source, int target);

    uint32_t m_TargetMap = 0;
    uint32_t m_SourceMap = 0;
    uint8_t m_SourceForTarget[kVertexCompCount];
    uint8_t m_IsDefault = 1;
};

}  // namespace Lumeloom
