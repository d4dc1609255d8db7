/*
 * Exercises the text mesh component on real game objects: when it regenerates, what its mesh
 * contains and how the mesh reaches a mesh renderer. SetUp replaces the hand-over function with
 * one that records its arguments in a shared list, so tests can count hand-overs; TearDown puts
 * the real function back. Regeneration is observed through the component's counter, read before
 * and after a change.
 */
#include "Runtime/Filters/Misc/TextMesh.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A function-local static, because the recorder is a plain function pointer and cannot carry a
// fixture. It outlives a single test, so SetUp clears it.
std::vector<std::pair<Component*, Mesh*> >& HandedMeshes() {
    static std::vector<std::pair<Component*, Mesh*> > meshes;
    return meshes;
}

void RecordRendererMesh(Component& renderer, Mesh* mesh) { HandedMeshes().emplace_back(&renderer, mesh); }

class TextMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Classes and message handlers are set up once per process, however many tests of this
        // fixture run.
        static bool started = false;
        if (!started) {
            started = true;
            StartObjectModel();
            Object::InitializeAllClasses();
            InitializeMessageHandlers();
        }
        HandedMeshes().clear();
        TextMesh::SetRendererMeshFunction(RecordRendererMesh);
    }
    void TearDown() override {
        TextMesh::SetRendererMeshFunction(nullptr);
        // Game objects go before the fonts that their text meshes refer to.
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        for (Object* object : objects) DestroyObjectFromInstanceID(object->GetInstanceID());
    }
    // Setting the font already regenerates the mesh once, so tests that count regenerations take
    // their starting value afterwards.
    TextMesh& MakeTextMesh(Font* font) {
        GameObject* gameObject = CreateGameObject("Text", "Transform", "TextMesh", nullptr);
        gameObjects.push_back(gameObject);
        TextMesh& text =
            *static_cast<TextMesh*>(gameObject->FindComponentDerivedFrom(TextMesh::GetClassIDStatic()));
        text.SetFont(font);
        return text;
    }
    Font* GridFont(float kerning = 1.0f) {
        Font* font = CreateObjectAtRuntime<Font>();
        objects.push_back(font);
        font->SetLineSpacingField(1.0f);
        font->SetKerning(kerning);
        font->WakeAfterLoad(1);
        return font;
    }
    Font* RectFont() {
        Font* font = CreateObjectAtRuntime<Font>();
        objects.push_back(font);
        font->SetGridFont(false);
        font->SetLineSpacingField(10.0f);
        CharacterInfo info;
        info.index = 'A';
        info.vert = Rectf(0, 0, 6, -10);
        info.width = 6;
        CharacterInfo space = info;
        space.index = ' ';
        space.vert = Rectf();
        font->GetCharacterRects() = {info, space};
        font->WakeAfterLoad(1);
        return font;
    }
    // Spans the lowest to the highest vertex. The mesh must have vertices: for an empty one the
    // starting limits remain and the result is a large negative number.
    static float MeshHeight(Mesh& mesh) {
        float low = 1e9f, high = -1e9f;
        StrideIterator<Vector3f> position = mesh.GetVertexBegin();
        for (unsigned v = 0; v < mesh.GetVertexCount(); ++v, ++position) {
            low = std::min(low, (*position).y);
            high = std::max(high, (*position).y);
        }
        return high - low;
    }
    std::vector<GameObject*> gameObjects;
    std::vector<Object*> objects;
};

TEST_F(TextMeshTest, SettingTheValueItHasDoesNotRegenerate) {
    TextMesh& text = MakeTextMesh(GridFont());
    text.SetText("AB");
    // The three values set after this, other than the text, are the component's defaults, so a
    // fresh text mesh already has them.
    const int count = text.GetRegenerationCount();
    text.SetText("AB");
    text.SetCharacterSize(1.0f);
    text.SetAnchor(0);
    text.SetTabSize(4.0f);
    EXPECT_EQ(count, text.GetRegenerationCount());
    text.SetAnchor(4);
    EXPECT_EQ(count + 1, text.GetRegenerationCount());
}

