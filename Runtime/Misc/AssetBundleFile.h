#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A file inside an uncompressed bundle container; the offset is from the container's start.
struct AssetBundleDirectoryEntry {
    std::string name;
    uint64_t offset = 0;
    uint64_t size = 0;
};

// The uncompressed bundle container, signed "OrvexRaw": header, level blocks, directory.
// All numbers are 32-bit big-endian. Every size and offset is checked against the data, so
// a crafted header cannot point the readers outside it.
class AssetBundleFile {
public:
    enum ParseResult {
        kParsed = 0,
        kIncomplete = 1,  // the data ends before the part asked for
        kInvalid = 2,
    };

    static constexpr size_t kFixedHeaderSize = 43;
    static constexpr const char* kSignature = "OrvexRaw";

    struct Header {
        std::string signature;
        uint32_t formatVersion = 0;
        std::string playerVersion;
        std::string engineVersion;
        uint32_t headerSize = 0;
        uint32_t levelCount = 0;
        uint32_t directorySize = 0;
    };

    // The signature and fixed fields from the first bytes; kInvalid when a field does not
    // end inside the fixed header.
    static ParseResult ParseFixedHeader(const unsigned char* data, size_t size, Header& header);
    // The level pairs and the directory size from the whole header.
    static ParseResult ParseHeaderRest(const unsigned char* data, size_t size, Header& header);
    // The directory block read at the header size; containerSize bounds every entry.
    static ParseResult ParseDirectory(const unsigned char* data, size_t size, const Header& header,
                                      uint64_t containerSize, std::vector<AssetBundleDirectoryEntry>& entries);
    // Header and directory of a container held whole in memory; kIncomplete while more
    // bytes are needed to tell.
    static ParseResult ParseContainer(const unsigned char* data, size_t size, Header& header,
                                      std::vector<AssetBundleDirectoryEntry>* entries);
    // The size a container's header announces, header, directory and files included.
    static uint64_t CompleteSize(const Header& header, const std::vector<AssetBundleDirectoryEntry>& entries);
};
