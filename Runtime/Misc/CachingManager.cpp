/*
 * Keeps downloaded bundles on disk, with one folder per named cache under the root and one folder
 * per entry inside it, named by a hash and described by an "__info" record. StoreContainer writes
 * an entry in a temporary folder, frees space, renames the folder into place and then lists it in
 * the current cache's index. Entries that loaded bundles read from are counted in a record shared
 * by the whole process, and moves that replace or clean entries check it under its lock. SetUp has
 * to choose the current cache before entries can be stored or found; GetCachingManager does this
 * on first use. Without a current cache the queries answer with fixed values and storing fails.
 */
#include "Runtime/Misc/CachingManager.h"

#include "Runtime/Math/GUID.h"
#include "Runtime/Misc/AsyncCachedOrvexWebStream.h"
#include "Runtime/Misc/CachedEntryFolder.h"
#include "Runtime/Misc/DownloadCache.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <openssl/evp.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsNameCharacter(char c) {
    // The character functions are defined for unsigned char values, so a negative char is
    // converted first.
    const unsigned char u = static_cast<unsigned char>(c);
    return isalnum(u) || isspace(u);
}

// The older rewriting replaced the character after each symbol, not the symbol itself;
// caches made by it are still found under its name.
std::string RewriteNameFormA(std::string text) {
    // Runs from the end so that each test sees the original character; going forward, a written
    // '_' would count as a symbol and spread to the rest. "A.B" becomes "A._", and a symbol at the
    // very end changes nothing.
    for (size_t p = text.size(); p > 0; --p) {
        if (!IsNameCharacter(text[p - 1]) && p != text.size()) {
            text[p] = '_';
        }
    }
    return text;
}

// Replaces the symbol itself and keeps the length: "A.B" becomes "A_B".
std::string RewriteNameFormB(std::string text) {
    for (char& c : text) {
        if (!IsNameCharacter(c)) {
            c = '_';
        }
    }
    return text;
}

// Gives 40 lowercase hex digits, two for each of the 20 digest bytes. A failure gives an empty
// string, and StoreContainer refuses to store under it.
std::string Sha1Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool hashed = context != nullptr && EVP_DigestInit_ex(context, EVP_sha1(), nullptr) == 1 &&
                        EVP_DigestUpdate(context, text.data(), text.size()) == 1 &&
                        EVP_DigestFinal_ex(context, digest, &length) == 1;
    // Freeing a null context is allowed, so the failed allocation needs no branch of its own.
    EVP_MD_CTX_free(context);
    if (!hashed) {
        ErrorString("Could not compute the cache name of a download");
        return std::string();
    }
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += FormatString("%02x", digest[i]);
    }
    return hex;
}

// The token's line starts with a word, never a digit: an entry written without lengths is
// still told from one with them.
const char* const kTokenPrefix = "token ";

// Compares the word without the space behind it, so a damaged line such as "tokenX" is still taken
// for a token line and not for a length.
bool IsTokenLine(const std::string& line) { return line.compare(0, 5, "token") == 0; }

// A value that is not exactly 32 lowercase hex digits marks the token as damaged and leaves its
// value empty, so no caller can mistake a partial token for a whole one.
EntryToken ParseTokenLine(const std::string& line) {
    EntryToken token;
    const std::string value = line.compare(0, strlen(kTokenPrefix), kTokenPrefix) == 0
                                  ? line.substr(strlen(kTokenPrefix))
                                  : std::string();
    token.damaged = value.size() != 32 || value.find_first_not_of("0123456789abcdef") != std::string::npos;
    if (!token.damaged) {
        token.value = value;
    }
    return token;
}

// A last line without a line break still counts. For "-1\n5" the first call gives "-1" and moves
// the position to 3, the second gives "5" and moves it to 4, and the third returns false.
bool ReadLine(const std::string& text, size_t& position, std::string& line) {
    if (position >= text.size()) {
        return false;
    }
    const size_t end = text.find('\n', position);
    if (end == std::string::npos) {
        line = text.substr(position);
        position = text.size();
    } else {
        line = text.substr(position, end - position);
        position = end + 1;
    }
    return true;
}

}  // namespace

CachingManager::CachingManager() : m_CacheListBuilt(false), m_Enabled(false) {}

CachingManager::~CachingManager() { Reset(); }

