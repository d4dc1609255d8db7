// Writes placeholder pictures of a level into <content>/Textures, drawn from code:
//   the fluid sprites (rodur_color.png, rodur_color_gpu1.png, rodur_color_ooze.png,
//   rodur_alpha.png, steam_color.png, steam_murk.png, steam_alpha.png) and the haze
//   (coal_haze.png): white dots whose alpha fades from the centre, colour premultiplied, so
//   that the fluid's vertex colours tint them;
//   the ground (dirt.png, rock.png, rock_hilight.png, rock_shadow.png) and the background
//   (bg_tile.png, bg_tile_bright.png): seamless tiles of one colour with a grain, also as
//   baseline JPEG under the names the play screen asks for (dirt.jpg ... bg_tile_bright.jpg);
//   the mystery background (MD_stars_level_tile.jpg): a dark seamless tile with stars;
//   the algae (ALGAE_S4_1.png to ALGAE_S4_3.png): green tufts, clear around them;
//   the character's rooms (room.png, Bartle_Room.png: a tiled wall; room_overlay.png,
//   Bartle_Room_Overlay.png: its frame, clear inside);
//   the converter's fluid icons (Convert_Icon_Standalone_<fluid>.png): a disc of the fluid's
//   colour with a darker rim, clear around it;
//   the fans' wind (pattern_wind_zone.png): a seamless tile of faint white streaks along its
//   height, colour premultiplied like the wind strip's vertex colours.
// Usage: make_level_art <content folder>

#include "ContentTools/JpegFile.h"
#include "ContentTools/PngFile.h"
#include "PlaceholderArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using PlaceholderArt::hash;
using PlaceholderArt::noise;
using PlaceholderArt::toByte;

const unsigned int DOT_SIZE = 64;
const unsigned int TILE_SIZE = 128;

