#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DownloadCache;
struct EntryToken;

// One entry of the download cache as a cached load found it. A commit of the same URL and
// version may put a new folder at the entry's path at any moment; what is done through this
// object is done to the entry that was read, never to one that took its place. The folder
// stays open, so its identity cannot pass to another folder while this object lives.
class CachedEntryFolder {
public:
    explicit CachedEntryFolder(const std::string& path);
    ~CachedEntryFolder();
    CachedEntryFolder(const CachedEntryFolder&) = delete;
    CachedEntryFolder& operator=(const CachedEntryFolder&) = delete;

    bool IsOpen() const { return m_Descriptor >= 0; }
    const std::string& GetPath() const { return m_Path; }
    // The entry information of the folder that was opened (CachingManager's format).
    bool ReadInfo(uint32_t& time, std::vector<std::string>& files, std::vector<int64_t>& lengths,
                  EntryToken* token = nullptr) const;
    // Its last-used time alone, whatever its file list; with `token`, also its token, when
    // the names before it read.
    bool ReadTime(uint32_t& time, EntryToken* token = nullptr) const;
    // The device, inode and birth time (nanoseconds, 0 where the file system keeps none) of
    // the folder that was opened; false when none was. The birth time tells a folder from a
    // later one given the same inode.
    bool GetIdentity(uint64_t& device, uint64_t& inode, uint64_t& birth) const;
    // The same of what is at a path, not following a link; false for no folder.
    static bool GetFolderIdentity(const std::string& path, uint64_t& device, uint64_t& inode, uint64_t& birth);
    bool WriteInfo(const std::vector<std::string>& files, uint32_t time, const std::vector<int64_t>& lengths,
                   const std::string& token) const;
    // The length of a file of the folder that was opened; -1 for none or no regular file.
    int64_t FileLength(const std::string& name) const;
    // Whether the folder at the entry's path is still the one that was opened.
    bool IsAtItsPath() const { return IsThisFolder(m_Path); }
    // Whether the folder at `path` is the one that was opened: exact while it is held open.
    bool IsThisFolder(const std::string& path) const;
    // Takes the entry out of the cache folder and the index when it is still the one at its
    // path; an entry that replaced it stays whole and listed. A failure is logged. True when
    // it was dropped; false also for an entry a loaded bundle reads, which stays.
    bool Drop(DownloadCache& cache) const;

    // Returns a folder of another commit, taken aside by mistake, to the entry's path, unless
    // something has taken that place meanwhile.
    static bool PutBack(const std::string& aside, const std::string& path);
    static bool IsGone(const std::string& path);

private:
    bool ReadInfoText(std::string& text) const;
    // Drop's moves under the index's and the in-use record's locks; what is to be said ends
    // in `warning` or `error`, for Drop to say once they are let go.
    bool TakeAside(DownloadCache& cache, const std::string& aside, std::string& warning, std::string& error) const;

    std::string m_Path;
    int m_Descriptor;
};
