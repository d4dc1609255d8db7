#include "Runtime/Misc/DownloadCache.h"

#include "Runtime/Misc/CachedEntryFolder.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Threads/Mutex.h"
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
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t birth = 0;
    return entry.inode != 0 && CachedEntryFolder::GetFolderIdentity(path, device, inode, birth) &&
           device == entry.device && inode == entry.inode && birth == entry.birth;
}

enum ListedMatch { kTheListedEntry, kAnotherEntry, kUnknownEntry };

// The folder opened is the one listed: the same device, inode and birth time, and, where the
// listing and the folder both carry a token, the same token. A rewrite by the version before
// tokens leaves none, and the rest judges it as that version would.
ListedMatch MatchListed(const CachedEntryFolder& opened, const DownloadCache::Entry& entry) {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t birth = 0;
    if (entry.inode == 0 || !opened.GetIdentity(device, inode, birth) || device != entry.device ||
        inode != entry.inode || birth != entry.birth) {
        return kAnotherEntry;
    }
    if (entry.token.empty()) {
        return kTheListedEntry;
    }
    uint32_t time = 0;
    EntryToken token;
    opened.ReadTime(time, &token);
    if (token.damaged) {
        return kUnknownEntry;
    }
    return token.value.empty() || token.value == entry.token ? kTheListedEntry : kAnotherEntry;
}

std::string DamagedTokenReport(const std::string& folder) {
    return FormatString("The cache entry %s has a damaged token; it is listed but never freed until the cache is "
                        "opened again after the entry is next loaded",
                        folder.c_str());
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
    AddEntry(opened, size);
}

void DownloadCache::AddEntry(const CachedEntryFolder& opened, uint32_t size) {
    const std::string& folder = opened.GetPath();
    Entry entry;
    if (!opened.GetIdentity(entry.device, entry.inode, entry.birth)) {
        // Listed unread, it would be the oldest and its space freed without deleting it.
        if (!CachedEntryFolder::IsGone(folder)) {
            ErrorString(FormatString("Could not read the cache entry %s; it is not counted", folder.c_str()));
        }
        return;
    }
    uint32_t time = 0;
    EntryToken token;
    opened.ReadTime(time, &token);
    entry.token = token.value;
    entry.tokenDamaged = token.damaged;
    if (token.damaged) {
        // Said once, as it is listed: freeing space passes over it without a word.
        ErrorString(DamagedTokenReport(folder));
    }
    const uint32_t now = CachingManager::Now();
    // An expired entry a loaded bundle reads stays, listed and counted, until it is unused.
    if (time > 0 && now > m_ExpirationDelay && time < now - m_ExpirationDelay && opened.Drop(*this)) {
        return;
    }
    entry.folder = folder;
    entry.size = size;
    entry.lastUsed = time;
    const std::string name = GetFileNameFromPath(folder);
    const size_t at = name.rfind('@');
    if (at != std::string::npos) {
        entry.version = atoi(name.c_str() + at + 1);
    }
    // A commit moves its folder into place before it lists it under this lock.
    Mutex::AutoLock lock(m_IndexMutex);
    if (!opened.IsAtItsPath()) {
        return;
    }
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
    std::vector<std::string> asides;
    std::vector<std::string> reports;
    bool enough = false;
    {
        Mutex::AutoLock lock(m_IndexMutex);
        auto free = [this]() { return m_MaximumBytes > m_BytesUsed ? m_MaximumBytes - m_BytesUsed : 0; };
        for (auto entry = m_Index.begin(); entry != m_Index.end() && free() < needed;) {
            std::string aside;
            const EvictResult result = Evict(entry->second, aside, reports);
            if (result == kKept) {
                ++entry;
                continue;
            }
            if (result == kTakenAside) {
                asides.push_back(aside);
            }
            m_BytesUsed -= entry->second.size < m_BytesUsed ? entry->second.size : m_BytesUsed;
            entry = m_Index.erase(entry);
        }
        enough = free() >= needed;
    }
    // Said and deleted outside the lock, which the loading thread takes for every cached
    // load (and a script's log listener may load).
    for (const std::string& report : reports) {
        ErrorString(report);
    }
    for (const std::string& aside : asides) {
        if (!DeleteRecursively(aside)) {
            // Out of the cache folder and no longer counted; the next start-up empties it.
            ErrorString(FormatString("Could not delete all of the freed cache entry %s", aside.c_str()));
        }
    }
    return enough;
}

DownloadCache::EvictResult DownloadCache::Evict(Entry& entry, std::string& aside, std::vector<std::string>& reports) {
    const std::string& path = entry.folder;
    // Which folder it is cannot be told: deleting it could delete another.
    if (entry.tokenDamaged) {
        return kKept;
    }
    // Held open from the identity check to the move: its inode cannot pass to another folder.
    const CachedEntryFolder opened(path);
    if (!opened.IsOpen()) {
        if (CachedEntryFolder::IsGone(path) || !IsListedFolder(path, entry)) {
            return kUnlisted;
        }
        reports.push_back(FormatString("Could not free the cache entry %s: it cannot be opened", path.c_str()));
        return kKept;
    }
    const ListedMatch match = MatchListed(opened, entry);
    if (match == kUnknownEntry) {
        // Rewritten since it was listed with a damaged token: said once, kept from now on.
        entry.tokenDamaged = true;
        reports.push_back(DamagedTokenReport(path));
        return kKept;
    }
    // Whatever stands there now is another commit's, and that commit lists it.
    if (match == kAnotherEntry) {
        return kUnlisted;
    }
    // Held until the entry is taken aside: no bundle takes it between the check and the move.
    Mutex::AutoLock inUse(CachingManager::EntriesInUseLock());
    if (IsFileLocked(JoinPath(path, "__lock")) || CachingManager::IsInUse(path)) {
        return kKept;
    }
    // Taken aside before it is deleted: a commit may swap its folder in at any moment, and
    // only the folder that was listed may go.
    aside = CachingManager::GetTempFolder();
    if (aside.empty()) {
        reports.push_back(FormatString("Could not free the cache entry %s: no temporary folder", path.c_str()));
        return kKept;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        rmdir(aside.c_str());
        aside.clear();
        if (error == ENOENT) {
            return kUnlisted;
        }
        reports.push_back(FormatString("Could not free the cache entry %s: %s", path.c_str(), strerror(error)));
        return kKept;
    }
    if (opened.IsThisFolder(aside)) {
        return kTakenAside;
    }
    // A commit's folder, swapped in just before: it goes back, and its commit lists it.
    if (CachedEntryFolder::PutBack(aside, path)) {
        aside.clear();
        return kUnlisted;
    }
    // A later commit has taken the place since, and the one taken aside is superseded, as
    // that commit would have deleted it in place.
    if (!CachedEntryFolder::IsGone(path)) {
        return kTakenAside;
    }
    // Never deleted here: it waits in the temporary folder, which the next start-up empties.
    reports.push_back(FormatString("Could not put the cache entry %s back from %s", path.c_str(), aside.c_str()));
    aside.clear();
    return kUnlisted;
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
