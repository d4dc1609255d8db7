#include "Runtime/Misc/DownloadCache.h"

#include "Runtime/Misc/CachedEntryFolder.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsListedFolder(const std::string& path, const DownloadCache::Entry& entry) {
    struct stat found;
    return entry.inode != 0 && lstat(path.c_str(), &found) == 0 && S_ISDIR(found.st_mode) &&
           static_cast<uint64_t>(found.st_dev) == entry.device && static_cast<uint64_t>(found.st_ino) == entry.inode;
}

}  // namespace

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
    // Judged and listed as the folder read: a commit may put another at the path meanwhile.
    const CachedEntryFolder opened(folder);
    uint32_t time = 0;
    opened.ReadTime(time);
    const uint32_t now = CachingManager::Now();
    if (time > 0 && now > m_ExpirationDelay && time < now - m_ExpirationDelay) {
        opened.Drop(*this);
        return;
    }
    Entry entry;
    entry.folder = folder;
    entry.size = size;
    entry.lastUsed = time;
    opened.GetIdentity(entry.device, entry.inode);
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
        if (Evict(entry->second)) {
            m_BytesUsed -= entry->second.size < m_BytesUsed ? entry->second.size : m_BytesUsed;
            entry = m_Index.erase(entry);
        } else {
            ++entry;
        }
    }
    return free() >= needed;
}

bool DownloadCache::Evict(const Entry& entry) {
    const std::string& path = entry.folder;
    if (CachedEntryFolder::IsGone(path)) {
        return true;
    }
    // Whatever stands there now is another commit's, and that commit lists it.
    if (!IsListedFolder(path, entry)) {
        return true;
    }
    if (IsFileLocked(JoinPath(path, "__lock"))) {
        return false;
    }
    // Taken aside before it is deleted: a commit may swap its folder in at any moment, and
    // only the folder that was listed may go.
    const std::string aside = CachingManager::GetTempFolder();
    if (aside.empty()) {
        ErrorString(FormatString("Could not free the cache entry %s: no temporary folder", path.c_str()));
        return false;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        rmdir(aside.c_str());
        if (error == ENOENT) {
            return true;
        }
        ErrorString(FormatString("Could not free the cache entry %s: %s", path.c_str(), strerror(error)));
        return false;
    }
    if (IsListedFolder(aside, entry)) {
        if (DeleteRecursively(aside)) {
            return true;
        }
        // What could not be deleted stays listed where it was.
        CachedEntryFolder::PutBack(aside, path);
        return false;
    }
    if (!CachedEntryFolder::PutBack(aside, path)) {
        // Never deleted here: it waits in the temporary folder, which the next start-up empties.
        ErrorString(FormatString("Could not put the cache entry %s back from %s", path.c_str(), aside.c_str()));
    }
    return true;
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
