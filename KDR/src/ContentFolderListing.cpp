/*
 * Answers a request for the contents of a content folder by broadcasting a reply message. The
 * requested path is first split into plain names and refused if it lies outside "/Content" or
 * holds an empty, "." or ".." step; only then is it joined to the real base folder and read from
 * disk. Failures are logged and still produce a reply, with a count of zero or of what was read.
 * The step check is also what the file copy uses on its own paths.
 */
#include "ContentFolderListing.h"

#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace Vorlane;

namespace Cascadoria {

namespace ContentFolderListing {

namespace {

const std::string kContentRoot = "/Content";

// The steps of dir below "/Content"; false when dir lies elsewhere or a step could leave it.
bool stepsBelowContent(const std::string& dir, std::vector<std::string>& steps) {
    // "/Content" itself passes with no steps and means the root folder. "/ContentX" shares the
    // prefix but fails below, since its rest "X" does not start with a slash.
    if (dir.compare(0, kContentRoot.size(), kContentRoot) != 0) {
        return false;
    }
    const std::string rest = dir.substr(kContentRoot.size());
    if (rest.empty()) {
        return true;
    }
    return rest[0] == '/' && plainSteps(rest.substr(1), steps);
}

std::string extensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

// Appends to steps without clearing it, and on false leaves the steps found before the bad one, so
// use them only on true.
bool plainSteps(const std::string& path, std::vector<std::string>& steps) {
    size_t start = 0;
    // The <= lets an empty last step be seen: "a/" reaches start 2 at size 2 and is refused, as is
    // an empty path.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string step = path.substr(start, end - start);
        if (step.empty() || step == "." || step == "..") {
            return false;
        }
        steps.push_back(step);
        start = end + 1;
    }
    return true;
}

std::vector<std::string> list(const std::string& contentBase, const std::string& dir, const std::string& extension) {
    std::vector<std::string> steps;
    if (!stepsBelowContent(dir, steps)) {
        Logger::printf("KDR", Logger::ERROR, "File listing: \"%s\" is not a folder under %s; nothing listed\n",
                       dir.c_str(), kContentRoot.c_str());
        return {};
    }
    std::filesystem::path folder(contentBase);
    for (const std::string& step : steps) {
        folder /= step;
    }
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        Logger::printf("KDR", Logger::ERROR, "File listing: folder %s could not be read (%s); nothing listed\n",
                       folder.string().c_str(), error.message().c_str());
        return {};
    }
    std::vector<std::string> folders;
    std::vector<std::string> files;
    // Stepped with an error code: the range loop's step throws when an entry cannot be read.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') {
            continue;
        }
        // An entry whose kind cannot be told counts as neither folder nor file and is skipped.
        // Folders are listed whatever the extension; an empty extension matches names without a
        // dot.
        std::error_code kind;
        if (entry.is_directory(kind)) {
            folders.push_back(name);
        } else if (entry.is_regular_file(kind) && extensionOf(name) == extension) {
            files.push_back(name);
        }
    }
    if (error) {
        Logger::printf("KDR", Logger::ERROR,
                       "File listing: folder %s could not be read whole (%s); listed what was read\n",
                       folder.string().c_str(), error.message().c_str());
    }
    // Directory iteration has no set order, so sorting keeps the reply's numbering stable.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    std::vector<std::string> paths;
    for (const std::vector<std::string>* names : {&folders, &files}) {
        for (const std::string& name : *names) {
            // Paths keep the caller's "/Content" form, not the location on disk.
            paths.push_back(dir + "/" + name);
        }
    }
    return paths;
}

void answer(const Message& request, const std::string& contentBase) {
    const Property* dir = request.mProperties.getValueForKey("dir");
    const Property* extension = request.mProperties.getValueForKey("extension");
    std::vector<std::string> paths;
    if (!dir) {
        Logger::printf("KDR", Logger::ERROR, "File listing: the request names no \"dir\"; nothing listed\n");
    } else {
        paths = list(contentBase, dir->asString(), extension ? extension->asString() : std::string());
    }
    Message reply(MC_GAME, ReplyId);
    // Two paths give "count" 2 and keys "0" and "1".
    reply.mProperties.setValueForKey("count", Property(static_cast<int>(paths.size())));
    for (size_t i = 0; i < paths.size(); ++i) {
        reply.mProperties.setValueForKey(std::to_string(i), Property(paths[i]));
    }
    BroadcastManager::getInstancePtr()->messageTx(reply);
}

}  // namespace ContentFolderListing

}  // namespace Cascadoria
