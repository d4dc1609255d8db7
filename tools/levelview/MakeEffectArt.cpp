// Writes the placeholder pictures of a level's effects into <content>/Textures, drawn from
// code. The effect particles, the coal lumps and the wind ribbons are drawn with
// (one, one-minus-source-alpha) blending and tinted or faded by their vertex colour, so every
// picture is premultiplied and clear around its shape:
//   digging crumbs (DIG_1..17.png): small brown lumps; rock chips (EXPLODE_FRAG_1..6.png):
//   grey angular chips; bubbles (Bubble_MURKY, Bubble_SLUDGE, bubble_mud, poison_duck_0/1):
//   rings in their fluid's colour; puffs (STEAM_1..3, STEAM_MURKY, magic_puff): soft pale
//   clouds; sprays (SPRAY_MURKY, SPRAY_SLUDGE): a scatter of droplets; the blast
//   (EXPLODE_BLAST): a soft fireball; the switch pulse (Pulse_Pulse): a soft ring; the
//   splash of water leaving the level (EXIT): a fan of drops; the converter drops
//   (converter_<fluid>_0/1); embers (ember_0/1); frost (frost_0..2 chips, frost_glow a white
//   glow that the coal tints, frost_snowflake, frost_sparkle); balloon pieces
//   (gift_particle_red_01/02); stars (magic_star_green, magic_star_yellow); coal lumps
//   (coal_0..4, pale so that the coal's colour ramp shows); the wind ribbon
//   (particle_wind_ribbon_4): a white streak, brightest along its middle.
// Usage: make_effect_art <content folder>

#include "ContentTools/PngFile.h"
#include "PlaceholderArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using PlaceholderArt::hash;
using PlaceholderArt::noise;
using PlaceholderArt::toByte;

const float PI = 3.14159265f;

