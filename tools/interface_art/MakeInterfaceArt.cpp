// Writes the placeholder pictures that the screens' widget layouts name into
// <content>/Textures/UI, drawn from code: the play screen's buttons, camera slider, title card,
// banner, duck slots, collectible and challenge pictures (with the tinted sets of the Bartle
// and mystery storylines), the pause overlay's veil, panels and buttons, and the game
// transition's backdrop; the main menu's scene, its loading pictures and particles, and the
// icon glyphs that the game fonts draw inline; and into <content>/Textures the level select's
// level buttons, calendar wrappings, bubbles, confetti and starburst, which its code names.
// Straight (not premultiplied) alpha, clear around each shape.
// Also, into <content>/Textures, the pictures the play screen loads by name: the HUD duck
// icons of each duck kind (empty, filled, lost), the end caps above and below a level (the
// ".jpg" ones as baseline JPEG), the teleporting duck's glow and burst, and the dig hint's
// hand and backing.
// Then, when a picture list is given, the pictures it names (the screens' pictures that their
// code or the database names: items, foods, achievements, the hub's rows, the atlases' own
// pictures), each drawn as one of the shapes below in one colour.
// Usage: make_interface_art <content folder> [<picture list>]

#include "ContentTools/JpegFile.h"
#include "ContentTools/PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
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
enum class Glyph { NONE, PAUSE, RESTART, SOUND, MUSIC, BACK, GEM, TROPHY, FLAG, APPLE };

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
        case Glyph::BACK:
            return (u > -0.45f && u < -0.05f && std::fabs(v) < u + 0.45f) ||
                   (u >= -0.05f && u < 0.4f && std::fabs(v) < 0.13f);
        case Glyph::GEM:
            return std::fabs(u) + std::fabs(v) < 0.45f;
        case Glyph::TROPHY:
            return (v > 0.0f && v < 0.42f && std::fabs(u) < 0.16f + 0.2f * v / 0.42f) ||
                   (std::fabs(u) < 0.06f && v > -0.25f && v <= 0.0f) ||
                   (std::fabs(u) < 0.24f && v > -0.4f && v <= -0.25f);
        case Glyph::FLAG:
            return (std::fabs(u + 0.25f) < 0.05f && std::fabs(v) < 0.45f) ||
                   (u > -0.2f && u < 0.32f && v > 0.05f && v < 0.45f);
        case Glyph::APPLE:
            return std::sqrt(u * u + (v + 0.08f) * (v + 0.08f)) < 0.33f ||
                   (std::fabs(u - 0.04f) < 0.04f && v > 0.2f && v < 0.45f);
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

// A symbol alone, white on clear, in the frame where the picture's inner radius is 1.
Shader symbol(const Rgb& colour, Glyph glyph) {
    return [=](float x, float y, float hx, float hy) {
        const float radius = std::min(hx, hy);
        return Paint{colour, glyphCovers(glyph, x / radius, y / radius) ? 1.0f : 0.0f};
    };
}

// A coin with a darker rim and a bar across: the currency icons.
Shader coin(const Rgb& colour) {
    return [=](float x, float y, float hx, float hy) {
        const float radius = std::min(hx, hy) - 1.0f;
        const float d = std::sqrt(x * x + y * y);
        if (d > radius) {
            return Paint{colour, 0.0f};
        }
        const bool mark = std::fabs(x) < radius * 0.12f || (d > radius * 0.78f);
        return Paint{mark ? shade(colour, 0.6f) : colour, 1.0f};
    };
}

// A round body, a head and a beak, facing right: the duck icons and buttons.
Shader duck(const Rgb& colour) {
    return [=](float x, float y, float hx, float hy) {
        const float u = x / hx, v = y / hy;
        const bool body = (u + 0.1f) * (u + 0.1f) / 0.5f + (v + 0.35f) * (v + 0.35f) / 0.25f < 1.0f;
        const bool head = (u - 0.35f) * (u - 0.35f) + (v - 0.3f) * (v - 0.3f) < 0.1f;
        const bool beak = u > 0.55f && u < 0.9f && std::fabs(v - 0.25f) < 0.1f;
        const bool eye = (u - 0.42f) * (u - 0.42f) + (v - 0.38f) * (v - 0.38f) < 0.004f;
        if (eye) {
            return Paint{rgb(20, 20, 20), 1.0f};
        }
        if (beak) {
            return Paint{rgb(245, 140, 40), 1.0f};
        }
        return Paint{shade(colour, 0.9f + 0.2f * v), body || head ? 1.0f : 0.0f};
    };
}

