/*
 * Turns TrueType faces into a bitmap font: it parses character sets, renders each character with
 * FreeType, packs the glyphs onto pages, and writes the pages as PNG beside an XML descriptor.
 * Rendering fills a RenderedFont in memory without touching the disk, and makeBitmapFont adds the
 * writing. Internally each glyph carries its face number and glyph index, which kerning needs; the
 * public copy leaves these out. FreeType measures in 26.6 fixed point, 64 units to a pixel, so
 * metrics are rounded by adding 32 and shifting right by 6. FreeType handles sit in small owners,
 * which makes early returns release them.
 */
#include "FontTool/BitmapFontMaker.h"

#include "ContentTools/PngFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace FontTool {

namespace {

// Free space kept between glyphs and around the page edge, so that linear filtering never
// reaches a neighbour.
const int kGlyphSpacing = 2;

struct NamedRange {
    const char* name;
    unsigned int first;
    unsigned int last;
};

// A name may have several rows, and together they form its set. Both ends of a row are included.
const NamedRange kNamedRanges[] = {
    {"latin", 0x20, 0x7E},          {"latin", 0xA0, 0x17F},         {"latin", 0x2010, 0x2027},
    {"latin", 0x2030, 0x203A},      {"latin", 0x20AC, 0x20AC},      {"latin", 0x2122, 0x2122},
    {"cyrillic", 0x400, 0x45F},     {"cyrillic", 0x490, 0x491},     {"kana", 0x3040, 0x30FF},
    {"cjk-symbols", 0x3000, 0x303F}, {"fullwidth", 0xFF01, 0xFF5E}, {"fullwidth", 0xFFE0, 0xFFE6},
};

std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Reads U+ followed by hexadecimal digits, up to 10FFFF, the last Unicode code point. Anything
// left over after the number makes it fail, and value is written only on success.
bool parseCodePoint(const std::string& text, unsigned int& value) {
    if (text.size() < 3 || (text[0] != 'U' && text[0] != 'u') || text[1] != '+') {
        return false;
    }
    char* end = nullptr;
    unsigned long parsed = std::strtoul(text.c_str() + 2, &end, 16);
    if (end == text.c_str() + 2 || *end != '\0' || parsed > 0x10FFFF) {
        return false;
    }
    value = static_cast<unsigned int>(parsed);
    return true;
}

// Appends the code points of one item, unsorted and possibly repeated. Names are tried before the
// item is split at a dash, because cjk-symbols contains one itself. The search goes on after a
// match so that all rows of a name are added.
bool addItem(const std::string& item, std::vector<unsigned int>& codePoints) {
    bool named = false;
    for (const NamedRange& range : kNamedRanges) {
        if (item == range.name) {
            named = true;
            for (unsigned int code = range.first; code <= range.last; ++code) {
                codePoints.push_back(code);
            }
        }
    }
    if (named) {
        return true;
    }
    size_t dash = item.find('-');
    unsigned int first = 0;
    unsigned int last = 0;
    if (dash == std::string::npos) {
        if (!parseCodePoint(item, first)) {
            return false;
        }
        last = first;
    } else {
        std::string to = item.substr(dash + 1);
        // The second end of a range may leave out its prefix: in U+0041-005A the tail 005A becomes
        // U+005A before it is parsed.
        if (!to.empty() && to[0] != 'U' && to[0] != 'u') {
            to = "U+" + to;
        }
        if (!parseCodePoint(item.substr(0, dash), first) || !parseCodePoint(to, last) || last < first) {
            return false;
        }
    }
    for (unsigned int code = first; code <= last; ++code) {
        codePoints.push_back(code);
    }
    return true;
}

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    ~FreeTypeLibrary() {
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};

// Owns one face. Copying is forbidden because two owners would call FT_Done_Face on the same
// handle, so a vector of these is created at its full size and never grown.
struct FreeTypeFace {
    FT_Face face = nullptr;
    FreeTypeFace() = default;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace() {
        if (face) {
            FT_Done_Face(face);
        }
    }
};

struct FreeTypeStroker {
    FT_Stroker stroker = nullptr;
    ~FreeTypeStroker() {
        if (stroker) {
            FT_Stroker_Done(stroker);
        }
    }
};

// Owns whichever glyph the handle points to now. FreeType calls that replace a glyph are given the
// address of this field, so the destructor frees the replacement.
struct FreeTypeGlyph {
    FT_Glyph glyph = nullptr;
    ~FreeTypeGlyph() {
        if (glyph) {
            FT_Done_Glyph(glyph);
        }
    }
};

// One rendered glyph, its RGBA pixels and where it went.
struct Glyph {
    unsigned int code = 0;
    // Index into the list of faces, in the order of the TrueType paths; the glyph index below
    // means something only together with it.
    size_t face = 0;
    FT_UInt index = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<unsigned char> pixels;
    int page = 0;
    int x = 0;
    int y = 0;
};

// Coverage of a rendered bitmap at (x, y) of its own rows; 0 outside.
unsigned char coverage(const FT_Bitmap& bitmap, int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(bitmap.width) || y >= static_cast<int>(bitmap.rows)) {
        return 0;
    }
    // Rows are pitch bytes apart, which may be more than the width.
    return bitmap.buffer[y * bitmap.pitch + x];
}

