#include "PlatformDependent/CommonWebPlugin/FileStreamCacheWriter.h"

#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/DownloadCache.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kCantWrite = "Couldn't write to cache file!";
const char* const kCantMove = "Couldn't move cache data into place.";

}  // namespace

FileStreamCacheWriter::FileStreamCacheWriter(const std::string& cacheKey, int cacheVersion)
    : m_CacheKey(cacheKey), m_CacheVersion(cacheVersion) {
    if (GetCachingManager().GetCurrentCache() == nullptr) {
        return;
    }
    m_TempFolder = CachingManager::GetTempFolder();
    if (!m_TempFolder.empty()) {
        m_Lock = std::fopen(JoinPath(m_TempFolder, "__lock").c_str(), "wb");
    }
}

FileStreamCacheWriter::~FileStreamCacheWriter() {
    CloseCurrent();
    if (m_Lock != nullptr) {
        std::fclose(m_Lock);
    }
    if (!m_TempFolder.empty() && IsDirectory(m_TempFolder)) {
        DeleteRecursively(m_TempFolder);
    }
}

bool FileStreamCacheWriter::IsWritableName(const std::string& name) {
    return CachingManager::IsPlainFileName(name) && name != "." && name != "__lock" && name != "__info";
}

void FileStreamCacheWriter::CloseCurrent() {
    if (m_Current != nullptr) {
        std::fclose(m_Current);
        m_Current = nullptr;
    }
    m_CurrentName.clear();
}

bool FileStreamCacheWriter::MakeRoom(uint64_t bytes, std::string& error) {
    DownloadCache* cache = GetCachingManager().GetCurrentCache();
    // Refused before other entries are freed for it; the commit asks again.
    if (cache != nullptr &&
        CachingManager::IsReplacementRefused(
            JoinPath(CachingManager::GetCacheFolder(*cache, std::string(), false),
                     CachingManager::CacheEntryName(m_CacheKey, m_CacheVersion)))) {
        error = kCantMove;
        return false;
    }
    if (cache == nullptr || !cache->FreeSpace(bytes)) {
        error = "Not enough space in cache to write file.";
        return false;
    }
    return true;
}

bool FileStreamCacheWriter::WritePiece(const std::vector<FileStreamEntry>& entries, int64_t position,
                                       const uint8_t* bytes, size_t size, std::string& error) {
    const int64_t length = static_cast<int64_t>(size);
    bool waiting = true;
    bool progress = true;
    // Passes repeat while an entry waits for the open file to close, and only while they
    // write bytes the open file did not have: a rewrite of the same range is no progress.
    while (waiting && progress) {
        waiting = false;
        progress = false;
        for (const FileStreamEntry& entry : entries) {
            const int64_t skip = std::max<int64_t>(0, entry.start - position);
            // An empty file has no bytes to wait for: opened here it would never close and
            // hold back every file after it. The commit makes it.
            if (entry.end == entry.start || skip >= length || entry.end - position <= 0) {
                continue;
            }
            if (entry.name != m_CurrentName || m_Current == nullptr) {
                if (m_Current != nullptr) {
                    waiting = true;
                    continue;
                }
                if (m_TempFolder.empty() || !IsWritableName(entry.name) ||
                    (m_Current = std::fopen(JoinPath(m_TempFolder, entry.name).c_str(), "wb")) == nullptr) {
                    error = kCantWrite;
                    return false;
                }
                m_CurrentName = entry.name;
                m_CurrentWrittenTo = 0;
            }
            const int64_t inFile = position + skip - entry.start;
            const int64_t count = std::min(length - skip, entry.end - position - skip);
            if (inFile + count <= m_CurrentWrittenTo) {
                continue;
            }
            if (std::fseek(m_Current, static_cast<long>(inFile), SEEK_SET) != 0 ||
                std::fwrite(bytes + skip, 1, static_cast<size_t>(count), m_Current) != static_cast<size_t>(count)) {
                error = kCantWrite;
                return false;
            }
            m_BytesWritten += static_cast<uint32_t>(count);
            m_CurrentWrittenTo = inFile + count;
            progress = true;
            if (inFile + count == entry.end - entry.start) {
                CloseCurrent();
            }
        }
    }
    if (waiting) {
        // The piece's bytes for the waiting files are gone: the entry could only be incomplete.
        error = kCantWrite;
        return false;
    }
    return true;
}

bool FileStreamCacheWriter::WriteEmptyFilesAndCheck(const std::vector<FileStreamEntry>& entries) {
    if (m_TempFolder.empty()) {
        return false;
    }
    for (const FileStreamEntry& entry : entries) {
        if (!IsWritableName(entry.name)) {
            return false;
        }
        if (entry.end == entry.start && !IsRegularFile(JoinPath(m_TempFolder, entry.name))) {
            FILE* empty = std::fopen(JoinPath(m_TempFolder, entry.name).c_str(), "wb");
            if (empty == nullptr || std::fclose(empty) != 0) {
                return false;
            }
        }
    }
    // Checked only once every file is made, so that no later entry can change one checked.
    for (const FileStreamEntry& entry : entries) {
        if (GetFileLength(JoinPath(m_TempFolder, entry.name)) != entry.end - entry.start) {
            return false;
        }
    }
    return true;
}

bool FileStreamCacheWriter::Commit(const std::vector<FileStreamEntry>& entries, std::string& error) {
    CloseCurrent();
    // The information of an entry without files is one its own reader refuses: it would
    // take room in the cache and never load.
    if (entries.empty()) {
        error = "Couldn't write cache header file.";
        return false;
    }
    // The entry's information lists every file: one missing or short would be read as whole.
    if (!WriteEmptyFilesAndCheck(entries)) {
        error = kCantWrite;
        return false;
    }
    DownloadCache* cache = GetCachingManager().GetCurrentCache();
    const std::string cacheFolder =
        cache != nullptr ? CachingManager::GetCacheFolder(*cache, std::string(), true) : std::string();
    std::vector<std::string> names;
    std::vector<int64_t> lengths;
    for (const FileStreamEntry& entry : entries) {
        names.push_back(entry.name);
        lengths.push_back(entry.end - entry.start);
    }
    // The lengths let a cached load tell a file cut or emptied later from one that was empty.
    const uint32_t infoSize =
        m_TempFolder.empty() ? 0 : CachingManager::WriteEntryInfo(m_TempFolder, names, CachingManager::Now(), lengths,
                                                                   CachingManager::NewEntryToken());
    if (cacheFolder.empty() || infoSize == 0) {
        error = "Couldn't write cache header file.";
        return false;
    }
    m_BytesWritten += infoSize;
    const std::string target = JoinPath(cacheFolder, CachingManager::CacheEntryName(m_CacheKey, m_CacheVersion));
    if (m_Lock != nullptr) {
        std::fclose(m_Lock);
        m_Lock = nullptr;
    }
    std::remove(JoinPath(m_TempFolder, "__lock").c_str());
    // Another download of the same entry may commit at the same time: each wrote its own
    // folder, and the one that lands last replaces the other whole.
    if (CachingManager::MoveEntryIntoPlace(m_TempFolder, target) != CachingManager::EntryMove::kMoved) {
        error = kCantMove;
        return false;
    }
    ConsolePrintf("%s cached to %s\n", m_CacheKey.c_str(), target.c_str());
    cache->AddEntry(target, m_BytesWritten);
    m_TempFolder.clear();
    return true;
}
