/*
 * Measures how readable the text in a frame region is, by the thinness of its light strokes and by
 * its contrast. Both functions read every pixel of the region without a bounds check of their own,
 * so the caller must have cut it to the image.
 */
#include "TextMeasures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace FrameProbe {

namespace {

const long kStroke = 10;

bool light(const unsigned char* pixel) { return pixel[0] >= 200 && pixel[1] >= 200 && pixel[2] >= 200; }

// Relative luminance of an sRGB pixel, 0 to 1.
double luminance(const unsigned char* pixel) {
    double linear[3];
    for (int channel = 0; channel < 3; ++channel) {
        double value = pixel[channel] / 255.0;
        linear[channel] = value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

// Treats everything outside the region as not light. The bounds are tested before the pixel is
// read, so run may step over the edge, and a run ends there.
class LightPixels {
public:
    LightPixels(ContentTools::RgbaImage& image, const Region& region) : mImage(image), mRegion(region) {}

    bool at(long x, long y) const {
        return x >= mRegion.x && y >= mRegion.y && x < mRegion.x + mRegion.width && y < mRegion.y + mRegion.height &&
               light(mImage.at(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    }

    // The length of the light run through (x, y) along (dx, dy), counted no further than past
    // a stroke's width.
    long run(long x, long y, long dx, long dy) const {
        // Stops at kStroke + 1, which is enough to tell thick from thin: a stroke 10 wide gives
        // 10, a block 30 wide gives 11.
        long length = 1;
        for (long step = 1; length <= kStroke && at(x + dx * step, y + dy * step); ++step) {
            ++length;
        }
        for (long step = 1; length <= kStroke && at(x - dx * step, y - dy * step); ++step) {
            ++length;
        }
        return length;
    }

private:
    ContentTools::RgbaImage& mImage;
    Region mRegion;
};

}  // namespace

long glyphStrokes(ContentTools::RgbaImage& image, const Region& region) {
    const LightPixels pixels(image, region);
    long lit = 0;
    long thin = 0;
    for (long y = region.y; y < region.y + region.height; ++y) {
        for (long x = region.x; x < region.x + region.width; ++x) {
            if (!pixels.at(x, y)) {
                continue;
            }
            ++lit;
            // One short direction is enough: in the stem of an "L" the vertical run is long but
            // the horizontal one is short.
            thin += pixels.run(x, y, 1, 0) <= kStroke || pixels.run(x, y, 0, 1) <= kStroke ? 1 : 0;
        }
    }
    const long area = region.width * region.height;
    // The 1 % limit also keeps lit from being zero in the division. An area of 5000 needs at least
    // 50 light pixels.
    return area > 0 && lit * 100 >= area ? thin * 1000 / lit : 0;
}

long contrastTenths(ContentTools::RgbaImage& image, const Region& region) {
    std::vector<double> values;
    for (long y = region.y; y < region.y + region.height; ++y) {
        for (long x = region.x; x < region.x + region.width; ++x) {
            values.push_back(luminance(image.at(static_cast<unsigned>(x), static_cast<unsigned>(y))));
        }
    }
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Skipping the extremes keeps a few stray pixels from deciding the result. Both indexes stay
    // in range even for a single value, where the ratio is 1.
    const double dark = values[values.size() * 2 / 100];
    const double bright = values[values.size() * 98 / 100];
    // The cast cuts off the fraction: luminances of 0.5 and 0.1 give 36.
    return static_cast<long>(10.0 * (bright + 0.05) / (dark + 0.05));
}

}  // namespace FrameProbe
