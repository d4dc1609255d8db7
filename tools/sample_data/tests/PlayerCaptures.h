#pragma once

// What the player tests read back from a headless run: files, its PNG captures and its console.

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // (x, y) from the top left, as the captures count.
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Empty (width 0) when the file is missing or no PNG.
inline Picture ReadPicture(const std::string& path) {
    Picture picture;
    const std::string bytes = ReadFile(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return Picture();
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

struct Region {
    int left, top, width, height;
};

using PixelTest = bool (*)(const uint8_t*);

inline int CountPixels(const Picture& picture, const Region& region, PixelTest test) {
    int count = 0;
    for (int y = region.top; y < region.top + region.height && y < picture.height; ++y) {
        for (int x = region.left; x < region.left + region.width && x < picture.width; ++x) {
            count += test(picture.At(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Pixels that differ by more than a little between two pictures of one size.
inline int CountChanged(const Picture& a, const Picture& b, const Region& region) {
    int count = 0;
    for (int y = region.top; y < region.top + region.height; ++y) {
        for (int x = region.left; x < region.left + region.width; ++x) {
            int difference = 0;
            for (int c = 0; c < 3; ++c) difference += std::abs(a.At(x, y)[c] - b.At(x, y)[c]);
            count += difference > 24 ? 1 : 0;
        }
    }
    return count;
}

// What a failed run's status is read with: the sanitizers' own lines (their reports, and
// their word when a check could not run at all) and the console's last lines, since a whole
// console is too long to be shown where the failure is read.
inline std::string ExitReport(const std::string& text, size_t lastLines = 40) {
    std::string sanitizer;
    std::vector<std::string> tail;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 2, "==") == 0 || line.find("Sanitizer") != std::string::npos ||
            line.find("Tracer caught") != std::string::npos) {
            sanitizer += line + "\n";
        }
        tail.push_back(line);
        if (tail.size() > lastLines) tail.erase(tail.begin());
    }
    std::string report = "sanitizer lines:\n" + sanitizer + "last lines:\n";
    for (const std::string& kept : tail) report += kept + "\n";
    return report;
}

// The console's lines holding the text, but for the device's extension list.
inline std::string LinesWith(const std::string& text, const std::string& part) {
    std::string found;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 3, "GL_") != 0 && line.find(part) != std::string::npos) found += line + "\n";
    }
    return found;
}
