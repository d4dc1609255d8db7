// Web-stream containers as a download writes them into the download cache: the container
// fed in pieces (sizes picked by the first input byte) to a stream that keeps it in the
// cache. A committed entry must hold every file it lists at the length it records. The
// entry is then damaged or not (also picked by the first byte) and read back as a cached
// load does: a damaged file must be found, an undamaged entry must register, and the bundle
// made of it is loaded and unloaded. The entry information's own readers (with its lengths
// and token) run on the input as text too, and what a use would write back is read again.

#include "BundleFuzzing.h"
#include "Runtime/Misc/CachedEntryFolder.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/DownloadCache.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The cache lives under a HOME of the run's own.
std::string StartCache() {
    static std::string home;
    if (home.empty()) {
        char pattern[] = "/tmp/fuzz-cache-XXXXXX";
        home = mkdtemp(pattern);
        setenv("HOME", home.c_str(), 1);
        std::atexit([] { DeleteRecursively(home); });
        BundleFuzzing::StartOnce();
        GetCachingManager();
    }
    return home;
}

void Fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "%s: %s\n", what, path.c_str());
    std::abort();
}

void ReadInfoText(const uint8_t* data, size_t size) {
    const std::string folder = JoinPath(StartCache(), "info");
    CreateFolder(folder);
    WriteBufferToFile(data, size, JoinPath(folder, "__info"));
    uint32_t time = 0;
    std::vector<std::string> files;
    std::vector<int64_t> lengths;
    EntryToken token;
    const bool read = CachingManager::ReadEntryInfo(folder, time, &files, &lengths, &token);
    if (read) {
        if (!lengths.empty() && lengths.size() != files.size()) Fail("lengths not one per file", folder);
        for (const std::string& file : files) {
            if (!CachingManager::IsPlainFileName(file)) Fail("a name that is no plain file name", file);
        }
    }
    if (token.damaged && !token.value.empty()) Fail("a damaged token with a value", folder);
    if (!token.value.empty() && token.value.size() != 32) Fail("a token of another length", token.value);
    const std::string kept = CachingManager::TokenToKeep(token);
    if (kept.size() != 32 || (!token.damaged && !token.value.empty() && kept != token.value)) {
        Fail("a rewrite that does not keep a sound token or replace another", kept);
    }
    // What a use writes back reads the same, with a token only beside lengths: an older
    // reader takes the line after the names for a length.
    if (read) {
        const std::string rewritten = CachingManager::EntryInfoText(files, time, lengths, kept);
        uint32_t rewrittenTime = 0;
        std::vector<std::string> rewrittenFiles;
        std::vector<int64_t> rewrittenLengths;
        EntryToken rewrittenToken;
        if (!CachingManager::ParseEntryInfo(rewritten, rewrittenTime, &rewrittenFiles, &rewrittenLengths,
                                            &rewrittenToken) ||
            rewrittenTime != time || rewrittenFiles != files || rewrittenLengths != lengths ||
            rewrittenToken.damaged || rewrittenToken.value != (lengths.empty() ? std::string() : kept)) {
            Fail("a rewrite of the entry information that reads back otherwise", rewritten);
        }
    }
    // A cached load reads the same text through the folder it holds open, and the index
    // reads the time and the token alone.
    uint32_t openedTime = 0;
    std::vector<std::string> openedFiles;
    std::vector<int64_t> openedLengths;
    EntryToken openedToken;
    const CachedEntryFolder opened(folder);
    const bool readOpened = opened.ReadInfo(openedTime, openedFiles, openedLengths, &openedToken);
    uint32_t indexTime = 0;
    EntryToken indexToken;
    const bool readByIndex = opened.ReadTime(indexTime, &indexToken);
    if (read && !readByIndex) Fail("an entry whose time the index cannot read", folder);
    // (It refuses text past a megabyte, which no entry's information comes near.)
    const bool same = readOpened == read &&
                      (!read || (openedTime == time && openedFiles == files && openedLengths == lengths &&
                                 openedToken.value == token.value && openedToken.damaged == token.damaged &&
                                 indexToken.value == token.value && indexToken.damaged == token.damaged));
    if (size < (1u << 20) && !same) {
        Fail("the entry information read through its open folder differs", folder);
    }
}

// What the damage byte does to a committed entry; true when a file no longer holds its length.
bool Damage(int kind, const std::string& entry, const std::vector<std::string>& files,
            const std::vector<int64_t>& lengths) {
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = JoinPath(entry, files[i]);
        if (kind == 1 && lengths[i] > 0) return truncate(path.c_str(), lengths[i] - 1) == 0;
        if (kind == 2 && lengths[i] > 0) return truncate(path.c_str(), 0) == 0;
        if (kind == 3) return std::remove(path.c_str()) == 0;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartCache();
    ReadInfoText(data, size);
    if (size < 2) {
        return 0;
    }
    const size_t piece = 1 + data[0] * 17u;
    const int damage = data[0] % 4;
    data += 1;
    size -= 1;
    const std::string key = "http://fuzz/entry.orvex";
    OrvexWebStream* stream = new OrvexWebStream(key, 1);
    stream->Retain();
    for (size_t at = 0; at < size; at += piece) {
        stream->FeedDownloadData(data + at, std::min(piece, size - at), false);
    }
    stream->FeedDownloadData(nullptr, 0, true);
    stream->WaitForCompletion();
    const bool committed = stream->IsDone() && !stream->IsFailed();
    stream->Release();

    DownloadCache* cache = GetCachingManager().GetCurrentCache();
    const std::string entry = CachingManager::GetCacheFolder(*cache, CachingManager::CacheEntryName(key, 1), false);
    uint32_t time = 0;
    std::vector<std::string> files;
    std::vector<int64_t> lengths;
    EntryToken token;
    if (!committed || !CachingManager::ReadEntryInfo(entry, time, &files, &lengths, &token)) {
        if (committed) Fail("a committed entry whose information cannot be read", entry);
        CachedEntryFolder(entry).Drop(*cache);
        return 0;
    }
    if (lengths.size() != files.size()) Fail("a committed entry without its lengths", entry);
    if (token.damaged || token.value.empty()) Fail("a committed entry without a sound token", entry);
    for (size_t i = 0; i < files.size(); ++i) {
        if (GetFileLength(JoinPath(entry, files[i])) != lengths[i]) Fail("a committed file not at its length", files[i]);
    }
    const bool damaged = Damage(damage, entry, files, lengths);
    AssetBundleLoader::CachedEntryLoad load = AssetBundleLoader::LoadCachedEntry(entry, files, lengths, key);
    if (damaged && !load.damaged) Fail("a damaged cached file read as whole", entry);
    if (!load.error.empty() && !load.registered.empty()) Fail("a failed load left files registered", entry);
    if (AssetBundle* bundle = dynamic_cast<AssetBundle*>(Object::LookupObjectById(load.bundle))) {
        bundle->SetFileList(load.registered);
        BundleFuzzing::LoadAndUnload(load.bundle);
    } else {
        for (const std::string& file : load.registered) AssetBundleLoader::UnregisterFile(file);
    }
    CachedEntryFolder(entry).Drop(*cache);
    return 0;
}
