#pragma once

#include <cstdint>

// Per render object of the forward and vertex-lit loops, parallel to the object list.
struct ForwardObjectRecord {
    float normalScale = 1.0f;
    float fadeValue = 0.0f;
    // Offset of the object's light record in the loop's light store.
    uint32_t lightRecordOffset = 0;
    int subShaderIndex = 0;
};
