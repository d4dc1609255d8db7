#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

#include <sstream>
#include <tuple>

namespace {

// -1 less, 1 greater, 0 equal on the vertex fields, in key order.
int CompareVertex(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) {
    auto head = [](const FixedFunctionStateGLES20& s) {
        return std::make_tuple(s.lightingEnabled, s.specularEnabled, s.onlyDirectionalLights, s.lights,
                               s.useUniformInsteadOfVertexColor, s.useVertexColorAsAmbientAndDiffuse,
                               s.useVertexColorAsEmission, s.fogMode, s.texUnitCount);
    };
    if (head(a) != head(b)) {
        return head(a) < head(b) ? -1 : 1;
    }
    for (int unit = 0; unit < a.texUnitCount && unit < FixedFunctionStateGLES20::kMaxUnits; ++unit) {
        auto fields = [unit](const FixedFunctionStateGLES20& s) {
            return std::make_tuple(s.texUnitCube[unit], s.texUnitGen[unit]);
        };
        if (fields(a) != fields(b)) {
            return fields(a) < fields(b) ? -1 : 1;
        }
    }
    return 0;
}

int CompareFragment(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) {
    auto head = [](const FixedFunctionStateGLES20& s) { return std::make_tuple(s.fogMode, s.texUnitCount); };
    if (head(a) != head(b)) {
        return head(a) < head(b) ? -1 : 1;
    }
    for (int unit = 0; unit < a.texUnitCount && unit < FixedFunctionStateGLES20::kMaxUnits; ++unit) {
        auto fields = [unit](const FixedFunctionStateGLES20& s) {
            return std::make_tuple(s.texUnitCube[unit], s.texUnitGen[unit], s.texUnitColorCombiner[unit],
                                   s.texUnitAlphaCombiner[unit]);
        };
        if (fields(a) != fields(b)) {
            return fields(a) < fields(b) ? -1 : 1;
        }
    }
    auto tail = [](const FixedFunctionStateGLES20& s) {
        return std::make_tuple(s.addSpecularAfterTexturing, s.alphaTest);
    };
    if (tail(a) != tail(b)) {
        return tail(a) < tail(b) ? -1 : 1;
    }
    return 0;
}

}  // namespace

FixedFunctionStateGLES20::FixedFunctionStateGLES20()
    : texUnitCount(0),
      lightingEnabled(false),
      specularEnabled(true),
      onlyDirectionalLights(false),
      lights(0),
      fogMode(0),
      alphaTest(0),
      useUniformInsteadOfVertexColor(false),
      useVertexColorAsAmbientAndDiffuse(false),
      useVertexColorAsEmission(false),
      addSpecularAfterTexturing(false) {
    for (int unit = 0; unit < kMaxUnits; ++unit) {
        texUnitColorCombiner[unit] = 0xFFFFFFFFu;
        texUnitAlphaCombiner[unit] = 0xFFFFFFFFu;
        texUnitCube[unit] = false;
        texUnitGen[unit] = 0;
    }
}

bool VertexStateLess(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) {
    return CompareVertex(a, b) < 0;
}

bool FragmentStateLess(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) {
    return CompareFragment(a, b) < 0;
}

bool ProgramStateLess(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) {
    int vertex = CompareVertex(a, b);
    return vertex != 0 ? vertex < 0 : CompareFragment(a, b) < 0;
}

std::string FixedFunctionStateGLES20::ToString() const {
    std::ostringstream text;
    text << "FixedFunctionStateGLES20::ToString():\n";
    text << "  lightingEnabled = " << lightingEnabled << "\n";
    text << "  specularEnabled = " << specularEnabled << "\n";
    text << "  onlyDirectionalLights = " << onlyDirectionalLights << "\n";
    text << "  lights = " << static_cast<int>(lights) << "\n";
    text << "  useUniformInsteadOfVertexColor = " << useUniformInsteadOfVertexColor << "\n";
    text << "  useVertexColorAsAmbientAndDiffuse = " << useVertexColorAsAmbientAndDiffuse << "\n";
    text << "  useVertexColorAsEmission = " << useVertexColorAsEmission << "\n";
    text << "  fogMode = " << static_cast<int>(fogMode) << "\n";
    for (int unit = 0; unit < texUnitCount && unit < kMaxUnits; ++unit) {
        text << "  texture " << unit << "\n";
        text << "    CUBE = " << (texUnitCube[unit] ? "true" : "false") << "\n";
        text << "    rgb combiner = " << texUnitColorCombiner[unit] << "\n";
        text << "    alpba combiner = " << texUnitAlphaCombiner[unit] << "\n";
        text << "    texGen = " << texUnitGen[unit] << "\n";
    }
    text << "  addSpecularafterTexturing = " << addSpecularAfterTexturing << "\n";
    text << "  alphaTest = " << static_cast<int>(alphaTest) << "\n";
    return text.str();
}
