#pragma once

#include "IO/XMLDocument.h"

#include <string>

namespace Vorlane {

// Applies an update pack that is already unpacked into the user's storage. Its archive
// description names the textures, atlases, sounds and music tracks to take up again from
// their new files, the SQL scripts to run on the player database, and the old files to
// delete (some only while their installed version is older than a given number). Every
// step completes inside LoadArchiveDescription. Loop thread only.
class ZipUtilities {
public:
    ZipUtilities() = delete;

    // Reads the description through the file manager, applies it and, when deleteFile is
    // set, deletes it. A missing description changes nothing.
    static void LoadArchiveDescription(const std::string& descriptionPath, const std::string& userStoreBasePath,
                                       bool deleteFile);

    // The folder of the user's storage that pack paths are resolved against, as last given.
    static std::string mUserStoreBasePath;

private:
    static void _xmlFileRead(void* params);
    static void _handleSounds(XMLDocument::NamedIterator items);
    static void _handleTextures(XMLDocument::NamedIterator items);
    static void _handleAtlases(XMLDocument::NamedIterator items);
    static void _handleStreamedTracks(XMLDocument::NamedIterator items);
    static void _handleSQLFile(XMLDocument::NamedIterator items);
    static void _handleDeleteFiles(XMLDocument::NamedIterator entries);
    // The version file of a file that may be deleted has been read (or found missing).
    static void _fileReadCallback(void* params);
    static void _sqlScriptRead(void* params);

    // A delete path of the pack inside the user store; false, logged, for one that is
    // absolute, climbs out with "..", lies in a folder that is missing or that links out of
    // the store, or has no store to go in.
    static bool _userStorePath(const std::string& path, std::string& resolved);
    // A full path below the store whose folder, links followed, is in the store too.
    static bool _insideUserStore(const std::string& path);
    static void _deleteReporting(const std::string& path);
};

}  // namespace Vorlane
