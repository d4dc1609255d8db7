#include "Runtime/Camera/BuiltinEffectShaders.h"

#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace {

const char kHaloShader[] =
    "Shader \"Hidden/Internal-Halo\" {\n"
    "  SubShader {\n"
    "    Tags { \"ForceSupported\" = \"True\" }\n"
    "    Pass {\n"
    "      ZWrite Off Cull Off Fog { Mode Off }\n"
    "      Blend One One\n"
    "      BindChannels { Bind \"vertex\", vertex Bind \"color\", color Bind \"TexCoord\", texcoord }\n"
    "      SetTexture [_HaloFalloff] { combine primary * texture alpha, primary * texture alpha }\n"
    "    }\n"
    "  }\n"
    "}\n";

const char kFlareShader[] =
    "Shader \"Hidden/Internal-Flare\" {\n"
    "  SubShader {\n"
    "    Tags { \"ForceSupported\" = \"True\" }\n"
    "    Pass {\n"
    "      ZWrite Off ZTest Always Cull Off Fog { Mode Off }\n"
    "      Blend One One\n"
    "      BindChannels { Bind \"vertex\", vertex Bind \"color\", color Bind \"TexCoord\", texcoord }\n"
    "      SetTexture [_FlareTexture] { combine primary * texture, primary * texture }\n"
    "    }\n"
    "  }\n"
    "}\n";

}  // namespace

const char* GetHaloShaderText() { return kHaloShader; }
const char* GetFlareShaderText() { return kFlareShader; }

Material* CreateBuiltinEffectMaterial(const char* resourceName, const char* shaderText) {
    Shader* shader = static_cast<Shader*>(GetBuiltinResourceOfClass(kBuiltinShaderClass, resourceName));
    return shader != nullptr ? Material::CreateForShader(shader, Object::kDontSave)
                             : Material::CreateWithShaderText(shaderText, Object::kDontSave);
}
