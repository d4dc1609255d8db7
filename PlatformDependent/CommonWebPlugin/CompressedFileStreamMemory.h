/*
 * Connects the compressed stream to block storage: output is written into the blocks, and the
 * directory is read back out of them.
 */
#pragma once

#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/FileStreamBlocks.h"

// The compressed container's decompressed data kept in memory blocks.
class CompressedFileStreamMemory : public CompressedFileStream {
public:
    void AddFile(const std::string& name, int32_t start, int32_t end) override;
    int GetKind() const override { return kCompressedMemory; }
    bool TryReadDirectory(bool tolerant) override;

    uint8_t** GetBlocks() { return m_Blocks.GetBlocks(); }

protected:
    void WriteDecompressed(size_t length) override;

private:
    // File entries point into this object's pointer array, so they must not outlive the stream.
    FileStreamBlocks m_Blocks;
};
