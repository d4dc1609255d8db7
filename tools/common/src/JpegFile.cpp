/*
 * Writes RGBA images as JPEG through libjpeg and tells from a file's markers whether its frame is
 * baseline. writeJpeg() packs the colour into a plain RGB buffer and opens the file, then hands
 * both to compress(), which holds the libjpeg state and turns a library error into a false result.
 * isBaselineJpeg() parses the bytes itself and needs no libjpeg.
 */
#include "ContentTools/JpegFile.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <vector>

namespace ContentTools {

namespace {

struct ErrorExit {
    // Must stay the first member: leave() gets a pointer to the manager and casts it to the whole
    // struct to reach the jump buffer.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would end the process. An error_exit handler must not
// return, so it jumps back into compress().
void leave(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    std::fprintf(stderr, "JPEG: %s\n", message);
    std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1);
}

// libjpeg reports through longjmp: nothing with a destructor may live in this frame.
bool compress(FILE* file, const RgbaImage& image, const unsigned char* rgb, int quality) {
    jpeg_compress_struct compressor;
    ErrorExit errors;
    compressor.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leave;
    // Zero on the first pass; a jump from leave() lands here again with 1 and takes the cleanup
    // path.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&compressor);
        return false;
    }
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, file);
    compressor.image_width = image.width;
    compressor.image_height = image.height;
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        // Rows are packed without padding: at width 16, scanline 2 starts at byte 96.
        JSAMPROW row = const_cast<unsigned char*>(rgb + size_t(compressor.next_scanline) * image.width * 3);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    return true;
}

}  // namespace

bool writeJpeg(const std::string& path, const RgbaImage& image, int quality) {
    if (image.width == 0 || image.height == 0) {
        std::fprintf(stderr, "%s: an empty image is not written\n", path.c_str());
        return false;
    }
    std::vector<unsigned char> rgb(size_t(image.width) * image.height * 3);
    for (size_t i = 0; i < size_t(image.width) * image.height; ++i) {
        for (int c = 0; c < 3; ++c) {
            // Pixel 1 moves from bytes 4 to 6 of the image to bytes 3 to 5 here, leaving its alpha
            // behind.
            rgb[i * 3 + c] = image.pixels[i * 4 + c];
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return false;
    }
    const bool written = compress(file, image, rgb.data(), quality);
    // fclose comes first so that the file is closed even after a failed compression; its own
    // failure counts too, as buffered data may be written only then.
    return std::fclose(file) == 0 && written;
}

bool isBaselineJpeg(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    std::fclose(file);
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return false;
    }
    // Walk the marker segments up to the first start-of-frame.
    size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const unsigned char marker = bytes[at + 1];
        // 0xC4, 0xC8 and 0xCC lie in the start-of-frame range but do not start a frame.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return marker == 0xC0;
        }
        // The big-endian length counts its own two bytes but not the marker's two: a segment at 2
        // with length 0x0010 leads to 20.
        at += 2 + ((size_t(bytes[at + 2]) << 8) | bytes[at + 3]);
    }
    return false;
}

}  // namespace ContentTools
