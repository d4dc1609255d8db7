// Writes the TV's blank pointer image: a fully transparent 36x36 RGBA PNG.
// Usage: make_blank_cursor <output.png>

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

const unsigned int kSize = 36;

// libpng reports through longjmp; nothing with a destructor lives in this frame.
bool writeTransparentPng(FILE* file, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    std::vector<unsigned char> pixels(kSize * kSize * 4, 0);
    std::vector<png_bytep> rows(kSize);
    for (unsigned int row = 0; row < kSize; ++row) {
        rows[row] = pixels.data() + row * kSize * 4;
    }
    FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    bool written = writeTransparentPng(file, rows.data());
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "%s: writing %s failed\n", argv[0], argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
