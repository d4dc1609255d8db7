#pragma once

#include <cstddef>
#include <string>

namespace TestSupport {

// How often `part` stands in `text`, overlapping places counted.
inline size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace TestSupport
