/*
 * Turns a download into usable container files. The downloading side copies bytes into chunks on a
 * queue; a reading thread started by the constructor takes them off in order, parses the header
 * from the first and feeds the data to a file stream chosen by compression and cache key.
 * UpdateLevels, run over the update list, then publishes how many levels are ready. The queue, the
 * error text and the buffer pool have a mutex each, and the flags passed between threads are
 * atomics.
 */
#include "PlatformDependent/CommonWebPlugin/OrvexWebStream.h"

#include "PlatformDependent/CommonWebPlugin/CompressedFileStreamDiskCache.h"
#include "PlatformDependent/CommonWebPlugin/CompressedFileStreamMemory.h"
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStreamDiskCache.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char* const kCantParseHeader = "Invalid Orvex Web File (Can't parse header).";
const double kIdleSleepSeconds = 0.05;

// Guards the update list, every reference count and the making of file streams.
std::recursive_mutex& StreamsLock() {
    // Recursive because UpdateAllWebStreams holds it while each UpdateLevels takes it again.
    static std::recursive_mutex lock;
    return lock;
}

std::list<OrvexWebStream*>& UpdateList() {
    static std::list<OrvexWebStream*> streams;
    return streams;
}

// Free chunk buffers shared by every stream.
class ChunkBufferPool {
public:
    ~ChunkBufferPool() {
        for (uint8_t* buffer : m_Free) delete[] buffer;
    }
    uint8_t* Take() {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (!m_Free.empty()) {
                uint8_t* buffer = m_Free.back();
                m_Free.pop_back();
                return buffer;
            }
        }
        // Allocated after the mutex is released, so a slow allocation does not hold up other
        // streams.
        return new uint8_t[OrvexWebStream::kChunkSize];
    }
    void Give(uint8_t* buffer) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Free.size() < OrvexWebStream::kPooledChunkBuffers) {
                m_Free.push_back(buffer);
                return;
            }
        }
        delete[] buffer;
    }

private:
    std::mutex m_Mutex;
    std::vector<uint8_t*> m_Free;
};

ChunkBufferPool& Pool() {
    static ChunkBufferPool pool;
    return pool;
}

}  // namespace

OrvexWebStream::OrvexWebStream(const std::string& cacheKey, int cacheVersion)
    : m_CacheKey(cacheKey), m_CacheVersion(cacheVersion) {
    {
        std::lock_guard<std::recursive_mutex> lock(StreamsLock());
        UpdateList().push_back(this);
        m_InUpdateList = true;
    }
    m_Thread.SetName("OrvexWebStream");
    // Started last, because the thread begins using this object at once.
    m_Thread.Run(&OrvexWebStream::ReadingThreadMain, this);
}

OrvexWebStream::~OrvexWebStream() {
    // The flag comes before the join so that the loop stops at its next check. Only after the join
    // is the reading thread sure to have finished with the file stream and the queue.
    m_Abort.store(true, std::memory_order_release);
    m_Thread.WaitForExit(true);
    m_FileStream.reset();
    for (WebStreamChunk& chunk : m_Queue) ReleaseChunkBuffer(chunk.buffer);
    m_Queue.clear();
}

void OrvexWebStream::Retain() {
    std::lock_guard<std::recursive_mutex> lock(StreamsLock());
    ++m_ReferenceCount;
}

void OrvexWebStream::Release() {
    {
        std::lock_guard<std::recursive_mutex> lock(StreamsLock());
        if (--m_ReferenceCount != 0) {
            return;
        }
        // Leaving the list under the same lock as the final decrement keeps UpdateAllWebStreams
        // from picking up a stream that is about to be deleted.
        if (m_InUpdateList) {
            UpdateList().remove(this);
            m_InUpdateList = false;
        }
    }
    // Joined outside the lock: the reading thread may be waiting for it to make its file stream.
    delete this;
}

FileStream* OrvexWebStream::GetFileStream() const {
    std::lock_guard<std::recursive_mutex> lock(StreamsLock());
    return m_FileStream.get();
}

std::string OrvexWebStream::GetError() const {
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    return m_Error;
}

void OrvexWebStream::SetError(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(m_ErrorMutex);
        m_Error = text;
    }
    // Raised after the text is stored, so that whoever sees the flag finds a message.
    m_Failed.store(true, std::memory_order_release);
}

uint8_t* OrvexWebStream::GetChunkBuffer() {
    // At most nine chunks of one stream in flight: the download waits for the reading thread.
    while (m_ChunkCount.fetch_add(1) + 1 > kMaximumChunksInFlight) {
        // The caller counts itself in before checking: with nine in flight the tenth sees 10,
        // takes itself back out and sleeps.
        m_ChunkCount.fetch_sub(1);
        // After a failure the reading thread may have ended and would free no more buffers, so
        // waiting on could last forever.
        if (IsFailed()) {
            return nullptr;
        }
        Thread::Sleep(kIdleSleepSeconds);
    }
    return Pool().Take();
}

void OrvexWebStream::ReleaseChunkBuffer(uint8_t* buffer) {
    m_ChunkCount.fetch_sub(1);
    Pool().Give(buffer);
}

