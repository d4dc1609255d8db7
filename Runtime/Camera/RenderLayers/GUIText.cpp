/*
 * Lays out a string as glyph quads and draws them over a camera's rectangle, or measures them as a
 * rectangle in the window. Drawing and measuring share the font fallback and the layout setup, so
 * both work from the same glyph geometry. A draw fills a chunk of the device's dynamic buffer,
 * releases it with the counts really written, puts the text's placement in the view matrix and
 * then draws the chunk once per material pass. The device matrices are saved before the placement
 * and restored after the last pass, so every return in between would leak them.
 */
#include "Runtime/Camera/RenderLayers/GUIText.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraPixelMatrix.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshLayout.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(GUIText)

namespace {

// Position and the first uv, as the layout writes them.
const uint32_t kTextChannels = 9;
// Scaled text: a glyph unit of a rect font is a tenth, and the whole is 0.05 of the view.
const float kScaledTextFactor = 0.05f;

// Null when the component is not on a game object, so callers have to test the result.
Transform* TransformOf(Component& component) {
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
               : nullptr;
}

// Scale applies first, then the move: with scale 0.5 and translation 100, a vertex at x = 10 lands
// at 105.
Matrix4x4f TranslateScale(const Vector3f& translation, const Vector3f& scale) {
    Matrix4x4f translate, scaling;
    translate.SetTranslate(translation);
    scaling.SetScale(scale);
    return translate * scaling;
}

}  // namespace

void GUIText::RegisterClass() { RegisterClassOf<GUIText>(GUIElement::GetClassIDStatic(), "GUIText", false); }

void GUIText::Reset() {
    GUIElement::Reset();
    m_Anchor = 0;
    m_Alignment = 0;
    m_PixelOffset = Vector2f(0, 0);
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelCorrect = true;
}

// Resolves the reference on each call, so a font that has gone away falls back to the built-in one
// at the next use. The result is still null if there is no built-in font.
Font* GUIText::GetFont() const {
    Font* font = m_Font.Resolve();
    return font != nullptr ? font : Font::GetBuiltinFont();
}

void GUIText::SetFont(Font* font) { m_Font = PPtr<Font>(font); }

void GUIText::SetMaterial(Material* material) { m_Material = PPtr<Material>(material); }

// Picks the material in the order own, font's, built-in, and the font in the order own, built-in.
// On return either both are set or both are null. An own material without a font is kept and drawn
// with the built-in font.
void GUIText::GetFontAndMaterial(Font*& font, Material*& material) {
    font = m_Font.Resolve();
    material = m_Material.Resolve();
    if (font != nullptr && material == nullptr) material = font->GetMaterial();
    if (font != nullptr && material != nullptr) return;
    // Read before the fetch below, so the errors are logged on the first attempt only and not at
    // every draw.
    const bool firstFetch = !Font::IsBuiltinFontFetched();
    Font* builtin = Font::GetBuiltinFont();
    Material* builtinMaterial = builtin != nullptr ? builtin->GetMaterial() : nullptr;
    if (firstFetch && builtin == nullptr) ErrorString("Couldn't load default font!");
    else if (firstFetch && builtinMaterial == nullptr) ErrorString("Couldn't load default font material!");
    // Clears even a font or material found above, so that no caller gets half a pair.
    if (builtin == nullptr || builtinMaterial == nullptr) {
        font = nullptr;
        material = nullptr;
        return;
    }
    if (font == nullptr) font = builtin;
    if (material == nullptr) material = builtinMaterial;
}

Material* GUIText::GetMaterial() {
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    return material;
}

// Copies the component's settings into the layout. Overrides on a font that is not dynamic are
// cleared in the component itself, so the error is not logged again at the next draw unless they
// are set again.
void GUIText::SetupLayout(TextMeshLayout& layout, Font* font) {
    if ((m_FontSize != 0 || m_FontStyle != 0) && font != nullptr && !font->IsDynamic()) {
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
        m_FontSize = 0;
        m_FontStyle = 0;
    }
    layout.SetFont(font);
    layout.SetText(m_Text);
    layout.offsetZ = 0.0f;
    layout.alignment = m_Alignment;
    layout.anchor = m_Anchor;
    // Only scaled text in a font that is not a grid font shrinks to a tenth. At transform scale 1,
    // a width of 20 font units becomes 2 here and, times kScaledTextFactor, a tenth of the view.
    layout.characterSize = !m_PixelCorrect && font != nullptr && !font->IsGridFont() ? 0.1f : 1.0f;
    layout.lineSpacing = m_LineSpacing;
    // The tab size counts font tab units: 4 units of width 8 make a tab of 32.
    layout.tabWidth = m_TabSize * (font != nullptr ? font->GetTabUnitWidth() : 0.0f);
    layout.pixelCorrect = m_PixelCorrect;
    layout.fontSize = m_FontSize;
    layout.fontStyle = m_FontStyle;
}

