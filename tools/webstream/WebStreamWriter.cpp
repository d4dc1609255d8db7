#include "WebStreamWriter.h"

#include <lzma/LzmaEnc.h>

#include <cstdlib>

namespace {

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendString(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void* Allocate(void*, size_t size) { return std::malloc(size); }
void Free(void*, void* address) { std::free(address); }
ISzAlloc gAllocator = {Allocate, Free};

}  // namespace

std::vector<uint8_t> WriteWebStreamData(const std::vector<WebStreamFile>& files) {
    size_t directorySize = 4;
    for (const WebStreamFile& file : files) directorySize += file.name.size() + 1 + 8;
    std::vector<uint8_t> data;
    AppendBigEndian(data, static_cast<uint32_t>(files.size()));
    size_t offset = directorySize;
    for (const WebStreamFile& file : files) {
        AppendString(data, file.name);
        AppendBigEndian(data, static_cast<uint32_t>(offset));
        AppendBigEndian(data, static_cast<uint32_t>(file.listedSize >= 0 ? file.listedSize : file.bytes.size()));
        offset += file.bytes.size();
    }
    for (const WebStreamFile& file : files) data.insert(data.end(), file.bytes.begin(), file.bytes.end());
    return data;
}

std::vector<uint8_t> CompressLzma(const std::vector<uint8_t>& data) {
    CLzmaEncProps properties;
    LzmaEncProps_Init(&properties);
    properties.dictSize = 1 << 20;
    std::vector<uint8_t> out(13 + data.size() + data.size() / 2 + 1024);
    SizeT propertiesSize = LZMA_PROPS_SIZE;
    SizeT compressedSize = out.size() - 13;
    if (LzmaEncode(out.data() + 13, &compressedSize, data.data(), data.size(), &properties, out.data(),
                   &propertiesSize, 0, nullptr, &gAllocator, &gAllocator) != SZ_OK) {
        return std::vector<uint8_t>();
    }
    const uint64_t size = data.size();
    for (int i = 0; i < 8; ++i) out[5 + i] = static_cast<uint8_t>(size >> (8 * i));
    out.resize(13 + compressedSize);
    return out;
}

std::vector<uint8_t> WriteWebStream(const std::vector<WebStreamFile>& files, const WebStreamLayout& layout) {
    const std::vector<uint8_t> data = WriteWebStreamData(files);
    const std::vector<uint8_t> body = layout.compressed ? CompressLzma(data) : data;
    std::vector<size_t> levels = layout.levelFileCounts;
    if (levels.empty()) levels.push_back(files.size());

    std::vector<uint8_t> header;
    AppendString(header, layout.compressed ? "OrvexWeb" : "OrvexRaw");
    AppendBigEndian(header, layout.formatVersion);
    AppendString(header, "3.x.x");
    AppendString(header, layout.secondVersion);
    AppendBigEndian(header, 0);
    const size_t headerSizeAt = header.size();
    AppendBigEndian(header, 0);
    AppendBigEndian(header, layout.levelsBeforeFirstLoad);
    AppendBigEndian(header, static_cast<uint32_t>(levels.size()));
    const size_t directorySize = data.size() - [&files] {
        size_t total = 0;
        for (const WebStreamFile& file : files) total += file.bytes.size();
        return total;
    }();
    for (size_t fileCount : levels) {
        size_t end = directorySize;
        for (size_t i = 0; i < fileCount && i < files.size(); ++i) end += files[i].bytes.size();
        AppendBigEndian(header, static_cast<uint32_t>(layout.compressed ? body.size() : end));
        AppendBigEndian(header, static_cast<uint32_t>(end));
    }
    const size_t headerSize = header.size() + (layout.formatVersion >= 2 ? 4 : 0) + (layout.formatVersion > 2 ? 4 : 0);
    if (layout.formatVersion >= 2) AppendBigEndian(header, static_cast<uint32_t>(headerSize + body.size()));
    if (layout.formatVersion > 2) AppendBigEndian(header, static_cast<uint32_t>(directorySize));
    for (int i = 0; i < 4; ++i) header[headerSizeAt + i] = static_cast<uint8_t>(headerSize >> (24 - 8 * i));

    header.insert(header.end(), body.begin(), body.end());
    return header;
}
