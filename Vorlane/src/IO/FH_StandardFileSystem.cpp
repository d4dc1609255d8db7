/*
 * Reads files from the ordinary file system by trying a list of candidate paths until one opens.
 * _tryRead does one attempt and, on success, informs the FileManager and then invokes the callback
 * before returning. When all candidates miss, the callback is passed to the FileManager's failure
 * method instead of being invoked here.
 */
#include "IO/FileManager.h"

#include "IO/FileHelper.h"
#include "Utilities/Logger.h"

#include "IO/WholeFile.h"

#include <vector>

namespace Vorlane {

// Base paths are joined to names by plain concatenation, so they need their trailing separator:
// "assets/" gives "assets/a.png", while "assets" gives "assetsa.png".
void FileManager::FH_StandardFileSystem::addBasePath(const std::string& path, unsigned int priority) {
    mBasePaths.insert(std::make_pair(priority, path));
}

// Returns false without touching the callback, so the caller can go on to the next candidate. On
// true the callback has already run, and the caller must stop or it would be invoked twice.
bool FileManager::FH_StandardFileSystem::_tryRead(const std::string& name, const std::string& path,
                                                  CallbackPtr& callback, const PropertyList& userData) {
    Logger::printf("Vorlane", Logger::VERBOSE, "FH_StandardFileSystem::readFile trying '%s'\n", path.c_str());
    char* buffer = nullptr;
    uint32_t length = 0;
    // A folder, or a read that fails after the open, is a failed attempt like a missing file.
    if (readWholeFile(path, buffer, length) != WholeFileStatus::Read) {
        return false;
    }
    FileManager::getInstancePtr()->_readSuccess(name, this);
    // `name` stays the requested one while `path` says where the file was found. The buffer goes
    // to the receiver, which has to release it, as the texture manager does with delete[].
    ReadFileCallbackParameters parameters{name, buffer, length, path, getName(), userData};
    callback->invoke(&parameters);
    return true;
}

void FileManager::FH_StandardFileSystem::readFile(const std::string& name, CallbackPtr callback,
                                                  const PropertyList& userData) {
    std::string path = name;
    if (_tryRead(name, path, callback, userData)) {
        return;
    }
    for (const auto& base : mBasePaths) {
        // The last value outlives the loop, and the slash test below looks at it. With no base
        // paths it is still the name, so "/ui/a.png" is tried once more as "ui/a.png".
        path = base.second + name;
        if (_tryRead(name, path, callback, userData)) {
            return;
        }
    }
    // Only the altered path is new: readFileAltered would open each base path again, and a
    // tagged request misses there once per tag.
    if (!path.empty() && path[0] == '/' && _tryRead(name, path.substr(1), callback, userData)) {
        return;
    }
    FileManager::getInstancePtr()->_readFail(name, this, callback, userData);
}

// Tries the altered name first, but the base paths are joined to the original name, and results
// are reported under the original name too.
void FileManager::FH_StandardFileSystem::readFileAltered(const std::string& name, std::string& alteredName,
                                                         CallbackPtr callback, const PropertyList& userData) {
    if (_tryRead(name, alteredName, callback, userData)) {
        return;
    }
    for (const auto& base : mBasePaths) {
        if (_tryRead(name, base.second + name, callback, userData)) {
            return;
        }
    }
    FileManager::getInstancePtr()->_readFail(name, this, callback, userData);
}

void FileManager::FH_StandardFileSystem::fileExists(const std::string& name, CallbackPtr callback,
                                                    const PropertyList& userData) {
    // Candidates come in the order readFile uses, the bare name and then the base paths, but
    // without its leading-slash attempt.
    std::vector<std::string> attempts(1, name);
    for (const auto& base : mBasePaths) {
        attempts.push_back(base.second + name);
    }
    for (const std::string& path : attempts) {
        if (FileHelper::fileExists(path)) {
            FileManager::getInstancePtr()->_existSuccess(name, this);
            // Reports the first candidate that exists and stops, so the callback runs once even if
            // several base paths hold the file.
            FileExistsCallbackParameters parameters{name, true, path, getName(), userData};
            callback->invoke(&parameters);
            return;
        }
    }
    FileManager::getInstancePtr()->_existFail(name, this, callback, userData);
}

}  // namespace Vorlane
