/*
 * Draws strings as textured quads, one for each glyph whose page has a texture, batched on the
 * current layer. The public calls run _checkDraw, choose the layer and pass on to _drawText or
 * _drawTextClipped, which turn the justification into a start position. From there the
 * left-aligned routines walk the text with a pen, find the draw action for each glyph's page and
 * add its quad, which the clipped route first cuts at the left or right edge. The layer has to be
 * chosen before any glyph is handled, because _actionForGlyphPage reads mCurrentLayer.
 */
#include "Graphics/SpriteBatch.h"

#include "Graphics/Textures/Texture.h"
#include "Math/VectorTools.h"
#include "Text/BitmapFont.h"
#include "Utilities/Logger.h"

#include <set>

namespace Vorlane {

namespace {

// Start value for the last page seen. As long as no glyph carries this number, the first glyph
// counts as a page change and gets its action looked up.
const int kNoPage = -2;

// Line feed, carriage return and the Unicode line separator U+2028. The last does not fit in one
// byte, so callers pass the id of the decoded glyph, not a char of the text.
bool isLineBreak(unsigned int code) { return code == 10 || code == 13 || code == 8232; }

// The text table answers a key it lacks with "<key>*S*" (a language it lacks: "*L*"); such a
// text on screen is a content fault, told once per text so that a run's log names each one.
void reportMissingTextKey(const std::string& text) {
    if (text.find("*S*") == std::string::npos && text.find("*L*") == std::string::npos) {
        return;
    }
    static std::set<std::string> reported;
    // insert() reports true in second just for a text that is new to the set, so a string drawn in
    // every frame is logged once.
    if (reported.insert(text).second) {
        Logger::printf("Vorlane", Logger::WARN, "SpriteBatch - drew the text \"%s\", whose key the text table lacks\n",
                       text.c_str());
    }
}

// The font's blend mode is how its own pages are to be drawn (an outlined font's black
// letters take the text's colour added); an icon's picture is tinted like any sprite, since
// added to a light text colour it would wash out to a white patch.
VertexColorBlendMode blendOfPage(const BitmapFont& font, int page) {
    // With two pages of its own, a font's pages 0 and 1 take the font's mode, and page 2 or higher
    // is treated as an icon's picture.
    return page < font.getNumTexturePages() ? font.getColorBlendMode() : Multiply;
}

}  // namespace

void SpriteBatch::drawString(BitmapFont* font, const std::string& text, const Vector2& pos, float angle,
                             float scale, const Color& colour, Justification justification) {
    _checkDraw();
    _chooseLayer();
    _drawText(font, text, pos, angle, scale, colour, justification);
}

void SpriteBatch::drawString(int layer, BitmapFont* font, const std::string& text, const Vector2& pos, float angle,
                             float scale, const Color& colour, Justification justification) {
    _checkDraw();
    _chooseLayer(layer);
    _drawText(font, text, pos, angle, scale, colour, justification);
}

void SpriteBatch::drawStringClipped(BitmapFont* font, const std::string& text, const Vector2& pos, const Rect& clip,
                                    float angle, float scale, const Color& colour, Justification justification) {
    _checkDraw();
    _chooseLayer();
    _drawTextClipped(font, text, pos, clip, angle, scale, colour, justification);
}

void SpriteBatch::drawStringClipped(int layer, BitmapFont* font, const std::string& text, const Vector2& pos,
                                    const Rect& clip, float angle, float scale, const Color& colour,
                                    Justification justification) {
    _checkDraw();
    _chooseLayer(layer);
    _drawTextClipped(font, text, pos, clip, angle, scale, colour, justification);
}

void SpriteBatch::_drawText(BitmapFont* font, const std::string& text, const Vector2& pos, float angle, float scale,
                            const Color& colour, Justification justification) {
    // Done on the whole text before it is split, so the log shows the full string and not one
    // centred line of it.
    reportMissingTextKey(text);
    uint32_t packed = packColor(colour);
    if (justification == Right) {
        // The text moves as one block by its measured width: with pos.x 300 and width 120 the pen
        // starts at 180. Further lines start at that same left edge.
        float width = font->measureString(text, scale).x;
        _drawStringLeft(font, text, Vector2(pos.x - width, pos.y), angle, scale, packed);
        return;
    }
    if (justification != Center) {
        _drawStringLeft(font, text, pos, angle, scale, packed);
        return;
    }
    // Line by line, each centred on its own; an empty text has no lines and draws nothing.
    float y = 0.0f;
    size_t start = 0;
    // For "AB\nCD" the first pass takes characters 0 to 2 and sets start to 3; the second finds no
    // break, takes the rest and sets start to 6, which ends the loop. A break at the very end adds
    // no further line.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // The line is copied without its break, so _drawStringLeft sees a single line and y alone
        // places it.
        mTextLine.assign(text, start, end - start);
        Vector2 size = font->measureString(mTextLine, scale);
        _drawStringLeft(font, mTextLine, Vector2(pos.x - size.x * 0.5f, pos.y + y), angle, scale, packed);
        y += size.y;
        start = end + 1;
    }
}

