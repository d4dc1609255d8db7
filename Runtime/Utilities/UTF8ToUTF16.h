#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/dynamic_array.h"

#include <string>

enum UTF8ConversionResult {
    kConversionOK = 0,
    kSourceExhausted = 1,  // the source ends inside a sequence
    kTargetExhausted = 2,
    kSourceIllegal = 3,
};

// Advances both positions past what was converted; on failure the source stands at the
// start of the sequence that was not converted. Lenient conversion writes U+FFFD for
// surrogates and code points above U+10FFFF instead of failing.
UTF8ConversionResult ConvertUTF8ToUTF16(const uint8_t** source, const uint8_t* sourceEnd, uint16_t** target,
                                        uint16_t* targetEnd, bool lenient);

// `target` holds at least `byteCount` units. False (and no units) for an ill-formed
// source; a sequence cut off at the end is dropped.
bool UTF8ToUTF16Buffer(const char* utf8, size_t byteCount, uint16_t* target, size_t& unitCount);
bool UTF8ToUTF16Array(const std::string& utf8, dynamic_array<uint16_t>& units);
