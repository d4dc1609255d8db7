#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One cache folder of the download cache: its limits, its expiration and an index of its
// entries ordered by last use, built on a thread of its own when the cache is opened.
class CachedEntryFolder;

class DownloadCache {
public:
    static constexpr uint32_t kMaximumExpirationDelay = 12960000;  // 150 days
    static constexpr uint64_t kUnlimitedBytes = 9223372036854775807ull;

    struct Entry {
        std::string folder;
        uint32_t size = 0;
        int version = 0;
        uint32_t lastUsed = 0;
        // The folder that was listed (see CachedEntryFolder::GetIdentity): a commit may put
        // another at the same path before it lists it.
        uint64_t device = 0;
        uint64_t inode = 0;
        uint64_t birth = 0;
        // Its own token, which tells it from a later folder given the same inode where the
        // file system keeps no birth time; empty for an entry written before tokens, judged
        // by the rest alone. One whose token is damaged is never freed by this listing.
        std::string token;
        bool tokenDamaged = false;
    };

    DownloadCache();
    ~DownloadCache();
    DownloadCache(const DownloadCache&) = delete;
    DownloadCache& operator=(const DownloadCache&) = delete;

    bool Open(const std::string& name, bool rebuildIndex);
    const std::string& GetName() const { return m_Name; }
    // The cache's own folder, empty when the cache root is unknown.
    std::string GetFolder() const;

    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    // Asks the index thread to stop and waits for it.
    void StopIndexing();
    bool IsExpired(uint32_t now) const { return m_ExpirationTime < now; }
    uint32_t GetExpirationTime() const { return m_ExpirationTime; }

    bool FreeSpace(uint64_t needed);
    // An entry already in the index under that folder (a replaced entry) is replaced.
    void AddEntry(const std::string& folder, uint32_t size);
    // Lists the folder that was opened, unless another has taken its place since: the commit
    // that put it there lists its own.
    void AddEntry(const CachedEntryFolder& opened, uint32_t size);
    void RemoveEntry(const std::string& folder);
    void MarkEntryUsed(const std::string& folder, uint32_t time);
    void WriteCacheInfo(bool refreshExpiration);
    void ClearIndex();

    uint64_t GetBytesUsed();
    uint64_t GetMaximumBytes() const { return m_MaximumBytes; }
    void SetMaximumBytes(uint64_t bytes) { m_MaximumBytes = bytes; }
    uint32_t GetExpirationDelay() const { return m_ExpirationDelay; }
    void SetExpirationDelay(uint32_t seconds) { m_ExpirationDelay = seconds; }
    std::vector<Entry> GetEntries();
    Mutex& GetIndexMutex() { return m_IndexMutex; }

private:
    static void* IndexThreadEntry(void* cache);
    void BuildIndex();
    void ReadCacheInfo();
    enum EvictResult { kKept, kUnlisted, kTakenAside };
    // Under the index lock: takes the entry's folder aside when it is still the one listed,
    // for the caller to delete outside the lock. What it has to report ends in `reports`, said
    // by the caller once the locks are let go. A token found damaged marks the entry.
    EvictResult Evict(Entry& entry, std::string& aside, std::vector<std::string>& reports);

    std::string m_Name;
    uint32_t m_ExpirationTime;
    uint64_t m_BytesUsed;
    uint64_t m_MaximumBytes;
    uint32_t m_ExpirationDelay;
    Thread m_IndexThread;
    std::atomic<bool> m_Ready;
    Mutex m_IndexMutex;
    // Oldest first; an equal time goes after the others.
    std::multimap<uint32_t, Entry> m_Index;
};
