/*
 * Gives render loop tests a scene built by hand and one log that shows, in order, what a loop did
 * with it. A test calls Add for each renderer, which fills in both the visible entry and the
 * render object that refers to it, and then hands the list to a loop. The device, the dynamic
 * buffer and the fixture all use the static FakeRenderer::Log(), so passes, chunks and immediate
 * draws can be compared as one sequence. SetUp and TearDown clear that log, and TakeLog empties it
 * between the steps of a test.
 */
#pragma once

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderLoops/ShadingLoop.h"
#include "Runtime/Camera/Tests/FakeRenderer.h"
#include "Runtime/Camera/Tests/LightTestFixture.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Misc/QualitySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A fake renderer that never joins the mesh renderer's merged draw, so that every draw shows
// in the log at once; its static batch index is set by hand.
class LoopRenderer : public FakeRenderer {
public:
    explicit LoopRenderer(const std::string& rendererName) : FakeRenderer(rendererName, kRendererParticle) {}
    int GetStaticBatchIndex() const override { return staticBatchIndex; }
    // Writes a member inherited from the base classes, so a test can give a renderer lightmap
    // coordinates without baked data.
    void SetLightmapTilingOffset(const Vector4f& value) { m_LightmapTilingOffset = value; }
    int staticBatchIndex = 0;
};

// Chunks of the shared dynamic buffer as drawn: vertex count, channel mask and the floats.
class LoopRecordingVBO : public DynamicVBO {
public:
    struct Draw {
        uint32_t channels;
        int vertexCount;
        std::vector<float> data;
    };
    bool GetChunk(uint32_t channelMask, int maxVertices, int, int, void** outVertices, void** outIndices) override {
        m_ChannelMask = channelMask;
        // Only two channel bits add to the stride: bit 0 gives 12 bytes (three floats) and bit 3
        // gives 8 bytes (two floats). Mask 9 makes 20 bytes, so 4 vertices take 4 * 20 / 4 = 20
        // floats.
        m_Stride = (channelMask & 1 ? 12 : 0) + (channelMask & 8 ? 8 : 0);
        // The caller writes straight into this vector, so the pointer handed out holds only until
        // the next GetChunk refills it.
        m_Data.assign(static_cast<size_t>(maxVertices * m_Stride / 4), 0.0f);
        *outVertices = m_Data.data();
        *outIndices = nullptr;
        return true;
    }
    // The count really used may be below the maximum asked for; the data is not cut down to it, so
    // a test reads only the first vertexCount vertices.
    void ReleaseChunk(int vertexCount, int) override { m_VertexCount = vertexCount; }
    void DrawChunk(const VertexChannelBinding&, int) override {
        // The floats are copied, since the next GetChunk overwrites m_Data.
        draws.push_back(Draw{m_ChannelMask, m_VertexCount, m_Data});
        FakeRenderer::Log().push_back("chunk " + std::to_string(m_VertexCount));
    }
    std::vector<Draw> draws;

private:
    std::vector<float> m_Data;
};

// Writes each pass application ("pass") and each immediate-mode draw into the fake renderers'
// log, so that one list shows the order of set-up and draws.
class LoopRecordingDevice : public LightRecordingDevice {
public:
    // The depth state serves as the mark of a pass: each call logs one entry, even when the same
    // state is set twice.
    void SetDepthState(const DepthStateObject* state) override {
        LightRecordingDevice::SetDepthState(state);
        FakeRenderer::Log().push_back("pass");
    }
    void ImmediateBegin(int) override { immediateVertices.clear(); immediateTexCoords.clear(); }
    void ImmediateTexCoordAllUnits(float x, float y, float z) override { immediateTexCoords.push_back(Vector3f(x, y, z)); }
    void ImmediateTexCoord(int unit, float x, float y, float z) override {
        // Other units are dropped, so a vertex with several units still adds one coordinate and
        // the list stays parallel to the vertices.
        if (unit == 0) immediateTexCoords.push_back(Vector3f(x, y, z));
    }
    void ImmediateVertex(float x, float y, float z) override { immediateVertices.push_back(Vector3f(x, y, z)); }
    void ImmediateEnd() override {
        FakeRenderer::Log().push_back("immediate " + std::to_string(immediateVertices.size()));
        // ImmediateBegin clears the working lists, so the finished draw is kept here until the
        // next ImmediateEnd replaces it.
        lastVertices = immediateVertices;
        lastTexCoords = immediateTexCoords;
    }
    DynamicVBO* GetDynamicVBO() override { return &vbo; }

    std::vector<Vector3f> immediateVertices, immediateTexCoords, lastVertices, lastTexCoords;
    LoopRecordingVBO vbo;
};

