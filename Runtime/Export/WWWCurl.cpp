/*
 * Runs one HTTP(S) or local file download per object through libcurl on its own thread, while
 * another thread polls, waits for or cancels it. The constructor checks and copies the arguments
 * and starts the thread; Download sets up the handle, and libcurl then calls back with header
 * lines, body blocks, upload requests and progress. Body bytes collect in one growing buffer, and
 * a body that begins with a container header is also fed to a web stream for decoding. The
 * partial-data mutex covers buffer growth, response headers and error text; flags and counters are
 * atomics, with m_Finished stored last.
 */
#include "Runtime/Export/WWWCurl.h"

#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Seconds counted from the first call, not from process start. Only differences between two values
// mean anything, and the steady clock keeps them from jumping when the system time is changed.
double RealtimeSinceStartup() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// libcurl wants its global set-up once before the first handle, from one thread.
void InitializeCurlOnce() {
    // A function-local static is initialised once even if several threads arrive together, so
    // later requests pass straight through. The constructor calls this before it starts the
    // thread, so curl_easy_init does not have to do the global set-up on a download thread.
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialized;
}

const char* kCancelledText = "WWW request was cancelled";

}  // namespace

WWWCurl::WWWCurl(const char* url, const void* postData, int postLength, const Headers& headers, bool cacheData,
                 int version)
    : WWW(cacheData, version),
      m_Capacity(0),
      m_HeaderList(nullptr),
      m_Received(0),
      m_Data(nullptr),
      m_Error{},
      m_Abort(false),
      m_Progress(0.0f),
      m_UploadProgress(0.0f),
      m_ExpectedSize(0),
      m_RemainingTime(std::numeric_limits<double>::infinity()),
      m_StartTime(RealtimeSinceStartup()),
      m_PostLength(-1),
      m_PostBytesSent(0),
      m_Url(url != nullptr ? url : ""),
      m_TransferResult(0),
      m_Finished(false),
      m_HeaderExamined(false),
      m_IsContainer(false),
      m_WebStream(nullptr),
      m_BytesFed(0) {
    // A refused request gets no thread, yet it still reports as done and carries an error, so
    // callers need no separate path for it.
    if (postLength > 0 && postData == nullptr) {
        Refuse("Internal error when creating request. Post data is NULL but length is larger than 0");
        return;
    }
    // A negative length marks a request without a body: -1 with one custom header is refused here,
    // -1 with no headers goes on as a GET.
    if (postLength < 0 && !headers.empty()) {
        Refuse("Error when creating request. GET request with custom headers is not supported.");
        return;
    }
    if (postData != nullptr && postLength == 0) {
        Refuse("Error when creating request. POST request with a zero-sized post buffer is not supported.");
        return;
    }
    // Headers and body are copied because the download thread reads them after the constructor has
    // returned, when the caller's memory may be gone.
    m_RequestHeaders = headers;
    if (postData != nullptr) {
        const unsigned char* bytes = static_cast<const unsigned char*>(postData);
        m_PostData.assign(bytes, bytes + postLength);
        m_PostLength = postLength;
    }
    InitializeCurlOnce();
    if (!m_Thread.Run(DownloadThreadEntry, this)) {
        // Nothing would ever finish it: it ends here, failed.
        Refuse("Could not start the download thread");
    }
}

WWWCurl::~WWWCurl() {
    // A running transfer stops at its next callback instead of running to its end.
    m_Abort.store(true, std::memory_order_release);
    // The thread uses this object's members until it exits, so nothing may be released before this
    // wait.
    m_Thread.WaitForExit();
    if (OrvexWebStream* stream = m_WebStream.load(std::memory_order_acquire)) {
        stream->Release();
    }
    free(m_Data);
    curl_slist_free_all(m_HeaderList);
}

// Puts the request in its final failed state without a transfer: the error text first and
// m_Finished last, so that a reader who sees it done also finds the error. The result -1 cannot be
// mistaken for a libcurl code, since those are not negative.
void WWWCurl::Refuse(const char* error) {
    SetError(error);
    m_Progress.store(1.0f, std::memory_order_release);
    m_TransferResult.store(-1, std::memory_order_release);
    m_Finished.store(true, std::memory_order_release);
}

