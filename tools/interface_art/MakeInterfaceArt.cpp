// Writes the placeholder pictures that the screens' widget layouts name into
// <content>/Textures/UI, drawn from code: the play screen's buttons, camera slider, title card,
// banner, duck slots, collectible and challenge pictures (with the tinted sets of the Bartle
// and mystery storylines), the pause overlay's veil, panels and buttons, and the game
// transition's backdrop; and into <content>/Textures the level select's level buttons, calendar
// wrappings, bubbles, confetti and starburst, which its code names. Straight (not
// premultiplied) alpha, clear around each shape.
// Usage: make_interface_art <content folder>

#include "ContentTools/PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const float PI = 3.14159265f;

struct Rgb {
    float r, g, b;
};

struct Paint {
    Rgb colour;
    float alpha;
};

Rgb rgb(int r, int g, int b) { return Rgb{r / 255.0f, g / 255.0f, b / 255.0f}; }

Rgb shade(const Rgb& c, float f) { return Rgb{c.r * f, c.g * f, c.b * f}; }

Rgb mix(const Rgb& a, const Rgb& b, float t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Paint `top` over `bottom`.
Paint over(const Paint& top, const Paint& bottom) {
    const float alpha = top.alpha + bottom.alpha * (1.0f - top.alpha);
    if (alpha <= 0.0f) {
        return Paint{Rgb{0, 0, 0}, 0.0f};
    }
    const float keep = bottom.alpha * (1.0f - top.alpha);
    return Paint{Rgb{(top.colour.r * top.alpha + bottom.colour.r * keep) / alpha,
                     (top.colour.g * top.alpha + bottom.colour.g * keep) / alpha,
                     (top.colour.b * top.alpha + bottom.colour.b * keep) / alpha},
                 alpha};
}

// Sample point in pixels from the picture's centre, y up; the picture's half width and height.
using Shader = std::function<Paint(float x, float y, float halfWidth, float halfHeight)>;

// Signed distance to a rounded rectangle of half size (hx, hy) and corner radius r.
float roundedBox(float x, float y, float hx, float hy, float r) {
    const float qx = std::fabs(x) - hx + r;
    const float qy = std::fabs(y) - hy + r;
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// A rounded panel with a darker rim, lit from the top.
Paint panelAt(float x, float y, float hx, float hy, const Rgb& colour, float radius, float rim, float alpha) {
    const float inset = 2.0f;
    const float d = roundedBox(x, y, hx - inset, hy - inset, radius);
    if (d > 0.0f) {
        return Paint{colour, 0.0f};
    }
    const float light = 0.85f + 0.3f * (y / hy * 0.5f + 0.5f);
    const Rgb body = d > -rim ? shade(colour, 0.55f) : shade(colour, light);
    return Paint{body, alpha};
}

Shader panel(const Rgb& colour, float radiusFraction, float alpha) {
    return [=](float x, float y, float hx, float hy) {
        const float radius = std::min(hx, hy) * radiusFraction;
        return panelAt(x, y, hx, hy, colour, radius, std::max(3.0f, std::min(hx, hy) * 0.08f), alpha);
    };
}

// The symbols drawn on buttons, in a frame where the button's inner radius is 1.
enum class Glyph { NONE, PAUSE, RESTART, SOUND, MUSIC };

bool glyphCovers(Glyph glyph, float u, float v) {
    switch (glyph) {
        case Glyph::PAUSE:
            return std::fabs(v) < 0.45f && std::fabs(std::fabs(u) - 0.22f) < 0.1f;
        case Glyph::RESTART: {
            const float d = std::sqrt(u * u + v * v);
            const float angle = std::atan2(v, u);
            const bool ring = std::fabs(d - 0.4f) < 0.09f && angle > -PI * 0.75f;
            // A diamond head where the ring opens.
            const bool head = std::fabs(u + 0.283f) + std::fabs(v + 0.283f) < 0.2f;
            return ring || head;
        }
        case Glyph::SOUND:
            return (u > -0.45f && u < -0.15f && std::fabs(v) < 0.15f) ||
                   (u >= -0.15f && u < 0.1f && std::fabs(v) < 0.15f + (u + 0.15f) * 1.2f) ||
                   (u > 0.2f && std::fabs(std::sqrt(u * u + v * v) - 0.4f) < 0.06f && std::fabs(v) < u);
        case Glyph::MUSIC:
            return (std::fabs(u - 0.12f) < 0.05f && v > -0.3f && v < 0.45f) ||
                   (std::sqrt((u + 0.02f) * (u + 0.02f) + (v + 0.33f) * (v + 0.33f) * 2.0f) < 0.16f) ||
                   (u > 0.12f && u < 0.38f && v > 0.3f - (u - 0.12f) * 0.6f && v < 0.45f - (u - 0.12f) * 0.6f);
        case Glyph::NONE:
            return false;
    }
    return false;
}

// A round button: a disc with a rim and a white symbol; the lit one glows brighter.
Shader roundButton(const Rgb& colour, Glyph glyph, bool lit) {
    return [=](float x, float y, float hx, float hy) {
        const float radius = std::min(hx, hy) - 2.0f;
        const float d = std::sqrt(x * x + y * y);
        if (d > radius) {
            return Paint{colour, 0.0f};
        }
        const Rgb face = lit ? mix(colour, rgb(255, 255, 255), 0.35f) : colour;
        if (d > radius * 0.86f) {
            return Paint{shade(face, 0.55f), 1.0f};
        }
        if (glyphCovers(glyph, x / (radius * 0.86f), y / (radius * 0.86f))) {
            return Paint{rgb(255, 255, 255), 1.0f};
        }
        return Paint{shade(face, 0.85f + 0.3f * (y / radius * 0.5f + 0.5f)), 1.0f};
    };
}

// A ring with a faint fill: an empty slot.
Shader ring(const Rgb& colour, float fill) {
    return [=](float x, float y, float hx, float hy) {
        const float radius = std::min(hx, hy) - 2.0f;
        const float d = std::sqrt(x * x + y * y);
        const float width = radius * 0.14f;
        const float edge = smooth(1.0f - std::fabs(d - radius + width) / width);
        return Paint{colour, std::max(edge, d < radius ? fill : 0.0f)};
    };
}

// A five-pointed star over a soft glow.
Shader star(const Rgb& colour) {
    return [=](float x, float y, float hx, float hy) {
        const float radius = std::min(hx, hy) - 2.0f;
        const float d = std::sqrt(x * x + y * y) / radius;
        const float step = 2.0f * PI / 5.0f;
        const float a = std::fmod(std::atan2(y, x) - PI * 0.5f + 4.0f * PI, step) / step;
        const float edge = 0.45f + 0.5f * std::fabs(a - 0.5f) * 2.0f;
        if (d <= edge) {
            return Paint{shade(colour, 0.9f + 0.2f * y / radius), 1.0f};
        }
        return Paint{colour, 0.35f * smooth(1.0f - d)};
    };
}

// The slider's track: a narrow upright bar with notches.
Shader track(const Rgb& colour) {
    return [=](float x, float y, float hx, float hy) {
        const float halfWidth = hx * 0.35f;
        Paint bar = panelAt(x, y, halfWidth + 2.0f, hy, colour, halfWidth, 3.0f, 0.9f);
        const float notch = std::fmod(std::fabs(y) + hy * 0.1f, hy * 0.2f);
        if (bar.alpha > 0.0f && std::fabs(x) < halfWidth * 0.4f && notch < 2.0f) {
            bar.colour = shade(colour, 0.5f);
        }
        return bar;
    };
}

Shader flat(const Rgb& colour, float alpha) {
    return [=](float, float, float, float) { return Paint{colour, alpha}; };
}

// A dusky vertical gradient with a few soft bubbles, behind the game transition.
Shader backdrop() {
    return [](float x, float y, float hx, float hy) {
        const float t = y / hy * 0.5f + 0.5f;
        Paint paint{mix(rgb(20, 40, 70), rgb(60, 120, 170), t), 1.0f};
        const float bubbles[][3] = {{-0.6f, -0.3f, 0.12f}, {0.1f, 0.4f, 0.08f}, {0.55f, -0.1f, 0.15f}};
        for (const auto& b : bubbles) {
            const float d = std::hypot(x / hx - b[0], (y / hy - b[1]) * hy / hx) / b[2];
            const float edge = smooth(1.0f - std::fabs(d - 0.85f) / 0.15f);
            paint = over(Paint{rgb(200, 230, 255), 0.5f * edge}, paint);
        }
        return paint;
    };
}

// A level button of the level select: a panel with one gold dot per duck won along its top.
Shader levelIcon(const Rgb& colour, int ducks) {
    const Shader face = panel(colour, 0.25f, 1.0f);
    return [=](float x, float y, float hx, float hy) {
        for (int duck = 0; duck < ducks; ++duck) {
            const float cx = (static_cast<float>(duck) - 1.0f) * hx * 0.45f;
            if (std::hypot(x - cx, y - hy * 0.62f) < hx * 0.16f) {
                return Paint{rgb(250, 210, 60), 1.0f};
            }
        }
        return face(x, y, hx, hy);
    };
}

bool writePicture(const std::string& path, unsigned int width, unsigned int height, const Shader& shader) {
    const unsigned int samples = 4;
    const float hx = width * 0.5f, hy = height * 0.5f;
    ContentTools::RgbaImage image(width, height);
    for (unsigned int py = 0; py < height; ++py) {
        for (unsigned int px = 0; px < width; ++px) {
            float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
            for (unsigned int sy = 0; sy < samples; ++sy) {
                for (unsigned int sx = 0; sx < samples; ++sx) {
                    const float x = px + (sx + 0.5f) / samples - hx;
                    const float y = hy - (py + (sy + 0.5f) / samples);
                    const Paint p = shader(x, y, hx, hy);
                    r += std::clamp(p.colour.r, 0.0f, 1.0f) * p.alpha;
                    g += std::clamp(p.colour.g, 0.0f, 1.0f) * p.alpha;
                    b += std::clamp(p.colour.b, 0.0f, 1.0f) * p.alpha;
                    a += p.alpha;
                }
            }
            const auto byte = [](float v) {
                return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            // Back to straight alpha: the colour of the covered part.
            const float cover = a > 0.0f ? 1.0f / a : 0.0f;
            image.set(px, py, byte(r * cover), byte(g * cover), byte(b * cover), byte(a / (samples * samples)));
        }
    }
    return ContentTools::writePng(path, image);
}

struct Picture {
    std::string name;
    unsigned int width;
    unsigned int height;
    Shader shader;
};

std::vector<Picture> pictures() {
    const Rgb tobble = rgb(60, 140, 210), bartle = rgb(200, 110, 50), mystery = rgb(120, 70, 170);
    const Rgb gold = rgb(240, 200, 70), parchment = rgb(235, 220, 180);
    std::vector<Picture> list;
    const struct {
        const char* suffix;
        Rgb colour;
    } sets[] = {{"", tobble}, {"_bartle", bartle}, {"_mystery", mystery}};
    for (const auto& set : sets) {
        const std::string s = set.suffix;
        list.push_back({"hud_pause" + s, 96, 96, roundButton(set.colour, Glyph::PAUSE, false)});
        list.push_back({"hud_restart" + s, 96, 96, roundButton(set.colour, Glyph::RESTART, false)});
        list.push_back({"hud_title_card" + s, 256, 64, panel(set.colour, 0.5f, 0.85f)});
        list.push_back({"hud_banner" + s, 128, 48, panel(shade(set.colour, 0.7f), 0.5f, 0.8f)});
        list.push_back({"menu_panel" + s, 256, 144, panel(shade(set.colour, 0.8f), 0.2f, 0.95f)});
    }
    list.push_back({"hud_pause_hilight", 96, 96, roundButton(tobble, Glyph::PAUSE, true)});
    list.push_back({"hud_restart_hilight", 96, 96, roundButton(tobble, Glyph::RESTART, true)});
    list.push_back({"hud_slider_track", 32, 256, track(rgb(180, 200, 220))});
    list.push_back({"hud_slider_handle", 64, 64, roundButton(rgb(230, 235, 245), Glyph::NONE, false)});
    list.push_back({"hud_duck_slot", 64, 64, ring(rgb(255, 255, 255), 0.2f)});
    list.push_back({"hud_collectible", 64, 64, star(gold)});
    list.push_back({"hud_collectible_slot", 64, 64, ring(gold, 0.15f)});
    list.push_back({"hud_promotion", 256, 48, panel(gold, 0.5f, 0.9f)});
    list.push_back({"hud_challenge_button", 128, 48, panel(rgb(80, 170, 90), 0.5f, 1.0f)});
    list.push_back({"hud_challenge_panel", 256, 96, panel(parchment, 0.15f, 0.95f)});
    list.push_back({"overlay_dim", 8, 8, flat(rgb(0, 0, 0), 0.6f)});
    list.push_back({"menu_button", 128, 80, panel(rgb(70, 160, 220), 0.3f, 1.0f)});
    list.push_back({"menu_button_hilight", 128, 80, panel(rgb(130, 200, 245), 0.3f, 1.0f)});
    list.push_back({"menu_sound", 80, 80, roundButton(rgb(70, 160, 220), Glyph::SOUND, false)});
    list.push_back({"menu_music", 80, 80, roundButton(rgb(70, 160, 220), Glyph::MUSIC, false)});
    list.push_back({"transition_bg", 256, 144, backdrop()});
    return list;
}

// The pictures that the level select names in its code, beside the layouts' own in Textures/.
std::vector<Picture> levelSelectPictures() {
    const Rgb tobble = rgb(60, 140, 210), bartle = rgb(200, 110, 50), mystery = rgb(120, 70, 170);
    std::vector<Picture> list;
    const char* const bartleIcons[4] = {"Bartle_Level_Icon_0_Ducks", "Bartle_Level_Icon_1_Duck",
                                        "Bartle_Level_Icon_2_Ducks", "Bartle_Level_Icon_3_Ducks"};
    for (int ducks = 0; ducks < 4; ++ducks) {
        list.push_back({"level_icon_" + std::to_string(ducks), 128, 128, levelIcon(tobble, ducks)});
        list.push_back({bartleIcons[ducks], 128, 128, levelIcon(bartle, ducks)});
    }
    for (int ducks = 0; ducks < 2; ++ducks) {
        list.push_back({"MD_level_icon_" + std::to_string(ducks), 128, 128, levelIcon(mystery, ducks)});
    }
    const Rgb wrapping[3] = {rgb(220, 70, 90), rgb(80, 170, 90), rgb(150, 90, 200)};
    for (int gift = 0; gift < 3; ++gift) {
        list.push_back({"calendar_0" + std::to_string(gift + 1) + "_0", 128, 160, panel(wrapping[gift], 0.15f, 1.0f)});
    }
    list.push_back({"Bubble_0", 32, 32, ring(rgb(220, 240, 255), 0.15f)});
    list.push_back({"Bubble_1", 32, 32, ring(rgb(190, 225, 255), 0.3f)});
    list.push_back({"particles_poison_bubble", 32, 32, ring(rgb(150, 230, 90), 0.3f)});
    list.push_back({"particles_poison_outline", 32, 32, ring(rgb(120, 200, 70), 0.0f)});
    list.push_back({"gift_particle_yellow_01", 16, 16, flat(rgb(250, 220, 60), 1.0f)});
    list.push_back({"gift_particle_yellow_02", 16, 16, star(rgb(250, 220, 60))});
    list.push_back({"gift_particle_purple_01", 16, 16, flat(rgb(170, 90, 220), 1.0f)});
    list.push_back({"gift_particle_purple_02", 16, 16, star(rgb(170, 90, 220))});
    list.push_back({"Object_Starburst_White", 64, 64, star(rgb(255, 255, 255))});
    // The lost-levels pack's three gift pictures.
    for (int gift = 0; gift < 3; ++gift) {
        list.push_back({"KDR_LL_GIFT_" + std::to_string(gift) + "_LP_LOST_ONE", 96, 96, star(wrapping[gift])});
    }
    // The first storyline's packs light their background through a multiplying overlay.
    list.push_back({"tile_magenta_lighting", 64, 64, flat(rgb(235, 225, 245), 1.0f)});
    return list;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Textures/UI/";
    bool ok = true;
    for (const Picture& picture : pictures()) {
        ok = writePicture(folder + picture.name + ".png", picture.width, picture.height, picture.shader) && ok;
    }
    const std::string textures = std::string(argv[1]) + "/Textures/";
    for (const Picture& picture : levelSelectPictures()) {
        ok = writePicture(textures + picture.name + ".png", picture.width, picture.height, picture.shader) && ok;
    }
    return ok ? 0 : 1;
}
