#include "SampleData/SampleShaderParsing.h"

#include "BuiltinResources/BuiltinShaderSources.h"
#include "SerializedTools/BuiltinShaderMap.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

#include <cstdio>
#include <string>

namespace {

// The fallbacks that the sample's shader texts name.
const char* const kSampleFallbacks[] = {"VertexLit"};

std::string BuiltinShaderText(const std::string& name) {
    int localIdentifier = 0;
    for (const BuiltinShaderName& entry : GetBuiltinShaderNames()) {
        if (name == entry.name) localIdentifier = entry.localIdentifier;
    }
    for (const BuiltinShaderSource& source : MakeBuiltinShaderSources()) {
        if (localIdentifier != 0 && source.localIdentifier == localIdentifier) return source.text;
    }
    return std::string();
}

}  // namespace

Shader* MakeSampleShader(const char* name, const char* text) {
    void* memory = NewWithLabel(sizeof(Shader), kMemBaseObject, __FILE__, __LINE__);
    Shader* shader = new (memory) Shader(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateRuntimeInstanceId(shader);
    shader->Reset();
    shader->SetName(name);
    // Stored unparsed; the wake parses it.
    shader->SetScriptText(text, true);
    shader->WakeAfterLoad(4);
    return shader;
}

SampleShaderParsing::SampleShaderParsing() {
    SetGfxDevice(&m_Device);
    ScriptMapper* mapper = static_cast<ScriptMapper*>(
        Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    m_Mapper = mapper;
    SetManagerInContext(kScriptMapper, mapper);
    for (const char* name : kSampleFallbacks) {
        const std::string text = BuiltinShaderText(name);
        if (text.empty()) {
            std::fprintf(stderr, "sample writer: the built-in shader '%s' is not in the built-in table\n", name);
            continue;
        }
        Shader* shader = MakeSampleShader(name, text.c_str());
        m_Fallbacks.push_back(shader);
        mapper->AddShader(shader, name);
    }
}

SampleShaderParsing::~SampleShaderParsing() {
    SetManagerInContext(kScriptMapper, nullptr);
    for (Shader* shader : m_Fallbacks) DeleteObjectNow(shader);
    DeleteObjectNow(m_Mapper);
    SetGfxDevice(nullptr);
}
