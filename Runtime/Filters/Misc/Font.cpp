/*
 * Turns character codes into quads, texture rectangles and advances. GetGlyphIndex maps a code to
 * an index; a grid font computes its cell from that, while other fonts search a direct table for
 * low indices and a sorted list for the rest. Both lookups are copies built from m_CharacterRects,
 * so they have to be rebuilt when those records change, as happens on loading and when the dynamic
 * texture is reset. The built-in font, the frame counter and the cached-text callback are
 * file-level state shared by all fonts.
 */
#include "Runtime/Filters/Misc/Font.h"

#include "Runtime/Filters/Misc/DynamicFont.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <tuple>

IMPLEMENT_OBJECT_SERIALIZE(Font)

namespace {

const char* const kOverrideError = "Font size and style overrides are only supported for dynamic fonts.";

int gFontFrameCounter = 0;
// Kept apart from the ID so that a failed lookup, which leaves the ID at 0, is not repeated on
// each call.
bool gBuiltinFontFetched = false;
InstanceID gBuiltinFont = 0;
void (*gCachedTextFlush)() = nullptr;

// Orders records by index, then size, then style, so (65, 0, 1) comes before (65, 12, 0).
// Searching and inserting must share this order, or the binary searches miss records.
bool CharacterLess(const CharacterInfo& a, const CharacterInfo& b) {
    return std::tie(a.index, a.size, a.style) < std::tie(b.index, b.size, b.style);
}

bool KerningKeyLess(const std::pair<int, float>& a, int key) { return a.first < key; }

}  // namespace

