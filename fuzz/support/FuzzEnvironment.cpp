/*
 * Keeps a scratch folder on disk for the process and puts input files into it under relative
 * paths, handing back the full path that a reader can open. Writing text goes through the byte
 * version, which aborts the process if the file does not end up complete, while copying drops its
 * errors and returns the target path either way.
 */
#include "FuzzEnvironment.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

TestSupport::TempDir& scratchFolder() {
    static TestSupport::TempDir folder;
    return folder;
}

}  // namespace

const std::string& FuzzEnvironment::scratch() { return scratchFolder().path(); }

// The file is overwritten in place and then cut to size: truncating a file to nothing on
// opening makes the file system flush it to disk when it is closed, once per input.
std::string FuzzEnvironment::write(const std::string& relative, const uint8_t* data, size_t size) {
    const std::filesystem::path path = std::filesystem::path(scratch()) / relative;
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    // Folders are made only when the first open fails, so writing the same file again for the next
    // input costs one open and no folder calls.
    if (file < 0) {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        file = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    }
    size_t written = 0;
    // A write may take fewer bytes than asked, so it resumes at the offset reached. With size 0
    // the loop is skipped and the cut below leaves an empty file.
    while (file >= 0 && written < size) {
        const ssize_t step = ::write(file, data + written, size - written);
        if (step <= 0) {
            break;
        }
        written += static_cast<size_t>(step);
    }
    // After a 300-byte input, a 100-byte one overwrites only the first 100, and ftruncate removes
    // the 200 stale bytes that a reader would otherwise see.
    if (file < 0 || written != size || ::ftruncate(file, static_cast<off_t>(size)) != 0) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    ::close(file);
    return path.string();
}

std::string FuzzEnvironment::write(const std::string& relative, const std::string& contents) {
    return write(relative, reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
}

std::string FuzzEnvironment::copy(const std::string& from, const std::string& relative) {
    const std::filesystem::path to = std::filesystem::path(scratch()) / relative;
    std::error_code ignored;
    std::filesystem::create_directories(to.parent_path(), ignored);
    // Without overwrite_existing, a second copy to the same relative path would fail on the file
    // already there.
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ignored);
    return to.string();
}

std::string FuzzEnvironment::contentDir() { return FUZZ_CONTENT_DIR; }

bool FuzzEnvironment::glContext() {
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 16, 16);
    if (!context.valid()) {
        std::fprintf(stderr, "fuzz: no GL context: %s\n", context.error().c_str());
        return false;
    }
    return true;
}
