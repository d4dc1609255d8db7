#pragma once

#include "Runtime/Geometry/AABB.h"

#include <cstdint>
#include <string>
#include <vector>

class Font;

// Lays one text out as glyph quads in the font's units scaled by a character size, y up:
// measures the lines, places the text by its anchor, aligns each line and writes four
// vertices (x, y, z, u, v) per code unit and six indices per glyph into caller buffers.
// No wrapping; lines end at line breaks. Built on the stack, filled, used and dropped.
class TextMeshLayout {
public:
    // Four vertices per code unit must stay addressable by 16-bit indices.
    static constexpr int kMaxTextLength = 16383;
    static constexpr int kFloatsPerVertex = 5;

    struct Result {
        int vertexCount = 0;
        int indexCount = 0;
        AABB bounds;
    };

    void SetFont(Font* font) { m_Font = font; }
    // The layout's font: the one set, else the built-in font.
    Font* GetFont() const;
    // Not valid UTF-8 leaves the text empty; longer texts are cut at kMaxTextLength units.
    void SetText(const std::string& utf8);
    void SetText(const uint16_t* units, int length);
    const std::vector<uint16_t>& GetText() const { return m_Text; }

    float offsetZ = 0.0f;
    int16_t alignment = 0;
    int16_t anchor = 0;
    float characterSize = 1.0f;
    float lineSpacing = 0.0f;
    float tabWidth = 0.0f;
    bool pixelCorrect = false;
    int fontSize = 0;
    int fontStyle = 0;

    void PrepareFont();
    float GetLineHeight() const;
    // A tab width of 0 or less has no stops: the pen stays where it is.
    float NextTabStop(float x) const;
    // Width of the line from `start` and the index after it.
    float MeasureLine(size_t start, size_t& next) const;
    AABB GetBounds();
    // `vertices` holds kFloatsPerVertex floats for each of 4 * text length vertices,
    // `indices` 6 * text length entries.
    Result GenerateMesh(float* vertices, uint16_t* indices) const;

private:
    struct Placement {
        float width, height, x0, y0;
    };
    Placement Place() const;
    float Round(float value, bool pixelExact) const;

    Font* m_Font = nullptr;
    std::vector<uint16_t> m_Text;
};
