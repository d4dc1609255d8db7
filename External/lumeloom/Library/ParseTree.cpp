/*
 * Fills the records that a shader parse yields and turns their vertex-channel pairs into runtime
 * form. A pair enters through Bind, which checks only the target's range, or through
 * BindValidated, which first refuses pairs the vertex layout cannot feed. MakeVertexChannelBinding
 * then packs the finished pairs into the binding that a pass keeps. A new ParserShaderState points
 * its fog values at named properties, so they stay property references until the pass is applied.
 */
#include "External/lumeloom/Library/ParseTree.h"

#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <cstdio>
#include <strings.h>

namespace Lumeloom {

ParserChannels::ParserChannels() {
    for (int target = 0; target < kTargetCount; ++target) {
        source[target] = -1;
    }
}

// Targets outside 1 to 28 are ignored silently. Bind(3, 5) stores source[5] = 3 and sets bit 5 of
// boundTargets and bit 3 of usedSources; a source of -1 sets the target bit alone.
void ParserChannels::Bind(int sourceChannel, int target) {
    if (target <= 0 || target >= kTargetCount) {
        return;
    }
    source[target] = sourceChannel;
    boundTargets |= 1u << target;
    if (sourceChannel >= 0 && sourceChannel < 32) {
        usedSources |= 1u << sourceChannel;
    }
}

bool ParserChannels::IsValidBinding(int sourceChannel, int target) {
    // Generic attributes accept every source, so this test has to come before the switch.
    if (target >= kTargetAttr0 && target <= kTargetAttr15) {
        return true;
    }
    switch (sourceChannel) {
    case 0:
        return target == kTargetVertex;
    case 1:
        return target == kTargetNormal;
    case 2:
        return target == kTargetColor;
    case 3:
    case 4:
    case 5:
        return target >= kTargetTexCoord && target <= kTargetTexCoord7;
    default:
        return false;
    }
}

void ParserChannels::BindValidated(int sourceChannel, int target, ShaderErrorList& errors) {
    if (!IsValidBinding(sourceChannel, target)) {
        char message[64];
        std::snprintf(message, sizeof(message), "Invalid channel binding (%d to %d)", sourceChannel, target);
        errors.Add(message, 0, false, false);
        return;
    }
    Bind(sourceChannel, target);
}

bool ParserChannels::IsBound(int target) const {
    return target > 0 && target < kTargetCount && (boundTargets & (1u << target)) != 0;
}

int ParseVertexChannelName(const std::string& name) {
    static const char* const kNames[] = {"vertex", "normal", "color", "texcoord", "texcoord1", "tangent"};
    for (int channel = 0; channel < 6; ++channel) {
        // The lengths must agree first, because strncasecmp compares only name.size() characters
        // and would otherwise take "tex" for "texcoord".
        if (name.size() == std::char_traits<char>::length(kNames[channel]) &&
            strncasecmp(name.c_str(), kNames[channel], name.size()) == 0) {
            return channel;
        }
    }
    return -1;
}

ParserShaderState::ParserShaderState()
    : fogStart(MakePropertyFloat(ShaderPropertyName::Create("orvex_FogStart"))),
      fogEnd(MakePropertyFloat(ShaderPropertyName::Create("orvex_FogEnd"))),
      fogDensity(MakePropertyFloat(ShaderPropertyName::Create("orvex_FogDensity"))),
      fogColor(MakePropertyVector(ShaderPropertyName::Create("orvex_FogColor"))) {}

VertexChannelBinding MakeVertexChannelBinding(const ParserChannels& channels) {
    uint8_t sources[kVertexCompCount];
    for (int target = 0; target < kVertexCompCount; ++target) {
        const int source = channels.source[target];
        // Sources become bytes here, so the -1 of an unbound slot is replaced by the unbound
        // marker instead of being cast.
        sources[target] = source < 0 ? static_cast<uint8_t>(kVertexCompUnbound) : static_cast<uint8_t>(source);
    }
    VertexChannelBinding binding;
    binding.CopyFrom(channels.boundTargets, channels.usedSources, sources);
    return binding;
}

ParserSubProgram::ParserSubProgram() {
    vectorParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}

ParserBasePass::~ParserBasePass() = default;

}  // namespace Lumeloom
