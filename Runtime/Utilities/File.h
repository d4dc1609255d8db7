#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

enum FileOpenMode {
    kReadPermission = 0,       // "rb"
    kWritePermission = 1,      // "wb": truncates or creates
    kReadWritePermission = 2,  // "r+b": an existing file
    kAppendPermission = 3,     // "ab": starts at the end of the file
};

enum FileOpenFlags {
    kSilentReturnOnOpenFail = 1,  // no error report when the file cannot be opened
    kRetryOnOpenFail = 2,         // up to 5 attempts, 0.2 s apart
};

// What a File waits on between the attempts of kRetryOnOpenFail (by default 0.2 s of sleep).
// Tests put their own in place, so that what appears between attempts does so by their order,
// not by a race with the clock. Returns the previous one.
typedef void (*FileRetryPause)();
FileRetryPause SetFileRetryPause(FileRetryPause pause);

// A buffered file that reads and writes at explicit positions. Relative paths are resolved
// against the engine's current directory. One thread at a time.
class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::string& path, int mode, int flags = 0);
    bool Close();

    // Bytes read; a short count at the end of the file is no error.
    size_t Read(int64_t position, void* buffer, size_t length);
    bool Write(int64_t position, const void* data, size_t length);
    // Writes where the stream stands, without seeking.
    bool Write(const void* data, size_t length);

    bool IsOpen() const { return m_File != nullptr; }
    int64_t GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }

private:
    enum LastAccess { kNoAccess, kReadAccess, kWriteAccess };

    bool SeekFor(int64_t position, LastAccess access);

    // -1 after a failed seek, read or positioned write: the next positioned access seeks.
    int64_t m_Position = 0;
    std::string m_Path;
    FILE* m_File = nullptr;
    // A stream must be repositioned between a read and a write.
    LastAccess m_LastAccess = kNoAccess;
};
