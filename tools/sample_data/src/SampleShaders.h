#pragma once

// The sample level's shaders in the engine's shader language.
// The lit one has a forward sub-shader (a base pass and an additive pass per further light)
// and a vertex-lit one, so either loop can draw it; the sky has six passes, one per cube face.
extern const char* const kSampleLitShaderSource;
extern const char* const kSampleSkyShaderSource;
