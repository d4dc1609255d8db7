/*
 * Turns JPEG and PNG bytes into texture pixels through libjpeg and libpng, and images into PNG
 * bytes or files. A decoder reads the header, has PrepareTarget size the texture, then writes rows
 * straight into level 0, flipped because files start at the top row and textures at the bottom.
 * Errors in either library come back as a long jump to a setjmp here, so whatever needs releasing
 * afterwards is held where the jump cannot lose it. A failed decode may already have
 * re-initialised the texture, and DecodeImageIntoTexture then puts the error picture in its place.
 */
#include "Runtime/Graphics/ImageFiles.h"

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/JPEGMemorySource.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

const int kErrorPictureSize = 8;

struct ErrorPicture {
    uint8_t pixels[kErrorPictureSize * kErrorPictureSize * 3];

    ErrorPicture() {
        // Red columns of each stored row, bottom row first: the dot, a gap, then the hook.
        static const uint8_t kRedColumns[kErrorPictureSize] = {0x18, 0x18, 0x00, 0x18, 0x30, 0x66, 0x66, 0x3C};
        for (int y = 0; y < kErrorPictureSize; ++y) {
            for (int x = 0; x < kErrorPictureSize; ++x) {
                // Bit 0 is the leftmost column: 0x18 has bits 3 and 4 set, so the two middle
                // pixels of that row turn red and the other six stay white.
                bool red = (kRedColumns[y] >> x) & 1;
                uint8_t* pixel = pixels + (y * kErrorPictureSize + x) * 3;
                pixel[0] = 255;
                pixel[1] = red ? 0 : 255;
                pixel[2] = red ? 0 : 255;
            }
        }
    }
};

// The level to decode into, re-initialised unless it already has this size and format.
bool PrepareTarget(Texture2D& texture, int width, int height, int format, ImageView* target) {
    bool matches = texture.GetDataWidth() == width && texture.GetDataHeight() == height &&
                   texture.GetTextureFormat() == format && texture.GetRawImageData() != nullptr;
    // HasMipMap is asked before InitTexture runs, so a texture that had a mip chain is set up with
    // one again at the new size.
    int flags = texture.HasMipMap() ? Texture2D::kInitMipMap : 0;
    if (!matches && !texture.InitTexture(width, height, format, flags, 1)) {
        return false;
    }
    return texture.GetImageReference(target, 0, 0);
}

