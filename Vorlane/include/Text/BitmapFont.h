#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/OpenGL/VertexColorBlendMode.h"
#include "Graphics/OpenGL/VertexFormats.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct _xmlNode;

namespace Vorlane {

// A pre-rendered font read from an XML font descriptor: glyphs by code point, kerning
// pairs, line metrics and page textures. It decodes UTF-8 on the fly, measures, wraps and
// fits text, and can draw text itself with immediate GL calls; screens draw through the
// sprite batch instead. Loop thread only.
class BitmapFont {
public:
    // 1 wraps at words; any other value at characters.
    enum LineWrapMode : int32_t {
        WrapAtCharacter = 0,
        WrapAtWord = 1,
    };

    // Metrics in pixels at scale 1, after the font's draw scale.
    struct GlyphInfo {
        uint32_t id;
        // In texture coordinates: left, top, width, height.
        Rect textureRect;
        Vector2 size;
        // From the pen (top of the line) to the glyph's top-left corner.
        Vector2 offset;
        float xAdvance;
        int32_t page;

        GlyphInfo() : id(0), xAdvance(0.0f), page(0) {}
    };

    // What the listener of load() receives.
    struct FontLoadedCallbackParameters {
        BitmapFont* font;
    };

    BitmapFont();
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Reads the descriptor through the file manager; `loaded` hears of it once it is parsed.
    // A file that does not parse leaves the font empty and tells no one.
    void load(std::string path, CallbackPtr loaded);

    // A glyph drawn from another texture (an icon inside text), under the first code point of
    // `character`. The file's page textures must be in place first.
    void addGlyph(const std::string& character, const Rect& pixelRect, const Vector2& size, const Vector2& offset,
                  float advance, SharedPtr<Texture> texture);
    void addGlyphKey(unsigned int code, const Rect& pixelRect, const Vector2& size, const Vector2& offset,
                     float advance, SharedPtr<Texture> texture);

    // The glyph of the character at `index`, which moves to the character's last byte; a
    // missing character gives "?" or else the glyph of the lowest code.
    const GlyphInfo& getGlyph(unsigned int& index, const std::string& text) const;
    // Width and height of the laid-out text; characters without a glyph count nothing.
    Vector2 measureString(const std::string& text, float scale) const;
    Vector2 measureCharacter(unsigned int code, float scale) const;

    float getLineHeight() const { return mLineHeight; }
    float getBaseHeight() const { return mBase; }
    std::string getName() const { return mName; }
    int getNumTexturePages() const { return static_cast<int>(mPageFileNames.size()); }
    // Empty for an index outside the pages.
    std::string getTextureFilename(int page) const;
    // Empty for an index outside the page textures.
    SharedPtr<Texture> getTexture(int page) const;
    int getNumTextures() const { return static_cast<int>(mPageTextures.size()); }
    void notifyTexture(SharedPtr<Texture> texture);
    void setLineWrapMode(LineWrapMode mode) { mLineWrapMode = mode; }
    LineWrapMode getLineWrapMode() const { return mLineWrapMode; }
    void setColorBlendMode(VertexColorBlendMode mode) { mColorBlendMode = mode; }
    VertexColorBlendMode getColorBlendMode() const { return mColorBlendMode; }

    // The font's own drawing: Center and Right draw centred, anything else from the left.
    void drawString(const char* text, const Vector2& position, float angleDegrees, float scale, const Color& colour,
                    SpriteBatch::Justification justification);
    void flush();

    // Wrapping and fitting; they return new text and change nothing in the font.
    std::string wrapString(const std::string& text, float scale, float width) const;
    // `lines` grows by one per line break.
    std::string wrapString(int& lines, const std::string& text, float scale, float width) const;
    // Wrapped to the box width, and the scale at which it fits the box height in `scaleOut`.
    std::string wrapStringInSize(float& scaleOut, const std::string& text, float scale, const Vector2& box) const;
    std::string wrapStringInSize(int& lines, float& scaleOut, const std::string& text, float scale,
                                 const Vector2& box) const;
    void drawStringWrap(const char* text, const Vector2& position, float angleDegrees, float scale, float width,
                        const Color& colour, SpriteBatch::Justification justification);
    void drawStringWrapScale(const char* text, const Vector2& position, float angleDegrees, float scale,
                             const Vector2& box, const Color& colour, SpriteBatch::Justification justification);

private:
    typedef std::map<std::string, float, std::less<>> KerningMap;

    void _xmlFileLoaded(void* parameters);
    bool _parse(const char* buffer, uint32_t length);
    void _readCommon(_xmlNode* common);
    void _readChars(_xmlNode* chars, float scaleW, float scaleH);
    void _readKernings(_xmlNode* kernings);
    void _addControlGlyphs();
    void _storeGlyph(const GlyphInfo& glyph);
    static void _logGlyph(const GlyphInfo& glyph);

    // The code point at `index`, which moves to its last byte; 0 at the end of the text.
    static unsigned int _getGlyphKey(unsigned int& index, const std::string& text);
    // Glyph of the code, null when the font has none.
    const GlyphInfo* _findGlyph(unsigned int code) const;
    // Warns once per character of this font: a text the font cannot show is a content fault
    // worth seeing, but not on every frame that draws it.
    void _reportMissingGlyph(unsigned int code) const;
    float _getKern(unsigned int first, unsigned int second) const;
    // The code point after the one ending at `index`, without moving it.
    static unsigned int _peekNextKey(unsigned int index, const std::string& text);

    void _clearVertBuffers();
    void _drawStringCenter(const char* text, const Vector2& position, float angleDegrees, float scale,
                           const Color& colour);
    void _drawStringLeft(const char* text, const Vector2& position, float angleDegrees, float scale,
                         const Color& colour);
    // Draws nothing: right alignment is the sprite batch's.
    void _drawStringRight(const char* text, const Vector2& position, float angleDegrees, float scale,
                          const Color& colour);
    void _drawGlyph(const GlyphInfo& glyph, const Vector2& pen, float cosAngle, float sinAngle, float scale);
    void _insertQuadIntoBuffer(int page);

    std::string _wrapStringAtWord(int& lines, const std::string& text, float scale, float width) const;
    std::string _wrapStringAtChar(int& lines, const std::string& text, float scale, float width) const;
    std::string _wrapText(int& lines, std::string text, float scale, float width) const;
    std::string _wrapTextScale(float& scaleOut, float scale, std::string text, const Vector2& box) const;
    std::string _recursiveBinaryMeasure(float& scaleOut, const std::string& text, float high, float low,
                                        const Vector2& box) const;

    std::string mName;
    std::vector<std::vector<PositionTextureColorVert>> mPageVerts;
    std::map<unsigned int, GlyphInfo> mGlyphs;
    KerningMap mKerning;
    std::vector<std::string> mPageFileNames;
    std::vector<SharedPtr<Texture>> mPageTextures;
    float mDrawScale;
    float mLineHeight;
    float mBase;
    LineWrapMode mLineWrapMode;
    VertexColorBlendMode mColorBlendMode;
    CallbackPtr mLoadedListener;
    mutable std::set<unsigned int> mReportedMissingGlyphs;

    // The quad being built by the font's own drawing and the UTF-8 sequence being decoded,
    // shared by all fonts.
    static PositionTextureColorVert mVerts[4];
    static unsigned char mUTF8Bytes[4];
};

}  // namespace Vorlane
