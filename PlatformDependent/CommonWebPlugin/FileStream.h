#pragma once

#include <atomic>
#include <mutex>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One file of a web-stream container: its byte range [start, end) within the data and, for
// the memory kinds, the blocks that hold it.
struct FileStreamEntry {
    std::string name;
    int32_t end = 0;
    uint8_t** blocks = nullptr;
    int32_t start = 0;
};

// Takes a container's data (everything after its header) as it arrives on the stream's
// reading thread and makes the container's files usable; the main thread reads its kind
// and sizes meanwhile, which is why the sizes it publishes are atomics.
class FileStream {
public:
    enum Kind {
        kCompressedMemory = 0,
        kCompressedDiskCache = 1,
        kUncompressedMemory = 2,
        kUncompressedDiskCache = 3,
    };

    FileStream() {}
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    virtual ~FileStream() {}

    virtual void AddFile(const std::string& name, int32_t start, int32_t end) = 0;
    // No more data will come (or the stream is given up).
    virtual void Finish() = 0;
    virtual void FeedData(const uint8_t* bytes, size_t length) = 0;
    virtual int GetKind() const = 0;
    virtual int GetExpectedSize() const = 0;
    virtual int GetProcessedSize() const = 0;
    // Rebuilds the entries from the data produced so far; the memory kinds only.
    virtual bool TryReadDirectory(bool tolerant) {
        (void)tolerant;
        return false;
    }

    // Parses the directory at the start of the data. A directory cut short fails, and so does
    // a damaged one: an entry that ends past the expected size could never be whole, and a
    // name listed twice would make two files of one.
    bool ReadDirectory(const uint8_t* data, size_t length);
    // The disk-cache kinds write one file at a time as the bytes arrive, so their files must
    // follow one another in the directory without overlap; any other directory is refused
    // with the same error.
    bool ReadOrderedDirectory(const uint8_t* data, size_t length);
    const FileStreamEntry* FindFile(const std::string& name) const;
    void ClearFiles() { m_Entries.clear(); }

    const std::vector<FileStreamEntry>& GetEntries() const { return m_Entries; }
    // The error text is set on the reading thread and read on the main thread.
    std::string GetError() const {
        std::lock_guard<std::mutex> lock(m_ErrorMutex);
        return m_Error;
    }
    bool HasError() const {
        std::lock_guard<std::mutex> lock(m_ErrorMutex);
        return !m_Error.empty();
    }

protected:
    void SetError(const std::string& text) {
        std::lock_guard<std::mutex> lock(m_ErrorMutex);
        m_Error = text;
    }
    enum DirectoryParse { kDirectoryParsed, kDirectoryCutShort, kDirectoryDamaged };
    // The directory parse without touching the error text.
    DirectoryParse ParseDirectory(const uint8_t* data, size_t length);
    // TryReadDirectory of the memory kinds: the directory from the first block, read only as
    // far as the data produced; with tolerant, a directory that has not fully arrived is no
    // error, but a damaged one is.
    bool ReadDirectoryFromFirstBlock(const uint8_t* firstBlock, size_t produced, bool tolerant);

    std::vector<FileStreamEntry> m_Entries;

private:
    mutable std::mutex m_ErrorMutex;
    std::string m_Error;
};
