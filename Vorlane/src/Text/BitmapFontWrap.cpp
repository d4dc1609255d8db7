/*
 * Breaks text into lines that fit a width and, given a box, searches for a scale at which the
 * wrapped text comes close to the box's height. measureString supplies the widths, and wrapString
 * chooses between word and character wrapping by mLineWrapMode. wrapStringInSize opens up hyphens
 * as places to break, wraps, searches for another scale if the result is too tall, and closes the
 * hyphens again. The drawing methods wrap through _wrapText and pass the result to drawString.
 * Line counters are added to, not set, so callers start them at 1.
 */
#include "Text/BitmapFont.h"

#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Vorlane {

namespace {

// The scale search halves its interval every step; far more steps than that needs only
// come from widths or heights that are not numbers.
const int kMaxScaleSearchSteps = 64;

std::string join(const std::vector<std::string>& pieces, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        out += (i == 0 ? "" : separator) + pieces[i];
    }
    return out;
}

// Hyphens followed by a space, so that word wrapping may break after them.
std::string prepareHyphens(const std::string& text) {
    // "well-known" becomes "well- known", which the split at spaces then sees as two words.
    std::vector<std::string> lines = StringHelper::split(text, '\n');
    for (std::string& line : lines) {
        line = join(StringHelper::split(line, '-'), "- ");
    }
    return join(lines, "\n");
}

// Undoes prepareHyphens: the space after a hyphen goes, and carriage returns with it.
std::string restoreHyphens(const std::string& text) {
    std::vector<std::string> lines = StringHelper::split(text, '\n');
    for (std::string& line : lines) {
        std::string restored;
        for (const std::string& piece : StringHelper::split(line, '\r')) {
            std::vector<std::string> parts = StringHelper::split(piece, '-');
            for (size_t i = 0; i < parts.size(); ++i) {
                if (i == 0) {
                    restored += parts[i];
                } else {
                    // Takes away one space and no more, so a hyphen that had its own space keeps
                    // it: "a - b" was widened to "a -  b" and comes back as "a - b".
                    restored += "-" + (!parts[i].empty() && parts[i][0] == ' ' ? parts[i].substr(1) : parts[i]);
                }
            }
        }
        line = restored;
    }
    return join(lines, "\n");
}

}  // namespace

std::string BitmapFont::wrapString(const std::string& text, float scale, float width) const {
    int lines = 1;
    return wrapString(lines, text, scale, width);
}

// Adds the number of breaks to lines and does not reset it.
std::string BitmapFont::wrapString(int& lines, const std::string& text, float scale, float width) const {
    if (mLineWrapMode == WrapAtWord) {
        return _wrapStringAtWord(lines, text, scale, width);
    }
    return _wrapStringAtChar(lines, text, scale, width);
}

std::string BitmapFont::_wrapStringAtWord(int& lines, const std::string& text, float scale, float width) const {
    // Text that fits is returned as it is, but its own line feeds still have to be counted for the
    // caller's height.
    if (measureString(text, scale).x <= width) {
        lines += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        return text;
    }
    float spaceWidth = measureString(" ", scale).x;
    float remaining = width;
    std::string out;
    for (const std::string& word : StringHelper::split(text, ' ')) {
        if (word.find('\n') == std::string::npos) {
            float wordWidth = measureString(word, scale).x;
            if (wordWidth > remaining) {
                out += '\n';
                ++lines;
                // The word opens the new line, so it and its trailing space are taken off the full
                // width. With width 100, spaces of 5 and words of 40, 40 and 30, the room left
                // goes 55, 10, and then the third word breaks and leaves 65.
                remaining = width - (wordWidth + spaceWidth);
            } else {
                remaining -= wordWidth + spaceWidth;
            }
            out += word + " ";
            continue;
        }
        // The word holds line feeds of its own, so it is taken apart at them. Each piece keeps its
        // feed, which adds nothing to the measured width.
        size_t start = 0;
        for (size_t feed = word.find('\n'); feed != std::string::npos; feed = word.find('\n', start)) {
            std::string piece = word.substr(start, feed + 1 - start);
            if (measureString(piece, scale).x > remaining) {
                out += '\n';
                ++lines;
            }
            out += piece;
            // The piece ended in a line feed, so the next one has a full line to itself.
            remaining = width;
            ++lines;
            start = feed + 1;
        }
        // What follows the last feed shares its line with the words to come, so its width comes
        // off the room left.
        if (start < word.size()) {
            std::string rest = word.substr(start);
            out += rest + " ";
            remaining -= measureString(rest, scale).x;
        }
    }
    return out;
}

