#pragma once

#include "Runtime/GfxDevice/VBO.h"

#include <cstdint>

class GfxDevice;

// Vertex attribute arrays are enabled and disabled only on change, against one process-wide
// mask of enabled targets.

// Disables arrays 0, 2, 1 and the texture-coordinate arrays the device has; the mask becomes 0.
void DisableAllVertexAttributes();
// Points the attributes of the binding's targets at layout (channel pointers or buffer
// offsets), leaving out the sources in missingChannels, and feeds texture generation.
void BindVertexAttributes(const GfxDevice& device, const VertexChannelBinding& channels,
                          const VertexStreamBuffer& layout, int stride, uint32_t missingChannels);
uint32_t GetEnabledVertexTargets();
// GL attribute location of a binding target, -1 for none.
int VertexAttributeLocation(int target);
