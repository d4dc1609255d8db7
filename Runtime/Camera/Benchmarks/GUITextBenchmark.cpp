/*
 * Compares two routes by which text reaches a dynamic vertex buffer: GUIText::RenderGUIElement,
 * and a plain copy of the vertices and indices a TextMesh has already produced. Both use a Scene
 * that installs a null device whose buffer is ordinary memory, so no driver work enters the times.
 * Each benchmark call builds its own Scene and its destructor takes it down again, while the
 * object model is started once per process.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Camera/RenderLayers/BuiltinGUIShaders.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// A 200-character GUI text laid out anew into the dynamic buffer each frame, against drawing
// the same glyphs from a text mesh's finished geometry through the same buffer (the copy and
// draw every frame shares, without the layout).
namespace {

// Keeps the chunk memory in two vectors that grow and never shrink, so once the largest request
// has been met, later frames allocate nothing. Pointers from GetChunk hold until a later call has
// to grow a vector.
class BenchVBO : public DynamicVBO {
public:
    bool GetChunk(uint32_t mask, int maxVertices, int maxIndices, int, void** vertices, void** indices) override {
        m_ChannelMask = mask;
        // Sets aside 24 bytes a vertex whatever the mask says: 780 vertices take 18,720 bytes. A
        // caller that writes more per vertex would run past the end.
        if (m_Vertices.size() < size_t(maxVertices) * 24) m_Vertices.resize(size_t(maxVertices) * 24);
        if (m_Indices.size() < size_t(maxIndices)) m_Indices.resize(size_t(maxIndices));
        *vertices = m_Vertices.data();
        *indices = m_Indices.data();
        return true;
    }
    void ReleaseChunk(int vertexCount, int indexCount) override {
        m_VertexCount = vertexCount;
        m_IndexCount = indexCount;
    }
    void DrawChunk(const VertexChannelBinding&, int triangles) override { drawn += triangles; }
    int64_t drawn = 0;

private:
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
};

class BenchDevice : public NullGfxDevice {
public:
    DynamicVBO* GetDynamicVBO() override { return &vbo; }
    BenchVBO vbo;
};

struct Scene {
    BenchDevice device;
    Texture2D* texture = nullptr;
    Material* material = nullptr;
    Font* font = nullptr;
    GameObject* gameObject = nullptr;
    std::string text;

    Scene() {
        // The benchmark library may call a benchmark function several times to settle the
        // iteration count, and each call makes a new Scene; the flag limits the class set-up to
        // the first.
        static bool started = false;
        if (!started) {
            started = true;
            StartObjectModel();
            Object::InitializeAllClasses();
            InitializeMessageHandlers();
        }
        SetGfxDevice(&device);
        texture = CreateObjectAtRuntime<Texture2D>();
        texture->InitTexture(256, 256, kTexFormatAlpha8, 0, 1);
        material = Material::CreateWithShaderText(kFontShaderSource, 0);
        font = CreateObjectAtRuntime<Font>();
        font->SetLineSpacingField(1.0f);
        font->SetTexture(texture);
        font->SetMaterial(material);
        font->WakeAfterLoad(1);
        // Every 40th character is a line break, which gives five breaks (39, 79, 119, 159, 199)
        // and 195 letters. The item rate counts all 200.
        for (int i = 0; i < 200; ++i) text += i % 40 == 39 ? '\n' : static_cast<char>('A' + i % 26);
        gameObject = CreateGameObject("Text", "Transform", "GUIText", "TextMesh", nullptr);
    }
    // Users go before what they use: the components, then font, material, shader and texture. The
    // shader is read from the material while that still exists, and the device is unset last,
    // before the member it points to is destroyed.
    ~Scene() {
        DestroyGameObjectHierarchy(*gameObject);
        Shader* shader = material->GetShader();
        for (Object* object : std::initializer_list<Object*>{font, material, shader, texture}) {
            DestroyObjectFromInstanceID(object->GetInstanceID());
        }
        SetGfxDevice(nullptr);
    }
    // Dereferences the lookup without a test, so T must be one of the component classes named in
    // CreateGameObject above.
    template <class T>
    T& Get() {
        return *static_cast<T*>(gameObject->FindComponentDerivedFrom(T::GetClassIDStatic()));
    }
};

void BM_GUITextLayoutPerFrame(benchmark::State& state) {
    Scene scene;
    GUIText& text = scene.Get<GUIText>();
    text.SetFont(scene.font);
    text.SetText(scene.text);
    const Rectf camera(0, 0, 1280, 720);
    for (auto _ : state) text.RenderGUIElement(camera);
    benchmark::DoNotOptimize(scene.device.vbo.drawn);
    state.SetItemsProcessed(state.iterations() * int64_t(scene.text.size()));
}
BENCHMARK(BM_GUITextLayoutPerFrame)->Unit(benchmark::kMicrosecond);

void BM_TextMeshGeometryPerFrame(benchmark::State& state) {
    Scene scene;
    TextMesh& text = scene.Get<TextMesh>();
    text.SetFont(scene.font);
    text.SetText(scene.text);
    Mesh& mesh = *text.GetMesh();
    dynamic_array<uint32_t> triangles;
    mesh.GetTriangles(triangles);
    // The mesh gives 32-bit indices and the chunk holds 16-bit ones; the narrowing keeps their
    // values only while vertex numbers stay below 65,536. Done here, it stays out of the timing.
    std::vector<uint16_t> indices(triangles.begin(), triangles.end());
    const VertexData& vertices = mesh.GetVertexData();
    // Takes at most 20 bytes a vertex, which fits the 24 that GetChunk reserves, and never more
    // than the mesh holds.
    const size_t vertexBytes = std::min<size_t>(vertices.GetDataSize(), size_t(vertices.GetVertexCount()) * 20);
    DynamicVBO& vbo = scene.device.vbo;
    for (auto _ : state) {
        void* vertexOut = nullptr;
        void* indexOut = nullptr;
        vbo.GetChunk(9, int(vertices.GetVertexCount()), int(indices.size()), DynamicVBO::kIndexedTriangles,
                     &vertexOut, &indexOut);
        std::memcpy(vertexOut, vertices.GetDataPtr(), vertexBytes);
        std::memcpy(indexOut, indices.data(), indices.size() * sizeof(uint16_t));
        vbo.ReleaseChunk(int(vertices.GetVertexCount()), int(indices.size()));
        for (int pass = 0; pass < scene.material->GetPassCount(); ++pass) {
            // A pass for which SetPass returns null is skipped; each other pass draws the same
            // chunk again without a new copy.
            if (const VertexChannelBinding* channels = scene.material->SetPass(pass)) {
                vbo.DrawChunk(*channels, int(indices.size() / 3));
            }
        }
    }
    benchmark::DoNotOptimize(scene.device.vbo.drawn);
    state.SetItemsProcessed(state.iterations() * int64_t(scene.text.size()));
}
BENCHMARK(BM_TextMeshGeometryPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
