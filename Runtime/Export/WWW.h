#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class OrvexWebStream;

// A download a script can poll or wait for; reference counted, since the script wrapper,
// a coroutine wait and a cached download may each hold it. Two kinds: a transfer of its
// own (kind 0) and one served from or written into the download cache (kind 2).
class WWW {
public:
    typedef std::map<std::string, std::string> Headers;

    enum Kind { kCurl = 0, kCached = 2 };

    static WWW* Create(const char* url, const void* postData, int postLength, const Headers& headers,
                       bool cacheData, int version);

    virtual ~WWW();
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    virtual int Retain();
    // Below one reference the object is destroyed.
    virtual void Release();

    virtual const unsigned char* GetData() = 0;
    virtual const unsigned char* GetPartialData() = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Empty for none.
    virtual std::string GetError() = 0;
    virtual void SetError(const std::string& error) { (void)error; }
    virtual std::string GetUrl() = 0;
    virtual std::string GetResponseHeaders() { return m_ResponseHeaders; }
    virtual bool IsReadyForDataAccess() = 0;
    virtual void WaitUntilDone() = 0;
    virtual int GetAccessPolicy() { return 1; }
    virtual Kind GetKind() const = 0;
    virtual void SetThreadPriority(ThreadPriority priority) { m_ThreadPriority = priority; }
    ThreadPriority GetThreadPriority() const { return m_ThreadPriority; }
    // The instance id of the bundle made from the downloaded container, 0 for none. The same
    // download answers with the same bundle while that bundle lives.
    virtual int GetAssetBundle();
    // The decoder of a downloaded bundle container, or null.
    virtual OrvexWebStream* GetWebStream() { return nullptr; }

    bool GetCacheFlag() const { return m_CacheData; }
    int GetVersion() const { return m_Version; }

    // What a data access that finds an error reports.
    static void ReportDownloadError(const std::string& error);
    // Whether every download alive now is done, leaving out those a frame wait gave up on;
    // main thread only, since it asks each one as a script would, which moves a cached
    // download on to its next stage.
    static bool AreAllDone();
    // What a frame on the virtual clock does: waits until every download alive is done. One
    // that such waits have spent more than limitSeconds of real time on is reported once and
    // no longer waited for; the others still are. The wait ends at once when stop answers
    // true. Main thread only.
    static void WaitForAll(double limitSeconds, bool (*stop)());
    // Moves the download on without driving anything else (for a cached one, its own read
    // from the cache); false while it cannot move until something else does.
    virtual bool AdvanceAlone() { return true; }

protected:
    WWW(bool cacheData, int version);

    std::string m_ResponseHeaders;
    bool m_CacheData;
    int m_Version;
    ThreadPriority m_ThreadPriority;
    int m_BundleInstanceID;

private:
    // Each download alive in the order made; false when the list changed under a call.
    template <class Visit>
    static bool VisitAlive(Visit visit);

    int m_ReferenceCount;
    Mutex m_ReferenceMutex;
    // Real seconds at which a frame wait first waited for this download, or below 0.
    double m_FrameWaitStart;
    bool m_FrameWaitGivenUp;
};

// Whether a bundle instance id still names a live bundle.
bool IsBundleLive(int instanceID);
