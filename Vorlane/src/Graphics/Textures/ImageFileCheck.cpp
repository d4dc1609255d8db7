/*
 * Walks the bytes of a PNG or JPEG in memory and either names the first problem met or reads the
 * picture's size, without producing pixels. findProblem picks the format by the leading bytes and
 * returns an empty string when nothing was found. For a PNG it verifies the chunks up to IEND,
 * then inflates the collected image data to compare its length with the header; for a JPEG it
 * follows the segments to the first scan and then looks for the end marker. readHeaderSize stops
 * as soon as it has the size and applies neither checksums nor the pixel limit. No state is kept
 * between calls.
 */
#include "Graphics/Textures/ImageFileCheck.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Vorlane {

namespace {

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// 4096 x 4096: beyond any picture of the game. A small file can describe a far larger image,
// whose decoding and processing would hold the loop for many seconds.
const uint64_t kMostPixels = 4096u * 4096u;

// Limits the area and not the sides, so 8192 x 2048 still passes. The 64-bit parameters matter:
// 65536 x 65536 would wrap to 0 in 32 bits.
bool tooManyPixels(uint64_t width, uint64_t height) { return width * height > kMostPixels; }

// The caller must have made sure that four bytes can be read. Each byte is widened to unsigned
// before the shift, since a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t readBigEndian32(const unsigned char* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | static_cast<uint32_t>(at[3]);
}

unsigned int readBigEndian16(const unsigned char* at) { return (static_cast<unsigned int>(at[0]) << 8) | at[1]; }

struct PngHeader {
    uint32_t width;
    uint32_t height;
    unsigned int bitDepth;
    unsigned int colorType;
    unsigned int interlace;
};

// Samples per pixel for a PNG colour type; type 3 stores one palette index. The 0 for unknown
// types is what _checkPng rejects the header by.
int pngChannels(unsigned int colorType) {
    switch (colorType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

// Bytes of filtered image data: each row of each interlace pass has a filter byte in front.
uint64_t pngRawSize(const PngHeader& header) {
    uint64_t bitsPerPixel = static_cast<uint64_t>(pngChannels(header.colorType)) * header.bitDepth;
    auto passSize = [bitsPerPixel](uint64_t width, uint64_t height) -> uint64_t {
        // An empty pass has no rows in the stream and so no filter bytes either; the formula below
        // would still count one for each row.
        if (width == 0 || height == 0) {
            return 0;
        }
        // Rows are padded to whole bytes. Ten pixels of 1 bit take 2 bytes, and with the filter
        // byte 3, so four such rows make 12.
        return ((width * bitsPerPixel + 7) / 8 + 1) * height;
    };
    if (header.interlace == 0) {
        return passSize(header.width, header.height);
    }
    // First column, first row, column step and row step of each interlace pass. For an 8 x 8 image
    // the passes hold 1, 1, 2, 4, 8, 16 and 32 pixels, together 64.
    static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const int* pass : kPasses) {
        // Rounds up the number of columns the pass reaches. An image 1 pixel wide gives (1 + 8 - 4
        // - 1) / 8 = 0 for the second pass. Each step exceeds its start, so the unsigned sum
        // cannot wrap.
        uint64_t width = (static_cast<uint64_t>(header.width) + pass[2] - pass[0] - 1) / pass[2];
        uint64_t height = (static_cast<uint64_t>(header.height) + pass[3] - pass[1] - 1) / pass[3];
        total += passSize(width, height);
    }
    return total;
}

// Inflates the image data without keeping it: the stream must be whole and exactly as long
// as the header says.
std::string checkPngImageData(const std::vector<std::pair<const unsigned char*, uint32_t> >& chunks,
                              const PngHeader& header) {
    z_stream stream;
    // Zeroed fields make zlib use its own allocator and start without input.
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit(&stream) != Z_OK) {
        return "Corrupt PNG: cannot check the image data";
    }
    const uint64_t expected = pngRawSize(header);
    uint64_t produced = 0;
    int status = Z_OK;
    unsigned char scratch[16384];
    // The chunks are pieces of one zlib stream, so the same state runs on from chunk to chunk. An
    // empty chunk is passed over without calling inflate, which would report a lack of progress
    // and end the loop.
    for (size_t i = 0; i < chunks.size() && status == Z_OK; ++i) {
        stream.next_in = const_cast<unsigned char*>(chunks[i].first);
        stream.avail_in = chunks[i].second;
        // Stopping once produced exceeds expected bounds the work: a small stream that swells
        // enormously is given up at most one scratch buffer past the right size.
        while (status == Z_OK && stream.avail_in > 0 && produced <= expected) {
            stream.next_out = scratch;
            stream.avail_out = sizeof(scratch);
            status = inflate(&stream, Z_NO_FLUSH);
            produced += sizeof(scratch) - stream.avail_out;
        }
    }
    while (status == Z_OK && produced <= expected) {
        // Input used up: what inflate still holds back.
        stream.next_out = scratch;
        stream.avail_out = sizeof(scratch);
        status = inflate(&stream, Z_NO_FLUSH);
        uint64_t more = sizeof(scratch) - stream.avail_out;
        produced += more;
        if (more == 0 && status == Z_OK) {
            break;
        }
    }
    // Comes before the verdicts, so that each way out below has released zlib's state.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        return "Corrupt PNG: damaged or truncated image data";
    }
    if (produced != expected) {
        return "Corrupt PNG: image data does not match the image size";
    }
    return std::string();
}

