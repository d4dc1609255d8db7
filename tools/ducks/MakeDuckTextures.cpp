// Writes the ducks' two stand-alone pictures: the water tile drawn inside a duck's body
// (it repeats sideways, so its left and right edges meet) and the pale duck outline of the
// teleporting duck's intro.
// Usage: make_duck_textures <output folder>
//   writes <output folder>/ducky_rodur_tile.png and <output folder>/ducky_teleport_empty_hud.png

#include "ContentTools/PngFile.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const float kPi = 3.14159265f;

ContentTools::RgbaImage waterTile() {
    const unsigned int size = 64;
    ContentTools::RgbaImage image(size, size);
    for (unsigned int y = 0; y < size; ++y) {
        for (unsigned int x = 0; x < size; ++x) {
            // Two whole waves across the tile keep it seamless.
            const float wave = std::sin(static_cast<float>(x) / size * 4.0f * kPi) * 3.0f;
            const bool crest = std::fabs(static_cast<float>(y) - 8.0f - wave) < 2.0f;
            image.set(x, y, crest ? 170 : 40, crest ? 220 : 120, crest ? 255 : 230, 255);
        }
    }
    return image;
}

ContentTools::RgbaImage duckOutline() {
    const unsigned int width = 64, height = 48;
    ContentTools::RgbaImage image(width, height);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - width / 2.0f) / (width / 2.0f - 2.0f);
            const float dy = (static_cast<float>(y) + 0.5f - height / 2.0f) / (height / 2.0f - 2.0f);
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool ring = r <= 1.0f && r >= 0.8f;
            image.set(x, y, 255, 255, 255, ring ? 255 : 0);
        }
    }
    return image;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = ContentTools::writePng(folder + "/ducky_rodur_tile.png", waterTile()) &&
                         ContentTools::writePng(folder + "/ducky_teleport_empty_hud.png", duckOutline());
    return written ? 0 : 1;
}