// The cleared flag makes the next BuildIndex scan the cache root again.
void CachingManager::Reset() {
    m_CacheList.clear();
    m_CacheListBuilt = false;
    m_CurrentCache.reset();
}

uint32_t CachingManager::Now() { return static_cast<uint32_t>(time(nullptr)); }

namespace {

// Maps a normalised folder path to the number of takes not yet given back. Read and change it
// under EntriesInUseLock. IsInUse needs the sorted order of the map.
std::map<std::string, int>& EntriesInUse() {
    static std::map<std::string, int> entries;
    return entries;
}

}  // namespace

// Where the index's mutex is held as well, that one comes first, as in CleanCache and in
// CachedEntryFolder's TakeAside; the opposite order could deadlock. Some holders call IsInUse,
// which takes this lock again.
Mutex& CachingManager::EntriesInUseLock() {
    static Mutex lock;
    return lock;
}

void CachingManager::TakeEntryInUse(const std::string& entryFolder) {
    // Normalised as IsInUse normalises the index's folders: one place, however spelt.
    const std::string resolved = NormalizedAbsolutePath(entryFolder);
    Mutex::AutoLock lock(EntriesInUseLock());
    // A count and not a flag, since several bundles may read one entry: each take needs its own
    // give-back.
    ++EntriesInUse()[resolved];
}

void CachingManager::GiveBackEntryInUse(const std::string& entryFolder) {
    const std::string resolved = NormalizedAbsolutePath(entryFolder);
    Mutex::AutoLock lock(EntriesInUseLock());
    auto entry = EntriesInUse().find(resolved);
    // The entry leaves the map with its last reader, because IsInUse goes by the key being there
    // and not by the count. A path that was not taken is ignored.
    if (entry != EntriesInUse().end() && --entry->second <= 0) {
        EntriesInUse().erase(entry);
    }
}

// True for the folder itself and for a folder that holds an entry in use, which lets
// CleanNamedCache ask about a whole cache.
bool CachingManager::IsInUse(const std::string& folder) {
    const std::string resolved = NormalizedAbsolutePath(folder);
    const std::string inside = resolved == "/" ? resolved : resolved + "/";
    Mutex::AutoLock lock(EntriesInUseLock());
    if (EntriesInUse().count(resolved) != 0) {
        return true;
    }
    // The first key not below the prefix is inside the folder if such a key exists. With
    // "/c/app/e1" in use, "/c/app" gives the prefix "/c/app/" and matches; "/c/ap" gives "/c/ap/",
    // finds the same key and does not match. The slash at the end keeps such neighbours apart.
    auto entry = EntriesInUse().lower_bound(inside);
    return entry != EntriesInUse().end() && entry->first.compare(0, inside.size(), inside) == 0;
}

// An unset or empty HOME gives an empty root. GetCachePath passes this on as an empty path, so
// callers test for an empty string.
std::string CachingManager::GetCacheRoot() {
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        return std::string();
    }
    return JoinPath(JoinPath(home, ".orvex"), "cache");
}

// Without `create` the path is put together but not looked up, so a result does not mean that the
// folder exists. With it, an empty result means that there is no root or that the folder could not
// be made.
std::string CachingManager::GetCachePath(const std::string& subPath, bool create) {
    const std::string root = GetCacheRoot();
    if (root.empty()) {
        return root;
    }
    if (subPath.empty() && !create) {
        return root;
    }
    const std::string path = subPath.empty() ? root : JoinPath(root, subPath);
    if (create && !IsDirectory(path) && !CreateFolderRecursive(path)) {
        return std::string();
    }
    return path;
}

std::string CachingManager::GetCacheFolder(const DownloadCache& cache, const std::string& subPath, bool create) {
    return GetCachePath(subPath.empty() ? cache.GetName() : JoinPath(cache.GetName(), subPath), create);
}

// Makes a new, empty folder under the cache root. Being empty lets a directory be renamed onto it,
// and sharing the root with the caches suits rename, which cannot cross file systems. A caller
// that does not use the folder has to remove it.
std::string CachingManager::GetTempFolder() {
    GUID guid;
    GenerateGUID(guid);
    return GetCachePath(JoinPath("Temp", GUIDToString(guid)), true);
}

