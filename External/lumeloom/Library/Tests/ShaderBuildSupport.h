#pragma once

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/ParseTree.h"
#include "External/lumeloom/Library/ShaderParser.h"
#include "Runtime/Shaders/ShaderErrorList.h"

#include <memory>
#include <string>

// A runtime shader built from text as the shader asset builds it, with its messages.
struct BuiltShader {
    std::unique_ptr<Lumeloom::IntShader> shader;
    ShaderErrorList errors;

    explicit BuiltShader(const std::string& text) {
        std::unique_ptr<Lumeloom::ParserShader> parsed;
        shader.reset(Lumeloom::CreateShaderFromParsed(text.data(), text.size(), parsed, errors,
                                                      Lumeloom::kRendererGLES));
        if (shader) shader->ComputeSelection();
    }
    bool HasMessage(const std::string& message) const {
        for (const ShaderError& error : errors.GetErrors()) {
            if (error.message == message) return true;
        }
        return false;
    }
};

// A sub-shader of one pass with the given light mode, at a LOD.
inline std::string SubShaderWithLightMode(const std::string& lightMode, int lod) {
    return "SubShader { LOD " + std::to_string(lod) + " Pass { Tags { \"LightMode\" = \"" + lightMode +
           "\" } } } ";
}
