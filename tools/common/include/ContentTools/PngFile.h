#pragma once

#include <string>
#include <vector>

namespace ContentTools {

// 8-bit RGBA pixels, top row first.
struct RgbaImage {
    unsigned int width = 0;
    unsigned int height = 0;
    std::vector<unsigned char> pixels;

    RgbaImage() = default;
    RgbaImage(unsigned int w, unsigned int h) : width(w), height(h), pixels(size_t(w) * h * 4, 0) {}
    unsigned char* at(unsigned int x, unsigned int y) { return &pixels[(size_t(y) * width + x) * 4]; }
    void set(unsigned int x, unsigned int y, unsigned char r, unsigned char g, unsigned char b, unsigned char a);
};

// Writes the image as a PNG file; false (with the reason on standard error) on failure.
bool writePng(const std::string& path, const RgbaImage& image);
// The same into memory.
bool encodePng(const RgbaImage& image, std::vector<unsigned char>& out);
// Reads any PNG as RGBA; false when it is not one.
bool readPng(const std::string& path, RgbaImage& image);

}  // namespace ContentTools
