#pragma once

#include <cstdint>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Math/Color.h"

// Reading and writing single pixels and rectangles of image data as colours. Rectangles
// run row by row from row y upwards, each row from x to the right.

int WrapImageCoordinate(int coordinate, int size, ImageWrapMode wrapMode);

// Formats 1, 3, 4 and 5 take written colours.
bool IsWritablePixelFormat(int format);
void ReportUnwritablePixelFormat();
void WritePixelColor(int format, const ColorRGBAFloat& color, uint8_t* pixel);

ColorRGBAByte GetPixelFromData(const uint8_t* data, int width, int height, int format, ImageWrapMode wrapMode, int x,
                               int y);
ColorRGBAFloat GetPixelBilinearFromData(const uint8_t* data, int width, int height, int format,
                                        ImageWrapMode wrapMode, float u, float v);
bool GetPixelsFromData(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                       int blockHeight, ColorRGBAFloat* colors);
bool SetPixelsToData(uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                     int blockHeight, int colorCount, const ColorRGBAFloat* colors);

float LinearToGammaSpace(float x);
