// Web-stream containers as a download delivers them: the header parsed from the first
// bytes, then the data fed in pieces (sizes picked by the first input byte) to the memory
// stream the container asks for, the directory re-read after every piece as the main thread
// does. Every entry must lie in data that exists. The whole input then goes through the
// player's own path: a web stream decodes it and a bundle is made of it, loaded and unloaded.

#include "BundleFuzzing.h"
#include "PlatformDependent/CommonWebPlugin/CompressedFileStreamMemory.h"
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool silenced = false;
    if (!silenced) {
        silenced = true;
        SetLogMessageCallback([](const std::string&, const std::string&, int) {});
    }
    if (size < 2) {
        return 0;
    }
    const size_t piece = 1 + data[0] * 17u;
    data += 1;
    size -= 1;
    WebStreamHeader header;
    if (ParseWebStreamHeader(header, data, data + size) != kWebStreamHeaderParsed) {
        return 0;
    }
    std::unique_ptr<FileStream> stream;
    if (header.compressed) {
        stream.reset(new CompressedFileStreamMemory());
    } else {
        UncompressedFileStream* stored = new UncompressedFileStream();
        stored->SetExpectedSize(StoredWebStreamDataSize(header));
        stream.reset(stored);
    }
    for (size_t at = header.headerSize; at < size && stream->GetError().empty(); at += piece) {
        stream->FeedData(data + at, std::min(piece, size - at));
        stream->TryReadDirectory(true);
        volatile uint8_t sink = 0;
        for (const FileStreamEntry& entry : stream->GetEntries()) {
            if (entry.start < 0 || entry.end > stream->GetProcessedSize() || entry.blocks == nullptr) {
                std::fprintf(stderr, "entry %s [%d, %d) lies outside the data\n", entry.name.c_str(), entry.start,
                             entry.end);
                std::abort();
            }
            if (entry.end > entry.start) {
                const int32_t last = entry.end - 1;
                sink = static_cast<uint8_t>(sink + entry.blocks[last / FileStreamBlocks::kBlockSize][last % FileStreamBlocks::kBlockSize]);
            }
        }
    }
    stream->Finish();
    BundleFuzzing::ThroughWebStream(data, size);
    return 0;
}
