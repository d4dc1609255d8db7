// Writes the particle pictures the emitter files use: white shapes whose alpha carries the
// form, so that an emitter's colour tints them.
//   soft_dot.png: a round dot fading out from its centre.
//   spark.png:    a four-pointed star with a bright core.
// Usage: make_particle_images <output folder>

#include "ContentTools/PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

const unsigned int SIZE = 32;

// Distance of the pixel centre from the image centre, in radii (1 at the edge).
void polar(unsigned int x, unsigned int y, float& dx, float& dy) {
    const float half = static_cast<float>(SIZE) * 0.5f;
    dx = (static_cast<float>(x) + 0.5f - half) / half;
    dy = (static_cast<float>(y) + 0.5f - half) / half;
}

unsigned char toByte(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

float softDot(float dx, float dy) {
    const float r = std::sqrt(dx * dx + dy * dy);
    const float t = 1.0f - std::min(r, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float spark(float dx, float dy) {
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    // Two thin rays along the axes, narrowing to their tips, over a small core.
    const float rayX = std::max(0.0f, 1.0f - ax) * std::max(0.0f, 1.0f - ay * 8.0f);
    const float rayY = std::max(0.0f, 1.0f - ay) * std::max(0.0f, 1.0f - ax * 8.0f);
    const float core = softDot(dx * 3.0f, dy * 3.0f);
    return std::max(core, std::max(rayX, rayY));
}

bool writeShape(const std::string& path, float (*shape)(float, float)) {
    ContentTools::RgbaImage image(SIZE, SIZE);
    for (unsigned int y = 0; y < SIZE; ++y) {
        for (unsigned int x = 0; x < SIZE; ++x) {
            float dx = 0.0f, dy = 0.0f;
            polar(x, y, dx, dy);
            image.set(x, y, 255, 255, 255, toByte(shape(dx, dy)));
        }
    }
    return ContentTools::writePng(path, image);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = writeShape(folder + "/soft_dot.png", softDot) && writeShape(folder + "/spark.png", spark);
    return written ? 0 : 1;
}
