/*
 * Compares the light shapes of two regions by sampling both on one grid and counting the points
 * that are light in either and in both.
 */
#include "ShapeMeasures.h"

namespace FrameProbe {

namespace {

constexpr long kGrid = 64;

bool lightAt(ContentTools::RgbaImage& image, const Region& region, long column, long row) {
    // An empty region is light nowhere, so against one that holds light the score is 1000.
    if (region.width <= 0 || region.height <= 0) {
        return false;
    }
    // The middle of the grid cell, so that both regions are sampled at the same fractions.
    const long x = region.x + (2 * column + 1) * region.width / (2 * kGrid);
    // Stays inside the region: with a height of 32, row 0 reads offset 0 and row 63 reads offset
    // 31.
    const long y = region.y + (2 * row + 1) * region.height / (2 * kGrid);
    const unsigned char* pixel = image.at(static_cast<unsigned>(x), static_cast<unsigned>(y));
    return pixel[0] >= 200 && pixel[1] >= 200 && pixel[2] >= 200;
}

}  // namespace

long lightShapeDifference(ContentTools::RgbaImage& first, const Region& firstRegion,
                          ContentTools::RgbaImage& second, const Region& secondRegion) {
    long either = 0;
    long both = 0;
    for (long row = 0; row < kGrid; ++row) {
        for (long column = 0; column < kGrid; ++column) {
            const bool a = lightAt(first, firstRegion, column, row);
            const bool b = lightAt(second, secondRegion, column, row);
            either += a || b ? 1 : 0;
            both += a && b ? 1 : 0;
        }
    }
    // With 200 points light in either and 150 in both, the result is 250.
    return either > 0 ? (either - both) * 1000 / either : 0;
}

}  // namespace FrameProbe
