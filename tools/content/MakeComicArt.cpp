// Writes the comic strip's placeholder panels: Cutscene-0.png (a tall picture, twice as high
// as the others) to Cutscene-5.png, each a sky-to-ground picture of its own colours with a
// numbered row of blocks, so that pans, zooms and cuts can be told apart.
// Usage: make_comic_art <output folder>

#include "ContentTools/PngFile.h"

#include <cstdio>
#include <string>

namespace {

const unsigned int WIDTH = 256;
const unsigned int HEIGHT = 144;

struct Colours {
    unsigned char sky[3];
    unsigned char ground[3];
    unsigned char mark[3];
};

const Colours PANELS[6] = {
    {{120, 190, 240}, {90, 170, 80}, {240, 140, 60}},  {{200, 120, 150}, {110, 150, 90}, {250, 220, 90}},
    {{90, 110, 180}, {70, 120, 70}, {240, 240, 240}},  {{250, 200, 120}, {150, 120, 80}, {60, 60, 160}},
    {{60, 60, 90}, {90, 80, 70}, {255, 90, 60}},       {{150, 210, 250}, {120, 190, 100}, {255, 255, 255}},
};

ContentTools::RgbaImage panel(const Colours& colours, unsigned int height, unsigned int marks) {
    ContentTools::RgbaImage image(WIDTH, height);
    const unsigned int horizon = height * 2 / 3;
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < WIDTH; ++x) {
            const unsigned char* c = y < horizon ? colours.sky : colours.ground;
            image.set(x, y, c[0], c[1], c[2], 255);
        }
    }
    // One block per panel number, standing on the horizon.
    for (unsigned int mark = 0; mark < marks; ++mark) {
        const unsigned int left = 24 + mark * 36;
        for (unsigned int y = horizon - 24; y < horizon; ++y) {
            for (unsigned int x = left; x < left + 24 && x < WIDTH; ++x) {
                image.set(x, y, colours.mark[0], colours.mark[1], colours.mark[2], 255);
            }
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
    for (unsigned int index = 0; index < 6; ++index) {
        const unsigned int height = index == 0 ? 2 * HEIGHT : HEIGHT;
        const std::string path = std::string(argv[1]) + "/Cutscene-" + std::to_string(index) + ".png";
        if (!ContentTools::writePng(path, panel(PANELS[index], height, index + 1))) {
            return 1;
        }
    }
    return 0;
}
