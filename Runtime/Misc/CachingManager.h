#pragma once

#include "Runtime/Misc/AssetBundleFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Mutex;

class DownloadCache;
class AsyncCachedOrvexWebStream;

// An entry's own identity, written into its information when it is committed: a folder that
// later takes the same path, device and inode carries another. Entries written before it
// have none; a damaged one names no entry.
struct EntryToken {
    std::string value;
    bool damaged = false;
};

// The download cache under "~/.orvex/cache": one current cache, the clean-up of expired
// caches and unfinished downloads, and the naming and entry-information services that the
// cache writers and the cached loads share. Without HOME there is no cache: it stays
// disabled rather than write relative to the current (data) folder.
class CachingManager {
public:
    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    void SetUp();
    void Reset();

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsReady() const;
    DownloadCache* GetCurrentCache() const { return m_CurrentCache.get(); }
    void SetCurrentCache(const std::string& name);

    uint64_t GetSpaceUsed() const;
    uint64_t GetSpaceFree() const;
    uint64_t GetMaximumDiskSpace() const;
    void SetMaximumDiskSpace(uint64_t bytes);
    uint32_t GetExpirationDelay() const;
    void SetExpirationDelay(uint32_t seconds);

    bool IsVersionCached(const std::string& url, int version);
    bool MarkAsUsed(const std::string& url, int version);
    bool CleanCache();
    bool CleanNamedCache(const std::string& name);
    void BuildIndex();
    const std::vector<std::unique_ptr<DownloadCache>>& GetIndex() const { return m_CacheList; }

    // Writes a downloaded uncompressed container's files into the current cache as the
    // entry of the URL and version, through a Temp folder moved into place when complete.
    bool StoreContainer(const std::string& url, int version, const unsigned char* data, size_t size);
    // Queued on the preload manager; the caller owns one reference.
    AsyncCachedOrvexWebStream* LoadCachedAsync(const std::string& url, int version);

    // Paths; every one is empty when the cache root is unknown.
    static std::string GetCacheRoot();
    static std::string GetCachePath(const std::string& subPath, bool create);
    static std::string GetCacheFolder(const DownloadCache& cache, const std::string& subPath, bool create);
    static std::string GetTempFolder();
    static uint32_t GetFolderSize(const std::string& folder);

    static std::string CacheEntryName(const std::string& url, int version);
    static std::string DefaultCacheName(const std::string& companyName, const std::string& productName);
    // A name read from downloaded data or given by a script, used as one path component.
    static bool IsPlainFileName(const std::string& name);
    // With `lengths` (one per file), the lengths the commit found are recorded after the
    // names, where older readers ignore them, and after them the token (none without
    // lengths: an older reader would take it for one). The file is replaced
    // whole, never rewritten in place, so a reader never sees it half written.
    static uint32_t WriteEntryInfo(const std::string& entryFolder, const std::vector<std::string>& files, uint32_t time,
                                   const std::vector<int64_t>& lengths = std::vector<int64_t>(),
                                   const std::string& token = std::string());
    // `lengths` comes back empty for an entry written before lengths were recorded; a record
    // of lengths that is cut short or unreadable fails the read. A damaged token does not.
    static bool ReadEntryInfo(const std::string& entryFolder, uint32_t& time, std::vector<std::string>* files,
                              std::vector<int64_t>* lengths = nullptr, EntryToken* token = nullptr);
    // The entry information's text and its reading, for readers and writers that reach the
    // entry's folder by other means than its path.
    static std::string EntryInfoText(const std::vector<std::string>& files, uint32_t time,
                                     const std::vector<int64_t>& lengths, const std::string& token = std::string());
    static bool ParseEntryInfo(const std::string& text, uint32_t& time, std::vector<std::string>* files,
                               std::vector<int64_t>* lengths, EntryToken* token = nullptr);
    static std::string NewEntryToken();
    // What a rewrite of an entry records: its own token, or a new one for an entry that has
    // none or a damaged one.
    static std::string TokenToKeep(const EntryToken& read);
    // A fresh name beside "__info" to write it under before it is renamed over.
    static std::string EntryInfoTemporaryName();
    // Moves a complete folder into place as the entry `target`, replacing an older entry
    // whole: a reader finds one entry or the other, never a mix or a half-deleted folder.
    // An entry a loaded bundle reads is never replaced: the move is refused with a warning,
    // the one report of it. Any other failure is the caller's to report.
    enum class EntryMove { kMoved, kInUse, kFailed };
    static EntryMove MoveEntryIntoPlace(const std::string& folder, const std::string& target);
    // Whether a commit to `target` is refused for a loaded bundle reading it, said once where
    // it is: asked before room is made for the commit, which frees nothing for a refusal.
    static bool IsReplacementRefused(const std::string& target);
    static uint32_t Now();
    // Entries a loaded bundle reads from: taken for each of its cached files as it is
    // registered, given back as it is unregistered. Nothing of the cache deletes one in use.
    static void TakeEntryInUse(const std::string& entryFolder);
    static void GiveBackEntryInUse(const std::string& entryFolder);
    // Whether the folder is, or holds, an entry in use; any spelling of it.
    static bool IsInUse(const std::string& folder);
    // Taken by TakeEntryInUse; whoever moves or deletes an entry holds it from the IsInUse
    // check until the entry has left its place. Recursive.
    static Mutex& EntriesInUseLock();

private:
    // The old entries moved out end in `replaced`, for the caller to delete.
    static EntryMove MoveEntryIntoPlaceUnlessInUse(const std::string& folder, const std::string& target,
                                                   std::vector<std::string>& replaced);
    void CleanExpiredCaches();
    void CleanTempFolder();

    std::unique_ptr<DownloadCache> m_CurrentCache;
    std::vector<std::unique_ptr<DownloadCache>> m_CacheList;
    bool m_CacheListBuilt;
    bool m_Enabled;
};

CachingManager& GetCachingManager();
// Destroys the process's manager if it was made, joining its index thread.
void StopCachingManager();
