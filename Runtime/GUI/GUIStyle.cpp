/*
 * Measures and draws GUI elements made of a background, a text and an image, along with text
 * cursors, selections and underlines. Drawing picks a state by mouse, focus and on/off, paints its
 * background, then lays text and image out inside the padding and draws them through materials
 * built on first use. Measuring, cursor lookup and drawing get their text from the same mesh
 * helper. The tint colours, the enabled flag and the default font are shared by all styles, so
 * they have to be set before the calls they should affect.
 */
#include "Runtime/GUI/GUIStyle.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/CameraPixelMatrix.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIShaders.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

namespace {

const float kTabSize = 16.0f;

ColorRGBAFloat gColor(1, 1, 1, 1);
ColorRGBAFloat gBackgroundColor(1, 1, 1, 1);
ColorRGBAFloat gContentColor(1, 1, 1, 1);
bool gEnabled = true;
// Held by id, so a destroyed font resolves to null and GetFont moves on to the built-in one.
InstanceID gDefaultFont = 0;

// One lazily made material and where its shader comes from. The ids are 0 until something is made;
// ownShader is set only for a shader compiled from source, so releasing a slot leaves a shared
// built-in shader alone.
struct GUIMaterialSlot {
    const char* resourceName;
    const char* source;
    InstanceID material;
    InstanceID ownShader;
};
GUIMaterialSlot gBlend = {"Internal-GUITextureClip.shader", kGUITextureClipShaderSource, 0, 0};
GUIMaterialSlot gBlit = {"Internal-GUITextureBlit.shader", kGUITextureBlitShaderSource, 0, 0};
GUIMaterialSlot gText = {"Internal-GUITextureClipText.shader", kGUITextureClipTextShaderSource, 0, 0};

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2. Moving an element by whole pixels
// therefore does not change how it rounds, which std::round would not ensure.
float Round(float value) { return std::floor(value + 0.5f); }

ColorRGBAFloat Multiply(const ColorRGBAFloat& a, const ColorRGBAFloat& b) {
    return ColorRGBAFloat(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Drawn at half alpha while the GUI is disabled.
ColorRGBAFloat EnabledAlpha(ColorRGBAFloat color) {
    if (!gEnabled) color.a *= 0.5f;
    return color;
}

// Looks the cached id up on each call, so a material destroyed elsewhere is simply made again. A
// failed attempt stores 0 and returns null; the next call tries once more.
Material* MaterialOf(GUIMaterialSlot& slot) {
    if (Material* material = PPtr<Material>(slot.material).Resolve()) return material;
    Shader* shader = static_cast<Shader*>(GetBuiltinResourceOfClass(kBuiltinShaderClass, slot.resourceName));
    Material* material = nullptr;
    if (shader != nullptr) {
        shader->EnsureParsed();
        material = Material::CreateForShader(shader, 13);
    } else {
        material = Material::CreateWithShaderText(slot.source, 13);
        if (material != nullptr && material->GetShader() != nullptr) slot.ownShader = material->GetShader()->GetInstanceID();
    }
    slot.material = material != nullptr ? material->GetInstanceID() : 0;
    // The shaders sample the clip mask, so it has to exist by the time the material is used.
    GUI::InitializeGUIClipTexture();
    return material;
}

void ReleaseSlot(GUIMaterialSlot& slot) {
    if (slot.material != 0) DestroyObjectFromInstanceID(slot.material);
    if (slot.ownShader != 0) DestroyObjectFromInstanceID(slot.ownShader);
    // With the ids back at 0 a second release does nothing, and MaterialOf builds the material
    // anew when asked.
    slot.material = slot.ownShader = 0;
}

// A state counts as present only if its background still resolves to a texture; GetState skips the
// others.
bool HasBackground(const StyleState& state) { return PPtr<Texture>(state.background).Resolve() != nullptr; }

// The intersection, never of negative size.
Rectf Intersect(const Rectf& a, const Rectf& b) {
    // Rectangles that do not meet collapse to size 0: for x ranges 0 to 10 and 20 to 25, x0 is 20
    // and x1 is 10, so the width -10 becomes 0.
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return Rectf(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Sets the clip rectangle for a scope and puts the previous one back after it.
class ScopedGUIClipRect {
public:
    ScopedGUIClipRect(bool active, const Rectf& rect) : m_Active(active), m_Saved(GUIClip::GetGUIClipRect()) {
        // Intersecting with the previous rectangle means a nested scope can only narrow the clip.
        // An inactive scope leaves it untouched.
        if (m_Active) GUIClip::SetGUIClipRect(Intersect(rect, m_Saved));
    }
    ~ScopedGUIClipRect() {
        if (m_Active) GUIClip::SetGUIClipRect(m_Saved);
    }

private:
    bool m_Active;
    Rectf m_Saved;
};

// Alignments outside 0..8 place the content at the upper left; image positions outside
// 0..3 count as image left of the text.
void AlignmentFactors(int alignment, float& fx, float& fy) {
    // The factors give the share of free space placed before the content. The index is row times 3
    // plus column, so 5 is the middle row at the right: fx 1, fy 0.5.
    static const float kX[9] = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
    static const float kY[9] = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1};
    const bool valid = alignment >= 0 && alignment <= 8;
    fx = valid ? kX[alignment] : 0.0f;
    fy = valid ? kY[alignment] : 0.0f;
}

int ImagePositionOf(int position) { return position >= 0 && position <= 3 ? position : GUIStyle::kImageLeft; }

int32_t ColorID() {
    static const int32_t id = Lumeloom::ShaderPropertyName::Create("_Color");
    return id;
}

}  // namespace

namespace GUI {

void SetColors(const ColorRGBAFloat& color, const ColorRGBAFloat& backgroundColor, const ColorRGBAFloat& contentColor) {
    gColor = color;
    gBackgroundColor = backgroundColor;
    gContentColor = contentColor;
}
const ColorRGBAFloat& GetColor() { return gColor; }
const ColorRGBAFloat& GetBackgroundColor() { return gBackgroundColor; }
const ColorRGBAFloat& GetContentColor() { return gContentColor; }
void SetEnabled(bool enabled) { gEnabled = enabled; }
bool GetEnabled() { return gEnabled; }
Material* GetBlendMaterial() { return MaterialOf(gBlend); }
Material* GetBlitMaterial() { return MaterialOf(gBlit); }
Material* GetTextMaterial() { return MaterialOf(gText); }

// The default font is only forgotten, not destroyed, since this code does not own it. The
// materials are destroyed and come back on their next use.
void CleanupDrawingResources() {
    ReleaseSlot(gBlend);
    ReleaseSlot(gBlit);
    ReleaseSlot(gText);
    CleanupGUIClipTexture();
    gDefaultFont = 0;
}

}  // namespace GUI

void GUIStyle::SetDefaultFont(Font* font) {
    if (font == nullptr) font = Font::GetBuiltinFont();
    gDefaultFont = font != nullptr ? font->GetInstanceID() : 0;
}

// Tries the style's own font, then the default, then the built-in one. Callers must still handle
// null, for the case that none of them loads.
Font* GUIStyle::GetFont() const {
    if (Font* own = PPtr<Font>(font).Resolve()) return own;
    if (Font* fallback = PPtr<Font>(gDefaultFont).Resolve()) return fallback;
    if (Font* builtin = Font::GetBuiltinFont()) return builtin;
    ErrorString("Couldn't load default font or font material!");
    return nullptr;
}

float GUIStyle::GetLineHeight() const {
    Font* resolved = GetFont();
    return resolved != nullptr ? resolved->GetLineSpacing(fontSize) : 0.0f;
}

// A missing image measures 0 by 0, so callers can add its size without a test.
Vector2f GUIStyle::ImageSize(Texture* image) {
    if (image == nullptr) return Vector2f(0, 0);
    return Vector2f(static_cast<float>(image->GetDataWidth()), static_cast<float>(image->GetDataHeight()));
}

// Returns null when no font is found, or when a wrapping style shows only its image. The mesh
// belongs to the generator, so callers must not delete it.
TextMeshGenerator2* GUIStyle::GetTextMesh(const Rectf& rect, const UTF16String& text, Texture* image) const {
    Font* resolved = GetFont();
    if (resolved == nullptr) return nullptr;
    if (!wordWrap) {
        // A wrap width of 0 asks for lines that are not wrapped.
        return &TextMeshGenerator2::Get(text, resolved, alignment, 0.0f, kTabSize, fontSize, fontStyle);
    }
    const int position = ImagePositionOf(imagePosition);
    if (position == kImageOnly) return nullptr;
    float wrapWidth = rect.width - padding.left - padding.right;
    if (position == kImageLeft && image != nullptr) {
        // The image fitted to the content alone; the text then wraps beside it.
        const Vector2f size = ImageSize(image);
        const Rectf content = padding.Remove(rect);
        if (size.x > 0 && size.y > 0) {
            // The text's size depends on the wrap width, so the image has to be fitted before the
            // text is known. A 40 x 40 image in a 100 x 20 content area gets s = 0.5, takes 20
            // pixels and leaves 80 for the text.
            const float s = std::max(0.0f, std::min(1.0f, std::min(content.width / size.x, content.height / size.y)));
            wrapWidth -= Round(size.x * s);
        }
    }
    const bool ownFont = PPtr<Font>(font).Resolve() != nullptr;
    return &TextMeshGenerator2::Get(text, resolved, alignment, wrapWidth, kTabSize, ownFont ? fontSize : 0,
                                    ownFont ? fontStyle : 0);
}

const StyleState& GUIStyle::GetState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const {
    // The on states repeat the order of the off states, so the same offsets work from either base.
    const int base = on ? kOnNormal : kNormal;
    const StyleState& hover = states[base + kHover];
    const StyleState& focused = states[base + kFocused];
    const StyleState& active = states[base + kActive];
    const StyleState* candidate = nullptr;
    // Later matches replace earlier ones: hover yields to focus, and both yield to active.
    if (isHover && HasBackground(hover)) candidate = &hover;
    if (hasKeyboardFocus) {
        if (HasBackground(focused)) {
            // A focused element without a focused background borrows the hover one, even when the
            // mouse is elsewhere.
            candidate = &focused;
        } else if (HasBackground(hover)) {
            candidate = &hover;
        }
    }
    // A pressed element looks active only while the mouse is still over it.
    if (isActive && isHover && HasBackground(active)) candidate = &active;
    if (!gEnabled) candidate = &states[kNormal];
    // The text colour comes from the chosen state as well, so a state that sets a colour but has
    // no background has no effect, except for the normal states used as fallback.
    const bool candidateDrawn = candidate != nullptr && HasBackground(*candidate);
    if (!on) return candidateDrawn ? *candidate : states[kNormal];
    if (candidateDrawn && gEnabled) return *candidate;
    return HasBackground(states[kOnNormal]) ? states[kOnNormal] : states[kNormal];
}

void GUIStyle::Draw(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover, bool isActive, bool on,
                    bool hasKeyboardFocus) const {
    const float width = fixedWidth != 0 ? fixedWidth : rect.width;
    const float height = fixedHeight != 0 ? fixedHeight : rect.height;
    const float x = Round(rect.x), y = Round(rect.y);
    // Rounds the edges rather than the size, so that neighbours meet without a gap. With x 0.4 and
    // width 10.2 the right edge 10.6 becomes 11, exactly where an element starting at 10.6 begins.
    const Rectf drawn(x, y, Round(rect.x + width) - x, Round(rect.y + height) - y);
    const StyleState& state = GetState(isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(drawn, state);
    DrawContent(drawn, text, image, state);
}

void GUIStyle::DrawBackground(const Rectf& rect, const StyleState& state) const {
    Texture* picture = PPtr<Texture>(state.background).Resolve();
    if (picture == nullptr) return;
    const ColorRGBAFloat color = EnabledAlpha(Multiply(gColor, gBackgroundColor));
    // The overflow lets the picture reach outside the element's rectangle without affecting the
    // content layout, which works from the rectangle itself.
    DrawGUITexture(overflow.Add(rect), picture, Rectf(0, 0, 1, 1), border.left, border.right, border.top,
                   border.bottom, GUIColorToBytes(color), GUI::GetBlendMaterial());
}

// Measures the text, shrinks the image into what is left, and aligns the resulting W x H block
// within the padding. The mesh is handed back so that DrawContent draws exactly the text that was
// measured.
GUIStyle::ContentLayout GUIStyle::LayoutContent(const Rectf& rect, const UTF16String& text, Texture* image,
                                                TextMeshGenerator2** mesh) const {
    ContentLayout layout;
    layout.content = padding.Remove(rect);
    const float cx = layout.content.x, cy = layout.content.y, cw = layout.content.width, ch = layout.content.height;
    const int position = ImagePositionOf(imagePosition);
    TextMeshGenerator2* textMesh = position != kImageOnly && text.length > 0 ? GetTextMesh(rect, text, image) : nullptr;
    if (mesh != nullptr) *mesh = textMesh;
    const Vector2f textSize = textMesh != nullptr ? textMesh->GetSize() : Vector2f(0, 0);
    const float tw = textSize.x, th = textSize.y;
    Vector2f imageSize = position != kTextOnly ? ImageSize(image) : Vector2f(0, 0);
    float iw = imageSize.x, ih = imageSize.y;
    // An image with one empty side is dropped altogether, which also keeps the divisions below
    // away from zero.
    if (iw <= 0 || ih <= 0) iw = ih = 0;
    auto fit = [&](float s) {
        // The image is never enlarged, and it vanishes when the text leaves it no room and the
        // scale turns negative.
        s = std::max(0.0f, std::min(1.0f, s));
        iw = Round(iw * s);
        ih = Round(ih * s);
    };
    float W = 0, H = 0;
    switch (position) {
        case kImageOnly:
            if (iw > 0) fit(std::min(std::min(cw / iw, ch / ih), 1.0f));
            W = iw;
            H = ih;
            break;
        case kImageAbove:
            // For a 100 x 50 content area, a text 20 high and a 60 x 60 image, the scale is
            // min(30/60, 100/60) = 0.5. The image becomes 30 x 30 and the block exactly 50 high.
            if (iw > 0) fit(std::min((ch - th) / ih, cw / iw));
            W = std::max(iw, tw);
            H = ih + th;
            break;
        case kImageLeft:
            if (iw > 0) fit(std::min((cw - tw) / iw, ch / ih));
            W = iw + tw;
            H = std::max(ih, th);
            break;
        default:
            W = tw;
            H = th;
            break;
    }
    float fx, fy;
    AlignmentFactors(alignment, fx, fy);
    // Content wider than its area gives a negative share: with cw 100, W 120 and fx 0.5 it starts
    // 10 pixels further left and spills out equally on both sides.
    const float px = Round(cx + (cw - W) * fx + contentOffset.x);
    const float py = Round(cy + (ch - H) * fy + contentOffset.y);
    switch (position) {
        case kImageOnly:
            layout.image = Rectf(Round(px + (W - iw) * 0.5f), py, iw, ih);
            break;
        case kTextOnly:
            layout.text = Rectf(px, py, tw, th);
            break;
        case kImageAbove:
            layout.image = Rectf(Round(px + (W - iw) * 0.5f), py, iw, ih);
            layout.text = Rectf(Round(px + (W - tw) * 0.5f), py + ih, tw, th);
            break;
        default:
            layout.image = Rectf(px, py + (H - ih) * 0.5f, iw, ih);
            // One pixel separates the text from an image that is drawn; without an image the text
            // starts at px.
            layout.text = Rectf(px + iw + (iw > 0 ? 1.0f : 0.0f), py + (H - th) * 0.5f, tw, th);
            break;
    }
    layout.fits = !(cw < W || ch < H);
    return layout;
}

// The clip area moves with both offsets, while LayoutContent moves the content by contentOffset
// alone.
Rectf GUIStyle::ContentClipRect(const Rectf& rect) const {
    const Rectf content = padding.Remove(rect);
    return Rectf(content.x + contentOffset.x + clipOffset.x, content.y + contentOffset.y + clipOffset.y, content.width,
                 content.height);
}

void GUIStyle::DrawContent(const Rectf& rect, const UTF16String& text, Texture* image, const StyleState& state) const {
    TextMeshGenerator2* mesh = nullptr;
    const ContentLayout layout = LayoutContent(rect, text, image, &mesh);
    // Only the text takes the state's colour. The image is tinted by the global colours alone.
    const ColorRGBAFloat textColor = EnabledAlpha(Multiply(Multiply(gColor, state.textColor), gContentColor));
    const ColorRGBAFloat imageColor = EnabledAlpha(Multiply(gColor, gContentColor));
    // Clips only when the content overflows and the style asks for it. The scope has to last until
    // both text and image are drawn.
    ScopedGUIClipRect clip(textClipping != 0 && !layout.fits, ContentClipRect(rect));
    if (mesh != nullptr && layout.text.width != 0) DrawText(layout.text, *mesh, textColor);
    if (image != nullptr && layout.image.width != 0) {
        DrawGUITexture(layout.image, image, Rectf(0, 0, 1, 1), 0, 0, 0, 0, GUIColorToBytes(imageColor),
                       GUI::GetBlendMaterial());
    }
}

void GUIStyle::DrawText(const Rectf& rect, TextMeshGenerator2& mesh, const ColorRGBAFloat& color) const {
    Material* material = GUI::GetTextMaterial();
    Font* textFont = mesh.GetFont();
    GfxDevice* device = CurrentGraphicsDevice();
    if (material == nullptr || textFont == nullptr || device == nullptr) return;
    Texture* glyphs = textFont->GetTexture();
    // A font without a texture of its own may still have one in its material.
    if (glyphs == nullptr && textFont->GetMaterial() != nullptr) {
        glyphs = textFont->GetMaterial()->GetTexture(GetMainTexPropertyID());
    }
    material->SetColor(ColorID(), color);
    material->SetTexture(GetMainTexPropertyID(), glyphs);
    // Undoes the font's texel scale in the view matrix: a scale of 2 draws the mesh at half size.
    const float k = 1.0f / textFont->GetTexelScale();
    const int passes = IsStereo3DSideBySide() ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // Side-by-side stereo draws eye 1 first and eye 0 second; otherwise the single pass uses
        // eye 1.
        SetStereo3DEye(1 - pass);
        SetStereo3DEyeViewport();
        // The view matrix is replaced below, so each pass saves and restores the matrices. Without
        // that, the second eye and everything drawn later would inherit the text's position.
        const DeviceMatrices saved = SaveDeviceMatrices();
        Vector2f origin = mesh.GetAnchorOffset(rect);
        origin.x += GetStereo3DEyeOffset(true);
        Matrix4x4f view;
        view.SetTRS(Vector3f(origin.x, origin.y, 0.0f), Quaternionf::identity(), Vector3f(k, k, 1.0f));
        device->SetViewMatrix(view);
        const int materialPasses = material->GetPassCount();
        for (int materialPass = 0; materialPass < materialPasses; ++materialPass) {
            // A pass that yields no channel binding is skipped, as there is nothing to feed the
            // mesh to.
            if (const Lumeloom::VertexChannelBinding* channels = material->SetPass(materialPass)) mesh.Render(*channels);
        }
        RestoreDeviceMatrices(saved);
    }
}

Vector2f GUIStyle::CalcSize(const UTF16String& text, Texture* image) const {
    // With both sides fixed the content cannot matter, so no text is laid out.
    if (fixedWidth != 0 && fixedHeight != 0) return Vector2f(fixedWidth, fixedHeight);
    const int position = ImagePositionOf(imagePosition);
    const bool hasText = position != kImageOnly && text.length > 0;
    const bool hasImage = position != kTextOnly && image != nullptr;
    TextMeshGenerator2* mesh = hasText ? GetTextMesh(Rectf(), text, image) : nullptr;
    const Vector2f t = mesh != nullptr ? mesh->GetSize() : Vector2f(0, 0);
    const Vector2f i = hasImage ? ImageSize(image) : Vector2f(0, 0);
    Vector2f size;
    switch (position) {
        case kImageAbove: size = Vector2f(std::max(i.x, t.x), i.y + t.y); break;
        case kImageOnly: size = i; break;
        case kTextOnly: size = t; break;
        default: size = Vector2f(i.x + t.x, std::max(i.y, t.y)); break;
    }
    // An empty element keeps the height of one line, so a field does not collapse when its text is
    // deleted. An image-only style without an image stays at 0.
    if (!hasText && !hasImage && position != kImageOnly) size.y = GetLineHeight();
    // A fixed side is final and gets no padding; a measured one does. A content width of 50 with 4
    // pixels on either side gives 58.
    return Vector2f(fixedWidth != 0 ? fixedWidth : size.x + padding.left + padding.right,
                    fixedHeight != 0 ? fixedHeight : size.y + padding.top + padding.bottom);
}

float GUIStyle::CalcHeight(const UTF16String& text, Texture* image, float width) const {
    if (fixedHeight != 0) return fixedHeight;
    const int position = ImagePositionOf(imagePosition);
    // The 1000 takes the place of the height being computed. GetTextMesh uses it only to fit an
    // image beside wrapped text, where the width is then usually the limit.
    TextMeshGenerator2* mesh = text.length > 0 ? GetTextMesh(Rectf(0, 0, width, 1000), text, image) : nullptr;
    const float th = mesh != nullptr ? mesh->GetBounds().height : 0.0f;
    // The image counts at its full height, although LayoutContent may later shrink it to the
    // width.
    const float ih = ImageSize(image).y;
    float height = 0;
    switch (position) {
        case kImageAbove: height = th + ih; break;
        case kImageOnly: height = ih; break;
        case kTextOnly: height = th; break;
        default: height = std::max(th, ih); break;
    }
    return height + padding.top + padding.bottom;
}

void GUIStyle::CalcMinMaxWidth(const UTF16String& text, Texture* image, float& minimum, float& maximum) const {
    if (fixedWidth != 0) {
        minimum = maximum = fixedWidth;
        return;
    }
    Font* resolved = GetFont();
    const bool ownFont = PPtr<Font>(font).Resolve() != nullptr;
    float w = 0;
    if (resolved != nullptr && text.length > 0) {
        // Measured without wrapping, so w is the width the text needs when no line is broken.
        w = TextMeshGenerator2::Get(text, resolved, alignment, 0.0f, kTabSize, ownFont ? fontSize : 0,
                                    ownFont ? fontStyle : 0)
                .GetBounds()
                .width;
    }
    maximum = w;
    // A wrapping text may be squeezed to 32 pixels but is not asked to be wider than it is: w =
    // 200 gives 32 to 200, and w = 20 gives 20 for both.
    minimum = wordWrap ? std::min(w, 32.0f) : w;
    if (image != nullptr) {
        const float iw = ImageSize(image).x;
        switch (ImagePositionOf(imagePosition)) {
            case kImageOnly: minimum = maximum = iw; break;
            // Stacked parts share the width, so the wider one decides; side by side, in the next
            // case, the image's width adds to both limits.
            case kImageAbove:
                minimum = std::max(minimum, iw);
                maximum = std::max(maximum, iw);
                break;
            case kImageLeft:
                minimum += iw;
                maximum += iw;
                break;
            default: break;
        }
    }
    minimum += padding.left + padding.right;
    maximum += padding.left + padding.right;
}

// Gives the position including clipOffset. Without a mesh the result is plain (0, 0), with no
// offsets applied.
Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index) const {
    TextMeshGenerator2* mesh = GetTextMesh(rect, text, image);
    if (mesh == nullptr) return Vector2f(0, 0);
    return mesh->GetCursorPosition(padding.Remove(rect), index) + contentOffset + clipOffset;
}

int GUIStyle::GetCursorStringIndex(const Rectf& rect, const UTF16String& text, Texture* image,
                                   const Vector2f& point) const {
    TextMeshGenerator2* mesh = GetTextMesh(rect, text, image);
    if (mesh == nullptr) return 0;
    // Subtracts the offsets that GetCursorPixelPosition adds, so both methods work in the same
    // coordinates. A change to one needs the same change in the other.
    return mesh->GetCursorIndex(padding.Remove(rect), point - contentOffset - clipOffset);
}

// Takes clipOffset out again because the text itself is drawn without it; otherwise cursor and
// selection would sit beside their characters.
Vector2f GUIStyle::OverlayPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index) const {
    return GetCursorPixelPosition(rect, text, image, index) - clipOffset;
}

void GUIStyle::DrawOverlayRect(const Rectf& rect, const ColorRGBAFloat& color) const {
    Texture2D* white = GetWhiteTexture();
    if (white == nullptr) return;
    // A white texture takes on the tint exactly, and the blend material applies the clip mask to
    // the bar as it does to images.
    DrawGUITextureNoBorders(rect, white, GUIColorToBytes(color), GUI::GetBlendMaterial());
}

void GUIStyle::DrawCursor(const Rectf& rect, const UTF16String& text, Texture* image, int index,
                          const ColorRGBAFloat& cursorColor) const {
    if (!gEnabled) return;
    // Clips even when the text would fit, unlike DrawContent, which first checks the layout.
    ScopedGUIClipRect clip(textClipping != 0, ContentClipRect(rect));
    const Vector2f p = OverlayPosition(rect, text, image, index);
    DrawOverlayRect(Rectf(p.x, p.y, 1, GetLineHeight()), Multiply(cursorColor, gColor));
}

// Draws a cursor for an empty range, one bar within a line, or up to three bars across lines. The
// ends may come in either order.
void GUIStyle::DrawSelection(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                             const ColorRGBAFloat& cursorColor, const ColorRGBAFloat& selectionColor) const {
    if (!gEnabled) return;
    ScopedGUIClipRect clip(textClipping != 0, ContentClipRect(rect));
    const float h = GetLineHeight();
    if (first == last) {
        Vector2f p = OverlayPosition(rect, text, image, first);
        // A cursor at the end of a text that fills the field stays visible.
        if (first == text.length && p.x >= rect.x + rect.width) p.x -= 1;
        DrawOverlayRect(Rectf(p.x, p.y, 1, h), Multiply(cursorColor, gColor));
        return;
    }
    const Vector2f a = OverlayPosition(rect, text, image, std::min(first, last));
    const Vector2f b = OverlayPosition(rect, text, image, std::max(first, last));
    const ColorRGBAFloat color = Multiply(selectionColor, gColor);
    if (a.y == b.y) {
        DrawOverlayRect(Rectf(a.x, a.y, b.x - a.x + 1, h), color);
        return;
    }
    const Rectf content = padding.Remove(rect);
    // The first bar runs to the right edge, the second covers the full lines between, and the last
    // runs from the left edge to the end. With h 10, a.y 0 and b.y 30, the middle bar starts at 10
    // and is 20 high.
    DrawOverlayRect(Rectf(a.x, a.y, content.x + content.width - a.x, h), color);
    DrawOverlayRect(Rectf(content.x, a.y + h, content.width, b.y - a.y - h), color);
    // A selection that ends at the very start of a line would otherwise leave a sliver one pixel
    // wide there.
    if (b.x != content.x) DrawOverlayRect(Rectf(content.x, b.y, b.x - content.x + 1, h), color);
}

// Expects first at or before last, since the ends are not put in order here as they are in
// DrawSelection.
void GUIStyle::DrawUnderline(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                             const StyleState& state) const {
    if (!gEnabled) return;
    ScopedGUIClipRect clip(textClipping != 0, ContentClipRect(rect));
    const float h = GetLineHeight();
    // Three percent of the line height, but at least one pixel: a height of 20 gives 1, and 50
    // gives 1.5.
    const float t = std::max(0.03f * h, 1.0f);
    const ColorRGBAFloat color = Multiply(Multiply(state.textColor, gColor), gContentColor);
    const Rectf content = padding.Remove(rect);
    const Vector2f start = OverlayPosition(rect, text, image, first);
    const Vector2f end = OverlayPosition(rect, text, image, last);
    float x = start.x;
    // Places the bar's lower edge at 95 percent of the line. With h 20 and t 1 it starts 18 below
    // the top of the line.
    float y = start.y + 0.95f * h - t;
    // Without a positive line height y would never reach the last line.
    while (h > 0 && y < end.y - 0.01f) {
        // Each line before the last is underlined to the right edge, and the next one starts at
        // the left edge of the content. With h 20 and the end one line down, 18 < 19.99 draws this
        // bar, then y = 38 ends the loop.
        DrawOverlayRect(Rectf(x, y, content.x + content.width + 1 - x, t), color);
        x = content.x;
        y += std::ceil(h);
    }
    DrawOverlayRect(Rectf(x, y, end.x + 1 - x, t), color);
}

void GUIStyle::DrawWithTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover,
                                     bool isActive, bool on, bool hasKeyboardFocus, bool drawAsComposition, int first,
                                     int last, const ColorRGBAFloat& cursorColor,
                                     const ColorRGBAFloat& selectionColor) const {
    // Rounds position and size separately, whereas Draw rounds the edges: x 0.4 with width 10.2 is
    // 10 wide here and 11 there.
    const Rectf drawn(Round(rect.x), Round(rect.y), Round(fixedWidth != 0 ? fixedWidth : rect.width),
                      Round(fixedHeight != 0 ? fixedHeight : rect.height));
    const StyleState& state = GetState(isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(drawn, state);
    // The highlight goes between background and content, so the text stays readable on top of it.
    // Without keyboard focus neither cursor nor selection appears.
    if (hasKeyboardFocus) {
        if (drawAsComposition) {
            DrawUnderline(drawn, text, image, first, last, state);
            // Passing last for both ends selects the empty range, so only a cursor is drawn at the
            // end of the composition.
            DrawSelection(drawn, text, image, last, last, cursorColor, selectionColor);
        } else {
            DrawSelection(drawn, text, image, first, last, cursorColor, selectionColor);
        }
    }
    DrawContent(drawn, text, image, state);
}
