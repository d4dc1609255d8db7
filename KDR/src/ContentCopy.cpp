#include "ContentCopy.h"

#include "ContentFolderListing.h"

#include "IO/WholeFile.h"
#include "Utilities/Logger.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <system_error>
#include <sys/stat.h>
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

// The rename and a new folder's entry live in the folder above them: flushing that folder
// keeps them across a power cut.
bool flushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool flushed = fsync(fd) == 0;
    return close(fd) == 0 && flushed;
}

// Makes the missing folders from the store down to folder. Every folder on the way is flushed,
// made now or found: it holds the entry of the next, and a flush that failed on an earlier
// copy, right after the folder was made, is made good by a later one. A step that is there but
// no folder (a file, a link to no folder) fails the copy; a link to a folder is followed.
bool makeFolders(const std::filesystem::path& store, const std::filesystem::path& folder) {
    std::filesystem::path made = store;
    for (const std::filesystem::path& step : folder.lexically_relative(store)) {
        const std::filesystem::path parent = made;
        made /= step;
        struct stat info;
        if (mkdir(made.c_str(), 0755) != 0 &&
            (errno != EEXIST || stat(made.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
            return false;
        }
        if (!flushFolder(parent.string())) {
            return false;
        }
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The source is the file it was before the copy read it and still holds the bytes read: a
// save that grows or rewrites it meanwhile (within one tick of the file clock, too) is caught.
bool unchangedSince(const std::string& source, const struct stat& before, const char* bytes, uint32_t length) {
    struct stat after;
    if (lstat(source.c_str(), &after) != 0 || !sameFile(before, after) ||
        static_cast<uint64_t>(before.st_size) != length) {
        return false;
    }
    char* again = nullptr;
    uint32_t againLength = 0;
    const WholeFileStatus read = readWholeFile(source, again, againLength);
    const std::unique_ptr<char[]> owned(again);
    return read == WholeFileStatus::Read && againLength == length && std::memcmp(again, bytes, length) == 0;
}

// Writes the bytes to a file made anew at path, flushed to the disk before it is closed, so
// that the rename that follows never puts an empty or partial file in the copy's place after
// a power cut. A file left at path by an earlier copy is removed first (a link is removed, not
// followed); the file is then made exclusively and without following links, so that nothing
// planted at its name between the two is written through. A folder at path is no copy's
// leftover and not ours to remove: it is left, logged, and a unique name beside it is used
// instead (path is changed to it), so that it does not stop every later save.
bool writeAll(std::string& path, const char* bytes, uint32_t length) {
    int fd = -1;
    if (unlink(path.c_str()) == 0 || errno == ENOENT) {
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    } else if (errno == EISDIR || errno == EPERM) {
        struct stat held;
        if (lstat(path.c_str(), &held) != 0 || !S_ISDIR(held.st_mode)) {
            return false;
        }
        std::string unique = path + ".XXXXXX";
        fd = mkostemp(unique.data(), O_CLOEXEC);
        Logger::printf("KDR", Logger::WARN,
                       "File copy: %s is a folder, not a copy's temporary file; it is left as it is, and %s is "
                       "written instead\n",
                       path.c_str(), fd < 0 ? "a temporary file beside it" : unique.c_str());
        if (fd >= 0) {
            path = unique;
            fchmod(fd, 0644);
        }
    }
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
    // The source as it was before the read, to tell a source that changed during the copy.
    struct stat before;
    if (lstat(source.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s is not a file; not copied\n", source.c_str());
        return false;
    }
    char* bytes = nullptr;
    uint32_t length = 0;
    const WholeFileStatus read = readWholeFile(source, bytes, length);
    const std::unique_ptr<char[]> owned(bytes);
    if (read != WholeFileStatus::Read) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s %s; not copied\n", source.c_str(), readProblem(read));
        return false;
    }
    std::string partial = target.string() + ".part";
    struct stat stale;
    if (lstat(partial.c_str(), &stale) == 0 && stale.st_dev == before.st_dev && stale.st_ino == before.st_ino) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s is the copy's own temporary file; not copied\n",
                       source.c_str());
        return false;
    }
    if (!makeFolders(userStore, target.parent_path())) {
        Logger::printf("KDR", Logger::ERROR,
                       "File copy: folder %s could not be made or flushed to disk; %s not copied\n",
                       target.parent_path().string().c_str(), source.c_str());
        return false;
    }
    if (!writeAll(partial, bytes, length)) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s could not be written; %s not copied\n", partial.c_str(),
                       source.c_str());
        unlink(partial.c_str());
        return false;
    }
    if (!unchangedSince(source, before, bytes, length)) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s changed while it was copied; not copied\n",
                       source.c_str());
        unlink(partial.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        Logger::printf("KDR", Logger::ERROR, "File copy: %s could not replace %s (%s); not copied\n", partial.c_str(),
                       target.string().c_str(), error.message().c_str());
        unlink(partial.c_str());
        return false;
    }
    // Without the flush a power cut can take the rename back: not copied, as for any failed step.
    if (!flushFolder(target.parent_path().string())) {
        Logger::printf("KDR", Logger::ERROR, "File copy: folder %s could not be flushed to disk; %s not copied\n",
                       target.parent_path().string().c_str(), source.c_str());
        return false;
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
