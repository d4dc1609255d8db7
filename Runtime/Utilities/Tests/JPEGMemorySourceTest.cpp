/*
 * Feeds JPEG data held in memory to libjpeg through SetJPEGMemorySource and checks complete,
 * truncated and over-skipped input. EncodeTestPicture produces the data with the same library, and
 * Decode reads it back, gathering the size, the rows and the warning counts in a DecodeResult.
 * CountWarning takes the place of the library's message hook, so warnings are counted and not
 * printed; it finds the separate end-of-data counter through client_data. The last test calls the
 * source's own callbacks without decoding a picture.
 */
#include "Runtime/Utilities/JPEGMemorySource.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <cstdlib>
#include <vector>

namespace {

// A gradient picture, so that its scan data is long enough to cut in the middle.
std::vector<unsigned char> EncodeTestPicture(int width, int height) {
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    // A null pointer makes jpeg_mem_dest allocate the buffer itself and enlarge it as needed. The
    // caller has to release it with free.
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    jpeg_mem_dest(&compressor, &output, &outputSize);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // The defaults are derived from in_color_space, so the colour space has to be set before this
    // call.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 90, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    while (compressor.next_scanline < compressor.image_height) {
        for (int x = 0; x < width; ++x) {
            // The cast keeps the low 8 bits, so the gradient wraps: x = 40 in scanline 10 gives
            // 290, stored as 34.
            row[x * 3] = static_cast<unsigned char>(x * 7 + compressor.next_scanline);
            row[x * 3 + 1] = static_cast<unsigned char>(x * 13);
            row[x * 3 + 2] = static_cast<unsigned char>(compressor.next_scanline * 5);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    // The library settles the pointer and the size when compression finishes, so they are read
    // only after that.
    std::vector<unsigned char> bytes(output, output + outputSize);
    free(output);
    return bytes;
}

struct DecodeResult {
    int width = 0;
    int height = 0;
    int rowsRead = 0;
    long warnings = 0;
    long endOfDataWarnings = 0;
};

void CountWarning(j_common_ptr decompressor, int level) {
    // libjpeg reports corrupt data with a negative level and trace messages with zero or more. The
    // default hook would do the counting, so its replacement has to raise num_warnings itself.
    if (level < 0) {
        decompressor->err->num_warnings++;
        if (decompressor->err->msg_code == JWRN_JPEG_EOF && decompressor->client_data != nullptr) {
            ++*static_cast<long*>(decompressor->client_data);
        }
    }
}

// Only warnings come back in the result; jpeg_std_error leaves the default handler for fatal
// errors in place, and that one ends the process.
DecodeResult Decode(const unsigned char* data, size_t size) {
    jpeg_decompress_struct decompressor;
    jpeg_error_mgr errors;
    decompressor.err = jpeg_std_error(&errors);
    errors.emit_message = CountWarning;
    jpeg_create_decompress(&decompressor);
    DecodeResult result;
    decompressor.client_data = &result.endOfDataWarnings;
    // The source has to be in place before jpeg_read_header, which takes the first bytes from it.
    SetJPEGMemorySource(&decompressor, data, size);
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);
    result.width = static_cast<int>(decompressor.output_width);
    result.height = static_cast<int>(decompressor.output_height);
    std::vector<unsigned char> row(decompressor.output_width * decompressor.output_components);
    while (decompressor.output_scanline < decompressor.output_height) {
        JSAMPROW rows[1] = {row.data()};
        result.rowsRead += static_cast<int>(jpeg_read_scanlines(&decompressor, rows, 1));
    }
    jpeg_finish_decompress(&decompressor);
    result.warnings = errors.num_warnings;
    jpeg_destroy_decompress(&decompressor);
    return result;
}

TEST(JPEGMemorySource, CompleteBufferDecodesWithoutWarning) {
    std::vector<unsigned char> picture = EncodeTestPicture(64, 48);
    DecodeResult result = Decode(picture.data(), picture.size());
    EXPECT_EQ(result.width, 64);
    EXPECT_EQ(result.height, 48);
    EXPECT_EQ(result.rowsRead, 48);
    EXPECT_EQ(result.warnings, 0);
    EXPECT_EQ(result.endOfDataWarnings, 0);
}

TEST(JPEGMemorySource, TruncatedBufferDecodesAtFullSizeWithEndOfDataWarning) {
    std::vector<unsigned char> picture = EncodeTestPicture(64, 48);
    // Half the data still holds the headers, so the size is known. The decoder must then deliver
    // all 48 rows although the scan data stops early.
    DecodeResult result = Decode(picture.data(), picture.size() / 2);
    EXPECT_EQ(result.width, 64);
    EXPECT_EQ(result.height, 48);
    EXPECT_EQ(result.rowsRead, 48);
    EXPECT_GE(result.endOfDataWarnings, 1);
}

// An application marker whose length runs past the end of the data makes the library
// skip more bytes than remain; the source must end at its end-of-image marker.
TEST(JPEGMemorySource, SkippingPastTheEndLeavesTheSourceAtTheEndMarker) {
    std::vector<unsigned char> picture = EncodeTestPicture(16, 16);
    jpeg_decompress_struct decompressor;
    jpeg_error_mgr errors;
    decompressor.err = jpeg_std_error(&errors);
    errors.emit_message = CountWarning;
    // Creating keeps the client data as it was; the warning counter reads it.
    decompressor.client_data = nullptr;
    jpeg_create_decompress(&decompressor);
    // Only 10 bytes are offered, so skipping 1000 runs 990 past the end.
    SetJPEGMemorySource(&decompressor, picture.data(), 10);
    decompressor.src->skip_input_data(&decompressor, 1000);
    // A source may supply the end marker while skipping or only when it is next asked to fill the
    // buffer; both are accepted.
    if (decompressor.src->bytes_in_buffer == 0) {
        decompressor.src->fill_input_buffer(&decompressor);
    }
    const size_t left = decompressor.src->bytes_in_buffer;
    // A marker is an 0xFF byte followed by its code. Two bytes are left if it is whole and one if
    // the first is already consumed; the code is last either way.
    ASSERT_GE(left, 1u);
    ASSERT_LE(left, 2u);
    EXPECT_EQ(decompressor.src->next_input_byte[left - 1], JPEG_EOI);
    EXPECT_GE(errors.num_warnings, 1);
    jpeg_destroy_decompress(&decompressor);
}

}  // namespace
