/*
 * Decodes an LZMA stream as its bytes arrive, without holding the whole result in memory. The
 * first FeedData call reads the header and sets up the decoder; the rest of that chunk and all
 * later ones go through Decompress, which fills one output buffer again and again and passes each
 * piece to the derived class's WriteDecompressed. The expected and processed sizes are atomics, so
 * another thread can follow the progress.
 */
#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"

#include "PlatformDependent/CommonWebPlugin/FileStreamBlocks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

void* AllocateForDecoder(void*, size_t size) { return size == 0 ? nullptr : std::malloc(size); }
void FreeForDecoder(void*, void* address) { std::free(address); }
ISzAlloc gDecoderAllocator = {AllocateForDecoder, FreeForDecoder};

}  // namespace

CompressedFileStream::~CompressedFileStream() { ReleaseDecoder(); }

// Runs from both Finish and the destructor; the flag keeps the second call from freeing the
// decoder again, and the first from freeing one that was never set up.
void CompressedFileStream::ReleaseDecoder() {
    m_OutputBuffer.reset();
    if (m_DecoderReady) {
        LzmaDec_Free(&m_Decoder, &gDecoderAllocator);
        m_DecoderReady = false;
    }
}

void CompressedFileStream::Finish() { ReleaseDecoder(); }

bool CompressedFileStream::ReadLzmaHeader(const uint8_t* bytes, size_t length) {
    char text[160];
    // The header is not gathered over several calls, so the first chunk must hold all 13 bytes: 12
    // are refused.
    if (length <= kLzmaHeaderSize - 1) {
        std::snprintf(text, sizeof(text), "Invalid Orvex Web File (LZMA header to short, got %d, needed %d).",
                      static_cast<int>(length), static_cast<int>(kLzmaHeaderSize));
        SetError(text);
        return false;
    }
    // Only the low half of the 64-bit size is used; it is unsigned and capped, so a size
    // that does not fit is refused instead of read as negative.
    const uint32_t size = uint32_t(bytes[5]) | (uint32_t(bytes[6]) << 8) | (uint32_t(bytes[7]) << 16) |
                          (uint32_t(bytes[8]) << 24);
    if (size > FileStreamBlocks::kMaximumSize) {
        std::snprintf(text, sizeof(text), "Invalid Orvex Web File (LZMA size %u is too large).", size);
        SetError(text);
        return false;
    }
    // No distance can reach further back than the data itself: a dictionary larger than
    // the data would only let a header make the decoder allocate gigabytes.
    uint8_t properties[LZMA_PROPS_SIZE];
    std::memcpy(properties, bytes, LZMA_PROPS_SIZE);
    const uint32_t dictionary = uint32_t(bytes[1]) | (uint32_t(bytes[2]) << 8) | (uint32_t(bytes[3]) << 16) |
                                (uint32_t(bytes[4]) << 24);
    const uint32_t needed = std::max<uint32_t>(size, 1u << 12);
    // For 1 MiB of data and a 64 MiB dictionary, needed is 0x00100000 and the property bytes
    // become 00 00 10 00, lowest byte first. The first property byte stays as it came.
    if (dictionary > needed) {
        for (int i = 0; i < 4; ++i) properties[1 + i] = static_cast<uint8_t>(needed >> (8 * i));
    }
    LzmaDec_Construct(&m_Decoder);
    SRes result = LzmaDec_Allocate(&m_Decoder, properties, LZMA_PROPS_SIZE, &gDecoderAllocator);
    if (result != SZ_OK) {
        std::snprintf(text, sizeof(text),
                      "Invalid Orvex Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
                      static_cast<int>(result), bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]);
        SetError(text);
        return false;
    }
    LzmaDec_Init(&m_Decoder);
    // Set before the buffer is allocated: if that fails, ReleaseDecoder still frees the decoder,
    // and FeedData drops later chunks instead of reading them as a header.
    m_DecoderReady = true;
    m_OutputBuffer.reset(new (std::nothrow) uint8_t[kOutputBufferSize]);
    if (m_OutputBuffer == nullptr) {
        return false;
    }
    m_ExpectedSize.store(static_cast<int32_t>(size), std::memory_order_release);
    return true;
}

void CompressedFileStream::FeedData(const uint8_t* bytes, size_t length) {
    if (HasError()) {
        return;
    }
    if (m_OutputBuffer == nullptr) {
        if (m_DecoderReady || !ReadLzmaHeader(bytes, length)) {
            return;
        }
        bytes += kLzmaHeaderSize;
        length -= kLzmaHeaderSize;
    }
    Decompress(bytes, length);
}

void CompressedFileStream::Decompress(const uint8_t* bytes, size_t length) {
    while (length > 0) {
        // With 600000 bytes expected and two full buffers done, 75712 remain, so the output is
        // limited to that and the decoder is told that the data ends there.
        const size_t remaining = static_cast<size_t>(GetExpectedSize() - GetProcessedSize());
        SizeT outputLength = kOutputBufferSize;
        ELzmaFinishMode finish = LZMA_FINISH_ANY;
        if (remaining <= kOutputBufferSize) {
            outputLength = remaining;
            finish = LZMA_FINISH_END;
        }
        SizeT inputLength = length;
        ELzmaStatus status;
        // Both lengths go in as limits and come back as the bytes really written and consumed.
        if (LzmaDec_DecodeToBuf(&m_Decoder, m_OutputBuffer.get(), &outputLength, bytes, &inputLength, finish,
                                &status) != SZ_OK) {
            SetError("Invalid Orvex Web File (Decompression Failure).");
            return;
        }
        bytes += inputLength;
        length -= inputLength;
        if (outputLength > 0) {
            WriteDecompressed(outputLength);
            // Raised only after the write, so WriteDecompressed sees the offset at which its piece
            // starts.
            m_ProcessedSize.store(GetProcessedSize() + static_cast<int32_t>(outputLength), std::memory_order_release);
            if (HasError()) {
                return;
            }
        }
        // No progress means that the input left over cannot yield more, and the loop would
        // otherwise spin forever.
        if (inputLength == 0 && outputLength == 0) {
            return;
        }
    }
}