// Adds up the files of the whole tree. A folder that cannot be listed and a file without a
// readable length count as 0.
uint32_t CachingManager::GetFolderSize(const std::string& folder) {
    std::set<std::string> entries;
    if (!ListFolder(folder, entries)) {
        return 0;
    }
    uint32_t total = 0;
    for (const std::string& entry : entries) {
        if (IsDirectory(entry)) {
            total += GetFolderSize(entry);
        } else {
            const int64_t length = GetFileLength(entry);
            total += length > 0 ? static_cast<uint32_t>(length) : 0;
        }
    }
    return total;
}

// Hashes the last part of the path without its query: "a/ui.bundle?x=1" with version 3 hashes
// "ui.bundle@3". Version 0 adds no suffix. What stands before the last slash does not enter the
// name.
std::string CachingManager::CacheEntryName(const std::string& url, int version) {
    std::string name = url.substr(url.rfind('/') == std::string::npos ? 0 : url.rfind('/') + 1);
    name = name.substr(0, name.find('?'));
    if (version != 0) {
        name += FormatString("@%d", version);
    }
    return Sha1Hex(name);
}

std::string CachingManager::DefaultCacheName(const std::string& companyName, const std::string& productName) {
    const std::string older = RewriteNameFormA(companyName) + "_" + RewriteNameFormA(productName);
    const std::string olderPath = GetCachePath(older, false);
    // A folder under the older name wins, so an existing cache goes on being used. For "A.B" and
    // "Game" that name is "A.__Game"; without such a folder the cache is called "A_B_Game".
    if (!olderPath.empty() && IsDirectory(olderPath)) {
        return older;
    }
    return RewriteNameFormB(companyName) + "_" + RewriteNameFormB(productName);
}

// The name gets joined to a folder path, so a slash is refused, and so is ".." at any place, even
// in "a..b".
bool CachingManager::IsPlainFileName(const std::string& name) {
    // A line break would split the name across the entry information's lines.
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
           name.find_first_of("\r\n") == std::string::npos;
}

// One value to a line: -1, the time, the number of files, the names, the lengths, the token. File
// "a" of 5 bytes at time 100 gives "-1\n100\n1\na\n5\n" before the token line. ParseEntryInfo
// reads the same order, so the two must change together.
std::string CachingManager::EntryInfoText(const std::vector<std::string>& files, uint32_t time,
                                          const std::vector<int64_t>& lengths, const std::string& token) {
    std::string text = FormatString("-1\n%u\n%u\n", time, static_cast<unsigned>(files.size()));
    for (const std::string& file : files) {
        text += file + "\n";
    }
    // Lengths are matched to names by position, so a list of another size is left out as a whole.
    if (lengths.size() != files.size()) {
        // An older reader takes the line after the names for a length: an entry recorded
        // without lengths carries no token, and is judged by its device and inode.
        return text;
    }
    for (int64_t length : lengths) {
        text += FormatString("%lld\n", static_cast<long long>(length));
    }
    if (!token.empty()) {
        text += kTokenPrefix + token + "\n";
    }
    return text;
}

// ParseTokenLine accepts 32 lowercase hex digits and nothing else, so the text made here has to
// keep that form.
std::string CachingManager::NewEntryToken() {
    GUID guid;
    GenerateGUID(guid);
    return GUIDToString(guid);
}

// For rewriting a record: a readable token stays the same, while a missing or damaged one is
// replaced by a new one.
std::string CachingManager::TokenToKeep(const EntryToken& read) {
    return read.value.empty() || read.damaged ? NewEntryToken() : read.value;
}

std::string CachingManager::EntryInfoTemporaryName() {
    // The name ends in ".tmp", which listings skip.
    GUID guid;
    // A new name for each call keeps two writers in one entry folder from using the same temporary
    // file.
    GenerateGUID(guid);
    return "__info." + GUIDToString(guid) + ".tmp";
}

// Returns the size of the record in bytes. The text has at least its three leading lines, so 0 can
// stand for failure.
uint32_t CachingManager::WriteEntryInfo(const std::string& entryFolder, const std::vector<std::string>& files,
                                        uint32_t time, const std::vector<int64_t>& lengths, const std::string& token) {
    const std::string text = EntryInfoText(files, time, lengths, token);
    // Written beside and renamed over: a cached load on another thread or in another player
    // reads the old record or the new one.
    const std::string temporary = JoinPath(entryFolder, EntryInfoTemporaryName());
    if (!WriteBufferToFile(text.data(), text.size(), temporary)) {
        return 0;
    }
    if (std::rename(temporary.c_str(), JoinPath(entryFolder, "__info").c_str()) != 0) {
        std::remove(temporary.c_str());
        return 0;
    }
    return static_cast<uint32_t>(text.size());
}

// Reads by path, so the record belongs to whatever folder is there now; CachedEntryFolder reads
// through an open folder instead. When the file does not read, the time and the file list keep the
// caller's values.
bool CachingManager::ReadEntryInfo(const std::string& entryFolder, uint32_t& time, std::vector<std::string>* files,
                                   std::vector<int64_t>* lengths, EntryToken* token) {
    std::string text;
    if (lengths != nullptr) {
        lengths->clear();
    }
    if (token != nullptr) {
        *token = EntryToken();
    }
    if (!ReadWholeFileToString(text, JoinPath(entryFolder, "__info"))) {
        return false;
    }
    return ParseEntryInfo(text, time, files, lengths, token);
}

// Which outputs are asked for decides how strict the parse is. With a file list, names that do not
// read make it fail. Without one the time is enough, and the names are walked just to reach a
// token. Lengths are optional in the record, so a true result may come with an empty length list.
bool CachingManager::ParseEntryInfo(const std::string& text, uint32_t& time, std::vector<std::string>* files,
                                    std::vector<int64_t>* lengths, EntryToken* token) {
    if (lengths != nullptr) {
        lengths->clear();
    }
    if (token != nullptr) {
        *token = EntryToken();
    }
    size_t position = 0;
    std::string line;
    // The first line must be a negative number. Text that is no number reads as 0 and is refused
    // as well.
    if (!ReadLine(text, position, line) || atoi(line.c_str()) >= 0) {
        return false;
    }
    if (!ReadLine(text, position, line)) {
        return false;
    }
    time = static_cast<uint32_t>(strtoul(line.c_str(), nullptr, 10));
    if (!ReadLine(text, position, line)) {
        return false;
    }
    const long count = atol(line.c_str());
    if (files != nullptr) {
        files->clear();
    }
    // Returns before the count is judged, so the time of a record without files can still be read.
    if (files == nullptr && token == nullptr) {
        return true;
    }
    // The time alone was asked for: names past it that do not read change nothing.
    const bool timeAlone = files == nullptr;
    std::vector<std::string> names;
    // A record that lists no files is no entry for a caller who wants the files.
    if (count <= 0) {
        return timeAlone;
    }
    for (long i = 0; i < count; ++i) {
        if (!ReadLine(text, position, line)) {
            if (files != nullptr) {
                files->clear();
            }
            return timeAlone;
        }
        // The names come from downloaded data and become paths inside the entry.
        if (!IsPlainFileName(line)) {
            if (!timeAlone) {
                ErrorString(FormatString("Refusing the cached file name '%s'", line.c_str()));
                files->clear();
            }
            return timeAlone;
        }
        names.push_back(line);
    }
    if (files != nullptr) {
        *files = names;
    }
    // A record may end after its names: true is returned and the lengths stay empty, which callers
    // can tell from the list's size.
    if (position >= text.size() || (lengths == nullptr && token == nullptr)) {
        return true;
    }
    std::vector<int64_t> found;
    // Looks at the next line without moving the position. A token straight after the names means
    // that no lengths were written, so the loop is skipped and the token is read further down. On
    // a last line without a break the length wraps to a large value, and substr takes the rest.
    if (!IsTokenLine(text.substr(position, text.find('\n', position) - position))) {
        for (long i = 0; i < count; ++i) {
            // Twelve digits allow at most 999999999999, which fits in 64 bits, so the conversion
            // below cannot overflow. A sign or a space fails the digit test.
            if (!ReadLine(text, position, line) || line.empty() || line.size() > 12 ||
                line.find_first_not_of("0123456789") != std::string::npos) {
                if (lengths == nullptr) {
                    // Lengths were not asked for, and a token follows none that do not read.
                    return true;
                }
                // The caller asked for lengths and they are damaged, so the names go as well and
                // the whole record counts as unreadable.
                if (files != nullptr) {
                    files->clear();
                }
                return false;
            }
            found.push_back(strtoll(line.c_str(), nullptr, 10));
        }
    }
    if (lengths != nullptr) {
        *lengths = found;
    }
    // Lines past the lengths that are no token were ignored before tokens existed, and still are.
    if (token != nullptr && ReadLine(text, position, line) && IsTokenLine(line)) {
        *token = ParseTokenLine(line);
    }
    return true;
}

namespace {

std::string NotReplacedReport(const std::string& target) {
    return FormatString("The cache entry %s is not replaced: a loaded asset bundle reads from it", target.c_str());
}

}  // namespace

// On kMoved the new entry is in place and `folder` no longer holds it. On the other results the
// caller still has `folder` to remove, as StoreContainer does.
CachingManager::EntryMove CachingManager::MoveEntryIntoPlace(const std::string& folder, const std::string& target) {
    std::vector<std::string> replaced;
    const EntryMove moved = MoveEntryIntoPlaceUnlessInUse(folder, target, replaced);
    // Said and deleted outside the lock, which registering a cached bundle takes.
    if (moved == EntryMove::kInUse) {
        WarningString(NotReplacedReport(target));
    }
    // Holds old entries and unused temporary folders. After a swap it holds `folder` itself, whose
    // path then leads to the old entry.
    for (const std::string& old : replaced) {
        DeleteRecursively(old);
    }
    return moved;
}

// An early answer that saves work. The lock is let go again before it returns, so it does not
// stand in for the check made at the move.
bool CachingManager::IsReplacementRefused(const std::string& target) {
    if (!IsInUse(target)) {
        return false;
    }
    WarningString(NotReplacedReport(target));
    return true;
}

CachingManager::EntryMove CachingManager::MoveEntryIntoPlaceUnlessInUse(const std::string& folder,
                                                                        const std::string& target,
                                                                        std::vector<std::string>& replaced) {
    // Checked and moved under the lock a bundle takes an entry under: the entry a loaded
    // bundle reads stays whole and listed, and the new folder is not committed.
    Mutex::AutoLock inUse(EntriesInUseLock());
    // IsInUse takes the lock held here a second time, so the mutex has to allow that.
    if (IsInUse(target)) {
        return EntryMove::kInUse;
    }
    // Succeeds when nothing is at the target or when an empty folder is. A folder with content
    // fails with ENOTEMPTY or EEXIST, the two errors that lead on to the swap; others end the
    // attempt.
    if (std::rename(folder.c_str(), target.c_str()) == 0) {
        return EntryMove::kMoved;
    }
    if (errno != ENOTEMPTY && errno != EEXIST) {
        return EntryMove::kFailed;
    }
    // Another commit of the same entry, or an older entry: swapped in one step, the old one
    // is then deleted where the new one was written.
    if (renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        // After the exchange this path holds the old entry, so it is queued for deletion.
        replaced.push_back(folder);
        return EntryMove::kMoved;
    }
    // A file system without the swap: the old entry goes aside first, and a reader meanwhile
    // finds no entry and downloads. A commit racing this one may take the place first.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string aside = GetTempFolder();
        if (aside.empty()) {
            return EntryMove::kFailed;
        }
        const bool movedAside = std::rename(target.c_str(), aside.c_str()) == 0;
        // Saved before push_back, whose allocation could change errno.
        const int error = errno;
        // Queued even when the move failed, since the empty folder made for it has to go too.
        replaced.push_back(aside);
        // ENOENT is no failure: the target is already gone, and the new folder can be tried in its
        // place.
        if (!movedAside && error != ENOENT) {
            return EntryMove::kFailed;
        }
        // If another commit has filled the place meanwhile, the next round moves that one aside
        // into a new folder. After three rounds the move is given up.
        if (std::rename(folder.c_str(), target.c_str()) == 0) {
            return EntryMove::kMoved;
        }
    }
    return EntryMove::kFailed;
}

// The limit is set before the cache is opened. Setting a cache replaces the one before.
void CachingManager::SetCurrentCache(const std::string& name) {
    m_CurrentCache.reset(new DownloadCache());
    m_CurrentCache->SetMaximumBytes(DownloadCache::kUnlimitedBytes);
    m_CurrentCache->Open(name, true);
}

