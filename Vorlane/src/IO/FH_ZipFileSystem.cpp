/*
 * Serves reads and existence checks from an archive whose entry names are fetched once, at
 * construction. A request is first matched against that list. A hit clears the FileManager's
 * pending record and then invokes the callback, while a miss or a failed extraction goes back to
 * the FileManager, which chooses the next name or handler. Callbacks for hits run before readFile
 * or fileExists returns.
 */
#include "IO/FileManager.h"

#include "IO/ZipArchiveReader.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <new>

namespace Vorlane {

FileManager::FH_ZipFileSystem::FH_ZipFileSystem(const std::string& archivePath, const std::string& prefix)
    : mArchive(new ZipArchiveReader(archivePath)), mPrefix(prefix), mFileNames(mArchive->getFilenames()) {
    Logger::printf("Vorlane IO", Logger::DEBUG, "List of APK (%d):", static_cast<int>(mFileNames.size()));
    for (const std::string& entry : mFileNames) {
        Logger::printf("Vorlane IO", Logger::DEBUG, "%s", entry.c_str());
    }
}

FileManager::FH_ZipFileSystem::~FH_ZipFileSystem() {}

// Tries the name without its leading slash, then the same name behind the prefix. With prefix
// "assets/", "/a.png" is looked up as "a.png" and then as "assets/a.png". The prefix is joined as
// it stands, so it must bring its own separator. The binary search needs mFileNames in ascending
// std::string order.
bool FileManager::FH_ZipFileSystem::_findEntry(const std::string& name, std::string& entry) const {
    entry = !name.empty() && name[0] == '/' ? name.substr(1) : name;
    if (std::binary_search(mFileNames.begin(), mFileNames.end(), entry)) {
        return true;
    }
    entry = mPrefix + entry;
    return std::binary_search(mFileNames.begin(), mFileNames.end(), entry);
}

void FileManager::FH_ZipFileSystem::fileExists(const std::string& name, CallbackPtr callback,
                                               const PropertyList& userData) {
    std::string entry;
    if (_findEntry(name, entry)) {
        fileExistsSuceeded(name, entry, callback, userData);
        return;
    }
    FileManager::getInstancePtr()->_existFail(name, this, callback, userData);
}

void FileManager::FH_ZipFileSystem::readFile(const std::string& name, CallbackPtr callback,
                                             const PropertyList& userData) {
    std::string entry;
    if (_findEntry(name, entry)) {
        readFileSucceeded(name, entry, callback, userData);
        return;
    }
    FileManager::getInstancePtr()->_readFail(name, this, callback, userData);
}

void FileManager::FH_ZipFileSystem::fileExistsSuceeded(const std::string& name, const std::string& entryName,
                                                       CallbackPtr callback, const PropertyList& userData) {
    // The pending record goes first, so a callback that asks for the same name again does not have
    // its new record erased afterwards.
    FileManager::getInstancePtr()->_existSuccess(name, this);
    FileExistsCallbackParameters parameters{name, true, entryName, getName(), userData};
    callback->invoke(&parameters);
}

void FileManager::FH_ZipFileSystem::readFileSucceeded(const std::string& name, const std::string& entryName,
                                                      CallbackPtr callback, const PropertyList& userData) {
    FileManager* manager = FileManager::getInstancePtr();
    // A damaged entry is a failed attempt, so the next tag or handler still gets its turn.
    if (!mArchive->openFile(entryName)) {
        manager->_readFail(name, this, callback, userData);
        return;
    }
    uint32_t size = mArchive->getCurrentFileSize();
    // An entry of size 0 still yields a non-null pointer, which keeps an empty file distinct from
    // a failed read.
    char* buffer = new (std::nothrow) char[size];
    if (!buffer) {
        Logger::printf("Vorlane", Logger::ERROR, "FH_ZipFileSystem: no memory for %u bytes of '%s'\n", size,
                       entryName.c_str());
        manager->_readFail(name, this, callback, userData);
        return;
    }
    int read = mArchive->readCurrentFile(buffer);
    if (read < 0 || static_cast<uint32_t>(read) != size) {
        Logger::printf("Vorlane", Logger::ERROR, "FH_ZipFileSystem: reading '%s' gave %d of %u bytes\n",
                       entryName.c_str(), read, size);
        // The callback has not seen this buffer, so it is freed here; after a successful read the
        // receiver must delete[] it.
        delete[] buffer;
        manager->_readFail(name, this, callback, userData);
        return;
    }
    manager->_readSuccess(name, this);
    ReadFileCallbackParameters parameters{name, buffer, size, entryName, getName(), userData};
    callback->invoke(&parameters);
}

}  // namespace Vorlane