// libjpeg reports through these: errors jump back to the decoder, messages go nowhere.
struct JPEGErrorManager {
    // Has to stay the first member: JPEGErrorExit casts the library's err pointer, which points
    // here, to the whole struct to reach the jump buffer.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// libjpeg's error_exit must not return. The jump skips the frames between it and
// DecodeJPEGIntoTexture, so no object that needs its destructor may live in them.
void JPEGErrorExit(j_common_ptr info) { longjmp(reinterpret_cast<JPEGErrorManager*>(info->err)->jump, 1); }
void JPEGOutputMessage(j_common_ptr) {}

// Reads the started decompressor's scanlines into the target, last row first.
void ReadJPEGScanlines(jpeg_decompress_struct& decompressor, const ImageView& target, JSAMPARRAY row) {
    int width = static_cast<int>(decompressor.output_width);
    int height = static_cast<int>(decompressor.output_height);
    bool grey = decompressor.output_components == 1;
    while (decompressor.output_scanline < decompressor.output_height) {
        // Computed before the read, because jpeg_read_scanlines advances output_scanline. With
        // height 4, the first line read goes to row 3 and the last to row 0.
        int y = height - 1 - static_cast<int>(decompressor.output_scanline);
        jpeg_read_scanlines(&decompressor, row, 1);
        uint8_t* destination = target.GetRowPtr(y);
        if (!grey) {
            std::memcpy(destination, row[0], static_cast<size_t>(width) * 3);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            destination[x * 3] = destination[x * 3 + 1] = destination[x * 3 + 2] = row[0][x];
        }
    }
}

struct PNGMemoryReader {
    const uint8_t* bytes;
    size_t size;
    size_t position;
};

// Data that ends before the file does is an error: the pixels it would fill are unknown.
void ReadPNGBytes(png_structp png, png_bytep out, png_size_t count) {
    PNGMemoryReader* reader = static_cast<PNGMemoryReader*>(png_get_io_ptr(png));
    // Comparing with what is left cannot overflow, as position + count might: with size 10 and
    // position 8, a request for 4 exceeds the remaining 2. png_error does not return, so the copy
    // is not reached.
    if (count > reader->size - reader->position) {
        png_error(png, "PNG data ends early");
    }
    std::memcpy(out, reader->bytes + reader->position, count);
    reader->position += count;
}

void IgnorePNGWarning(png_structp, png_const_charp) {}

// libpng's errors go back through the jump buffer; its default handler also prints them.
void PNGErrorExit(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The transformations that turn any PNG into 8-bit A, R, G, B.
void RequestARGB32(png_structp png, png_infop info) {
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    // These calls only register requests. They have to come after png_read_info, which supplies
    // the colour type, and before png_read_update_info, which puts them into effect.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // libpng delivers alpha last; the swap moves it to the front, and the filler puts an opaque
    // 255 there for files without alpha. Either way a pixel becomes four bytes, A first.
    png_set_swap_alpha(png);
    png_set_filler(png, 255, PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    // Only a file with a known gamma is corrected, for a display exponent of 2.0. A file gamma of
    // 0.5 gives 2.0 * 0.5 = 1, which leaves the samples as they are.
    if (png_get_gAMA(png, info, &fileGamma)) {
        png_set_gamma(png, 2.0, fileGamma);
    }
}

void AppendPNGBytes(png_structp png, png_bytep data, png_size_t count) {
    std::vector<uint8_t>* output = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    output->insert(output->end(), data, data + count);
}

// libpng would replace a null flush function with its default, which treats the io pointer as a
// FILE; here that pointer is a vector.
void FlushNothing(png_structp) {}

// Everything that the jump back from libpng must find intact lives here, outside its reach.
struct PNGDecodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
};

bool ReadPNG(PNGDecodeState& state, Texture2D& texture, PNGMemoryReader& reader) {
    // A libpng error further down returns here with a non-zero value. The caller owns state and
    // destroys the png structures on both outcomes.
    if (setjmp(png_jmpbuf(state.png))) {
        return false;
    }
    png_set_read_fn(state.png, &reader, ReadPNGBytes);
    png_read_info(state.png, state.info);
    RequestARGB32(state.png, state.info);
    int passes = png_set_interlace_handling(state.png);
    png_read_update_info(state.png, state.info);
    png_uint_32 width = png_get_image_width(state.png, state.info);
    png_uint_32 height = png_get_image_height(state.png, state.info);
    // libpng writes rowbytes into each row pointer, and an ARGB 32 bit row offers width * 4: a
    // width of 10 has to give 40.
    if (png_get_rowbytes(state.png, state.info) != static_cast<size_t>(width) * 4) {
        png_error(state.png, "unexpected PNG row layout");
    }
    ImageView target;
    if (!PrepareTarget(texture, static_cast<int>(width), static_cast<int>(height), kTexFormatARGB32, &target)) {
        return false;
    }
    state.rows.resize(height);
    for (png_uint_32 i = 0; i < height; ++i) {
        state.rows[i] = target.GetRowPtr(static_cast<int>(height - 1 - i));
    }
    // An interlaced file takes 7 passes over the same rows, each filling in pixels that the
    // earlier ones left; other files take 1.
    for (int pass = 0; pass < passes; ++pass) {
        png_read_rows(state.png, state.rows.data(), nullptr, height);
    }
    png_read_end(state.png, nullptr);
    return true;
}

// Kept by the caller like PNGDecodeState: a jump within WritePNG could skip the destructor of a
// vector declared there.
struct PNGEncodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
};

bool WritePNG(PNGEncodeState& state, const ImageView& converted, std::vector<uint8_t>& bytes) {
    if (setjmp(png_jmpbuf(state.png))) {
        return false;
    }
    png_set_write_fn(state.png, &bytes, AppendPNGBytes, FlushNothing);
    png_set_compression_level(state.png, 1);
    int colorType = converted.GetFormat() == kTexFormatRGB24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(converted.GetWidth()),
                 static_cast<png_uint_32>(converted.GetHeight()), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(state.png, state.info);
    for (int y = converted.GetHeight() - 1; y >= 0; --y) {
        state.rows.push_back(converted.GetRowPtr(y));
    }
    png_write_rows(state.png, state.rows.data(), static_cast<png_uint_32>(state.rows.size()));
    png_write_end(state.png, state.info);
    return true;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers must not free it.
const uint8_t* GetErrorPictureRGB24() {
    static const ErrorPicture picture;
    return picture.pixels;
}

bool DecodeImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size, bool,
                            bool makeNoLongerReadable) {
    // Compression is asked for only where hasDXTCompressionOnLoad is set, which no device
    // here sets: pixels always come out uncompressed.
    bool decoded = bytes != nullptr && (DecodeJPEGIntoTexture(texture, bytes, size) ||
                                        DecodePNGIntoTexture(texture, bytes, size));
    if (!decoded && texture.InitTexture(kErrorPictureSize, kErrorPictureSize, kTexFormatRGB24, 0, 1)) {
        std::memcpy(texture.GetRawImageData(), GetErrorPictureRGB24(), kErrorPictureSize * kErrorPictureSize * 3);
    }
    if (makeNoLongerReadable) {
        texture.SetIsReadable(false);
        texture.SetUnreloadable(true);
    }
    texture.UpdateImageData();
    return true;
}

bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size) {
    jpeg_decompress_struct decompressor;
    JPEGErrorManager errors;
    decompressor.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JPEGErrorExit;
    errors.manager.output_message = JPEGOutputMessage;
    // The jump target has to be set before the first libjpeg call that can fail. Destroying the
    // decompressor releases its pools, the row buffer included.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&decompressor);
        return false;
    }
    jpeg_create_decompress(&decompressor);
    SetJPEGMemorySource(&decompressor, bytes, size);
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);
    int components = decompressor.output_components;
    int width = static_cast<int>(decompressor.output_width);
    int height = static_cast<int>(decompressor.output_height);
    ImageView target;
    // Four-component output such as CMYK is turned away, since only grey and RGB rows can be
    // stored. The width limit keeps width * 3 within an int.
    if ((components != 1 && components != 3) || width <= 0 || width > INT32_MAX / 3 ||
        !PrepareTarget(texture, width, height, kTexFormatRGB24, &target)) {
        jpeg_destroy_decompress(&decompressor);
        return false;
    }
    // The row comes from libjpeg's pool, so a jump out of the library frees it too.
    JSAMPARRAY row = (*decompressor.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decompressor), JPOOL_IMAGE,
                                                       static_cast<JDIMENSION>(width * components), 1);
    ReadJPEGScanlines(decompressor, target, row);
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    return true;
}

bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t size) {
    // The size test comes first because png_sig_cmp reads 8 bytes. A mismatch returns before the
    // texture is touched.
    if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        return false;
    }
    PNGDecodeState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PNGErrorExit, IgnorePNGWarning);
    if (state.png == nullptr) {
        return false;
    }
    state.info = png_create_info_struct(state.png);
    PNGMemoryReader reader = {bytes, size, 0};
    bool read = state.info != nullptr && ReadPNG(state, texture, reader);
    png_destroy_read_struct(&state.png, state.info != nullptr ? &state.info : nullptr, nullptr);
    return read;
}

bool EncodeImageToPNG(const ImageView& image, std::vector<uint8_t>& bytes) {
    int format = image.GetFormat() == kTexFormatRGB24 || image.GetFormat() == kTexFormatRGB565 ? kTexFormatRGB24
                                                                                               : kTexFormatRGBA32;
    // WritePNG hands libpng pointers into this buffer, so it is declared here, where it outlives
    // the write. A null pointer in either image ends the call before anything is appended.
    Image converted(image.GetWidth(), image.GetHeight(), format);
    if (converted.GetImageData() == nullptr || image.GetImageData() == nullptr) {
        return false;
    }
    converted.BlitImage(image, kImageBlitCopy);
    PNGEncodeState state;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PNGErrorExit, IgnorePNGWarning);
    if (state.png == nullptr) {
        return false;
    }
    state.info = png_create_info_struct(state.png);
    bytes.reserve(bytes.size() + 4096);
    // A failed write can leave the first part of a file in bytes, since AppendPNGBytes adds data
    // as it comes.
    bool written = state.info != nullptr && WritePNG(state, converted, bytes);
    png_destroy_write_struct(&state.png, state.info != nullptr ? &state.info : nullptr);
    return written && !bytes.empty();
}

bool WriteImagePNGFile(const ImageView& image, const std::string& path) {
    std::vector<uint8_t> bytes;
    return EncodeImageToPNG(image, bytes) && WriteBufferToFile(bytes.data(), bytes.size(), path);
}
