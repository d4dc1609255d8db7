#pragma once

#include "PlatformDependent/CommonWebPlugin/FileStream.h"

#include <lzma/LzmaDec.h>

#include <atomic>
#include <memory>

// The compressed ("OrvexWeb") container's data: classic LZMA (5 property bytes, a 64-bit
// little-endian size, the compressed bytes) decoded in steps into one output buffer, which
// each kind then keeps or writes on.
class CompressedFileStream : public FileStream {
public:
    static constexpr size_t kOutputBufferSize = 262144;
    static constexpr size_t kLzmaHeaderSize = 13;

    CompressedFileStream() {}
    ~CompressedFileStream() override;

    void Finish() override;
    void FeedData(const uint8_t* bytes, size_t length) override;
    int GetExpectedSize() const override { return m_ExpectedSize.load(std::memory_order_acquire); }
    int GetProcessedSize() const override { return m_ProcessedSize.load(std::memory_order_acquire); }

protected:
    // The next length bytes of decompressed data are at the start of the output buffer.
    virtual void WriteDecompressed(size_t length) = 0;
    const uint8_t* GetOutputBuffer() const { return m_OutputBuffer.get(); }

private:
    // Consumes the 13-byte LZMA header; false when the stream cannot go on.
    bool ReadLzmaHeader(const uint8_t* bytes, size_t length);
    void Decompress(const uint8_t* bytes, size_t length);
    void ReleaseDecoder();

    CLzmaDec m_Decoder;
    std::atomic<int32_t> m_ExpectedSize{0};
    std::atomic<int32_t> m_ProcessedSize{0};
    std::unique_ptr<uint8_t[]> m_OutputBuffer;
    bool m_DecoderReady = false;
};
