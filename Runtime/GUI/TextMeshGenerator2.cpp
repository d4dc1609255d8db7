#include "Runtime/GUI/TextMeshGenerator2.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MeshDrawing.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

namespace {

// Position and first uv.
const unsigned kGeneratorChannels = 9;
const int kStackIndexBytes = 2000;

std::vector<TextMeshGenerator2*>& Cache() {
    static std::vector<TextMeshGenerator2*> cache;
    return cache;
}

int CurrentFrame() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

float Round(float value) { return std::floor(value + 0.5f); }

Font* ResolveFont(Font* font) { return font != nullptr ? font : Font::GetBuiltinFont(); }

}  // namespace

TextMeshGenerator2& TextMeshGenerator2::Get(const UTF16String& text, Font* font, int anchor, float wrapWidth,
                                            float tabSize, int fontSize, int fontStyle) {
    font = ResolveFont(font);
    bool droppedOverride = false;
    if (font == nullptr || !font->IsDynamic()) {
        droppedOverride = fontSize != 0 || fontStyle != 0;
        fontSize = fontStyle = 0;
    }
    const int fontID = font != nullptr ? font->GetInstanceID() : 0;
    for (TextMeshGenerator2* generator : Cache()) {
        if (generator->Matches(text, fontID, anchor, wrapWidth, tabSize, fontSize, fontStyle)) {
            generator->m_LastUsedFrame = CurrentFrame();
            return *generator;
        }
    }
    if (droppedOverride) WarningString("Font size and style overrides are only supported for dynamic fonts.");
    TextMeshGenerator2* generator = new TextMeshGenerator2(text, fontID, anchor == kAnyAnchor ? 0 : anchor, wrapWidth,
                                                           tabSize, fontSize, fontStyle);
    generator->Generate();
    Cache().push_back(generator);
    return *generator;
}

TextMeshGenerator2::TextMeshGenerator2(const UTF16String& text, int font, int anchor, float wrapWidth, float tabSize,
                                       int fontSize, int fontStyle)
    : m_WrapWidth(wrapWidth),
      m_Anchor(anchor),
      m_TabSize(tabSize),
      m_Font(font),
      m_FontSize(fontSize),
      m_FontStyle(fontStyle),
      m_Text(text.MakeOwnedCopy()) {}

TextMeshGenerator2::~TextMeshGenerator2() {
    if (m_Mesh != 0) DestroyObjectFromInstanceID(m_Mesh);
}

bool TextMeshGenerator2::Matches(const UTF16String& text, int font, int anchor, float wrapWidth, float tabSize,
                                 int fontSize, int fontStyle) const {
    return m_Font == font && (anchor == kAnyAnchor || m_Anchor == anchor) && m_WrapWidth == wrapWidth &&
           m_TabSize == tabSize && m_Text.Equals(text) && m_FontSize == fontSize && m_FontStyle == fontStyle;
}

