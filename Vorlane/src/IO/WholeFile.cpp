/*
 * Reads a regular file into a new[] buffer in one call and reports the outcome as a status. The
 * outputs are null and 0 unless the status is Read, in which case the caller owns the buffer and
 * must delete[] it.
 */
#include "IO/WholeFile.h"

#include "Utilities/Logger.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorlane {

namespace {

// Closes the descriptor on whichever return path is taken. Copying is deleted because two owners
// would close the same number twice.
class ScopedDescriptor {
public:
    explicit ScopedDescriptor(int fd) : mFd(fd) {}
    ~ScopedDescriptor() {
        if (mFd >= 0) {
            close(mFd);
        }
    }
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    int get() const { return mFd; }

private:
    int mFd;
};

// False on an error or an early end of file.
bool readFully(int fd, char* buffer, uint32_t length, uint32_t& done) {
    done = 0;
    while (done < length) {
        ssize_t got = read(fd, buffer + done, length - done);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<uint32_t>(got);
    }
    return true;
}

}  // namespace

WholeFileStatus readWholeFile(const std::string& path, char*& buffer, uint32_t& length) {
    buffer = nullptr;
    length = 0;
    // Without O_NONBLOCK a named pipe in the file's place would block the open until a writer
    // came; regular files ignore the flag.
    ScopedDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        return WholeFileStatus::NotOpened;
    }
    struct stat info;
    // Checks the open descriptor and not the path, so the type and size belong to the very file
    // that is read.
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Logger::printf("Vorlane", Logger::DEBUG, "readWholeFile('%s'): not a regular file\n", path.c_str());
        return WholeFileStatus::NotAFile;
    }
    // The length is 32 bits wide: a file of 4294967296 bytes would otherwise be cast to size 0.
    if (static_cast<uint64_t>(info.st_size) > UINT32_MAX) {
        Logger::printf("Vorlane", Logger::ERROR, "readWholeFile('%s'): %lld bytes is too large\n", path.c_str(),
                       static_cast<long long>(info.st_size));
        return WholeFileStatus::Failed;
    }
    uint32_t size = static_cast<uint32_t>(info.st_size);
    char* data = new (std::nothrow) char[size];
    if (!data) {
        Logger::printf("Vorlane", Logger::ERROR, "readWholeFile('%s'): no memory for %u bytes\n", path.c_str(), size);
        return WholeFileStatus::Failed;
    }
    uint32_t done = 0;
    // read does not set errno at end of file, so a value left by an earlier call would be logged
    // as the cause.
    errno = 0;
    if (!readFully(file.get(), data, size, done)) {
        Logger::printf("Vorlane", Logger::ERROR, "readWholeFile('%s'): read %u of %u bytes (%s)\n", path.c_str(), done,
                       size, errno ? std::strerror(errno) : "end of file");
        delete[] data;
        return WholeFileStatus::Failed;
    }
    buffer = data;
    length = size;
    return WholeFileStatus::Read;
}

}  // namespace Vorlane
