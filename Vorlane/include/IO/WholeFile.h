#pragma once

#include <cstdint>
#include <string>

namespace Vorlane {

enum class WholeFileStatus { Read, NotOpened, NotAFile, Failed };

// Reads a regular file whole into one array of exactly its size (array new; the caller
// frees it with delete[]). Anything but Read leaves `buffer` null and `length` 0; a read
// that fails or stops short after the file opened is logged and gives Failed.
WholeFileStatus readWholeFile(const std::string& path, char*& buffer, uint32_t& length);

}  // namespace Vorlane
