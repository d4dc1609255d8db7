#pragma once

#include "Runtime/Utilities/dynamic_array.h"

class IntermediateRenderer;

// A list of one-frame renderers that owns its entries: a camera's, or the scene's for the
// frame.
class IntermediateRenderers {
public:
    IntermediateRenderers() : m_Renderers(kMemRenderer) {}
    ~IntermediateRenderers() { Delete(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    void Add(IntermediateRenderer* renderer) { m_Renderers.push_back(renderer); }
    // Destroys the entries from start on and cuts the list there.
    void Delete(size_t start);
    size_t size() const { return m_Renderers.size(); }
    IntermediateRenderer* operator[](size_t index) const { return m_Renderers[index]; }

private:
    dynamic_array<IntermediateRenderer*> m_Renderers;
};
