#pragma once

#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Shaders/Material.h"

#include <string>
#include <vector>

// A renderer of the render-loop tests: its materials and bias are set by hand and each draw
// is written to the shared log as "name subset".
class FakeRenderer : public BaseRenderer {
public:
    explicit FakeRenderer(const std::string& rendererName, RendererType type = kRendererMesh)
        : BaseRenderer(type), name(rendererName) {}

    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }

    void Render(int subsetIndex, const Lumeloom::VertexChannelBinding&) override {
        Log().push_back(name + " " + std::to_string(subsetIndex));
    }
    void RefreshCachedTransform() override {}
    int GetLayer() const override { return 0; }
    float GetSortDistanceBias() const override { return bias; }
    int GetMaterialCount() const override { return static_cast<int>(materials.size()); }
    PPtr<Material> GetMaterial(int index) const override { return materials[static_cast<size_t>(index)]; }

    std::string name;
    std::vector<PPtr<Material>> materials;
    float bias = 0.0f;
};
