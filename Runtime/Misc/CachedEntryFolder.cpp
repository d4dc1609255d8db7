/*
 * Reads, rewrites and drops one entry of the download cache through a folder descriptor that the
 * constructor opens once. Reads and writes of the entry's record go through that descriptor, so
 * they reach the opened folder even after a rename has put another at its path. Drop has to work
 * by path instead: TakeAside moves what it finds there to a temporary folder, compares it with the
 * opened one, and then either unlists it or hands it to PutBack. The text format of the record
 * lives in CachingManager.
 */
#include "Runtime/Misc/CachedEntryFolder.h"

#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/DownloadCache.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entry information is a few lines; anything larger is no entry of ours.
constexpr size_t kMaximumInfoSize = 1 << 20;

// The size is checked before each append, so the text cannot grow past the limit: 1048576 bytes
// pass, one byte more fails. After a failure the text keeps what was read up to then.
bool ReadAll(int descriptor, std::string& text) {
    char buffer[4096];
    text.clear();
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 || text.size() + static_cast<size_t>(count) > kMaximumInfoSize) {
            return false;
        }
        if (count == 0) {
            return true;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
}

// One write may take just a part of the text, so the loop goes on behind the bytes already taken.
// A write of zero bytes counts as a failure, since repeating it could loop without end. Empty text
// succeeds without a write.
bool WriteAll(int descriptor, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t count = write(descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

}  // namespace

// An empty path, a missing folder or a path that is no directory leaves the descriptor at -1,
// which the public methods answer with false or -1.
CachedEntryFolder::CachedEntryFolder(const std::string& path)
    : m_Path(path), m_Descriptor(path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

CachedEntryFolder::~CachedEntryFolder() {
    if (m_Descriptor >= 0) {
        close(m_Descriptor);
    }
}

bool CachedEntryFolder::ReadInfoText(std::string& text) const {
    if (m_Descriptor < 0) {
        return false;
    }
    // Opened relative to the descriptor, and a link in place of the record is refused.
    const int info = openat(m_Descriptor, "__info", O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (info < 0) {
        return false;
    }
    const bool read = ReadAll(info, text);
    close(info);
    return read;
}

// The lists are emptied first, so a failed read leaves nothing of an earlier call in them; the
// time may keep its old value.
bool CachedEntryFolder::ReadInfo(uint32_t& time, std::vector<std::string>& files, std::vector<int64_t>& lengths,
                                 EntryToken* token) const {
    files.clear();
    lengths.clear();
    if (token != nullptr) {
        *token = EntryToken();
    }
    std::string text;
    return ReadInfoText(text) && CachingManager::ParseEntryInfo(text, time, &files, &lengths, token);
}

// Without a file list the parser accepts a record whose names do not read, where ReadInfo would
// fail.
bool CachedEntryFolder::ReadTime(uint32_t& time, EntryToken* token) const {
    if (token != nullptr) {
        *token = EntryToken();
    }
    std::string text;
    return ReadInfoText(text) && CachingManager::ParseEntryInfo(text, time, nullptr, nullptr, token);
}

namespace {

// The device's major number fills the upper 32 bits: major 8 and minor 1 give 0x800000001. A file
// system may leave out the birth time although it was asked for, so the returned mask decides
// whether the field is read.
bool IdentityAt(int at, const char* path, int flags, uint64_t& device, uint64_t& inode, uint64_t& birth) {
    struct statx found;
    if (statx(at, path, flags | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &found) != 0 ||
        !S_ISDIR(found.stx_mode)) {
        return false;
    }
    device = (static_cast<uint64_t>(found.stx_dev_major) << 32) | found.stx_dev_minor;
    inode = found.stx_ino;
    birth = (found.stx_mask & STATX_BTIME) != 0
                ? static_cast<uint64_t>(found.stx_btime.tv_sec) * 1000000000ull + found.stx_btime.tv_nsec
                : 0;
    return true;
}

}  // namespace

bool CachedEntryFolder::GetIdentity(uint64_t& device, uint64_t& inode, uint64_t& birth) const {
    // The empty path with AT_EMPTY_PATH asks about the descriptor itself, so renaming the folder
    // does not change the answer.
    return m_Descriptor >= 0 && IdentityAt(m_Descriptor, "", AT_EMPTY_PATH, device, inode, birth);
}

bool CachedEntryFolder::GetFolderIdentity(const std::string& path, uint64_t& device, uint64_t& inode,
                                          uint64_t& birth) {
    return IdentityAt(AT_FDCWD, path.c_str(), 0, device, inode, birth);
}

bool CachedEntryFolder::WriteInfo(const std::vector<std::string>& files, uint32_t time,
                                  const std::vector<int64_t>& lengths, const std::string& token) const {
    if (m_Descriptor < 0) {
        return false;
    }
    // Written beside and renamed over, as every writer of it does.
    const std::string temporary = CachingManager::EntryInfoTemporaryName();
    // O_EXCL makes a name that already exists a failure, so two writers cannot share one temporary
    // file.
    const int info = openat(m_Descriptor, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (info < 0) {
        return false;
    }
    const bool written = WriteAll(info, CachingManager::EntryInfoText(files, time, lengths, token));
    // The result of close counts too: a late write error can surface there, and a record cut short
    // must not replace the whole one.
    const bool closed = close(info) == 0;
    if (!written || !closed || renameat(m_Descriptor, temporary.c_str(), m_Descriptor, "__info") != 0) {
        unlinkat(m_Descriptor, temporary.c_str(), 0);
        return false;
    }
    return true;
}

int64_t CachedEntryFolder::FileLength(const std::string& name) const {
    struct stat found;
    if (m_Descriptor < 0 || fstatat(m_Descriptor, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(found.st_mode)) {
        return -1;
    }
    return static_cast<int64_t>(found.st_size);
}

// The path is looked at without following a link, so a link that leads to the opened folder does
// not match.
bool CachedEntryFolder::IsThisFolder(const std::string& path) const {
    struct stat opened;
    struct stat found;
    return m_Descriptor >= 0 && fstat(m_Descriptor, &opened) == 0 && lstat(path.c_str(), &found) == 0 &&
           opened.st_dev == found.st_dev && opened.st_ino == found.st_ino;
}

bool CachedEntryFolder::Drop(DownloadCache& cache) const {
    if (m_Descriptor < 0) {
        return false;
    }
    // Made before the locks are taken. The folder is new and empty, which lets a rename put the
    // entry in its place.
    const std::string aside = CachingManager::GetTempFolder();
    if (aside.empty()) {
        ErrorString(FormatString("Could not drop the cache entry %s: no temporary folder", m_Path.c_str()));
        return false;
    }
    std::string warning;
    std::string error;
    const bool ours = TakeAside(cache, aside, warning, error);
    // Said outside the locks: a script's log listener may load or unload a bundle, which
    // takes them in another order.
    if (!warning.empty()) {
        WarningString(warning);
    }
    if (!error.empty()) {
        ErrorString(error);
    }
    if (ours) {
        DeleteRecursively(aside);
    }
    return ours;
}

bool CachedEntryFolder::TakeAside(DownloadCache& cache, const std::string& aside, std::string& warning,
                                  std::string& error) const {
    // A commit moves its folder into place before it lists it under the index's lock, so
    // taking the entry aside and unlisting it are one step for a commit.
    Mutex::AutoLock lock(cache.GetIndexMutex());
    // Another bundle may read the same entry: it stays until that bundle lets it go.
    Mutex::AutoLock inUse(CachingManager::EntriesInUseLock());
    // IsInUse takes the lock that is already held here, so the mutex must let its holder take it
    // again.
    if (CachingManager::IsInUse(m_Path)) {
        rmdir(aside.c_str());
        warning =
            FormatString("The cache entry %s is not dropped: a loaded asset bundle reads from it", m_Path.c_str());
        return false;
    }
    // The move comes before the comparison: checked first, the folder at the path could change
    // before the rename. A rename keeps device and inode, so the moved folder can still be
    // recognised.
    if (std::rename(m_Path.c_str(), aside.c_str()) != 0) {
        // Kept before rmdir can overwrite errno. ENOENT is taken as an entry already gone: its
        // listing is removed, but the result stays false because nothing was dropped.
        const int code = errno;
        rmdir(aside.c_str());
        if (code == ENOENT) {
            cache.RemoveEntry(m_Path);
        } else {
            error = FormatString("Could not drop the cache entry %s: %s", m_Path.c_str(), strerror(code));
        }
        return false;
    }
    if (IsThisFolder(aside)) {
        cache.RemoveEntry(m_Path);
        return true;
    }
    if (!PutBack(aside, m_Path)) {
        // A commit's folder is never deleted here: it waits in the temporary folder, which
        // the next start-up empties.
        error = FormatString("Could not put the cache entry %s back from %s", m_Path.c_str(), aside.c_str());
        // The listing goes when the path is empty; a folder that has appeared there meanwhile
        // keeps it.
        if (IsGone(m_Path)) {
            cache.RemoveEntry(m_Path);
        }
    }
    return false;
}

bool CachedEntryFolder::PutBack(const std::string& aside, const std::string& path) {
    // The flag joins the check for a free place and the move in one step. After a failure errno is
    // tested before IsGone runs, since its lstat can overwrite the value.
    if (renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // A file system without the flag: a plain rename, only where nothing has taken the place.
    return (errno == EINVAL || errno == ENOSYS) && IsGone(path) && std::rename(aside.c_str(), path.c_str()) == 0;
}

bool CachedEntryFolder::IsGone(const std::string& path) {
    struct stat found;
    // A lookup that fails for another reason, such as a denied permission, does not count as gone.
    return lstat(path.c_str(), &found) != 0 && errno == ENOENT;
}
