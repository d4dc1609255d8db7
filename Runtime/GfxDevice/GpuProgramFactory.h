#pragma once

#include <string>

class GpuProgram;
class ShaderErrorList;

namespace Lumeloom {
class SubProgram;
}

// Whether this device can run a program text, by the kind tag it starts with.
bool IsGpuProgramTextUsable(const char* text);

// The device program for a text of a usable kind, or null; malformed texts are reported
// into `errors`.
GpuProgram* CreateGpuProgramFromText(int renderer, Lumeloom::SubProgram* subProgram, const std::string& text,
                                     ShaderErrorList& errors);

// Makes the GLSL program of a "!!GLES" text (the text behind the tag); tests put another
// in front, null brings back the GLES 2.0 one.
typedef GpuProgram* (*GlslGpuProgramFactory)(Lumeloom::SubProgram* subProgram, const char* text);
void SetGlslGpuProgramFactory(GlslGpuProgramFactory factory);
