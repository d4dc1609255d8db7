#include "IO/ZipUtilities.h"

#include "Graphics/Textures/TextureManager.h"
#include "IO/FileHelper.h"
#include "IO/FileManager.h"
#include "Sound/SoundManager.h"
#include "Text/StringHelper.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Vorlane {

std::string ZipUtilities::mUserStoreBasePath;

namespace {

const char* const kDeleteFileKey = "delete_file";
const char* const kFilePathKey = "file_path";
const char* const kVersionKey = "version";

// The text of an attribute; false when the item lacks it.
bool attribute(const XMLDocument::NamedIterator& item, const char* name, std::string& value) {
    Property property;
    if (!item.getAttribute(name, property)) {
        return false;
    }
    value = property.asString();
    return true;
}

// An integer attribute; `absent` when the item lacks it.
int presentFlag(const XMLDocument::NamedIterator& item, const char* name, int absent) {
    Property property;
    return item.getAttribute(name, property) ? property.asInt() : absent;
}

// The reloads report nowhere.
CallbackPtr ignoredCompletion() { return CallbackPtr(new Callback()); }

bool climbsOut(const std::string& path) {
    for (const std::string& component : StringHelper::split(path, '/')) {
        if (component == "..") {
            return true;
        }
    }
    return false;
}

// The folder itself with every link resolved; empty when it cannot be resolved.
std::string resolvedFolder(const std::string& folder) {
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!real) {
        return std::string();
    }
    std::string result(real);
    std::free(real);
    return result;
}

// Whether the folder that holds `path` lies in the store once links are followed: a folder
// link inside the store must not carry a delete outside it. The last component is not
// followed, so a link there is removed as the link it is.
bool parentResolvesInside(const std::string& path, const std::string& store) {
    const std::string base = resolvedFolder(store);
    const size_t slash = path.rfind('/');
    const std::string parent = resolvedFolder(slash == std::string::npos ? "." : path.substr(0, slash + 1));
    if (base.empty() || parent.empty()) {
        return false;
    }
    return base == "/" || parent == base ||
           (parent.size() > base.size() && parent.compare(0, base.size(), base) == 0 && parent[base.size()] == '/');
}

}  // namespace

void ZipUtilities::LoadArchiveDescription(const std::string& descriptionPath, const std::string& userStoreBasePath,
                                          bool deleteFile) {
    mUserStoreBasePath = userStoreBasePath;
    PropertyList userData;
    userData.setValueForKey(kDeleteFileKey, Property(deleteFile ? 1 : 0));
    FileManager::getInstancePtr()->readFile(descriptionPath, CallbackPtr(new Callback(&ZipUtilities::_xmlFileRead)),
                                            userData, FileManager::PP_TAGGED);
}

void ZipUtilities::_xmlFileRead(void* params) {
    auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
    if (!read->buffer) {
        return;
    }
    {
        XMLDocument description(read->buffer, read->length, "ArchiveDescription");
        if (description) {
            XMLDocument::Iterator files = description.getIteratorTo("Files");
            for (XMLDocument::Iterator group = files ? files.getChildIterator() : files; group; ++group) {
                const std::string name = group.getNodeName();
                if (name == "Sounds") {
                    _handleSounds(group.getChildNamedIterator("Sound"));
                } else if (name == "Textures") {
                    _handleTextures(group.getChildNamedIterator("Texture"));
                } else if (name == "Atlases") {
                    _handleAtlases(group.getChildNamedIterator("Atlas"));
                } else if (name == "StreamedTracks") {
                    _handleStreamedTracks(group.getChildNamedIterator("Track"));
                } else if (name == "SQLScripts") {
                    _handleSQLFile(group.getChildNamedIterator("Script"));
                }
            }
            XMLDocument::Iterator deletes = description.getIteratorTo("DeleteFiles");
            if (deletes) {
                _handleDeleteFiles(deletes.getChildNamedIterator("DeleteFile"));
            }
        }
    }
    delete[] read->buffer;

    const Property* deleteDescription = read->userData.getValueForKey(kDeleteFileKey);
    if (deleteDescription && deleteDescription->asInt() != 0) {
        _deleteReporting(read->fullPath);
    }
}

void ZipUtilities::_handleSounds(XMLDocument::NamedIterator items) {
    for (; items; ++items) {
        std::string path;
        if (attribute(items, "path", path)) {
            SoundManager::getInstancePtr()->refreshSound(path, presentFlag(items, "reload", 0) != 0, -1);
        }
    }
}

void ZipUtilities::_handleTextures(XMLDocument::NamedIterator items) {
    for (; items; ++items) {
        std::string path;
        if (attribute(items, "path", path) && presentFlag(items, "reload", 0) != 0) {
            TextureManager::getManager()->reloadTextureFromDisk(path, ignoredCompletion());
        }
    }
}

