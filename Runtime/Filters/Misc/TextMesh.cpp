/*
 * Turns the component's text, font and spacing properties into a mesh and hands that mesh to the
 * mesh renderer on the same game object. Property setters go through SetAndApply, which calls
 * ApplyToMesh on a change; that copies the properties into a temporary layout, generates the
 * geometry and fills the mesh. Waking up takes the same path, while an added component leads just
 * to a new hand-over. The hand-over function is shared by all text meshes.
 */
#include "Runtime/Filters/Misc/TextMesh.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Misc/TextMeshLayout.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"

#include <vector>

IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

namespace {

const unsigned kTextChannels = (1u << kVertexChannelVertex) | (1u << kVertexChannelUV0);

// The cast relies on GiveMeshToRenderer having looked the component up by the exact MeshRenderer
// class.
void SetRendererSharedMesh(Component& renderer, Mesh* mesh) {
    static_cast<MeshRenderer&>(renderer).SetSharedMesh(PPtr<Mesh>(mesh));
}

// Never null: the setter replaces null with the default, so callers need no test.
TextMesh::RendererMeshFunction gRendererMesh = SetRendererSharedMesh;

void DidAddComponentMessage(Object* receiver, int, MessageData&) {
    static_cast<TextMesh*>(receiver)->OnDidAddComponent();
}

}  // namespace

void TextMesh::SetRendererMeshFunction(RendererMeshFunction function) {
    gRendererMesh = function != nullptr ? function : SetRendererSharedMesh;
}

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

TextMesh::~TextMesh() {
    if (m_Mesh != 0) DestroyObjectFromInstanceID(m_Mesh);
}

void TextMesh::RegisterClass() { RegisterClassOf<TextMesh>(Component::GetClassIDStatic(), "TextMesh", false); }

void TextMesh::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kDidAddComponent, DidAddComponentMessage, 0);
}

// Writes the fields directly, so the mesh keeps its contents until the next ApplyToMesh.
void TextMesh::Reset() {
    Component::Reset();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_LineSpacing = 1.0f;
    m_Anchor = 0;
    m_Alignment = 0;
    m_TabSize = 4.0f;
}

void TextMesh::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    if (!IsActive()) return;
    GiveMeshToRenderer();
    ApplyToMesh();
}

// Falls back to the built-in font when the reference does not resolve. Callers still test for
// null.
Font* TextMesh::GetFont() const {
    Font* font = m_Font.Resolve();
    return font != nullptr ? font : Font::GetBuiltinFont();
}

// Creates the mesh on first use. Just its instance ID is kept, so if the mesh no longer resolves,
// the next call makes a new one. The ID is not serialized, and the destructor destroys the mesh.
Mesh* TextMesh::GetMesh() {
    Mesh* mesh = PPtr<Mesh>(m_Mesh).Resolve();
    if (mesh != nullptr) return mesh;
    mesh = CreateObjectAtRuntime<Mesh>(4);
    mesh->SetHideFlags(13);
    m_Mesh = mesh->GetInstanceID();
    return mesh;
}

void TextMesh::GiveMeshToRenderer() {
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) return;
    if (Component* renderer = gameObject->FindComponentOfExactClass(MeshRenderer::GetClassIDStatic())) {
        gRendererMesh(*renderer, PPtr<Mesh>(m_Mesh).Resolve());
        GiveFontMaterialToRenderer(static_cast<MeshRenderer&>(*renderer));
    }
}

// A renderer left without a material draws the text with its font's, so that a text mesh made
// by a script shows without one.
void TextMesh::GiveFontMaterialToRenderer(MeshRenderer& renderer) {
    // Slot 0 decides: a material that resolves there is kept.
    if (renderer.GetMaterialCount() > 0 && renderer.GetMaterial(0).Resolve() != nullptr) return;
    Font* font = GetFont();
    Material* material = font != nullptr ? font->GetMaterial() : nullptr;
    if (material == nullptr) return;
    // Grows an empty list to one slot; a longer list keeps its other slots.
    if (renderer.GetMaterialCount() == 0) renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Material>(material), 0);
}

void TextMesh::OnDidAddComponent() {
    if (IsActive()) GiveMeshToRenderer();
}

