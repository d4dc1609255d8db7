/*
 * Adds up fixed per-channel byte sizes: mask 0b1011 gives 12 + 12 + 8 = 32, and bits past the last
 * channel are ignored.
 */
#include "Runtime/GfxDevice/VBO.h"

#include <cassert>

namespace {

const int kChannelSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};

}  // namespace

int VertexChannelSize(int channel) {
    assert(channel >= 0 && channel < kShaderChannelCount);
    return kChannelSizes[channel];
}

int VertexStrideForChannelMask(uint32_t channelMask) {
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (channelMask & (1u << channel)) stride += kChannelSizes[channel];
    return stride;
}