std::string BitmapFont::_wrapStringAtChar(int& lines, const std::string& text, float scale, float width) const {
    if (measureString(text, scale).x <= width) {
        return text;
    }
    float remaining = width;
    std::string out;
    for (unsigned int index = 0; index < text.size(); ++index) {
        // _getGlyphKey moves index to the character's last byte, so the first byte is remembered
        // here to copy the character whole. A three-byte character at 4 leaves index at 6, and
        // bytes 4 to 6 are appended.
        unsigned int start = index;
        unsigned int code = _getGlyphKey(index, text);
        if (code == 0) {
            break;
        }
        if (code == '\n' || code == '\r') {
            out += '\n';
            ++lines;
            remaining = width;
            continue;
        }
        float advance = measureCharacter(code, scale).x;
        if (advance > remaining) {
            out += '\n';
            ++lines;
            remaining = width;
        }
        remaining -= advance;
        // The limit matters for a character cut off at the end of the text, where index can lie
        // past the last byte.
        out.append(text, start, std::min<size_t>(index + 1, text.size()) - start);
    }
    return out;
}

// scaleOut is the scale the returned text must be drawn with. It stays equal to scale unless the
// text is too tall even when wrapped.
std::string BitmapFont::wrapStringInSize(float& scaleOut, const std::string& text, float scale,
                                         const Vector2& box) const {
    scaleOut = scale;
    std::string prepared = prepareHyphens(text);
    Vector2 size = measureString(prepared, scale);
    Logger::printf("Vorlane", Logger::DEBUG, "[wrapStringInSize]: box -> %f, %f", size.x, size.y);
    std::string result = prepared;
    if (size.x > box.x || size.y > box.y) {
        int lines = 1;
        result = wrapString(lines, prepared, scale, box.x);
        float height = static_cast<float>(lines) * mLineHeight * scale;
        Logger::printf("Vorlane", Logger::DEBUG, "[wrapStringInSize]: lines -> %i", lines);
        if (height > box.y) {
            // The lower bound is the scale at which the present number of lines would just fill
            // the box: a height of 200 in a box of 100 at scale 1 gives 0.5. Smaller text may need
            // fewer lines, so the best scale can lie above that.
            result = _recursiveBinaryMeasure(scaleOut, prepared, scale, box.y / height * scale, box);
        }
    }
    if (result.find('-') != std::string::npos) {
        result = restoreHyphens(result);
    }
    return result;
}

std::string BitmapFont::wrapStringInSize(int&, float& scaleOut, const std::string& text, float scale,
                                         const Vector2& box) const {
    return wrapStringInSize(scaleOut, text, scale, box);
}

