#pragma once

#include <cstdint>
#include <string>

// The fixed-function state of a draw without a GPU program, condensed into the key that
// selects (and generates) the program that emulates it.
struct FixedFunctionStateGLES20 {
    enum { kMaxUnits = 8 };

    FixedFunctionStateGLES20();

    // The key field by field, one line each, for the log of a program that failed to build.
    std::string ToString() const;

    uint32_t texUnitColorCombiner[kMaxUnits];
    uint32_t texUnitAlphaCombiner[kMaxUnits];
    bool texUnitCube[kMaxUnits];
    int32_t texUnitGen[kMaxUnits];
    int32_t texUnitCount;
    bool lightingEnabled;
    bool specularEnabled;
    bool onlyDirectionalLights;
    int8_t lights;
    int8_t fogMode;
    int8_t alphaTest;
    bool useUniformInsteadOfVertexColor;
    bool useVertexColorAsAmbientAndDiffuse;
    bool useVertexColorAsEmission;
    bool addSpecularAfterTexturing;
};

// Orderings of the three caches: only the fields each stage's text depends on.
bool VertexStateLess(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b);
bool FragmentStateLess(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b);
bool ProgramStateLess(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b);
