#pragma once

#include <cstdint>

// Conversion between the engine's ordinary formats and the console's tiled, big-endian
// formats 13-20. Ordinary images are tightly packed rows, top row first; unpacked console
// pixels are 32-bit colours with bytes r, g, b, a.

int GetCompatibleWiiFormat(int format);
int CalculateWiiImageSize(int format, int width, int height);
// pixelCount is the tile's width x height; CMPR always gives 64.
void UnpackWiiTile(const uint8_t* tile, int pixelCount, int format, uint32_t* out);
// destinationPitch is in pixels.
void UnpackWiiImage(int format, int width, int height, const uint8_t* source, uint32_t* destination,
                    int destinationPitch);
// Packs into a console format; pairs that cannot be packed leave an error pattern and a
// console line.
void ConvertTextureFormatWii(int sourceFormat, int width, int height, const uint8_t* source, int destinationFormat,
                             uint8_t* destination);
void FlipWiiImageVertically(const uint8_t* source, int format, int width, int height, uint8_t* destination);
