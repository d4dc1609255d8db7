#pragma once

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

#include <TestSupport/CapturedOutput.h>

#include <string>
#include <vector>

// Shader assets registered under names in the shader name map; each test gets a fresh
// default shader for its own device.
class ShaderAssets {
public:
    ShaderAssets() : mapper(kScriptMapper) {}
    ~ShaderAssets() {
        for (Shader* shader : shaders) DeleteObjectNow(shader);
        Shader::Cleanup();
    }

    // Parsed now, as a shader made from text at run time.
    Shader* Parsed(const std::string& name, const std::string& text) {
        Shader* shader = Make(name);
        shader->SetScript(text);
        return shader;
    }
    // Loaded but not parsed yet, as after the loading thread's wake.
    Shader* Unparsed(const std::string& name, const std::string& text) {
        Shader* shader = Make(name);
        shader->SetScriptText(text, true);
        shader->WakeAfterLoadThreaded();
        return shader;
    }
    Shader* Make(const std::string& name) {
        TestSupport::CapturedOutput quiet;
        Shader* shader = CreateObjectAtRuntime<Shader>();
        if (!name.empty()) mapper->AddShader(shader, name);
        shaders.push_back(shader);
        return shader;
    }
    void Destroy(Shader* shader) {
        shaders.erase(std::find(shaders.begin(), shaders.end(), shader));
        DeleteObjectNow(shader);
    }

    ScopedGlobalManager<ScriptMapper> mapper;
    std::vector<Shader*> shaders;
};
