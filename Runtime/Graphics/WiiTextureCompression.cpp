/*
 * Converts linear texture images to and from the tiled formats of the Wii, where pixels are stored
 * tile by tile and 16-bit words are big-endian. ConvertTextureFormatWii chooses among three
 * routes: packing pixel by pixel through a common RGBA value, reordering DXT1 blocks into CMPR
 * without decoding them, or a fallback that decodes DXT first or fills the destination with an
 * error pattern. Unpacking runs the other way, one tile at a time into a small stack buffer whose
 * visible part is copied out. The vertical flip chains both directions through a temporary RGBA
 * image. Nothing is kept between calls, and callers supply the destination memory.
 */
#include "Runtime/Graphics/WiiTextureCompression.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The field order matters: UnpackWiiTile copies this struct byte for byte into 32-bit output
// pixels, so memory holds r, g, b, a whatever the byte order of the host, which is also how
// ReadSource reads RGBA32.
struct Rgba {
    uint8_t r, g, b, a;
};

// Width and height count pixels, bytes is the storage of one whole tile.
struct TileShape {
    int width;
    int height;
    int bytes;
};

bool IsWiiFormat(int format) { return format >= kTexFormatWiiI4 && format <= kTexFormatWiiCMPR; }

// Rounding a 1x1 image up to whole blocks yields the size of one block. For CMPR that is 8x8
// pixels at 4 bits each, so 32 bytes.
TileShape TileOf(int format) {
    TileShape tile = {1, 1, 0};
    AlignTextureSizeToBlock(format, tile.width, tile.height);
    tile.bytes = tile.width * tile.height * GetTiledFormatBitsPerPixel(format) / 8;
    return tile;
}

