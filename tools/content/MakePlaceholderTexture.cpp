// Writes the image shown in place of a missing texture: a 64x64 RGBA PNG of magenta and
// black squares, which no real picture of the game looks like.
// Usage: make_placeholder_texture <output.png>

#include "ContentTools/PngFile.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    const unsigned int size = 64;
    const unsigned int square = 8;
    ContentTools::RgbaImage image(size, size);
    for (unsigned int y = 0; y < size; ++y) {
        for (unsigned int x = 0; x < size; ++x) {
            bool lit = ((x / square) + (y / square)) % 2 == 0;
            image.set(x, y, lit ? 255 : 0, 0, lit ? 255 : 0, 255);
        }
    }
    return ContentTools::writePng(argv[1], image) ? 0 : 1;
}
