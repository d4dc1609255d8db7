/*
 * Wraps a stdio stream and remembers where it stands, so that accesses that follow on from each
 * other need no seek. Positioned reads and writes go through SeekFor, which repositions when the
 * place or the direction changes; the Write without a position handles the change of direction
 * itself. A failed positioned access marks the position unknown.
 */
#include "Runtime/Utilities/File.h"

#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

#include <chrono>
#include <thread>

namespace {

void SleepBetweenAttempts() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

FileRetryPause gRetryPause = SleepBetweenAttempts;

}  // namespace

FileRetryPause SetFileRetryPause(FileRetryPause pause) {
    FileRetryPause previous = gRetryPause;
    // Null puts the default sleep back, so gRetryPause can be called without a check.
    gRetryPause = pause != nullptr ? pause : SleepBetweenAttempts;
    return previous;
}

File::~File() {
    // Closed here too, so that a forgotten Close neither leaks the handle nor loses data.
    Close();
}

bool File::Open(const std::string& path, int mode, int flags) {
    // Has to come before the path is stored, because Close clears it.
    Close();
    m_Path = path;
    const int attempts = (flags & kRetryOnOpenFail) ? 5 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // The pause comes only between attempts: five failures wait four times, 0.8 s in all by
        // default.
        if (attempt > 0) {
            gRetryPause();
        }
        m_File = OpenFileWithMode(path, mode);
        if (m_File != nullptr) {
            // An append stream starts at the end of the file, so its position is asked of the
            // stream.
            m_Position = mode == kAppendPermission ? static_cast<int64_t>(ftello(m_File)) : 0;
            m_LastAccess = kNoAccess;
            return true;
        }
    }
    if (!(flags & kSilentReturnOnOpenFail)) {
        ErrorString("Failed to open file at path: " + path);
    }
    return false;
}

bool File::Close() {
    if (m_File != nullptr && std::fclose(m_File) != 0) {
        ErrorString("Closing file " + m_Path);
    }
    m_File = nullptr;
    m_Path.clear();
    m_Position = 0;
    m_LastAccess = kNoAccess;
    return true;
}

// After 100 bytes read at 0, a read at 100 goes straight on, while a write at 100 seeks first
// although the position matches.
bool File::SeekFor(int64_t position, LastAccess access) {
    bool switching = m_LastAccess != kNoAccess && m_LastAccess != access;
    if (position != m_Position || switching) {
        if (position < 0 || fseeko(m_File, static_cast<off_t>(position), SEEK_SET) != 0) {
            m_Position = -1;
            return false;
        }
        m_Position = position;
    }
    m_LastAccess = access;
    return true;
}

size_t File::Read(int64_t position, void* buffer, size_t length) {
    if (m_File == nullptr) {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!SeekFor(position, kReadAccess)) {
        return 0;
    }
    size_t count = std::fread(buffer, 1, length, m_File);
    // A short count alone is the end of the file; the stream's error flag tells a failure apart.
    // It is cleared so that a later short read is not mistaken for one.
    if (count < length && std::ferror(m_File)) {
        std::clearerr(m_File);
        m_Position = -1;
        return 0;
    }
    m_Position += static_cast<int64_t>(count);
    return count;
}

bool File::Write(int64_t position, const void* data, size_t length) {
    if (m_File == nullptr) {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!SeekFor(position, kWriteAccess)) {
        return false;
    }
    // Success means that the stream took the bytes; those still buffered reach the file at a later
    // flush or at Close.
    if (std::fwrite(data, 1, length, m_File) != length) {
        std::clearerr(m_File);
        m_Position = -1;
        return false;
    }
    m_Position += static_cast<int64_t>(length);
    return true;
}

bool File::Write(const void* data, size_t length) {
    if (m_File == nullptr) {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    // Seeking by zero keeps the place but counts as the repositioning that stdio demands between a
    // read and a write.
    if (m_LastAccess == kReadAccess && fseeko(m_File, 0, SEEK_CUR) != 0) {
        return false;
    }
    m_LastAccess = kWriteAccess;
    if (std::fwrite(data, 1, length, m_File) != length) {
        std::clearerr(m_File);
        return false;
    }
    // An unknown position stays unknown, so that the next positioned access seeks.
    if (m_Position >= 0) {
        m_Position += static_cast<int64_t>(length);
    }
    return true;
}