// The current cache is chosen before the expired ones are cleaned, because CleanExpiredCaches
// leaves it out by name. Without a root there is no current cache and nothing is cleaned.
void CachingManager::SetUp() {
    Reset();
    if (GetCacheRoot().empty()) {
        ErrorString("The download cache is disabled: HOME is not set");
        m_Enabled = false;
        return;
    }
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const std::string company = settings != nullptr ? settings->GetCompanyName() : std::string();
    const std::string product = settings != nullptr ? settings->GetProductName() : std::string();
    // Without player settings both names are empty, and the cache is called "_".
    SetCurrentCache(DefaultCacheName(company, product));
    CleanExpiredCaches();
    CleanTempFolder();
    m_Enabled = true;
}

bool CachingManager::IsReady() const { return m_CurrentCache != nullptr && m_CurrentCache->IsReady(); }

uint64_t CachingManager::GetSpaceUsed() const { return m_CurrentCache ? m_CurrentCache->GetBytesUsed() : 0; }

uint64_t CachingManager::GetSpaceFree() const {
    if (!m_CurrentCache) {
        return 0;
    }
    const uint64_t used = m_CurrentCache->GetBytesUsed();
    const uint64_t maximum = m_CurrentCache->GetMaximumBytes();
    // The limit may lie below what is already stored, and the unsigned difference would then wrap:
    // with 120 used of 100 the answer is 0.
    return maximum > used ? maximum - used : 0;
}

uint64_t CachingManager::GetMaximumDiskSpace() const {
    return m_CurrentCache ? m_CurrentCache->GetMaximumBytes() : 0;
}

void CachingManager::SetMaximumDiskSpace(uint64_t bytes) {
    if (m_CurrentCache) {
        m_CurrentCache->SetMaximumBytes(bytes);
    }
}

// Without a current cache the longest delay is given.
uint32_t CachingManager::GetExpirationDelay() const {
    return m_CurrentCache ? m_CurrentCache->GetExpirationDelay() : DownloadCache::kMaximumExpirationDelay;
}

void CachingManager::SetExpirationDelay(uint32_t seconds) {
    // The maximum itself is accepted; a higher value is reported and lowered to it.
    if (seconds > DownloadCache::kMaximumExpirationDelay) {
        ErrorString(FormatString("Cache expiration may not be higher then %d", DownloadCache::kMaximumExpirationDelay));
        seconds = DownloadCache::kMaximumExpirationDelay;
    }
    if (m_CurrentCache) {
        m_CurrentCache->SetExpirationDelay(seconds);
        // Written out with the cache's own information, which lets the new delay outlast this
        // object.
        m_CurrentCache->WriteCacheInfo(true);
    }
}

// Goes by the record alone: it must list at least one file and each name must read. The files
// themselves are not looked at.
bool CachingManager::IsVersionCached(const std::string& url, int version) {
    if (!m_CurrentCache) {
        return false;
    }
    const std::string folder = GetCacheFolder(*m_CurrentCache, CacheEntryName(url, version), false);
    uint32_t time = 0;
    std::vector<std::string> files;
    return !folder.empty() && ReadEntryInfo(folder, time, &files);
}

bool CachingManager::MarkAsUsed(const std::string& url, int version) {
    if (!m_CurrentCache) {
        return false;
    }
    // Rewritten in the folder read: a commit of the same entry meanwhile keeps its own record.
    const CachedEntryFolder entry(GetCacheFolder(*m_CurrentCache, CacheEntryName(url, version), false));
    uint32_t time = 0;
    std::vector<std::string> files;
    std::vector<int64_t> lengths;
    EntryToken token;
    // Names and lengths are read in full because the record is rewritten as a whole; whatever was
    // not read here would be lost from it.
    if (!entry.ReadInfo(time, files, lengths, &token)) {
        return false;
    }
    const uint32_t now = Now();
    entry.WriteInfo(files, now, lengths, TokenToKeep(token));
    // The index gets the same time as the record.
    m_CurrentCache->MarkEntryUsed(entry.GetPath(), now);
    return true;
}

bool CachingManager::CleanCache() {
    if (!m_CurrentCache) {
        return false;
    }
    m_CurrentCache->StopIndexing();
    // Held from the move until the index is cleared, so that nobody who takes this mutex finds
    // entries listed whose folders have gone. If the cleaning fails, the index stays as it is.
    Mutex::AutoLock lock(m_CurrentCache->GetIndexMutex());
    const bool cleaned = CleanNamedCache(m_CurrentCache->GetName());
    if (cleaned) {
        m_CurrentCache->ClearIndex();
    }
    return cleaned;
}

