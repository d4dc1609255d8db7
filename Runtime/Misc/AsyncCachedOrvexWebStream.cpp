#include "Runtime/Misc/AsyncCachedOrvexWebStream.h"

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/CachedEntryFolder.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/DownloadCache.h"
#include "Runtime/Utilities/LogAssert.h"

#include <vector>

AsyncCachedOrvexWebStream::AsyncCachedOrvexWebStream(const std::string& url, int version)
    : m_BundleInstanceID(0), m_LoadedBundle(0), m_Url(url), m_Version(version), m_FailedHard(false) {}

void AsyncCachedOrvexWebStream::ExecuteOnLoadingThread() {
    // An entry that a commit of the same URL replaced while it was read or registered is
    // gone: the new one is loaded instead, once.
    for (int attempt = 0; attempt < 2 && LoadEntry() == kReplacedWhileRead; ++attempt) {
    }
    SetProgress(1.0f);
}

AsyncCachedOrvexWebStream::EntryLoad AsyncCachedOrvexWebStream::LoadEntry() {
    DownloadCache* cache = GetCachingManager().GetCurrentCache();
    // Held open: a commit of the same URL may replace the folder at this path meanwhile, and
    // what is measured, written or dropped below is the entry read here.
    const CachedEntryFolder entry(cache != nullptr ? CachingManager::GetCacheFolder(
                                                         *cache, CachingManager::CacheEntryName(m_Url, m_Version), false)
                                                   : std::string());
    std::vector<std::string> files;
    std::vector<int64_t> lengths;
    EntryToken token;
    uint32_t time = 0;
    m_Error.clear();
    if (entry.GetPath().empty()) {
        m_Error = "Cannot find cache folder for " + m_Url;
        return kLoadEnded;
    }
    if (!entry.ReadInfo(time, files, lengths, &token)) {
        m_Error = "Could not read __info file.";
        return kLoadEnded;
    }
    AssetBundleLoader::CachedEntryLoad load =
        AssetBundleLoader::LoadCachedEntry(entry.GetPath(), files, lengths, m_Url, &entry);
    m_Error = load.error;
    m_FailedHard = load.failedHard;
    m_LoadedBundle = load.bundle;
    if (load.replaced) {
        return kReplacedWhileRead;
    }
    if (load.damaged) {
        if (!entry.IsAtItsPath()) {
            return kReplacedWhileRead;
        }
        // Said once here; the download that follows writes the entry anew.
        ErrorString(m_Error);
        entry.Drop(*cache);
        return kLoadEnded;
    }
    // Marked used with the lengths judged, which an entry older than their record gains once
    // every file proved its length.
    const uint32_t now = CachingManager::Now();
    // An entry without a token, or with a damaged one, gains one here.
    entry.WriteInfo(files, now, load.lengths.size() == files.size() ? load.lengths : lengths,
                    CachingManager::TokenToKeep(token));
    cache->MarkEntryUsed(entry.GetPath(), now);
    if (m_Error.empty()) {
        m_RegisteredFiles = load.registered;
    }
    return kLoadEnded;
}

void AsyncCachedOrvexWebStream::CompleteOnMainThread() {
    if (m_Error.empty() && m_LoadedBundle == 0 && !m_RegisteredFiles.empty()) {
        m_LoadedBundle = AssetBundleLoader::MakeBundleObject(m_RegisteredFiles, m_Version);
    } else if (AssetBundle* bundle = dynamic_cast<AssetBundle*>(PPtr<Object>(m_LoadedBundle).Resolve())) {
        bundle->SetFileList(m_RegisteredFiles, m_Version);
    }
    m_BundleInstanceID.store(m_LoadedBundle, std::memory_order_release);
    SetDone();
}
