/*
 * Turns a parsed sub-shader into a list of reference-counted passes and works out what the device
 * can do with it. Passes are built from the parse tree or borrowed from another shader by UsePass.
 * IsSupported then prunes the list, and ComputeChannels and ComputePathMask summarise whatever
 * passes are left, so they describe the final list only when run after it. Passes may be shared
 * between sub-shaders, so every route into the list must bring a reference that the destructor or
 * RemovePass gives back.
 */
#include "External/lumeloom/Library/SubShader.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderErrorList.h"

#include <algorithm>

namespace Lumeloom {

namespace {

// Tag ids ignore ASCII case, so a pass written as "ShadowCaster" matches too.
bool IsShadowPass(const Pass& pass) {
    return pass.HasTagValue(GetShaderTagID("LIGHTMODE"), GetShaderTagID("SHADOWCASTER"),
                            GetShaderTagID("SHADOWCOLLECTOR"));
}

}  // namespace

SubShader::~SubShader() {
    for (Pass* pass : m_Passes) pass->Release();
}

SubShader* SubShader::CreateFromParsed(const ParserSubShader& parsed, std::vector<int>& usedShaders,
                                       ShaderErrorList& errors) {
    // Held by a unique_ptr so that the early return below also releases the passes gathered so
    // far.
    std::unique_ptr<SubShader> subShader(new SubShader());
    for (const std::unique_ptr<ParserBasePass>& base : parsed.passes) {
        switch (base->kind) {
            case ParserBasePass::kNormal:
                subShader->AppendPass(Pass::CreateFromParsed(static_cast<const ParserPass&>(*base), errors,
                                                             subShader->m_PropertyIDs));
                break;
            case ParserBasePass::kGrab:
                subShader->AppendPass(Pass::CreateGrabPass(static_cast<const ParserGrabPass&>(*base)));
                break;
            case ParserBasePass::kUse: {
                const int before = subShader->GetPassCount();
                subShader->ResolveUsePass(static_cast<const ParserUsePass&>(*base).name, usedShaders, errors);
                // An unchanged count means the UsePass found nothing, whether through a bad name,
                // an unknown shader or an unknown pass; the whole sub-shader is then given up.
                if (subShader->GetPassCount() == before) return nullptr;
                break;
            }
        }
    }
    subShader->m_Tags = parsed.tags;
    subShader->m_LOD = parsed.lod;
    return subShader.release();
}

// Takes over the caller's reference, unlike InsertPassAtFront, which adds its own; a caller
// sharing a pass must retain it first.
void SubShader::AppendPass(Pass* pass) {
    m_Passes.push_back(pass);
    ++m_ValidPassCount;
}

void SubShader::InsertPassAtFront(Pass* pass) {
    pass->Retain();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_ValidPassCount;
}

void SubShader::ResolveUsePass(const std::string& name, std::vector<int>& usedShaders, ShaderErrorList& errors) {
    // Shader names may contain slashes, so the last one separates the pass: "A/B/BASE" means pass
    // "BASE" of shader "A/B". A slash at index 0 would leave no shader name.
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        errors.Add("UsePass: unable to separate shader/passname part in '" + name + "'", -1, false, false);
        return;
    }
    int instanceID = 0;
    IntShader* shader = ScriptMapper::FindRuntimeShader(name.substr(0, slash), &instanceID);
    if (shader == nullptr) return;
    // Recorded before the pass is looked up, so the shader is listed even when it has no pass of
    // that name.
    if (instanceID != 0) usedShaders.push_back(instanceID);
    if (shader->GetSubShaderCount() == 0) return;
    const std::string passName = name.substr(slash + 1);
    const SubShader& source = shader->GetSubShader(0);
    for (Pass* pass : source.m_Passes) {
        if (pass->GetName() == passName) {
            pass->Retain();
            AppendPass(pass);
        }
    }
}

