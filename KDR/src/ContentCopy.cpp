#include "ContentCopy.h"

#include "ContentFolderListing.h"

#include "IO/WholeFile.h"
#include "Utilities/Logger.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unistd.h>
#include <vector>

using namespace Vorlane;

namespace Cascadoria {

namespace ContentCopy {

namespace {

const std::string kContentPrefix = "Content/";

bool insideStore(const std::string& userStore, const std::string& source) {
    const std::string prefix = userStore + "/";
    std::vector<std::string> steps;
    return !userStore.empty() && source.compare(0, prefix.size(), prefix) == 0 &&
           ContentFolderListing::plainSteps(source.substr(prefix.size()), steps);
}

// Writes the bytes and flushes them to the disk before the file is closed, so that the rename
// that follows never puts an empty or partial file in the copy's place after a power cut.
bool writeAll(const std::string& path, const char* bytes, uint32_t length) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    uint32_t done = 0;
    while (done < length) {
        const ssize_t wrote = write(fd, bytes + done, length - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            break;
        }
        done += static_cast<uint32_t>(wrote);
    }
    const bool flushed = done == length && fsync(fd) == 0;
    return close(fd) == 0 && flushed;
}

// The rename itself lives in the folder: flushing the folder keeps it across a power cut.
bool flushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool flushed = fsync(fd) == 0;
    return close(fd) == 0 && flushed;
}

const char* readProblem(WholeFileStatus status) {
    switch (status) {
        case WholeFileStatus::NotOpened: return "could not be opened";
        case WholeFileStatus::NotAFile: return "is not a file";
        default: return "could not be read";
    }
}

}  // namespace

std::string overlayFolder(const std::string& userStore) { return userStore + "/Content"; }

bool copy(const std::string& userStore, const std::string& source, const std::string& destination) {
    std::vector<std::string> steps;
    if (!insideStore(userStore, source)) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s is not a file of the user store; not copied\n",
                       source.c_str());
        return false;
    }
    if (destination.compare(0, kContentPrefix.size(), kContentPrefix) != 0 ||
        !ContentFolderListing::plainSteps(destination.substr(kContentPrefix.size()), steps)) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s is not a content path; %s not copied\n",
                       destination.c_str(), source.c_str());
        return false;
    }
    std::filesystem::path target(overlayFolder(userStore));
    for (const std::string& step : steps) {
        target /= step;
    }
    char* bytes = nullptr;
    uint32_t length = 0;
    const WholeFileStatus read = readWholeFile(source, bytes, length);
    const std::unique_ptr<char[]> owned(bytes);
    if (read != WholeFileStatus::Read) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s %s; not copied\n", source.c_str(), readProblem(read));
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    const std::string partial = target.string() + ".part";
    if (error || !writeAll(partial, bytes, length)) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s could not be written; %s not copied\n", partial.c_str(),
                       source.c_str());
        std::remove(partial.c_str());
        return false;
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s could not replace %s (%s); not copied\n", partial.c_str(),
                       target.string().c_str(), error.message().c_str());
        std::remove(partial.c_str());
        return false;
    }
    if (!flushFolder(target.parent_path().string())) {
        Logger::printf("KDR", Logger::WARN, "File copy: folder %s could not be flushed to disk; %s is copied\n",
                       target.parent_path().string().c_str(), target.string().c_str());
    }
    return true;
}

int answer(const Message& request, const std::string& userStore) {
    const Property* source = request.mProperties.getValueForKey("src");
    const Property* destination = request.mProperties.getValueForKey("dest");
    if (!source || !destination) {
        Logger::printf("KDR", Logger::ERROR, "File copy: the request names no \"src\" or no \"dest\"; nothing copied\n");
        return NotCopied;
    }
    return copy(userStore, source->asString(), destination->asString()) ? Copied : NotCopied;
}

}  // namespace ContentCopy

}  // namespace Cascadoria
