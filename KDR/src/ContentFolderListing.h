#pragma once

#include "Utilities/Message.h"

#include <string>
#include <vector>

namespace Cascadoria {

// The file listing that the level editor's screens ask for by broadcast (category 16): the
// request, id 3, names "dir" and "extension"; the reply, id 4, holds "count" and the paths
// "0", "1", ... A folder "/Content/<path>" is <path> under the content base folder.
namespace ContentFolderListing {

const unsigned int RequestId = 3;
const unsigned int ReplyId = 4;

// The steps of a relative path "a/b/c"; false when one is empty, "." or "..", so that the
// path cannot leave the folder it is read under.
bool plainSteps(const std::string& path, std::vector<std::string>& steps);

// The sub-folders of dir, then its files whose extension is the given one, each sorted by
// name and written dir + "/" + name; names starting with "." are left out. A dir outside
// "/Content", with an empty, "." or ".." step, or that is no folder is logged and lists
// nothing.
std::vector<std::string> list(const std::string& contentBase, const std::string& dir, const std::string& extension);

// Broadcasts the reply to a request at once, so that the asking screen has it before its
// own broadcast returns. A request without "dir" is logged and answered with no entries.
void answer(const Vorlane::Message& request, const std::string& contentBase);

}  // namespace ContentFolderListing

}  // namespace Cascadoria