void OrvexWebStream::FeedDownloadData(const uint8_t* bytes, size_t length, bool finished) {
    while (length > 0) {
        WebStreamChunk chunk;
        {
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            if (!m_Queue.empty() && static_cast<size_t>(m_Queue.back().fill) < kChunkSize) {
                // The part-filled chunk leaves the queue while it is topped up, so the reading
                // thread cannot take it half copied. This relies on one feeding thread at a time;
                // two could put chunks back out of order.
                chunk = m_Queue.back();
                m_Queue.pop_back();
            }
        }
        if (chunk.buffer == nullptr) {
            chunk.buffer = GetChunkBuffer();
            if (chunk.buffer == nullptr) {
                break;
            }
        }
        const size_t piece = std::min(length, kChunkSize - static_cast<size_t>(chunk.fill));
        std::memcpy(chunk.buffer + chunk.fill, bytes, piece);
        chunk.fill += static_cast<int32_t>(piece);
        bytes += piece;
        length -= piece;
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_Queue.push_back(chunk);
    }
    if (finished) {
        // Set after the last bytes are queued, since the reading loop then treats a part-filled
        // chunk as final.
        m_DownloadFinished.store(true, std::memory_order_release);
    }
}

void* OrvexWebStream::ReadingThreadMain(void* stream) {
    static_cast<OrvexWebStream*>(stream)->ReadingLoop();
    return nullptr;
}

void OrvexWebStream::ReadingLoop() {
    while (!m_Abort.load(std::memory_order_acquire)) {
        // Read before the queue is examined: if it is already true, all chunks have been queued,
        // so finding the queue empty really means the end. Read afterwards, it could miss a last
        // chunk queued in between.
        const bool downloadFinished = m_DownloadFinished.load(std::memory_order_acquire);
        bool took = false;
        while (!m_Abort.load(std::memory_order_acquire)) {
            WebStreamChunk chunk;
            {
                std::lock_guard<std::mutex> lock(m_QueueMutex);
                // Until the download finishes, a part-filled front chunk is left for the feeder to
                // top up.
                if (m_Queue.empty() ||
                    (static_cast<size_t>(m_Queue.front().fill) < kChunkSize && !downloadFinished)) {
                    break;
                }
                chunk = m_Queue.front();
                m_Queue.pop_front();
            }
            took = true;
            const bool processed = ProcessChunk(chunk.buffer, static_cast<size_t>(chunk.fill));
            ReleaseChunkBuffer(chunk.buffer);
            if (!processed) {
                return;
            }
        }
        if (took) {
            continue;
        }
        if (downloadFinished) {
            EndOfDownload();
            return;
        }
        Thread::Sleep(kIdleSleepSeconds);
    }
}

bool OrvexWebStream::ParseHeaderChunk(const uint8_t*& data, size_t& length) {
    // The header must lie whole within the first chunk, as any result other than a full parse
    // fails the stream.
    if (ParseWebStreamHeader(m_Header, data, data + length) != kWebStreamHeaderParsed) {
        SetError(kCantParseHeader);
        m_Abort.store(true, std::memory_order_release);
        return false;
    }
    // Published only once m_Header is filled; the progress functions check this flag before they
    // read it.
    m_HeaderParsed.store(true, std::memory_order_release);
    // Both parameters are references, so the caller goes on with the data alone: a 1,000-byte
    // chunk with a 60-byte header leaves 940 bytes.
    data += m_Header.headerSize;
    length -= m_Header.headerSize;
    return true;
}

bool OrvexWebStream::ProcessChunk(const uint8_t* data, size_t length) {
    if (!IsHeaderParsed() && !ParseHeaderChunk(data, length)) {
        // True although the header failed: the abort flag just set ends the loop, without passing
        // through EndOfDownload.
        return true;
    }
    // Read without the lock, because while the thread runs no other code sets this pointer.
    if (m_FileStream == nullptr) {
        CreateFileStream();
    }
    m_FileStream->FeedData(data, length);
    if (m_FileStream->HasError()) {
        SetError(m_FileStream->GetError());
        m_FileStream->Finish();
        return false;
    }
    m_BytesAccepted.fetch_add(static_cast<int>(length), std::memory_order_acq_rel);
    return true;
}

void OrvexWebStream::CreateFileStream() {
    // UpdateLevels and GetFileStream read the pointer from other threads under this lock.
    std::lock_guard<std::recursive_mutex> lock(StreamsLock());
    const bool cached = !m_CacheKey.empty();
    if (m_Header.compressed) {
        m_FileStream.reset(cached ? static_cast<FileStream*>(new CompressedFileStreamDiskCache(m_CacheKey, m_CacheVersion))
                                  : new CompressedFileStreamMemory());
        return;
    }
    UncompressedFileStream* stored =
        cached ? new UncompressedFileStreamDiskCache(m_CacheKey, m_CacheVersion) : new UncompressedFileStream();
    stored->SetExpectedSize(StoredWebStreamDataSize(m_Header));
    m_FileStream.reset(stored);
}

