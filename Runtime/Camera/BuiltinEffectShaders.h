#pragma once

class Material;

// "Internal-Halo.shader": additive discs, the vertex colour times the alpha of _HaloFalloff.
const char* GetHaloShaderText();
// "Internal-Flare.shader": additive sprites, the vertex colour times _FlareTexture.
const char* GetFlareShaderText();

// A hidden material of the built-in shader resource of that name, or, when the resources do
// not hold it, of the given source; null when the source does not parse.
Material* CreateBuiltinEffectMaterial(const char* resourceName, const char* shaderText);
