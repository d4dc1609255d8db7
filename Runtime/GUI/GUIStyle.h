#pragma once

#include "Runtime/GUI/TextUtil.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

#include <cstdint>

class Font;
class Material;
class Texture;
class TextMeshGenerator2;

// Insets of a rectangle, in whole pixels.
struct RectInsets {
    int left = 0, right = 0, top = 0, bottom = 0;

    Rectf Add(const Rectf& r) const {
        return Rectf(r.x - left, r.y - top, r.width + left + right, r.height + top + bottom);
    }
    Rectf Remove(const Rectf& r) const {
        return Rectf(r.x + left, r.y + top, r.width - left - right, r.height - top - bottom);
    }
};

// One interaction state of a style: its background picture (a texture's instance id, 0 = none)
// and its text colour.
struct StyleState {
    int background = 0;
    ColorRGBAFloat textColor = ColorRGBAFloat(0, 0, 0, 1);
};

// How a control of the immediate-mode GUI looks: backgrounds and text colours per state,
// insets, font and placement of its content (a text and an optional image). Measures the
// content and draws it, with the text cursor, selection and composition underline of text
// fields.
class GUIStyle {
public:
    enum State { kNormal, kHover, kActive, kFocused, kOnNormal, kOnHover, kOnActive, kOnFocused, kStateCount };
    enum ImagePosition { kImageLeft = 0, kImageAbove = 1, kImageOnly = 2, kTextOnly = 3 };

    StyleState states[kStateCount];
    RectInsets border;
    RectInsets margin;
    RectInsets padding;
    RectInsets overflow;
    int font = 0;
    int alignment = 0;
    bool wordWrap = false;
    int textClipping = 0;
    int imagePosition = 0;
    Vector2f contentOffset = Vector2f(0, 0);
    Vector2f clipOffset = Vector2f(0, 0);
    float fixedWidth = 0;
    float fixedHeight = 0;
    int fontSize = 0;
    int fontStyle = 0;

    void Draw(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    void DrawWithTextSelection(const Rectf& rect, const UTF16String& text, Texture* image, bool isHover,
                               bool isActive, bool on, bool hasKeyboardFocus, bool drawAsComposition, int first,
                               int last, const ColorRGBAFloat& cursorColor,
                               const ColorRGBAFloat& selectionColor) const;
    void DrawCursor(const Rectf& rect, const UTF16String& text, Texture* image, int index,
                    const ColorRGBAFloat& cursorColor) const;

    Vector2f CalcSize(const UTF16String& text, Texture* image) const;
    float CalcHeight(const UTF16String& text, Texture* image, float width) const;
    void CalcMinMaxWidth(const UTF16String& text, Texture* image, float& minimum, float& maximum) const;
    float GetLineHeight() const;
    Vector2f GetCursorPixelPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index) const;
    int GetCursorStringIndex(const Rectf& rect, const UTF16String& text, Texture* image, const Vector2f& point) const;

    // The state drawn for these flags.
    const StyleState& GetState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;
    // The style's font, else the default font, else the built-in one; none when neither loads.
    Font* GetFont() const;
    // The cached layout of the text for this rectangle; null when there is none to draw.
    TextMeshGenerator2* GetTextMesh(const Rectf& rect, const UTF16String& text, Texture* image) const;

    // With a font it becomes the default; without one the built-in font does.
    static void SetDefaultFont(Font* font);

    // Where the content's parts go inside the rectangle.
    struct ContentLayout {
        Rectf content;
        Rectf text;
        Rectf image;
        bool fits = true;
    };
    ContentLayout LayoutContent(const Rectf& rect, const UTF16String& text, Texture* image,
                                TextMeshGenerator2** mesh) const;

private:
    void DrawBackground(const Rectf& rect, const StyleState& state) const;
    void DrawContent(const Rectf& rect, const UTF16String& text, Texture* image, const StyleState& state) const;
    void DrawText(const Rectf& rect, TextMeshGenerator2& mesh, const ColorRGBAFloat& color) const;
    void DrawSelection(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                       const ColorRGBAFloat& cursorColor, const ColorRGBAFloat& selectionColor) const;
    void DrawUnderline(const Rectf& rect, const UTF16String& text, Texture* image, int first, int last,
                       const StyleState& state) const;
    void DrawOverlayRect(const Rectf& rect, const ColorRGBAFloat& color) const;
    Rectf ContentClipRect(const Rectf& rect) const;
    Vector2f OverlayPosition(const Rectf& rect, const UTF16String& text, Texture* image, int index) const;
    static Vector2f ImageSize(Texture* image);
};

// The process-wide GUI drawing state: colours, the enabled flag and the GUI materials.
namespace GUI {
void SetColors(const ColorRGBAFloat& color, const ColorRGBAFloat& backgroundColor,
               const ColorRGBAFloat& contentColor);
const ColorRGBAFloat& GetColor();
const ColorRGBAFloat& GetBackgroundColor();
const ColorRGBAFloat& GetContentColor();
void SetEnabled(bool enabled);
bool GetEnabled();
Material* GetBlendMaterial();
Material* GetBlitMaterial();
Material* GetTextMaterial();
// Frees the materials, their own shaders and the clip texture (tests and shutdown).
void CleanupDrawingResources();
}  // namespace GUI