// Straight (not premultiplied) colour and coverage of one sample.
struct Paint {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct Rgb {
    float r, g, b;
};

Rgb rgb(int r, int g, int b) { return Rgb{r / 255.0f, g / 255.0f, b / 255.0f}; }

Paint paint(const Rgb& colour, float shade, float alpha) {
    return Paint{colour.r * shade, colour.g * shade, colour.b * shade, std::clamp(alpha, 0.0f, 1.0f)};
}

// Sample point: x to the right, y up, both -1..1 across the picture.
using Shader = std::function<Paint(float x, float y)>;

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float length(float x, float y) { return std::sqrt(x * x + y * y); }

// 1 at (cx, cy), fading to 0 at radius r.
float softDot(float x, float y, float cx, float cy, float r) { return smooth(1.0f - length(x - cx, y - cy) / r); }

// Supersampled 4 x 4 so that hard edges come out smooth; the average is premultiplied.
bool writePicture(const std::string& path, unsigned int size, const Shader& shader) {
    const unsigned int samples = 4;
    ContentTools::RgbaImage image(size, size);
    for (unsigned int py = 0; py < size; ++py) {
        for (unsigned int px = 0; px < size; ++px) {
            float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
            for (unsigned int sy = 0; sy < samples; ++sy) {
                for (unsigned int sx = 0; sx < samples; ++sx) {
                    const float x = ((px + (sx + 0.5f) / samples) / size) * 2.0f - 1.0f;
                    const float y = 1.0f - ((py + (sy + 0.5f) / samples) / size) * 2.0f;
                    const Paint p = shader(x, y);
                    r += std::clamp(p.r, 0.0f, 1.0f) * p.a;
                    g += std::clamp(p.g, 0.0f, 1.0f) * p.a;
                    b += std::clamp(p.b, 0.0f, 1.0f) * p.a;
                    a += p.a;
                }
            }
            const float n = static_cast<float>(samples * samples);
            image.set(px, py, toByte(r / n), toByte(g / n), toByte(b / n), toByte(a / n));
        }
    }
    return ContentTools::writePng(path, image);
}

// The outline of a lump: a radius that wobbles around the centre, different for each seed.
float lumpRadius(float angle, unsigned int seed, float radius, float roughness) {
    const float wobble = 0.5f * std::sin(2.0f * angle + 6.3f * hash(seed, 1, 3)) +
                         0.3f * std::sin(3.0f * angle + 6.3f * hash(seed, 2, 3)) +
                         0.2f * std::sin(5.0f * angle + 6.3f * hash(seed, 3, 3));
    return radius * (1.0f + roughness * wobble);
}

// The outline of a chip: a polygon of `corners` evenly spaced corners at jittered radii.
float chipRadius(float angle, unsigned int seed, float radius, unsigned int corners) {
    const float step = 2.0f * PI / corners;
    float a = std::fmod(angle + 2.0f * PI, 2.0f * PI);
    const unsigned int i = std::min(static_cast<unsigned int>(a / step), corners - 1);
    const auto corner = [&](unsigned int k, float& cx, float& cy) {
        const float at = static_cast<float>(k) * step;
        const float r = radius * (0.7f + 0.3f * hash(k % corners, seed, 11));
        cx = std::cos(at) * r;
        cy = std::sin(at) * r;
    };
    float x0, y0, x1, y1;
    corner(i, x0, y0);
    corner(i + 1, x1, y1);
    // Where the ray from the centre at `angle` crosses the edge from corner i to i + 1.
    const float dx = std::cos(angle), dy = std::sin(angle);
    const float ex = x1 - x0, ey = y1 - y0;
    const float denominator = dx * ey - dy * ex;
    if (std::fabs(denominator) < 1e-6f) {
        return radius * 0.7f;
    }
    return std::max(0.0f, (x0 * ey - y0 * ex) / denominator);
}

// Light from the top left, a little grain: how a solid piece is shaded.
float solidShade(float x, float y, float radius, unsigned int seed) {
    const float light = (-x + y) * 0.7071f / std::max(radius, 0.01f);
    const float grain = noise(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 8, seed) - 0.5f;
    return 1.0f + 0.25f * light + 0.2f * grain;
}

Shader lump(const Rgb& colour, unsigned int seed, float radius, float roughness) {
    return [=](float x, float y) {
        const float d = length(x, y);
        if (d > lumpRadius(std::atan2(y, x), seed, radius, roughness)) {
            return Paint{};
        }
        return paint(colour, solidShade(x, y, radius, seed), 1.0f);
    };
}

Shader chip(const Rgb& colour, unsigned int seed, float radius, unsigned int corners, float alpha) {
    return [=](float x, float y) {
        if (length(x, y) > chipRadius(std::atan2(y, x), seed, radius, corners)) {
            return Paint{};
        }
        // Flat facets: the shade changes by the facet the point lies in.
        const float facet = hash(static_cast<unsigned int>((std::atan2(y, x) + PI) / (2.0f * PI) * corners), seed, 13);
        return paint(colour, solidShade(x, y, radius, seed) * (0.85f + 0.3f * facet), alpha);
    };
}

// A bubble: a ring with a faint fill and a highlight at the top left.
Shader bubble(const Rgb& colour, float radius) {
    return [=](float x, float y) {
        const float d = length(x, y);
        const float width = radius * 0.22f;
        const float ring = smooth(1.0f - std::fabs(d - radius + width) / width);
        const float fill = d < radius ? 0.15f : 0.0f;
        const float highlight = softDot(x, y, -radius * 0.4f, radius * 0.4f, radius * 0.3f);
        const Rgb lit{colour.r + (1.0f - colour.r) * highlight, colour.g + (1.0f - colour.g) * highlight,
                      colour.b + (1.0f - colour.b) * highlight};
        return paint(lit, 1.0f, std::max({ring * 0.9f, fill, highlight * 0.8f}));
    };
}

// A cloud of a few soft lobes around the centre.
Shader puff(const Rgb& colour, unsigned int seed, float strength) {
    return [=](float x, float y) {
        float a = softDot(x, y, 0.0f, 0.0f, 0.75f);
        for (unsigned int k = 0; k < 4; ++k) {
            const float angle = 2.0f * PI * (k / 4.0f + 0.2f * hash(k, seed, 17));
            const float at = 0.25f + 0.15f * hash(k, seed, 19);
            a += 0.6f * softDot(x, y, std::cos(angle) * at, std::sin(angle) * at, 0.5f + 0.15f * hash(k, seed, 23));
        }
        return paint(colour, 0.9f + 0.1f * y, std::min(a, 1.0f) * strength);
    };
}

// A scatter of round droplets.
Shader spray(const Rgb& colour, unsigned int seed) {
    return [=](float x, float y) {
        for (unsigned int k = 0; k < 7; ++k) {
            const float angle = 2.0f * PI * hash(k, seed, 29);
            const float at = k == 0 ? 0.0f : 0.25f + 0.4f * hash(k, seed, 31);
            const float r = k == 0 ? 0.22f : 0.08f + 0.08f * hash(k, seed, 37);
            const float cx = std::cos(angle) * at, cy = std::sin(angle) * at;
            if (length(x - cx, y - cy) < r) {
                const float highlight = softDot(x, y, cx - r * 0.35f, cy + r * 0.35f, r * 0.5f);
                return paint(colour, 1.0f + 0.3f * highlight, 0.9f);
            }
        }
        return Paint{};
    };
}

// A star of `points` points; `inner` is the radius between the points.
float starRadius(float angle, unsigned int points, float outer, float inner) {
    const float step = 2.0f * PI / points;
    // Point up: the first point at 90 degrees.
    const float a = std::fmod(angle - PI * 0.5f + 4.0f * PI, step) / step;
    const float t = std::fabs(a - 0.5f) * 2.0f;
    return inner + (outer - inner) * t;
}

Shader star(const Rgb& colour, unsigned int points, float outer, float inner, float glow) {
    return [=](float x, float y) {
        const float d = length(x, y);
        if (d <= starRadius(std::atan2(y, x), points, outer, inner)) {
            return paint(colour, 1.0f + 0.2f * y, 1.0f);
        }
        return paint(colour, 1.0f, glow * softDot(x, y, 0.0f, 0.0f, 1.0f));
    };
}

// Six arms with two side branches each.
Shader snowflake() {
    return [](float x, float y) {
        const float d = length(x, y);
        const float arm = PI / 3.0f;
        float a = std::fmod(std::atan2(y, x) + 2.0f * PI, arm);
        a = std::min(a, arm - a);
        // The point in the frame of the nearest arm: along it and across it.
        const float along = d * std::cos(a), across = d * std::sin(a);
        const float width = 0.07f;
        bool on = along < 0.9f && across < width;
        for (float branch : {0.4f, 0.65f}) {
            // A side branch at 60 degrees from the arm, starting at `branch` along it.
            const float bx = along - branch, by = across;
            const float bAlong = bx * 0.5f + by * 0.866f, bAcross = std::fabs(-bx * 0.866f + by * 0.5f);
            on = on || (bAlong > 0.0f && bAlong < 0.25f && bAcross < width * 0.8f);
        }
        return on ? paint(rgb(235, 245, 255), 1.0f, 1.0f) : Paint{};
    };
}

// Four thin rays and a soft core.
Shader sparkle() {
    return [](float x, float y) {
        // Each ray narrows towards its tip.
        const auto rayAlong = [](float across, float along) {
            const float left = std::max(1.0f - std::fabs(along), 1e-4f);
            return smooth(1.0f - std::fabs(across) / (0.08f * left)) * left;
        };
        const float ray = std::max(rayAlong(x, y), rayAlong(y, x));
        return paint(rgb(245, 250, 255), 1.0f, std::max(ray, softDot(x, y, 0.0f, 0.0f, 0.35f)));
    };
}

Shader blast() {
    return [](float x, float y) {
        const float d = length(x, y);
        const float heat = smooth(1.0f - d / 0.6f);
        const Rgb colour{1.0f, 0.45f + 0.5f * heat, 0.1f + 0.6f * heat * heat};
        return paint(colour, 1.0f, smooth(1.0f - d) * 0.95f);
    };
}

Shader pulse() {
    return [](float x, float y) {
        const float d = length(x, y);
        return paint(rgb(255, 250, 210), 1.0f, 0.8f * smooth(1.0f - std::fabs(d - 0.8f) / 0.15f));
    };
}

// Water thrown out where it leaves the level: a fan of drops over a faint haze.
Shader splash() {
    return [](float x, float y) {
        const Rgb water = rgb(170, 210, 255);
        for (unsigned int k = 0; k < 11; ++k) {
            const float angle = PI * (0.15f + 0.7f * (k + 0.5f * hash(k, 5, 43)) / 11.0f);
            const float at = 0.35f + 0.5f * hash(k, 5, 47);
            const float r = 0.14f - 0.08f * (at - 0.35f) / 0.5f;
            if (length(x - std::cos(angle) * at, y + 0.3f - std::sin(angle) * at) < r) {
                return paint(water, 1.0f, 0.9f);
            }
        }
        return paint(water, 1.0f, 0.35f * softDot(x, y, 0.0f, -0.3f, 0.6f));
    };
}

// A converter drop: a disc in the fluid's colour with a highlight, or a smaller drop with a
// pointed top for the second frame.
Shader drop(const Rgb& colour, bool pointed) {
    return [=](float x, float y) {
        const float radius = pointed ? 0.35f : 0.45f;
        const float cy = pointed ? -0.15f : 0.0f;
        const float d = length(x, y - cy);
        const bool tip = pointed && y >= cy && std::fabs(x) < radius * (1.0f - (y - cy) / (radius * 2.2f));
        if (d > radius && !tip) {
            return Paint{};
        }
        const float highlight = softDot(x, y, -radius * 0.35f, cy + radius * 0.35f, radius * 0.45f);
        return paint(colour, 0.85f + 0.5f * highlight, 1.0f);
    };
}

Shader ember(bool diamond) {
    return [=](float x, float y) {
        const float core =
            diamond ? smooth(1.0f - (std::fabs(x) + std::fabs(y)) / 0.7f) : softDot(x, y, 0.0f, 0.0f, 0.8f);
        const Rgb colour{1.0f, 0.55f + 0.4f * core, 0.15f + 0.4f * core * core};
        return paint(colour, 1.0f, std::min(1.0f, core * 1.6f));
    };
}

Shader glow() {
    return [](float x, float y) { return paint(rgb(255, 255, 255), 1.0f, 0.7f * softDot(x, y, 0.0f, 0.0f, 1.0f)); };
}

// A wind streak: u across the ribbon, v along it.
Shader ribbon() {
    return [](float x, float y) {
        const float across = smooth(1.0f - std::fabs(x));
        const float along = std::sqrt(std::max(0.0f, std::cos(y * PI * 0.5f)));
        return paint(rgb(255, 255, 255), 1.0f, 0.6f * across * along);
    };
}

struct Picture {
    std::string name;
    unsigned int size;
    Shader shader;
};

std::vector<Picture> pictures() {
    std::vector<Picture> list;
    const Rgb dirt = rgb(150, 96, 52), rock = rgb(122, 124, 150), mud = rgb(130, 90, 50);
    const Rgb murky = rgb(125, 150, 70), sludge = rgb(165, 70, 185), poison = rgb(120, 175, 60);
    for (unsigned int k = 1; k <= 17; ++k) {
        list.push_back({"DIG_" + std::to_string(k), 32, lump(dirt, k, 0.28f + 0.12f * hash(k, 0, 41), 0.35f)});
    }
    for (unsigned int k = 1; k <= 6; ++k) {
        list.push_back({"EXPLODE_FRAG_" + std::to_string(k), 32, chip(rock, 100 + k, 0.4f, 5 + k % 2, 1.0f)});
    }
    list.push_back({"Bubble_MURKY", 32, bubble(murky, 0.6f)});
    list.push_back({"Bubble_SLUDGE", 32, bubble(sludge, 0.6f)});
    list.push_back({"bubble_mud", 32, bubble(mud, 0.6f)});
    list.push_back({"poison_duck_0", 32, bubble(poison, 0.55f)});
    list.push_back({"poison_duck_1", 32, bubble(poison, 0.38f)});
    for (unsigned int k = 1; k <= 3; ++k) {
        list.push_back({"STEAM_" + std::to_string(k), 64, puff(rgb(235, 238, 245), 200 + k, 0.7f)});
    }
    list.push_back({"STEAM_MURKY", 64, puff(rgb(165, 180, 135), 210, 0.75f)});
    list.push_back({"magic_puff", 64, puff(rgb(232, 218, 255), 220, 0.8f)});
    list.push_back({"SPRAY_MURKY", 32, spray(murky, 230)});
    // Also the water ducks' rings, the switch sparks and the spouts' sprays: a pale drop.
    list.push_back({"SPRAY_SLUDGE", 32, spray(rgb(205, 220, 240), 231)});
    list.push_back({"EXIT", 32, splash()});
    list.push_back({"EXPLODE_BLAST", 64, blast()});
    list.push_back({"Pulse_Pulse", 64, pulse()});
    const struct {
        const char* fluid;
        Rgb colour;
    } converters[] = {{"rodur", rgb(60, 130, 230)},
                      {"poison", poison},
                      {"ooze", rgb(170, 60, 190)},
                      {"steam", rgb(215, 220, 230)},
                      {"mud", mud}};
    for (const auto& converter : converters) {
        for (int frame = 0; frame < 2; ++frame) {
            list.push_back({std::string("converter_") + converter.fluid + "_" + std::to_string(frame), 32,
                            drop(converter.colour, frame == 1)});
        }
    }
    list.push_back({"ember_0", 16, ember(false)});
    list.push_back({"ember_1", 16, ember(true)});
    for (unsigned int k = 0; k < 3; ++k) {
        list.push_back({"frost_" + std::to_string(k), 32, chip(rgb(205, 232, 255), 300 + k, 0.45f, 6, 0.85f)});
    }
    list.push_back({"frost_glow", 64, glow()});
    list.push_back({"frost_snowflake", 32, snowflake()});
    list.push_back({"frost_sparkle", 32, sparkle()});
    list.push_back({"gift_particle_red_01", 32, chip(rgb(220, 45, 55), 400, 0.45f, 4, 1.0f)});
    list.push_back({"gift_particle_red_02", 32, chip(rgb(220, 45, 55), 401, 0.4f, 5, 1.0f)});
    list.push_back({"magic_star_green", 32, star(rgb(90, 230, 110), 5, 0.85f, 0.38f, 0.3f)});
    list.push_back({"magic_star_yellow", 32, star(rgb(255, 220, 60), 5, 0.85f, 0.38f, 0.3f)});
    // The coal's colour ramp multiplies these, so they are pale.
    for (unsigned int k = 0; k < 5; ++k) {
        list.push_back({"coal_" + std::to_string(k), 32, lump(rgb(200, 196, 190), 500 + k, 0.7f, 0.2f)});
    }
    list.push_back({"particle_wind_ribbon_4", 32, ribbon()});
    return list;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Textures/";
    bool ok = true;
    for (const Picture& picture : pictures()) {
        ok = writePicture(folder + picture.name + ".png", picture.size, picture.shader) && ok;
    }
    return ok ? 0 : 1;
}
