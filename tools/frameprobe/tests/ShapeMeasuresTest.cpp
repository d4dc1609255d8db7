/*
 * Checks lightShapeDifference on small frames drawn in code. An ink function says where white
 * falls in unit coordinates, frame() rasterises it at a chosen place and size, and the tests
 * compare regions of two such images. They expect 0 for identical shapes and 1000 when only one
 * region has light.
 */
#include "ShapeMeasures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using ContentTools::RgbaImage;
using FrameProbe::Region;

namespace {

// Ink drawn in unit coordinates (0 to 1 across the icon).
using Ink = std::function<bool(double, double)>;

bool leftArrow(double u, double v) {
    // The tip is at u = 0.2 and the half height grows to 0.3 at u = 0.5; the shaft starts at 0.45,
    // inside the head, so no gap opens between them.
    const bool head = u >= 0.2 && u < 0.5 && std::abs(v - 0.5) <= (u - 0.2);
    const bool shaft = u >= 0.45 && u < 0.8 && v >= 0.42 && v < 0.58;
    return head || shaft;
}

bool ring(double u, double v) {
    const double r2 = (u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5);
    return r2 >= 0.2 * 0.2 && r2 <= 0.3 * 0.3;
}

// A 300 x 200 frame: white ink of an icon of `size` pixels at (x, y) on a blue disc, over a
// backdrop of `backdrop`.
RgbaImage frame(const Ink& ink, unsigned x, unsigned y, unsigned size, unsigned char backdrop) {
    RgbaImage image(300, 200);
    for (unsigned row = 0; row < image.height; ++row) {
        for (unsigned column = 0; column < image.width; ++column) {
            image.set(column, row, backdrop, backdrop, 120, 255);
            // Skipping here keeps the unsigned subtractions below from wrapping; with size 0 every
            // pixel is skipped, so the divisions by size are never reached.
            if (column < x || row < y || column >= x + size || row >= y + size) {
                continue;
            }
            const double u = (column - x + 0.5) / size;
            const double v = (row - y + 0.5) / size;
            if (ink(u, v)) {
                image.set(column, row, 255, 255, 255, 255);
            } else if ((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5) <= 0.25) {
                image.set(column, row, 40, 120, 220, 255);
            }
        }
    }
    return image;
}

TEST(ShapeMeasuresTest, TheSamePictureMatchesAtAnotherSizeAndPlaceAndAnotherDiffers) {
    RgbaImage reference = frame(leftArrow, 20, 30, 88, 30);
    const Region referenceRegion{20, 30, 88, 88};
    struct Case {
        const char* name;
        Ink ink;
        unsigned size;
        long least;
        long most;
    };
    // At 88 pixels both arrows are sampled at the same u and v, so the result must be exactly 0;
    // at 96 the sample points shift, hence the slack up to 120.
    const Case cases[] = {
        {"the same arrow, larger, elsewhere, on a lighter backdrop", leftArrow, 96, 0, 120},
        {"the same arrow at the same size", leftArrow, 88, 0, 0},
        {"a ring in the arrow's place", ring, 96, 800, 1000},
        {"the disc without a picture", [](double, double) { return false; }, 96, 1000, 1000},
    };
    for (const Case& c : cases) {
        RgbaImage other = frame(c.ink, 150, 60, c.size, 90);
        const long got = FrameProbe::lightShapeDifference(reference, referenceRegion, other, {150, 60, c.size, c.size});
        EXPECT_GE(got, c.least) << c.name;
        EXPECT_LE(got, c.most) << c.name;
    }
}

TEST(ShapeMeasuresTest, RegionsWithoutLightAreAlikeAndEmptyRegionsAreSafe) {
    // Size 0 draws neither disc nor ink, so both regions hold bare backdrop.
    RgbaImage dark = frame([](double, double) { return false; }, 0, 0, 0, 30);
    EXPECT_EQ(FrameProbe::lightShapeDifference(dark, {0, 0, 100, 100}, dark, {100, 50, 60, 60}), 0);
    RgbaImage arrow = frame(leftArrow, 0, 0, 96, 30);
    EXPECT_EQ(FrameProbe::lightShapeDifference(arrow, {0, 0, 0, 0}, arrow, {0, 0, 96, 96}), 1000);
}

}  // namespace
