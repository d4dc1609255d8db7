/*
 * Serves a bundle in stages: a cached load is tried first, a miss starts an inner download, and a
 * download that went into the cache is followed by a second cached load. IsDone moves the stages
 * on, at most one a call, so a caller has to keep polling it or use WaitUntilDone. m_CachedLoad
 * and m_InnerDownload are owned references that also tell which stage is current, and m_Done stops
 * further moves.
 */
#include "Runtime/Export/WWWCached.h"

#include "Runtime/Export/WWWCurl.h"
#include "Runtime/Misc/AssetBundleLoader.h"
#include "Runtime/Misc/AsyncCachedOrvexWebStream.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

namespace {

constexpr double kWaitStep = 0.05;

void ReportDataAccessRefused() { ErrorString("WWWCached data can only be accessed using the assetBundle property!"); }

}  // namespace

// The base is given false for its cache flag; whether a transfer goes into the cache is decided
// for each inner download in StartDownload.
WWWCached::WWWCached(const char* url, int version)
    : WWW(false, version),
      m_Url(url != nullptr ? url : ""),
      m_LoadingFromCache(false),
      m_Done(false),
      m_InnerDownload(nullptr),
      m_CachedLoad(nullptr),
      m_BundleTaken(false) {
    if (GetCachingManager().GetEnabled()) {
        QueueCachedLoad();
    } else {
        StartDownload(false);
    }
}

WWWCached::~WWWCached() {
    DropCachedLoad();
    DropInnerDownload();
}

void WWWCached::QueueCachedLoad() {
    DropCachedLoad();
    // The reference that comes back is kept as it is, without a Retain, and given up in
    // DropCachedLoad.
    m_CachedLoad = GetCachingManager().LoadCachedAsync(m_Url, m_Version);
}

void WWWCached::DropCachedLoad() {
    if (m_CachedLoad != nullptr) {
        m_CachedLoad->Release();
        m_CachedLoad = nullptr;
    }
}

void WWWCached::DropInnerDownload() {
    if (m_InnerDownload != nullptr) {
        m_InnerDownload->Release();
        m_InnerDownload = nullptr;
    }
}

void WWWCached::StartDownload(bool cacheData) {
    DropInnerDownload();
    ConsolePrintf("starting www download: %s\n", m_Url.c_str());
    m_InnerDownload = WWW::Create(m_Url.c_str(), nullptr, -1, Headers(), cacheData, m_Version);
    // A WWW starts with a count of 0, so this makes it 1 and the Release in DropInnerDownload
    // takes it back to 0, which destroys it.
    m_InnerDownload->Retain();
    m_InnerDownload->SetThreadPriority(m_ThreadPriority);
}

const unsigned char* WWWCached::GetData() {
    ReportDataAccessRefused();
    return nullptr;
}

const unsigned char* WWWCached::GetPartialData() {
    ReportDataAccessRefused();
    return nullptr;
}

size_t WWWCached::GetSize() {
    ReportDataAccessRefused();
    return 0;
}

size_t WWWCached::GetPartialSize() {
    ReportDataAccessRefused();
    return 0;
}

// Looks without moving the stage on. A finished load with bundle id 0 is a miss or a failure, so
// it doesn't count.
bool WWWCached::CachedLoadSucceeded() const {
    return m_CachedLoad != nullptr && m_CachedLoad->IsDone() && m_CachedLoad->GetBundleInstanceID() != 0;
}

double WWWCached::GetETA() {
    if (m_LoadingFromCache || CachedLoadSucceeded()) {
        return 0.0;
    }
    return m_InnerDownload != nullptr ? m_InnerDownload->GetETA() : 0.0;
}

float WWWCached::GetProgress() {
    if (m_LoadingFromCache || CachedLoadSucceeded()) {
        return 1.0f;
    }
    return m_InnerDownload != nullptr ? m_InnerDownload->GetProgress() : 0.0f;
}

std::string WWWCached::GetError() {
    if (!m_Error.empty()) {
        return m_Error;
    }
    return m_InnerDownload != nullptr ? m_InnerDownload->GetError() : std::string();
}

bool WWWCached::IsReadyForDataAccess() {
    const std::string error = GetError();
    if (!error.empty()) {
        ReportDownloadError(error);
        return false;
    }
    // With no inner download this is true even while a cached load still runs, so GetAssetBundle
    // waits before asking.
    return m_InnerDownload == nullptr || m_InnerDownload->IsReadyForDataAccess();
}

bool WWWCached::CheckInnerDownload() {
    if (!m_InnerDownload->IsDone()) {
        return false;
    }
    // Held as a copy, since dropping the download below may destroy it.
    const std::string error = m_InnerDownload->GetError();
    if (!m_InnerDownload->GetCacheFlag()) {
        if (error.empty()) {
            // m_Done stays unset and the download is kept, because GetAssetBundle takes the bundle
            // from it.
            return true;
        }
        m_Error = error;
        m_Done = true;
        DropInnerDownload();
        return true;
    }
    if (error.empty()) {
        // Remembers that the cache has been filled once, so that a second miss in CheckCachedLoad
        // doesn't download into it again.
        m_LoadingFromCache = true;
        ConsolePrintf("loading from cache: %s\n", m_Url.c_str());
        QueueCachedLoad();
        DropInnerDownload();
        return false;
    }
    // A container that could not go into the cache is fetched once more without it.
    WWWCurl* curl = static_cast<WWWCurl*>(m_InnerDownload);
    // The new download has no cache flag, so if it fails too it ends in the branch above: one
    // retry at most. It also replaces the one curl points to, which must not be used afterwards.
    if (curl->GetKind() == kCurl && curl->IsContainer() && curl->GetTransferResult() == 0) {
        StartDownload(false);
        return false;
    }
    m_Error = error;
    m_Done = true;
    DropInnerDownload();
    return true;
}

