#pragma once

#include <cstdint>

// Source vertex channels in their interleaved order.
enum ShaderChannel {
    kShaderChannelVertex,
    kShaderChannelNormal,
    kShaderChannelColor,
    kShaderChannelTexCoord0,
    kShaderChannelTexCoord1,
    kShaderChannelTangent,
    kShaderChannelCount
};

// Which source channel feeds each vertex-input target of a pass. Targets: 1 position,
// 2 colour, 3 normal, 5 to 12 texture coordinates 0 to 7.
struct VertexChannelBinding {
    static const int kTargetCount = 13;
    int8_t sourceForTarget[kTargetCount];
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;

    VertexChannelBinding() {
        for (int8_t& source : sourceForTarget) source = -1;
    }
    void Bind(int source, int target) {
        sourceForTarget[target] = static_cast<int8_t>(source);
        targetMask |= 1u << target;
        sourceMask |= 1u << source;
    }
    int GetSourceForTarget(int target) const { return sourceForTarget[target]; }
};
