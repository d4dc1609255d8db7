/*
 * Checks glyphStrokes and contrastTenths on 200 x 60 frames drawn in code. Each case pairs an ink
 * function with the score its geometry or colours must give, and frame() turns the ink into white
 * pixels on a plain background. The letter cases share inCell(), which maps a pixel to its place
 * in a letter cell.
 */
#include "TextMeasures.h"

#include <gtest/gtest.h>

#include <functional>

using ContentTools::RgbaImage;
using FrameProbe::Region;

namespace {

const Region kWhole{0, 0, 200, 60};

// A 200 x 60 frame of `background` with white wherever `ink` says, as a capture would hold it.
RgbaImage frame(const std::function<bool(unsigned, unsigned)>& ink, unsigned char background[3]) {
    RgbaImage image(200, 60);
    for (unsigned y = 0; y < image.height; ++y) {
        for (unsigned x = 0; x < image.width; ++x) {
            const bool white = ink(x, y);
            image.set(x, y, white ? 255 : background[0], white ? 255 : background[1], white ? 255 : background[2],
                      255);
        }
    }
    return image;
}

// Five letter cells of 24 x 36 from (10, 12), 30 apart.
bool inCell(unsigned x, unsigned y, unsigned& cellX, unsigned& cellY) {
    // x < 10 is tested first so that x - 10 cannot wrap. For x = 75 the offset is 65: cell 2,
    // cellX 5. Offsets 24 to 29 of each 30 are the gap that keeps neighbouring cells' runs apart.
    // The outputs are written only on success.
    if (x < 10 || y < 12 || y >= 48 || (x - 10) % 30 >= 24 || (x - 10) / 30 >= 5) {
        return false;
    }
    cellX = (x - 10) % 30;
    cellY = y - 12;
    return true;
}

TEST(TextMeasuresTest, LettersScoreHighAndFilledBlocksLow) {
    struct Case {
        const char* name;
        std::function<bool(unsigned, unsigned)> ink;
        long least;
        long most;
    };
    // The O has 24 * 36 - 18 * 30 = 324 light pixels; its four 3 x 3 corners lie in runs of 24 and
    // 36, so 288 of 324 count, about 888 per mille.
    const Case cases[] = {
        {"an O of 3-pixel strokes in each cell",
         [](unsigned x, unsigned y) {
             unsigned cx = 0;
             unsigned cy = 0;
             return inCell(x, y, cx, cy) && (cx < 3 || cx >= 21 || cy < 3 || cy >= 33);
         },
         // Its corners are thick both ways.
         850, 900},
        {"a bar of 4 pixels in each cell",
         [](unsigned x, unsigned y) {
             unsigned cx = 0;
             unsigned cy = 0;
             return inCell(x, y, cx, cy) && cx < 4;
         },
         1000, 1000},
        {"each cell filled, as glyph quads without the font's coverage",
         [](unsigned x, unsigned y) {
             unsigned cx = 0;
             unsigned cy = 0;
             return inCell(x, y, cx, cy);
         },
         0, 0},
        {"strokes of 14 pixels, too thick for the plain font",
         [](unsigned x, unsigned y) {
             unsigned cx = 0;
             unsigned cy = 0;
             return inCell(x, y, cx, cy) && cx < 14;
         },
         0, 0},
        {"no light pixel", [](unsigned, unsigned) { return false; }, 0, 0},
    };
    // Red reaches the light threshold of 200 but green and blue do not, so the background never
    // counts as light.
    unsigned char pink[3] = {200, 80, 160};
    for (const Case& c : cases) {
        RgbaImage image = frame(c.ink, pink);
        const long score = FrameProbe::glyphStrokes(image, kWhole);
        EXPECT_GE(score, c.least) << c.name;
        EXPECT_LE(score, c.most) << c.name;
    }
}

TEST(TextMeasuresTest, ContrastIsTheRatioOfLightToDarkInTenths) {
    const auto bars = [](unsigned x, unsigned) { return x % 12 < 4; };
    const auto none = [](unsigned, unsigned) { return false; };
    struct Case {
        const char* name;
        std::function<bool(unsigned, unsigned)> ink;
        unsigned char background[3];
        long expected;
    };
    // The bars cover 68 of 200 columns, so the 98th percentile is white and the 2nd the
    // background. Black gives 1.05 / 0.05 = 21, hence 210; the blue gives about 5.48, and 54 shows
    // that the tenths are cut, not rounded. The array is not const because frame() takes a pointer
    // to non-const bytes.
    Case cases[] = {
        {"white on the credits' blue", bars, {49, 109, 161}, 54},
        {"white on black", bars, {0, 0, 0}, 210},
        {"white on white", bars, {255, 255, 255}, 10},
        {"an even blue", none, {49, 109, 161}, 10},
    };
    for (Case& c : cases) {
        RgbaImage image = frame(c.ink, c.background);
        EXPECT_EQ(c.expected, FrameProbe::contrastTenths(image, kWhole)) << c.name;
    }
    RgbaImage image = frame(bars, cases[0].background);
    EXPECT_EQ(0, FrameProbe::contrastTenths(image, Region{0, 0, 0, 0})) << "an empty region";
}

}  // namespace