// Lights, quality settings and a camera at the origin looking down +z, with render objects
// made by hand so that a test may drive one loop directly.
class LoopTestFixture : public LightTestFixture {
protected:
    void SetUp() override {
        LightTestFixture::SetUp();
        SetGfxDevice(&loopDevice);
        // GetDeviceCaps gives access to shared state; TearDown writes this copy back, so a test
        // may change capabilities freely.
        savedCaps = GetDeviceCaps();
        FakeRenderer::Log().clear();
        quality = Keep(CreateObjectAtRuntime<QualitySettings>());
        SetManagerInContext(kQualitySettings, quality);
        quality->SetPixelLightCount(4);
        quality->SetShadowDistance(20.0f);
        camera = &MakeCamera("Eye");
        context = &camera->GetRenderLoopContext();
        context->worldToCamera = camera->GetWorldToCameraMatrix();
        context->shadowCullData.shadowDistance = 100.0f;
        context->firstQueue = 0;
        context->endQueue = RenderLoopContext::kFirstTransparentQueue;
        // Each render object points into this array. Growing past 512 entries would move them and
        // leave the earlier pointers dangling, so one test may add at most 512.
        visible.reserve(512);
    }
    void TearDown() override {
        Manager().EndLightCulling();
        GetDeviceCaps() = savedCaps;
        SetManagerInContext(kQualitySettings, nullptr);
        // SetUp installs no lightmap settings; a test that does so need not remove them itself.
        SetManagerInContext(kLightmapSettings, nullptr);
        FakeRenderer::Log().clear();
        LightTestFixture::TearDown();
    }
    // A renderer at a point with one material; its render object goes into the list.
    void Add(dynamic_array<RenderObject>& list, LoopRenderer& renderer, Material* material, const Vector3f& center,
             float sortDistance = 0.0f) {
        // Only the renderer's address is kept below, so it must outlive the list.
        renderer.materials = {material};
        VisibleRenderer entry;
        entry.renderer = &renderer;
        entry.lodFade = 0.999f;
        entry.transformInfo.worldMatrix.SetTranslate(center);
        entry.transformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        entry.transformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        visible.push_back(entry);
        RenderObject object;
        object.material = material;
        object.shader = material->GetShader();
        object.queue = static_cast<int16_t>(material->GetRenderQueue());
        // The index is copied now: set staticBatchIndex before calling Add, as a later change does
        // not reach the render object.
        object.staticBatchIndex = renderer.GetStaticBatchIndex();
        object.sortDistance = sortDistance;
        object.visible = &visible.back();
        list.push_back(object);
    }
    void CullLights() {
        // Ends an earlier culling first, so a test may call this again after changing its lights.
        Manager().EndLightCulling();
        Manager().StartLightCulling(context->shadowCullData, false);
    }
    Light& PixelLight(const Vector3f& position, float range = 20.0f) {
        Light& light = MakeLight(Light::kPoint, position);
        light.SetRange(range);
        light.SetLightmapping(Light::kRealtimeOnly);
        light.SetRenderMode(Light::kRenderImportant);
        return light;
    }
    // Draws 300 objects of the material for four frames with `run`: the stores keep the
    // capacities they reached in the first.
    void ExpectStoresKeepTheirCapacity(Material* material, const ShadingLoopStores& stores,
                                       const std::function<void(dynamic_array<RenderObject>&)>& run) {
        // The renderers are held by pointer so that their addresses stay fixed while the vector
        // grows.
        std::vector<std::unique_ptr<LoopRenderer>> renderers;
        dynamic_array<RenderObject> objects;
        for (int i = 0; i < 300; ++i) {
            renderers.emplace_back(new LoopRenderer("r"));
            Add(objects, *renderers.back(), material, Vector3f(static_cast<float>(i % 10), 0, 5));
        }
        run(objects);
        const size_t records = stores.records.capacity(), passes = stores.passes.capacity();
        const size_t store = stores.lightStore.GetCapacity();
        // The same list is passed each time, so `run` has to leave it fit to be drawn again.
        for (int frame = 0; frame < 3; ++frame) run(objects);
        EXPECT_EQ(records, stores.records.capacity());
        EXPECT_EQ(passes, stores.passes.capacity());
        EXPECT_EQ(store, stores.lightStore.GetCapacity());
    }
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> log = FakeRenderer::Log();
        FakeRenderer::Log().clear();
        return log;
    }

    LoopRecordingDevice loopDevice;
    DeviceCapabilities savedCaps;
    QualitySettings* quality = nullptr;
    Camera* camera = nullptr;
    RenderLoopContext* context = nullptr;
    dynamic_array<VisibleRenderer> visible;
};
