#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

class Material;

// "Internal-Halo.shader": additive discs, the vertex colour times the alpha of _HaloFalloff.
const char* GetHaloShaderText();
// "Internal-Flare.shader": additive sprites, the vertex colour times _FlareTexture.
const char* GetFlareShaderText();

// A hidden material of the built-in shader resource of a name or, when the resources do not
// hold it, of our own source for it; made on first need and kept until released.
class BuiltinEffectMaterial {
public:
    BuiltinEffectMaterial(const char* resourceName, const char* shaderText)
        : m_ResourceName(resourceName), m_ShaderText(shaderText) {}

    // Null while neither gives a shader; tried again on the next call.
    Material* Get();
    // Destroys the material and a shader made from our source.
    void Release();

private:
    const char* m_ResourceName;
    const char* m_ShaderText;
    InstanceID m_Material = 0;
    InstanceID m_OwnShader = 0;
};
