#pragma once

#include <cstdint>

// CPU decoding of block-compressed images into 32-bit pixels, bytes r, g, b, a.
//
// DXT formats (10-12) decode whole 4x4 blocks: the destination needs rows of
// destinationWidth >= 4 x ((width + 3) / 4) pixels and 4 x ((height + 3) / 4) rows.
// PVRTC formats (30-33) write width x height pixels densely; their source holds at least a
// 2 x 2 grid of blocks in twiddled order. Every other format returns false and writes nothing.
bool DecompressCompressedTextureImage(int format, int width, int height, const uint8_t* source,
                                      int destinationWidth, int destinationHeight, uint32_t* destination);
// The same; the last argument is not used.
bool DecompressCompressedTextureImage(int format, int width, int height, const uint8_t* source,
                                      int destinationWidth, int destinationHeight, uint32_t* destination,
                                      int unused);

void DecompressDXT1Blocks(int blocksAcross, int blocksDown, int destinationWidth, const uint8_t* source,
                          uint32_t* destination);
void DecompressDXT3Blocks(int blocksAcross, int blocksDown, int destinationWidth, const uint8_t* source,
                          uint32_t* destination);
void DecompressDXT5Blocks(int blocksAcross, int blocksDown, int destinationWidth, const uint8_t* source,
                          uint32_t* destination);

// Whole-block buffer size in pixels that DXT decoding of a width x height image writes.
int DXTBlockBufferPixels(int width, int height);
