// Writes the image shown in place of a missing texture: a 64x64 RGBA PNG of magenta and
// black squares, which no real picture of the game looks like.
// Usage: make_placeholder_texture <output.png>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const unsigned int kSize = 64;
const unsigned int kSquare = 8;

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    std::vector<unsigned char> pixels(kSize * kSize * 4);
    for (unsigned int y = 0; y < kSize; ++y) {
        for (unsigned int x = 0; x < kSize; ++x) {
            unsigned char* pixel = &pixels[(y * kSize + x) * 4];
            bool lit = ((x / kSquare) + (y / kSquare)) % 2 == 0;
            pixel[0] = lit ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = lit ? 255 : 0;
            pixel[3] = 255;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = kSize;
    image.height = kSize;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, argv[1], 0, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: writing %s failed: %s\n", argv[0], argv[1], image.message);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
