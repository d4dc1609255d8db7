/*
 * Writes buffer uploads and draws into the owning device's call list, keeping none of the data
 * itself.
 */
#include "Runtime/GfxDevice/RecordingVBO.h"

#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include <string>

void RecordingVBO::UpdateVertexData(const VertexStreamBuffer& buffer) {
    unsigned channels = 0;
    // Packs the present channels into a bit mask: channels 0 and 2 give 1 + 4, written as 5.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (buffer.channels[channel]) channels |= 1u << channel;
    // Only a vertex upload clears the loss; UpdateIndexData leaves the flag as it is.
    lost = false;
    m_Device.RecordLine("UpdateVertexData " + std::to_string(channels) + " " + std::to_string(buffer.vertexCount));
}

void RecordingVBO::UpdateIndexData(const IndexBufferData& buffer) {
    m_Device.RecordLine("UpdateIndexData " + std::to_string(buffer.count));
}

void RecordingVBO::DrawVBO(const VertexChannelBinding&, int firstIndexByte, int indexCount, int topology, int, int,
                           int, uint32_t missingChannels) {
    // The triangle count and vertex range are left out, and the missing-channel mask is written in
    // decimal.
    m_Device.RecordLine("DrawVBO " + std::to_string(firstIndexByte) + " " + std::to_string(indexCount) + " " +
                        std::to_string(topology) + " " + std::to_string(missingChannels));
}
