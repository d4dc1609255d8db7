#pragma once

#include "External/lumeloom/Library/SubShader.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ShaderErrorList;

namespace Lumeloom {

class PropertySheet;
struct ParserShader;

// Render-queue numbers of the queue names.
enum RenderQueue {
    kQueueBackground = 1000,
    kQueueGeometry = 2000,
    kQueueAlphaTest = 2450,
    kQueueTransparent = 3000,
    kQueueOverlay = 4000
};

// What a shader asset holds after its text is parsed: the sub-shaders this device can run,
// in order of preference, the default properties, the queue, and the sub-shader chosen for
// each render path at the current level of detail.
class IntShader {
public:
    IntShader();
    ~IntShader();
    IntShader(const IntShader&) = delete;
    IntShader& operator=(const IntShader&) = delete;

    static IntShader* CreateFromParsed(const ParserShader& parsed, ShaderErrorList& errors);

    void ResolveFallback();
    void ResolveDependenciesAndPrune();
    void ComputeSelection();
    void SetMaximumLOD(int lod);
    int GetMaximumLOD() const { return m_MaximumLOD; }

    // -1 when no (first) sub-shader has the tag.
    int GetTag(int tagID, bool firstSubShaderOnly) const;
    // Null when there is no dependency of that name.
    const std::string* GetDependency(const std::string& name) const;
    PropertySheet* CreatePropertySheetCopy() const;

    int GetSubShaderCount() const { return static_cast<int>(m_SubShaders.size()); }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }
    // -1 when no sub-shader serves the render-path category.
    int GetSubShaderForPath(int category) const { return m_PathChoice[category]; }
    int GetRenderQueue() const { return m_RenderQueue; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    const PropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }
    const std::string& GetFallbackName() const { return m_FallbackName; }
    const std::vector<std::pair<std::string, std::string>>& GetDependencies() const { return m_Dependencies; }
    const std::vector<int>& GetUsedShaders() const { return m_UsedShaders; }

private:
    std::vector<std::unique_ptr<SubShader>> m_SubShaders;
    int m_PathChoice[kPathCategoryCount] = {-1, -1, -1, -1};
    int m_RenderQueue = kQueueGeometry;
    int m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    PropertySheet* m_DefaultProperties = nullptr;
    std::string m_FallbackName;
    std::vector<std::pair<std::string, std::string>> m_Dependencies;
    std::vector<int> m_UsedShaders;
};

// Parses shader text and builds its runtime shader; null after parse errors or when no
// sub-shader can run. `parsed` receives the tree (also when null is returned), which the
// caller frees.
IntShader* CreateShaderFromParsed(const char* text, size_t length, std::unique_ptr<ParserShader>& parsed,
                                  ShaderErrorList& errors, int rendererKind);

// The render queue a "QUEUE" tag value names; reports and gives 2000 for an unknown one.
int ParseRenderQueue(const std::string& value);

}  // namespace Lumeloom
