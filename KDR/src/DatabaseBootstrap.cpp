#include "DatabaseBootstrap.h"

#include "IO/FileHelper.h"
#include "Platform/DeviceShim.h"
#include "Text/StringHelper.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Vorlane;

namespace {

const uint32_t kCopyChunkSize = 4096;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<FILE, FileCloser> FilePtr;

// The user-data folder comes into being with the first copy; an existing one is no error.
void makeFolderOf(const std::string& path) {
    std::string folder = StringHelper::getPath(path);
    if (folder.size() > 1) {
        folder.erase(folder.size() - 1);
        s3eFileMakeDirectory(folder.c_str());
    }
}

// False at the first short read or write.
bool copyChunks(FILE* from, FILE* to, uint32_t size) {
    std::vector<char> chunk(kCopyChunkSize);
    for (uint32_t remaining = size; remaining > 0;) {
        uint32_t count = std::min(kCopyChunkSize, remaining);
        if (s3eFileRead(chunk.data(), 1, count, from) != count || s3eFileWrite(chunk.data(), 1, count, to) != count) {
            return false;
        }
        remaining -= count;
    }
    return true;
}

// The shipped database copied whole to userPath, replacing what is there. False, logged,
// when no whole copy could be made; userPath is then as it was.
bool copyShippedDatabase(const std::string& userPath, const std::string& shippedPath) {
    FilePtr shipped(std::fopen(shippedPath.c_str(), "rb"));
    if (!shipped) {
        Logger::printf("KDR", Logger::ERROR, "The shipped database %s cannot be opened; nothing is copied\n",
                       shippedPath.c_str());
        return false;
    }
    int32_t size = s3eFileGetSize(shipped.get());
    if (size <= 0) {
        Logger::printf("KDR", Logger::ERROR, "The shipped database %s is empty or unreadable; nothing is copied\n",
                       shippedPath.c_str());
        return false;
    }
    makeFolderOf(userPath);
    const std::string partial = userPath + ".partial";
    FILE* copy = std::fopen(partial.c_str(), "wb");
    if (!copy) {
        Logger::printf("KDR", Logger::ERROR, "%s cannot be written; the shipped database is not copied\n",
                       partial.c_str());
        return false;
    }
    bool whole = copyChunks(shipped.get(), copy, static_cast<uint32_t>(size));
    whole = std::fclose(copy) == 0 && whole;
    whole = whole && FileHelper::fileSize(partial) == static_cast<uint64_t>(size);
    if (!whole || std::rename(partial.c_str(), userPath.c_str()) != 0) {
        Logger::printf("KDR", Logger::ERROR, "Copying %s to %s failed; the copy is dropped\n", shippedPath.c_str(),
                       userPath.c_str());
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace

void updateDatabaseAt(std::string userPath, std::string shippedPath) {
    // An existing player database is never overwritten: it holds the player's progress.
    if (s3eFileCheckExists(userPath.c_str())) {
        return;
    }
    copyShippedDatabase(userPath, shippedPath);
}

void resetDatabaseAt(std::string userPath, std::string shippedPath) {
    DatabaseManager::closeDatabase();
    if (!copyShippedDatabase(userPath, shippedPath)) {
        Logger::printf("KDR", Logger::ERROR, "The player database %s is not reset\n", userPath.c_str());
    }
    DatabaseManager::openDatabase(userPath);
}
