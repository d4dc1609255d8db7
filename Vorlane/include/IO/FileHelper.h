#pragma once

#include <cstdint>
#include <string>

namespace Vorlane {

// Direct file-system queries that bypass the file handlers.
class FileHelper {
public:
    // Folders count as existing.
    static bool fileExists(const std::string& path);
    // 0 when the path cannot be examined.
    static uint64_t fileSize(const std::string& path);
    static bool deleteFile(const std::string& path);
};

}  // namespace Vorlane
