#pragma once

#include "PlatformDependent/CommonWebPlugin/FileStreamCacheWriter.h"
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStream.h"

// The stored container's files written straight into a download-cache entry as they
// arrive; nothing of the data is kept in memory.
class UncompressedFileStreamDiskCache : public UncompressedFileStream {
public:
    UncompressedFileStreamDiskCache(const std::string& cacheKey, int cacheVersion) : m_Writer(cacheKey, cacheVersion) {}

    void AddFile(const std::string& name, int32_t start, int32_t end) override {
        m_Entries.push_back({name, end, nullptr, start});
    }
    void Finish() override;
    void FeedData(const uint8_t* bytes, size_t length) override;
    int GetKind() const override { return kUncompressedDiskCache; }
    bool TryReadDirectory(bool tolerant) override {
        (void)tolerant;
        return false;
    }

private:
    FileStreamCacheWriter m_Writer;
    bool m_DirectoryRead = false;
};