SpriteBatch::DrawAction* SpriteBatch::_actionForGlyphPage(BitmapFont* font, int page, int& lastPage,
                                                          DrawAction* lastAction) {
    // Neighbouring glyphs mostly share a page, so the lookup is repeated just when the page
    // changes. A null action is remembered in the same way: after a page without a texture,
    // further glyphs of that page get null again without asking the font.
    if (page == lastPage) {
        return lastAction;
    }
    lastPage = page;
    SharedPtr<Texture> texture = font->getTexture(page);
    if (!texture) {
        return nullptr;
    }
    return _getDrawActionForTextureOnLayer(mCurrentLayer, texture->getName());
}

void SpriteBatch::_drawStringLeft(BitmapFont* font, const std::string& text, const Vector2& pos, float angle,
                                  float scale, uint32_t colour) {
    const uint32_t colours[4] = {colour, colour, colour, colour};
    Vector2 pen = pos;
    int lineNumber = 1;
    int page = kNoPage;
    DrawAction* action = nullptr;
    for (unsigned int index = 0; index < text.size(); ++index) {
        const BitmapFont::GlyphInfo& glyph = font->getGlyph(index, text);
        // A glyph with id 0 ends the text, even if characters follow it.
        if (glyph.id == 0) {
            break;
        }
        if (isLineBreak(glyph.id)) {
            // Measured from pos and not from the last pen, so the pen's advance along the line
            // drops out. With line height 20 and scale 1.5 the second line lies 30 below pos and
            // the third 60, turned by the angle.
            float down = font->getLineHeight() * scale * static_cast<float>(lineNumber);
            pen = pos + VectorTools::rotateVector(Vector2(0.0f, down), angle);
            ++lineNumber;
            continue;
        }
        // A glyph on a page the font does not have is skipped; the text keeps its layout.
        action = _actionForGlyphPage(font, glyph.page, page, action);
        const VertexColorBlendMode blend = blendOfPage(*font, glyph.page);
        if (action) {
            // The quad is placed by its centre, hence the added half size. With pen x 100, offset
            // 2, width 10 and scale 2 the centre is at 100 + 4 + 10 = 114.
            Vector2 size = glyph.size * scale;
            Vector2 centre = pen + glyph.offset * scale + size * 0.5f;
            _addQuadToBatchUVRect(*action, centre, angle, size, glyph.textureRect, colours, blend);
        }
        pen += VectorTools::rotateVector(Vector2(glyph.xAdvance * scale, 0.0f), angle);
    }
}

