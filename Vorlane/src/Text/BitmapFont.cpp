/*
 * Reads a font descriptor from XML, keeps its glyphs, kerning pairs and page textures, and
 * measures and draws text with them. load starts a file read; its callback parses the descriptor
 * and then tells the listener. Page textures arrive separately through notifyTexture and must come
 * in page order. Measuring and drawing walk the UTF-8 text code by code through _getGlyphKey until
 * it gives 0. Drawing collects vertices in one list per page, which flush sends to OpenGL. The
 * scratch arrays for vertices and bytes are static, so fonts must not decode or draw on several
 * threads at once.
 */
#include "Text/BitmapFont.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Textures/Texture.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "Text/UTF8Helper.h"
#include "Utilities/Logger.h"

#include <libxml/tree.h>

#include <cstdio>
#include <cstring>
#include <string_view>

namespace Vorlane {

namespace {

const unsigned int kLineFeed = 10;
const unsigned int kCarriageReturn = 13;
const unsigned int kLineSeparator = 8232;
// Stands in for a character the font lacks, but only in getGlyph.
const unsigned int kQuestionMark = 63;
// More pages than any font needs: a descriptor asking for more is broken.
const int kMaxPages = 256;

bool isLineBreak(unsigned int code) {
    return code == kLineFeed || code == kCarriageReturn || code == kLineSeparator;
}

// The type is tested first because libxml2 also keeps the white space between tags as sibling
// nodes, which are not elements.
bool isNamed(_xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

_xmlNode* firstChildNamed(_xmlNode* parent, const char* name) {
    for (_xmlNode* child = parent->children; child; child = child->next) {
        if (isNamed(child, name)) {
            return child;
        }
    }
    return nullptr;
}

float floatAttribute(_xmlNode* node, const char* name) { return XML::parseFloat(node, name); }

// The font's glyph for a font without any: nothing to draw, nothing to advance.
const BitmapFont::GlyphInfo& emptyGlyph() {
    // Static, so that the reference getGlyph returns stays valid after the call.
    static const BitmapFont::GlyphInfo glyph;
    return glyph;
}

}  // namespace

// Scratch for the quad being built: _drawStringLeft sets the colours, _drawGlyph the positions and
// texture coordinates, and _insertQuadIntoBuffer copies the result out.
PositionTextureColorVert BitmapFont::mVerts[4];
// Scratch for the character being decoded, overwritten by the next call of _getGlyphKey, peeks
// included.
unsigned char BitmapFont::mUTF8Bytes[4];

BitmapFont::BitmapFont()
    : mDrawScale(1.0f),
      mLineHeight(0.0f),
      mBase(0.0f),
      mLineWrapMode(WrapAtWord),
      mColorBlendMode(Multiply) {}

BitmapFont::~BitmapFont() {}

// Loading.

void BitmapFont::load(std::string path, CallbackPtr loaded) {
    // Stored before the read begins, so the listener is in place whenever the callback runs.
    mLoadedListener = loaded;
    FileManager::getInstancePtr()->readFile(path, makeMemberCallback(this, &BitmapFont::_xmlFileLoaded),
                                            PropertyList(), FileManager::PP_TAGGED);
}

// The listener hears only of success; an unreadable file or a bad descriptor is logged and ends
// the load there.
void BitmapFont::_xmlFileLoaded(void* parameters) {
    FileManager::ReadFileCallbackParameters* read = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    if (!read->buffer) {
        Logger::printf("Vorlane", Logger::ERROR, "BitmapFont: cannot read the font file %s", read->path.c_str());
        return;
    }
    bool parsed = _parse(read->buffer, read->length);
    // The buffer belongs to this callback once the read is done. It is released before the result
    // is looked at, so both outcomes free it.
    delete[] read->buffer;
    if (!parsed) {
        Logger::printf("Vorlane", Logger::ERROR, "BitmapFont: %s is not a font descriptor", read->path.c_str());
        return;
    }
    if (mLoadedListener) {
        FontLoadedCallbackParameters loadedParameters = {this};
        mLoadedListener->invoke(&loadedParameters);
    }
}

// The order of the steps matters. The name comes first because later log messages print it, the
// common block sets the draw scale that glyphs and kernings are multiplied by, and the page names
// must be known before _readChars checks page numbers against them.
bool BitmapFont::_parse(const char* buffer, uint32_t length) {
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadDocMemory(buffer, length, "font", doc);
    if (!root) {
        return false;
    }
    // Stops at the common element, so only an info element ahead of it supplies the name.
    for (_xmlNode* child = root->children; child && !isNamed(child, "common"); child = child->next) {
        if (isNamed(child, "info")) {
            mName = XML::parseString(child, "face");
        }
    }
    float scaleW = 1.0f;
    float scaleH = 1.0f;
    if (_xmlNode* common = firstChildNamed(root, "common")) {
        _readCommon(common);
        scaleW = floatAttribute(common, "scaleW");
        scaleH = floatAttribute(common, "scaleH");
        // Both sizes are divisors in _readChars, so zero or less cannot be let through.
        if (scaleW <= 0.0f || scaleH <= 0.0f) {
            Logger::printf("Vorlane", Logger::ERROR, "BitmapFont %s: page size %g x %g taken as 1 x 1", mName.c_str(),
                           scaleW, scaleH);
            scaleW = scaleH = 1.0f;
        }
    }
    for (_xmlNode* pages = root->children; pages; pages = pages->next) {
        if (!isNamed(pages, "pages")) {
            continue;
        }
        for (_xmlNode* page = pages->children; page; page = page->next) {
            if (isNamed(page, "page")) {
                mPageFileNames.push_back(XML::parseString(page, "file"));
            }
        }
    }
    if (_xmlNode* chars = firstChildNamed(root, "chars")) {
        _readChars(chars, scaleW, scaleH);
    }
    for (_xmlNode* kernings = root->children; kernings; kernings = kernings->next) {
        if (isNamed(kernings, "kernings")) {
            _readKernings(kernings);
        }
    }
    XML::cleanupDoc(doc);
    // Done last, so that these empty glyphs replace any the descriptor gives for the same codes.
    _addControlGlyphs();
    return true;
}

// The draw scale is worked into all stored measures at load time, so callers later multiply only
// by their own scale. A lineHeight of 32 with a drawScale of 0.5 is kept as 16. Without the
// attribute the scale is 1.
void BitmapFont::_readCommon(_xmlNode* common) {
    mDrawScale = XML::attrExists(common, "drawScale") ? floatAttribute(common, "drawScale") : 1.0f;
    int pages = XML::parseInt(common, "pages");
    if (pages < 0 || pages > kMaxPages) {
        Logger::printf("Vorlane", Logger::ERROR, "BitmapFont %s: %d pages is not a page count", mName.c_str(), pages);
        // With no pages the font can still be measured, but _insertQuadIntoBuffer drops its quads.
        pages = 0;
    }
    // Sets how many vertex lists exist, and with that which page numbers can be drawn.
    mPageVerts.assign(static_cast<size_t>(pages), std::vector<PositionTextureColorVert>());
    mLineHeight = floatAttribute(common, "lineHeight") * mDrawScale;
    mBase = floatAttribute(common, "base") * mDrawScale;
}

void BitmapFont::_readChars(_xmlNode* chars, float scaleW, float scaleH) {
    for (_xmlNode* node = chars->children; node; node = node->next) {
        if (!isNamed(node, "char")) {
            continue;
        }
        GlyphInfo glyph;
        glyph.id = static_cast<uint32_t>(XML::parseInt(node, "id"));
        float width = floatAttribute(node, "width");
        float height = floatAttribute(node, "height");
        // Pixels become fractions of the page: x 64 and width 32 on a page 256 wide give 0.25 and
        // 0.125. The draw scale stays out of this, since it changes the size on screen and not the
        // place in the texture.
        glyph.textureRect = Rect(floatAttribute(node, "x") / scaleW, floatAttribute(node, "y") / scaleH,
                                 width / scaleW, height / scaleH);
        glyph.size = Vector2(width, height) * mDrawScale;
        glyph.offset = Vector2(floatAttribute(node, "xoffset"), floatAttribute(node, "yoffset")) * mDrawScale;
        glyph.xAdvance = floatAttribute(node, "xadvance") * mDrawScale;
        glyph.page = XML::parseInt(node, "page");
        // Only logged: the glyph is stored all the same, so text that uses it still measures and
        // advances.
        if (glyph.page < 0 || glyph.page >= static_cast<int32_t>(mPageFileNames.size())) {
            Logger::printf("Vorlane", Logger::ERROR, "BitmapFont %s: glyph %u is on page %d, which the file lacks",
                           mName.c_str(), glyph.id, glyph.page);
        }
        _storeGlyph(glyph);
    }
}

void BitmapFont::_readKernings(_xmlNode* kernings) {
    for (_xmlNode* node = kernings->children; node; node = node->next) {
        if (!isNamed(node, "kerning")) {
            continue;
        }
        char key[32];
        // The pair forms the key, so 65 followed by 86 is stored as "65_86". _getKern must build
        // its key in exactly the same form. Two ints, the underscore and the ending zero take at
        // most 24 characters.
        std::snprintf(key, sizeof(key), "%d_%d", XML::parseInt(node, "first"), XML::parseInt(node, "second"));
        mKerning[key] = static_cast<float>(XML::parseInt(node, "amount")) * mDrawScale;
    }
}

// Gives the end of text and the line breaks glyphs of no size, so that getGlyph finds them and
// does not report them as missing or show a question mark.
void BitmapFont::_addControlGlyphs() {
    const unsigned int codes[] = {0, kLineFeed, kCarriageReturn, kLineSeparator};
    for (unsigned int code : codes) {
        GlyphInfo glyph;
        glyph.id = code;
        mGlyphs[code] = glyph;
    }
}

// A glyph with a code that is already present replaces the earlier one, so an added glyph can
// override one from the descriptor.
void BitmapFont::_storeGlyph(const GlyphInfo& glyph) {
    mGlyphs[glyph.id] = glyph;
    _logGlyph(glyph);
}

void BitmapFont::_logGlyph(const GlyphInfo& glyph) {
    const Rect& rect = glyph.textureRect;
    Logger::printf("Vorlane", Logger::DEBUG,
                   " -> Glyph added: [%d]  size:[%f x %f]  texcoords:[%f,%f] -> [%f,%f]  offset:[x: %f, y: %f] "
                   "xadvance:[%f] page:[%d]\n",
                   glyph.id, glyph.size.x, glyph.size.y, rect.upper_left.x, rect.upper_left.y,
                   rect.upper_left.x + rect.size.x, rect.upper_left.y + rect.size.y, glyph.offset.x, glyph.offset.y,
                   glyph.xAdvance, glyph.page);
}

// Only the first UTF-8 character of the string is used, as the code of the new glyph.
void BitmapFont::addGlyph(const std::string& character, const Rect& pixelRect, const Vector2& size,
                          const Vector2& offset, float advance, SharedPtr<Texture> texture) {
    unsigned int index = 0;
    addGlyphKey(_getGlyphKey(index, character), pixelRect, size, offset, advance, texture);
}

// Adds a glyph from a texture of the caller's, which must not be null. The line height has to be
// loaded first: while it is 0, a glyph with any height is shrunk to nothing.
void BitmapFont::addGlyphKey(unsigned int code, const Rect& pixelRect, const Vector2& size, const Vector2& offset,
                             float advance, SharedPtr<Texture> texture) {
    // Shrinks a glyph that is taller than the line and leaves smaller ones alone. At draw scale 1
    // and line height 20, a 30 x 40 glyph gets a fit of 0.5 and becomes 15 x 20, and its advance
    // is halved too.
    float fit = size.y > mLineHeight && size.y > 0.0f ? mLineHeight / size.y : 1.0f;
    Vector2 textureSize = texture->getTextureSize();
    GlyphInfo glyph;
    glyph.id = code;
    glyph.size = size * (fit * mDrawScale);
    // An empty texture would mean a division by zero, so the glyph then keeps its default
    // rectangle.
    if (textureSize.x > 0.0f && textureSize.y > 0.0f) {
        glyph.textureRect = Rect(pixelRect.upper_left / textureSize, pixelRect.size / textureSize);
    } else {
        Logger::printf("Vorlane", Logger::ERROR, "BitmapFont %s: glyph %u added from a texture without pixels",
                       mName.c_str(), code);
    }
    glyph.offset = offset * mDrawScale;
    glyph.xAdvance = advance * fit * mDrawScale;
    glyph.page = -1;
    // Textures are compared by identity, so glyphs cut from one texture share a page.
    for (size_t i = 0; i < mPageTextures.size(); ++i) {
        if (mPageTextures[i].get() == texture.get()) {
            glyph.page = static_cast<int32_t>(i);
            break;
        }
    }
    if (glyph.page < 0) {
        // A new texture takes the next free page number. The descriptor's own textures must
        // therefore be notified beforehand, or they would end up under the wrong numbers.
        glyph.page = static_cast<int32_t>(mPageTextures.size());
        mPageTextures.push_back(texture);
    }
    _storeGlyph(glyph);
}

// Pages.

std::string BitmapFont::getTextureFilename(int page) const {
    if (page < 0 || page >= static_cast<int>(mPageFileNames.size())) {
        return "";
    }
    return mPageFileNames[page];
}

SharedPtr<Texture> BitmapFont::getTexture(int page) const {
    // A page whose texture has not been notified yet gives an empty pointer, as does a number out
    // of range.
    if (page < 0 || page >= static_cast<int>(mPageTextures.size())) {
        return SharedPtr<Texture>();
    }
    return mPageTextures[page];
}

// The position in the list is the page number, so the order of the calls decides which glyphs use
// this texture.
void BitmapFont::notifyTexture(SharedPtr<Texture> texture) { mPageTextures.push_back(texture); }

// Decoding and measuring.

unsigned int BitmapFont::_getGlyphKey(unsigned int& index, const std::string& text) {
    // Reads past the end come back as 0. That gives the loops their end of text, and it keeps a
    // character cut off at the end from reading outside the string.
    auto byteAt = [&text](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    mUTF8Bytes[0] = byteAt(index);
    int count = UTF8Helper::getNumCodeBytes(mUTF8Bytes[0]);
    // A byte that cannot start a character is taken alone, so the walk still moves on.
    if (count == 0) {
        count = 1;
    }
    for (int k = 1; k < count; ++k) {
        mUTF8Bytes[k] = byteAt(size_t(index) + k);
    }
    // Leaves index on the character's last byte, so that the caller's own ++index reaches the next
    // character. For a two-byte character at 0, index becomes 1 and the loop goes on at 2.
    index += static_cast<unsigned int>(count - 1);
    return UTF8Helper::decimalForUTF8Bytes(mUTF8Bytes, count);
}

// Expects index on the last byte of the current character, as _getGlyphKey leaves it. It is passed
// by value, so the caller's position does not move.
unsigned int BitmapFont::_peekNextKey(unsigned int index, const std::string& text) {
    unsigned int next = index + 1;
    return _getGlyphKey(next, text);
}

const BitmapFont::GlyphInfo* BitmapFont::_findGlyph(unsigned int code) const {
    auto found = mGlyphs.find(code);
    return found == mGlyphs.end() ? nullptr : &found->second;
}

void BitmapFont::_reportMissingGlyph(unsigned int code) const {
    // insert reports whether the code was new, so a text drawn again and again logs a missing
    // character once per font.
    if (mReportedMissingGlyphs.insert(code).second) {
        Logger::printf("Vorlane", Logger::WARN, "Font %s has no character U+%04X\n",
                       mName.empty() ? "(unnamed)" : mName.c_str(), code);
    }
}

// Does not fail: it falls back from the character to the question mark, then to the first stored
// glyph, then to the empty one. measureString and _drawStringLeft do not use this fallback; they
// skip unknown characters.
const BitmapFont::GlyphInfo& BitmapFont::getGlyph(unsigned int& index, const std::string& text) const {
    unsigned int code = _getGlyphKey(index, text);
    if (const GlyphInfo* glyph = _findGlyph(code)) {
        return *glyph;
    }
    _reportMissingGlyph(code);
    if (const GlyphInfo* question = _findGlyph(kQuestionMark)) {
        return *question;
    }
    return mGlyphs.empty() ? emptyGlyph() : mGlyphs.begin()->second;
}

float BitmapFont::_getKern(unsigned int first, unsigned int second) const {
    char key[32];
    std::snprintf(key, sizeof(key), "%d_%d", first, second);
    auto found = mKerning.find(std::string_view(key));
    return found == mKerning.end() ? 0.0f : found->second;
}

// The width is that of the widest line and the height counts the lines, so a break at the very end
// adds one. With line height 20 and scale 0.5, "ab\nc" is 20 high. Empty text has no height at
// all.
Vector2 BitmapFont::measureString(const std::string& text, float scale) const {
    if (text.empty()) {
        return Vector2(0.0f, 0.0f);
    }
    int lines = 1;
    float lineWidth = 0.0f;
    float width = 0.0f;
    for (unsigned int index = 0;; ++index) {
        unsigned int code = _getGlyphKey(index, text);
        if (code == 0) {
            break;
        }
        if (isLineBreak(code)) {
            // The finished line competes for the widest before its width is reset; the last line
            // does so in the return statement.
            width = maxf(width, lineWidth);
            lineWidth = 0.0f;
            ++lines;
            continue;
        }
        const GlyphInfo* glyph = _findGlyph(code);
        // Adds no width, to match _drawStringLeft, which does not move the pen for such a
        // character.
        if (!glyph) {
            continue;
        }
        lineWidth += glyph->xAdvance;
        unsigned int next = _peekNextKey(index, text);
        if (_findGlyph(next)) {
            lineWidth += _getKern(code, next);
        }
    }
    return Vector2(maxf(width, lineWidth) * scale, mLineHeight * static_cast<float>(lines) * scale);
}

// Gives the advance alone, without kerning, so a sum over characters can differ from
// measureString. An unknown code has no size.
Vector2 BitmapFont::measureCharacter(unsigned int code, float scale) const {
    if (isLineBreak(code)) {
        return Vector2(0.0f, mLineHeight);
    }
    if (const GlyphInfo* glyph = _findGlyph(code)) {
        return Vector2(glyph->xAdvance * scale, mLineHeight * scale);
    }
    return Vector2(0.0f, 0.0f);
}

// The font's own drawing.

void BitmapFont::drawString(const char* text, const Vector2& position, float angleDegrees, float scale,
                            const Color& colour, SpriteBatch::Justification justification) {
    // flush leaves the lists filled, so without this the previous string would be drawn again.
    _clearVertBuffers();
    if (justification == SpriteBatch::Center || justification == SpriteBatch::Right) {
        _drawStringCenter(text, position, angleDegrees, scale, colour);
    } else {
        _drawStringLeft(text, position, angleDegrees, scale, colour);
    }
    flush();
}

void BitmapFont::_clearVertBuffers() {
    for (std::vector<PositionTextureColorVert>& verts : mPageVerts) {
        verts.clear();
    }
}

void BitmapFont::_drawStringCenter(const char* text, const Vector2& position, float angleDegrees, float scale,
                                   const Color& colour) {
    // The whole block moves left by half its widest line: 100 wide at x 300 starts at 250. Shorter
    // lines are not centred one by one, since they share the same left edge.
    float width = measureString(text, scale).x;
    _drawStringLeft(text, position - Vector2(width * 0.5f, 0.0f), angleDegrees, scale, colour);
}

void BitmapFont::_drawStringRight(const char*, const Vector2&, float, float, const Color&) {}

// Moves a pen through the text and puts one quad per known glyph into the page lists; nothing
// reaches the screen until flush. Null text is treated as empty.
void BitmapFont::_drawStringLeft(const char* text, const Vector2& position, float angleDegrees, float scale,
                                 const Color& colour) {
    float angle = angleDegrees * 0.017453292f;
    // Worked out once here, because the whole string shares one angle.
    float cosAngle = cosf(angle);
    float sinAngle = sinf(angle);
    // Colour is the same for the whole string, so it is set once; _drawGlyph rewrites only the
    // other vertex fields.
    for (PositionTextureColorVert& vert : mVerts) {
        vert.setColor(colour);
    }
    const std::string line(text ? text : "");
    Vector2 pen = position;
    for (unsigned int index = 0;; ++index) {
        unsigned int code = _getGlyphKey(index, line);
        if (code == 0) {
            break;
        }
        if (isLineBreak(code)) {
            pen = Vector2(position.x, pen.y + mBase * scale);
            continue;
        }
        const GlyphInfo* glyph = _findGlyph(code);
        if (!glyph) {
            _reportMissingGlyph(code);
            continue;
        }
        _drawGlyph(*glyph, pen, cosAngle, sinAngle, scale);
        unsigned int next = _peekNextKey(index, line);
        float kern = _findGlyph(next) ? _getKern(code, next) : 0.0f;
        // The step is turned by the same angle as the glyphs, so that they stay on the slanted
        // baseline.
        pen += VectorTools::rotateVector(Vector2((glyph->xAdvance + kern) * scale, 0.0f), cosAngle, sinAngle);
    }
}

// Turns the quad about the pen, with the glyph's offset and size scaled first. The corners run
// bottom left, bottom right, top left, top right, with y growing downwards; uvs must keep the same
// order or the image comes out twisted.
void BitmapFont::_drawGlyph(const GlyphInfo& glyph, const Vector2& pen, float cosAngle, float sinAngle, float scale) {
    const Rect& rect = glyph.textureRect;
    float left = rect.upper_left.x;
    float top = rect.upper_left.y;
    float right = left + rect.size.x;
    float bottom = top + rect.size.y;
    const Vector2 corners[4] = {
        Vector2(glyph.offset.x, glyph.offset.y + glyph.size.y),
        Vector2(glyph.offset.x + glyph.size.x, glyph.offset.y + glyph.size.y),
        Vector2(glyph.offset.x, glyph.offset.y),
        Vector2(glyph.offset.x + glyph.size.x, glyph.offset.y),
    };
    const Vector2 uvs[4] = {Vector2(left, bottom), Vector2(right, bottom), Vector2(left, top), Vector2(right, top)};
    for (int i = 0; i < 4; ++i) {
        mVerts[i].setPos(pen + VectorTools::rotateVector(corners[i] * scale, cosAngle, sinAngle));
        mVerts[i].setUV(uvs[i]);
    }
    _insertQuadIntoBuffer(glyph.page);
}

void BitmapFont::_insertQuadIntoBuffer(int page) {
    // Glyphs added on other textures have no list of their own here.
    if (page < 0 || page >= static_cast<int>(mPageVerts.size())) {
        return;
    }
    std::vector<PositionTextureColorVert>& verts = mPageVerts[page];
    // The first and last corners go in twice, so a page's quads can share one triangle strip.
    // Between the quads A and B the strip runs A3 A3 B0 B0, whose triangles have no area and draw
    // nothing. A quad thus takes six vertices.
    verts.push_back(mVerts[0]);
    verts.push_back(mVerts[0]);
    verts.push_back(mVerts[1]);
    verts.push_back(mVerts[2]);
    verts.push_back(mVerts[3]);
    verts.push_back(mVerts[3]);
}

// Makes one draw call per page. The lists are kept, so calling it again draws the same string once
// more.
void BitmapFont::flush() {
    GraphicsGL::setBlending(true);
    GraphicsGL::setTextureEnabled(true);
    for (size_t page = 0; page < mPageVerts.size(); ++page) {
        const std::vector<PositionTextureColorVert>& verts = mPageVerts[page];
        // A page whose texture has not arrived is passed over; its text shows once a later
        // drawString finds the texture.
        if (verts.empty() || page >= mPageTextures.size() || !mPageTextures[page]) {
            continue;
        }
        GraphicsGL::bindTexture(mPageTextures[page]->getName());
        // OpenGL reads the vertices straight from this list when DrawArrays runs, so the list must
        // not change before then. The three pointers step through the same interleaved structure.
        const PositionTextureColorVert* first = verts.data();
        gl().VertexPointer(2, GL_FLOAT, sizeof(PositionTextureColorVert), &first->x);
        GraphicsGL::enableVertexClientState();
        gl().TexCoordPointer(2, GL_FLOAT, sizeof(PositionTextureColorVert), &first->u);
        GraphicsGL::enableTextureClientState();
        gl().ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(PositionTextureColorVert), &first->color);
        GraphicsGL::enableColorClientState();
        gl().DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(verts.size()));
        // Switched off again so that later drawing does not read through pointers into this list.
        GraphicsGL::disableVertexClientState();
        GraphicsGL::disableTextureClientState();
        GraphicsGL::disableColorClientState();
    }
}

}  // namespace Vorlane
