// Renders the game's bitmap fonts from TrueType files with FreeType.
// Usage: make_bitmap_font <font list> <output folder> [text files...]
//
// One font a line, fields separated by '|': the descriptor's path below the output folder,
// the face name written into it, the TrueType files (comma separated: each character from
// the first that has it), the pixel size, the outline width
// (0 for none), the characters (see FontTool::parseCharacterSet; the item "text" adds every
// character of the text files given after the output folder) and optionally a draw scale.
// '#' starts a comment. Characters a face lacks are listed and left out.

#include "FontTool/BitmapFontMaker.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '|')) {
        out.push_back(trim(field));
    }
    return out;
}

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

// Takes the item "text" out of a character list; true when it was there.
bool takeTextItem(std::string& characters) {
    std::vector<std::string> kept;
    bool found = false;
    std::stringstream stream(characters);
    std::string item;
    while (std::getline(stream, item, ',')) {
        item = trim(item);
        if (item == "text") {
            found = true;
        } else if (!item.empty()) {
            kept.push_back(item);
        }
    }
    characters.clear();
    for (const std::string& k : kept) {
        characters += (characters.empty() ? "" : ",") + k;
    }
    return found;
}

bool makeFont(const std::vector<std::string>& field, const std::string& outputFolder,
              const std::vector<unsigned int>& textCharacters, const std::string& where) {
    FontTool::FontSpec spec;
    spec.faceName = field[1];
    std::stringstream paths(field[2]);
    std::string path;
    while (std::getline(paths, path, ',')) {
        if (!trim(path).empty()) {
            spec.trueTypePaths.push_back(trim(path));
        }
    }
    spec.pixelSize = std::atoi(field[3].c_str());
    spec.outline = std::atoi(field[4].c_str());
    if (field.size() > 6 && !field[6].empty()) {
        spec.drawScale = std::strtof(field[6].c_str(), nullptr);
    }
    std::string characters = field[5];
    if (takeTextItem(characters)) {
        spec.codePoints = textCharacters;
    }
    std::string error;
    if (!FontTool::parseCharacterSet(characters, spec.codePoints, error)) {
        std::fprintf(stderr, "%s: %s\n", where.c_str(), error.c_str());
        return false;
    }
    std::string descriptor = outputFolder + "/" + field[0];
    if (descriptor.size() < 4 || descriptor.compare(descriptor.size() - 4, 4, ".fnt") != 0) {
        std::fprintf(stderr, "%s: the descriptor's name must end in .fnt\n", where.c_str());
        return false;
    }
    if (!makeFolders(descriptor)) {
        std::fprintf(stderr, "%s: cannot make the folder of %s\n", where.c_str(), descriptor.c_str());
        return false;
    }
    FontTool::FontSummary summary;
    if (!FontTool::makeBitmapFont(spec, descriptor.substr(0, descriptor.size() - 4), summary, error)) {
        std::fprintf(stderr, "%s: %s\n", where.c_str(), error.c_str());
        return false;
    }
    std::printf("%s: %d glyphs, %d kerning pairs, %d page(s) of %d x %d, line height %d, %zu characters missing\n",
                field[0].c_str(), summary.glyphCount, summary.kerningCount, summary.pageCount, summary.pageWidth,
                summary.pageHeight, summary.lineHeight, summary.missing.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_bitmap_font <font list> <output folder> [text files...]\n");
        return 2;
    }
    std::vector<unsigned int> textCharacters;
    for (int i = 3; i < argc; ++i) {
        std::string text;
        if (!readText(argv[i], text)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        FontTool::addCharactersOfText(text, textCharacters);
    }
    FontTool::normaliseCharacterSet(textCharacters);

    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::string line;
    int lineNumber = 0;
    int failures = 0;
    while (std::getline(list, line)) {
        ++lineNumber;
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        std::string where = std::string(argv[1]) + ":" + std::to_string(lineNumber);
        std::vector<std::string> field = fields(line);
        if (field.size() < 6) {
            std::fprintf(stderr, "%s: expected at least 6 fields\n", where.c_str());
            ++failures;
            continue;
        }
        if (!makeFont(field, argv[2], textCharacters, where)) {
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
