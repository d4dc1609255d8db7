/*
 * Turns a text map into a level picture with one pixel per cell and an XML metafile. buildLevel
 * first collects the header directives into a Header, then gathers the rows, paints them and notes
 * where each mark stands. The XML comes last, because a place may name a mark whose cell is known
 * only once the rows are read. The parsing helpers stop at the first problem and return false with
 * the reason and line number in error, to which writeLevel adds the map's path.
 */
#include "LevelGen/LevelMap.h"

#include "GameConstants.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace LevelGen {

namespace {

// Indexed by material: a character's position is its index in LevelEditorPalette too, so both must
// keep the same order. The extra element holds the terminating zero. No upper-case letter or digit
// may be added here, since those are marks.
const char kMaterialChars[CascadoriaConstants::NumColorsInLevelEditorPalette + 1] = ".#rhsac@xwlvm";

// The value is ready for the XML attribute: "col,row" for a cell, "x y" with a blank for an
// absolute point.
struct Location {
    bool absolute = false;
    std::string value;
};

// Holds either a mark with no locations yet, or a list of locations and no mark. The line is kept
// because a bad mark is reported long after its directive was parsed.
struct Place {
    std::vector<Location> locations;
    char mark = 0;  // resolved to a cell once the rows are read
    int line = 0;
};

// A vector of pairs rather than a map, so properties are written in the order given and a repeated
// key is kept.
typedef std::vector<std::pair<std::string, std::string>> Properties;

struct ObjectEntry {
    Place place;
    std::string name;
    Properties properties;
};

// Both corners stay as the text that isCell accepted and are written out unchanged.
struct RegionEntry {
    std::string topLeft;
    std::string bottomRight;
    Properties properties;
};

struct Header {
    std::vector<ObjectEntry> objects;
    std::vector<Place> rooms;
    Properties levelProperties;
    std::vector<RegionEntry> regions;
};

std::string lineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// Splits at blanks; a double-quoted stretch keeps its blanks (the quotes go).
bool splitWords(const std::string& text, std::vector<std::string>& words) {
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            // Set by the quote itself, so that "" counts as an empty word instead of vanishing.
            inWord = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    // False when the line ends inside a quote.
    return !quoted;
}

bool isMark(char c) { return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)); }

// The trailing %c catches anything after the second number: "3,4" converts two fields and passes,
// "3,4x" converts three and fails. Negative numbers pass, and nothing here compares the cell with
// the size of the map.
bool isCell(const std::string& text) {
    int column = 0;
    int row = 0;
    char rest = 0;
    return std::sscanf(text.c_str(), "%d,%d%c", &column, &row, &rest) == 2;
}

bool parsePlace(const std::string& text, int line, Place& place, std::string& error) {
    place.line = line;
    // Only a text of exactly one character is taken as a mark.
    if (text.size() == 1 && isMark(text[0])) {
        place.mark = text[0];
        return true;
    }
    std::stringstream parts(text);
    std::string part;
    // An empty text yields no parts at all and ends in the "a place is missing" error below, while
    // an empty part between two semicolons is refused as malformed.
    while (std::getline(parts, part, ';')) {
        Location location;
        if (part.compare(0, 3, "at:") == 0) {
            float x = 0.0f;
            float y = 0.0f;
            char rest = 0;
            if (std::sscanf(part.c_str() + 3, "%f,%f%c", &x, &y, &rest) != 2) {
                error = lineError(line, "\"" + part + "\" is not a point at:x,y");
                return false;
            }
            location.absolute = true;
            location.value = part.substr(3);
            // The sscanf above matched a comma, so find cannot fail here. "at:1.5,2" is stored as
            // "1.5 2".
            location.value[location.value.find(',')] = ' ';
        } else if (isCell(part)) {
            location.value = part;
        } else {
            error = lineError(line, "\"" + part + "\" is not a mark, a cell col,row or a point at:x,y");
            return false;
        }
        place.locations.push_back(location);
    }
    if (place.locations.empty()) {
        error = lineError(line, "a place is missing");
        return false;
    }
    return true;
}

// Starts at word number first, after the directive's fixed words. Only the first '=' splits, so
// "a=b=c" gives the key "a" and the value "b=c". An empty value is allowed, an empty key is not.
bool parseProperties(const std::vector<std::string>& words, size_t first, int line, Properties& properties,
                     std::string& error) {
    for (size_t i = first; i < words.size(); ++i) {
        const size_t equals = words[i].find('=');
        if (equals == std::string::npos || equals == 0) {
            error = lineError(line, "\"" + words[i] + "\" is not Key=Value");
            return false;
        }
        properties.emplace_back(words[i].substr(0, equals), words[i].substr(equals + 1));
    }
    return true;
}

// "door" becomes "/Objects/door.hs"; a name with a slash is used as it stands.
std::string objectFile(const std::string& file) {
    return file.find('/') == std::string::npos ? "/Objects/" + file + ".hs" : file;
}

// Expects at least one word. An entry is added to the header only after its whole line has parsed.
bool parseHeaderLine(const std::vector<std::string>& words, int line, Header& header, std::string& error) {
    const std::string& directive = words[0];
    if (directive == "level") {
        if (words.size() < 3) {
            error = lineError(line, "level wants a key and a value");
            return false;
        }
        // The remaining words are joined with single blanks, so a value needs no quotes unless it
        // holds a run of blanks that must survive.
        std::string value = words[2];
        for (size_t i = 3; i < words.size(); ++i) {
            value += " " + words[i];
        }
        header.levelProperties.emplace_back(words[1], value);
        return true;
    }
    if (directive == "object") {
        if (words.size() < 5) {
            error = lineError(line, "object wants a place, a name, a type and a file");
            return false;
        }
        ObjectEntry object;
        if (!parsePlace(words[1], line, object.place, error)) {
            return false;
        }
        object.name = words[2] == "-" ? "" : words[2];
        if (words[3] != "-") {
            // Type and Filename go in ahead of the line's own Key=Value pairs and so come first in
            // the XML.
            object.properties.emplace_back("Type", words[3]);
        }
        if (words[4] != "-") {
            object.properties.emplace_back("Filename", objectFile(words[4]));
        }
        if (!parseProperties(words, 5, line, object.properties, error)) {
            return false;
        }
        header.objects.push_back(object);
        return true;
    }
    if (directive == "room") {
        Place place;
        if (words.size() != 2 || !parsePlace(words[1], line, place, error)) {
            // parsePlace has already given its own reason if it ran; an empty error means the word
            // count was wrong. This relies on buildLevel clearing error at the start.
            if (error.empty()) {
                error = lineError(line, "room wants one place");
            }
            return false;
        }
        header.rooms.push_back(place);
        return true;
    }
    if (directive == "region") {
        if (words.size() < 3 || !isCell(words[1]) || !isCell(words[2])) {
            error = lineError(line, "region wants two cells col,row");
            return false;
        }
        RegionEntry region;
        region.topLeft = words[1];
        region.bottomRight = words[2];
        if (!parseProperties(words, 3, line, region.properties, error)) {
            return false;
        }
        header.regions.push_back(region);
        return true;
    }
    error = lineError(line, "unknown directive \"" + directive + "\"");
    return false;
}

// Gives -1 for a character that is no material. Marks get -1 as well, and buildLevel turns them
// into empty cells.
int materialOf(char c) {
    if (c == ' ') {
        return CascadoriaConstants::MT_Empty;
    }
    for (int i = 0; i < CascadoriaConstants::NumColorsInLevelEditorPalette; ++i) {
        if (kMaterialChars[i] == c) {
            return i;
        }
    }
    return -1;
}

// Works character by character, so the '&' of an entity it has just written is not escaped again.
// The apostrophe needs no escape because the attributes are written in double quotes.
std::string escaped(const std::string& text) {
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

// Writes the enclosing element even for an empty list, so an object without properties still gets
// one.
void writeProperties(std::ostringstream& xml, const Properties& properties, const char* indent) {
    xml << indent << "<Properties>\n";
    for (const auto& property : properties) {
        xml << indent << "  <Property name=\"" << escaped(property.first) << "\" value=\"" << escaped(property.second)
            << "\"/>\n";
    }
    xml << indent << "</Properties>\n";
}

void writeLocations(std::ostringstream& xml, const Place& place) {
    for (const Location& location : place.locations) {
        xml << "    <" << (location.absolute ? "AbsoluteLocation" : "GridLocation") << " value=\""
            << escaped(location.value) << "\"/>\n";
    }
}

// Marks become cells; each mark must stand exactly once in the rows.
bool resolvePlace(Place& place, const std::map<char, std::vector<std::string>>& marks, std::string& error) {
    // Cells and points were complete when parsed.
    if (!place.mark) {
        return true;
    }
    const auto found = marks.find(place.mark);
    if (found == marks.end() || found->second.size() != 1) {
        error = lineError(place.line, std::string("mark ") + place.mark + " must stand once in the map, stands " +
                                          std::to_string(found == marks.end() ? 0 : found->second.size()) + " times");
        return false;
    }
    // The mark's cell becomes the place's only location. The marks are not used up, so several
    // directives may name the same one.
    place.locations.push_back(Location{false, found->second.front()});
    return true;
}

}  // namespace

// An index out of range gives '.', the character of index 0, instead of an error.
char materialChar(int material) {
    return material >= 0 && material < CascadoriaConstants::NumColorsInLevelEditorPalette ? kMaterialChars[material]
                                                                                           : '.';
}

