#pragma once

#include "ContentTools/PngFile.h"

// What the run checks measure of text in a captured frame: whether it is drawn as letters or
// as filled blocks, and how far it stands out from what is behind it.
namespace FrameProbe {

// Pixels from the top left corner, already cut to the image.
struct Region {
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;
};

// Per mille of the region's light pixels (all channels 200 or more: light text) whose run of
// light pixels along the row or the column is at most 10 long: drawn letters score high,
// letters drawn as filled blocks low. 0 when less than 1 % of the region is light.
long glyphStrokes(ContentTools::RgbaImage& image, const Region& region);

// Ten times the contrast ratio between the region's light and dark (the 98th and the 2nd
// percentiles of relative luminance): 30 is 3:1, 10 an even region.
long contrastTenths(ContentTools::RgbaImage& image, const Region& region);

}  // namespace FrameProbe