// The cache folder is renamed to a temporary one in a single step and deleted from there. False
// covers a refused name, a locked cache, one in use, one that does not exist and a deletion that
// fails.
bool CachingManager::CleanNamedCache(const std::string& name) {
    // A script's name must stay one folder inside the cache root.
    if (!IsPlainFileName(name)) {
        ErrorString(FormatString("Refusing to clean the cache named '%s'", name.c_str()));
        return false;
    }
    const std::string folder = GetCachePath(name, false);
    if (folder.empty() || IsFileLocked(folder)) {
        return false;
    }
    std::string aside;
    bool inUse = false;
    int error = 0;
    {
        // Checked and moved under the lock a bundle takes an entry under: no bundle starts
        // reading an entry between the two.
        Mutex::AutoLock lock(EntriesInUseLock());
        inUse = IsInUse(folder);
        // Stays empty both when the cache is in use and when no temporary folder could be made,
        // which is why `inUse` is asked first below.
        aside = inUse ? std::string() : GetTempFolder();
        if (!aside.empty() && std::rename(folder.c_str(), aside.c_str()) != 0) {
            // Saved before rmdir can overwrite it.
            error = errno;
            rmdir(aside.c_str());
        }
    }
    // Said outside the lock: a script's log listener may load or unload a bundle.
    if (inUse) {
        WarningString(FormatString("The cache '%s' is not cleaned: a loaded asset bundle reads from it", name.c_str()));
        return false;
    }
    if (aside.empty()) {
        ErrorString(FormatString("Could not clean the cache '%s': no temporary folder", name.c_str()));
        return false;
    }
    if (error != 0) {
        // A cache that does not exist gives false without an error message.
        if (error != ENOENT) {
            ErrorString(FormatString("Could not clean the cache '%s': %s", name.c_str(), strerror(error)));
        }
        return false;
    }
    // The list may name the cache just moved away, so it is dropped and the next BuildIndex reads
    // the folders again.
    m_CacheList.clear();
    m_CacheListBuilt = false;
    // Deleted outside the lock: registering a cached bundle need not wait for it.
    return DeleteRecursively(aside);
}

void CachingManager::BuildIndex() {
    if (m_CacheListBuilt) {
        return;
    }
    // Set before the listing, so a root that cannot be read is not tried again until Reset or a
    // successful move in CleanNamedCache clears the flag.
    m_CacheListBuilt = true;
    std::set<std::string> folders;
    const std::string root = GetCacheRoot();
    if (root.empty() || !ListFolder(root, folders)) {
        return;
    }
    const uint32_t now = Now();
    for (const std::string& folder : folders) {
        const std::string name = GetFileNameFromPath(folder);
        // "Temp" lies beside the caches and holds unfinished work, so it must not be opened as a
        // cache.
        if (name == "Temp" || !IsDirectory(folder)) {
            continue;
        }
        std::unique_ptr<DownloadCache> cache(new DownloadCache());
        cache->Open(name, true);
        if (cache->IsExpired(now)) {
            // The cache object is let go before the folder it was opened on is deleted.
            cache.reset();
            DeleteRecursively(folder);
            continue;
        }
        m_CacheList.push_back(std::move(cache));
    }
}

void CachingManager::CleanExpiredCaches() {
    std::set<std::string> folders;
    const std::string root = GetCacheRoot();
    if (root.empty() || !ListFolder(root, folders)) {
        return;
    }
    const uint32_t now = Now();
    for (const std::string& folder : folders) {
        const std::string name = GetFileNameFromPath(folder);
        // The current cache stays even when its time is up, since this manager has it open.
        if (name == "Temp" || !IsDirectory(folder) || (m_CurrentCache && name == m_CurrentCache->GetName())) {
            continue;
        }
        DownloadCache cache;
        cache.Open(name, false);
        if (cache.IsExpired(now)) {
            DeleteRecursively(folder);
        }
    }
}

// Removes what interrupted downloads and moves have left behind. A folder whose "__lock" file is
// locked or from which a loaded bundle reads is left alone.
void CachingManager::CleanTempFolder() {
    std::set<std::string> downloads;
    const std::string temp = GetCachePath("Temp", false);
    if (temp.empty() || !ListFolder(temp, downloads)) {
        return;
    }
    for (const std::string& download : downloads) {
        if (!IsFileLocked(JoinPath(download, "__lock")) && !IsInUse(download)) {
            DeleteRecursively(download);
        }
    }
}

