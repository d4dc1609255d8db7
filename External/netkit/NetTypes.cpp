#include "External/netkit/NetTypes.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <cstdlib>

namespace NetKit {

const SystemAddress UNASSIGNED_SYSTEM_ADDRESS{};
const NetGuid UNASSIGNED_NET_GUID{};

std::string SystemAddress::ToString(bool withPort) const {
    if (IsUnassigned()) {
        return "UNASSIGNED_SYSTEM_ADDRESS";
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(&binaryAddress);
    char text[32];
    if (withPort) {
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u:%u", bytes[0], bytes[1], bytes[2], bytes[3], port);
    } else {
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    return text;
}

namespace {

// Reads a decimal number of at most maxValue from text[at..], advancing at; false when none.
bool ReadDecimal(const std::string& text, size_t& at, uint32_t maxValue, uint32_t& value) {
    const size_t start = at;
    uint64_t result = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 6) {
        result = result * 10 + static_cast<uint64_t>(text[at] - '0');
        ++at;
    }
    if (at == start || result > maxValue) {
        return false;
    }
    value = static_cast<uint32_t>(result);
    return true;
}

}  // namespace

bool SystemAddress::FromString(const std::string& text) {
    size_t at = 0;
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        uint32_t part = 0;
        if (!ReadDecimal(text, at, 255, part)) {
            return false;
        }
        bytes[i] = static_cast<uint8_t>(part);
        if (i < 3) {
            if (at >= text.size() || text[at] != '.') {
                return false;
            }
            ++at;
        }
    }
    uint32_t newPort = port;
    if (at < text.size()) {
        if (text[at] != ':') {
            return false;
        }
        ++at;
        if (!ReadDecimal(text, at, 65535, newPort) || at != text.size()) {
            return false;
        }
    }
    uint32_t address = 0;
    auto* target = reinterpret_cast<uint8_t*>(&address);
    for (int i = 0; i < 4; ++i) {
        target[i] = bytes[i];
    }
    binaryAddress = address;
    port = static_cast<uint16_t>(newPort);
    return true;
}

std::string NetGuid::ToString() const {
    if (IsUnassigned()) {
        return "UNASSIGNED_NET_GUID";
    }
    return std::to_string(g);
}

bool NetGuid::FromString(const std::string& text) {
    g = UNASSIGNED_NET_GUID.g;
    if (text.empty() || text.size() > 20) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) {
        return false;
    }
    g = value;
    return true;
}

SystemAddress MakeAddress(const std::string& dotted, uint16_t port) {
    SystemAddress address;
    address.port = port;
    if (!address.FromString(dotted)) {
        return UNASSIGNED_SYSTEM_ADDRESS;
    }
    address.port = port;
    return address;
}

void LogOwnKitError(const char* format, ...) {
    // One write for the whole line: the kit logs from the network thread as well, and a line
    // written in pieces could be split by another thread's output.
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    std::string line = "netkit: ";
    line += message;
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

}  // namespace NetKit