// A toothed wheel with a hole.
Shader gear(const Rgb& colour) {
    return [=](float x, float y, float hx, float hy) {
        const float radius = std::min(hx, hy) - 1.0f;
        const float d = std::sqrt(x * x + y * y) / radius;
        const float tooth = std::cos(std::atan2(y, x) * 8.0f) > 0.2f ? 1.0f : 0.78f;
        return Paint{colour, d < tooth && d > 0.3f ? 1.0f : 0.0f};
    };
}

// A disc crossed by a meridian and parallels.
Shader globe(const Rgb& colour) {
    return [=](float x, float y, float hx, float hy) {
        const float radius = std::min(hx, hy) - 1.0f;
        const float d = std::sqrt(x * x + y * y);
        if (d > radius) {
            return Paint{colour, 0.0f};
        }
        const float line = radius * 0.07f;
        const bool grid = std::fabs(x) < line || std::fabs(y) < line || std::fabs(std::fabs(y) - radius * 0.5f) < line ||
                          std::fabs(d - radius) < line * 1.5f;
        return Paint{grid ? rgb(255, 255, 255) : colour, 1.0f};
    };
}

// A drop, round at the bottom and pointed at the top.
Shader drop(const Rgb& colour) {
    return [=](float x, float y, float hx, float hy) {
        const float u = x / hx, v = y / hy;
        const bool round = u * u + (v + 0.3f) * (v + 0.3f) < 0.45f;
        const bool point = v > -0.3f && v < 0.95f && std::fabs(u) < 0.67f * (0.95f - v) / 1.25f;
        return Paint{shade(colour, 0.85f + 0.3f * (1.0f - v) * 0.5f), round || point ? 0.95f : 0.0f};
    };
}

// Upright stripes of two colours with soft folds: the curtain cloth, tiled across.
Shader stripes(const Rgb& a, const Rgb& b) {
    return [=](float x, float, float hx, float) {
        const float t = x / hx * 0.5f + 0.5f;
        const float fold = 0.8f + 0.2f * std::cos(t * 2.0f * PI);
        return Paint{shade(t < 0.5f ? a : b, fold), 1.0f};
    };
}

// A speaker box with a round grille and a dial.
Shader radio(const Rgb& colour) {
    return [=](float x, float y, float hx, float hy) {
        Paint box = panelAt(x, y, hx, hy * 0.8f, colour, std::min(hx, hy) * 0.2f, 4.0f, 1.0f);
        if (box.alpha > 0.0f) {
            const float gx = x + hx * 0.35f, r = hy * 0.45f;
            if (gx * gx + y * y < r * r) {
                box.colour = std::fmod(std::fabs(gx) + std::fabs(y), 8.0f) < 3.0f ? shade(colour, 0.4f) : shade(colour, 0.7f);
            } else if ((x - hx * 0.5f) * (x - hx * 0.5f) + y * y < r * r * 0.3f) {
                box.colour = rgb(240, 230, 200);
            }
        }
        return box;
    };
}

// A shower head on its pipe, spraying from the bottom.
Shader showerHead(const Rgb& colour) {
    return [=](float x, float y, float hx, float hy) {
        const float u = x / hx, v = y / hy;
        const bool pipe = std::fabs(u) < 0.08f && v > 0.1f;
        const bool head = v <= 0.1f && v > -0.4f && std::fabs(u) < 0.25f + (0.1f - v) * 0.9f;
        const bool hole = head && v < -0.3f && std::fmod(std::fabs(u) * 10.0f, 2.0f) < 0.6f;
        if (hole) {
            return Paint{rgb(40, 60, 80), 1.0f};
        }
        return Paint{shade(colour, 0.8f + 0.3f * (u * 0.5f + 0.5f)), pipe || head ? 1.0f : 0.0f};
    };
}

// A tiled bathroom wall above a floor.
Shader bathroom() {
    return [](float x, float y, float hx, float hy) {
        if (y < -hy * 0.55f) {
            return Paint{mix(rgb(120, 90, 70), rgb(150, 115, 90), (y + hy) / (hy * 0.45f)), 1.0f};
        }
        const float tile = hy * 0.16f;
        const bool grout = std::fmod(x + hx, tile) < 2.0f || std::fmod(y + hy, tile) < 2.0f;
        return Paint{grout ? rgb(200, 215, 225) : mix(rgb(150, 200, 225), rgb(190, 225, 240), y / hy * 0.5f + 0.5f), 1.0f};
    };
}

