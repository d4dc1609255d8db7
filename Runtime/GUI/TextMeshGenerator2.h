#pragma once

#include "Runtime/GUI/TextUtil.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

#include <cstdint>
#include <vector>

class Font;
class Mesh;
namespace Lumeloom {
class VertexChannelBinding;
}

// A GUI text laid out once as a mesh of glyph quads, with its bounds and the pen position
// before every character. Generators are cached by their key and collected once they have
// not been used for more than five frames.
class TextMeshGenerator2 {
public:
    enum { kAnyAnchor = 9, kMaxLaidOutUnits = 16382, kFramesKept = 5 };

    // The cached generator of this key, made and laid out on a miss. A null font means the
    // built-in font. Valid until the next collection or flush.
    static TextMeshGenerator2& Get(const UTF16String& text, Font* font, int anchor, float wrapWidth, float tabSize,
                                   int fontSize, int fontStyle);
    static void GarbageCollect();
    static void Flush();
    static int GetCacheSize();

    // Draws the text with the current pass and placement and counts as a use.
    void Render(const Lumeloom::VertexChannelBinding& channels);

    Vector2f GetAnchorOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    int GetCursorIndex(const Rectf& rect, const Vector2f& point) const;

    const Rectf& GetBounds() const { return m_Bounds; }
    Vector2f GetSize() const { return Vector2f(m_Bounds.width, m_Bounds.height); }
    Font* GetFont() const;
    Mesh* GetMesh() const;
    int GetAnchor() const { return m_Anchor; }
    int GetLastUsedFrame() const { return m_LastUsedFrame; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const UTF16String& GetText() const { return m_Text; }

    ~TextMeshGenerator2();
    TextMeshGenerator2(const TextMeshGenerator2&) = delete;
    TextMeshGenerator2& operator=(const TextMeshGenerator2&) = delete;

private:
    TextMeshGenerator2(const UTF16String& text, int font, int anchor, float wrapWidth, float tabSize, int fontSize,
                       int fontStyle);
    bool Matches(const UTF16String& text, int font, int anchor, float wrapWidth, float tabSize, int fontSize,
                 int fontStyle) const;
    void Generate();
    // Moves the vertices and cursor positions of characters [first, end) by the column's share
    // of the line width.
    void AlignLine(float width, int first, int end, std::vector<Vector2f>& vertices);
    void OffsetCharacters(const Vector2f& offset, int first, int end, std::vector<Vector2f>& vertices);
    int Column() const;
    float LineHeight() const;
    int CompareCursor(int mid, const Vector2f& point, float lineHeight) const;

    float m_WrapWidth;
    int m_Anchor;
    float m_TabSize;
    int m_Font;
    int m_FontSize;
    int m_FontStyle;
    Rectf m_Bounds;
    UTF16String m_Text;
    int m_Mesh = 0;
    std::vector<Vector2f> m_CursorPositions;
    int m_LastUsedFrame = 0;
};
