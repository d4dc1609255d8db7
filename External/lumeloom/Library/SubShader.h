#pragma once

#include "External/lumeloom/Library/ParseTree.h"

#include <cstdint>
#include <vector>

class ShaderErrorList;

namespace Lumeloom {

class Pass;
class PropertySheet;

// Render-path categories of a sub-shader's path mask and of the shader's per-path choice.
enum RenderPathCategory {
    kPathVertexLit = 0,
    kPathVertexLitLightmapped = 1,
    kPathForward = 2,
    kPathDeferred = 3,
    kPathCategoryCount = 4
};

// One way of drawing a shader: its passes (one reference each) with their tags and LOD.
class SubShader {
public:
    SubShader() = default;
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // Null when a UsePass of it found nothing. `usedShaders` gets the instance ids of the
    // shaders it took passes from.
    static SubShader* CreateFromParsed(const ParserSubShader& parsed, std::vector<int>& usedShaders,
                                       ShaderErrorList& errors);

    // May drop passes the device cannot run; false when the sub-shader cannot run at all.
    bool IsSupported(const PropertySheet* sheet);
    void ComputeChannels(const PropertySheet* sheet);
    void ComputePathMask();
    // The same passes, shared, for a shader that falls back to this one.
    SubShader* CopyForFallback() const;
    void InsertPassAtFront(Pass* pass);
    void AppendPass(Pass* pass);

    int GetPassCount() const { return static_cast<int>(m_Passes.size()); }
    Pass* GetPass(int index) const { return m_Passes[index]; }
    int GetValidPassCount() const { return m_ValidPassCount; }
    const ParserTagMap& GetTags() const { return m_Tags; }
    // -1 when the sub-shader has no such tag.
    int GetTag(int tagID) const;
    uint32_t GetChannels() const { return m_Channels; }
    const std::vector<int32_t>& GetPropertyIDs() const { return m_PropertyIDs; }
    int GetLOD() const { return m_LOD; }
    uint32_t GetPathMask() const { return m_PathMask; }
    bool HasForwardAddPass() const { return m_HasForwardAdd; }
    bool ForwardAddUsesShadows() const { return m_ForwardAddUsesShadows; }
    bool HasOnlyShadowPasses() const { return m_OnlyShadowPasses; }

private:
    void ResolveUsePass(const std::string& name, std::vector<int>& usedShaders, ShaderErrorList& errors);
    void RemovePass(size_t index);

    std::vector<Pass*> m_Passes;
    int m_ValidPassCount = 0;
    ParserTagMap m_Tags;
    uint32_t m_Channels = 0;
    std::vector<int32_t> m_PropertyIDs;
    int m_LOD = 0;
    uint32_t m_PathMask = 0;
    bool m_HasForwardAdd = false;
    bool m_ForwardAddUsesShadows = false;
    bool m_OnlyShadowPasses = false;
};

}  // namespace Lumeloom