// A rounded bar: the loading bar's track, or its fill.
Shader bar(const Rgb& colour, float alpha) {
    return [=](float x, float y, float hx, float hy) { return panelAt(x, y, hx, hy, colour, hy, 3.0f, alpha); };
}

// A rounded panel with a symbol: the title and the publisher's logo.
Shader badge(const Rgb& colour, Glyph glyph) {
    return [=](float x, float y, float hx, float hy) {
        Paint paint = panelAt(x, y, hx, hy, colour, std::min(hx, hy) * 0.4f, 5.0f, 1.0f);
        const float r = std::min(hx, hy) * 0.7f;
        if (paint.alpha > 0.0f && glyphCovers(glyph, (x + hx * 0.6f) / r, y / r)) {
            paint.colour = rgb(255, 255, 255);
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

// The results popup's portrait of the main character: the orange figure, head over body, on
// a panel (y up).
Shader portrait(const Rgb& colour) {
    const Shader face = panel(colour, 0.15f, 1.0f);
    const Rgb skin = rgb(240, 160, 80), outline = rgb(110, 60, 30);
    return [=](float x, float y, float hx, float hy) {
        const float u = x / hx, v = y / hy;
        const float head = std::hypot(u / 0.42f, (v - 0.35f) / 0.22f);
        const float body = std::hypot(u / 0.5f, (v + 0.3f) / 0.38f);
        const float d = std::min(head, body);
        if (d < 0.9f) {
            return Paint{skin, 1.0f};
        }
        if (d < 1.0f) {
            return Paint{outline, 1.0f};
        }
        return face(x, y, hx, hy);
    };
}

// A closed level's button: the face of a level icon, greyed, with a padlock on it (y up).
Shader lockedLevelIcon(const Rgb& colour) {
    const Shader face = panel(colour, 0.25f, 1.0f);
    const Rgb metal = rgb(70, 75, 85);
    return [=](float x, float y, float hx, float hy) {
        const float u = x / hx, v = y / hy;
        const bool body = std::fabs(u) < 0.32f && v > -0.45f && v < 0.05f;
        const float d = std::hypot(u, v - 0.05f);
        const bool shackle = v >= 0.05f && d > 0.15f && d < 0.26f;
        const bool keyhole = std::hypot(u, v + 0.14f) < 0.07f || (std::fabs(u) < 0.03f && v > -0.32f && v < -0.14f);
        if (body && !keyhole) {
            return Paint{metal, 1.0f};
        }
        if (shackle) {
            return Paint{shade(metal, 1.3f), 1.0f};
        }
        return face(x, y, hx, hy);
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

// Soft diagonal stripes that tile seamlessly: the information screens' scrolling backdrop.
Shader diagonalTile(const Rgb& light, const Rgb& dark) {
    return [=](float x, float y, float hx, float hy) {
        const float t = 0.5f + 0.5f * std::sin((x / hx + y / hy) * PI * 2.0f);
        return Paint{mix(dark, light, smooth(t)), 1.0f};
    };
}

// A wave-topped band whose right edge continues its left one, for the layers that scroll
// sideways along the bottom of the level select: a picture with ends would show them moving.
Shader seamlessBand(const Rgb& colour) {
    return [=](float x, float y, float hx, float hy) {
        const float across = (x + hx) / (2.0f * hx), down = (hy - y) / (2.0f * hy);
        const float crest = 0.3f + 0.12f * std::sin(across * PI * 4.0f);
        if (down < crest) {
            return Paint{colour, 0.0f};
        }
        const float lit = smooth(1.0f - (down - crest) / 0.2f);
        return Paint{mix(shade(colour, 0.75f), mix(colour, rgb(255, 255, 255), 0.25f), lit), 0.9f};
    };
}

// A lattice of diamond cells that tiles seamlessly.
Shader lattice(const Rgb& fill, const Rgb& edge) {
    return [=](float x, float y, float hx, float hy) {
        const float u = (x + hx) / (2.0f * hx) * 2.0f, v = (y + hy) / (2.0f * hy) * 2.0f;
        const float d = std::min({std::fabs(std::fmod(u + v, 1.0f) - 0.5f), std::fabs(std::fmod(u, 1.0f) - 0.5f),
                                  std::fabs(std::fmod(v, 1.0f) - 0.5f)});
        return Paint{d < 0.06f ? edge : fill, 1.0f};
    };
}

// Bricks in rows offset by half a brick, four rows and two bricks to a tile.
Shader bricks(const Rgb& brick, const Rgb& mortar) {
    return [=](float x, float y, float hx, float hy) {
        const float row = (y + hy) / (2.0f * hy) * 4.0f;
        const float column = (x + hx) / (2.0f * hx) * 2.0f + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
        const bool joint = std::fabs(row - std::round(row)) < 0.06f || std::fabs(column - std::round(column)) < 0.03f;
        return Paint{joint ? mortar : shade(brick, 0.9f + 0.2f * std::fmod(row, 1.0f)), 1.0f};
    };
}

// A bright pool of light in the middle that fades to black at the edges.
Shader spotlight(const Rgb& colour) {
    return [=](float x, float y, float hx, float hy) {
        const float d = std::hypot(x / hx, y / hy);
        return Paint{shade(colour, smooth(1.0f - d)), 1.0f};
    };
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
        list.push_back({"level_band" + s, 256, 64, seamlessBand(shade(set.colour, 0.8f))});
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
    list.push_back({"level_locked", 128, 128, lockedLevelIcon(rgb(130, 140, 150))});
    list.push_back({"popup_portrait", 120, 200, portrait(rgb(60, 140, 210))});
    list.push_back({"menu_sound", 80, 80, roundButton(rgb(70, 160, 220), Glyph::SOUND, false)});
    list.push_back({"menu_music", 80, 80, roundButton(rgb(70, 160, 220), Glyph::MUSIC, false)});
    list.push_back({"transition_bg", 256, 144, backdrop()});
    list.push_back({"world_star", 64, 64, star(gold)});
    list.push_back({"world_tile_frame", 128, 128, ring(tobble, 0.1f)});
    list.push_back({"world_tile_frame_bartle", 128, 128, ring(bartle, 0.1f)});
    list.push_back({"world_tile_frame_lost", 128, 128, ring(rgb(150, 150, 150), 0.1f)});
    list.push_back({"world_tile_frame_mystery", 128, 128, ring(mystery, 0.1f)});
    list.push_back({"world_back", 96, 96, roundButton(tobble, Glyph::BACK, false)});
    list.push_back({"world_back_hilight", 96, 96, roundButton(tobble, Glyph::BACK, true)});
    list.push_back({"world_collectibles", 96, 96, roundButton(gold, Glyph::GEM, false)});
    list.push_back({"world_achievements", 96, 96, roundButton(rgb(80, 170, 90), Glyph::TROPHY, false)});
    list.push_back({"world_challenges", 96, 96, roundButton(bartle, Glyph::FLAG, false)});
    list.push_back({"world_food", 96, 96, roundButton(rgb(220, 90, 90), Glyph::APPLE, false)});
    list.push_back({"dialogue_duckling", 128, 128, star(rgb(255, 220, 90))});
    list.push_back({"dialogue_mystery", 128, 128, star(mystery)});
    list.push_back({"dialogue_mega", 128, 128, star(gold)});
    list.push_back({"dialogue_glow", 128, 128, ring(rgb(255, 240, 170), 0.3f)});
    list.push_back({"dialogue_glow_mystery", 128, 128, ring(rgb(190, 140, 240), 0.3f)});
    list.push_back({"dialogue_glow_mega", 128, 128, ring(gold, 0.3f)});
    list.push_back({"info_tile", 128, 128, diagonalTile(rgb(80, 160, 215), rgb(50, 120, 185))});
    return list;
}

// Pictures that screens ask for by their own path below the content folder.
std::vector<Picture> screenPictures() {
    return {
        {"Textures/hexagon_tiles.jpg", 256, 128, lattice(rgb(40, 110, 160), rgb(20, 60, 100))},
        {"Textures/bartle_bricks_green.jpg", 256, 256, bricks(rgb(70, 140, 80), rgb(40, 60, 45))},
        {"Textures/Bartle_Loading_Bar.png", 256, 89, panel(rgb(230, 140, 60), 0.5f, 1.0f)},
        {"Textures/button.png", 256, 80, panel(rgb(70, 160, 220), 0.3f, 1.0f)},
        {"Textures/button_highlight.png", 256, 80, panel(rgb(130, 200, 245), 0.3f, 1.0f)},
        {"Textures/button_disabled.png", 256, 80, panel(rgb(120, 130, 140), 0.3f, 1.0f)},
        {"Textures/button_disabled_highlight.png", 256, 80, panel(rgb(160, 170, 180), 0.3f, 1.0f)},
        {"Textures/button_music_on.png", 96, 96, roundButton(rgb(70, 160, 220), Glyph::MUSIC, false)},
        {"Textures/button_music_off.png", 96, 96, roundButton(rgb(120, 130, 140), Glyph::MUSIC, false)},
        {"Textures/button_sfx_on.png", 96, 96, roundButton(rgb(70, 160, 220), Glyph::SOUND, false)},
        {"Textures/button_sfxoff.png", 96, 96, roundButton(rgb(120, 130, 140), Glyph::SOUND, false)},
        // World select: each pack's icon, and the lock over a closed pack.
        {"Textures/pack_icon_one.png", 128, 128, duck(rgb(250, 215, 60))},
        {"Textures/pack_icon_two.png", 128, 128, duck(rgb(120, 200, 90))},
        {"Textures/pack_icon_picks.png", 128, 128, star(rgb(255, 200, 60))},
        {"Textures/pack_icon_secret.png", 128, 128, star(rgb(200, 200, 220))},
        {"Textures/pack_icon_bartle_one.png", 128, 128, duck(rgb(230, 130, 50))},
        {"Textures/pack_icon_bartle_bonus.png", 128, 128, star(rgb(230, 130, 50))},
        {"Textures/pack_icon_lost_one.png", 128, 128, duck(rgb(150, 150, 150))},
        {"Textures/pack_icon_mystery.png", 128, 128, duck(rgb(150, 90, 200))},
        {"Textures/pack_icon_moon.png", 128, 128, star(rgb(200, 200, 230))},
        {"Textures/Lock_button_body.png", 96, 80, panel(rgb(150, 155, 165), 0.25f, 1.0f)},
        {"Textures/Lock_button_top.png", 96, 64, ring(rgb(150, 155, 165), 0.0f)},
        {"Textures/lock_gray_rodur.png", 64, 64, drop(rgb(120, 160, 200))},
        // The edit-mode level browser's entries show only their text.
        {"clear.png", 8, 8, flat(rgb(255, 255, 255), 0.0f)},
    };
}

// A soft round cloud, dense in the middle and clear at its rim.
Shader puff(const Rgb& colour, float alpha) {
    return [=](float x, float y, float hx, float hy) {
        const float d = std::hypot(x / hx, y / hy);
        return Paint{colour, alpha * smooth(1.0f - d)};
    };
}

// The results popup's pictures below Textures/: its spotlights, particles, curtains and the
// packs' backdrops and lighting.
std::vector<Picture> popupPictures() {
    const Rgb steam = rgb(235, 240, 245), dust = rgb(180, 150, 110), glow = rgb(250, 215, 120);
    std::vector<Picture> list = {
        {"bartle_spotlight.jpg", 256, 256, spotlight(rgb(255, 230, 180))},
        {"MD_result_spotlight.jpg", 256, 256, spotlight(rgb(230, 200, 255))},
        {"MD_stage_glow.png", 64, 64, puff(glow, 1.0f)},
        {"MD_stage_sparkle.png", 64, 64, star(glow)},
        {"shower_curtain_02.png", 256, 256, stripes(rgb(120, 200, 90), rgb(240, 250, 235))},
        {"shower_curtain_bonus.png", 256, 256, stripes(rgb(250, 215, 60), rgb(255, 250, 230))},
        {"pattern_magic_curtain.png", 256, 256, stripes(rgb(110, 60, 160), rgb(60, 30, 100))},
        {"tile_magenta.jpg", 256, 256, diagonalTile(rgb(230, 120, 200), rgb(190, 80, 160))},
        {"tile_bartle.jpg", 256, 256, bricks(rgb(200, 120, 60), rgb(90, 60, 40))},
        {"tile_lost.jpg", 256, 256, diagonalTile(rgb(170, 170, 170), rgb(130, 130, 130))},
        {"tile_mystery.jpg", 256, 256, lattice(rgb(110, 60, 160), rgb(60, 30, 100))},
        {"tile_lost_lighting.png", 256, 256, puff(rgb(255, 255, 255), 1.0f)},
        {"tile_mystery_lighting.png", 256, 256, puff(rgb(230, 200, 255), 1.0f)},
    };
    for (int k = 1; k <= 3; ++k) {
        list.push_back({"PARTICLE_BIG_STEAM_" + std::to_string(k) + ".png", 128, 128, puff(steam, 0.75f - 0.1f * k)});
    }
    for (int k = 1; k <= 7; ++k) {
        list.push_back({"particles_dust_cloud_" + std::to_string(k) + ".png", 64, 64, puff(dust, 0.5f + 0.05f * k)});
    }
    for (int k = 1; k <= 3; ++k) {
        for (const char* kind : {"A", "B"}) {
            list.push_back({std::string("particles_dust_pebble_") + kind + std::to_string(k) + ".png", 32, 32,
                            ring(shade(dust, 0.6f), 1.0f)});
        }
    }
    return list;
}

// The main menu's pictures, by path below the content folder.
std::vector<Picture> menuPictures() {
    const Rgb blue = rgb(70, 160, 220), yellow = rgb(250, 215, 60), white = rgb(255, 255, 255);
    const Rgb green = rgb(90, 180, 90), red = rgb(210, 80, 70);
    std::vector<Picture> list;
    list.push_back({"Textures/UI/menu_backdrop", 256, 144, bathroom()});
    list.push_back({"Textures/UI/menu_play", 256, 112, panel(green, 0.4f, 1.0f)});
    list.push_back({"Textures/UI/menu_play_hilight", 256, 112, panel(mix(green, white, 0.35f), 0.4f, 1.0f)});
    list.push_back({"Textures/UI/menu_round", 96, 96, roundButton(blue, Glyph::NONE, false)});
    list.push_back({"Textures/UI/menu_round_hilight", 96, 96, roundButton(blue, Glyph::NONE, true)});
    list.push_back({"Textures/UI/menu_social_1", 80, 80, roundButton(rgb(60, 90, 160), Glyph::NONE, false)});
    list.push_back({"Textures/UI/menu_social_2", 80, 80, roundButton(rgb(80, 180, 235), Glyph::NONE, false)});
    list.push_back({"Textures/UI/menu_back", 80, 80, roundButton(red, Glyph::RESTART, false)});
    list.push_back({"Textures/UI/menu_radio", 128, 96, radio(rgb(190, 90, 60))});
    list.push_back({"Textures/UI/menu_radio_stand", 128, 32, panel(rgb(120, 80, 50), 0.4f, 1.0f)});
    list.push_back({"Textures/UI/menu_shower", 128, 192, showerHead(rgb(200, 205, 215))});
    list.push_back({"Textures/UI/menu_duck", 64, 64, duck(yellow)});
    list.push_back({"Textures/UI/menu_wish", 96, 96, star(rgb(255, 170, 220))});
    list.push_back({"Textures/UI/menu_clear", 8, 8, flat(white, 0.0f)});
    list.push_back({"Textures/kdr_logo", 512, 192, badge(blue, Glyph::MUSIC)});
    list.push_back({"Textures/halvik_mobile", 256, 136, badge(rgb(230, 120, 40), Glyph::SOUND)});
    list.push_back({"Textures/shower_curtain_01", 64, 128, stripes(rgb(240, 240, 250), rgb(120, 190, 230))});
    list.push_back({"Textures/ui_progress_bar_bg", 256, 89, bar(rgb(40, 60, 90), 0.85f)});
    list.push_back({"Textures/ui_progress_bar_fg", 256, 89, bar(rgb(120, 210, 255), 1.0f)});
    list.push_back({"Textures/Music_Note-sized", 64, 64, symbol(rgb(40, 40, 60), Glyph::MUSIC)});
    list.push_back({"Textures/Music_Note_2-sized", 64, 64, symbol(rgb(60, 40, 110), Glyph::MUSIC)});
    list.push_back({"Textures/tear_0", 32, 48, drop(rgb(120, 200, 255))});
    for (int i = 0; i < 5; ++i) {
        list.push_back({"Textures/theme_snowflake_0" + std::to_string(i), 48, 48, star(mix(white, blue, i * 0.1f))});
    }
    return list;
}

// The pictures that the game fonts draw for their icon characters, at the sizes the fonts
// give them.
std::vector<Picture> iconPictures() {
    const Rgb yellow = rgb(250, 215, 60), orange = rgb(230, 130, 50), purple = rgb(150, 90, 200);
    const Rgb moon = rgb(200, 200, 230), gold = rgb(240, 200, 70), white = rgb(255, 255, 255);
    std::vector<Picture> list;
    const struct {
        const char* suffix;
        unsigned int height;
    } sizes[] = {{"-34", 34}, {"-22", 22}};
    for (const auto& size : sizes) {
        const std::string s = size.suffix;
        const unsigned int h = size.height;
        list.push_back({"Fonts/duck" + s, h + h / 6, h, duck(yellow)});
        list.push_back({"Fonts/bartle_duck" + s, h + h / 6, h, duck(orange)});
        list.push_back({"Fonts/mystery_duck" + s, h * 5 / 6, h, duck(purple)});
        list.push_back({"Fonts/currency_dollar" + s, h * 3 / 4, h * 4 / 5, coin(gold)});
        list.push_back({"Fonts/currency_euro" + s, h * 4 / 5, h * 4 / 5, coin(rgb(90, 140, 230))});
        list.push_back({"Fonts/currency_yen" + s, h * 4 / 5, h * 4 / 5, coin(rgb(220, 90, 90))});
        list.push_back({"Fonts/currency_pound" + s, h * 3 / 4, h * 4 / 5, coin(rgb(120, 190, 110))});
        list.push_back({"Fonts/collectible" + s, h * 3 / 4, h, star(gold)});
        list.push_back({"Fonts/food" + s, h * 5 / 6, h, drop(rgb(120, 200, 90))});
    }
    list.push_back({"Fonts/Ducks2_moonhound_34", 39, 34, duck(moon)});
    list.push_back({"Fonts/Ducks2_moonhound_22", 27, 22, duck(moon)});
    list.push_back({"Fonts/twitter_char_white", 50, 36, roundButton(rgb(80, 180, 235), Glyph::NONE, false)});
    list.push_back({"Fonts/twitter_char_white_outlined", 50, 36, ring(white, 0.3f)});
    list.push_back({"Fonts/twitter_char_white-22", 40, 29, roundButton(rgb(80, 180, 235), Glyph::NONE, false)});
    list.push_back({"Fonts/twitter_char_white_outlined-22", 40, 29, ring(white, 0.3f)});
    list.push_back({"Fonts/facebook_char", 36, 36, roundButton(rgb(60, 90, 160), Glyph::NONE, false)});
    list.push_back({"Fonts/facebook_char-22", 29, 29, roundButton(rgb(60, 90, 160), Glyph::NONE, false)});
    list.push_back({"Fonts/gear-34", 60, 60, gear(white)});
    list.push_back({"Fonts/more_halvik-34", 60, 60, roundButton(orange, Glyph::SOUND, false)});
    list.push_back({"Fonts/globe-34", 42, 42, globe(rgb(70, 150, 220))});
    list.push_back({"Fonts/circle-c", 29, 28, ring(white, 0.0f)});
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

// The level editor's link line (white, tinted per link), room target and toggle faces.
std::vector<Picture> editorPictures() {
    const Rgb white = rgb(255, 255, 255), grey = rgb(120, 120, 120), gold = rgb(250, 200, 60);
    const Rgb blue = rgb(70, 160, 220), silver = rgb(200, 210, 225);
    std::vector<Picture> list;
    list.push_back({"editor_line", 16, 4, flat(white, 1.0f)});
    list.push_back({"editor_target", 64, 64, ring(white, 0.2f)});
    list.push_back({"editor_snap_on", 96, 96, roundButton(blue, Glyph::NONE, true)});
    list.push_back({"editor_snap_off", 96, 96, roundButton(grey, Glyph::NONE, false)});
    list.push_back({"editor_ducksboth", 96, 96, duck(mix(gold, silver, 0.5f))});
    list.push_back({"editor_ducksnormal", 96, 96, duck(gold)});
    list.push_back({"editor_ducksplatinum", 96, 96, duck(silver)});
    list.push_back({"editor_ptypeboth", 96, 96, panel(mix(gold, silver, 0.5f), 0.3f, 1.0f)});
    list.push_back({"editor_ptypenormal", 96, 96, panel(gold, 0.3f, 1.0f)});
    list.push_back({"editor_ptypeplatinum", 96, 96, panel(silver, 0.3f, 1.0f)});
    // The object editor's rotation lock, and the palette's white faces of the cave pieces,
    // which the palette tints.
    list.push_back({"editor_rotationlock_on", 96, 96, roundButton(gold, Glyph::NONE, true)});
    list.push_back({"editor_rotationlock_off", 96, 96, roundButton(grey, Glyph::NONE, false)});
    for (const char* name : {"editor_cave_square", "editor_cave_slant_mid", "editor_cave_slant_high",
                             "editor_cave_slant_low", "editor_cave_particle_spawner"}) {
        list.push_back({name, 64, 64, panel(white, 0.1f, 1.0f)});
    }
    return list;
}

// The shape a picture list names, in its colour; nullptr for an unknown name.
Shader listedShape(const std::string& shape, const Rgb& colour) {
    const Rgb dark = shade(colour, 0.6f);
    if (shape == "panel") return panel(colour, 0.25f, 1.0f);
    if (shape == "round") return roundButton(colour, Glyph::NONE, false);
    if (shape == "ring") return ring(colour, 0.15f);
    if (shape == "star") return star(colour);
    if (shape == "duck") return duck(colour);
    if (shape == "coin") return coin(colour);
    if (shape == "drop") return drop(colour);
    if (shape == "puff") return puff(colour, 1.0f);
    if (shape == "flat") return flat(colour, 1.0f);
    if (shape == "veil") return flat(colour, 0.5f);
    if (shape == "stripes") return stripes(colour, dark);
    if (shape == "lattice") return lattice(colour, dark);
    if (shape == "bricks") return bricks(colour, dark);
    if (shape == "band") return band(dark, colour);
    if (shape == "fade") return fade(colour);
    if (shape == "spotlight") return spotlight(colour);
    return nullptr;
}

// One picture a line: its path below the content folder, width, height, shape and colour
// (red green blue); '#' starts a comment. A line that does not read is reported and skipped.
bool writeListedPictures(const std::string& folder, const std::string& listPath) {
    std::ifstream list(listPath);
    if (!list) {
        std::fprintf(stderr, "make_interface_art: cannot read %s\n", listPath.c_str());
        return false;
    }
    bool ok = true;
    std::string line;
    int number = 0;
    while (std::getline(list, line)) {
        ++number;
        std::istringstream words(line.substr(0, line.find('#')));
        std::string path, shape;
        unsigned int width = 0, height = 0;
        int red = 0, green = 0, blue = 0;
        if (!(words >> path)) {
            continue;
        }
        words >> width >> height >> shape >> red >> green >> blue;
        const Shader shader = listedShape(shape, rgb(red, green, blue));
        if (!words || !shader || width == 0 || height == 0 || width > 2048 || height > 2048) {
            std::fprintf(stderr, "make_interface_art: %s:%d: expected <path> <width> <height> <shape> <red> <green> "
                         "<blue>\n", listPath.c_str(), number);
            ok = false;
            continue;
        }
        ok = writePicture(folder + "/" + path, width, height, shader) && ok;
    }
    return ok;
}

// A light to add over what lies below, for the blend (ONE_MINUS_DST_COLOR,
// ONE_MINUS_SRC_ALPHA): colour without coverage, so it brightens like a screen blend and
// keeps the frame opaque. Straight-alpha rendering would drop the colour of clear pixels.
bool writeLight(const std::string& path, unsigned int width, unsigned int height, const Rgb& colour, float strength) {
    ContentTools::RgbaImage image(width, height);
    const float hx = width * 0.5f, hy = height * 0.5f;
    for (unsigned int py = 0; py < height; ++py) {
        for (unsigned int px = 0; px < width; ++px) {
            const float d = std::hypot((px + 0.5f - hx) / hx, (py + 0.5f - hy) / hy);
            const Rgb light = shade(colour, strength * smooth(1.0f - d));
            const auto byte = [](float v) {
                return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            image.set(px, py, byte(light.r), byte(light.g), byte(light.b), 0);
        }
    }
    return ContentTools::writePng(path, image);
}

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <content folder> [<picture list>]\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Textures/UI/";
    bool ok = true;
    for (const Picture& picture : pictures()) {
        ok = writePicture(folder + picture.name + ".png", picture.width, picture.height, picture.shader) && ok;
    }
    for (const auto& list : {menuPictures(), iconPictures()}) {
        for (const Picture& picture : list) {
            ok = writePicture(std::string(argv[1]) + "/" + picture.name + ".png", picture.width, picture.height,
                              picture.shader) &&
                 ok;
        }
    }
    const std::string textures = std::string(argv[1]) + "/Textures/";
    for (const Picture& picture : levelSelectPictures()) {
        ok = writePicture(textures + picture.name + ".png", picture.width, picture.height, picture.shader) && ok;
    }
    ok = writeLight(textures + "credits_lighting.png", 256, 256, rgb(255, 240, 200), 0.3f) && ok;
    for (const Picture& picture : screenPictures()) {
        ok = writePicture(std::string(argv[1]) + "/" + picture.name, picture.width, picture.height, picture.shader) && ok;
    }
    for (const Picture& picture : playScreenPictures()) {
        ok = writePicture(textures + picture.name, picture.width, picture.height, picture.shader) && ok;
    }
    for (const Picture& picture : editorPictures()) {
        ok = writePicture(textures + picture.name + ".png", picture.width, picture.height, picture.shader) && ok;
    }
    for (const Picture& picture : popupPictures()) {
        ok = writePicture(textures + picture.name, picture.width, picture.height, picture.shader) && ok;
    }
    if (argc == 3) {
        ok = writeListedPictures(argv[1], argv[2]) && ok;
    }
    return ok ? 0 : 1;
}
