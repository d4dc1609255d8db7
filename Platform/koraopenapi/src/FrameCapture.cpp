#include "FrameCapture.h"
#include "StandIn.h"

#include <EGL/egl.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace KoraInternal {

namespace {

// Both GLES versions have glReadPixels; fetching it keeps this library free of either.
typedef void (*ReadPixelsFunction)(int x, int y, int width, int height, unsigned int format, unsigned int type,
                                   void* pixels);
const unsigned int kGLRGBA = 0x1908;
const unsigned int kGLUnsignedByte = 0x1401;

bool makeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            reportError("cannot create the folder %s: %s", part.c_str(), std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// libpng reports through longjmp; nothing with a destructor lives in this frame.
bool writeRows(FILE* file, unsigned int width, unsigned int height, png_bytep* rows) {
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
    // The runs read their captures back once: zlib's quickest level without the row filters'
    // trials costs a tenth of the defaults, for files about half as large again.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string captureFileName(const std::string& folder, long frame) {
    return formatText("%s/frame-%06ld.png", folder.c_str(), frame);
}

bool writePng(const std::string& path, unsigned int width, unsigned int height,
              const std::vector<unsigned char>& bottomUpRgba) {
    if (width == 0 || height == 0 || bottomUpRgba.size() != static_cast<size_t>(width) * height * 4) {
        reportError("no picture to write to %s", path.c_str());
        return false;
    }
    std::vector<png_bytep> rows(height);
    for (unsigned int row = 0; row < height; ++row) {
        size_t sourceRow = height - 1 - row;
        rows[row] = const_cast<png_bytep>(bottomUpRgba.data() + sourceRow * width * 4);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        reportError("cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool written = writeRows(file, width, height, rows.data());
    if (std::fclose(file) != 0 || !written) {
        reportError("writing %s failed", path.c_str());
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool captureFrame(const std::string& folder, long frame, unsigned int width, unsigned int height) {
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        reportError("no GL context is current; frame %ld is not captured", frame);
        return false;
    }
    ReadPixelsFunction readPixels = reinterpret_cast<ReadPixelsFunction>(eglGetProcAddress("glReadPixels"));
    if (!readPixels || !makeFolders(folder)) {
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    readPixels(0, 0, static_cast<int>(width), static_cast<int>(height), kGLRGBA, kGLUnsignedByte, pixels.data());
    // A screen shows the colours only; the buffer's alpha would make a viewer show the
    // capture white or see-through where the game drew with partial alpha.
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 255;
    }
    return writePng(captureFileName(folder, frame), width, height, pixels);
}

}  // namespace KoraInternal
