#pragma once

#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

#include <cstring>
#include <vector>

// A dynamic vertex buffer that keeps, per draw, the vertices committed for it as 24-byte
// records (position, packed colour, one uv pair: channel mask 13) and the triangle count.
class CapturingDynamicVBO : public DynamicVBO {
public:
    struct Vertex {
        Vector3f position;
        uint32_t color;
        float u, v;
    };
    struct Draw {
        int topology;
        int triangles;
        std::vector<Vertex> vertices;
    };

    std::vector<Draw> draws;

    bool GetChunk(uint32_t channelMask, int maxVertices, int, int topology, void** outVertices,
                  void** outIndices) override {
        m_ChannelMask = channelMask;
        m_Stride = sizeof(Vertex);
        m_Topology = topology;
        m_Vertices.assign(static_cast<size_t>(maxVertices), Vertex());
        *outVertices = m_Vertices.data();
        *outIndices = nullptr;
        m_Locked = true;
        return true;
    }
    void ReleaseChunk(int vertexCount, int indexCount) override {
        m_VertexCount = vertexCount;
        m_IndexCount = indexCount;
        m_Locked = false;
    }
    void DrawChunk(const VertexChannelBinding&, int triangleCount) override {
        draws.push_back(Draw{m_Topology, triangleCount,
                             std::vector<Vertex>(m_Vertices.begin(), m_Vertices.begin() + m_VertexCount)});
    }

private:
    int m_Topology = 0;
    std::vector<Vertex> m_Vertices;
};

class EffectRecordingDevice : public RecordingGfxDevice {
public:
    CapturingDynamicVBO vbo;
    DynamicVBO* GetDynamicVBO() override { return &vbo; }
};

// The render fixture over a 64 x 64 window with the capturing device.
class EffectTestFixture : public RenderTestFixture {
protected:
    void SetUp() override {
        StartRendering(false, 64, 64);
        SetGfxDevice(&device);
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

    EffectRecordingDevice device;
};
