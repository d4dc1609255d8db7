#include "FuzzEnvironment.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

TestSupport::TempDir& scratchFolder() {
    static TestSupport::TempDir folder;
    return folder;
}

}  // namespace

const std::string& FuzzEnvironment::scratch() { return scratchFolder().path(); }

std::string FuzzEnvironment::write(const std::string& relative, const uint8_t* data, size_t size) {
    const std::filesystem::path path = std::filesystem::path(scratch()) / relative;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

std::string FuzzEnvironment::write(const std::string& relative, const std::string& contents) {
    return write(relative, reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
}

std::string FuzzEnvironment::copy(const std::string& from, const std::string& relative) {
    const std::filesystem::path to = std::filesystem::path(scratch()) / relative;
    std::error_code ignored;
    std::filesystem::create_directories(to.parent_path(), ignored);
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
