#pragma once

#include <cstdint>

namespace Vorlane {

// The range that quantised curve collections map their 8- and 16-bit codes onto.
struct CompressionRecord {
    // Bits of a collection's flags word.
    enum Flag : uint32_t {
        FLAG_8BIT_CODES = 1,
        FLAG_16BIT_CODES = 2,
        // Keys hold only a position and a value, against a table of records.
        FLAG_POSITION_VALUE = 4
    };

    float min = 0.0f;
    float max = 0.0f;
};

}  // namespace Vorlane
