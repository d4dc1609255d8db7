#pragma once

// Small helpers shared by the tools that draw a level's placeholder pictures from code.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace PlaceholderArt {

inline unsigned char toByte(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A repeatable hash of a lattice point, 0..1.
inline float hash(unsigned int x, unsigned int y, unsigned int seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Value noise that wraps every `period` lattice cells, so that a tile repeats seamlessly.
inline float noise(float u, float v, unsigned int period, unsigned int seed) {
    const float x = u * static_cast<float>(period);
    const float y = v * static_cast<float>(period);
    // The cell below the point, wrapped into the period; negative coordinates wrap too
    // (converting a negative float to unsigned is undefined).
    const long long wrap = static_cast<long long>(period);
    const unsigned int x0 = static_cast<unsigned int>(((static_cast<long long>(std::floor(x)) % wrap) + wrap) % wrap);
    const unsigned int y0 = static_cast<unsigned int>(((static_cast<long long>(std::floor(y)) % wrap) + wrap) % wrap);
    const unsigned int x1 = (x0 + 1) % period;
    const unsigned int y1 = (y0 + 1) % period;
    const float fx = x - std::floor(x);
    const float fy = y - std::floor(y);
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = hash(x0, y0, seed) + (hash(x1, y0, seed) - hash(x0, y0, seed)) * sx;
    const float bottom = hash(x0, y1, seed) + (hash(x1, y1, seed) - hash(x0, y1, seed)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace PlaceholderArt
