/*
 * Lets tests examine what a GUI element sends to the graphics device. An element asks the current
 * device for its dynamic buffer, fills a chunk of plain memory there and draws it; the draw copies
 * that chunk and the surrounding device state into a list which the test reads through Draws().
 * The fixture makes the recording device current before the test body runs. A test that needs real
 * pixels calls StartGUI again for a real device and reads them with Pixel(), and then nothing is
 * recorded.
 */
#pragma once

#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"

#include <cstring>
#include <vector>

// The recording device with a dynamic buffer that keeps every drawn chunk: its vertex
// bytes, indices, triangle count, the view matrix and the stereo eye at the draw.
class ChunkRecordingVBO : public DynamicVBO {
public:
    struct Draw {
        uint32_t channelMask;
        int stride;
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
        int triangles;
        int eye;
        Matrix4x4f view;
        int viewport[4];

        template <class T>
        T Get(int vertex, int offset) const {
            T value;
            // The copy reads a value at any byte position, whatever alignment T wants. Vertex 5 at
            // offset 12 with a stride of 24 starts at byte 5 * 24 + 12 = 132.
            std::memcpy(&value, &vertices[static_cast<size_t>(vertex * stride + offset)], sizeof(T));
            return value;
        }
    };

    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int, void** outVertices,
                  void** outIndices) override {
        // A refusal returns before anything is written, so the output pointers stay as the caller
        // set them.
        if (refuse) return false;
        m_ChannelMask = channelMask;
        // Bytes per vertex, added up from three channel bits: mask 13 (1 + 4 + 8) gives 12 + 4 + 8
        // = 24, mask 9 gives 20. Other bits add nothing here, and the byte offsets used by the
        // tests rest on these sizes.
        m_Stride = (channelMask & 1 ? 12 : 0) + (channelMask & 4 ? 4 : 0) + (channelMask & 8 ? 8 : 0);
        m_VertexBytes.assign(static_cast<size_t>(maxVertices * m_Stride), 0);
        m_Indices.assign(static_cast<size_t>(maxIndices), 0);
        *outVertices = m_VertexBytes.data();
        *outIndices = m_Indices.data();
        m_Locked = true;
        return true;
    }
    void ReleaseChunk(int vertexCount, int indexCount) override {
        // DrawChunk cuts its copies to these counts, so a chunk has to be released before it is
        // drawn.
        m_VertexCount = vertexCount;
        m_IndexCount = indexCount;
        m_Locked = false;
    }
    void DrawChunk(const VertexChannelBinding&, int triangleCount) override {
        Draw draw;
        draw.channelMask = m_ChannelMask;
        draw.stride = m_Stride;
        // Only the released part is kept, so the sizes in a Draw tell how much was filled. It has
        // to be a copy, since the next GetChunk overwrites both buffers.
        draw.vertices.assign(m_VertexBytes.begin(), m_VertexBytes.begin() + m_VertexCount * m_Stride);
        draw.indices.assign(m_Indices.begin(), m_Indices.begin() + m_IndexCount);
        draw.triangles = triangleCount;
        draw.eye = GetStereo3DEye();
        // Text is placed by the view matrix and not by its vertices, so tests need the matrix to
        // find it.
        draw.view = CurrentGraphicsDevice()->GetViewMatrix();
        CurrentGraphicsDevice()->GetViewport(draw.viewport);
        draws.push_back(draw);
    }

    bool refuse = false;
    std::vector<Draw> draws;

private:
    std::vector<uint8_t> m_VertexBytes;
    std::vector<uint16_t> m_Indices;
};

class ChunkRecordingDevice : public RecordingGfxDevice {
public:
    DynamicVBO* GetDynamicVBO() override { return &vbo; }
    ChunkRecordingVBO vbo;
};

// Render tests of GUI elements on the chunk-recording device (or the real one).
class GUITestFixture : public RenderTestFixture {
protected:
    void SetUp() override { StartGUI(false, 1280, 720); }
    void StartGUI(bool realDevice, int width, int height) {
        ASSERT_NO_FATAL_FAILURE(StartRendering(realDevice, width, height));
        if (!realDevice) SetGfxDevice(&device);
        GetCameraRenderSteps().guiLayer = GUILayer::RenderCameraLayer;
    }
    void TearDown() override {
        // Both calls clear state that lives outside the fixture and could otherwise reach the next
        // test.
        CleanupGUITextureMaterial();
        ResetStereo3DSettings();
        RenderTestFixture::TearDown();
    }
    // A camera over the whole window with a GUI layer.
    Camera& GUICamera() {
        Camera& camera = MakeCamera("GUICamera");
        AddComponents(*camera.GetGameObjectPtr(), "GUILayer", nullptr);
        return camera;
    }
    static GUILayer& LayerOf(Camera& camera) {
        return *static_cast<GUILayer*>(camera.GetGameObjectPtr()->FindComponentDerivedFrom(GUILayer::GetClassIDStatic()));
    }
    // className has to name T or a class derived from it, because the final cast is unchecked.
    // With the default scale of zero a texture element gets its size from its pixel inset alone.
    template <class T>
    T& MakeElement(const char* className, const Vector3f& position, const Vector3f& scale = Vector3f(0, 0, 0)) {
        GameObject* gameObject = CreateGameObject("Element", "Transform", className, nullptr);
        gameObjects.push_back(gameObject);
        Transform& transform =
            *static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        transform.SetLocalPosition(position);
        transform.SetLocalScale(scale);
        return *static_cast<T*>(gameObject->FindComponentDerivedFrom(T::GetClassIDStatic()));
    }
    Texture2D* MakeTexture(int width, int height, const ColorRGBAByte& color = ColorRGBAByte(255, 255, 255, 255)) {
        Texture2D* texture = Keep(CreateObjectAtRuntime<Texture2D>());
        // An EXPECT, because the ASSERT macros of gtest return without a value and so do not
        // compile in a function that returns one.
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        std::vector<ColorRGBAByte> pixels(static_cast<size_t>(width * height), color);
        texture->SetPixels32(pixels.data(), 0);
        texture->Apply(false, false);
        return texture;
    }
    std::vector<ChunkRecordingVBO::Draw>& Draws() { return device.vbo.draws; }
    static std::vector<uint8_t> Pixel(int x, int y) {
        std::vector<uint8_t> rgba(4);
        CurrentGraphicsDevice()->ReadBackBufferPixels(x, y, 1, 1, rgba.data());
        return rgba;
    }

    ChunkRecordingDevice device;
};
