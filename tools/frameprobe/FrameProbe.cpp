// frame_probe: one number about a region of captured frames, for the end-to-end run checks,
// which rest on properties that survive changes of art and layout.
//   frame_probe warm <frame.png> <x> <y> <w> <h>
//       per mille of the region's pixels that are gold or orange (a star, a lit button)
//   frame_probe water <frame.png> <x> <y> <w> <h>
//       per mille of the region's pixels that are water blue (water in a dug channel)
//   frame_probe foul <frame.png> <x> <y> <w> <h>
//       per mille of the region's pixels that are the pink or purple of contaminated water
//   frame_probe bare <frame.png> <x> <y> <w> <h>
//       per mille of the region's pixels that are black or nearly (the clear colour where
//       nothing is drawn)
//   frame_probe changed <a.png> <b.png> <x> <y> <w> <h>
//       per mille of the region's pixels that differ clearly between the two frames
//   frame_probe shape <a.png> <x> <y> <w> <h> <b.png> <x> <y> <w> <h>
//       per mille of the light shape in either region (an icon's white picture) that the other
//       lacks, both scaled to one grid: 0 for the same picture, even drawn at another size
//   frame_probe glyphs <frame.png> <x> <y> <w> <h>
//       per mille of the region's light pixels (light text) that lie on a thin stroke, at most
//       10 pixels across in some direction: drawn letters score high, letters drawn as filled
//       blocks low; 0 when less than 1 % of the region is light
//   frame_probe contrast <frame.png> <x> <y> <w> <h>
//       ten times the contrast ratio between the region's lightest and darkest pixels (the 2nd
//       and 98th percentiles of relative luminance): 30 is 3:1
//   frame_probe loudest <sound.wav>
//       the largest sample of a recorded run (0 to 32767), then its length in whole seconds
// The region is in pixels from the top left corner and is cut to the frame. Status 2 and a
// message on standard error for a frame that cannot be read or a malformed request.
#include "ShapeMeasures.h"
#include "TextMeasures.h"

#include "ContentTools/PngFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using FrameProbe::Region;

bool parseNumber(const char* text, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= 0 && value <= 100000;
}

bool parseRegion(char** arguments, Region& region) {
    return parseNumber(arguments[0], region.x) && parseNumber(arguments[1], region.y) &&
           parseNumber(arguments[2], region.width) && parseNumber(arguments[3], region.height);
}

// The region inside the image; empty when they do not meet.
Region clip(const Region& region, const ContentTools::RgbaImage& image) {
    Region cut;
    cut.x = std::min<long>(region.x, image.width);
    cut.y = std::min<long>(region.y, image.height);
    cut.width = std::min<long>(region.width, static_cast<long>(image.width) - cut.x);
    cut.height = std::min<long>(region.height, static_cast<long>(image.height) - cut.y);
    return cut;
}

bool load(const char* path, ContentTools::RgbaImage& image) {
    if (!ContentTools::readPng(path, image)) {
        std::fprintf(stderr, "frame_probe: %s is not a readable PNG frame\n", path);
        return false;
    }
    return true;
}

bool warm(const unsigned char* pixel) {
    return pixel[0] >= 170 && pixel[1] >= 90 && pixel[2] <= 120 && pixel[0] > pixel[2] + 80;
}

bool water(const unsigned char* pixel) { return pixel[2] >= 180 && pixel[1] >= 150 && pixel[0] <= 120; }

bool foul(const unsigned char* pixel) {
    return pixel[0] >= 130 && pixel[2] >= 130 && pixel[1] + 30 <= pixel[0] && pixel[1] + 30 <= pixel[2];
}

bool bare(const unsigned char* pixel) { return pixel[0] <= 12 && pixel[1] <= 12 && pixel[2] <= 12; }

bool differs(const unsigned char* a, const unsigned char* b) {
    for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(static_cast<int>(a[channel]) - static_cast<int>(b[channel])) > 40) {
            return true;
        }
    }
    return false;
}

long perMille(long count, const Region& region) {
    long total = region.width * region.height;
    return total > 0 ? count * 1000 / total : 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: frame_probe warm|water|foul|bare|glyphs|contrast <frame.png> <x> <y> <w> <h>\n"
                 "       frame_probe changed <a.png> <b.png> <x> <y> <w> <h>\n"
                 "       frame_probe shape <a.png> <x> <y> <w> <h> <b.png> <x> <y> <w> <h>\n"
                 "       frame_probe loudest <sound.wav>\n");
    return 2;
}

// Reads the frame and cuts the region to it; false after telling why.
bool loadRegion(char** arguments, ContentTools::RgbaImage& image, Region& cut, int& status) {
    Region region;
    if (!parseRegion(arguments + 1, region)) {
        status = usage();
        return false;
    }
    if (!load(arguments[0], image)) {
        status = 2;
        return false;
    }
    cut = clip(region, image);
    return true;
}

