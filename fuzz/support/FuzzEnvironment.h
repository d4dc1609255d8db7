#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the fuzz programs share: a scratch folder for readers that take a path, the staged
// content folder for the files a reader names, and the headless GL context for readers
// that upload textures. One per process, made on first use.
class FuzzEnvironment {
public:
    // The process's scratch folder, removed when the process ends.
    static const std::string& scratch();
    // Writes the bytes to scratch() + "/" + relative (folders made as needed); its full path.
    static std::string write(const std::string& relative, const uint8_t* data, size_t size);
    static std::string write(const std::string& relative, const std::string& contents);
    // Copies a file (or a folder, recursively) into the scratch folder; its full path.
    static std::string copy(const std::string& from, const std::string& relative);
    // The staged content folder of the build the program belongs to.
    static std::string contentDir();
    // A current OpenGL ES 1.1 context; false when none could be made.
    static bool glContext();
};