// Twice the signed area of one contour by the shoelace formula over its points, off-curve
// points included: close enough to tell which way the contour runs.
double contourArea(const FT_Outline& outline, int first, int last) {
    // The sign gives the direction. A unit square run clockwise with y up, (0,0), (0,1), (1,1),
    // (1,0), adds 0, -1, -1 and 0, so it yields -2.
    double area = 0.0;
    for (int point = first; point <= last; ++point) {
        const FT_Vector& a = outline.points[point];
        const FT_Vector& b = outline.points[point == last ? first : point + 1];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area;
}

// Drops the contours that run against the glyph's outer ones: what is left covers the letter
// with its counters filled in.
void keepOuterContours(FT_Outline& outline) {
    // Outer contours enclose their counters, so the sum of all areas takes the sign of the outer
    // ones whichever way the font winds. For an O with areas -800 and 300 the total is -500, and
    // the positive contour is dropped.
    std::vector<double> areas;
    double total = 0.0;
    for (int contour = 0, first = 0; contour < outline.n_contours; first = outline.contours[contour] + 1, ++contour) {
        areas.push_back(contourArea(outline, first, outline.contours[contour]));
        total += areas.back();
    }
    int kept = 0;
    int points = 0;
    for (int contour = 0, first = 0; contour < outline.n_contours; first = outline.contours[contour] + 1, ++contour) {
        const int last = outline.contours[contour];
        if ((areas[contour] < 0.0) != (total < 0.0)) {
            continue;
        }
        // Compacts in place: the write position never passes the read position, so no point is
        // overwritten before it has been moved.
        for (int point = first; point <= last; ++point, ++points) {
            outline.points[points] = outline.points[point];
            outline.tags[points] = outline.tags[point];
        }
        // The loop header reads the entry for this contour after the body has run. That still
        // works, because kept can equal contour only while nothing has been dropped, and then the
        // value written is the one already there.
        outline.contours[kept++] = static_cast<short>(points - 1);
    }
    outline.n_contours = static_cast<short>(kept);
    outline.n_points = static_cast<short>(points);
}

// Works on a copy because the caller needs the outline again for the border. The copy is handed to
// its owner before the conversion, so it is freed even when that fails.
bool renderToBitmap(FT_Glyph source, FreeTypeGlyph& out) {
    FT_Glyph copy = nullptr;
    if (FT_Glyph_Copy(source, &copy) != 0) {
        return false;
    }
    out.glyph = copy;
    return FT_Glyph_To_Bitmap(&out.glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
}

// Renders up to three bitmaps of one glyph: the letter itself, the letter grown by the stroker,
// and the letter with its counters filled. The grown one sets the final size and offsets. Stroker
// may be null when outline is 0, as it is not used then. False means that FreeType refused a step.
bool renderGlyph(FT_Face face, FT_Stroker stroker, int outline, Glyph& glyph) {
    if (FT_Load_Glyph(face, glyph.index, FT_LOAD_DEFAULT) != 0) {
        return false;
    }
    // The advance grows by one outline width, while a bordered bitmap is wider by about two. An
    // advance of 655 units, about 10.2 pixels, with outline 2 gives (687 >> 6) + 2 = 12.
    glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6) + outline;
    FreeTypeGlyph loaded;
    if (FT_Get_Glyph(face->glyph, &loaded.glyph) != 0) {
        return false;
    }
    FreeTypeGlyph fill;
    if (!renderToBitmap(loaded.glyph, fill)) {
        return false;
    }
    FT_BitmapGlyph fillBitmap = reinterpret_cast<FT_BitmapGlyph>(fill.glyph);
    FT_BitmapGlyph shapeBitmap = fillBitmap;
    FT_BitmapGlyph outerBitmap = fillBitmap;
    FreeTypeGlyph border;
    FreeTypeGlyph outer;
    if (outline > 0) {
        if (FT_Glyph_Copy(loaded.glyph, &border.glyph) != 0 ||
            FT_Glyph_StrokeBorder(&border.glyph, stroker, 0, 1) != 0 ||
            FT_Glyph_To_Bitmap(&border.glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
            return false;
        }
        shapeBitmap = reinterpret_cast<FT_BitmapGlyph>(border.glyph);
        if (loaded.glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (FT_Glyph_Copy(loaded.glyph, &outer.glyph) != 0) {
                return false;
            }
            keepOuterContours(reinterpret_cast<FT_OutlineGlyph>(outer.glyph)->outline);
            if (FT_Glyph_To_Bitmap(&outer.glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
                return false;
            }
            outerBitmap = reinterpret_cast<FT_BitmapGlyph>(outer.glyph);
        }
    }
    const FT_Bitmap& shape = shapeBitmap->bitmap;
    glyph.width = static_cast<int>(shape.width);
    glyph.height = static_cast<int>(shape.rows);
    glyph.left = shapeBitmap->left;
    glyph.top = shapeBitmap->top;
    glyph.pixels.assign(size_t(glyph.width) * glyph.height * 4, 0);
    // The bitmaps differ in size, so they are lined up by their offsets from the pen. If the
    // letter starts at left 1 and the grown shape at -1, fillX is 2, and column 2 of the shape
    // reads column 0 of the letter. The vertical difference is turned round because top counts
    // upwards while rows run down.
    int fillX = fillBitmap->left - shapeBitmap->left;
    int fillY = shapeBitmap->top - fillBitmap->top;
    int outerX = outerBitmap->left - shapeBitmap->left;
    int outerY = shapeBitmap->top - outerBitmap->top;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            int inside = coverage(fillBitmap->bitmap, x - fillX, y - fillY);
            unsigned char* pixel = &glyph.pixels[(size_t(y) * glyph.width + x) * 4];
            if (outline == 0) {
                // White with premultiplied alpha, as the screens blend their text.
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = static_cast<unsigned char>(inside);
                continue;
            }
            // The border stays out of the counters: at the fonts' sizes it would close them.
            int counter = std::max(0, coverage(outerBitmap->bitmap, x - outerX, y - outerY) - inside);
            // Examples with full coverage: a border pixel has inside 0 and counter 0, giving alpha
            // 255 and grey 255; a pixel of the letter has inside 255, giving alpha 255 and grey 0;
            // a counter pixel has counter 255, so alpha falls to 0. Taking at least inside keeps
            // the letter's own soft edge next to a counter: inside 128 under a full shape gives
            // alpha 128, all of it black.
            int alpha = std::max(coverage(shape, x, y) * (255 - counter) / 255, inside);
            // Drawn additively over straight alpha: black takes the text's colour, white is the
            // border.
            int grey = alpha > 0 ? 255 * (alpha - inside) / alpha : 0;
            pixel[0] = pixel[1] = pixel[2] = static_cast<unsigned char>(grey);
            pixel[3] = static_cast<unsigned char>(alpha);
        }
    }
    return true;
}

// Shelf packing, tallest first, onto pages of `pageWidth` by `pageHeight`; the page count,
// or 0 when a glyph is larger than a page.
int pack(std::vector<Glyph>& glyphs, int pageWidth, int pageHeight) {
    // Sorting pointers leaves the glyphs themselves in character order, and the stable sort keeps
    // the layout the same for the same input.
    std::vector<Glyph*> order;
    for (Glyph& glyph : glyphs) {
        order.push_back(&glyph);
    }
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
    int page = 0;
    int x = kGlyphSpacing;
    int y = kGlyphSpacing;
    int shelfHeight = 0;
    for (Glyph* glyph : order) {
        // Characters without pixels, such as the space, take no room but keep their entry and
        // their advance.
        if (glyph->width == 0 || glyph->height == 0) {
            glyph->page = 0;
            glyph->x = glyph->y = 0;
            continue;
        }
        // A glyph that passes this fits on a fresh page, so the steps below always find a place
        // for it. Returning here leaves the positions half assigned, and the caller has to pack
        // again with another size.
        if (glyph->width + 2 * kGlyphSpacing > pageWidth || glyph->height + 2 * kGlyphSpacing > pageHeight) {
            return 0;
        }
        // On a 128 pixel page, glyphs 20 wide land at x 2, 24, 46, 68 and 90. The next would start
        // at 112 and need 134, so it opens a new shelf.
        if (x + glyph->width + kGlyphSpacing > pageWidth) {
            x = kGlyphSpacing;
            y += shelfHeight + kGlyphSpacing;
            shelfHeight = 0;
        }
        // Heights never increase, so a later glyph on a shelf fits wherever the first one did. A
        // new page therefore starts only with the first glyph of a shelf.
        if (y + glyph->height + kGlyphSpacing > pageHeight) {
            ++page;
            x = kGlyphSpacing;
            y = kGlyphSpacing;
            shelfHeight = 0;
        }
        glyph->page = page;
        glyph->x = x;
        glyph->y = y;
        x += glyph->width + kGlyphSpacing;
        shelfHeight = std::max(shelfHeight, glyph->height);
    }
    return page + 1;
}

// Escapes for attribute values in double quotes, the only place the descriptor uses it. Going
// character by character means the ampersands it inserts are not escaped again.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string fileNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Used for both the files on disk and the names in the descriptor, which must agree. Stem fonts/a
// and page 0 give fonts/a_0.png.
std::string pageFileName(const std::string& stem, int page) { return stem + "_" + std::to_string(page) + ".png"; }

bool writePages(const std::vector<RenderedGlyph>& glyphs, const std::string& stem, const FontSummary& summary,
                std::string& error) {
    std::vector<ContentTools::RgbaImage> pages(summary.pageCount,
                                               ContentTools::RgbaImage(summary.pageWidth, summary.pageHeight));
    for (const RenderedGlyph& glyph : glyphs) {
        // The page number comes from the packing and is below pageCount, including the 0 given to
        // glyphs without pixels.
        ContentTools::RgbaImage& image = pages[glyph.page];
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const unsigned char* pixel = &glyph.pixels[(size_t(y) * glyph.width + x) * 4];
                image.set(glyph.x + x, glyph.y + y, pixel[0], pixel[1], pixel[2], pixel[3]);
            }
        }
    }
    for (int page = 0; page < summary.pageCount; ++page) {
        if (!ContentTools::writePng(pageFileName(stem, page), pages[page])) {
            error = "cannot write " + pageFileName(stem, page);
            return false;
        }
    }
    return true;
}

