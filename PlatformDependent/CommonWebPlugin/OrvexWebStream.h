#pragma once

#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"
#include "Runtime/Threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

// Downloaded bytes waiting for the reading thread.
struct WebStreamChunk {
    int32_t fill = 0;
    uint8_t* buffer = nullptr;
};

// A web-stream container read while it arrives: the downloader feeds its bytes in 128 KB
// chunks, the stream's own reading thread parses the header and hands the data to a file
// stream, and the main thread counts, level by level, how much of it is ready.
//
// Flags, counts and sizes that one thread writes and another reads are atomics; the error
// text and the header are published before the flags that announce them.
class OrvexWebStream {
public:
    static constexpr size_t kChunkSize = 131072;
    static constexpr int kMaximumChunksInFlight = 9;
    static constexpr size_t kPooledChunkBuffers = 4;

    // A non-empty cache key asks for the container to be kept in the download cache.
    OrvexWebStream(const std::string& cacheKey, int cacheVersion);
    OrvexWebStream(const OrvexWebStream&) = delete;
    OrvexWebStream& operator=(const OrvexWebStream&) = delete;

    void Retain();
    // Dropping the last reference destroys the stream.
    void Release();

    // Downloader's thread: queues the bytes; finished marks the end of the download.
    void FeedDownloadData(const uint8_t* bytes, size_t length, bool finished);
    // Main thread: joins the reading thread, then counts the levels once.
    void WaitForCompletion();
    void UpdateLevels();
    // The decoding thread's priority.
    void SetThreadPriority(ThreadPriority priority) { m_Thread.SetPriority(priority); }

    float GetProgressForLevel(int index) const;
    float GetFirstLevelsProgress() const;
    int GetBytesNeededForFirstLevels() const;

    std::string GetError() const;
    bool IsFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    bool AreFirstLevelsReady() const { return m_FirstLevelsReady.load(std::memory_order_acquire); }
    int GetLevelsReady() const { return m_LevelsReady.load(std::memory_order_acquire); }
    int GetBytesAccepted() const { return m_BytesAccepted.load(std::memory_order_acquire); }
    // Valid once the header is parsed.
    const WebStreamHeader& GetHeader() const { return m_Header; }
    // Null until the header is parsed; the entries are the main thread's once done.
    FileStream* GetFileStream() const;

private:
    ~OrvexWebStream();

    static void* ReadingThreadMain(void* stream);
    void ReadingLoop();
    bool ProcessChunk(const uint8_t* data, size_t length);
    bool ParseHeaderChunk(const uint8_t*& data, size_t& length);
    void CreateFileStream();
    void EndOfDownload();
    void SetError(const std::string& text);
    uint8_t* GetChunkBuffer();
    void ReleaseChunkBuffer(uint8_t* buffer);

    std::atomic<int> m_ChunkCount{0};
    std::string m_CacheKey;
    int m_CacheVersion;
    std::atomic<int> m_LevelsReady{0};
    int m_ReferenceCount = 0;
    std::atomic<int> m_BytesAccepted{0};
    std::atomic<bool> m_FirstLevelsReady{false};
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_Abort{false};
    std::atomic<bool> m_DownloadFinished{false};
    std::atomic<bool> m_Done{false};
    std::atomic<bool> m_Failed{false};
    mutable std::mutex m_ErrorMutex;
    std::string m_Error;
    WebStreamHeader m_Header;
    Thread m_Thread;
    bool m_InUpdateList = false;
    std::unique_ptr<FileStream> m_FileStream;
    std::mutex m_QueueMutex;
    std::list<WebStreamChunk> m_Queue;
};

// Main thread, once per frame: counts the ready levels of every stream still arriving.
void UpdateAllWebStreams();