// The top bits are repeated in the low ones so that the full range is reached: 31 gives 248 | 7 =
// 255, and 16 gives 128 | 4 = 132. Expand4 gets the same effect from the factor 17, as 15 * 17 =
// 255. The argument must already be masked to its bit count.
uint8_t Expand5(int v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Expand6(int v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }
uint8_t Expand4(int v) { return static_cast<uint8_t>(v * 17); }

// The weights add up to 256, so a grey pixel keeps its exact value and the result never exceeds
// 255.
int Intensity(const Rgba& c) { return (77 * c.r + 150 * c.g + 29 * c.b) >> 8; }

int SourceBytesPerPixel(int format) { return BytesPerPixelForFormat(format); }

// Reads 16-bit sources low byte first. Alpha8 is copied into all four channels, so both its
// intensity and its alpha carry the value. Any format without a case is read as BGR24, which is
// why PacksDirectly has to filter the formats beforehand.
Rgba ReadSource(int format, const uint8_t* p) {
    switch (format) {
        case kTexFormatAlpha8:
            return Rgba{p[0], p[0], p[0], p[0]};
        case kTexFormatARGB4444: {
            int word = p[0] | (p[1] << 8);
            return Rgba{Expand4((word >> 8) & 0xF), Expand4((word >> 4) & 0xF), Expand4(word & 0xF),
                        Expand4((word >> 12) & 0xF)};
        }
        case kTexFormatRGB24:
            return Rgba{p[0], p[1], p[2], 255};
        case kTexFormatRGBA32:
            return Rgba{p[0], p[1], p[2], p[3]};
        case kTexFormatARGB32:
            return Rgba{p[1], p[2], p[3], p[0]};
        case kTexFormatRGB565: {
            int word = p[0] | (p[1] << 8);
            return Rgba{Expand5(word >> 11), Expand6((word >> 5) & 0x3F), Expand5(word & 0x1F), 255};
        }
        default:
            return Rgba{p[2], p[1], p[0], 255};
    }
}

void StoreBig16(uint8_t* p, int word) {
    p[0] = static_cast<uint8_t>(word >> 8);
    p[1] = static_cast<uint8_t>(word);
}

int Load16Big(const uint8_t* p) { return (p[0] << 8) | p[1]; }

// The index counts pixels row by row inside the tile, and ReadTilePixel must mirror each layout
// used here.
void WriteTilePixel(int format, const Rgba& c, uint8_t* tile, int index) {
    switch (format) {
        case kTexFormatWiiI4: {
            uint8_t& byte = tile[index / 2];
            int nibble = Intensity(c) >> 4;
            // Two pixels share a byte, the even one in the high nibble. The other nibble is
            // preserved, so the pixels of a pair can be written in either order.
            byte = (index & 1) ? static_cast<uint8_t>((byte & 0xF0) | nibble)
                               : static_cast<uint8_t>((byte & 0x0F) | (nibble << 4));
            break;
        }
        case kTexFormatWiiI8:
            tile[index] = static_cast<uint8_t>(Intensity(c));
            break;
        case kTexFormatWiiIA4:
            tile[index] = static_cast<uint8_t>((c.a & 0xF0) | (Intensity(c) >> 4));
            break;
        case kTexFormatWiiIA8:
            tile[2 * index] = c.a;
            tile[2 * index + 1] = static_cast<uint8_t>(Intensity(c));
            break;
        case kTexFormatWiiRGB565:
            StoreBig16(tile + 2 * index, ((c.r & 0xF8) << 8) | ((c.g & 0xFC) << 3) | (c.b >> 3));
            break;
        case kTexFormatWiiRGB5A3:
            // The top bit of the word selects the layout. From 224 up, the 3-bit alpha would be 7,
            // which reads back as 255 anyway, so the pixel is stored as opaque with 5 bits per
            // colour. Below that, alpha takes 3 bits and each colour 4. An alpha of 200 is stored
            // as 6 and read back as 219.
            if (c.a < 224) {
                StoreBig16(tile + 2 * index, ((c.a >> 5) << 12) | ((c.r >> 4) << 8) | ((c.g >> 4) << 4) | (c.b >> 4));
            } else {
                StoreBig16(tile + 2 * index, 0x8000 | ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
            }
            break;
        // RGBA8 splits its 64-byte tile in two halves: alpha and red pairs in the first 32 bytes,
        // green and blue pairs in the second. Pixel 5 has A and R at bytes 10 and 11, G and B at
        // 42 and 43.
        default:
            tile[2 * index] = c.a;
            tile[2 * index + 1] = c.r;
            tile[32 + 2 * index] = c.g;
            tile[33 + 2 * index] = c.b;
            break;
    }
}

// Inverse of WriteTilePixel, apart from the precision lost in packing. The intensity-only formats
// return their value as alpha too, while RGB565 comes back opaque.
Rgba ReadTilePixel(int format, const uint8_t* tile, int index) {
    switch (format) {
        case kTexFormatWiiI4: {
            int nibble = (index & 1) ? tile[index / 2] & 0xF : tile[index / 2] >> 4;
            uint8_t v = Expand4(nibble);
            return Rgba{v, v, v, v};
        }
        case kTexFormatWiiI8:
            return Rgba{tile[index], tile[index], tile[index], tile[index]};
        case kTexFormatWiiIA4: {
            uint8_t v = Expand4(tile[index] & 0xF);
            return Rgba{v, v, v, Expand4(tile[index] >> 4)};
        }
        case kTexFormatWiiIA8: {
            uint8_t v = tile[2 * index + 1];
            return Rgba{v, v, v, tile[2 * index]};
        }
        case kTexFormatWiiRGB565: {
            int word = Load16Big(tile + 2 * index);
            return Rgba{Expand5(word >> 11), Expand6((word >> 5) & 0x3F), Expand5(word & 0x1F), 255};
        }
        case kTexFormatWiiRGB5A3: {
            int word = Load16Big(tile + 2 * index);
            if (word & 0x8000) {
                return Rgba{Expand5((word >> 10) & 0x1F), Expand5((word >> 5) & 0x1F), Expand5(word & 0x1F), 255};
            }
            int a = (word >> 12) & 7;
            // Three alpha bits are repeated to fill eight, so 7 becomes 224 | 28 | 3 = 255 and 0
            // stays 0.
            return Rgba{Expand4((word >> 8) & 0xF), Expand4((word >> 4) & 0xF), Expand4(word & 0xF),
                        static_cast<uint8_t>((a << 5) | (a << 2) | (a >> 1))};
        }
        default:
            return Rgba{tile[2 * index + 1], tile[32 + 2 * index], tile[33 + 2 * index], tile[2 * index]};
    }
}

// Reverses the four 2-bit indices of one row, since DXT1 keeps the leftmost pixel in the lowest
// bits and CMPR in the highest. 0x1B becomes 0xE4, and a second pass restores it.
uint8_t ReverseIndexOrder(uint8_t b) {
    return static_cast<uint8_t>(((b & 0x03) << 6) | ((b & 0x0C) << 2) | ((b & 0x30) >> 2) | ((b & 0xC0) >> 6));
}

// A DXT1 block and a CMPR sub-block differ in colour byte order and index order; the same
// swap turns either into the other.
void SwapDXT1AndCMPRBlock(const uint8_t* from, uint8_t* to) {
    // The two blocks must not overlap, because each byte is written before its partner has been
    // read.
    to[0] = from[1];
    to[1] = from[0];
    to[2] = from[3];
    to[3] = from[2];
    for (int i = 4; i < 8; ++i) {
        to[i] = ReverseIndexOrder(from[i]);
    }
}

void UnpackCMPRTile(const uint8_t* tile, uint32_t* out) {
    // Pixel offsets of the four 4x4 quarters in an 8-pixel-wide tile: the lower pair starts four
    // rows down, at 4 * 8 = 32. The output must therefore hold 64 pixels.
    const int quarterOffsets[4] = {0, 4, 32, 36};
    for (int quarter = 0; quarter < 4; ++quarter) {
        uint8_t block[8];
        SwapDXT1AndCMPRBlock(tile + 8 * quarter, block);
        DecompressDXT1Blocks(1, 1, 8, block, out + quarterOffsets[quarter]);
    }
}

// Lists the pairs that need no decoding step first. The range tests depend on the numeric order of
// the format constants, so renumbering those changes what is accepted.
bool PacksDirectly(int sourceFormat, int destinationFormat) {
    switch (destinationFormat) {
        case kTexFormatWiiI4:
            // The 4-byte source reads as its own byte order, so ARGB gives its colour, not A, R, G.
            return sourceFormat == kTexFormatAlpha8 || sourceFormat == kTexFormatRGB24 ||
                   sourceFormat == kTexFormatARGB32;
        case kTexFormatWiiI8:
            return sourceFormat == kTexFormatAlpha8 || sourceFormat == kTexFormatRGB24;
        case kTexFormatWiiIA4:
        case kTexFormatWiiIA8:
        case kTexFormatWiiRGB565:
            return (sourceFormat >= kTexFormatAlpha8 && sourceFormat <= kTexFormatARGB32) ||
                   sourceFormat == kTexFormatRGB565 || sourceFormat == kTexFormatBGR24;
        case kTexFormatWiiRGB5A3:
        case kTexFormatWiiRGBA8:
            return (sourceFormat >= kTexFormatARGB4444 && sourceFormat <= kTexFormatARGB32) ||
                   sourceFormat == kTexFormatRGB565 || sourceFormat == kTexFormatBGR24;
        case kTexFormatWiiCMPR:
            return sourceFormat == kTexFormatDXT1;
        default:
            return false;
    }
}

// Tiles row by row; edge tiles write only their pixels inside the image.
void PackPixels(int sourceFormat, int width, int height, const uint8_t* source, size_t sourceRowBytes,
                int destinationFormat, uint8_t* destination) {
    TileShape tile = TileOf(destinationFormat);
    // Partial tiles count as whole ones: a width of 10 with 4-pixel tiles needs 3 tiles, and the
    // last one gets 2 columns from the clipping below.
    int tilesAcross = (width + tile.width - 1) / tile.width;
    int tilesDown = (height + tile.height - 1) / tile.height;
    int pixelBytes = SourceBytesPerPixel(sourceFormat);
    for (int ty = 0; ty < tilesDown; ++ty) {
        for (int tx = 0; tx < tilesAcross; ++tx) {
            uint8_t* tileBytes = destination + static_cast<size_t>(ty * tilesAcross + tx) * tile.bytes;
            int rows = std::min(tile.height, height - ty * tile.height);
            int columns = std::min(tile.width, width - tx * tile.width);
            for (int r = 0; r < rows; ++r) {
                // The row stride is passed separately from the width because decoded DXT rows can
                // be longer than the visible image.
                const uint8_t* line = source + static_cast<size_t>(ty * tile.height + r) * sourceRowBytes +
                                      static_cast<size_t>(tx * tile.width) * pixelBytes;
                for (int c = 0; c < columns; ++c) {
                    // The tile index steps by the full tile width, even where the columns are
                    // clipped, so pixels of edge tiles keep their place.
                    WriteTilePixel(destinationFormat, ReadSource(sourceFormat, line + c * pixelBytes), tileBytes,
                                   r * tile.width + c);
                }
            }
        }
    }
}

// Source blocks run row by row across the image, while a CMPR tile groups 2x2 of them. With 3
// blocks across there are 2 tiles per row, so block (2, 1), at source byte 40, goes to quarter 2
// of tile 1, at destination byte 32 + 16 = 48.
void PackDXT1AsCMPR(int width, int height, const uint8_t* source, uint8_t* destination) {
    int blocksAcross = (width + 3) / 4;
    int blocksDown = (height + 3) / 4;
    int tilesAcross = (blocksAcross + 1) / 2;
    for (int by = 0; by < blocksDown; ++by) {
        for (int bx = 0; bx < blocksAcross; ++bx) {
            uint8_t* tile = destination + static_cast<size_t>((by / 2) * tilesAcross + bx / 2) * 32;
            int quarter = (by & 1) * 2 + (bx & 1);
            SwapDXT1AndCMPRBlock(source + static_cast<size_t>(by * blocksAcross + bx) * 8, tile + 8 * quarter);
        }
    }
}

void WriteErrorPattern(int sourceFormat, int width, int height, int destinationFormat, uint8_t* destination) {
    // 256 bits make one 32-byte block. The count rounds down, so the fill stays within the
    // unpadded image size; 64x64 at 4 bits per pixel gives 64 blocks.
    int64_t blocks = static_cast<int64_t>(width) * height * GetTiledFormatBitsPerPixel(destinationFormat) / 256;
    for (int64_t block = 0; block < blocks; ++block) {
        std::memset(destination + block * 32, (block & 1) ? 0x80 : 0xFF, 32);
    }
    ConsolePrintf("Unable to convert from TextureFormat(%u) to TextureFormat(%u)\n",
                  static_cast<unsigned>(sourceFormat), static_cast<unsigned>(destinationFormat));
}

bool IsDXTFormat(int format) { return format >= kTexFormatDXT1 && format <= kTexFormatDXT5; }

bool TakesDecompressedPixels(int destinationFormat) {
    return destinationFormat >= kTexFormatWiiIA4 && destinationFormat <= kTexFormatWiiRGBA8;
}

// DXT decoding writes whole blocks, so the buffer holds whole blocks and the packer reads
// the visible part from its wider rows.
void PackThroughFallback(int sourceFormat, int width, int height, const uint8_t* source, int destinationFormat,
                         uint8_t* destination) {
    // RGB24 to CMPR ends here, for example: the source is not DXT, so the destination gets the
    // visible pattern and the console a message.
    if (!IsDXTFormat(sourceFormat) || !TakesDecompressedPixels(destinationFormat)) {
        WriteErrorPattern(sourceFormat, width, height, destinationFormat, destination);
        return;
    }
    // A width of 10 gives rows of 12 pixels, or 48 bytes, which PackPixels receives as the stride
    // while still packing only 10 columns.
    int bufferWidth = (width + 3) / 4 * 4;
    size_t bytes = static_cast<size_t>(DXTBlockBufferPixels(width, height)) * 4;
    uint32_t* buffer = static_cast<uint32_t*>(AllocateMemory(bytes, 32, kMemTexture, 0, __FILE__, __LINE__));
    DecompressCompressedTextureImage(sourceFormat, width, height, source, bufferWidth, height, buffer);
    PackPixels(kTexFormatRGBA32, width, height, reinterpret_cast<const uint8_t*>(buffer),
               static_cast<size_t>(bufferWidth) * 4, destinationFormat, destination);
    FreeMemory(buffer, kMemTexture);
}

}  // namespace

// Wii formats map to themselves. An unknown format logs an error and yields RGBA8, so the result
// is a Wii format in every case.
int GetCompatibleWiiFormat(int format) {
    switch (format) {
        case kTexFormatAlpha8:
            return kTexFormatWiiIA8;
        case kTexFormatARGB4444:
            return kTexFormatWiiRGB5A3;
        case kTexFormatRGB24:
        case kTexFormatRGB565:
        case kTexFormatBGR24:
            return kTexFormatWiiRGB565;
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatDXT3:
        case kTexFormatDXT5:
            return kTexFormatWiiRGBA8;
        case kTexFormatDXT1:
            return kTexFormatWiiCMPR;
        default:
            break;
    }
    if (IsWiiFormat(format)) {
        return format;
    }
    char message[96];
    std::snprintf(message, sizeof(message), "Failed to find compatible wii format for texture format (%u)",
                  static_cast<unsigned>(format));
    ErrorString(message);
    return kTexFormatWiiRGBA8;
}

int CalculateWiiImageSize(int format, int width, int height) {
    // The by-value width and height are rounded up to whole tiles here, so padding is part of the
    // size. A 10x10 RGB565 image counts as 12x12 at 2 bytes each, 288 bytes, already a multiple of
    // 32.
    AlignTextureSizeToBlock(format, width, height);
    int64_t bytes = static_cast<int64_t>(width) * height * GetTiledFormatBitsPerPixel(format) / 8;
    return static_cast<int>((bytes + 31) / 32 * 32);
}

// Writes the tile's pixels without gaps between rows. The pixel count is ignored for CMPR, which
// produces 64 pixels regardless.
void UnpackWiiTile(const uint8_t* tile, int pixelCount, int format, uint32_t* out) {
    if (!IsWiiFormat(format)) {
        char message[96];
        std::snprintf(message, sizeof(message), "Unpacking of this texture format is not supported: %u",
                      static_cast<unsigned>(format));
        ErrorString(message);
        return;
    }
    if (format == kTexFormatWiiCMPR) {
        UnpackCMPRTile(tile, out);
        return;
    }
    for (int i = 0; i < pixelCount; ++i) {
        Rgba color = ReadTilePixel(format, tile, i);
        std::memcpy(out + i, &color, 4);
    }
}

// The pitch counts pixels, not bytes, and may exceed the width.
void UnpackWiiImage(int format, int width, int height, const uint8_t* source, uint32_t* destination,
                    int destinationPitch) {
    if (!IsWiiFormat(format)) {
        // A count of 0 is enough, as this call only reports the unsupported format and leaves the
        // destination untouched.
        UnpackWiiTile(source, 0, format, destination);
        return;
    }
    TileShape tile = TileOf(format);
    int tilesAcross = (width + tile.width - 1) / tile.width;
    int tilesDown = (height + tile.height - 1) / tile.height;
    uint32_t unpacked[64];
    for (int ty = 0; ty < tilesDown; ++ty) {
        for (int tx = 0; tx < tilesAcross; ++tx) {
            UnpackWiiTile(source, tile.width * tile.height, format, unpacked);
            // Tiles lie back to back in the order of these loops, so the source advances by a
            // whole tile even when part of it falls outside the image.
            source += tile.bytes;
            int rows = std::min(tile.height, height - ty * tile.height);
            int columns = std::min(tile.width, width - tx * tile.width);
            for (int r = 0; r < rows; ++r) {
                uint32_t* line = destination + static_cast<size_t>(ty * tile.height + r) * destinationPitch +
                                 tx * tile.width;
                std::memcpy(line, unpacked + r * tile.width, static_cast<size_t>(columns) * 4);
            }
        }
    }
}

// Source rows must be tightly packed. An empty image or a destination that is not a Wii format
// leaves the destination unwritten.
void ConvertTextureFormatWii(int sourceFormat, int width, int height, const uint8_t* source, int destinationFormat,
                             uint8_t* destination) {
    if (!IsWiiFormat(destinationFormat)) {
        ConsolePrintf("Unable to convert from TextureFormat(%u) to TextureFormat(%u)\n",
                      static_cast<unsigned>(sourceFormat), static_cast<unsigned>(destinationFormat));
        return;
    }
    if (width <= 0 || height <= 0) {
        return;
    }
    if (!PacksDirectly(sourceFormat, destinationFormat)) {
        PackThroughFallback(sourceFormat, width, height, source, destinationFormat, destination);
        return;
    }
    // CMPR has to branch off before PackPixels, because WriteTilePixel would treat it as its
    // default case and write the RGBA8 layout.
    if (destinationFormat == kTexFormatWiiCMPR) {
        PackDXT1AsCMPR(width, height, source, destination);
        return;
    }
    PackPixels(sourceFormat, width, height, source,
               static_cast<size_t>(width) * SourceBytesPerPixel(sourceFormat), destinationFormat, destination);
}

void FlipWiiImageVertically(const uint8_t* source, int format, int width, int height, uint8_t* destination) {
    if (width <= 0 || height <= 0) {
        return;
    }
    size_t bytes = static_cast<size_t>(width) * height * 4;
    uint32_t* buffer = static_cast<uint32_t*>(AllocateMemory(bytes, 32, kMemTexture, 0, __FILE__, __LINE__));
    std::memset(buffer, 0, bytes);
    // Decoding finishes before the destination is first written, so rows are exchanged in linear
    // order, independent of tile boundaries.
    UnpackWiiImage(format, width, height, source, buffer, width);
    // Only half the rows are visited, as each step exchanges two. With a height of 5, rows 0 and 4
    // and rows 1 and 3 trade places and row 2 stays.
    for (int i = 0; i < height / 2; ++i) {
        std::swap_ranges(buffer + static_cast<size_t>(i) * width, buffer + static_cast<size_t>(i + 1) * width,
                         buffer + static_cast<size_t>(height - 1 - i) * width);
    }
    ConvertTextureFormatWii(kTexFormatRGBA32, width, height, reinterpret_cast<const uint8_t*>(buffer), format,
                            destination);
    FreeMemory(buffer, kMemTexture);
}