// Pairs are looked up within one face only: a face knows nothing of another's outlines.
std::vector<RenderedKerning> findKernings(const std::vector<FreeTypeFace>& faces, const std::vector<Glyph>& glyphs) {
    std::vector<RenderedKerning> kernings;
    // Tries each glyph against all others in both orders, so the work grows with the square of the
    // character count when a face has kerning.
    for (const Glyph& first : glyphs) {
        FT_Face face = faces[first.face].face;
        if (!FT_HAS_KERNING(face)) {
            continue;
        }
        for (const Glyph& second : glyphs) {
            FT_Vector kern;
            if (second.face != first.face ||
                FT_Get_Kerning(face, first.index, second.index, FT_KERNING_DEFAULT, &kern) != 0 || kern.x == 0) {
                continue;
            }
            // Rounds the size and then restores the sign, so that opposite pairs match: 32 gives 1
            // and -32 gives -1, whereas adding 32 to -32 would give 0. Amounts that round to 0 are
            // not written.
            int amount = static_cast<int>(kern.x >= 0 ? (kern.x + 32) >> 6 : -((-kern.x + 32) >> 6));
            if (amount != 0) {
                kernings.push_back({first.code, second.code, amount});
            }
        }
    }
    return kernings;
}

bool writeDescriptor(const FontSpec& spec, const std::string& stem, const std::vector<RenderedGlyph>& glyphs,
                     const std::vector<RenderedKerning>& kernings, const FontSummary& summary, std::string& error) {
    std::string path = stem + ".fnt";
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "w"), std::fclose);
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    FILE* out = file.get();
    std::fprintf(out, "<?xml version=\"1.0\"?>\n<font>\n");
    std::fprintf(out, "  <info face=\"%s\" size=\"%d\" bold=\"0\" italic=\"0\" unicode=\"1\" outline=\"%d\"/>\n",
                 escapeXml(spec.faceName).c_str(), spec.pixelSize, spec.outline);
    std::fprintf(out, "  <common lineHeight=\"%d\" base=\"%d\" scaleW=\"%d\" scaleH=\"%d\" pages=\"%d\"",
                 summary.lineHeight, summary.base, summary.pageWidth, summary.pageHeight, summary.pageCount);
    if (spec.drawScale != 1.0f) {
        std::fprintf(out, " drawScale=\"%g\"", spec.drawScale);
    }
    std::fprintf(out, "/>\n  <pages>\n");
    // Only the file name goes into the descriptor, since the pages lie in the same folder.
    for (int page = 0; page < summary.pageCount; ++page) {
        std::fprintf(out, "    <page id=\"%d\" file=\"%s\"/>\n", page,
                     escapeXml(fileNameOf(pageFileName(stem, page))).c_str());
    }
    std::fprintf(out, "  </pages>\n  <chars count=\"%zu\">\n", glyphs.size());
    for (const RenderedGlyph& glyph : glyphs) {
        // The vertical offset is counted down from the top of the line: with base 30 and a glyph
        // reaching 22 above the baseline it is 8.
        std::fprintf(out,
                     "    <char id=\"%u\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xoffset=\"%d\" yoffset=\"%d\" "
                     "xadvance=\"%d\" page=\"%d\"/>\n",
                     glyph.code, glyph.x, glyph.y, glyph.width, glyph.height, glyph.left,
                     summary.base - glyph.top, glyph.advance, glyph.page);
    }
    std::fprintf(out, "  </chars>\n  <kernings count=\"%zu\">\n", kernings.size());
    for (const RenderedKerning& kerning : kernings) {
        std::fprintf(out, "    <kerning first=\"%u\" second=\"%u\" amount=\"%d\"/>\n", kerning.first, kerning.second,
                     kerning.amount);
    }
    std::fprintf(out, "  </kernings>\n</font>\n");
    if (std::ferror(out)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

void normaliseCharacterSet(std::vector<unsigned int>& codePoints) {
    // Unique removes only equal neighbours, so the sort has to come first.
    std::sort(codePoints.begin(), codePoints.end());
    codePoints.erase(std::unique(codePoints.begin(), codePoints.end()), codePoints.end());
}

// Adds to what codePoints already holds, so a caller can start from the characters of a text.
// Empty items are skipped, and an empty list succeeds. On failure the earlier items stay in the
// vector, not yet sorted.
bool parseCharacterSet(const std::string& text, std::vector<unsigned int>& codePoints, std::string& error) {
    size_t start = 0;
    // Start may equal the size after a trailing comma; substr then gives an empty item, which is
    // skipped.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!item.empty() && !addItem(item, codePoints)) {
            error = "unknown character set item '" + item + "'";
            return false;
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    normaliseCharacterSet(codePoints);
    return true;
}

void addCharactersOfText(const std::string& utf8, std::vector<unsigned int>& codePoints) {
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length of the sequence. A continuation byte or another unusable
        // lead gives 0.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: five for length 2, four for 3, three for 4. The
        // bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9.
        unsigned int code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            valid = valid && (next >> 6) == 2;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Moves on by one byte only, so a good character right after a broken sequence is
            // still read.
            ++i;
            continue;
        }
        // Control characters such as line breaks and tabs are left out. The result is neither
        // sorted nor free of repeats; that is left to normaliseCharacterSet.
        if (code >= 0x20) {
            codePoints.push_back(code);
        }
        i += length;
    }
}