// Start-of-frame markers, which carry the picture's size. The three left out lie in the same range
// but do not start a frame.
bool isFrameMarker(unsigned int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::string ImageFileCheck::findProblem(const unsigned char* data, size_t length) {
    if (!data) {
        return "no image data";
    }
    if (length >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0) {
        return _checkPng(data, length);
    }
    if (length >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        return _checkJpeg(data, length);
    }
    return "Image is neither PNG nor JPEG";
}

// Returns true once a size was read; on false, width and height keep what the caller had in them.
// The values come as stored, so they may be 0 or very large.
bool ImageFileCheck::readHeaderSize(const unsigned char* data, size_t length, unsigned int& width,
                                    unsigned int& height) {
    if (!data) {
        return false;
    }
    // A PNG's header chunk comes first: length, "IHDR", width, height.
    if (length >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0) {
        // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height
        // (4).
        if (length < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) {
            return false;
        }
        width = readBigEndian32(data + 16);
        height = readBigEndian32(data + 20);
        return true;
    }
    if (length < 2 || data[0] != 0xFF || data[1] != 0xD8) {
        return false;
    }
    // A JPEG's size is in its first frame header, after any number of other segments.
    size_t at = 2;
    while (at < length && data[at] == 0xFF) {
        // A marker may be preceded by any number of 0xFF fill bytes.
        while (at < length && data[at] == 0xFF) {
            ++at;
        }
        if (at >= length) {
            return false;
        }
        const unsigned int marker = data[at++];
        // These markers stand alone. Reading a length after them would take the next marker for
        // one.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA || length - at < 2) {
            return false;
        }
        // The length counts its own two bytes, so adding it to the position lands on the next
        // marker. A value under 2 is malformed, and 0 would keep the loop on the spot.
        const unsigned int segmentLength = readBigEndian16(data + at);
        if (segmentLength < 2 || segmentLength > length - at) {
            return false;
        }
        if (isFrameMarker(marker)) {
            if (segmentLength < 7) {
                return false;
            }
            // After the length (2) and the sample precision (1) comes the height, and then the
            // width.
            height = readBigEndian16(data + at + 3);
            width = readBigEndian16(data + at + 5);
            return true;
        }
        at += segmentLength;
    }
    return false;
}

