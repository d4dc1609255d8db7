#pragma once

#include "PlatformDependent/CommonWebPlugin/FileStream.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What both disk-cache kinds share: a temporary folder of the download cache holding an
// open "__lock" file, the container's files written into it as their bytes arrive, and the
// commit that moves the folder into place as the cache entry of the key and version.
class FileStreamCacheWriter {
public:
    FileStreamCacheWriter(const std::string& cacheKey, int cacheVersion);
    FileStreamCacheWriter(const FileStreamCacheWriter&) = delete;
    FileStreamCacheWriter& operator=(const FileStreamCacheWriter&) = delete;
    // An uncommitted folder is deleted with its contents.
    ~FileStreamCacheWriter();

    // Asks the current cache for room; false (with the error) when there is none, or when
    // the entry is one a loaded bundle reads, which its commit could not replace.
    bool MakeRoom(uint64_t bytes, std::string& error);
    // Writes the bytes of data positions [position, position + size) into the files whose
    // ranges they meet, one open file at a time; false (with the error) when a file cannot
    // be written.
    bool WritePiece(const std::vector<FileStreamEntry>& entries, int64_t position, const uint8_t* bytes, size_t size,
                    std::string& error);
    bool Commit(const std::vector<FileStreamEntry>& entries, std::string& error);

    // Names the container gives its files that must not become cache files: they would be
    // no file, the folder itself or the stream's own files.
    static bool IsWritableName(const std::string& name);

private:
    void CloseCurrent();
    // Makes the empty files and checks that every file holds its whole length.
    bool WriteEmptyFilesAndCheck(const std::vector<FileStreamEntry>& entries);

    std::string m_CacheKey;
    int m_CacheVersion;
    std::string m_TempFolder;
    FILE* m_Lock = nullptr;
    FILE* m_Current = nullptr;
    std::string m_CurrentName;
    // How far into the open file bytes have been written.
    int64_t m_CurrentWrittenTo = 0;
    uint32_t m_BytesWritten = 0;
};
