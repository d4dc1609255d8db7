#pragma once

#include <string>

class ScriptMapper;

// The text of a one-pass engine shader from its start up to the end of its GLSL program:
// closes the vertex program, adds the empty fragment program and turns fallback off.
std::string OnePassShaderText(const std::string& upToProgramEnd);

// Adds the text to the mapper as a hidden engine shader unless it already maps the name.
void AddHiddenShader(ScriptMapper& mapper, const char* name, const std::string& text);
