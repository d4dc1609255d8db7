#pragma once

#include "Runtime/Camera/RenderLayers/Tests/GUITestSupport.h"

#include <cstring>
#include <vector>

// A drawn vertex of the effects: position, packed colour and one uv pair (channel mask 13).
struct EffectVertex {
    Vector3f position;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(EffectVertex) == 24, "channel mask 13 is 24 bytes a vertex");

// The render fixture over a 64 x 64 window with the chunk-recording device.
class EffectTestFixture : public RenderTestFixture {
protected:
    void SetUp() override {
        StartRendering(false, 64, 64);
        SetGfxDevice(&device);
    }
    std::vector<ChunkRecordingVBO::Draw>& Draws() { return device.vbo.draws; }
    static std::vector<EffectVertex> VerticesOf(const ChunkRecordingVBO::Draw& draw) {
        EXPECT_EQ(13u, draw.channelMask);
        std::vector<EffectVertex> vertices(draw.vertices.size() / sizeof(EffectVertex));
        if (!vertices.empty()) std::memcpy(vertices.data(), draw.vertices.data(), draw.vertices.size());
        return vertices;
    }
    static ColorRGBAByte Unpack(uint32_t packed) {
        ColorRGBAByte color;
        color.SetUInt32(packed);
        return color;
    }
    template <class T>
    T& AddComponent(GameObject& gameObject) {
        return *static_cast<T*>(::AddComponent(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
    }

    ChunkRecordingDevice device;
};