void SpriteBatch::_drawTextClipped(BitmapFont* font, const std::string& text, const Vector2& pos, const Rect& clip,
                                   float angle, float scale, const Color& colour, Justification justification) {
    reportMissingTextKey(text);
    Vector2 start = pos;
    if (justification == Center || justification == Right) {
        float width = font->measureString(text, scale).x;
        // With pos.x 200 and a measured width of 80, centred text starts at 160 and
        // right-justified text at 120. The width is that of the whole text.
        start.x -= justification == Center ? width * 0.5f : width;
    }
    _drawStringLeftClipped(font, text, start, clip, angle, scale, packColor(colour));
}

void SpriteBatch::_drawStringLeftClipped(BitmapFont* font, const std::string& text, const Vector2& pos,
                                         const Rect& clip, float angle, float scale, uint32_t colour) {
    const uint32_t colours[4] = {colour, colour, colour, colour};
    float clipLeft = clip.upper_left.x;
    float clipRight = clip.upper_left.x + clip.size.x;
    Vector2 pen = pos;
    int page = kNoPage;
    DrawAction* action = nullptr;
    for (unsigned int index = 0; index < text.size(); ++index) {
        const BitmapFont::GlyphInfo& glyph = font->getGlyph(index, text);
        if (glyph.id == 0) {
            break;
        }
        if (isLineBreak(glyph.id)) {
            pen = Vector2(pos.x, pen.y + font->getBaseHeight() * scale);
            continue;
        }
        action = _actionForGlyphPage(font, glyph.page, page, action);
        const VertexColorBlendMode blend = blendOfPage(*font, glyph.page);
        Vector2 offset = glyph.offset * scale;
        Vector2 size = glyph.size * scale;
        float left = pen.x + offset.x;
        float right = left + size.x;
        const Rect& t = glyph.textureRect;
        float textureRight = t.upper_left.x + t.size.x;
        // Glyphs without width show nothing, and cutting them would divide by their width.
        if (action && size.x > 0.0f) {
            if (left < clipLeft) {
                if (right > clipLeft) {
                    // Cuts the left part off. With clipLeft 100 and a glyph from 94 to 104,
                    // visible is 4 of 10. A texture rect starting at 0.2 and 0.1 wide then begins
                    // at 0.26, keeping its right edge, and the centre moves from 99 to 102, the
                    // middle of 100 to 104.
                    float visible = right - clipLeft;
                    float u = t.upper_left.x + t.size.x - t.size.x * (visible / size.x);
                    Vector2 centre = pen + offset + size * 0.5f + Vector2((size.x - visible) * 0.5f, 0.0f);
                    Rect cut(u, t.upper_left.y, textureRight - u, t.size.y);
                    _addQuadToBatchUVRect(*action, centre, angle, Vector2(visible, size.y), cut, colours, blend);
                }
            } else if (left < clipRight && right >= clipRight - 1.0f) {
                // The glyph is made to end one pixel before the clip's right edge. With clipRight
                // 200 and a glyph from 192 to 202, visible is 10 - (202 - 199) = 7, and the cut
                // keeps the left 0.7 of the texture rect.
                float visible = size.x - (right - (clipRight - 1.0f));
                // Within the last pixel there is nothing left to show.
                if (visible > 0.0f) {
                    Vector2 centre(pen.x + offset.x + visible * 0.5f, pen.y + offset.y + size.y * 0.5f);
                    Rect cut(t.upper_left, Vector2((visible / size.x) * t.size.x, t.size.y));
                    _addQuadToBatchUVRect(*action, centre, angle, Vector2(visible, size.y), cut, colours, blend);
                }
            } else if (right <= clipRight) {
                // Only glyphs that need no cut pass here. One that starts at or beyond the right
                // edge fails the test, since its width is positive.
                _addQuadToBatchUVRect(*action, pen + offset + size * 0.5f, angle, size, t, colours, blend);
            }
        }
        // The pen moves on for hidden glyphs too, so those after them keep their places.
        pen += VectorTools::rotateVector(Vector2(glyph.xAdvance * scale, 0.0f), angle);
    }
}

}  // namespace Vorlane