// Every early return comes before the matrices are saved, so none of them has anything to undo.
void GUIText::RenderGUIElement(const Rectf& r) {
    if (m_Text.empty()) return;
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    if (font == nullptr || material == nullptr) return;
    TextMeshLayout layout;
    SetupLayout(layout, font);
    layout.PrepareFont();
    // The chunk is sized for one quad per character of the layout's text: a length of 3 asks for
    // 12 vertices and 18 indices. This is an upper limit, and the layout may write fewer.
    const int length = static_cast<int>(layout.GetText().size());
    DynamicVBO* vbo = CurrentGraphicsDevice()->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (length == 0 || vbo == nullptr ||
        !vbo->GetChunk(kTextChannels, 4 * length, 6 * length, DynamicVBO::kIndexedTriangles, &vertices, &indices)) {
        return;
    }
    const TextMeshLayout::Result result =
        layout.GenerateMesh(static_cast<float*>(vertices), static_cast<uint16_t*>(indices));
    // The chunk has to be handed back before it can be drawn, with the counts written rather than
    // the counts asked for.
    vbo->ReleaseChunk(result.vertexCount, result.indexCount);

    const DeviceMatrices saved = SaveDeviceMatrices();
    Transform* transform = TransformOf(*this);
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    // The local z, held to -1 to 1, scales the stereo shift: 0.5 gives half of it, 0 none, and a
    // negative z shifts the other way.
    const float depth =
        transform != nullptr ? std::min(1.0f, std::max(-1.0f, transform->GetLocalPosition().z)) : 0.0f;
    const float eyeOffset = depth * GetStereo3DEyeOffset(false);
    Matrix4x4f placement;
    if (m_PixelCorrect) {
        LoadPixelMatrix(Rectf(0, 0, r.width, r.height), true);
        // Adding a half and taking the floor rounds to the nearest pixel. At position 0.5 in a
        // width of 801 with offset 3 and no eye shift, 403.5 becomes 404. The eye shift goes in
        // before rounding, so each eye's text stays on whole pixels.
        const float x = std::floor(m_PixelOffset.x + position.x * r.width + eyeOffset + 0.5f);
        const float y = std::floor(m_PixelOffset.y + position.y * r.height + 0.5f);
        // Undoes the font's texel scale: at a scale of 2, each layout unit covers half a pixel.
        const float texels = 1.0f / GetFont()->GetTexelScale();
        placement = TranslateScale(Vector3f(x, y, 0), Vector3f(texels, texels, 1));
    } else {
        LoadOrthoMatrix(-1.0f, 100.0f);
        const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
        // Here the view is one unit wide and high, so the pixel offset is divided by the
        // rectangle's size: 40 pixels of 800 become 0.05.
        placement = TranslateScale(
            Vector3f(position.x + m_PixelOffset.x / r.width + eyeOffset, position.y + m_PixelOffset.y / r.height, 0),
            Vector3f(kScaledTextFactor * scale.x, kScaledTextFactor * scale.y, 1));
    }
    // The vertices stay in layout units, and the view matrix carries the whole placement.
    CurrentGraphicsDevice()->SetViewMatrix(placement);
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass) {
        const Lumeloom::VertexChannelBinding* channels = material->SetPassOfShader(pass, material->GetShader());
        // A pass that yields no channels is skipped and the others still draw. The count is in
        // triangles: 12 indices make 4.
        if (channels != nullptr) vbo->DrawChunk(*channels, result.indexCount / 3);
    }
    RestoreDeviceMatrices(saved);
}

// Gives an empty rectangle when there is no font, text or transform. Nothing is drawn and no
// buffer is needed, as the layout computes the bounds itself.
Rectf GUIText::GetScreenRect(const Rectf& r) {
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    Transform* transform = TransformOf(*this);
    if (font == nullptr || m_Text.empty() || transform == nullptr) return Rectf();
    TextMeshLayout layout;
    SetupLayout(layout, font);
    const AABB bounds = layout.GetBounds();
    const Rectf window = GetRenderManager().GetWindowRect();
    const Vector3f p = transform->GetPosition();
    Vector2f centre, half;
    if (m_PixelCorrect) {
        const float x0 = std::floor(m_PixelOffset.x + window.width * p.x + 0.5f);
        const float y0 = std::floor(m_PixelOffset.y + window.height * p.y + 0.5f);
        const float k = 1.0f / font->GetTexelScale();
        centre = Vector2f(x0 + k * bounds.m_Center.x, y0 + k * bounds.m_Center.y);
        // The bounds hold a centre and half sizes. With origin (400, 300), k = 1, centre (50, 10)
        // and extent (50, 10), the result starts at (400, 300) and measures 100 by 20.
        half = Vector2f(k * bounds.m_Extent.x, k * bounds.m_Extent.y);
    } else {
        const Vector3f q = transform->GetWorldScaleLossy();
        const Vector2f s(kScaledTextFactor * q.x, kScaledTextFactor * q.y);
        centre = Vector2f((m_PixelOffset.x / r.width + p.x + s.x * bounds.m_Center.x) * window.width,
                          (m_PixelOffset.y / r.height + p.y + s.y * bounds.m_Center.y) * window.height);
        half = Vector2f(s.x * bounds.m_Extent.x * window.width, s.y * bounds.m_Extent.y * window.height);
    }
    return Rectf(centre.x - half.x, centre.y - half.y, 2.0f * half.x, 2.0f * half.y);
}
