/*
 * Answers path questions through stat and remove; fileExists is also true for a directory, and
 * fileSize gives 0 on failure as for an empty file.
 */
#include "IO/FileHelper.h"

#include <cstdio>
#include <sys/stat.h>

namespace Vorlane {

bool FileHelper::fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

uint64_t FileHelper::fileSize(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return 0;
    }
    return static_cast<uint64_t>(info.st_size);
}

bool FileHelper::deleteFile(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}

}  // namespace Vorlane
