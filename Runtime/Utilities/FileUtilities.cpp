/*
 * Resolves engine paths against one current directory and does the file and folder work with stdio
 * and POSIX calls. Reads open their stream through OpenFileWithMode, which File uses as well, and
 * WriteBufferToFile goes through File. Failures come back as false, null or -1. The current
 * directory is a plain global without a lock.
 */
#include "Runtime/Utilities/FileUtilities.h"

#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string gCurrentDirectory;

const char* StreamMode(int mode) {
    switch (mode) {
        case kWritePermission: return "wb";
        case kReadWritePermission: return "r+b";
        case kAppendPermission: return "ab";
        default: return "rb";
    }
}

// stat follows links, so a link to a folder counts as a folder, and a link to nothing matches no
// type.
bool StatType(const std::string& absolutePath, mode_t type) {
    struct stat status;
    return stat(absolutePath.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}

// Size by seeking to the end; -1 when the stream cannot tell.
int64_t StreamLength(FILE* file) {
    if (fseeko(file, 0, SEEK_END) != 0) {
        return -1;
    }
    int64_t length = ftello(file);
    // The callers read from the start right after measuring, so a failed rewind counts as an
    // unknown length.
    return fseeko(file, 0, SEEK_SET) == 0 ? length : -1;
}

// Works depth first, because rmdir removes only empty folders. The first failure ends the walk,
// and what was deleted before it stays deleted.
bool DeleteResolved(const std::string& path) {
    struct stat status;
    // lstat does not follow links: a link inside the tree is itself removed, and the folder it
    // points to keeps its contents.
    if (lstat(path.c_str(), &status) != 0) {
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        return unlink(path.c_str()) == 0;
    }
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) {
        return false;
    }
    bool deleted = true;
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        // Entering ".." would carry the deletion into the parent folder.
        if (name == "." || name == "..") {
            continue;
        }
        if (!DeleteResolved(JoinPath(path, name))) {
            deleted = false;
            break;
        }
    }
    closedir(folder);
    return deleted && rmdir(path.c_str()) == 0;
}

}  // namespace

void SetCurrentDirectory(const std::string& path) {
    gCurrentDirectory = path;
}

std::string GetCurrentDirectory() {
    return gCurrentDirectory;
}

bool IsAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string MakeAbsolutePath(const std::string& path) {
    return IsAbsolutePath(path) ? path : JoinPath(gCurrentDirectory, path);
}

// Splits the path at its slashes and keeps the parts on a stack, from which ".." takes the last:
// "/a/b/../c//./d/" becomes "/a/c/d".
std::string NormalizedAbsolutePath(const std::string& path) {
    const std::string absolute = MakeAbsolutePath(path);
    // Without a current directory a relative path stays relative.
    const bool rooted = IsAbsolutePath(absolute);
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= absolute.size()) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos) end = absolute.size();
        const std::string part = absolute.substr(start, end - start);
        // A ".." with nothing left to cancel is dropped in a rooted path, so "/../a" gives "/a". A
        // path that stayed relative keeps it: "a/../../b" gives "../b".
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (part == ".." && !rooted) {
            parts.push_back(part);
        } else if (!part.empty() && part != "." && part != "..") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string normal;
    for (const std::string& part : parts) normal += (normal.empty() && !rooted ? "" : "/") + part;
    // When every part has cancelled out, the root or "." stands for the result, which is therefore
    // never empty.
    return normal.empty() ? (rooted ? "/" : ".") : normal;
}

FILE* OpenFileWithMode(const std::string& path, int mode) {
    FILE* file = std::fopen(MakeAbsolutePath(path).c_str(), StreamMode(mode));
    if (file == nullptr) {
        return nullptr;
    }
    // Reading opens a folder without complaint; its "size" would be nonsense.
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file);
        // Set after fclose, which may change errno itself.
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

int64_t GetFileLength(const std::string& path) {
    FILE* file = OpenFileWithMode(path, kReadPermission);
    if (file == nullptr) {
        return -1;
    }
    int64_t length = StreamLength(file);
    std::fclose(file);
    return length;
}

