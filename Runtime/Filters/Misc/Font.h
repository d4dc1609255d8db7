#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Misc/CharacterInfo.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Material;
class Texture;

// The asset every text is drawn from: a glyph texture, a default material and per glyph
// its quad, texture rectangle and advance. Grid fonts are a regular grid of cells, rect
// fonts list their glyphs, dynamic fonts would rasterise at run time (not on this platform).
class Font : public NamedObject {
public:
    enum { kConvertNone = 0, kConvertUpper = 1, kConvertLower = 2, kDynamicFont = -2 };
    enum { kAsciiTableSize = 256 };

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 128; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void WakeAfterLoad(int mode) override;

    int GetGlyphIndex(unsigned int code) const;
    void GetCharacterRenderInfo(unsigned int code, int size, int style, Rectf& vert, Rectf& uv, bool& flipped) const;
    float GetCharacterWidth(unsigned int code, int size = 0, int style = 0) const;
    bool HasCharacter(unsigned int code, int size = 0, int style = 0);
    float GetTabUnitWidth() const;
    float GetLineSpacing(int size = 0) const;
    float GetTexelScale() const;
    bool CacheCharacters(const uint16_t* text, int length, int size, int style);
    void SetFontNames(const std::vector<std::string>& names);
    bool ResetDynamicTexture();

    // Pair kerning between a preceding and a following code; false when the pair is absent.
    bool HasPairKerning() const { return !m_KerningValues.empty(); }
    bool FindPairKerning(uint16_t first, uint16_t second, float& value) const;

    bool IsGridFont() const { return m_GridFont; }
    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }

    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    void SetGridFont(bool grid) { m_GridFont = grid; }
    void SetGridCounts(int x, int y) { m_FontCountX = x; m_FontCountY = y; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    void SetLineSpacingField(float spacing) { m_LineSpacing = spacing; }
    float GetLineSpacingField() const { return m_LineSpacing; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    unsigned int GetDefaultStyle() const { return m_DefaultStyle; }
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }
    std::vector<CharacterInfo>& GetCharacterRects() { return m_CharacterRects; }
    std::vector<std::pair<int, float> >& GetPerCharacterKerning() { return m_PerCharacterKerning; }
    // Pairs in (first, second) order; callers that fill it keep that order.
    std::vector<std::pair<std::pair<uint16_t, uint16_t>, float> >& GetKerningValues() { return m_KerningValues; }
    std::vector<char>& GetFontData() { return m_FontData; }
    PPtr<Material> GetMaterialPPtr() const { return m_DefaultMaterial; }
    Material* GetMaterial() const;
    void SetMaterial(Material* material);
    PPtr<Texture> GetTexturePPtr() const { return m_Texture; }
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);

    // The lookups from the glyph list; run after changing the list by hand.
    void RebuildCharacterLookup();

    // One counter for all fonts, advanced once per player-loop step.
    static int GetFontFrameCounter();
    static void AdvanceFontFrameCounter();
    // What flushes the GUI's cached text meshes when a dynamic texture is reset; set by the
    // engine's initialisation.
    static void SetCachedTextFlush(void (*flush)());

    // The built-in "Arial.ttf", fetched once from the built-in resources and kept; null
    // when they do not hold it. `IsBuiltinFontFetched` tells whether that fetch happened.
    static Font* GetBuiltinFont();
    static bool IsBuiltinFontFetched();
    // Counts as the fetch (tests, and the player's shutdown with null).
    static void SetBuiltinFont(Font* font);
    static void ForgetBuiltinFont();

private:
    void AddToCharacterLookup(const CharacterInfo& info);
    // The size and style a lookup uses: the font's own size counts as 0, and overrides on a
    // font that is not dynamic are reported and dropped.
    void CheckSizeAndStyle(int& size, int& style) const;
    const CharacterInfo* FindCharacter(int glyphIndex, int size, int style) const;
    int CountX() const { return m_FontCountX < 1 ? 1 : m_FontCountX; }
    int CountY() const { return m_FontCountY < 1 ? 1 : m_FontCountY; }

    int m_AsciiStartOffset = 0;
    int m_FontCountX = 16;
    int m_FontCountY = 16;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    std::vector<std::pair<int, float> > m_PerCharacterKerning;
    int m_ConvertCase = 0;
    PPtr<Material> m_DefaultMaterial;
    std::vector<CharacterInfo> m_CharacterRects;
    PPtr<Texture> m_Texture;
    std::vector<std::pair<std::pair<uint16_t, uint16_t>, float> > m_KerningValues;
    bool m_GridFont = true;
    std::vector<char> m_FontData;
    int m_FontSize = 0;
    float m_Ascent = 0.0f;
    unsigned int m_DefaultStyle = 0;
    std::vector<std::string> m_FontNames;

    CharacterInfo m_AsciiTable[kAsciiTableSize];
    std::vector<CharacterInfo> m_ExtraCharacters;
    std::vector<std::pair<int, float> > m_CharacterKerningLookup;
    int m_DynamicTextureWidth = 256;
    int m_DynamicTextureHeight = 256;
    std::vector<Rectf> m_PackedRects;
    std::vector<std::pair<int, int> > m_FreeCorners;
};

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_FontCountX, "m_FontCountX");
    transfer.Transfer(m_FontCountY, "m_FontCountY");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_PerCharacterKerning, "m_PerCharacterKerning", 0x40000);
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    if (m_ConvertCase == kDynamicFont) {
        // Dynamic fonts never store glyphs: nothing is written and what is read is dropped.
        std::vector<CharacterInfo> none;
        transfer.Transfer(none, "m_CharacterRects");
    } else {
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }
    transfer.Transfer(m_Texture, "m_Texture");
    std::map<std::pair<uint16_t, uint16_t>, float> kerning(m_KerningValues.begin(), m_KerningValues.end());
    transfer.Transfer(kerning, "m_KerningValues");
    if (transfer.IsReading()) m_KerningValues.assign(kerning.begin(), kerning.end());
    transfer.Transfer(m_GridFont, "m_GridFont");
    transfer.Align();
    if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value) {
        // The first layout counted the spacing between lines, not from line to line.
        if (transfer.IsVersion(1)) m_LineSpacing += 1.0f;
    }
    transfer.Transfer(m_FontData, "m_FontData");
    transfer.Align();
    float storedSize = static_cast<float>(m_FontSize);
    transfer.Transfer(storedSize, "m_FontSize");
    // Truncated toward zero; a size no int holds reads as none.
    m_FontSize = storedSize > -2147483520.0f && storedSize < 2147483520.0f ? static_cast<int>(storedSize) : 0;
    transfer.Transfer(m_Ascent, "m_Ascent");
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle");
    transfer.Transfer(m_FontNames, "m_FontNames");
}
