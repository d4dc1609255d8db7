/*
 * Parses the directory at the start of a container's data and hands each entry to the subclass's
 * AddFile, which decides whether it joins m_Entries. Each parse starts from an empty list, so it
 * can be repeated as more data arrives. The strict readers turn any failed parse into the error
 * text, while the tolerant path stays quiet about a directory that is merely cut short.
 */
#include "PlatformDependent/CommonWebPlugin/FileStream.h"

#include "PlatformDependent/CommonWebPlugin/FileStreamBlocks.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

namespace {

const char* const kCantReadDirectory = "Invalid Orvex Web File (Can't read Directory).";

uint32_t ReadBigEndian(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

}  // namespace

bool FileStream::ReadDirectory(const uint8_t* data, size_t length) {
    if (ParseDirectory(data, length) != kDirectoryParsed) {
        SetError(kCantReadDirectory);
        return false;
    }
    return true;
}

bool FileStream::ReadOrderedDirectory(const uint8_t* data, size_t length) {
    if (!ReadDirectory(data, length)) {
        return false;
    }
    int64_t previousEnd = 0;
    for (const FileStreamEntry& entry : m_Entries) {
        // Ranges may touch or leave gaps: 0-100 then 100-250 passes, 0-100 then 90-250 is refused.
        if (entry.start < previousEnd || entry.end < entry.start) {
            SetError(kCantReadDirectory);
            return false;
        }
        previousEnd = entry.end;
    }
    return true;
}

FileStream::DirectoryParse FileStream::ParseDirectory(const uint8_t* data, size_t length) {
    m_Entries.clear();
    if (length < 4) {
        return kDirectoryCutShort;
    }
    // The layout is a big-endian file count, then for each file a zero-terminated name, a 4-byte
    // start and a 4-byte length.
    const uint32_t count = ReadBigEndian(data);
    size_t position = 4;
    const int64_t expected = GetExpectedSize();
    std::set<std::string> names;
    for (uint32_t i = 0; i < count; ++i) {
        // position never passes length, so the subtraction cannot wrap.
        const void* zero = std::memchr(data + position, 0, length - position);
        if (zero == nullptr) {
            m_Entries.clear();
            return kDirectoryCutShort;
        }
        const size_t nameEnd = static_cast<size_t>(static_cast<const uint8_t*>(zero) - data);
        std::string name(reinterpret_cast<const char*>(data + position), nameEnd - position);
        position = nameEnd + 1;
        if (length - position < 8) {
            m_Entries.clear();
            return kDirectoryCutShort;
        }
        const int64_t start = ReadBigEndian(data + position);
        // Added in 64 bits, so a huge start or length cannot wrap round and slip under the limits
        // below.
        const int64_t end = start + ReadBigEndian(data + position + 4);
        position += 8;
        if (end > expected || end > std::numeric_limits<int32_t>::max() || !names.insert(FileNameKey(name)).second) {
            m_Entries.clear();
            return kDirectoryDamaged;
        }
        AddFile(name, static_cast<int32_t>(start), static_cast<int32_t>(end));
    }
    return kDirectoryParsed;
}

bool FileStream::ReadDirectoryFromFirstBlock(const uint8_t* firstBlock, size_t produced, bool tolerant) {
    if (firstBlock == nullptr) {
        return true;
    }
    // Blocks are not contiguous in memory, so a directory longer than the first 102,400 bytes
    // reads as cut short.
    const size_t length = std::min<size_t>(produced, FileStreamBlocks::kBlockSize);
    if (!tolerant) {
        return ReadDirectory(firstBlock, length);
    }
    const DirectoryParse parse = ParseDirectory(firstBlock, length);
    if (parse == kDirectoryDamaged) {
        SetError(kCantReadDirectory);
    }
    return parse == kDirectoryParsed;
}

const FileStreamEntry* FileStream::FindFile(const std::string& name) const {
    for (const FileStreamEntry& entry : m_Entries) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}
