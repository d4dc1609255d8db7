#include "Runtime/Misc/AsyncCachedOrvexWebStream.h"

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/DownloadCache.h"

#include <vector>

AsyncCachedOrvexWebStream::AsyncCachedOrvexWebStream(const std::string& url, int version)
    : m_BundleInstanceID(0), m_LoadedBundle(0), m_Url(url), m_Version(version), m_FailedHard(false) {}

void AsyncCachedOrvexWebStream::ExecuteOnLoadingThread() {
    CachingManager& manager = GetCachingManager();
    DownloadCache* cache = manager.GetCurrentCache();
    const std::string folder =
        cache != nullptr ? CachingManager::GetCacheFolder(*cache, CachingManager::CacheEntryName(m_Url, m_Version), false)
                         : std::string();
    std::vector<std::string> files;
    uint32_t time = 0;
    if (folder.empty()) {
        m_Error = "Cannot find cache folder for " + m_Url;
    } else if (!CachingManager::ReadEntryInfo(folder, time, &files)) {
        m_Error = "Could not read __info file.";
    } else {
        const uint32_t now = CachingManager::Now();
        CachingManager::WriteEntryInfo(folder, files, now);
        cache->MarkEntryUsed(folder, now);
        m_LoadedBundle = AssetBundleLoader::LoadCachedEntry(folder, files, m_Error, m_FailedHard);
        if (m_LoadedBundle == 0 && m_Error.empty()) {
            m_FilesWithoutBundle = files;
        } else if (m_LoadedBundle != 0) {
            m_RegisteredFiles = files;
        }
    }
    SetProgress(1.0f);
}

void AsyncCachedOrvexWebStream::CompleteOnMainThread() {
    if (!m_FilesWithoutBundle.empty()) {
        m_LoadedBundle = AssetBundleLoader::MakeBundleObject(m_FilesWithoutBundle, m_Version);
    } else if (AssetBundle* bundle = dynamic_cast<AssetBundle*>(PPtr<Object>(m_LoadedBundle).Resolve())) {
        bundle->SetFileList(m_RegisteredFiles, m_Version);
    }
    m_BundleInstanceID.store(m_LoadedBundle, std::memory_order_release);
    SetDone();
}