void ZipUtilities::_handleAtlases(XMLDocument::NamedIterator items) {
    for (; items; ++items) {
        std::string path;
        if (attribute(items, "path", path) && presentFlag(items, "reload", 1) != 0) {
            TextureManager::getManager()->reloadTextureAtlas(path, ignoredCompletion());
        }
    }
}

void ZipUtilities::_handleStreamedTracks(XMLDocument::NamedIterator items) {
    for (; items; ++items) {
        std::string path;
        if (attribute(items, "path", path)) {
            SoundManager::getInstancePtr()->refreshStreamedTrack(mUserStoreBasePath + path, -1);
        }
    }
}

void ZipUtilities::_handleSQLFile(XMLDocument::NamedIterator items) {
    for (; items; ++items) {
        std::string path;
        if (attribute(items, "path", path)) {
            DatabaseManager::runSQL(path, CallbackPtr(new Callback(&ZipUtilities::_sqlScriptRead)), CallbackPtr());
        }
    }
}

void ZipUtilities::_handleDeleteFiles(XMLDocument::NamedIterator entries) {
    for (; entries; ++entries) {
        std::string path;
        std::string resolved;
        if (!attribute(entries, "path", path) || !_userStorePath(path, resolved)) {
            continue;
        }
        std::string version;
        if (!attribute(entries, kVersionKey, version)) {
            _deleteReporting(resolved);
            continue;
        }
        PropertyList userData;
        userData.setValueForKey(kFilePathKey, Property(resolved));
        userData.setValueForKey(kVersionKey, Property(version));
        userData.setValueForKey(kDeleteFileKey, Property(1));
        FileManager::getInstancePtr()->readFile(StringHelper::changeExtension(resolved, ".ver"),
                                                CallbackPtr(new Callback(&ZipUtilities::_fileReadCallback)), userData,
                                                FileManager::PP_EXACT);
    }
}

void ZipUtilities::_fileReadCallback(void* params) {
    auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
    const PropertyList& userData = read->userData;
    const bool asked = userData.keyExists(kDeleteFileKey);
    bool remove = true;
    if (read->buffer && asked) {
        XMLDocument installed(read->buffer, read->length, "Version");
        Property number;
        if (installed && installed.getRootIterator().getAttribute("number", number) && userData.keyExists(kVersionKey)) {
            remove = number.asInt() < userData[kVersionKey].asInt();
        }
    }
    delete[] read->buffer;
    if (asked && remove && userData.keyExists(kFilePathKey)) {
        _deleteReporting(userData[kFilePathKey].asString());
    }
}

void ZipUtilities::_sqlScriptRead(void* params) {
    auto* completed = static_cast<DatabaseManager::RunSqlScriptCompletedCallbackParameters*>(params);
    if (completed->ignoredErrorCount != 0) {
        return;
    }
    // A script that could not be read reports no errors either: then there is nothing to delete.
    if (!FileHelper::fileExists(completed->fullPath)) {
        return;
    }
    // Packs are unpacked into the store; a script found anywhere else is not theirs to delete.
    if (!_insideUserStore(completed->fullPath)) {
        Logger::printf("Vorlane", Logger::ERROR, "Update pack: script %s is outside the user store; it is kept\n",
                       completed->fullPath.c_str());
        return;
    }
    _deleteReporting(completed->fullPath);
}

bool ZipUtilities::_insideUserStore(const std::string& path) {
    if (mUserStoreBasePath.empty() || climbsOut(path)) {
        return false;
    }
    std::string base = mUserStoreBasePath;
    if (base[base.size() - 1] != '/') {
        base += '/';
    }
    return path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
           parentResolvesInside(path, mUserStoreBasePath);
}

bool ZipUtilities::_userStorePath(const std::string& path, std::string& resolved) {
    const char* refusal = nullptr;
    if (mUserStoreBasePath.empty()) {
        refusal = "there is no user store";
    } else if (path.empty() || path[0] == '/') {
        refusal = "the path is not inside the user store";
    } else if (climbsOut(path)) {
        refusal = "the path leaves the user store";
    } else if (!parentResolvesInside(StringHelper::appendPath(mUserStoreBasePath, path), mUserStoreBasePath)) {
        refusal = "its folder is missing or lies outside the user store";
    }
    if (refusal) {
        Logger::printf("Vorlane", Logger::ERROR, "Update pack: delete of '%s' refused: %s\n", path.c_str(), refusal);
        return false;
    }
    resolved = StringHelper::appendPath(mUserStoreBasePath, path);
    return true;
}

void ZipUtilities::_deleteReporting(const std::string& path) {
    if (FileHelper::deleteFile(path)) {
        return;
    }
    Logger::printf("Vorlane", Logger::ERROR, "Update pack: delete failed for %s\n", path.c_str());
}

}  // namespace Vorlane
