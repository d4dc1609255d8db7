#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How much of a web-stream container's data one level needs: data bytes arrived (counted
// after the header) and bytes of data produced (decompressed or stored).
struct WebStreamLevel {
    uint32_t compressedEnd = 0;
    uint32_t uncompressedEnd = 0;
};

// The parsed header of a web-stream container: "OrvexWeb" (LZMA-compressed data) or
// "OrvexRaw" (stored data), all numbers 32-bit big-endian.
struct WebStreamHeader {
    uint32_t formatVersion = 0;
    std::string firstVersion;
    std::string secondVersion;
    uint32_t reserved = 0;
    uint32_t headerSize = 0;
    uint32_t completeFileSize = 0;
    uint32_t levelsBeforeFirstLoad = 0;
    std::vector<WebStreamLevel> levels;
    bool parsed = false;
    bool compressed = false;
};

enum WebStreamHeaderResult {
    kWebStreamHeaderParsed = 0,
    kWebStreamHeaderNeedsMoreData = 1,
    kWebStreamHeaderInvalid = 2,
};

// Parses the header from the bytes [first, end) received so far. Invalid: another
// signature, fewer levels than must load first, a level table or field that does not fit
// in the header size, or a stored container of version 2 or later smaller than its own
// header. Version 1 carries no complete size (0).
int ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* first, const uint8_t* end);

// The bytes of stored data after the header: the complete size less the header size; a
// version-1 container, which has no complete size, stores what its last level needs.
int64_t StoredWebStreamDataSize(const WebStreamHeader& header);
