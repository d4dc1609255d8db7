#pragma once

#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/FileStreamCacheWriter.h"

// The compressed container's files decompressed straight into a download-cache entry.
class CompressedFileStreamDiskCache : public CompressedFileStream {
public:
    CompressedFileStreamDiskCache(const std::string& cacheKey, int cacheVersion) : m_Writer(cacheKey, cacheVersion) {}

    void AddFile(const std::string& name, int32_t start, int32_t end) override {
        m_Entries.push_back({name, end, nullptr, start});
    }
    // Commits the cache entry when nothing went wrong, then releases the decoder.
    void Finish() override;
    int GetKind() const override { return kCompressedDiskCache; }

protected:
    void WriteDecompressed(size_t length) override;

private:
    FileStreamCacheWriter m_Writer;
};
