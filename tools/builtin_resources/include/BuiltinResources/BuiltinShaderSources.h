#pragma once

#include <string>
#include <vector>

// The built-in shaders' texts in the shader language, each at the local identifier of its
// file name in the built-in resources table. Every shader but the engine's depth and shadow
// blur programs has a fixed-function sub-shader, which the GLES 2.0 device runs through its
// generated programs.
struct BuiltinShaderSource {
    int localIdentifier;
    const char* fileName;
    std::string text;
};

std::vector<BuiltinShaderSource> MakeBuiltinShaderSources();