Font::Font(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {
    Reset();
    RebuildCharacterLookup();
    // A single free corner at the origin means that nothing has been packed into the texture yet.
    m_FreeCorners.assign(1, std::make_pair(0, 0));
    DynamicFont::Initialize(*this);
}

Font::~Font() { DynamicFont::Destroy(*this); }

void Font::RegisterClass() { RegisterClassOf<Font>(NamedObject::GetClassIDStatic(), "Font", false); }

void Font::Reset() {
    NamedObject::Reset();
    m_AsciiStartOffset = 0;
    m_FontCountX = 16;
    m_FontCountY = 16;
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_ConvertCase = kConvertNone;
    m_FontNames.clear();
}

int Font::GetFontFrameCounter() { return gFontFrameCounter; }
void Font::AdvanceFontFrameCounter() { ++gFontFrameCounter; }
void Font::SetCachedTextFlush(void (*flush)()) { gCachedTextFlush = flush; }

Font* Font::GetBuiltinFont() {
    if (!gBuiltinFontFetched) {
        gBuiltinFontFetched = true;
        Object* font = GetBuiltinResourceOfClass(kBuiltinFontClass, "Arial.ttf");
        gBuiltinFont = font != nullptr ? font->GetInstanceID() : 0;
    }
    return PPtr<Font>(gBuiltinFont).Resolve();
}

bool Font::IsBuiltinFontFetched() { return gBuiltinFontFetched; }

// Passing null also counts as fetched: GetBuiltinFont then answers null and does not load the
// default until ForgetBuiltinFont is called.
void Font::SetBuiltinFont(Font* font) {
    gBuiltinFontFetched = true;
    gBuiltinFont = font != nullptr ? font->GetInstanceID() : 0;
}

void Font::ForgetBuiltinFont() {
    gBuiltinFontFetched = false;
    gBuiltinFont = 0;
}

Material* Font::GetMaterial() const { return m_DefaultMaterial.Resolve(); }
void Font::SetMaterial(Material* material) { m_DefaultMaterial = PPtr<Material>(material); }
Texture* Font::GetTexture() const { return m_Texture.Resolve(); }
void Font::SetTexture(Texture* texture) { m_Texture = PPtr<Texture>(texture); }

// Applies the case conversion first and then makes the code relative to the start offset. With
// offset 32, 'A' (65) gives 33, and under kConvertUpper 'a' (97) gives 33 as well.
int Font::GetGlyphIndex(unsigned int code) const {
    if (m_ConvertCase == kConvertUpper) {
        code &= 0xFF;
        if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    } else if (m_ConvertCase == kConvertLower) {
        code &= 0xFF;
        if (code >= 'A' && code <= 'Z') code += 'a' - 'A';
    }
    // Stored offsets can be anything: the difference wraps instead of overflowing.
    return static_cast<int>(code - static_cast<unsigned int>(m_AsciiStartOffset));
}

// Size 0 is the key for the font's own size, so a request for that exact size is folded into it.
// For a non-dynamic font of size 16, a request for 16 becomes 0 silently, while 24 logs the error
// and falls back to size 0 and style 0.
void Font::CheckSizeAndStyle(int& size, int& style) const {
    if (size == m_FontSize) size = 0;
    if (!IsDynamic() && (size != 0 || style != 0)) {
        ErrorString(kOverrideError);
        size = 0;
        style = 0;
    }
}

// A code below the start offset has a negative index: a missing glyph, never a table slot.
const CharacterInfo* Font::FindCharacter(int glyphIndex, int size, int style) const {
    if (glyphIndex < 0) return nullptr;
    // A table slot is returned even if no glyph was stored there; it then holds a default record
    // with zero width, which HasCharacter checks for.
    if (glyphIndex < kAsciiTableSize && size == 0 && style == 0) return &m_AsciiTable[glyphIndex];
    CharacterInfo key;
    key.index = glyphIndex;
    key.size = size;
    key.style = style;
    auto found = std::lower_bound(m_ExtraCharacters.begin(), m_ExtraCharacters.end(), key, CharacterLess);
    // The search stops at the first record not below the key, which may be a different glyph. Only
    // when neither orders before the other do index, size and style all match.
    if (found == m_ExtraCharacters.end() || CharacterLess(key, *found)) return nullptr;
    return &*found;
}

void Font::GetCharacterRenderInfo(unsigned int code, int size, int style, Rectf& vert, Rectf& uv,
                                  bool& flipped) const {
    const int index = GetGlyphIndex(code);
    flipped = false;
    if (m_GridFont) {
        // Rows count down from the top of the texture while v grows upwards. In a 16 by 16 grid,
        // index 33 is column 1, row 2: uv.x is 0.0625, the top edge 0.875 and uv.y 0.8125.
        const unsigned int countX = static_cast<unsigned int>(CountX());
        const uint16_t column = static_cast<uint16_t>(static_cast<unsigned int>(index) % countX);
        const uint16_t row = static_cast<uint16_t>(static_cast<unsigned int>(index) / countX);
        const float cellWidth = 1.0f / static_cast<float>(CountX());
        const float cellHeight = 1.0f / static_cast<float>(CountY());
        vert = Rectf(0.0f, 0.0f, 1.0f, -1.0f);
        uv.x = column * cellWidth;
        uv.width = (uv.x + cellWidth) - uv.x;
        const float top = 1.0f - row * cellHeight;
        uv.y = top - cellHeight;
        uv.height = top - uv.y;
        return;
    }
    CheckSizeAndStyle(size, style);
    const CharacterInfo* info = FindCharacter(index, size, style);
    // A missing glyph yields empty rectangles, so it covers no area; callers are not told in any
    // other way.
    if (info == nullptr) {
        vert = uv = Rectf();
        return;
    }
    vert = info->vert;
    uv = info->uv;
    flipped = info->flipped;
}

float Font::GetCharacterWidth(unsigned int code, int size, int style) const {
    const int index = GetGlyphIndex(code);
    if (m_GridFont) {
        // The lookup is keyed by glyph index, not by character code. A listed advance of 0.5 with
        // m_Kerning 1.2 gives 0.6; an unlisted character advances one unit, here 1.2.
        auto found = std::lower_bound(m_CharacterKerningLookup.begin(), m_CharacterKerningLookup.end(), index,
                                      KerningKeyLess);
        if (found != m_CharacterKerningLookup.end() && found->first == index) return found->second * m_Kerning;
        return m_Kerning;
    }
    CheckSizeAndStyle(size, style);
    const CharacterInfo* info = FindCharacter(index, size, style);
    return info != nullptr ? info->width * m_Kerning : 0.0f;
}

bool Font::HasCharacter(unsigned int code, int size, int style) {
    if (IsDynamic()) return DynamicFont::HasGlyph(*this, code, size, style);
    const int index = GetGlyphIndex(code);
    if (m_GridFont) {
        // The unsigned comparison also rejects negative indices: -1 turns into 4294967295, which
        // is beyond the cell count.
        return static_cast<unsigned int>(index) < static_cast<unsigned int>(CountX()) * static_cast<unsigned int>(CountY());
    }
    CheckSizeAndStyle(size, style);
    CharacterInfo* info = const_cast<CharacterInfo*>(FindCharacter(index, size, style));
    // Zero width marks an unfilled slot only in the direct table. The sorted list holds nothing
    // but stored records, so being found there is enough.
    if (info == nullptr || (index < kAsciiTableSize && size == 0 && style == 0 && info->width == 0.0f)) return false;
    // The stamp goes to the lookup's copy, not to m_CharacterRects, so it is lost when the lookup
    // is rebuilt.
    info->lastUsedFrame = gFontFrameCounter;
    return true;
}

float Font::GetTabUnitWidth() const { return GetCharacterWidth(m_GridFont ? 9 : 32, 0, 0); }

float Font::GetLineSpacing(int size) const {
    // Spacing grows in proportion to the requested size: 18 at a font size of 16 becomes 36 at
    // size 32. A size of 0 on either side leaves the stored spacing as it is.
    if (size != 0 && m_FontSize != 0) return m_LineSpacing * static_cast<float>(size) / static_cast<float>(m_FontSize);
    return m_LineSpacing;
}

// A texture narrower than the grid has cells under a pixel: it counts as one texel per unit.
float Font::GetTexelScale() const {
    if (!m_GridFont) return 1.0f;
    Texture* texture = m_Texture.Resolve();
    if (texture == nullptr) {
        // The property name is resolved on first use and kept for all fonts.
        static int32_t mainTex = Lumeloom::ShaderPropertyName::kNotInitialized;
        if (mainTex == Lumeloom::ShaderPropertyName::kNotInitialized) {
            Lumeloom::ShaderPropertyName::Init(mainTex, "_MainTex");
        }
        if (Material* material = m_DefaultMaterial.Resolve()) texture = material->GetTexture(mainTex);
    }
    if (texture == nullptr) {
        ErrorStringObject("Unable to find texture for font", this);
        return 1.0f;
    }
    // The result is units per texel: a 256-pixel texture with 16 columns has 16-pixel cells and
    // gives 0.0625. With 8 pixels the integer division gives 0, which the test below keeps from
    // becoming a divisor.
    const int cellPixels = texture->GetDataWidth() / CountX();
    return cellPixels >= 1 ? 1.0f / static_cast<float>(cellPixels) : 1.0f;
}

bool Font::CacheCharacters(const uint16_t* text, int length, int size, int style) {
    // Other fonts carry their glyphs already, so there is nothing to add and the request succeeds.
    if (!IsDynamic()) return true;
    Texture* texture = m_Texture.Resolve();
    // A missing or wrongly sized texture has to be reset before any glyph is requested, because
    // the reset drops all glyph records.
    if (texture == nullptr || texture->GetDataWidth() != m_DynamicTextureWidth ||
        texture->GetDataHeight() != m_DynamicTextureHeight) {
        if (!ResetDynamicTexture()) return false;
    }
    for (int i = 0; i < length; ++i) {
        // The null rasteriser has no glyph to add.
        (void)DynamicFont::HasGlyph(*this, text[i], size, style | static_cast<int>(m_DefaultStyle));
    }
    return true;
}

// Relies on m_KerningValues being sorted by first character and then second. When the pair is
// absent, value is left untouched.
bool Font::FindPairKerning(uint16_t first, uint16_t second, float& value) const {
    const std::pair<uint16_t, uint16_t> key(first, second);
    auto found = std::lower_bound(m_KerningValues.begin(), m_KerningValues.end(), key,
                                  [](const std::pair<std::pair<uint16_t, uint16_t>, float>& entry,
                                     const std::pair<uint16_t, uint16_t>& k) { return entry.first < k; });
    if (found == m_KerningValues.end() || found->first != key) return false;
    value = found->second;
    return true;
}

void Font::RebuildCharacterLookup() {
    std::fill(std::begin(m_AsciiTable), std::end(m_AsciiTable), CharacterInfo());
    m_ExtraCharacters.clear();
    for (size_t j = 0; j < m_CharacterRects.size(); ++j) {
        CharacterInfo& info = m_CharacterRects[j];
        // The position is written back into the record itself, so a third record without an index
        // becomes glyph 2 and keeps that number afterwards.
        if (info.index == -1) info.index = static_cast<int>(j);
        AddToCharacterLookup(info);
    }
}

// Duplicates are settled differently in the two stores: in the direct table the later record
// replaces the earlier one, in the sorted list the first stays.
void Font::AddToCharacterLookup(const CharacterInfo& info) {
    if (info.index >= 0 && info.index < kAsciiTableSize && info.size == 0 && info.style == 0) {
        m_AsciiTable[info.index] = info;
        return;
    }
    auto at = std::lower_bound(m_ExtraCharacters.begin(), m_ExtraCharacters.end(), info, CharacterLess);
    if (at != m_ExtraCharacters.end() && !CharacterLess(info, *at)) return;
    m_ExtraCharacters.insert(at, info);
}

void Font::WakeAfterLoad(int mode) {
    NamedObject::WakeAfterLoad(mode);
    m_CharacterKerningLookup.clear();
    for (const std::pair<int, float>& pair : m_PerCharacterKerning) {
        // Keys are made relative to the start offset to match GetGlyphIndex: a stored 65 with
        // offset 32 becomes 33. Unsigned subtraction makes extreme values wrap instead of
        // overflowing.
        const int key = static_cast<int>(static_cast<unsigned int>(pair.first) - static_cast<unsigned int>(m_AsciiStartOffset));
        auto at = std::lower_bound(m_CharacterKerningLookup.begin(), m_CharacterKerningLookup.end(), key,
                                   KerningKeyLess);
        // The first entry for a key wins; skipping repeats keeps the keys unique.
        if (at != m_CharacterKerningLookup.end() && at->first == key) continue;
        m_CharacterKerningLookup.insert(at, std::make_pair(key, pair.second));
    }
    RebuildCharacterLookup();
    if (m_GridFont && (m_FontCountX < 1 || m_FontCountY < 1)) {
        ErrorStringObject("Font grid counts below 1 count as 1", this);
    }
    if (IsDynamic()) {
        // The fallback name has to be in place before ResetFace runs, so that the face is never
        // reset with an empty name list.
        if (m_FontNames.empty()) {
            ErrorStringObject("Font does not contain font names!", this);
            m_FontNames.push_back("Arial");
        }
        DynamicFont::ResetFace(*this);
        ResetDynamicTexture();
    }
    // This comes last because text meshes need the finished lookups. It covers every TextMesh
    // found, whichever font it uses.
    if ((mode & 1) == 0) {
        std::vector<Object*> meshes;
        Object::FindObjectsOfType(TextMesh::GetClassIDStatic(), &meshes, false);
        for (Object* mesh : meshes) static_cast<TextMesh*>(mesh)->ApplyToMesh();
    }
}

void Font::SetFontNames(const std::vector<std::string>& names) {
    if (!IsDynamic()) {
        ErrorStringObject("Font.names can only be set for dynamic fonts.", this);
        return;
    }
    m_FontNames = names;
    // The old face is released only after the new names are stored, and the texture reset then
    // drops the glyphs drawn with it.
    DynamicFont::Destroy(*this);
    DynamicFont::ResetFace(*this);
    ResetDynamicTexture();
}

bool Font::ResetDynamicTexture() {
    // The records describe pixels that are about to be blanked, so they go first. They are gone
    // even when the function then returns false for want of a texture.
    m_CharacterRects.clear();
    RebuildCharacterLookup();
    Texture2D* texture = dynamic_cast<Texture2D*>(m_Texture.Resolve());
    if (texture == nullptr) return false;
    const int width = m_DynamicTextureWidth;
    const int height = m_DynamicTextureHeight;
    if (texture->GetDataWidth() != width || texture->GetDataHeight() != height ||
        texture->GetTextureFormat() != kTexFormatAlpha8) {
        if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1)) return false;
    }
    if (!texture->IsUploaded()) {
        // A texture the device has not seen yet gets its whole (blank) image instead.
        if (uint8_t* pixels = texture->GetRawImageData()) std::fill_n(pixels, static_cast<size_t>(width) * height, 0);
        if (IsGfxDevice()) texture->UpdateImageData();
    } else if (IsGfxDevice()) {
        // Alpha8 takes one byte per pixel, so a 512 by 512 texture needs 262144 zero bytes.
        std::vector<uint8_t> blank(static_cast<size_t>(width) * height, 0);
        const int colorSpace = GetActiveColorSpace() == kLinearColorSpace ? texture->GetColorSpace() : 0;
        CurrentGraphicsDevice()->UpdateTextureRegion(texture->GetTextureID(), blank.data(),
                                                     static_cast<int>(blank.size()), 0, 0, 0, width, height,
                                                     kTexFormatAlpha8, colorSpace);
    }
    // The packing state must restart along with the blank image, or the space of the dropped
    // glyphs would stay taken.
    m_PackedRects.clear();
    m_FreeCorners.assign(1, std::make_pair(0, 0));
    // Cached text may still hold texture coordinates of the old glyphs. The callback is optional
    // and runs once the font's own state is consistent again.
    if (gCachedTextFlush != nullptr) gCachedTextFlush();
    return true;
}