void TextMesh::ApplyToMesh() {
    Mesh& mesh = *GetMesh();
    TextMeshLayout layout;
    layout.SetFont(GetFont());
    layout.SetText(m_Text);
    layout.offsetZ = m_OffsetZ;
    layout.alignment = m_Alignment;
    layout.anchor = m_Anchor;
    layout.lineSpacing = m_LineSpacing;
    layout.characterSize = m_CharacterSize;
    layout.fontSize = m_FontSize;
    layout.fontStyle = m_FontStyle;
    Font* font = layout.GetFont();
    // Rect fonts measure in pixels: a tenth of the character size each.
    if (font != nullptr && !font->IsGridFont()) layout.characterSize *= 0.1f;
    // Uses the character size after the rect font scaling, so stops and glyphs share one unit. A
    // tab size of 4, a unit width of 0.5 and a character size of 3 give 6. Without a font the
    // width is 0 and tabs leave the pen in place.
    layout.tabWidth = m_TabSize * (font != nullptr ? font->GetTabUnitWidth() : 0.0f) * layout.characterSize;
    layout.PrepareFont();
    GiveMeshToRenderer();

    const int length = static_cast<int>(layout.GetText().size());
    mesh.Clear(true);
    // Room for four vertices per code unit; the count is set again from the result, which is 0
    // when there is no font.
    mesh.ResizeVertices(4 * length, kTextChannels);
    std::vector<uint16_t> indices(6 * static_cast<size_t>(length));
    std::vector<float> vertices(TextMeshLayout::kFloatsPerVertex * 4 * static_cast<size_t>(length));
    const TextMeshLayout::Result result = layout.GenerateMesh(vertices.data(), indices.data());
    mesh.ResizeVertices(result.vertexCount, kTextChannels);
    // Fetched after the last resize, so that both iterators walk the final vertex storage.
    StrideIterator<Vector3f> position = mesh.GetVertexBegin();
    StrideIterator<Vector2f> uv = mesh.GetUVIterator(0);
    for (int v = 0; v < result.vertexCount; ++v, ++position, ++uv) {
        const float* source = &vertices[v * TextMeshLayout::kFloatsPerVertex];
        *position = Vector3f(source[0], source[1], source[2]);
        *uv = Vector2f(source[3], source[4]);
    }
    // The bounds are the measured box of the text, not the extremes of the vertices, so trailing
    // spaces do not widen them.
    mesh.SetBounds(result.bounds);
    mesh.SetSubMeshCount(1);
    // Sixteen bits suffice because the layout caps the text length.
    mesh.SetSubMeshIndices(indices.data(), result.indexCount, 0, kIndices16Bit | kIndicesRebuildCollision);
    mesh.SetChannelsDirty(mesh.GetAvailableChannels(), true);
    ++m_Regenerations;
}

// Compares with ==, so setting a float to NaN regenerates each time, as NaN never equals itself.
template <class T>
void TextMesh::SetAndApply(T& field, const T& value) {
    if (field == value) return;
    field = value;
    ApplyToMesh();
}

void TextMesh::SetText(const std::string& text) { SetAndApply(m_Text, text); }
void TextMesh::SetFont(Font* font) { SetFont(PPtr<Font>(font)); }
void TextMesh::SetFont(PPtr<Font> font) { SetAndApply(m_Font, font); }
void TextMesh::SetFontSize(int size) { SetAndApply(m_FontSize, size); }
void TextMesh::SetFontStyle(int style) { SetAndApply(m_FontStyle, style); }
void TextMesh::SetOffsetZ(float offset) { SetAndApply(m_OffsetZ, offset); }
void TextMesh::SetAlignment(int16_t alignment) { SetAndApply(m_Alignment, alignment); }
void TextMesh::SetAnchor(int16_t anchor) { SetAndApply(m_Anchor, anchor); }
void TextMesh::SetCharacterSize(float size) { SetAndApply(m_CharacterSize, size); }
void TextMesh::SetLineSpacing(float spacing) { SetAndApply(m_LineSpacing, spacing); }
void TextMesh::SetTabSize(float size) { SetAndApply(m_TabSize, size); }
