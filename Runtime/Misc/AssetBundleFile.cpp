#include "Runtime/Misc/AssetBundleFile.h"

#include "Runtime/Utilities/PathNameUtility.h"

#include <cstring>
#include <set>

namespace {

// More level blocks than this cannot be a real build and would only make the reader loop.
constexpr uint32_t kMaximumLevelCount = 1u << 16;

class Cursor {
public:
    Cursor(const unsigned char* data, size_t size, size_t position) : m_Data(data), m_Size(size), m_Position(position) {}

    bool ReadString(std::string& text) {
        if (m_Position > m_Size) {
            return false;
        }
        const void* end = memchr(m_Data + m_Position, 0, m_Size - m_Position);
        if (end == nullptr) {
            return false;
        }
        const size_t length = static_cast<const unsigned char*>(end) - (m_Data + m_Position);
        text.assign(reinterpret_cast<const char*>(m_Data + m_Position), length);
        m_Position += length + 1;
        return true;
    }

    bool ReadNumber(uint32_t& value) {
        if (m_Position > m_Size || m_Size - m_Position < 4) {
            return false;
        }
        const unsigned char* p = m_Data + m_Position;
        value = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
        m_Position += 4;
        return true;
    }

    bool Skip(uint64_t count) {
        if (m_Position > m_Size || m_Size - m_Position < count) {
            return false;
        }
        m_Position += static_cast<size_t>(count);
        return true;
    }

private:
    const unsigned char* m_Data;
    size_t m_Size;
    size_t m_Position;
};

}  // namespace

AssetBundleFile::ParseResult AssetBundleFile::ParseFixedHeader(const unsigned char* data, size_t size, Header& header) {
    if (size < kFixedHeaderSize) {
        return kIncomplete;
    }
    Cursor cursor(data, kFixedHeaderSize, 0);
    if (!cursor.ReadString(header.signature)) {
        return kInvalid;
    }
    if (header.signature != kSignature) {
        return kParsed;
    }
    uint32_t unused = 0;
    if (!cursor.ReadNumber(header.formatVersion) || !cursor.ReadString(header.playerVersion) ||
        !cursor.ReadString(header.engineVersion) || !cursor.ReadNumber(unused) || !cursor.ReadNumber(header.headerSize) ||
        !cursor.ReadNumber(unused) || !cursor.ReadNumber(header.levelCount)) {
        return kInvalid;
    }
    if (header.levelCount > kMaximumLevelCount) {
        return kInvalid;
    }
    const uint64_t smallestHeader = kFixedHeaderSize + uint64_t(header.levelCount) * 8 + 8;
    if (header.headerSize < smallestHeader) {
        return kInvalid;
    }
    return kParsed;
}

AssetBundleFile::ParseResult AssetBundleFile::ParseHeaderRest(const unsigned char* data, size_t size, Header& header) {
    if (size < header.headerSize) {
        return kIncomplete;
    }
    Cursor cursor(data, header.headerSize, kFixedHeaderSize);
    uint32_t unused = 0;
    if (!cursor.Skip(uint64_t(header.levelCount) * 8) || !cursor.ReadNumber(unused) ||
        !cursor.ReadNumber(header.directorySize)) {
        return kInvalid;
    }
    return kParsed;
}

AssetBundleFile::ParseResult AssetBundleFile::ParseDirectory(const unsigned char* data, size_t size, const Header& header,
                                                             uint64_t containerSize,
                                                             std::vector<AssetBundleDirectoryEntry>& entries) {
    entries.clear();
    if (uint64_t(header.headerSize) + header.directorySize > containerSize) {
        return kInvalid;
    }
    if (size < header.directorySize) {
        return kIncomplete;
    }
    Cursor cursor(data, header.directorySize, 0);
    uint32_t count = 0;
    if (!cursor.ReadNumber(count)) {
        return kInvalid;
    }
    // Every entry takes at least a terminator and two numbers.
    if (uint64_t(count) * 9 > header.directorySize) {
        return kInvalid;
    }
    const uint64_t filesSize = containerSize - header.headerSize;
    std::set<std::string> names;
    for (uint32_t i = 0; i < count; ++i) {
        AssetBundleDirectoryEntry entry;
        uint32_t offset = 0;
        uint32_t length = 0;
        if (!cursor.ReadString(entry.name) || !cursor.ReadNumber(offset) || !cursor.ReadNumber(length)) {
            entries.clear();
            return kInvalid;
        }
        // A name listed twice, in any letter case, would make two files of one, whichever
        // path loads them.
        if (uint64_t(offset) + length > filesSize || !names.insert(FileNameKey(entry.name)).second) {
            entries.clear();
            return kInvalid;
        }
        entry.offset = uint64_t(header.headerSize) + offset;
        entry.size = length;
        entries.push_back(entry);
    }
    return kParsed;
}

AssetBundleFile::ParseResult AssetBundleFile::ParseContainer(const unsigned char* data, size_t size, Header& header,
                                                             std::vector<AssetBundleDirectoryEntry>* entries) {
    ParseResult result = ParseFixedHeader(data, size, header);
    if (result != kParsed) {
        return result;
    }
    if (header.signature != kSignature) {
        return kInvalid;
    }
    result = ParseHeaderRest(data, size, header);
    if (result != kParsed || entries == nullptr) {
        return result;
    }
    if (size - header.headerSize < header.directorySize) {
        return kIncomplete;
    }
    // In memory the directory may only point inside what has arrived once all has arrived;
    // until then it is bounded by what the header could describe.
    return ParseDirectory(data + header.headerSize, size - header.headerSize, header, size, *entries);
}

uint64_t AssetBundleFile::CompleteSize(const Header& header, const std::vector<AssetBundleDirectoryEntry>& entries) {
    uint64_t end = uint64_t(header.headerSize) + header.directorySize;
    for (const AssetBundleDirectoryEntry& entry : entries) {
        if (entry.offset + entry.size > end) {
            end = entry.offset + entry.size;
        }
    }
    return end;
}
