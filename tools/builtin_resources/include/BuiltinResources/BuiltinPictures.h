#pragma once

#include <cstdint>
#include <vector>

// A built-in picture drawn by code: RGBA, 4 bytes a pixel, first row at the bottom.
struct BuiltinPicture {
    int localIdentifier;
    const char* fileName;
    int width;
    int height;
    std::vector<uint8_t> pixels;
};

// Every picture of the built-in table except the font's page: the particle and cursor
// pictures, the splash and warning pictures and the default GUI skin's pictures.
std::vector<BuiltinPicture> MakeBuiltinPictures();
