#pragma once

#include "TextMeasures.h"

// Whether two regions of captured frames show the same light shape (an icon's white picture),
// whatever lies behind it and whatever size each is drawn at.
namespace FrameProbe {

// Both regions, each already cut to its image, sampled on the same grid of 64 x 64 points;
// per mille of the points light in either (all channels 200 or more) that are not light in
// both: 0 for the same picture, near 1000 for different ones; 0 when neither holds light.
long lightShapeDifference(ContentTools::RgbaImage& first, const Region& firstRegion,
                          ContentTools::RgbaImage& second, const Region& secondRegion);

}  // namespace FrameProbe
