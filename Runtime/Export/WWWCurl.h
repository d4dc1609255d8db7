#pragma once

#include "Runtime/Export/WWW.h"

#include <atomic>
#include <string>
#include <vector>

struct curl_slist;
class OrvexWebStream;

// A download over libcurl's easy interface on a thread of its own. The download thread
// writes the body, the counts, the progress values and the response headers; the main
// thread reads them. Redirects are followed only to http and https, and capped.
class WWWCurl : public WWW {
public:
    static constexpr const char* kUserAgent = "OrvexPlayer/3.5.5f2 (https://orvex3d.example)";
    static constexpr int kMaximumRedirects = 10;
    // A server's Content-Length only reserves this much up front; a larger body still grows.
    static constexpr uint32_t kMaximumPreallocation = 64u * 1024u * 1024u;

    WWWCurl(const char* url, const void* postData, int postLength, const Headers& headers, bool cacheData,
            int version);
    ~WWWCurl() override;

    const unsigned char* GetData() override;
    const unsigned char* GetPartialData() override { return m_Data; }
    size_t GetSize() override;
    size_t GetPartialSize() override { return m_Received.load(std::memory_order_acquire); }
    double GetETA() override;
    void LockPartialData() override { m_PartialDataMutex.Lock(); }
    void UnlockPartialData() override { m_PartialDataMutex.Unlock(); }
    void Cancel() override;
    bool IsDone() override;
    float GetProgress() override { return m_Progress.load(std::memory_order_acquire); }
    float GetUploadProgress() override { return m_UploadProgress.load(std::memory_order_acquire); }
    std::string GetError() override;
    void SetError(const std::string& error) override;
    std::string GetUrl() override { return m_Url; }
    std::string GetResponseHeaders() override;
    bool IsReadyForDataAccess() override;
    void WaitUntilDone() override;
    Kind GetKind() const override { return kCurl; }
    void SetThreadPriority(ThreadPriority priority) override;

    int GetTransferResult() const { return m_TransferResult.load(std::memory_order_acquire); }
    // Whether the body turned out to be a bundle container.
    bool IsContainer() const { return m_IsContainer.load(std::memory_order_acquire); }
    // The container's decoder, made once the body's first bytes parse as a container
    // header; null before or for any other body.
    OrvexWebStream* GetWebStream() override { return m_WebStream.load(std::memory_order_acquire); }

    // What the console shows of a proxy setting: credentials in it are masked.
    static std::string MaskProxyCredentials(const std::string& proxy);

private:
    static void* DownloadThreadEntry(void* www);
    void Download();
    void Refuse(const char* error);
    void FeedContainer(bool final);
    // Under the partial-data mutex; false when the size cannot be held.
    bool GrowBuffer(uint64_t capacity);
    void TestStatusLine();

    static size_t BodyCallback(char* bytes, size_t size, size_t count, void* www);
    static size_t HeaderCallback(char* line, size_t size, size_t count, void* www);
    static size_t UploadCallback(char* buffer, size_t size, size_t count, void* www);
    static int ProgressCallback(void* www, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                                int64_t uploaded);

    uint32_t m_Capacity;
    curl_slist* m_HeaderList;
    Mutex m_PartialDataMutex;
    std::atomic<uint32_t> m_Received;
    unsigned char* m_Data;
    char m_Error[256];
    std::atomic<bool> m_Abort;
    std::atomic<float> m_Progress;
    std::atomic<float> m_UploadProgress;
    std::atomic<uint32_t> m_ExpectedSize;
    std::atomic<double> m_RemainingTime;
    double m_StartTime;
    std::vector<unsigned char> m_PostData;
    int m_PostLength;
    uint32_t m_PostBytesSent;
    Headers m_RequestHeaders;
    Thread m_Thread;
    std::string m_Url;
    std::atomic<int> m_TransferResult;
    std::atomic<bool> m_Finished;
    bool m_HeaderExamined;
    std::atomic<bool> m_IsContainer;
    std::atomic<OrvexWebStream*> m_WebStream;
    // Received bytes already handed to the web stream.
    uint32_t m_BytesFed;
};
