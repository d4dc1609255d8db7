/*
 * Reads a version text from left to right in one pass and packs its parts into nibbles, the major
 * number highest, so that plain integer comparison orders versions. Parts that are absent keep
 * their defaults.
 */
#include "Runtime/Utilities/EngineVersion.h"

namespace {

bool IsDigit(int byte) {
    return byte >= '0' && byte <= '9';
}

// The type lies in bits 13 to 15, above the three build digits, so it outweighs the build number
// in a comparison.
uint32_t ReleaseTypeBits(int type) {
    switch (type) {
        case 'd': case 'D': return 0x2000;
        case 'a': case 'A': return 0x4000;
        case 'b': case 'B': return 0x6000;
        case 'f': case 'F': case 'r': case 'R': return 0x8000;
        default: return 0;
    }
}

// Digit values may be negative for bytes below '0'; they wrap in unsigned arithmetic.
uint32_t Nibble(int value, int shift) {
    return static_cast<uint32_t>(value % 10) << shift;
}

}  // namespace

uint32_t GetNumericVersion(const std::string& version) {
    if (version.empty()) {
        return 0;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(version.c_str());
    int major = *p++ - '0';
    if (IsDigit(*p)) {
        major = major * 10 + (*p++ - '0');
    }
    int minorAndPatch[2] = {0, 0};
    for (int& part : minorAndPatch) {
        // Without a dot nothing is consumed: in "5f1" the 'f' is left to be read as the type.
        if (*p != '.') {
            continue;
        }
        ++p;
        if (*p != '\0') {
            part = *p++ - '0';
        }
    }
    int type = 'r';
    int build = 0;
    if (*p != '\0') {
        type = *p++;
        for (int digits = 0; digits < 3 && IsDigit(*p); ++digits) {
            build = build * 10 + (*p++ - '0');
        }
    }
    // "12.4b10" gives 0x12406010: major 1 and 2, minor 4, patch 0, type 0x6000, build 010.
    return Nibble(major / 10, 28) | Nibble(major, 24) | Nibble(minorAndPatch[0], 20) | Nibble(minorAndPatch[1], 16) |
           ReleaseTypeBits(type) | Nibble(build / 100, 8) | Nibble(build / 10, 4) | Nibble(build, 0);
}
