#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One file packed into a container.
struct WebStreamFile {
    std::string name;
    std::vector<uint8_t> bytes;
    // The size the directory lists, when not the bytes' own: damaged containers for tests.
    int64_t listedSize = -1;
};

struct WebStreamLayout {
    bool compressed = true;
    uint32_t formatVersion = 3;
    // Per level, the number of leading files it needs; empty: one level needing every file.
    std::vector<size_t> levelFileCounts;
    uint32_t levelsBeforeFirstLoad = 1;
    // The header's second version string. Bundle readers of stored containers want the
    // fixed fields within the first 43 bytes, which a short one keeps.
    std::string secondVersion = "webstream writer";
};

// The container's data: directory (count, then name, offset and size per file, big-endian),
// then the files one after another.
std::vector<uint8_t> WriteWebStreamData(const std::vector<WebStreamFile>& files);
// Classic LZMA: 5 property bytes, the 64-bit little-endian size, the compressed bytes.
std::vector<uint8_t> CompressLzma(const std::vector<uint8_t>& data);
// A whole container: "OrvexWeb" or "OrvexRaw" header, level table and data. A compressed
// level's compressed end is the whole compressed size (what it needs at most).
std::vector<uint8_t> WriteWebStream(const std::vector<WebStreamFile>& files, const WebStreamLayout& layout);