TEST_F(TextMeshTest, VerticesPerCodeUnitAndIndicesPerGlyph) {
    TextMesh& text = MakeTextMesh(GridFont());
    text.SetText("A B\n");
    Mesh& mesh = *text.GetMesh();
    // Four code units give 4 * 4 = 16 vertices, but just A and B have triangles, 2 * 6 = 12
    // indices. The channel mask 9 is 1 + 8, one bit for positions and one for the first uv set.
    // The line is 3 wide, hence an extent of 1.5.
    EXPECT_EQ(16u, mesh.GetVertexCount());
    dynamic_array<uint32_t> triangles;
    mesh.GetTriangles(triangles);
    EXPECT_EQ(12u, triangles.size());
    EXPECT_EQ(9u, mesh.GetAvailableChannels());
    EXPECT_FLOAT_EQ(1.5f, mesh.GetBounds().m_Extent.x);
}

TEST_F(TextMeshTest, RectFontPixelsAreTenthsOfTheCharacterSize) {
    TextMesh& text = MakeTextMesh(RectFont());
    text.SetText("A");
    // The glyph is 10 pixels high and the character size 1, so 10 * 0.1 = 1. A grid cell is not
    // scaled by the tenth and gives 1 * 3 = 3.
    EXPECT_FLOAT_EQ(1.0f, MeshHeight(*text.GetMesh()));
    TextMesh& grid = MakeTextMesh(GridFont());
    grid.SetCharacterSize(3.0f);
    grid.SetText("A");
    EXPECT_FLOAT_EQ(3.0f, MeshHeight(*grid.GetMesh()));
}

TEST_F(TextMeshTest, TabStopsOfAGridFontFollowItsKerning) {
    TextMesh& text = MakeTextMesh(GridFont(0.5f));
    text.SetCharacterSize(3.0f);
    text.SetText("A\tA");
    StrideIterator<Vector3f> position = text.GetMesh()->GetVertexBegin();
    // 'A' advances 1.5; the stops lie every 4 x 0.5 x 3 = 6 units.
    for (int v = 0; v < 4; ++v) ++position;
    EXPECT_FLOAT_EQ(6.0f, (*position).x);
}

TEST_F(TextMeshTest, AMeshRendererAddedLaterReceivesTheMesh) {
    TextMesh& text = MakeTextMesh(GridFont());
    text.SetText("AB");
    // Without a renderer on the game object the mesh is built but handed to nobody.
    EXPECT_TRUE(HandedMeshes().empty());
    std::string error;
    Component* renderer = AddComponentByName(text.GetGameObject(), "MeshRenderer", &error);
    ASSERT_NE(nullptr, renderer) << error;
    ASSERT_EQ(1u, HandedMeshes().size());
    EXPECT_EQ(renderer, HandedMeshes()[0].first);
    EXPECT_EQ(text.GetMesh(), HandedMeshes()[0].second);
    text.SetText("ABC");
    // Regenerating hands the mesh over again, even though the renderer already has it.
    EXPECT_EQ(2u, HandedMeshes().size());
}

TEST_F(TextMeshTest, TheRealMeshRendererDrawsTheTextMesh) {
    // Null undoes the recorder that SetUp installed, so the renderer really receives the mesh.
    TextMesh::SetRendererMeshFunction(nullptr);
    TextMesh& text = MakeTextMesh(GridFont());
    text.SetText("AB");
    std::string error;
    Component* renderer = AddComponentByName(text.GetGameObject(), "MeshRenderer", &error);
    ASSERT_NE(nullptr, renderer) << error;
    EXPECT_EQ(text.GetMesh(), static_cast<MeshRenderer*>(renderer)->GetSharedMesh().Resolve());
}

TEST_F(TextMeshTest, FontsFinishingTheirLoadRegenerateEveryTextMesh) {
    Font* font = GridFont();
    TextMesh& text = MakeTextMesh(font);
    text.SetText("AB");
    const int count = text.GetRegenerationCount();
    // Waking the font with mode 0 regenerates the text mesh without a call to it; mode 1, which
    // the font helpers use, does not.
    font->WakeAfterLoad(0);
    EXPECT_EQ(count + 1, text.GetRegenerationCount());
    font->WakeAfterLoad(1);
    EXPECT_EQ(count + 1, text.GetRegenerationCount());
}

TEST_F(TextMeshTest, TextThatIsNotUTF8GivesAnEmptyMesh) {
    TextMesh& text = MakeTextMesh(GridFont());
    // The stored text differs from the old one, so the mesh is regenerated, but the layout rejects
    // the lone byte 0x80 and holds no code units.
    text.SetText("A\x80Z");
    EXPECT_EQ(0u, text.GetMesh()->GetVertexCount());
}

}  // namespace