std::string ImageFileCheck::_checkPng(const unsigned char* data, size_t length) {
    size_t at = sizeof(kPngSignature);
    PngHeader header = {0, 0, 0, 0, 0};
    std::vector<std::pair<const unsigned char*, uint32_t> > imageData;
    bool first = true;
    // Length, type and checksum take 12 bytes even in an empty chunk. The position never passes
    // length, given that the caller has matched the signature, so the subtraction cannot wrap.
    while (length - at >= 12) {
        uint32_t chunkLength = readBigEndian32(data + at);
        const unsigned char* type = data + at + 4;
        // Compared by subtraction, as adding to a huge chunk length could wrap. With 100 bytes
        // left, up to 88 of data are accepted.
        if (chunkLength > 0x7FFFFFFFu || chunkLength > length - at - 12) {
            return "Corrupt PNG: chunk runs past the end of the file";
        }
        uint32_t storedCrc = readBigEndian32(type + 4 + chunkLength);
        // The checksum covers the type and the data but not the length field, hence the 4 added.
        uLong crc = crc32(crc32(0L, Z_NULL, 0), type, chunkLength + 4);
        if (crc != storedCrc) {
            return "Corrupt PNG: chunk checksum mismatch";
        }
        bool isHeader = std::memcmp(type, "IHDR", 4) == 0;
        // One test for two faults: a first chunk that is not the header, and a header that comes
        // later.
        if (first != isHeader) {
            return "Corrupt PNG: the header chunk must come first, once";
        }
        if (isHeader) {
            if (chunkLength != 13) {
                return "Corrupt PNG: bad header chunk";
            }
            header = PngHeader{readBigEndian32(type + 4), readBigEndian32(type + 8), type[12], type[13], type[16]};
            if (header.width == 0 || header.height == 0 || pngChannels(header.colorType) == 0 || header.interlace > 1 ||
                header.bitDepth == 0 || header.bitDepth > 16) {
                return "Corrupt PNG: bad header values";
            }
            // Has to come before any inflating, because the header's size sets how much output
            // checkPngImageData will work through.
            if (tooManyPixels(header.width, header.height)) {
                return "Image too large: more than 4096 x 4096 pixels";
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // Points into the caller's buffer; nothing is copied, so data must stay in place until
            // the check ends.
            imageData.push_back(std::make_pair(type + 4, chunkLength));
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            if (imageData.empty()) {
                return "Corrupt PNG: no image data";
            }
            return checkPngImageData(imageData, header);
        }
        first = false;
        at += 12 + chunkLength;
    }
    return "Corrupt PNG: truncated file";
}

std::string ImageFileCheck::_checkJpeg(const unsigned char* data, size_t length) {
    size_t at = 2;
    bool frameSeen = false;
    while (true) {
        if (at >= length || data[at] != 0xFF) {
            return at >= length ? "Corrupt JPEG: truncated file" : "Corrupt JPEG: marker expected";
        }
        while (at < length && data[at] == 0xFF) {
            ++at;
        }
        if (at >= length) {
            return "Corrupt JPEG: truncated file";
        }
        unsigned int marker = data[at++];
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;
        }
        if (marker == 0xD9) {
            return "Corrupt JPEG: no image data";
        }
        // The position is at most length here, so the difference cannot wrap.
        if (length - at < 2) {
            return "Corrupt JPEG: truncated file";
        }
        unsigned int segmentLength = readBigEndian16(data + at);
        if (segmentLength < 2 || segmentLength > length - at) {
            return "Corrupt JPEG: segment runs past the end of the file";
        }
        if (isFrameMarker(marker)) {
            if (segmentLength < 8 || readBigEndian16(data + at + 3) == 0 || readBigEndian16(data + at + 5) == 0) {
                return "Corrupt JPEG: bad frame header";
            }
            if (tooManyPixels(readBigEndian16(data + at + 5), readBigEndian16(data + at + 3))) {
                return "Image too large: more than 4096 x 4096 pixels";
            }
            frameSeen = true;
        }
        at += segmentLength;
        // The scan header has been skipped as well, so the position is now at the first byte of
        // compressed picture data, which has no length field to follow.
        if (marker == 0xDA) {
            break;
        }
    }
    if (!frameSeen) {
        return "Corrupt JPEG: no frame header";
    }
    // The search starts behind the scan header, so an end marker inside an earlier segment, such
    // as an embedded preview, does not count. Picture data writes 0xFF as 0xFF 0x00 and cannot
    // imitate the marker. The data itself is not decoded.
    for (size_t i = at; i + 1 < length; ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xD9) {
            return std::string();
        }
    }
    return "Corrupt JPEG: truncated image data";
}

}  // namespace Vorlane
