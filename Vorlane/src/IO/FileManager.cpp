/*
 * Routes read and existence requests through a priority-ordered set of handlers. For a tagged
 * request a handler is offered the path with one platform tag after another, and when the tags run
 * out the next handler starts again from the first. The request's state waits in a pending map
 * under the name being tried, so a handler reports back with just that name. _readFail and
 * _existFail take the record out, advance it and store it under the next name; success drops it.
 */
#include "IO/FileManager.h"

#include "Text/StringHelper.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"

namespace Vorlane {

FileManager* FileManager::sInstance = nullptr;

namespace {

// Tells the listener about a failed read through a null buffer and length 0. A request without a
// callback ends here quietly.
void reportReadNotFound(const std::string& name, CallbackPtr& callback, const PropertyList& userData) {
    if (!callback) {
        return;
    }
    FileManager::ReadFileCallbackParameters parameters{name, nullptr, 0, name, "NOT_FOUND", userData};
    callback->invoke(&parameters);
}

void reportExistsNotFound(const std::string& name, CallbackPtr& callback, const PropertyList& userData) {
    if (!callback) {
        return;
    }
    FileManager::FileExistsCallbackParameters parameters{name, false, name, "NOT_FOUND", userData};
    callback->invoke(&parameters);
}

}  // namespace

FileManager* FileManager::getInstancePtr() {
    if (!sInstance) {
        sInstance = new FileManager();
    }
    return sInstance;
}

FileManager::FileManager() {
    _initDefaultHandler();
    updatePlatformTags();
}

FileManager::~FileManager() {
    _cleanupDefaultHandler();
    // With the pointer cleared, a later getInstancePtr builds a new manager instead of returning a
    // destroyed one.
    if (sInstance == this) {
        sInstance = nullptr;
    }
}

void FileManager::_initDefaultHandler() {
    // The handler must exist before it is registered, because the map stores a plain pointer and
    // does not own it.
    mDefaultHandler.reset(new FH_StandardFileSystem());
    addFileHandler(DEFAULT_HANDLER_PRIORITY, mDefaultHandler.get());
}

void FileManager::_cleanupDefaultHandler() {
    // Unregistering comes before the reset; the other order would leave a dangling pointer in the
    // map for a moment and then search for null.
    removeFileHandler(mDefaultHandler.get());
    mDefaultHandler.reset();
}

void FileManager::addFileHandler(int priority, FileHandler* handler) {
    mHandlers.insert(HandlerMap::value_type(priority, handler));
}

void FileManager::removeFileHandler(FileHandler* handler) {
    for (HandlerMap::iterator it = mHandlers.begin(); it != mHandlers.end(); ++it) {
        if (it->second == handler) {
            mHandlers.erase(it);
            // erase invalidates the iterator, so the loop must not go on to increment it.
            return;
        }
    }
}

// Base paths reach the default handler alone; other registered handlers are not told.
void FileManager::addBasePath(const std::string& path, unsigned int priority) {
    mDefaultHandler->addBasePath(path, priority);
}

void FileManager::updatePlatformTags() {
    mPlatformTags = PlatformManager::getInstancePtr()->getPrioritizedPlatformTags();
}

int FileManager::getReadCount(const std::string& name) const {
    // Uses find because operator[] would add a zero entry for a name that was never read, which
    // would then show up in _printFileRequests.
    std::map<std::string, int>::const_iterator found = mReadCounts.find(name);
    return found == mReadCounts.end() ? 0 : found->second;
}

// Builds the variant for the tag after index and stores that tag's position in newIndex. With two
// tags, index -1 gives 0, 0 gives 1, and 1 gives false with newIndex -1 and out set to the plain
// path. Because index is passed by value, a caller may hand in the same variable for both, as
// _advance does.
bool FileManager::_appendNextPlatformTag(const std::string& path, std::string& out, int index, int& newIndex) {
    out = path;
    newIndex = index + 1 < 0 ? 0 : index + 1;
    if (newIndex >= static_cast<int>(mPlatformTags.size())) {
        newIndex = -1;
        return false;
    }
    out = StringHelper::removeExtension(path) + mPlatformTags[newIndex] + StringHelper::getExtension(path);
    return true;
}

// Prepares the record for a handler that has not been asked yet and returns the first name to try.
std::string FileManager::_firstName(FileRecord& record) {
    // Files such as sounds have no platform variants: every handler is asked for the plain
    // name only.
    bool ignored = PlatformManager::getInstancePtr()->extensionShouldBeIgnored(record.path);
    if (record.policy != PP_TAGGED || ignored) {
        // Pointing at the last tag makes the next _appendNextPlatformTag fail at once: with three
        // tags the index is 2, and 3 is out of range. The handler is thus asked once.
        record.tagIndex = static_cast<int>(mPlatformTags.size()) - 1;
        return record.path;
    }
    std::string name;
    _appendNextPlatformTag(record.path, name, -1, record.tagIndex);
    return name;
}

// Picks the next attempt after a failure: the same handler with its next tag, or else the handler
// that follows it in the map, restarted by _firstName. Returns null when that was the last handler
// or when the handler is no longer registered.
FileManager::FileHandler* FileManager::_advance(FileRecord& record, FileHandler* handler, std::string& nextName,
                                                const char* nextHandlerMessage) {
    if (record.policy == PP_TAGGED &&
        _appendNextPlatformTag(record.path, nextName, record.tagIndex, record.tagIndex)) {
        return handler;
    }
    HandlerMap::iterator next = mHandlers.begin();
    while (next != mHandlers.end() && next->second != handler) {
        ++next;
    }
    // The increment runs only if the handler was found, so the end iterator is never advanced.
    if (next == mHandlers.end() || ++next == mHandlers.end()) {
        return nullptr;
    }
    Logger::printf("Vorlane", Logger::DEBUG, "%s", nextHandlerMessage);
    nextName = _firstName(record);
    return next->second;
}

void FileManager::readFile(const std::string& name, CallbackPtr callback, const PropertyList& userData,
                           PlatformPolicy policy) {
    if (mHandlers.empty()) {
        return;
    }
    FileRecord record{name, 0, policy};
    std::string nameToTry = _firstName(record);
    // Stored before the handler is called, since a handler may fail within the call and _readFail
    // then looks this record up.
    mPendingReads[nameToTry] = record;
    mHandlers.begin()->second->readFile(nameToTry, callback, userData);
}

void FileManager::fileExists(const std::string& name, CallbackPtr callback, const PropertyList& userData,
                             PlatformPolicy policy) {
    if (mHandlers.empty()) {
        return;
    }
    FileRecord record{name, 0, policy};
    std::string nameToTry = _firstName(record);
    mPendingExists[nameToTry] = record;
    mHandlers.begin()->second->fileExists(nameToTry, callback, userData);
}

void FileManager::_readSuccess(const std::string& name, FileHandler*) {
    mPendingReads.erase(name);
    Logger::printf("Vorlane", Logger::INFO, "_readSuccess('%s')\n", name.c_str());
    // Counts are kept under the name that was actually found, platform tag included.
    ++mReadCounts[name];
}

void FileManager::_existSuccess(const std::string& name, FileHandler*) {
    mPendingExists.erase(name);
}

void FileManager::_readFail(const std::string& name, FileHandler* handler, CallbackPtr callback,
                            const PropertyList& userData) {
    PendingMap::iterator r_it = mPendingReads.find(name);
    if (r_it == mPendingReads.end()) {
        reportReadNotFound(name, callback, userData);
        return;
    }
    // Copied out because the erase on the next line destroys the map's own record.
    FileRecord record = r_it->second;
    mPendingReads.erase(r_it);
    std::string nextName;
    FileHandler* next = _advance(record, handler, nextName, "FileManager::_readFail - trying next handler\n");
    if (!next) {
        Logger::printf("Vorlane", Logger::DEBUG, "FileManager::_readFail - complete fail [%s]\n", name.c_str());
        reportReadNotFound(name, callback, userData);
        return;
    }
    // The advanced record must be in place before the next call, which can come straight back into
    // this method under nextName.
    mPendingReads[nextName] = record;
    next->readFile(nextName, callback, userData);
}

void FileManager::_existFail(const std::string& name, FileHandler* handler, CallbackPtr callback,
                             const PropertyList& userData) {
    PendingMap::iterator r_it = mPendingExists.find(name);
    VORLANE_ASSERT(r_it != mPendingExists.end());
    FileRecord record = r_it->second;
    mPendingExists.erase(r_it);
    std::string nextName;
    FileHandler* next = _advance(record, handler, nextName, "FileManager::_existFail - trying next handler...\n");
    if (!next) {
        Logger::printf("Vorlane", Logger::DEBUG, "FileManager::_existFail - total failure...\n");
        reportExistsNotFound(name, callback, userData);
        return;
    }
    mPendingExists[nextName] = record;
    next->fileExists(nextName, callback, userData);
}

void FileManager::_printFileRequests() {
    Logger::printf("Vorlane", Logger::INFO, "_printFileRequests():%d\n", static_cast<int>(mReadCounts.size()));
    for (const auto& entry : mReadCounts) {
        Logger::printf("Vorlane", Logger::INFO, "File:'%s'\t\t\t\t%d\n", entry.first.c_str(), entry.second);
    }
}

}  // namespace Vorlane
