#pragma once

#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <vector>

class Object;
class Shader;

// What the sample writers parse their shaders with, while it lives: a device that draws
// nothing (the shaders are parsed for their property defaults) and the built-in shaders that
// the sample's shaders fall back to, found by name as the player finds them in its built-in
// resources. None of it is written: the data holds the sample's own shader texts only.
class SampleShaderParsing {
public:
    SampleShaderParsing();
    ~SampleShaderParsing();
    SampleShaderParsing(const SampleShaderParsing&) = delete;
    SampleShaderParsing& operator=(const SampleShaderParsing&) = delete;

private:
    NullGfxDevice m_Device;
    Object* m_Mapper = nullptr;
    std::vector<Shader*> m_Fallbacks;
};

// A shader of the given text, parsed once with it: one made empty would be parsed, and
// reported unsupported, before its text was set.
Shader* MakeSampleShader(const char* name, const char* text);