void SubShader::RemovePass(size_t index) {
    m_Passes[index]->Release();
    m_Passes.erase(m_Passes.begin() + static_cast<std::ptrdiff_t>(index));
    --m_ValidPassCount;
}

// Unsupported shadow passes stay in the list but leave the valid count. With fixed function, other
// unsupported passes fail the sub-shader, except VertexLMRGBM ones, which are dropped. Without it
// they are removed, and the sub-shader survives only if the passes left are all shadow passes. A
// false result can come after some passes have already been removed.
bool SubShader::IsSupported(const PropertySheet* sheet) {
    const bool fixedFunction = GetDeviceCaps().hasFixedFunction;
    const int lightMode = GetShaderTagID("LIGHTMODE");
    const int lightmappedRGBM = GetShaderTagID("VertexLMRGBM");
    bool removed = false;
    for (size_t i = 0; i < m_Passes.size();) {
        Pass& pass = *m_Passes[i];
        if (pass.IsSupported(sheet)) {
            ++i;
        } else if (IsShadowPass(pass)) {
            --m_ValidPassCount;
            ++i;
        } else if (fixedFunction) {
            if (!pass.HasTagValue(lightMode, lightmappedRGBM, lightmappedRGBM)) return false;
            // The index stays put after a removal because the next pass has moved into this slot.
            RemovePass(i);
        } else {
            RemovePass(i);
            removed = true;
        }
    }
    if (!removed) return true;
    if (m_Passes.empty()) return false;
    for (Pass* pass : m_Passes) {
        if (!IsShadowPass(*pass)) return false;
    }
    m_OnlyShadowPasses = true;
    return true;
}

void SubShader::ComputeChannels(const PropertySheet* sheet) {
    m_Channels = 0;
    for (Pass* pass : m_Passes) m_Channels |= pass->ComputeChannels(sheet);
}

void SubShader::ComputePathMask() {
    uint32_t mask = 0;
    bool hasAlwaysPass = false;
    for (Pass* pass : m_Passes) {
        switch (pass->ComputeLightMode()) {
            case kLightModeVertex:
                mask |= 1u << kPathVertexLit;
                break;
            case kLightModeVertexLM:
            case kLightModeVertexLMRGBM:
                mask |= 1u << kPathVertexLitLightmapped;
                break;
            case kLightModeForwardBase:
                mask |= 1u << kPathForward;
                break;
            case kLightModePrepassBase:
            case kLightModePrepassFinal:
                mask |= 1u << kPathDeferred;
                break;
            case kLightModeForwardAdd:
                m_HasForwardAdd = true;
                if (pass->UsesShadowKeywords()) m_ForwardAddUsesShadows = true;
                break;
            case kLightModeAlways:
                hasAlwaysPass = true;
                break;
            default:
                break;
        }
    }
    // Always passes count only when no other pass set a path bit; they then serve vertex-lit and
    // forward, 1 | 4 = 5.
    if (mask == 0 && hasAlwaysPass) mask = 1u << kPathVertexLit | 1u << kPathForward;
    m_PathMask = mask;
}

// Passes are retained, not cloned, so both sub-shaders point to the same objects. The path mask
// and forward-add flags are not copied and keep their defaults until ComputePathMask runs on the
// copy.
SubShader* SubShader::CopyForFallback() const {
    SubShader* copy = new SubShader();
    for (Pass* pass : m_Passes) {
        pass->Retain();
        copy->m_Passes.push_back(pass);
    }
    copy->m_ValidPassCount = static_cast<int>(m_Passes.size());
    copy->m_Tags = m_Tags;
    copy->m_Channels = m_Channels;
    copy->m_LOD = m_LOD;
    return copy;
}

int SubShader::GetTag(int tagID) const {
    ParserTagMap::const_iterator found = m_Tags.find(tagID);
    return found != m_Tags.end() ? found->second : -1;
}

}  // namespace Lumeloom