// A smooth dot: 1 in the middle, 0 at the rim; `hardness` keeps the core flat for longer.
float dot(unsigned int x, unsigned int y, float hardness) {
    const float half = static_cast<float>(DOT_SIZE) * 0.5f;
    const float dx = (static_cast<float>(x) + 0.5f - half) / half;
    const float dy = (static_cast<float>(y) + 0.5f - half) / half;
    const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
    const float t = std::clamp((1.0f - r) * hardness, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

bool writeDot(const std::string& path, float hardness, float strength) {
    ContentTools::RgbaImage image(DOT_SIZE, DOT_SIZE);
    for (unsigned int y = 0; y < DOT_SIZE; ++y) {
        for (unsigned int x = 0; x < DOT_SIZE; ++x) {
            const unsigned char a = toByte(dot(x, y, hardness) * strength);
            image.set(x, y, a, a, a, a);
        }
    }
    return ContentTools::writePng(path, image);
}

struct Tile {
    const char* name;
    unsigned char r, g, b;
    // How far the grain moves the colour either way, 0..1.
    float grain;
    unsigned int seed;
};

ContentTools::RgbaImage tileImage(const Tile& tile) {
    ContentTools::RgbaImage image(TILE_SIZE, TILE_SIZE);
    for (unsigned int y = 0; y < TILE_SIZE; ++y) {
        for (unsigned int x = 0; x < TILE_SIZE; ++x) {
            const float u = static_cast<float>(x) / TILE_SIZE;
            const float v = static_cast<float>(y) / TILE_SIZE;
            const float grain = 0.6f * noise(u, v, 8, tile.seed) + 0.4f * noise(u, v, 32, tile.seed + 1) - 0.5f;
            const float shade = 1.0f + grain * 2.0f * tile.grain;
            image.set(x, y, toByte(tile.r / 255.0f * shade), toByte(tile.g / 255.0f * shade),
                      toByte(tile.b / 255.0f * shade), 255);
        }
    }
    return image;
}

// The viewer's PNG and the play screen's JPEG of the same tile.
bool writeTile(const std::string& folder, const Tile& tile) {
    const ContentTools::RgbaImage image = tileImage(tile);
    const std::string stem = folder + "/" + tile.name;
    return ContentTools::writePng(stem + ".png", image) && ContentTools::writeJpeg(stem + ".jpg", image);
}

// Night sky: a dark blue tile with a scatter of small stars that wraps at its edges.
bool writeStars(const std::string& path) {
    ContentTools::RgbaImage image(TILE_SIZE, TILE_SIZE);
    for (unsigned int y = 0; y < TILE_SIZE; ++y) {
        for (unsigned int x = 0; x < TILE_SIZE; ++x) {
            const float u = static_cast<float>(x) / TILE_SIZE;
            const float v = static_cast<float>(y) / TILE_SIZE;
            const float haze = 0.08f * noise(u, v, 4, 89);
            const float star = hash(x, y, 97) > 0.985f ? 0.6f + 0.4f * hash(x, y, 101) : 0.0f;
            image.set(x, y, toByte(0.05f + haze + star), toByte(0.06f + haze + star), toByte(0.18f + haze + star),
                      255);
        }
    }
    return ContentTools::writeJpeg(path, image);
}

// A tuft of algae: a soft green blob, darker in its middle, leaning by `lean`.
bool writeAlgae(const std::string& path, float lean, unsigned int seed) {
    const unsigned int size = 64;
    ContentTools::RgbaImage image(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (unsigned int y = 0; y < size; ++y) {
        for (unsigned int x = 0; x < size; ++x) {
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float dx = (static_cast<float>(x) + 0.5f - half) / half + lean * dy;
            const float r = std::sqrt(dx * dx + dy * dy) + 0.25f * (noise(dx, dy, 8, seed) - 0.5f);
            const float a = std::clamp((1.0f - r) * 3.0f, 0.0f, 1.0f);
            const float shade = 0.7f + 0.3f * r;
            image.set(x, y, toByte(0.25f * shade * a), toByte(0.62f * shade * a), toByte(0.2f * shade * a), toByte(a));
        }
    }
    return ContentTools::writePng(path, image);
}

// A wall of square tiles with dark joints, or only its frame of the given width.
bool writeRoom(const std::string& path, unsigned char r, unsigned char g, unsigned char b, bool frameOnly) {
    const unsigned int size = 128;
    const unsigned int tile = 16;
    const unsigned int frame = 10;
    ContentTools::RgbaImage image(size, size);
    for (unsigned int y = 0; y < size; ++y) {
        for (unsigned int x = 0; x < size; ++x) {
            const bool border = x < frame || y < frame || x >= size - frame || y >= size - frame;
            if (frameOnly) {
                const unsigned char a = border ? 255 : 0;
                image.set(x, y, border ? 90 : 0, border ? 70 : 0, border ? 60 : 0, a);
                continue;
            }
            const bool joint = x % tile == 0 || y % tile == 0;
            const float shade = joint ? 0.6f : 1.0f - 0.08f * hash(x / tile, y / tile, 5);
            image.set(x, y, toByte(r / 255.0f * shade), toByte(g / 255.0f * shade), toByte(b / 255.0f * shade), 255);
        }
    }
    return ContentTools::writePng(path, image);
}

const unsigned int ICON_SIZE = 64;
const unsigned int ICON_RIM = 4;

bool writeIcon(const std::string& path, unsigned char r, unsigned char g, unsigned char b) {
    ContentTools::RgbaImage image(ICON_SIZE, ICON_SIZE);
    const float half = static_cast<float>(ICON_SIZE) * 0.5f;
    // Inside the window that the converter shows of the icon.
    const float radius = half - 4.0f;
    for (unsigned int y = 0; y < ICON_SIZE; ++y) {
        for (unsigned int x = 0; x < ICON_SIZE; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half;
            const float dy = static_cast<float>(y) + 0.5f - half;
            const float inside = radius - std::sqrt(dx * dx + dy * dy);
            if (inside < 0.0f) {
                continue;
            }
            const bool rim = inside < static_cast<float>(ICON_RIM);
            const auto shade = [rim](unsigned char c) { return static_cast<unsigned char>(rim ? c / 2 : c); };
            image.set(x, y, shade(r), shade(g), shade(b), 255);
        }
    }
    return ContentTools::writePng(path, image);
}

bool writeWind(const std::string& path) {
    ContentTools::RgbaImage image(TILE_SIZE, TILE_SIZE);
    for (unsigned int y = 0; y < TILE_SIZE; ++y) {
        for (unsigned int x = 0; x < TILE_SIZE; ++x) {
            const float u = static_cast<float>(x) / TILE_SIZE;
            const float v = static_cast<float>(y) / TILE_SIZE;
            // Narrow across, long along the rays; broken up along their length.
            const float across = std::clamp((noise(u, 0.0f, 32, 71) - 0.55f) * 3.0f, 0.0f, 1.0f);
            const float along = noise(u, v, 4, 73);
            const unsigned char a = toByte(across * (0.4f + 0.6f * along));
            image.set(x, y, a, a, a, a);
        }
    }
    return ContentTools::writePng(path, image);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/Textures";
    const struct {
        const char* name;
        float hardness;
        float strength;
    } dots[] = {
        {"rodur_color.png", 1.6f, 1.0f},  {"rodur_color_gpu1.png", 1.6f, 1.0f}, {"rodur_color_ooze.png", 2.2f, 1.0f},
        {"rodur_alpha.png", 1.6f, 1.0f},  {"steam_color.png", 1.0f, 0.8f},      {"steam_murk.png", 1.0f, 0.6f},
        {"steam_alpha.png", 1.0f, 0.8f},  {"coal_haze.png", 1.0f, 0.5f},
    };
    const Tile tiles[] = {
        {"dirt", 150, 96, 52, 0.22f, 11},        {"rock", 92, 94, 124, 0.18f, 23},
        {"rock_hilight", 132, 134, 162, 0.15f, 37}, {"rock_shadow", 58, 58, 84, 0.15f, 41},
        {"bg_tile", 34, 44, 66, 0.12f, 53},      {"bg_tile_bright", 70, 92, 128, 0.12f, 67},
    };
    bool ok = true;
    for (const auto& d : dots) {
        ok = writeDot(folder + "/" + d.name, d.hardness, d.strength) && ok;
    }
    for (const Tile& tile : tiles) {
        ok = writeTile(folder, tile) && ok;
    }
    ok = writeRoom(folder + "/room.png", 200, 210, 220, false) && ok;
    ok = writeRoom(folder + "/room_overlay.png", 0, 0, 0, true) && ok;
    ok = writeRoom(folder + "/Bartle_Room.png", 210, 190, 150, false) && ok;
    ok = writeRoom(folder + "/Bartle_Room_Overlay.png", 0, 0, 0, true) && ok;
    const struct {
        const char* fluid;
        unsigned char r, g, b;
    } icons[] = {
        {"Steam", 215, 220, 230}, {"Rodur", 60, 130, 230},  {"MudWet", 130, 90, 50},
        {"MudDry", 175, 140, 95}, {"Poison", 120, 160, 60}, {"Ooze", 170, 60, 190},
    };
    for (const auto& icon : icons) {
        ok = writeIcon(folder + "/Convert_Icon_Standalone_" + icon.fluid + ".png", icon.r, icon.g, icon.b) && ok;
    }
    ok = writeWind(folder + "/pattern_wind_zone.png") && ok;
    ok = writeStars(folder + "/MD_stars_level_tile.jpg") && ok;
    const float leans[] = {0.0f, 0.3f, -0.3f};
    for (unsigned int n = 1; n <= 3; ++n) {
        ok = writeAlgae(folder + "/ALGAE_S4_" + std::to_string(n) + ".png", leans[n - 1], 100 + n) && ok;
    }
    return ok ? 0 : 1;
}
