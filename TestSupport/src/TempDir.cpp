/*
 * Gives a test a folder of its own that lasts as long as the TempDir object, along with helpers
 * that read and write whole files. Paths passed to file and write are relative to that folder,
 * while readFile and writeFile take paths as they are.
 */
#include "TestSupport/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, giving "/tmp/projtest-XXXXXX".
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/projtest-XXXXXX";
    // mkdtemp overwrites the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    mPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(mPath, ignored);
}

std::string TempDir::file(const std::string& relative) const {
    return mPath + "/" + relative;
}

std::string TempDir::write(const std::string& relative, const std::string& contents) const {
    std::string full = file(relative);
    // For "a/b.txt" this makes folder a first, because opening a file for writing creates no
    // folders.
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    if (!writeFile(full, contents)) {
        throw std::runtime_error("cannot write " + full);
    }
    return full;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return static_cast<bool>(out);
}

}  // namespace TestSupport