bool renderBitmapFont(const FontSpec& spec, RenderedFont& font, std::string& error) {
    // Clears earlier results first, so after a failure the summary holds only what this call
    // found, such as the missing characters.
    font = RenderedFont();
    FontSummary& summary = font.summary;
    if (spec.pixelSize <= 0 || spec.outline < 0 || spec.drawScale <= 0.0f || spec.maxPageSize < 64) {
        error = "size, outline, draw scale or page size out of range";
        return false;
    }
    if (spec.trueTypePaths.empty()) {
        error = "no TrueType file";
        return false;
    }
    // The stroker is declared after the library, so it is released before it, as FreeType
    // requires.
    FreeTypeLibrary library;
    FreeTypeStroker stroker;
    if (FT_Init_FreeType(&library.library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    // Declared after the library, so that they are done before it.
    std::vector<FreeTypeFace> faces(spec.trueTypePaths.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        if (FT_New_Face(library.library, spec.trueTypePaths[i].c_str(), 0, &faces[i].face) != 0 ||
            FT_Set_Pixel_Sizes(faces[i].face, 0, static_cast<FT_UInt>(spec.pixelSize)) != 0) {
            error = "cannot open " + spec.trueTypePaths[i] + " at " + std::to_string(spec.pixelSize) + " pixels";
            return false;
        }
    }
    if (spec.outline > 0) {
        if (FT_Stroker_New(library.library, &stroker.stroker) != 0) {
            error = "FreeType has no stroker";
            return false;
        }
        // The radius is in 26.6 units: an outline of 2 pixels becomes 128.
        FT_Stroker_Set(stroker.stroker, spec.outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }

    std::vector<Glyph> glyphs;
    for (unsigned int code : spec.codePoints) {
        Glyph glyph;
        glyph.code = code;
        // Index 0 is FreeType's answer for a character the face lacks, so the search moves on to
        // the next face. A character found in none is recorded and skipped, whereas a failure to
        // render one ends the whole font.
        while (glyph.face < faces.size() && (glyph.index = FT_Get_Char_Index(faces[glyph.face].face, code)) == 0) {
            ++glyph.face;
        }
        if (glyph.face == faces.size()) {
            summary.missing.push_back(code);
            continue;
        }
        if (!renderGlyph(faces[glyph.face].face, stroker.stroker, spec.outline, glyph)) {
            error = "cannot render U+" + std::to_string(code);
            return false;
        }
        glyphs.push_back(std::move(glyph));
    }
    if (glyphs.empty()) {
        error = "the face has none of the characters asked for";
        return false;
    }

    // The smallest square page that holds everything, or as many of the largest as needed;
    // then half its height when that still holds one page's glyphs.
    int pageSize = 128;
    int pageCount = 0;
    // Each try overwrites the positions of the one before. Both 0, a glyph too large, and more
    // than one page lead to a larger page while the limit allows it.
    while ((pageCount = pack(glyphs, pageSize, pageSize)) != 1 && pageSize < spec.maxPageSize) {
        pageSize *= 2;
    }
    if (pageCount == 0) {
        error = "a glyph does not fit on a page";
        return false;
    }
    int pageHeight = pageSize;
    // The trial at half height changes the positions even when it fails, so the full-size packing
    // has to be repeated afterwards.
    if (pageCount == 1 && pack(glyphs, pageSize, pageSize / 2) == 1) {
        pageHeight = pageSize / 2;
    } else {
        pack(glyphs, pageSize, pageSize);
    }
    // Line metrics come from the first face even when other faces supply characters. With a height
    // of 1216 units, an ascender of 960 and outline 2, the line height is 19 + 4 = 23 and the base
    // 15 + 2 = 17, which leaves room for the border above and below.
    const FT_Size_Metrics& metrics = faces[0].face->size->metrics;
    summary.glyphCount = static_cast<int>(glyphs.size());
    summary.pageCount = pageCount;
    summary.pageWidth = pageSize;
    summary.pageHeight = pageHeight;
    summary.lineHeight = static_cast<int>((metrics.height + 32) >> 6) + 2 * spec.outline;
    summary.base = static_cast<int>((metrics.ascender + 32) >> 6) + spec.outline;
    font.kernings = findKernings(faces, glyphs);
    summary.kerningCount = static_cast<int>(font.kernings.size());
    for (Glyph& glyph : glyphs) {
        RenderedGlyph placed;
        placed.code = glyph.code;
        placed.x = glyph.x;
        placed.y = glyph.y;
        placed.width = glyph.width;
        placed.height = glyph.height;
        placed.left = glyph.left;
        placed.top = glyph.top;
        placed.advance = glyph.advance;
        placed.page = glyph.page;
        // Moves the pixels instead of copying them; the internal glyphs are not used again after
        // this.
        placed.pixels = std::move(glyph.pixels);
        font.glyphs.push_back(std::move(placed));
    }
    return true;
}

bool makeBitmapFont(const FontSpec& spec, const std::string& stem, FontSummary& summary, std::string& error) {
    RenderedFont font;
    const bool rendered = renderBitmapFont(spec, font, error);
    // The summary is handed over even when rendering failed, so the caller can still see the
    // missing characters. The descriptor is written last, and only once all pages have been
    // written.
    summary = font.summary;
    return rendered && writePages(font.glyphs, stem, summary, error) &&
           writeDescriptor(spec, stem, font.glyphs, font.kernings, summary, error);
}

}  // namespace FontTool
