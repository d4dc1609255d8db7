#pragma once

#include <cstdint>
#include <string>

// "3.5.5f2" as one comparable number, a digit a nibble: 0x03558002. Release types order
// as d < a < b < f (= r); a version without a type counts as a release. Bytes are not
// range-checked: any byte where a digit belongs contributes (byte - '0').
uint32_t GetNumericVersion(const std::string& version);
