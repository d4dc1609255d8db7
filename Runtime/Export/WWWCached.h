#pragma once

#include "Runtime/Export/WWW.h"

#include <string>

class AsyncCachedOrvexWebStream;

// A bundle download that is served from the download cache when its URL and version are
// there, and otherwise downloaded into the cache and then loaded from it. Only its asset
// bundle can be taken. Main thread.
class WWWCached : public WWW {
public:
    WWWCached(const char* url, int version);
    ~WWWCached() override;

    const unsigned char* GetData() override;
    const unsigned char* GetPartialData() override;
    size_t GetSize() override;
    size_t GetPartialSize() override;
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    bool IsDone() override;
    float GetProgress() override;
    float GetUploadProgress() override { return 0.0f; }
    std::string GetError() override;
    std::string GetUrl() override { return m_Url; }
    bool IsReadyForDataAccess() override;
    void WaitUntilDone() override;
    Kind GetKind() const override { return kCached; }
    void SetThreadPriority(ThreadPriority priority) override;
    int GetAssetBundle() override;
    bool AdvanceAlone() override;

    void StartDownload(bool cacheData);
    bool IsLoadingFromCache() const { return m_LoadingFromCache; }
    // Whether the bundle came through a cached load (as opposed to a plain download).
    bool HasCachedLoad() const { return m_CachedLoad != nullptr; }

private:
    void DropInnerDownload();
    void DropCachedLoad();
    void QueueCachedLoad();
    bool CachedLoadSucceeded() const;
    bool CheckCachedLoad();
    bool CheckInnerDownload();

    std::string m_Url;
    bool m_LoadingFromCache;
    bool m_Done;
    WWW* m_InnerDownload;
    std::string m_Error;
    AsyncCachedOrvexWebStream* m_CachedLoad;
    bool m_BundleTaken;
};
