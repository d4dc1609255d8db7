#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    // Forking without exec is unsafe once threads exist (GL drivers, job workers).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each test program's temporary files in a folder of its own: two builds' suites, or two
    // runs of one program, may run at once and name the same files. Death-test children
    // inherit the folder through the environment and leave it to the parent.
    std::string ownTemporaryFolder;
    if (std::getenv("TEST_TMPDIR") == nullptr) {
        std::string pattern = (std::filesystem::temp_directory_path() / "gtest-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            ownTemporaryFolder = pattern;
            ::setenv("TEST_TMPDIR", ownTemporaryFolder.c_str(), 1);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!ownTemporaryFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(ownTemporaryFolder, ignored);
    }
    return result;
}