// Note the order of the bounds: high comes before low. scaleOut is rewritten at each try, so on
// return it belongs to the wrapping that is returned.
std::string BitmapFont::_recursiveBinaryMeasure(float& scaleOut, const std::string& text, float high, float low,
                                                const Vector2& box) const {
    // Each step of the search is one halving of [low, high], run as a loop.
    std::string wrapped;
    for (int step = 0; step < kMaxScaleSearchSteps; ++step) {
        scaleOut = (high + low) / 2.0f;
        int lines = 1;
        wrapped = wrapString(lines, text, scaleOut, box.x);
        float height = static_cast<float>(lines) * mLineHeight * scaleOut;
        Logger::printf("Vorlane", Logger::DEBUG, "[_recursiveBinaryMeasure]: y_height -> %f", height);
        // Truncated to whole pixels; differences that are not numbers are never close. Not
        // "high <= low": bounds that are not numbers end the search too.
        float difference = std::fabs(height - box.y);
        // A height less than 5 away counts as a hit on either side, so the text may stand slightly
        // taller than the box. The 1e9 test comes first because converting a float too large for
        // int is undefined.
        bool close = difference < 1e9f && static_cast<int>(difference) < 5;
        if (close || !(high > low)) {
            Logger::printf("Vorlane", Logger::DEBUG, "[_recursiveBinaryMeasure]: GOOD!");
            return wrapped;
        }
        if (height > box.y) {
            Logger::printf("Vorlane", Logger::DEBUG, "[_recursiveBinaryMeasure]: TOO BIG!");
            // Stepping 0.01 past the scale just tried makes the bounds cross even if no height is
            // close. From 1.0 and 0.5 the first try is 0.75; if that is too tall, high becomes
            // 0.74 and the next try is 0.62.
            high = scaleOut - 0.01f;
        } else {
            Logger::printf("Vorlane", Logger::DEBUG, "[_recursiveBinaryMeasure]: TOO SMALL!");
            low = scaleOut + 0.01f;
        }
    }
    return wrapped;
}

// Wraps at spaces whatever mLineWrapMode says, and does not take words apart at line feeds as
// _wrapStringAtWord does.
std::string BitmapFont::_wrapText(int& lines, std::string text, float scale, float width) const {
    if (measureString(text, scale).x <= width) {
        return text;
    }
    float spaceWidth = measureString(" ", scale).x;
    float remaining = width;
    std::string out;
    for (const std::string& word : StringHelper::split(text, ' ')) {
        float wordWidth = measureString(word, scale).x;
        if (wordWidth > remaining) {
            out += '\n';
            ++lines;
            remaining = width - (wordWidth + spaceWidth);
        } else {
            remaining -= wordWidth + spaceWidth;
        }
        out += word + " ";
    }
    return out;
}

// Tries the cheap answers first: the text as it is, then wrapped at the given scale, and only then
// the search, which is the one case that changes scaleOut.
std::string BitmapFont::_wrapTextScale(float& scaleOut, float scale, std::string text, const Vector2& box) const {
    scaleOut = scale;
    Vector2 size = measureString(text, scale);
    if (size.x <= box.x && size.y <= box.y) {
        return text;
    }
    int lines = 1;
    std::string wrapped = _wrapText(lines, text, scale, box.x);
    float height = static_cast<float>(lines) * mLineHeight * scale;
    if (height <= box.y) {
        return wrapped;
    }
    // With several lines the upper bound is the scale at which two lines fill the box: 80 high
    // with line height 20 gives 2.0.
    float start = lines > 1 ? box.y / 2.0f / mLineHeight : scale;
    return _recursiveBinaryMeasure(scaleOut, text, start, box.y / height * start, box);
}

void BitmapFont::drawStringWrap(const char* text, const Vector2& position, float angleDegrees, float scale,
                                float width, const Color& colour, SpriteBatch::Justification justification) {
    int lines = 1;
    // Null text is taken as empty.
    std::string wrapped = _wrapText(lines, text ? text : "", scale, width);
    drawString(wrapped.c_str(), position, angleDegrees, scale, colour, justification);
}

void BitmapFont::drawStringWrapScale(const char* text, const Vector2& position, float angleDegrees, float scale,
                                     const Vector2& box, const Color& colour,
                                     SpriteBatch::Justification justification) {
    float fitted = scale;
    std::string wrapped = _wrapTextScale(fitted, scale, text ? text : "", box);
    // Drawn at the fitted scale, because the line breaks were chosen for that scale and would not
    // suit the one passed in.
    drawString(wrapped.c_str(), position, angleDegrees, fitted, colour, justification);
}

}  // namespace Vorlane
