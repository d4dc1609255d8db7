/*
 * Converts between RGBA images and PNG, in a file or in memory. Both writers check the size, build
 * row pointers into the image's own pixels and share encode(), which sends its output to whichever
 * target it was given. Reading goes through libpng's simplified interface instead, which reports
 * failure by return value, not by a jump.
 */
#include "ContentTools/PngFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace ContentTools {

// x must be below width and y below height, as at() turns them straight into an index.
void RgbaImage::set(unsigned int x, unsigned int y, unsigned char r, unsigned char g, unsigned char b,
                    unsigned char a) {
    unsigned char* p = at(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

namespace {

// libpng hands over the output in pieces, so each call appends to the vector registered in
// encode().
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed explicitly because libpng, given a null flush function, falls back to one that treats the
// target as a FILE.
void flushNothing(png_structp) {}

// libpng reports through longjmp: nothing with a destructor may live in this frame.
bool encode(const RgbaImage& image, png_bytep* rows, std::vector<unsigned char>* memory, FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // An error in any later libpng call returns here with a nonzero value, and the structs are
    // released.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    if (file) {
        png_init_io(png, file);
    } else {
        png_set_write_fn(png, memory, appendToVector, flushNothing);
    }
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The pointers lead into image.pixels, so the image must not be resized or destroyed while they
// are in use. At width 3, row 1 starts at byte 12. The cast only suits libpng's signature; writing
// leaves the pixels alone.
std::vector<png_bytep> rowPointers(const RgbaImage& image) {
    std::vector<png_bytep> rows(image.height);
    for (unsigned int y = 0; y < image.height; ++y) {
        rows[y] = const_cast<png_bytep>(image.pixels.data() + size_t(y) * image.width * 4);
    }
    return rows;
}

// Also compares the buffer with the dimensions, so that the row pointers stay inside it.
bool validSize(const RgbaImage& image) {
    return image.width > 0 && image.height > 0 && image.pixels.size() == size_t(image.width) * image.height * 4;
}

}  // namespace

bool writePng(const std::string& path, const RgbaImage& image) {
    if (!validSize(image)) {
        std::fprintf(stderr, "writePng: %s: the image has no pixels\n", path.c_str());
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return false;
    }
    std::vector<png_bytep> rows = rowPointers(image);
    bool written = encode(image, rows.data(), nullptr, file);
    // The file is closed before it is judged, and removed on failure so that no partial picture
    // remains.
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "writePng: writing %s failed\n", path.c_str());
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool encodePng(const RgbaImage& image, std::vector<unsigned char>& out) {
    out.clear();
    if (!validSize(image)) {
        return false;
    }
    std::vector<png_bytep> rows = rowPointers(image);
    // A failure midway can leave the first bytes in out, so use it only after true.
    return encode(image, rows.data(), &out, nullptr);
}

bool readPng(const std::string& path, RgbaImage& image) {
    png_image reader;
    std::memset(&reader, 0, sizeof(reader));
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str())) {
        return false;
    }
    // Set between the two read calls: the first fills in the dimensions, the second converts to
    // this format.
    reader.format = PNG_FORMAT_RGBA;
    image = RgbaImage(reader.width, reader.height);
    // A row stride of 0 means tightly packed rows, which is the layout of RgbaImage.
    if (!png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&reader);
        return false;
    }
    return true;
}

}  // namespace ContentTools
