/*
 * Lays out UTF-16 text as textured quads, with the first line at the top and y falling from line
 * to line. Place measures the lines through MeasureLine and derives the box and its anchored
 * corner; GenerateMesh then walks the text once with a pen that starts there. Callers set the
 * text, font and public fields first, then call PrepareFont before measuring or generating;
 * GetBounds does that itself. Measuring and drawing share NextTabStop and the font's advances.
 */
#include "Runtime/Filters/Misc/TextMeshLayout.h"

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Utilities/UTF8ToUTF16.h"

#include <algorithm>
#include <cmath>

namespace {

const uint16_t kSpace = 32;
const uint16_t kTab = 9;
const uint16_t kLineBreak = 10;

// Takes the write pointer by reference and moves it on by one vertex.
void PutVertex(float*& out, float x, float y, float z, float u, float v) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = u;
    out[4] = v;
    out += TextMeshLayout::kFloatsPerVertex;
}

// Four vertices at one point, so that whitespace takes as many vertices as a glyph and vertex 4i
// always belongs to code unit i.
void PutPoint(float*& out, float x, float y, float z) {
    for (int i = 0; i < 4; ++i) PutVertex(out, x, y, z, 0.0f, 0.0f);
}

}  // namespace

Font* TextMeshLayout::GetFont() const { return m_Font != nullptr ? m_Font : Font::GetBuiltinFont(); }

// The old text is cleared first, so a failed conversion leaves an empty text and not the previous
// one.
void TextMeshLayout::SetText(const std::string& utf8) {
    m_Text.clear();
    dynamic_array<uint16_t> units;
    if (!UTF8ToUTF16Array(utf8, units)) return;
    SetText(units.data(), static_cast<int>(units.size()));
}

// A negative length counts as 0, and units beyond kMaxTextLength are dropped.
void TextMeshLayout::SetText(const uint16_t* units, int length) {
    m_Text.assign(units, units + std::min(std::max(length, 0), kMaxTextLength));
}

void TextMeshLayout::PrepareFont() {
    if (Font* font = GetFont()) font->CacheCharacters(m_Text.data(), static_cast<int>(m_Text.size()), fontSize, fontStyle);
}

float TextMeshLayout::GetLineHeight() const {
    Font* font = GetFont();
    return font != nullptr ? lineSpacing * font->GetLineSpacing(fontSize) * characterSize : 0.0f;
}

float TextMeshLayout::NextTabStop(float x) const {
    // Written as a negated comparison so that NaN is caught along with zero and negative widths,
    // before the division.
    if (!(tabWidth > 0.0f)) return x;
    return (std::floor(x / tabWidth) + 1.0f) * tabWidth;
}

// Returns the scaled width of the line at start and sets next to the unit after its line break.
// For a last line without a break, next is one past the text's length, which ends the loop in
// Place. Pair kerning is not counted.
float TextMeshLayout::MeasureLine(size_t start, size_t& next) const {
    const size_t length = m_Text.size();
    if (start >= length || m_Text[start] == kLineBreak) {
        next = start + 1;
        return 0.0f;
    }
    Font* font = GetFont();
    float width = 0.0f;
    // Unscaled width of spaces not yet followed by anything. It is added when a glyph or tab
    // comes, so "AB " measures the same as "AB".
    float pendingSpace = 0.0f;
    size_t i = start;
    for (; i < length && m_Text[i] != kLineBreak; ++i) {
        const uint16_t c = m_Text[i];
        // Without a font the width stays 0, but the loop still has to find the line's end.
        if (font == nullptr) continue;
        if (c == kSpace) {
            pendingSpace += font->GetCharacterWidth(c, fontSize, fontStyle);
        } else if (c == kTab) {
            // A tab counts up to the stop the drawing reaches from the line's start.
            width = NextTabStop(width + pendingSpace * characterSize);
            pendingSpace = 0.0f;
        } else {
            width += (pendingSpace + font->GetCharacterWidth(c, fontSize, fontStyle)) * characterSize;
            pendingSpace = 0.0f;
        }
    }
    next = i + 1;
    return width;
}

TextMeshLayout::Placement TextMeshLayout::Place() const {
    Placement place = {0.0f, 0.0f, 0.0f, 0.0f};
    int lines = 0;
    size_t next = 0;
    // A final break sets next to the text's length, so it adds no further line; empty text gives a
    // box of zero size.
    for (size_t start = 0; start < m_Text.size(); start = next) {
        place.width = std::max(place.width, MeasureLine(start, next));
        ++lines;
    }
    place.height = lines * GetLineHeight();
    // Anchors outside 0..8 place the text as the upper-left anchor does.
    const int placed = anchor >= 0 && anchor <= 8 ? anchor : 0;
    // Rows run top, middle, bottom and columns left, centre, right. Anchor 5 is row 1, column 2:
    // x0 = -width and y0 = height / 2.
    const int row = placed / 3;
    const int column = placed % 3;
    place.x0 = column == 1 ? -place.width * 0.5f : column == 2 ? -place.width : 0.0f;
    place.y0 = row == 1 ? place.height * 0.5f : row == 2 ? place.height : 0.0f;
    return place;
}

