/*
 * Lets particle renderer tests see what would be drawn without a real graphics device. The fixture
 * installs a recording device whose dynamic vertex buffer hands out plain memory; a renderer asks
 * for a chunk, fills it, releases it with the counts used and draws it, and the buffer keeps a
 * typed copy for each draw. Tests make systems with MakeDrawnSystem, call Draw and then inspect
 * device.vbo. The fixture and its recordings are new for each test.
 */
#pragma once

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ParticleSystem/Tests/ParticleSystemTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// A dynamic vertex buffer that keeps every chunk asked for and, per draw, the vertices and
// indices committed for it (as the particle renderers' two vertex layouts, by channel mask);
// it can be told to refuse chunks.
class RecordingDynamicVBO : public DynamicVBO {
public:
    struct Request {
        uint32_t channelMask;
        int vertices;
        int indices;
        int topology;
    };
    // At most one of the two vertex lists is filled, depending on the stride of the chunk; with
    // any other layout both stay empty.
    struct Draw {
        int triangles;
        std::vector<ParticleVertex> vertices;
        std::vector<LegacyParticleVertex> legacyVertices;
        std::vector<uint16_t> indices;
    };

    bool refuse = false;
    std::vector<Request> requests;
    std::vector<Draw> draws;

    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int topology, void** outVertices,
                  void** outIndices) override {
        // Noted before the refusal, so a test can also see the requests that were turned down.
        requests.push_back({channelMask, maxVertices, maxIndices, topology});
        // The out pointers are left unset on this path, so the caller must check the result before
        // writing.
        if (refuse) return false;
        m_ChannelMask = channelMask;
        m_Stride = VertexStrideForChannelMask(channelMask);
        // Sized for the maximum asked for and zeroed, so vertices a renderer fails to write show
        // up as zeros, not as leftovers of the previous chunk.
        m_Bytes.assign(static_cast<size_t>(maxVertices) * static_cast<size_t>(m_Stride), 0);
        m_Indices.assign(static_cast<size_t>(maxIndices), 0);
        *outVertices = m_Bytes.data();
        *outIndices = m_Indices.data();
        return true;
    }
    void ReleaseChunk(int vertexCount, int indexCount) override {
        // Cuts the buffers down to what was really used. DrawChunk copies whatever is there, so it
        // has to come after this; otherwise the unused tail would be recorded too.
        m_Bytes.resize(static_cast<size_t>(vertexCount) * static_cast<size_t>(m_Stride));
        m_Indices.resize(static_cast<size_t>(indexCount));
    }
    void DrawChunk(const VertexChannelBinding&, int triangleCount) override {
        // The indices are copied, since the next GetChunk overwrites the buffer.
        Draw draw{triangleCount, {}, {}, m_Indices};
        // The layout is recognized by its size alone, which works as long as the two vertex types
        // differ in size.
        if (m_Stride == static_cast<int>(sizeof(ParticleVertex))) Decode(draw.vertices);
        if (m_Stride == static_cast<int>(sizeof(LegacyParticleVertex))) Decode(draw.legacyVertices);
        draws.push_back(draw);
    }

private:
    template <class Vertex>
    void Decode(std::vector<Vertex>& out) const {
        // Counts whole vertices only. The bytes are copied instead of cast because the buffer
        // holds raw bytes, not Vertex objects; an empty buffer is skipped since its pointer may be
        // null.
        out.resize(m_Bytes.size() / sizeof(Vertex));
        if (!out.empty()) std::memcpy(out.data(), m_Bytes.data(), out.size() * sizeof(Vertex));
    }

    std::vector<uint8_t> m_Bytes;
    std::vector<uint16_t> m_Indices;
};

class ParticleRecordingDevice : public RecordingGfxDevice {
public:
    RecordingDynamicVBO vbo;
    DynamicVBO* GetDynamicVBO() override { return &vbo; }
};

// A render manager over a 1280 x 720 window, the recording device with its dynamic buffer
// and one current camera at the origin; the device's view matrix is the identity, so that
// view space is world space in the expected corners.
class ParticleRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSceneModel();
        // The manager is registered before the camera is made and handed to it, and the window
        // size is set before anything is drawn.
        manager = CreateObjectAtRuntime<RenderManager>();
        SetManagerInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0, 0, 1280, 720));
        SetGfxDevice(&device);
        GameObject* cameraObject = CreateGameObject("Eye", "Transform", "Camera", nullptr);
        made.push_back(cameraObject);
        camera = static_cast<Camera*>(cameraObject->FindComponentDerivedFrom(Camera::GetClassIDStatic()));
        manager->SetCurrentCamera(camera);
        device.SetViewMatrix(Matrix4x4f());
    }
    // Scene objects go first, while the manager and the device are still in place. The device is a
    // member of the fixture, so the global pointer to it must be cleared before the fixture ends.
    void TearDown() override {
        for (GameObject* gameObject : made) DestroyGameObjectHierarchy(*gameObject);
        SetGfxDevice(nullptr);
        SetManagerInContext(kRenderManager, nullptr);
        DestroyObjectFromInstanceID(manager->GetInstanceID());
    }

    // A system with its renderer, no size clamp in the way, holding the given particles.
    ParticleSystem* MakeDrawnSystem(const std::vector<ParticleRecord>& records, const char* name = "particles") {
        ParticleSystem* system = MakeParticleSystem(name);
        // Registered here so that TearDown destroys it; a test that creates objects by other means
        // has to add them to made itself.
        made.push_back(system->GetGameObjectPtr());
        RendererOf(*system).m_MaxParticleSize = 1000.0f;
        // An empty list is skipped, leaving a system without particles for tests of that case.
        if (!records.empty()) system->SetParticles(records.data(), static_cast<int>(records.size()), -1);
        return system;
    }
    static ParticleSystemRenderer& RendererOf(ParticleSystem& system) { return *system.GetRenderer(); }
    void Draw(ParticleSystem& system) { RendererOf(system).Render(0, channels); }

    static ParticleRecord Particle(const Vector3f& position, float size, float rotation = 0.0f) {
        ParticleRecord record = MakeRecord(3.0f);
        record.position = position;
        record.size = size;
        record.rotation = rotation;
        record.rotationAxis = Vector3f(0, 1, 0);
        return record;
    }

    RenderManager* manager = nullptr;
    ParticleRecordingDevice device;
    Camera* camera = nullptr;
    VertexChannelBinding channels;
    // The objects that TearDown destroys together with their hierarchies, so list only roots and
    // each of them once.
    std::vector<GameObject*> made;
};