bool WWWCached::CheckCachedLoad() {
    if (!m_CachedLoad->IsDone()) {
        return false;
    }
    const int bundle = m_CachedLoad->GetBundleInstanceID();
    if (bundle != 0) {
        // Checked once: every later question about it is answered from here.
        m_Done = true;
        // A bundle that is already gone can't be checked, so the load ends without an error.
        if (!IsBundleLive(bundle)) {
            return true;
        }
        if (!AssetBundleLoader::CheckScriptCompatibility(bundle)) {
            m_Error = FormatString("The asset bundle '%s' couldn't be loaded because it references scripts that are "
                                   "not compatible with the currently loaded ones. Rebuild the AssetBundle to fix "
                                   "this error.",
                                   m_Url.c_str());
        } else if (!AssetBundleLoader::CheckClassCompatibility(bundle)) {
            m_Error = FormatString("The asset bundle '%s' couldn't be loaded because it contains run-time classes of "
                                   "incompatible version. Rebuild the AssetBundle to fix this error.",
                                   m_Url.c_str());
        }
        if (!m_Error.empty()) {
            // Nobody is handed a refused bundle, so nothing else could unload it and free its
            // files for the next load of this URL.
            AssetBundleLoader::UnloadBundle(bundle);
            DropCachedLoad();
        }
        return true;
    }
    if (m_CachedLoad->HasFailedHard()) {
        m_Error = m_CachedLoad->GetError();
        m_Done = true;
    } else {
        // Keeps the stages from going round forever: miss, download into the cache, second miss,
        // then a plain download that never returns to the cache.
        StartDownload(m_LoadingFromCache ? false : GetCachingManager().IsReady());
    }
    DropCachedLoad();
    return m_Done;
}

bool WWWCached::IsDone() {
    // Has to come first: after a failure both pointers are null, and the final return would answer
    // false for good, leaving WaitUntilDone in its loop.
    if (m_Done) {
        return true;
    }
    if (m_InnerDownload != nullptr) {
        return CheckInnerDownload();
    }
    if (m_CachedLoad != nullptr) {
        return CheckCachedLoad();
    }
    return false;
}

bool WWWCached::AdvanceAlone() {
    if (m_InnerDownload != nullptr) {
        return true;
    }
    // Advances this one load, where WaitUntilDone runs the preload manager's whole frame update. A
    // false answer makes WWW::WaitForAll pass over this download.
    return m_CachedLoad != nullptr && GetPreloadManager().AdvanceOperation(m_CachedLoad);
}

void WWWCached::WaitUntilDone() {
    // One finished wait may not be enough, as a download into the cache still has to be loaded
    // from it; IsDone makes that switch and the loop goes round again.
    while (!IsDone()) {
        if (m_InnerDownload != nullptr) {
            m_InnerDownload->WaitUntilDone();
        }
        if (m_CachedLoad != nullptr) {
            GetPreloadManager().UpdateEachFrame();
        }
        Thread::Sleep(kWaitStep);
    }
}

void WWWCached::SetThreadPriority(ThreadPriority priority) {
    // The base stores the priority, and StartDownload hands it to downloads begun later.
    WWW::SetThreadPriority(priority);
    if (m_InnerDownload != nullptr) {
        m_InnerDownload->SetThreadPriority(priority);
    }
}

int WWWCached::GetAssetBundle() {
    WaitUntilDone();
    // A failed load is reported here, where the bundle is asked for, as a download kept in
    // memory reports its bundle's refusal: once.
    if (!IsReadyForDataAccess()) {
        return 0;
    }
    if (m_InnerDownload != nullptr && !m_InnerDownload->GetCacheFlag()) {
        return m_InnerDownload->GetAssetBundle();
    }
    if (m_CachedLoad != nullptr) {
        // From here the bundle belongs to the caller, so Cancel leaves it loaded.
        m_BundleTaken = true;
        return m_CachedLoad->GetBundleInstanceID();
    }
    return 0;
}

void WWWCached::Cancel() {
    if (m_InnerDownload != nullptr) {
        m_InnerDownload->Cancel();
    }
    if (m_CachedLoad != nullptr && !m_BundleTaken) {
        // The bundle id is read once the load has finished. The load is asked directly, not
        // through IsDone, which would start a download on a miss.
        while (!m_CachedLoad->IsDone()) {
            GetPreloadManager().UpdateEachFrame();
            Thread::Sleep(kWaitStep);
        }
        const int bundle = m_CachedLoad->GetBundleInstanceID();
        if (bundle != 0) {
            // Keeps a second Cancel from unloading the same bundle again.
            m_BundleTaken = true;
            AssetBundleLoader::UnloadBundle(bundle);
        }
    }
    m_Done = true;
}
