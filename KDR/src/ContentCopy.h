#pragma once

#include "Utilities/Message.h"

#include <string>

namespace Cascadoria {

// The file-copy request that the level editor's screens broadcast (category 16, id 5) after
// they save: "src" is the file they wrote below the user store, "dest" the content path it
// stands for ("Content/Levels/x.xml"). The copy lands in the user store's own content
// folder, which the file manager reads before the shipped content, so the saved level or
// object is the one the game loads from then on, and the shipped file stays as it was.
namespace ContentCopy {

const unsigned int RequestId = 5;

// What the game's receiver answers the request with (the broadcast's return value), so that
// the screen that asked can tell the player; 0 means that nothing answered.
const int Copied = 1;
const int NotCopied = 2;

// The folder below the user store that holds the user's copies of content files.
std::string overlayFolder(const std::string& userStore);

// Copies source to the user's copy of destination: the bytes go to a file beside it first
// and are renamed over it only when all were written, so a reader finds the older copy or
// the whole new one; the new file is flushed to the disk before the rename, its folder after
// it, and every folder on its way, made now or found, with the folder above; a folder on the
// way may be a link to a folder. The file beside it is made anew, never through a link or
// another file found at its name; a folder found at that name is left, logged, and a unique
// name is used instead. A source that is not a file of the user store (outside it, missing, a
// folder, a link), one that changes while it is copied, a destination that is not a path of
// plain names below "Content/", or a failed step, a failed flush among them, is logged once
// and reported as not copied.
bool copy(const std::string& userStore, const std::string& source, const std::string& destination);

// Copies what the request names and gives Copied or NotCopied; a request without "src" or
// "dest" is logged and copies nothing.
int answer(const Vorlane::Message& request, const std::string& userStore);

}  // namespace ContentCopy

}  // namespace Cascadoria
