#pragma once

// The kit's string codec: a 16-bit byte count, then the UTF-8 bytes.

#include "External/netkit/BitStream.h"

#include <string>

namespace NetKit {

class StringCompressor {
public:
    static constexpr size_t kDefaultCharacterLimit = 4096;

    // Writes text, cut to at most limit bytes at a UTF-8 character boundary (logged when cut).
    static void EncodeString(const std::string& text, size_t limit, BitStream& out);
    // Reads one string; false, with the read position kept, when its count exceeds the limit
    // or the bits left.
    static bool DecodeString(std::string& text, size_t limit, BitStream& in);
};

}  // namespace NetKit
