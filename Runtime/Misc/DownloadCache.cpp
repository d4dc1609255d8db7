#include "Runtime/Misc/DownloadCache.h"

#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cstdlib>
#include <set>

DownloadCache::DownloadCache()
    : m_ExpirationTime(0xFFFFFFFFu),
      m_BytesUsed(0),
      m_MaximumBytes(kUnlimitedBytes),
      m_ExpirationDelay(kMaximumExpirationDelay),
      m_Ready(false) {}

DownloadCache::~DownloadCache() { StopIndexing(); }

std::string DownloadCache::GetFolder() const { return CachingManager::GetCachePath(m_Name, false); }

bool DownloadCache::Open(const std::string& name, bool rebuildIndex) {
    StopIndexing();
    m_Name = name;
    m_ExpirationTime = CachingManager::Now() + m_ExpirationDelay;
    ReadCacheInfo();
    if (!rebuildIndex) {
        m_Ready.store(true, std::memory_order_release);
        return true;
    }
    {
        Mutex::AutoLock lock(m_IndexMutex);
        m_Ready.store(false, std::memory_order_release);
        m_BytesUsed = 0;
        m_Index.clear();
    }
    m_IndexThread.Run(IndexThreadEntry, this);
    return true;
}

// A finished index thread is still joined: else it leaks, and the next Open cannot start one.
void DownloadCache::StopIndexing() { m_IndexThread.WaitForExit(true); }

void* DownloadCache::IndexThreadEntry(void* cache) {
    static_cast<DownloadCache*>(cache)->BuildIndex();
    return nullptr;
}

void DownloadCache::BuildIndex() {
    std::set<std::string> entries;
    const std::string folder = GetFolder();
    if (!folder.empty()) {
        ListFolder(folder, entries);
    }
    for (const std::string& entry : entries) {
        if (m_Ready.load(std::memory_order_acquire) || m_IndexThread.IsQuitRequested()) {
            break;
        }
        if (IsDirectory(entry)) {
            AddEntry(entry, CachingManager::GetFolderSize(entry));
        }
    }
    Mutex::AutoLock lock(m_IndexMutex);
    WriteCacheInfo(false);
    m_Ready.store(true, std::memory_order_release);
}

void DownloadCache::ReadCacheInfo() {
    const std::string folder = GetFolder();
    std::string text;
    if (folder.empty() || !ReadWholeFileToString(text, JoinPath(folder, "__info"))) {
        return;
    }
    char* end = nullptr;
    const unsigned long long value = strtoull(text.c_str(), &end, 10);
    if (end != text.c_str() && value <= 0xFFFFFFFFull) {
        m_ExpirationTime = static_cast<uint32_t>(value);
    }
}

void DownloadCache::WriteCacheInfo(bool refreshExpiration) {
    const std::string folder = GetFolder();
    if (folder.empty() || !IsDirectory(folder)) {
        return;
    }
    if (refreshExpiration) {
        m_ExpirationTime = CachingManager::Now() + m_ExpirationDelay;
    }
    Mutex::AutoLock lock(m_IndexMutex);
    const uint32_t oldest = m_Index.empty() ? 0 : m_Index.begin()->first;
    const std::string text = FormatString("%u\n1\n%u\n", m_ExpirationTime, oldest);
    File file;
    if (file.Open(JoinPath(folder, "__info"), kWritePermission, kSilentReturnOnOpenFail | kRetryOnOpenFail)) {
        file.Write(0, text.data(), text.size());
        file.Close();
    }
}

void DownloadCache::AddEntry(const std::string& folder, uint32_t size) {
    uint32_t time = 0;
    CachingManager::ReadEntryInfo(folder, time, nullptr);
    const uint32_t now = CachingManager::Now();
    if (time > 0 && now > m_ExpirationDelay && time < now - m_ExpirationDelay) {
        DeleteRecursively(folder);
        return;
    }
    Entry entry;
    entry.folder = folder;
    entry.size = size;
    entry.lastUsed = time;
    const std::string name = GetFileNameFromPath(folder);
    const size_t at = name.rfind('@');
    if (at != std::string::npos) {
        entry.version = atoi(name.c_str() + at + 1);
    }
    Mutex::AutoLock lock(m_IndexMutex);
    RemoveEntry(folder);
    m_BytesUsed += size;
    m_Index.emplace(time, entry);
}

void DownloadCache::RemoveEntry(const std::string& folder) {
    Mutex::AutoLock lock(m_IndexMutex);
    for (auto entry = m_Index.begin(); entry != m_Index.end(); ++entry) {
        if (entry->second.folder == folder) {
            m_BytesUsed -= entry->second.size < m_BytesUsed ? entry->second.size : m_BytesUsed;
            m_Index.erase(entry);
            return;
        }
    }
}

bool DownloadCache::FreeSpace(uint64_t needed) {
    Mutex::AutoLock lock(m_IndexMutex);
    auto free = [this]() { return m_MaximumBytes > m_BytesUsed ? m_MaximumBytes - m_BytesUsed : 0; };
    for (auto entry = m_Index.begin(); entry != m_Index.end() && free() < needed;) {
        const std::string& folder = entry->second.folder;
        const bool gone = !IsDirectory(folder);
        if (gone || (!IsFileLocked(JoinPath(folder, "__lock")) && DeleteRecursively(folder))) {
            m_BytesUsed -= entry->second.size < m_BytesUsed ? entry->second.size : m_BytesUsed;
            entry = m_Index.erase(entry);
        } else {
            ++entry;
        }
    }
    return free() >= needed;
}

void DownloadCache::MarkEntryUsed(const std::string& folder, uint32_t time) {
    Mutex::AutoLock lock(m_IndexMutex);
    for (auto entry = m_Index.begin(); entry != m_Index.end(); ++entry) {
        if (entry->second.folder == folder) {
            Entry moved = entry->second;
            moved.lastUsed = time;
            m_Index.erase(entry);
            m_Index.emplace(time, moved);
            return;
        }
    }
}

void DownloadCache::ClearIndex() {
    Mutex::AutoLock lock(m_IndexMutex);
    m_Index.clear();
    m_BytesUsed = 0;
}

uint64_t DownloadCache::GetBytesUsed() {
    Mutex::AutoLock lock(m_IndexMutex);
    return m_BytesUsed;
}

std::vector<DownloadCache::Entry> DownloadCache::GetEntries() {
    Mutex::AutoLock lock(m_IndexMutex);
    std::vector<Entry> entries;
    for (const auto& entry : m_Index) {
        entries.push_back(entry.second);
    }
    return entries;
}
