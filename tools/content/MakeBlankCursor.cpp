// Writes the TV's blank pointer image: a fully transparent 36x36 RGBA PNG.
// Usage: make_blank_cursor <output.png>

#include "ContentTools/PngFile.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    return ContentTools::writePng(argv[1], ContentTools::RgbaImage(36, 36)) ? 0 : 1;
}