void OrvexWebStream::EndOfDownload() {
    // The first chunk with a good header creates the file stream, so none here means that no chunk
    // arrived at all.
    if (m_FileStream == nullptr) {
        SetError(kCantParseHeader);
        return;
    }
    if (m_FileStream->GetProcessedSize() != m_FileStream->GetExpectedSize() && !IsFailed()) {
        SetError("Bad file length.");
        m_FileStream->Finish();
        m_Done.store(true, std::memory_order_release);
        return;
    }
    const int kind = m_FileStream->GetKind();
    if (kind == FileStream::kCompressedMemory || kind == FileStream::kUncompressedMemory) {
        // The whole directory is judged here, as the disk-cache kinds judge it before they
        // write: a damaged one fails the download instead of leaving a file out of it.
        std::lock_guard<std::recursive_mutex> lock(StreamsLock());
        // The result is not needed: a damaged directory leaves an error that HasError reports
        // below. The lock is held because this rebuilds the entries, which UpdateLevels may also
        // do on another thread.
        m_FileStream->TryReadDirectory(true);
    }
    m_FileStream->Finish();
    if (m_FileStream->HasError()) {
        SetError(m_FileStream->GetError());
    }
    // Set after Finish and after any error is stored, since UpdateLevels takes it as the sign that
    // a disk-cache stream is complete.
    m_Done.store(true, std::memory_order_release);
}

void OrvexWebStream::WaitForCompletion() {
    m_Thread.WaitForExit();
    UpdateLevels();
}

void OrvexWebStream::UpdateLevels() {
    std::lock_guard<std::recursive_mutex> lock(StreamsLock());
    if (IsFailed() || m_FileStream == nullptr) {
        return;
    }
    const int processed = m_FileStream->GetProcessedSize();
    const int levelCount = static_cast<int>(m_Header.levels.size());
    int ready = GetLevelsReady();
    // With levels ending at 100, 300 and 600 and 350 bytes processed, ready stops at 2. The max
    // keeps a negative count from turning into a huge unsigned one.
    while (ready < levelCount && m_Header.levels[static_cast<size_t>(ready)].uncompressedEnd <= uint32_t(std::max(processed, 0))) {
        ++ready;
    }
    if (ready == GetLevelsReady()) {
        return;
    }
    const int kind = m_FileStream->GetKind();
    // A cache entry's files are usable only once it is committed.
    if (kind == FileStream::kCompressedDiskCache || kind == FileStream::kUncompressedDiskCache) {
        if (!IsDone()) {
            return;
        }
    } else if (!m_FileStream->TryReadDirectory(true)) {
        // The published count stays as it was, so the next update tries again.
        return;
    }
    // Published after the directory is rebuilt, so that the files of a level are listed before it
    // counts as ready.
    m_LevelsReady.store(ready, std::memory_order_release);
    m_FirstLevelsReady.store(uint32_t(ready) >= m_Header.levelsBeforeFirstLoad, std::memory_order_release);
    if (ready == levelCount && m_InUpdateList) {
        UpdateList().remove(this);
        m_InUpdateList = false;
    }
}

float OrvexWebStream::GetProgressForLevel(int index) const {
    if (!IsHeaderParsed() || index < 0 || index >= static_cast<int>(m_Header.levels.size())) {
        ErrorString("GetProgressForLevel level index is out of range");
        return 0.0f;
    }
    if (index < GetLevelsReady()) {
        return 1.0f;
    }
    const uint32_t end = m_Header.levels[static_cast<size_t>(index)].compressedEnd;
    // A level that needs no data bytes has all it needs.
    if (end == 0) {
        return 1.0f;
    }
    // 250 bytes accepted against an end of 1,000 give 0.25. The clamp is needed because later
    // levels' bytes are counted too. A result of 1 can come before the level is ready, as its
    // bytes may still await processing or the cache commit.
    return std::clamp(static_cast<float>(GetBytesAccepted()) / static_cast<float>(end), 0.0f, 1.0f);
}

float OrvexWebStream::GetFirstLevelsProgress() const {
    if (!IsHeaderParsed()) {
        return 0.0f;
    }
    // Levels become ready in order, so the last one needed stands for them all: with 3 needed,
    // index 2 is asked.
    return GetProgressForLevel(static_cast<int>(m_Header.levelsBeforeFirstLoad) - 1);
}

int OrvexWebStream::GetBytesNeededForFirstLevels() const {
    if (!IsHeaderParsed() || m_Header.levelsBeforeFirstLoad == 0) {
        // Covers both a header not parsed yet and a container that needs no level before the first
        // load.
        return -1;
    }
    return static_cast<int>(m_Header.levels[m_Header.levelsBeforeFirstLoad - 1].compressedEnd);
}

void UpdateAllWebStreams() {
    // Held for the whole pass, so Release cannot delete a stream in the copied list before its
    // turn.
    std::lock_guard<std::recursive_mutex> lock(StreamsLock());
    // A stream leaves the list while it is updated.
    std::list<OrvexWebStream*> streams = UpdateList();
    for (OrvexWebStream* stream : streams) stream->UpdateLevels();
}
