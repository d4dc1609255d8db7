#include "External/netkit/StringCompressor.h"

#include "External/netkit/NetTypes.h"

namespace NetKit {

void StringCompressor::EncodeString(const std::string& text, size_t limit, BitStream& out) {
    if (limit > 0xFFFF) {
        limit = 0xFFFF;
    }
    size_t length = text.size();
    if (length > limit) {
        length = limit;
        // Never split a character: step back over continuation bytes.
        while (length > 0 && (static_cast<uint8_t>(text[length]) & 0xC0u) == 0x80u) {
            --length;
        }
        LogOwnKitError("string of %zu bytes cut to %zu for the limit of %zu", text.size(), length, limit);
    }
    out.WriteU16(static_cast<uint16_t>(length));
    out.WriteBytes(text.data(), length);
}

bool StringCompressor::DecodeString(std::string& text, size_t limit, BitStream& in) {
    const size_t start = in.GetReadOffset();
    uint16_t length = 0;
    if (!in.ReadU16(length)) {
        return false;
    }
    if (length > limit || in.GetNumberOfUnreadBits() / 8 < length) {
        in.SetReadOffset(start);
        return false;
    }
    std::string result(length, '\0');
    in.ReadBytes(result.data(), length);
    text.swap(result);
    return true;
}

}  // namespace NetKit