void* WWWCurl::DownloadThreadEntry(void* www) {
    static_cast<WWWCurl*>(www)->Download();
    return nullptr;
}

std::string WWWCurl::MaskProxyCredentials(const std::string& proxy) {
    const size_t schemeEnd = proxy.find("://");
    const size_t hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const size_t at = proxy.rfind('@');
    if (at == std::string::npos || at < hostStart) {
        return proxy;
    }
    return proxy.substr(0, hostStart) + "***" + proxy.substr(at);
}

// Body of the download thread: it blocks in curl_easy_perform while the callbacks do the work,
// then records the outcome and marks the end of the container stream, if there is one.
void WWWCurl::Download() {
    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        m_TransferResult.store(1, std::memory_order_release);
    } else {
        char libraryError[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(handle, CURLOPT_URL, m_Url.c_str());
        // Scripts download over HTTP(S) or read local files; any other scheme the library
        // knows would let a URL talk to whatever listens on a port.
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, BodyCallback);
        // libcurl may otherwise use signals for timeouts, which does not suit a process with
        // several threads.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        if (!m_PostData.empty() && m_PostLength >= 0) {
            // No pointer to the post fields is given, so libcurl pulls the body through
            // UploadCallback, and its size has to be announced separately.
            m_PostBytesSent = 0;
            curl_easy_setopt(handle, CURLOPT_POST, 1L);
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(m_PostLength));
            curl_easy_setopt(handle, CURLOPT_READDATA, this);
            curl_easy_setopt(handle, CURLOPT_READFUNCTION, UploadCallback);
            m_RequestHeaders["Content-Length"] = FormatString("%d", m_PostLength);
        }
        for (const auto& header : m_RequestHeaders) {
            // curl_slist_append copies the string, so the temporary may go. The list itself is not
            // copied by the handle and must outlive the transfer; the destructor frees it.
            m_HeaderList = curl_slist_append(m_HeaderList, (header.first + ": " + header.second).c_str());
        }
        if (m_HeaderList != nullptr) {
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_HeaderList);
        }
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        // A redirect must not lead a download to a local file or another protocol.
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, static_cast<long>(kMaximumRedirects));
        // libcurl writes into this local buffer, so the handle has to be cleaned up before the
        // block ends.
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, libraryError);
        curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, HeaderCallback);
        const char* proxy = getenv("ORVEX_PROXYSERVER");
        if (proxy != nullptr) {
            ConsolePrintf("Setting up proxyserver from ORVEX_PROXYSERVER environment variable. Setting to: %s\n",
                          MaskProxyCredentials(proxy).c_str());
            curl_easy_setopt(handle, CURLOPT_PROXY, proxy);
        }
        const CURLcode result = curl_easy_perform(handle);
        curl_easy_cleanup(handle);
        m_TransferResult.store(static_cast<int>(result), std::memory_order_release);
        if (result != CURLE_OK) {
            Mutex::AutoLock lock(m_PartialDataMutex);
            // An error already present wins: a cancelled transfer keeps its cancel text instead of
            // libcurl's message about a stopped callback. The lock keeps the check and the write
            // together; SetError takes the same mutex again, so this relies on the mutex being
            // re-entrant.
            if (m_Error[0] == '\0') {
                SetError(libraryError[0] != '\0' ? libraryError : curl_easy_strerror(result));
            }
        }
    }
    // Progress reads as complete whatever the outcome; failure shows in the error text and the
    // result.
    m_Progress.store(1.0f, std::memory_order_release);
    m_UploadProgress.store(1.0f, std::memory_order_release);
    m_RemainingTime.store(0.0, std::memory_order_release);
    if (!m_Abort.load(std::memory_order_acquire) && GetError().empty()) {
        FeedContainer(true);
    } else if (OrvexWebStream* stream = m_WebStream.load(std::memory_order_acquire)) {
        // A transfer that broke off ends the stream too, so that its reading thread stops.
        stream->FeedDownloadData(nullptr, 0, true);
    }
    // Stored after everything else, because IsDone takes this flag to mean that the body, the
    // error and the stream pointer are settled.
    m_Finished.store(true, std::memory_order_release);
}

