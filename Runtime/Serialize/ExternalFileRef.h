#pragma once

#include <cstdint>
#include <string>

// A file that a serialized file's references point into: the n-th external is file id n + 1.
struct ExternalFileRef {
    std::string pathName;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};
    std::string bufferedPath;
};
