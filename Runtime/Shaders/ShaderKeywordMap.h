#pragma once

#include "Runtime/Shaders/ShaderKeywordSet.h"

#include <string>

// The process-wide registry that turns keyword names into bit indices 0..63, in order of
// first use after the predefined light, shadow and lightmap keywords. Indices are never
// reused and never stored; once 64 names exist every new name gets 64 and is not kept.
class ShaderKeywordMap {
public:
    static int GetOrAddKeyword(const std::string& name);
    static int GetKeywordCount();
    // Shader runtime shutdown; the next lookup starts again from the predefined keywords.
    static void Cleanup();
};

// The keywords enabled for every draw at the moment.
ShaderKeywordSet& GetGlobalShaderKeywords();
void EnableGlobalShaderKeyword(const std::string& name);
void DisableGlobalShaderKeyword(const std::string& name);