// When realloc fails the old block stays intact and both members keep their values, so the bytes
// received so far remain readable. Sizes above 4,294,967,295 are turned down because the counts
// are 32-bit. Growing may move the block, so a pointer taken earlier is no longer valid.
bool WWWCurl::GrowBuffer(uint64_t capacity) {
    if (capacity > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    unsigned char* grown = static_cast<unsigned char*>(realloc(m_Data, static_cast<size_t>(capacity)));
    if (grown == nullptr && capacity > 0) {
        return false;
    }
    m_Data = grown;
    m_Capacity = static_cast<uint32_t>(capacity);
    return true;
}

size_t WWWCurl::BodyCallback(char* bytes, size_t size, size_t count, void* userData) {
    WWWCurl& www = *static_cast<WWWCurl*>(userData);
    // Returning a different number of bytes than was offered makes libcurl stop with a write
    // error; cancelling and running out of memory both end the transfer that way.
    if (www.m_Abort.load(std::memory_order_acquire)) {
        return 0;
    }
    const uint64_t length = uint64_t(size) * count;
    {
        Mutex::AutoLock lock(www.m_PartialDataMutex);
        const uint64_t received = www.m_Received.load(std::memory_order_relaxed);
        if (received + length > www.m_Capacity) {
            const uint64_t expected = www.m_ExpectedSize.load(std::memory_order_acquire);
            // Without a known size the buffer grows by half plus the new block: a full buffer of
            // 1000 and 500 new bytes give 500 + 1000 + 500 = 2000.
            uint64_t capacity = length + www.m_Capacity + www.m_Capacity / 2;
            // An announced size is trusted only a capped step at a time.
            if (expected != 0 && expected >= www.m_Capacity + length) {
                // With 200 MB announced, a full 64 MB buffer and 1 MB arriving, this gives
                // min(200, 64 + 1 + 64) = 129 MB.
                capacity = std::min(expected, received + length + kMaximumPreallocation);
            }
            capacity = std::max(capacity, received + length);
            if (!www.GrowBuffer(capacity)) {
                ErrorString("WWW: out of memory");
                return 0;
            }
        }
        memcpy(www.m_Data + received, bytes, static_cast<size_t>(length));
        www.m_Received.store(static_cast<uint32_t>(received + length), std::memory_order_release);
    }
    // Called after the lock's scope has closed, since feeding may wait for the stream's reader.
    www.FeedContainer(false);
    return static_cast<size_t>(length);
}

size_t WWWCurl::HeaderCallback(char* line, size_t size, size_t count, void* userData) {
    WWWCurl& www = *static_cast<WWWCurl*>(userData);
    if (www.m_Abort.load(std::memory_order_acquire)) {
        return 0;
    }
    const size_t length = size * count;
    // libcurl does not end the line with a null character, so it is copied into a string before
    // sscanf reads it.
    const std::string text(line, length);
    Mutex::AutoLock lock(www.m_PartialDataMutex);
    int contentLength = 0;
    if (sscanf(text.c_str(), "Content-Length:%d", &contentLength) == 1 && contentLength > 0 &&
        static_cast<uint32_t>(contentLength) > www.m_Capacity) {
        www.m_ExpectedSize.store(static_cast<uint32_t>(contentLength), std::memory_order_release);
        // An announced 200,000,000 bytes is remembered in full but reserves only 67,108,864 here;
        // BodyCallback grows the rest as data arrives.
        const uint32_t reserve = std::min(static_cast<uint32_t>(contentLength), kMaximumPreallocation);
        if (reserve > www.m_Capacity && !www.GrowBuffer(reserve)) {
            ErrorString("WWW: out of memory");
            return 0;
        }
    }
    www.m_ResponseHeaders += text;
    www.m_ResponseHeaders += "\r\n";
    www.TestStatusLine();
    return length;
}

// Only the first response's status line counts: after a redirect it stays at the head.
void WWWCurl::TestStatusLine() {
    if (m_ResponseHeaders.compare(0, 4, "HTTP") != 0) {
        return;
    }
    // For "HTTP/1.1 404 Not Found" the text after the first space is "404 Not Found"; atoi reads
    // 404 from it and the whole remainder becomes the error. "HTTP/1.1 200 OK" gives 200 and sets
    // nothing.
    std::string status = m_ResponseHeaders.substr(0, m_ResponseHeaders.find('\n'));
    const size_t space = status.find(' ');
    if (space == std::string::npos) {
        return;
    }
    status = status.substr(space + 1);
    while (!status.empty() && (status.back() == '\r' || status.back() == '\n')) {
        status.pop_back();
    }
    if (atoi(status.c_str()) >= 400) {
        SetError(status);
    }
}

size_t WWWCurl::UploadCallback(char* buffer, size_t size, size_t count, void* userData) {
    WWWCurl& www = *static_cast<WWWCurl*>(userData);
    if (www.m_Abort.load(std::memory_order_acquire)) {
        return CURL_READFUNC_ABORT;
    }
    // A body of 100,000 bytes and a buffer of 65,536 give pieces of 65,536 and 34,464; a further
    // call would return 0, which libcurl takes as the end of the body.
    const size_t left = www.m_PostData.size() - www.m_PostBytesSent;
    const size_t copied = std::min(left, size * count);
    memcpy(buffer, www.m_PostData.data() + www.m_PostBytesSent, copied);
    www.m_PostBytesSent += static_cast<uint32_t>(copied);
    return copied;
}

int WWWCurl::ProgressCallback(void* userData, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                              int64_t uploaded) {
    WWWCurl& www = *static_cast<WWWCurl*>(userData);
    if (www.m_Abort.load(std::memory_order_acquire)) {
        return 1;
    }
    if (downloadTotal > 0) {
        if (downloadTotal <= int64_t(std::numeric_limits<uint32_t>::max())) {
            www.m_ExpectedSize.store(static_cast<uint32_t>(downloadTotal), std::memory_order_release);
        }
        www.m_Progress.store(static_cast<float>(double(downloaded) / double(downloadTotal)), std::memory_order_release);
        www.m_UploadProgress.store(1.0f, std::memory_order_release);
        // Time runs from the constructor and counts as at least 0.1 s, so a very early call does
        // not yield an absurd rate. With 25 of 100 MB after 5 s the rate is 5 MB/s and the
        // remaining 75 MB take 15 s; with nothing received yet the answer is infinity.
        const double elapsed = std::max(RealtimeSinceStartup() - www.m_StartTime, 0.1);
        const double rate = double(downloaded) / elapsed;
        const double left = double(std::max<int64_t>(downloadTotal - downloaded, 0));
        www.m_RemainingTime.store(rate > 0 ? left / rate : std::numeric_limits<double>::infinity(),
                                  std::memory_order_release);
    } else if (uploadTotal > 0) {
        www.m_UploadProgress.store(static_cast<float>(double(uploaded) / double(uploadTotal)), std::memory_order_release);
    }
    return 0;
}

void WWWCurl::FeedContainer(bool final) {
    const uint8_t* bytes = nullptr;
    uint32_t received = 0;
    {
        Mutex::AutoLock lock(m_PartialDataMutex);
        received = m_Received.load(std::memory_order_relaxed);
        // The header is tried again with each block until it parses or proves invalid. If it is
        // still incomplete at the end of the body, the question is closed and the body stays a
        // plain download.
        if (!m_HeaderExamined) {
            WebStreamHeader header;
            const int result = ParseWebStreamHeader(header, m_Data, m_Data + received);
            if (result == kWebStreamHeaderParsed) {
                OrvexWebStream* stream = new OrvexWebStream(m_CacheData ? m_Url : std::string(), m_Version);
                // This reference belongs to the request and is given back in the destructor.
                stream->Retain();
                stream->SetThreadPriority(m_ThreadPriority);
                m_WebStream.store(stream, std::memory_order_release);
                m_IsContainer.store(true, std::memory_order_release);
                m_HeaderExamined = true;
            } else if (result == kWebStreamHeaderInvalid || final) {
                m_HeaderExamined = true;
            }
        }
        bytes = m_Data;
    }
    OrvexWebStream* stream = m_WebStream.load(std::memory_order_acquire);
    if (stream == nullptr) {
        return;
    }
    // Only this thread grows the buffer, and feeding may wait for the stream's reader, so
    // it runs outside the mutex that the main thread's queries take.
    stream->FeedDownloadData(bytes + m_BytesFed, received - m_BytesFed, final);
    // If the header is recognised at 300 bytes, the first feed hands over all 300 and the next one
    // starts at offset 300. The closing call after the transfer normally passes an empty range
    // with the end mark.
    m_BytesFed = received;
}

bool WWWCurl::IsDone() {
    if (!m_Finished.load(std::memory_order_acquire)) {
        return false;
    }
    // Decoding can go on after the last byte has arrived. A failed stream counts as done too, or a
    // caller that polls would never stop.
    OrvexWebStream* stream = m_WebStream.load(std::memory_order_acquire);
    return stream == nullptr || stream->IsDone() || stream->IsFailed();
}

const unsigned char* WWWCurl::GetData() {
    WaitUntilDone();
    return m_Data;
}

size_t WWWCurl::GetSize() {
    WaitUntilDone();
    return m_Received.load(std::memory_order_acquire);
}

double WWWCurl::GetETA() { return IsDone() ? 0.0 : m_RemainingTime.load(std::memory_order_acquire); }

void WWWCurl::Cancel() {
    // The text is stored before the flag, so that Download finds an error in place when the
    // callbacks stop the transfer. On a request that is already done only the text changes.
    SetError(kCancelledText);
    if (!IsDone()) {
        m_Abort.store(true, std::memory_order_release);
    }
}

void WWWCurl::SetError(const std::string& error) {
    Mutex::AutoLock lock(m_PartialDataMutex);
    // Longer texts are cut to 255 bytes, leaving room for the closing null.
    const size_t length = std::min(error.size(), sizeof(m_Error) - 1);
    memcpy(m_Error, error.data(), length);
    m_Error[length] = '\0';
}

std::string WWWCurl::GetError() {
    Mutex::AutoLock lock(m_PartialDataMutex);
    if (m_Error[0] != '\0') {
        return m_Error;
    }
    // A stream's failure is copied into m_Error when someone first asks, so later calls return the
    // same text. SetError locks the mutex already held here.
    OrvexWebStream* stream = m_WebStream.load(std::memory_order_acquire);
    if (stream != nullptr && stream->IsFailed()) {
        SetError(stream->GetError() + " URL: " + m_Url);
        return m_Error;
    }
    return std::string();
}

std::string WWWCurl::GetResponseHeaders() {
    Mutex::AutoLock lock(m_PartialDataMutex);
    return m_ResponseHeaders;
}

bool WWWCurl::IsReadyForDataAccess() {
    const std::string error = GetError();
    if (!error.empty()) {
        ReportDownloadError(error);
        return false;
    }
    if (IsDone() || m_Url.compare(0, 7, "file://") == 0) {
        return true;
    }
    ErrorString(
        "You are trying to load data from a www stream which has not completed the download yet.\nYou need to yield "
        "the download or wait until isDone returns true.");
    return false;
}

void WWWCurl::WaitUntilDone() {
    // The thread comes first: it creates the stream and marks its end, so the pointer read
    // afterwards is final.
    m_Thread.WaitForExit();
    if (OrvexWebStream* stream = m_WebStream.load(std::memory_order_acquire)) {
        stream->WaitForCompletion();
    }
}

void WWWCurl::SetThreadPriority(ThreadPriority priority) {
    // Under the lock the download thread holds while it makes the container's decoder from
    // this priority: the decoder then has either the new priority or is seen here.
    OrvexWebStream* stream = nullptr;
    {
        Mutex::AutoLock lock(m_PartialDataMutex);
        WWW::SetThreadPriority(priority);
        stream = m_WebStream.load(std::memory_order_acquire);
    }
    m_Thread.SetPriority(priority);
    if (stream) {
        stream->SetThreadPriority(priority);
    }
}
