#pragma once

#include <string>

namespace TestSupport {

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return mPath; }
    // path() + "/" + relative
    std::string file(const std::string& relative) const;

    // Writes a file below the folder (creating its folders); returns its full path.
    std::string write(const std::string& relative, const std::string& contents) const;

private:
    std::string mPath;
};

// Whole-file helpers for fixtures.
std::string readFile(const std::string& path);
bool writeFile(const std::string& path, const std::string& contents);

}  // namespace TestSupport
