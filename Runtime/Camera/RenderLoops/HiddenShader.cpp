/*
 * Completes the text of one-pass engine shaders and registers each under its name at most once.
 */
#include "Runtime/Camera/RenderLoops/HiddenShader.h"

#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace {

const char kOnePassShaderEnd[] = R"("
}
}
Program "fp" {
SubProgram "gles " {
"!!GLES"
}
}
	}
}
FallBack Off
}
)";

}  // namespace

std::string OnePassShaderText(const std::string& upToProgramEnd) { return upToProgramEnd + kOnePassShaderEnd; }

void AddHiddenShader(ScriptMapper& mapper, const char* name, const std::string& text) {
    // Looking up first keeps a repeated call from creating a second Shader object for a name
    // already mapped.
    if (mapper.LookupShader(name) != nullptr) return;
    Shader* shader = CreateObjectAtRuntime<Shader>();
    shader->SetHideFlags(13);
    shader->SetScript(text);
    mapper.AddShader(shader, name);
}