// On failure level may already hold the new image, so callers should use it only when this returns
// true.
bool buildLevel(const std::string& text, Level& level, std::string& error) {
    error.clear();
    Header header;
    std::vector<std::string> rows;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    int firstRowLine = 0;
    bool inRows = false;
    while (std::getline(lines, line)) {
        ++number;
        // writeLevel reads the file in binary, so the carriage return of a CRLF line end is still
        // there and would count as an unknown material.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Once the rows begin, nothing is split or skipped: a '#' is dirt and a blank line between
        // rows is a row of empty cells.
        if (inRows) {
            rows.push_back(line);
            continue;
        }
        std::vector<std::string> words;
        if (!splitWords(line, words)) {
            error = lineError(number, "a quote is not closed");
            return false;
        }
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        if (words[0] == "map" && words.size() == 1) {
            inRows = true;
            firstRowLine = number + 1;
            continue;
        }
        if (!parseHeaderLine(words, number, header, error)) {
            return false;
        }
    }
    // Drops blank lines at the end of the file, which would otherwise make the picture taller. A
    // row of '.' is kept, so empty rows at the bottom can be asked for. The last row left has a
    // visible character, so the width is at least 1.
    while (!rows.empty() && rows.back().find_first_not_of(' ') == std::string::npos) {
        rows.pop_back();
    }
    if (rows.empty()) {
        error = "the map has no rows (a line \"map\" and then the rows)";
        return false;
    }

    size_t width = 0;
    for (const std::string& row : rows) {
        width = std::max(width, row.size());
    }
    level.image = ContentTools::RgbaImage(static_cast<unsigned int>(width), static_cast<unsigned int>(rows.size()));
    std::map<char, std::vector<std::string>> marks;
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < width; ++x) {
            const char c = x < rows[y].size() ? rows[y][x] : '.';
            int material = materialOf(c);
            if (isMark(c)) {
                // Column first, as in the places of the header: a mark in column 5 of row 2 is
                // noted as "5,2". A mark that no directive names is simply an empty cell.
                marks[c].push_back(std::to_string(x) + "," + std::to_string(y));
                material = CascadoriaConstants::MT_Empty;
            }
            // Must follow the mark test, which replaces the -1 of a mark; a negative value would
            // index outside the palette.
            if (material < 0) {
                error = lineError(firstRowLine + static_cast<int>(y),
                                  std::string("'") + c + "' in column " + std::to_string(x) + " is no material");
                return false;
            }
            const Vorlane::Color& colour = CascadoriaConstants::LevelEditorPalette[material];
            level.image.set(static_cast<unsigned int>(x), static_cast<unsigned int>(y), colour.r, colour.g, colour.b,
                            255);
        }
    }

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Objects>\n";
    for (ObjectEntry& object : header.objects) {
        if (!resolvePlace(object.place, marks, error)) {
            return false;
        }
        xml << "  <Object";
        if (!object.name.empty()) {
            xml << " name=\"" << escaped(object.name) << "\"";
        }
        xml << ">\n";
        writeLocations(xml, object.place);
        writeProperties(xml, object.properties, "    ");
        xml << "  </Object>\n";
    }
    for (Place& room : header.rooms) {
        if (!resolvePlace(room, marks, error)) {
            return false;
        }
        xml << "  <Room>\n";
        writeLocations(xml, room);
        xml << "  </Room>\n";
    }
    if (!header.levelProperties.empty()) {
        writeProperties(xml, header.levelProperties, "  ");
    }
    for (const RegionEntry& region : header.regions) {
        // The corners need no escaping, as isCell lets through only two numbers and a comma.
        xml << "  <Region tlCell=\"" << region.topLeft << "\" brCell=\"" << region.bottomRight << "\">\n";
        writeProperties(xml, region.properties, "    ");
        xml << "  </Region>\n";
    }
    xml << "</Objects>\n";
    level.metafile = xml.str();
    return true;
}

// Nothing is written until the whole map has been built, so a mistake in the map leaves earlier
// output files as they were.
bool writeLevel(const std::string& mapPath, const std::string& stem, std::string& error) {
    std::ifstream in(mapPath, std::ios::binary);
    if (!in) {
        error = mapPath + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Level level;
    if (!buildLevel(text.str(), level, error)) {
        error = mapPath + ": " + error;
        return false;
    }
    if (!ContentTools::writePng(stem + ".png", level.image)) {
        error = stem + ".png: cannot be written";
        return false;
    }
    std::ofstream xml(stem + ".xml", std::ios::binary);
    xml << level.metafile;
    // Flushing before the test brings out errors of buffered writes; a failed open is caught here
    // too, since the stream stays in its failed state.
    if (!xml.flush()) {
        error = stem + ".xml: cannot be written";
        return false;
    }
    return true;
}

}  // namespace LevelGen