bool ReadFileToBuffer(const std::string& path, void* buffer, size_t length) {
    FILE* file = OpenFileWithMode(path, kReadPermission);
    if (file == nullptr) {
        return false;
    }
    int64_t fileLength = StreamLength(file);
    // The sign is tested before the cast, since -1 would turn into a huge unsigned length and pass
    // the comparison.
    bool read = fileLength >= 0 && static_cast<uint64_t>(fileLength) >= length &&
                std::fread(buffer, 1, length, file) == length;
    std::fclose(file);
    return read;
}

bool ReadWholeFileToString(std::string& text, const std::string& path) {
    FILE* file = OpenFileWithMode(path, kReadPermission);
    if (file == nullptr) {
        return false;
    }
    int64_t length = StreamLength(file);
    if (length < 0) {
        std::fclose(file);
        return false;
    }
    // Until here a failure leaves the caller's text untouched. An empty file gives an empty text
    // and true, as zero bytes are asked for and read.
    text.resize(static_cast<size_t>(length));
    bool read = std::fread(&text[0], 1, text.size(), file) == text.size();
    std::fclose(file);
    if (!read) {
        text.clear();
    }
    return read;
}

bool WriteBufferToFile(const void* data, size_t length, const std::string& path) {
    File file;
    // Opening already truncates an existing file, so its old content is gone even when the write
    // then fails.
    if (!file.Open(path, kWritePermission)) {
        return false;
    }
    bool written = file.Write(data, length);
    file.Close();
    return written;
}

bool IsRegularFile(const std::string& path) {
    return StatType(MakeAbsolutePath(path), S_IFREG);
}

bool IsDirectory(const std::string& path) {
    return StatType(MakeAbsolutePath(path), S_IFDIR);
}

bool CreateFolder(const std::string& path) {
    std::string absolute = MakeAbsolutePath(path);
    if (StatType(absolute, S_IFREG)) return false;
    // mkdir fails on a folder that exists, so that case is answered before it is called.
    if (StatType(absolute, S_IFDIR)) return true;
    return mkdir(absolute.c_str(), 0755) == 0;
}

bool CreateFolderRecursive(const std::string& path) {
    std::string absolute = MakeAbsolutePath(path);
    // An empty parent is taken as the root below, which would be wrong for a name without a slash.
    if (absolute.find('/') == std::string::npos) {
        return false;
    }
    std::string parent = GetFolderFromPath(absolute);
    if (parent.empty()) {
        parent = "/";
    }
    // With only "/a" present, "/a/b/c" first has the inner call create "/a/b", then creates
    // itself. A path that is its own parent stops the recursion, which could climb no further.
    if (!StatType(parent, S_IFDIR) && (parent == absolute || !CreateFolderRecursive(parent))) {
        return false;
    }
    return CreateFolder(absolute);
}

bool DeleteRecursively(const std::string& path) {
    return DeleteResolved(MakeAbsolutePath(path));
}

bool IsFileLocked(const std::string&) {
    return false;
}

// Adds to the set without clearing it, so several folders can be gathered in one; names come out
// in the set's order, not the folder's.
bool ListFolder(const std::string& path, std::set<std::string>& entries) {
    std::string absolute = MakeAbsolutePath(path);
    DIR* folder = opendir(absolute.c_str());
    if (folder == nullptr) {
        return false;
    }
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || IsHiddenOrTemporaryFileName(name.c_str(), name.size())) {
            continue;
        }
        entries.insert(JoinPath(absolute, name));
    }
    closedir(folder);
    return true;
}

bool IsHiddenOrTemporaryFileName(const char* name, size_t length) {
    // The empty case is tested first, because the last byte is read at length - 1.
    if (length == 0 || name[0] == '.' || name[length - 1] == '~') {
        return true;
    }
    std::string lower = ToLower(std::string(name, length));
    // The length test keeps length - 4 from wrapping around for names shorter than the suffix.
    return lower == "cvs" || (length >= 4 && lower.compare(length - 4, 4, ".tmp") == 0);
}