// Unpacks a container into a cache entry. Names are checked first, the files and their record are
// written in a temporary folder, and the finished folder is moved in by rename, so a reader does
// not meet a half-written entry. On failure the temporary folder is deleted.
bool CachingManager::StoreContainer(const std::string& url, int version, const unsigned char* data, size_t size) {
    AssetBundleFile::Header header;
    std::vector<AssetBundleDirectoryEntry> entries;
    if (!m_CurrentCache || AssetBundleFile::ParseContainer(data, size, header, &entries) != AssetBundleFile::kParsed ||
        entries.empty()) {
        return false;
    }
    std::vector<std::string> names;
    std::vector<int64_t> lengths;
    for (const AssetBundleDirectoryEntry& entry : entries) {
        // "__info" and "__lock" are names the cache itself uses inside the folder; a downloaded
        // file of that name would collide with them.
        if (!IsPlainFileName(entry.name) || entry.name == "__info" || entry.name == "__lock") {
            ErrorString(FormatString("Refusing to cache the downloaded file name '%s'", entry.name.c_str()));
            return false;
        }
        names.push_back(entry.name);
        lengths.push_back(static_cast<int64_t>(entry.size));
    }
    const std::string entryName = CacheEntryName(url, version);
    const std::string cacheFolder = GetCacheFolder(*m_CurrentCache, std::string(), true);
    if (entryName.empty() || cacheFolder.empty()) {
        return false;
    }
    const std::string destination = JoinPath(cacheFolder, entryName);
    // Refused before anything is written or freed; the move asks again under the lock.
    if (IsReplacementRefused(destination)) {
        return false;
    }
    const std::string temp = GetTempFolder();
    if (temp.empty()) {
        return false;
    }
    const std::string lockPath = JoinPath(temp, "__lock");
    // From here `written` carries the first failure along, and the later steps are skipped once it
    // is false.
    bool written = WriteBufferToFile("", 0, lockPath);
    for (size_t i = 0; written && i < entries.size(); ++i) {
        written = WriteBufferToFile(data + entries[i].offset, static_cast<size_t>(entries[i].size),
                                    JoinPath(temp, entries[i].name));
    }
    // Written after the files, so a record is there only when all of them were written.
    written = written && WriteEntryInfo(temp, names, Now(), lengths, NewEntryToken()) != 0;
    // Removed before the size is taken and the folder is moved, so the lock file is neither
    // counted nor carried into the entry.
    remove(lockPath.c_str());
    const uint32_t entrySize = written ? GetFolderSize(temp) : 0;
    // Space is made while the new entry is still outside the cache folder.
    if (!written || !m_CurrentCache->FreeSpace(entrySize)) {
        DeleteRecursively(temp);
        return false;
    }
    const EntryMove moved = MoveEntryIntoPlace(temp, destination);
    if (moved != EntryMove::kMoved) {
        // An entry in use has already brought a warning from MoveEntryIntoPlace, so just the other
        // failure is reported here.
        if (moved == EntryMove::kFailed) {
            ErrorString(FormatString("Could not move the download into the cache folder %s", destination.c_str()));
        }
        DeleteRecursively(temp);
        return false;
    }
    // Listed after the move, so the index does not name a folder that is not there yet.
    m_CurrentCache->AddEntry(destination, entrySize);
    return true;
}

// Looks nothing up itself: the operation is already queued when the caller receives it.
AsyncCachedOrvexWebStream* CachingManager::LoadCachedAsync(const std::string& url, int version) {
    AsyncCachedOrvexWebStream* operation = new AsyncCachedOrvexWebStream(url, version);
    GetPreloadManager().Enqueue(operation);
    return operation;
}

namespace {
CachingManager* gCachingManager = nullptr;
}

CachingManager& GetCachingManager() {
    if (gCachingManager == nullptr) {
        // The pointer is set before SetUp runs, so a call that comes from within SetUp gets this
        // object and does not create a second one.
        gCachingManager = new CachingManager();
        gCachingManager->SetUp();
    }
    return *gCachingManager;
}

// Can be called when no manager exists. A later GetCachingManager creates a new one and sets it up
// again, so references taken before must not be used any more.
void StopCachingManager() {
    delete gCachingManager;
    gCachingManager = nullptr;
}
