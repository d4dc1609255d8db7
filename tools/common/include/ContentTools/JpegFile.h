#pragma once

#include "ContentTools/PngFile.h"

#include <string>

namespace ContentTools {

// Writes the image's colour (alpha dropped) as a baseline JPEG: the game's texture loader
// refuses progressive ones. False (with the reason on standard error) on failure.
bool writeJpeg(const std::string& path, const RgbaImage& image, int quality = 92);
// True when the file is a JPEG whose frame is baseline (start-of-frame marker 0xC0).
bool isBaselineJpeg(const std::string& path);

}  // namespace ContentTools