AABB TextMeshLayout::GetBounds() {
    PrepareFont();
    const Placement place = Place();
    return AABB(Vector3f(place.x0 + place.width * 0.5f, place.y0 - place.height * 0.5f, offsetZ),
                Vector3f(place.width * 0.5f, place.height * 0.5f, 0.0f));
}

// Halves round up: 2.5 becomes 3 and -2.5 becomes -2.
float TextMeshLayout::Round(float value, bool pixelExact) const {
    return pixelExact ? std::floor(value + 0.5f) : value;
}

// The buffers must hold 4 * kFloatsPerVertex floats and 6 indices per code unit; neither is
// checked here. The result tells how much was used.
TextMeshLayout::Result TextMeshLayout::GenerateMesh(float* vertices, uint16_t* indices) const {
    Result result;
    const Placement place = Place();
    result.bounds = AABB(Vector3f(place.x0 + place.width * 0.5f, place.y0 - place.height * 0.5f, offsetZ),
                         Vector3f(place.width * 0.5f, place.height * 0.5f, 0.0f));
    Font* font = GetFont();
    if (font == nullptr) return result;
    const bool exact = pixelCorrect && !font->IsGridFont();
    const bool pairKerning = font->HasPairKerning();
    const float lineHeight = GetLineHeight();
    float x = place.x0;
    float y = place.y0;
    bool lineStart = true;
    float* out = vertices;
    for (size_t i = 0; i < m_Text.size(); ++i) {
        const uint16_t c = m_Text[i];
        if (lineStart) {
            size_t next = 0;
            // The pen is at the box's left edge here, so the line moves by its shortfall against
            // the widest line. Other alignment values leave it there.
            const float lineWidth = MeasureLine(i, next);
            if (alignment == 1) x += (place.width - lineWidth) * 0.5f;
            else if (alignment == 2) x += place.width - lineWidth;
        }
        // Cleared before the branches, because a line break sets it again for the next unit.
        lineStart = false;
        if (c == kSpace) {
            PutPoint(out, Round(x, exact), Round(y, exact), offsetZ);
            x += font->GetCharacterWidth(c, fontSize, fontStyle) * characterSize;
        } else if (c == kTab) {
            // Stops count from the text's left edge, not from the aligned line start.
            x = NextTabStop(x - place.x0) + place.x0;
            PutPoint(out, Round(x, exact), Round(y, exact), offsetZ);
        } else if (c == kLineBreak) {
            y -= lineHeight;
            // The break's points go to the left edge of the line below, whatever the alignment.
            PutPoint(out, Round(place.x0, exact), Round(y, exact), offsetZ);
            x = place.x0;
            lineStart = true;
        } else {
            Rectf vert, uv;
            bool flipped = false;
            font->GetCharacterRenderInfo(c, fontSize, fontStyle, vert, uv, flipped);
            vert = Rectf(vert.x * characterSize, vert.y * characterSize, vert.width * characterSize,
                         vert.height * characterSize);
            float kerning = 0.0f;
            // The pen moves before the glyph is placed, so the glyphs after it shift as well. A
            // pair value of -2 at character size 0.5 moves it by -1.
            if (pairKerning && i > 0 && font->FindPairKerning(m_Text[i - 1], c, kerning)) x += characterSize * kerning;
            const float left = Round(x + vert.x, exact), right = Round(x + vert.x + vert.width, exact);
            const float y0 = Round(y + vert.y, exact), y1 = Round(y + vert.y + vert.height, exact);
            const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
            // A flipped glyph swaps the uvs of its first and third corners; the other two keep
            // theirs, which mirrors the image about their diagonal.
            PutVertex(out, left, y0, offsetZ, flipped ? u1 : u0, flipped ? v0 : v1);
            PutVertex(out, right, y0, offsetZ, u1, v1);
            PutVertex(out, right, y1, offsetZ, flipped ? u0 : u1, flipped ? v1 : v0);
            PutVertex(out, left, y1, offsetZ, u0, v0);
            // The length cap keeps b + 3 within 16 bits.
            const uint16_t b = static_cast<uint16_t>(result.vertexCount);
            const uint16_t pattern[6] = {uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3), b};
            std::copy(pattern, pattern + 6, indices + result.indexCount);
            result.indexCount += 6;
            // Rounding the pen makes the next glyph start on a whole unit: advances of 2.5 lead to
            // 3, then 5.5 becomes 6.
            x = Round(x + font->GetCharacterWidth(c, fontSize, fontStyle) * characterSize, exact);
        }
        // Counted for whitespace too, which keeps the base of the next glyph in step with the
        // vertices written.
        result.vertexCount += 4;
    }
    return result;
}
