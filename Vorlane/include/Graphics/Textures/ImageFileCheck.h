#pragma once

#include <cstddef>
#include <string>

namespace Vorlane {

// The image decoder trusts the files it is handed: damaged PNG chunks make it read past its
// buffer and a truncated JPEG header makes it loop for ever. Image files are checked here
// first, so that only whole PNG and JPEG files of at most 4096 x 4096 pixels reach it.
class ImageFileCheck {
public:
    // Empty when the bytes are a structurally whole PNG or JPEG file; otherwise the reason.
    static std::string findProblem(const unsigned char* data, size_t length);
    // The pixel size a PNG or JPEG file's header states, without decoding or checking the rest;
    // false when the bytes do not start like either or the header is cut short.
    static bool readHeaderSize(const unsigned char* data, size_t length, unsigned int& width, unsigned int& height);

private:
    static std::string _checkPng(const unsigned char* data, size_t length);
    static std::string _checkJpeg(const unsigned char* data, size_t length);
};

}  // namespace Vorlane
