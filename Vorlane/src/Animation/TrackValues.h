#pragma once

#include "Animation/Animation.h"
#include "Utilities/Assert.h"

#include <climits>
#include <cmath>

namespace Vorlane {
namespace TrackValues {

inline void checkBlendMode(AnimationBlendMode blend) {
    VORLANE_ASSERT(blend == ABM_REPLACE || blend == ABM_ADDITIVE);
}

// Toward zero, as a cast would, but defined for every float: curves come from data, and a
// value beyond int's range (or NaN) must not reach a cast.
inline int truncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    if (truncated >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (truncated <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(truncated);
}

}  // namespace TrackValues
}  // namespace Vorlane
