// Writes the characters' placeholder art from a text list of parts: one atlas picture of
// plain outlined shapes, and the image list that names each part in it.
//
// Parts list: one part a line, "#" starts a comment:
//   <name> <width> <height> <ellipse|box> <red> <green> <blue>
// Usage: make_character_art <parts.txt> <output folder> <atlas folder as the game names it>
//   writes <output folder>/parts.png and <output folder>/parts.imagelist; the list names
//   the picture as <atlas folder>/parts.png and each part as "Characters/<name>.png".

#include "ContentTools/PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const unsigned int ATLAS_WIDTH = 256;
// Room around each part, so that filtering never reaches a neighbour.
const unsigned int PADDING = 2;
const unsigned int OUTLINE = 2;

struct Part {
    std::string name;
    unsigned int width = 0;
    unsigned int height = 0;
    bool ellipse = true;
    unsigned char red = 0, green = 0, blue = 0;
    unsigned int x = 0, y = 0;
};

bool readParts(const std::string& path, std::vector<Part>& parts) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "make_character_art: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Part part;
        std::string shape;
        int red = 0, green = 0, blue = 0;
        if (!(words >> part.name)) {
            continue;
        }
        if (!(words >> part.width >> part.height >> shape >> red >> green >> blue) || part.width == 0 ||
            part.height == 0 || part.width + 2 * PADDING > ATLAS_WIDTH || (shape != "ellipse" && shape != "box")) {
            std::fprintf(stderr, "make_character_art: %s line %d is not a part\n", path.c_str(), number);
            return false;
        }
        part.ellipse = shape == "ellipse";
        part.red = static_cast<unsigned char>(std::clamp(red, 0, 255));
        part.green = static_cast<unsigned char>(std::clamp(green, 0, 255));
        part.blue = static_cast<unsigned char>(std::clamp(blue, 0, 255));
        parts.push_back(part);
    }
    return !parts.empty();
}

unsigned int nextPowerOfTwo(unsigned int value) {
    unsigned int result = 1;
    while (result < value) {
        result *= 2;
    }
    return result;
}

// Rows of parts, left to right; returns the atlas height.
unsigned int pack(std::vector<Part>& parts) {
    unsigned int x = 0, y = 0, rowHeight = 0;
    for (Part& part : parts) {
        const unsigned int w = part.width + 2 * PADDING, h = part.height + 2 * PADDING;
        if (x + w > ATLAS_WIDTH) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        part.x = x + PADDING;
        part.y = y + PADDING;
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    return nextPowerOfTwo(y + rowHeight);
}

// How far inside the shape the pixel centre lies, in pixels (negative outside).
float depth(const Part& part, unsigned int px, unsigned int py) {
    const float cx = part.width * 0.5f, cy = part.height * 0.5f;
    const float dx = std::fabs(px + 0.5f - cx), dy = std::fabs(py + 0.5f - cy);
    if (!part.ellipse) {
        return std::min(cx - dx, cy - dy);
    }
    const float r = std::sqrt((dx / cx) * (dx / cx) + (dy / cy) * (dy / cy));
    return (1.0f - r) * std::min(cx, cy);
}

void draw(ContentTools::RgbaImage& image, const Part& part) {
    for (unsigned int py = 0; py < part.height; ++py) {
        for (unsigned int px = 0; px < part.width; ++px) {
            const float inside = depth(part, px, py);
            if (inside < 0.0f) {
                continue;
            }
            // A darker rim keeps the parts apart where they overlap.
            const bool rim = inside < static_cast<float>(OUTLINE);
            const auto shade = [rim](unsigned char c) { return static_cast<unsigned char>(rim ? c / 2 : c); };
            image.set(part.x + px, part.y + py, shade(part.red), shade(part.green), shade(part.blue), 255);
        }
    }
}

bool writeImageList(const std::string& path, const std::string& picture, unsigned int height,
                    const std::vector<Part>& parts) {
    std::ofstream file(path);
    file << "<?xml version=\"1.0\"?>\n<ImageList file=\"" << picture << "\" imgSize=\"" << ATLAS_WIDTH << " "
         << height << "\" textureBasePath=\"Characters/\">\n";
    for (const Part& part : parts) {
        file << "  <Image name=\"" << part.name << ".png\" rect=\"" << part.x << " " << part.y << " " << part.width
             << " " << part.height << "\" offset=\"0 0\"/>\n";
    }
    file << "</ImageList>\n";
    if (!file) {
        std::fprintf(stderr, "make_character_art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <parts.txt> <output folder> <atlas folder>\n", argv[0]);
        return 2;
    }
    std::vector<Part> parts;
    if (!readParts(argv[1], parts)) {
        return 1;
    }
    const unsigned int height = pack(parts);
    ContentTools::RgbaImage image(ATLAS_WIDTH, height);
    for (const Part& part : parts) {
        draw(image, part);
    }
    const std::string folder = argv[2];
    const std::string picture = std::string(argv[3]) + "/parts.png";
    const bool written = ContentTools::writePng(folder + "/parts.png", image) &&
                         writeImageList(folder + "/parts.imagelist", picture, height, parts);
    return written ? 0 : 1;
}
