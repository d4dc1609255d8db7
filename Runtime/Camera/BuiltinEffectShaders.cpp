/*
 * Supplies effect materials even when the built-in resources lack their shaders, by falling back
 * to shader source kept here as text. Get first tries the material it made before, then the named
 * shader resource, then the text, and it remembers its objects by instance ID so that Release can
 * destroy them.
 */
#include "Runtime/Camera/BuiltinEffectShaders.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace {

// Their textures (_HaloFalloff, _FlareTexture) are set in the global sheet, so a binding to
// every stage, which reaches only stages of the material's own textures, would leave the uv
// unbound: the first stage is named.
const char kHaloShader[] =
    "Shader \"Hidden/Internal-Halo\" {\n"
    "  SubShader {\n"
    "    Tags { \"ForceSupported\" = \"True\" }\n"
    "    Pass {\n"
    "      ZWrite Off Cull Off Fog { Mode Off }\n"
    "      Blend One One\n"
    "      BindChannels { Bind \"vertex\", vertex Bind \"color\", color Bind \"TexCoord\", texcoord0 }\n"
    "      SetTexture [_HaloFalloff] { combine primary * texture alpha, primary * texture alpha }\n"
    "    }\n"
    "  }\n"
    "}\n";

// ZTest Always draws the sprite even over nearer geometry, so the depth buffer hides no part of a
// flare.
const char kFlareShader[] =
    "Shader \"Hidden/Internal-Flare\" {\n"
    "  SubShader {\n"
    "    Tags { \"ForceSupported\" = \"True\" }\n"
    "    Pass {\n"
    "      ZWrite Off ZTest Always Cull Off Fog { Mode Off }\n"
    "      Blend One One\n"
    "      BindChannels { Bind \"vertex\", vertex Bind \"color\", color Bind \"TexCoord\", texcoord0 }\n"
    "      SetTexture [_FlareTexture] { combine primary * texture, primary * texture }\n"
    "    }\n"
    "  }\n"
    "}\n";

}  // namespace

const char* GetHaloShaderText() { return kHaloShader; }
const char* GetFlareShaderText() { return kFlareShader; }

Material* BuiltinEffectMaterial::Get() {
    // The ID is resolved anew on each call, so a material that was destroyed elsewhere is simply
    // made again.
    if (Material* material = PPtr<Material>(m_Material).Resolve()) return material;
    Shader* shader = static_cast<Shader*>(GetBuiltinResourceOfClass(kBuiltinShaderClass, m_ResourceName));
    Material* material = nullptr;
    if (shader != nullptr) {
        shader->EnsureParsed();
        material = Material::CreateForShader(shader, Object::kDontSave);
    } else {
        material = Material::CreateWithShaderText(m_ShaderText, Object::kDontSave);
        // A shader that came from the resources is not recorded, so Release leaves it alone.
        if (material != nullptr && material->GetShader() != nullptr) m_OwnShader = material->GetShader()->GetInstanceID();
    }
    m_Material = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void BuiltinEffectMaterial::Release() {
    if (m_Material != 0) DestroyObjectFromInstanceID(m_Material);
    if (m_OwnShader != 0) DestroyObjectFromInstanceID(m_OwnShader);
    // Zeroed so that a second Release does nothing and the next Get starts afresh.
    m_Material = m_OwnShader = 0;
}
