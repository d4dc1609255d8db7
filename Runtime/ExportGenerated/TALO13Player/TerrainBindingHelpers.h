#pragma once

#include "Runtime/Mono/MonoIncludes.h"

#include <vector>

class Light;

// The tree renderer takes at most this many lights from a managed array.
constexpr int kMaximumTreeLights = 16;

// The natives of the first kMaximumTreeLights elements of a managed Light array, in order; a
// null array gives none, a null or destroyed element a null entry.
std::vector<Light*> TreeRendererLights(MonoArray* lights);
