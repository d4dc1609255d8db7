// Uncompressed bundle containers as a download or CreateFromMemory hands them over: header,
// level blocks and directory, then the entries the loader would register; then the bundle
// made from them, its assets loaded and the bundle unloaded again.

#include "BundleFuzzing.h"
#include "Runtime/Misc/AssetBundleFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AssetBundleFile::Header header;
    std::vector<AssetBundleDirectoryEntry> entries;
    if (AssetBundleFile::ParseContainer(data, size, header, &entries) != AssetBundleFile::kParsed) {
        return 0;
    }
    // Every entry must lie inside the data: touch its first and last byte.
    volatile uint8_t sink = 0;
    for (const AssetBundleDirectoryEntry& entry : entries) {
        if (entry.size > 0) {
            sink = static_cast<uint8_t>(sink + data[entry.offset] + data[entry.offset + entry.size - 1]);
        }
    }
    (void)AssetBundleFile::CompleteSize(header, entries);
    BundleFuzzing::StartOnce();
    BundleFuzzing::LoadAndUnload(AssetBundleLoader::ExtractFromMemory(data, size, "fuzz"));
    return 0;
}
