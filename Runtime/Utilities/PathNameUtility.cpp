/*
 * Splits and joins path strings by searching for '/' and '.', returning new strings except for
 * ConvertSeparatorsToForward, which edits in place. Both extension functions rely on ExtensionDot
 * to tell a real extension from a dot in a folder name.
 */
#include "Runtime/Utilities/PathNameUtility.h"

#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>

std::string JoinPath(const std::string& first, const std::string& second) {
    // The empty cases come first because back() and front() need at least one character.
    if (first.empty()) return second;
    if (second.empty()) return first;
    bool firstHasSlash = first.back() == '/';
    bool secondHasSlash = second.front() == '/';
    if (firstHasSlash && secondHasSlash) return first + second.substr(1);
    if (firstHasSlash || secondHasSlash) return first + second;
    return first + '/' + second;
}

std::string AppendExtension(const std::string& path, const std::string& extension) {
    // The dot is added here, so the extension is passed without one.
    return extension.empty() ? path : path + '.' + extension;
}

namespace {

// Position of the extension's '.', or npos when the last component has none.
size_t ExtensionDot(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "a.b/c" has its dot at 1 and slash at 3, so
    // no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string::npos;
    }
    return dot;
}

}  // namespace

std::string GetPathExtension(const std::string& path) {
    size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string RemovePathExtension(const std::string& path) {
    size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string GetFileNameFromPath(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetFolderFromPath(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void ConvertSeparatorsToForward(std::string& path) {
    std::replace(path.begin(), path.end(), '\\', '/');
}

std::string PlatformFormOfPath(const std::string& path) {
    return path;
}

bool IsPathWithinFolder(const std::string& path, const std::string& folder) {
    // Keeps path[i] in range in the loop below.
    if (path.size() < folder.size()) {
        return false;
    }
    for (size_t i = 0; i < folder.size(); ++i) {
        if (ToLowerChar(path[i]) != ToLowerChar(folder[i])) {
            return false;
        }
    }
    // The match must end at a component boundary: "data2/x" is not within "data", since the
    // character at 4 is '2'.
    return path.size() == folder.size() || folder.empty() || path[folder.size()] == '/';
}

std::string FileNameKey(const std::string& name) { return ToLower(name); }

std::vector<std::string> SplitString(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(separator, begin);
        if (end == std::string::npos) {
            // Using the size instead of npos makes begin pass the end and stop the loop; npos + 1
            // would wrap to 0. "a,,b" yields "a" and "b", then begin is 5.
            end = text.size();
        }
        if (end > begin) {
            pieces.push_back(text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return pieces;
}