int probeGlyphs(char** arguments) {
    ContentTools::RgbaImage image;
    Region cut;
    int status = 0;
    if (!loadRegion(arguments, image, cut, status)) {
        return status;
    }
    std::printf("%ld\n", FrameProbe::glyphStrokes(image, cut));
    return 0;
}

int probeContrast(char** arguments) {
    ContentTools::RgbaImage image;
    Region cut;
    int status = 0;
    if (!loadRegion(arguments, image, cut, status)) {
        return status;
    }
    std::printf("%ld\n", FrameProbe::contrastTenths(image, cut));
    return 0;
}

int probeColour(char** arguments, bool (*matches)(const unsigned char*)) {
    ContentTools::RgbaImage image;
    Region region;
    if (!parseRegion(arguments + 1, region)) {
        return usage();
    }
    if (!load(arguments[0], image)) {
        return 2;
    }
    Region cut = clip(region, image);
    long count = 0;
    for (long y = cut.y; y < cut.y + cut.height; ++y) {
        for (long x = cut.x; x < cut.x + cut.width; ++x) {
            count += matches(image.at(static_cast<unsigned>(x), static_cast<unsigned>(y))) ? 1 : 0;
        }
    }
    std::printf("%ld\n", perMille(count, cut));
    return 0;
}

int probeChanged(char** arguments) {
    ContentTools::RgbaImage first;
    ContentTools::RgbaImage second;
    Region region;
    if (!parseRegion(arguments + 2, region)) {
        return usage();
    }
    if (!load(arguments[0], first) || !load(arguments[1], second)) {
        return 2;
    }
    if (first.width != second.width || first.height != second.height) {
        std::fprintf(stderr, "frame_probe: %s and %s differ in size\n", arguments[0], arguments[1]);
        return 2;
    }
    Region cut = clip(region, first);
    long count = 0;
    for (long y = cut.y; y < cut.y + cut.height; ++y) {
        for (long x = cut.x; x < cut.x + cut.width; ++x) {
            unsigned column = static_cast<unsigned>(x);
            unsigned row = static_cast<unsigned>(y);
            count += differs(first.at(column, row), second.at(column, row)) ? 1 : 0;
        }
    }
    std::printf("%ld\n", perMille(count, cut));
    return 0;
}

int probeShape(char** arguments) {
    ContentTools::RgbaImage first;
    ContentTools::RgbaImage second;
    Region firstCut;
    Region secondCut;
    int status = 0;
    if (!loadRegion(arguments, first, firstCut, status) || !loadRegion(arguments + 5, second, secondCut, status)) {
        return status;
    }
    std::printf("%ld\n", FrameProbe::lightShapeDifference(first, firstCut, second, secondCut));
    return 0;
}

// The largest sample of the recording, 0 to 32767, and its length in seconds after it.
int probeLoudest(const char* path) {
    SF_INFO info = {};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (!file) {
        std::fprintf(stderr, "frame_probe: %s cannot be read: %s\n", path, sf_strerror(nullptr));
        return 2;
    }
    int loudest = 0;
    std::vector<short> block(4096);
    sf_count_t read = 0;
    while ((read = sf_read_short(file, block.data(), static_cast<sf_count_t>(block.size()))) > 0) {
        for (sf_count_t i = 0; i < read; ++i) {
            loudest = std::max(loudest, std::abs(static_cast<int>(block[static_cast<size_t>(i)])));
        }
    }
    sf_close(file);
    std::printf("%d %ld\n", std::min(loudest, 32767),
                info.samplerate > 0 ? static_cast<long>(info.frames / info.samplerate) : 0L);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "loudest") == 0) {
        return probeLoudest(argv[2]);
    }
    if (argc == 7 && std::strcmp(argv[1], "warm") == 0) {
        return probeColour(argv + 2, warm);
    }
    if (argc == 7 && std::strcmp(argv[1], "water") == 0) {
        return probeColour(argv + 2, water);
    }
    if (argc == 7 && std::strcmp(argv[1], "glyphs") == 0) {
        return probeGlyphs(argv + 2);
    }
    if (argc == 7 && std::strcmp(argv[1], "contrast") == 0) {
        return probeContrast(argv + 2);
    }
    if (argc == 7 && std::strcmp(argv[1], "bare") == 0) {
        return probeColour(argv + 2, bare);
    }
    if (argc == 7 && std::strcmp(argv[1], "foul") == 0) {
        return probeColour(argv + 2, foul);
    }
    if (argc == 12 && std::strcmp(argv[1], "shape") == 0) {
        return probeShape(argv + 2);
    }
    if (argc == 8 && std::strcmp(argv[1], "changed") == 0) {
        return probeChanged(argv + 2);
    }
    return usage();
}
