#pragma once

#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorlane {

class ZipArchiveReader;

// The one way the game reads data files. A request names a file and hands over a callback;
// the handlers are asked in priority order, each with the platform-tagged variants of the
// name first (PP_TAGGED), and the callback receives either the whole file or the handler
// name "NOT_FOUND". Everything runs synchronously on the loop thread: the callback has run
// by the time readFile or fileExists returns.
class FileManager {
public:
    // Any value other than PP_TAGGED behaves as PP_EXACT.
    enum PlatformPolicy : int { PP_TAGGED = 0, PP_EXACT = 1 };

    static const int DEFAULT_HANDLER_PRIORITY = 50;

    // One request in flight.
    struct FileRecord {
        std::string path;
        // Tag of the name last handed to a handler; -1 once the tags are exhausted.
        int tagIndex;
        PlatformPolicy policy;
    };

    // What a read callback receives. The receiver owns `buffer` (array new, exactly
    // `length` bytes, not NUL-terminated; null on failure) and frees it with delete[].
    struct ReadFileCallbackParameters {
        // The name handed to the answering handler: possibly a tagged variant.
        std::string path;
        char* buffer;
        uint32_t length;
        // Where the handler found it; the same as `path` on failure.
        std::string fullPath;
        std::string handlerName;
        // Valid during the callback only.
        const PropertyList& userData;
    };

    struct FileExistsCallbackParameters {
        std::string path;
        bool exists;
        std::string fullPath;
        std::string handlerName;
        const PropertyList& userData;
    };

    // A source of files. On success a handler reports _readSuccess (or _existSuccess) and
    // then invokes the callback; on failure it reports _readFail (or _existFail) and does
    // nothing else, so that the manager can try the next name or handler.
    class FileHandler {
    public:
        FileHandler() {}
        virtual ~FileHandler() {}
        FileHandler(const FileHandler&) = delete;
        FileHandler& operator=(const FileHandler&) = delete;

        virtual void fileExists(const std::string& name, CallbackPtr callback, const PropertyList& userData) = 0;
        virtual void readFile(const std::string& name, CallbackPtr callback, const PropertyList& userData) = 0;
        virtual std::string getName() { return "NONE"; }
    };

    // The local file system: the name as given, then each base path (ascending priority)
    // followed by the name, joined without a separator.
    class FH_StandardFileSystem : public FileHandler {
    public:
        void fileExists(const std::string& name, CallbackPtr callback, const PropertyList& userData) override;
        void readFile(const std::string& name, CallbackPtr callback, const PropertyList& userData) override;
        std::string getName() override { return "FILE_SYSTEM"; }

        void addBasePath(const std::string& path, unsigned int priority);
        // The retry of a name with a leading '/': first the altered path, then the base paths.
        void readFileAltered(const std::string& name, std::string& alteredName, CallbackPtr callback,
                             const PropertyList& userData);

    private:
        // True when the whole file was delivered.
        bool _tryRead(const std::string& name, const std::string& path, CallbackPtr& callback,
                      const PropertyList& userData);

        std::multimap<unsigned int, std::string> mBasePaths;
    };

    // The entries of one zip archive, found by their names without the leading '/', or
    // below a folder prefix inside the archive.
    class FH_ZipFileSystem : public FileHandler {
    public:
        FH_ZipFileSystem(const std::string& archivePath, const std::string& prefix);
        ~FH_ZipFileSystem() override;

        void fileExists(const std::string& name, CallbackPtr callback, const PropertyList& userData) override;
        void readFile(const std::string& name, CallbackPtr callback, const PropertyList& userData) override;
        std::string getName() override { return "ZIP"; }

        void fileExistsSuceeded(const std::string& name, const std::string& entryName, CallbackPtr callback,
                                const PropertyList& userData);
        // Reports _readFail when the entry cannot be opened or read whole.
        void readFileSucceeded(const std::string& name, const std::string& entryName, CallbackPtr callback,
                               const PropertyList& userData);

    private:
        // The name without one leading '/', or that below the prefix, when it is an entry.
        bool _findEntry(const std::string& name, std::string& entry) const;

        std::unique_ptr<ZipArchiveReader> mArchive;
        std::string mPrefix;
        // In the archive index's byte order, so lookups can bisect.
        std::vector<std::string> mFileNames;
    };

    static FileManager* getInstancePtr();

    // Deletes only the default handler. The game never destroys the manager; tests do, and
    // the next getInstancePtr() builds a fresh one.
    ~FileManager();
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // The manager does not own handlers added here.
    void addFileHandler(int priority, FileHandler* handler);
    void removeFileHandler(FileHandler* handler);
    void addBasePath(const std::string& path, unsigned int priority);
    // The standard file system the manager owns, so that it can be taken out of the chain.
    FH_StandardFileSystem* getDefaultHandler() const { return mDefaultHandler.get(); }
    void updatePlatformTags();

    // Successful reads per name handed to a handler (a diagnostic).
    int getReadCount(const std::string& name) const;
    // Forgets those counts: a long run that reads ever new names need not keep one per name.
    void clearReadCounts() { mReadCounts.clear(); }

    void readFile(const std::string& name, CallbackPtr callback, const PropertyList& userData, PlatformPolicy policy);
    void fileExists(const std::string& name, CallbackPtr callback, const PropertyList& userData, PlatformPolicy policy);

    // Called by handlers only.
    void _existSuccess(const std::string& name, FileHandler* handler);
    void _existFail(const std::string& name, FileHandler* handler, CallbackPtr callback, const PropertyList& userData);
    void _readSuccess(const std::string& name, FileHandler* handler);
    void _readFail(const std::string& name, FileHandler* handler, CallbackPtr callback, const PropertyList& userData);

private:
    typedef std::multimap<int, FileHandler*> HandlerMap;
    typedef std::map<std::string, FileRecord> PendingMap;

    FileManager();

    bool _appendNextPlatformTag(const std::string& path, std::string& out, int index, int& newIndex);
    void _initDefaultHandler();
    void _cleanupDefaultHandler();
    void _printFileRequests();

    // The first name to ask a handler for, with the record's tag index set to match.
    std::string _firstName(FileRecord& record);
    // After a failed attempt: the handler to ask next (the same one with the next tag, or
    // the next handler from the first name again) and the name to ask it for; null when
    // every handler was asked.
    FileHandler* _advance(FileRecord& record, FileHandler* handler, std::string& nextName,
                          const char* nextHandlerMessage);

    static FileManager* sInstance;

    HandlerMap mHandlers;
    PendingMap mPendingExists;
    PendingMap mPendingReads;
    std::vector<std::string> mPlatformTags;
    std::unique_ptr<FH_StandardFileSystem> mDefaultHandler;
    std::map<std::string, int> mReadCounts;
};

}  // namespace Vorlane
