#pragma once

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Hands out one buffer large enough for any chunk (64 bytes a vertex) and draws nothing.
class DiscardingDynamicVBO : public DynamicVBO {
public:
    bool GetChunk(uint32_t, int maxVertices, int maxIndices, int, void** outVertices, void** outIndices) override {
        m_Vertices.resize(std::max(m_Vertices.size(), static_cast<size_t>(maxVertices) * 64));
        m_Indices.resize(std::max(m_Indices.size(), static_cast<size_t>(maxIndices)));
        *outVertices = m_Vertices.data();
        *outIndices = m_Indices.data();
        return true;
    }
    void ReleaseChunk(int, int) override {}
    void DrawChunk(const VertexChannelBinding&, int) override { benchmark::ClobberMemory(); }

private:
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
};

class DiscardingDevice : public NullGfxDevice {
public:
    DiscardingDynamicVBO vbo;
    DynamicVBO* GetDynamicVBO() override { return &vbo; }
};

// The device, a render manager over a 1280 x 720 window and a current camera at the origin,
// once per benchmark program.
inline void StartParticleDrawing() {
    static DiscardingDevice device;
    static bool started = false;
    if (started) return;
    started = true;
    RenderManager* manager = CreateObjectAtRuntime<RenderManager>();
    SetManagerInContext(kRenderManager, manager);
    manager->SetWindowRect(Rectf(0, 0, 1280, 720));
    SetGfxDevice(&device);
    GameObject* eye = CreateGameObject("Eye", "Transform", "Camera", nullptr);
    manager->SetCurrentCamera(static_cast<Camera*>(eye->FindComponentDerivedFrom(Camera::GetClassIDStatic())));
}
