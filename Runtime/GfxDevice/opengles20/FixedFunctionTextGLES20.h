#pragma once

#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

#include <cstdint>
#include <sstream>
#include <string>

// The GLSL texts that emulate a fixed-function state.
std::string GenerateVertexProgramText(const FixedFunctionStateGLES20& state);
std::string GenerateFragmentProgramText(const FixedFunctionStateGLES20& state);
// One texture stage's combiner assignment; channel 0 all components, 1 colour, 2 alpha.
void GenerateCombinerLine(std::ostringstream& out, int unit, uint32_t word, int channel);