void TextMeshGenerator2::GarbageCollect() {
    std::vector<TextMeshGenerator2*>& cache = Cache();
    const int frame = CurrentFrame();
    for (size_t i = cache.size(); i-- > 0;) {
        if (frame - cache[i]->m_LastUsedFrame > kFramesKept) {
            delete cache[i];
            cache.erase(cache.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void TextMeshGenerator2::Flush() {
    std::vector<TextMeshGenerator2*>& cache = Cache();
    for (size_t i = cache.size(); i-- > 0;) delete cache[i];
    cache.clear();
}

int TextMeshGenerator2::GetCacheSize() { return static_cast<int>(Cache().size()); }

Font* TextMeshGenerator2::GetFont() const { return ResolveFont(PPtr<Font>(m_Font).Resolve()); }

Mesh* TextMeshGenerator2::GetMesh() const { return PPtr<Mesh>(m_Mesh).Resolve(); }

// Anchors outside 0..8 lay out as the left column.
int TextMeshGenerator2::Column() const { return m_Anchor >= 0 && m_Anchor <= 8 ? m_Anchor % 3 : 0; }

float TextMeshGenerator2::LineHeight() const {
    Font* font = GetFont();
    return font != nullptr ? Round(font->GetLineSpacing(m_FontSize)) : 0.0f;
}

void TextMeshGenerator2::AlignLine(float width, int first, int end, std::vector<Vector2f>& vertices) {
    const int column = Column();
    if (column == 0) return;
    const float dx = column == 2 ? -width : std::floor(0.5f - width * 0.5f);
    OffsetCharacters(Vector2f(dx, 0.0f), first, end, vertices);
}

void TextMeshGenerator2::OffsetCharacters(const Vector2f& offset, int first, int end, std::vector<Vector2f>& vertices) {
    for (int i = first; i < end; ++i) {
        for (int v = 4 * i; v < 4 * i + 4; ++v) vertices[static_cast<size_t>(v)] += offset;
        m_CursorPositions[static_cast<size_t>(i)] += offset;
    }
}

void TextMeshGenerator2::Generate() {
    Font* font = GetFont();
    int n = m_Text.length;
    if (font != nullptr && n > 0) font->CacheCharacters(m_Text.text, n, m_FontSize, m_FontStyle);
    if (4 * (n + 1) > 65535) n = kMaxLaidOutUnits;

    Mesh* mesh = GetMesh();
    if (mesh == nullptr) {
        mesh = CreateObjectAtRuntime<Mesh>(4);
        mesh->SetHideFlags(13);
        m_Mesh = mesh->GetInstanceID();
    } else {
        mesh->Clear(true);
    }
    const size_t vertexCount = 4 * (static_cast<size_t>(n) + 1);
    mesh->ResizeVertices(static_cast<unsigned>(vertexCount), kGeneratorChannels);
    m_CursorPositions.assign(static_cast<size_t>(n) + 1, Vector2f(0, 0));
    std::vector<Vector2f> positions(vertexCount, Vector2f(0, 0));
    std::vector<Vector2f> uvs(vertexCount, Vector2f(0, 0));

    uint16_t stackIndices[kStackIndexBytes / sizeof(uint16_t)];
    std::vector<uint16_t> heapIndices;
    uint16_t* indices = stackIndices;
    if (12 * static_cast<size_t>(n) >= kStackIndexBytes) {
        heapIndices.resize(6 * static_cast<size_t>(n));
        indices = heapIndices.data();
    }
    int indexCount = 0;

    const float h = LineHeight();
    const bool wrapping = m_WrapWidth != 0.0f;
    float x = 0, y = 0, w = 0, s = 0, breakX = 0, wordX = 0, wordWidth = 0, widest = 0;
    int lineStart = 0, wordStart = 0;
    auto placeAll = [&](int i, float px, float py) {
        for (int v = 4 * i; v < 4 * i + 4; ++v) positions[static_cast<size_t>(v)] = Vector2f(px, py);
    };

    for (int i = 0; i <= n; ++i) {
        const unsigned c = i < n ? m_Text.text[i] : '\n';
        m_CursorPositions[static_cast<size_t>(i)] = Vector2f(x, y);
        if (c == ' ') {
            placeAll(i, x, y);
            const float a = font != nullptr ? font->GetCharacterWidth(c, m_FontSize, m_FontStyle) : 0.0f;
            if (s == 0) breakX = x;
            x += a;
            s += a;
            wordStart = i + 1;
            wordWidth = 0;
            wordX = x;
        } else if (c == '\t') {
            if (s == 0) breakX = x;
            // A tab size that is not positive has no stops: the pen stays.
            const float t = m_TabSize > 0.0f ? static_cast<float>(FloorToInt(x / m_TabSize) + 1) * m_TabSize : x;
            if (wrapping && t > m_WrapWidth) {
                AlignLine(w, lineStart, i, positions);
                lineStart = wordStart = i + 1;
                y += h;
                widest = std::max(widest, w);
                w = x = m_TabSize;
                s = 0;
                placeAll(i, x, y);
            } else {
                placeAll(i, t, y);
                wordStart = i + 1;
                wordWidth = 0;
                x = wordX = t;
                s = 0;
            }
        } else if (c == '\n') {
            placeAll(i, x, y);
            AlignLine(w, lineStart, i + 1, positions);
            lineStart = wordStart = i + 1;
            x = s = 0;
            y += h;
            widest = std::max(widest, w);
            w = 0;
        } else {
            Rectf vert, uv;
            bool flipped = false;
            float a = 0.0f;
            if (font != nullptr) {
                font->GetCharacterRenderInfo(c, m_FontSize, m_FontStyle, vert, uv, flipped);
                a = Round(font->GetCharacterWidth(c, m_FontSize, m_FontStyle));
                float k = 0.0f;
                if (i > 0 && font->HasPairKerning() && font->FindPairKerning(m_Text.text[i - 1], c, k)) {
                    if (m_FontSize != 0 && font->GetFontSize() != 0) {
                        k = Round(k * static_cast<float>(m_FontSize) / static_cast<float>(font->GetFontSize()));
                    }
                    x += k;
                }
            }
            vert = Rectf(Round(vert.x), Round(vert.y), Round(vert.width), Round(vert.height));
            const size_t b = 4 * static_cast<size_t>(i);
            positions[b + 0] = Vector2f(x + vert.x, y - vert.y);
            positions[b + 1] = Vector2f(x + vert.x + vert.width, y - vert.y);
            positions[b + 2] = Vector2f(x + vert.x + vert.width, y - (vert.y + vert.height));
            positions[b + 3] = Vector2f(x + vert.x, y - (vert.y + vert.height));
            const Vector2f lowLeft(uv.x, uv.y), highRight(uv.x + uv.width, uv.y + uv.height);
            const Vector2f highLeft(uv.x, uv.y + uv.height), lowRight(uv.x + uv.width, uv.y);
            uvs[b + 1] = highRight;
            uvs[b + 3] = lowLeft;
            uvs[b + 0] = flipped ? lowRight : highLeft;
            uvs[b + 2] = flipped ? highLeft : lowRight;
            const uint16_t base = static_cast<uint16_t>(b);
            const uint16_t quad[6] = {uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                      uint16_t(base + 3), base};
            std::copy(quad, quad + 6, indices + indexCount);
            indexCount += 6;
            if (wrapping && x + a > m_WrapWidth) {
                if (wordStart == lineStart) {
                    wordStart = i;
                    wordWidth = 0;
                    breakX = wordX = x;
                }
                AlignLine(breakX, lineStart, wordStart, positions);
                lineStart = wordStart;
                OffsetCharacters(Vector2f(-wordX, h), wordStart, i + 1, positions);
                y += h;
                widest = std::max(widest, w);
                x -= wordX;
                w = wordWidth;
                wordX = 0;
                s = 0;
            }
            s += a;
            wordWidth += a;
            x += a;
            w += s;
            s = 0;
        }
    }

    const int column = Column();
    const float width = Round(widest);
    const float left = column == 1 ? -Round(widest * 0.5f) : column == 2 ? -Round(widest) : 0.0f;
    m_Bounds = Rectf(left, 0.0f, width, y);

    StrideIterator<Vector3f> position = mesh->GetVertexBegin();
    StrideIterator<Vector2f> uv = mesh->GetUVIterator(0);
    for (size_t v = 0; v < vertexCount; ++v, ++position, ++uv) {
        *position = Vector3f(positions[v].x, positions[v].y, 0.0f);
        *uv = uvs[v];
    }
    mesh->SetSubMeshCount(1);
    mesh->SetSubMeshIndices(indices, indexCount, 0, kIndices16Bit);
    mesh->SetChannelsDirty(mesh->GetAvailableChannels(), true);
}

void TextMeshGenerator2::Render(const Lumeloom::VertexChannelBinding& channels) {
    m_LastUsedFrame = CurrentFrame();
    Mesh* mesh = GetMesh();
    if (mesh == nullptr || CurrentGraphicsDevice() == nullptr) return;
    MeshDrawing::DrawMesh(*CurrentGraphicsDevice(), channels, *mesh, 0);
}

Vector2f TextMeshGenerator2::GetAnchorOffset(const Rectf& r) const {
    const float H = m_Bounds.height;
    const float middle = (r.y + r.height + r.y - H) * 0.5f;
    const float lower = r.y + r.height - H;
    switch (m_Anchor) {
        case 0: return Vector2f(Round(r.x), Round(r.y));
        case 1: return Vector2f(Round(r.x + r.width * 0.5f), Round(r.y));
        case 2: return Vector2f(Round(r.x + r.width), Round(r.y));
        case 3: return Vector2f(Round(r.x), Round(middle));
        case 4: return Vector2f(Round(r.x + r.width * 0.5f), Round(middle));
        case 5: return Vector2f(Round(r.x + r.width), Round(middle));
        case 6: return Vector2f(Round(r.x), Round(lower));
        case 7: return Vector2f(Round((r.x + (r.x + r.width)) * 0.5f), Round(lower));
        case 8: return Vector2f(Round(r.x + r.width), Round(lower));
        default: return Vector2f(0, 0);
    }
}

Vector2f TextMeshGenerator2::GetCursorPosition(const Rectf& rect, int index) const {
    const int last = static_cast<int>(m_CursorPositions.size()) - 1;
    if (last < 0) return GetAnchorOffset(rect);
    index = std::max(0, std::min(index, last));
    return m_CursorPositions[static_cast<size_t>(index)] + GetAnchorOffset(rect);
}

int TextMeshGenerator2::CompareCursor(int mid, const Vector2f& q, float h) const {
    const std::vector<Vector2f>& p = m_CursorPositions;
    const int count = static_cast<int>(p.size());
    const Vector2f c = p[static_cast<size_t>(mid)];
    if (c.y <= q.y - h) return -1;
    if (q.y < c.y) return 1;
    float nextX = 10000.0f;
    if (mid + 1 >= count) {
        nextX = c.x;
    } else if (p[static_cast<size_t>(mid + 1)].y == c.y) {
        nextX = p[static_cast<size_t>(mid + 1)].x;
    }
    if ((nextX + c.x) * 0.5f < q.x) return -1;
    const Vector2f previous = p[static_cast<size_t>(mid > 0 ? mid - 1 : 0)];
    const float previousX = previous.y == c.y ? previous.x : -10000.0f;
    if (q.x < (previousX + c.x) * 0.5f) return 1;
    return 0;
}

int TextMeshGenerator2::GetCursorIndex(const Rectf& rect, const Vector2f& point) const {
    const Vector2f q = point - GetAnchorOffset(rect);
    const float h = LineHeight();
    int lo = 0;
    int hi = static_cast<int>(m_CursorPositions.size()) - 1;
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        const int order = CompareCursor(mid, q, h);
        if (order < 0) {
            lo = mid + 1;
        } else if (order > 0) {
            hi = mid - 1;
        } else {
            return mid;
        }
    }
    return hi < 0 ? 0 : hi;
}
