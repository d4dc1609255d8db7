#pragma once

#include <string>
#include <vector>

namespace KoraInternal {

// Writes RGBA pixels, rows given bottom first as GL reads them, as a PNG with the top row
// first. False (with the reason reported) when the file cannot be written.
bool writePng(const std::string& path, unsigned int width, unsigned int height,
              const std::vector<unsigned char>& bottomUpRgba);

// Reads the current GL context's framebuffer and writes it as "<folder>/frame-<frame>.png"
// (six digits), creating the folder when needed.
bool captureFrame(const std::string& folder, long frame, unsigned int width, unsigned int height);

// "<folder>/frame-000060.png"
std::string captureFileName(const std::string& folder, long frame);

}  // namespace KoraInternal
