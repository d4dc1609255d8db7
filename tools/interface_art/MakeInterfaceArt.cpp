// Writes the placeholder pictures that the screens' widget layouts name into
// <content>/Textures/UI, drawn from code: the play screen's buttons, camera slider, title card,
// banner, duck slots, collectible and challenge pictures (with the tinted sets of the Bartle
// and mystery storylines), the pause overlay's veil, panels and buttons, and the game
// transition's backdrop. Straight (not premultiplied) alpha, clear around each shape.
// Also, into <content>/Textures, the pictures the play screen loads by name: the HUD duck
// icons of each duck kind (empty, filled, lost), the end caps above and below a level (the
// ".jpg" ones as baseline JPEG), the teleporting duck's glow and burst, and the dig hint's
// hand and backing.
// Usage: make_interface_art <content folder>

#include "ContentTools/JpegFile.h"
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

ContentTools::RgbaImage renderPicture(unsigned int width, unsigned int height, const Shader& shader) {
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
    return image;
}

// A ".jpg" path is written as baseline JPEG (its shader must be opaque), any other as PNG.
bool writePicture(const std::string& path, unsigned int width, unsigned int height, const Shader& shader) {
    const ContentTools::RgbaImage image = renderPicture(width, height, shader);
    const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    return jpeg ? ContentTools::writeJpeg(path, image) : ContentTools::writePng(path, image);
}

// An opaque band shading from one colour at the bottom to another at the top, with a lighter
// line along its top edge.
Shader band(const Rgb& bottom, const Rgb& top) {
    return [=](float, float y, float, float hy) {
        const float t = y / hy * 0.5f + 0.5f;
        const Rgb colour = t > 0.92f ? shade(top, 1.25f) : mix(bottom, top, t);
        return Paint{colour, 1.0f};
    };
}

// Clear at the top, the colour at the bottom.
Shader fade(const Rgb& colour) {
    return [=](float, float y, float, float hy) { return Paint{colour, smooth(0.5f - 0.5f * y / hy)}; };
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

// Names with their extension, in <content>/Textures.
std::vector<Picture> playScreenPictures() {
    const Rgb skull = rgb(70, 70, 80), earth = rgb(90, 60, 40);
    std::vector<Picture> list;
    const struct {
        const char* empty;
        const char* filled;
        Rgb colour;
    } ducks[] = {
        {"ducky_steam_empty_hud", "ducky_steam_filled", rgb(215, 220, 230)},
        {"ducky_duck_empty_hud", "ducky_duck_filled", rgb(250, 210, 60)},
        {"ducky_bartle_empty_hud", "ducky_bartle_filled", rgb(200, 110, 50)},
        {"ducky_mega_hud_empty", "ducky_mega_hud_filled", rgb(240, 160, 40)},
        {"ducky_baby_hud_empty", "ducky_baby_hud_filled", rgb(255, 235, 140)},
        {"ducky_teleport_hud_empty", "ducky_teleport_hud_filled", rgb(120, 200, 240)},
    };
    for (const auto& duck : ducks) {
        list.push_back({std::string(duck.empty) + ".png", 64, 64, ring(duck.colour, 0.2f)});
        list.push_back({std::string(duck.filled) + ".png", 64, 64, roundButton(duck.colour, Glyph::NONE, false)});
    }
    list.push_back({"hud_skull.png", 64, 64, roundButton(skull, Glyph::NONE, false)});
    list.push_back({"ducky_hud_skull.png", 64, 64, roundButton(skull, Glyph::NONE, false)});
    list.push_back({"Endcap-01.jpg", 1024, 256, band(shade(earth, 0.5f), earth)});
    list.push_back({"level_end_cap.jpg", 512, 64, band(shade(earth, 0.7f), shade(earth, 1.3f))});
    list.push_back({"level_endcap_gradient.png", 512, 128, fade(shade(earth, 0.5f))});
    list.push_back({"ducky_teleport_glow.png", 128, 128, ring(rgb(150, 220, 255), 0.4f)});
    list.push_back({"ducky_teleport_burst.png", 128, 128, star(rgb(200, 240, 255))});
    list.push_back({"tobble_hand.png", 96, 96, roundButton(rgb(240, 200, 170), Glyph::NONE, false)});
    list.push_back({"transparent_black.png", 8, 8, flat(rgb(0, 0, 0), 0.6f)});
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
    for (const Picture& picture : playScreenPictures()) {
        ok = writePicture(textures + picture.name, picture.width, picture.height, picture.shader) && ok;
    }
    return ok ? 0 : 1;
}
