#pragma once

#include "ContentTools/PngFile.h"

#include <string>

// Text maps of levels. A map is a header of directives, a line "map", then one text row per
// row of material cells:
//
//   # a comment (header only: in the rows '#' is dirt)
//   level <Key> <Value...>                      a level property
//   object <place> <name|-> <type|-> <file|-> [Key=Value | Key="two words"]...
//   room <place>
//   region <col,row> <col,row> [Key=Value]...
//   map
//
// A place is a mark (an upper-case letter or a digit standing once in the rows; its cell is
// empty), a cell "col,row", an absolute point "at:x,y", or several of these joined by ';',
// written as location children in that order. A file without a '/' names "/Objects/<file>.hs".
// Row characters: '.' or ' ' empty, '#' dirt, 'r' rock, 'h' rock highlight, 's' rock shadow,
// 'a' algae, 'c' coal, '@' room marker, 'x' contaminated water, 'w' water, 'l' ooze,
// 'v' steam, 'm' mud (the last five spawn fluid). Short rows are padded with empty cells.
namespace LevelGen {

struct Level {
    ContentTools::RgbaImage image;
    std::string metafile;
};

// False with the reason, naming the line, in error.
bool buildLevel(const std::string& text, Level& level, std::string& error);

// Reads the map and writes <stem>.png and <stem>.xml.
bool writeLevel(const std::string& mapPath, const std::string& stem, std::string& error);

// The row character of a material index (0 to 12).
char materialChar(int material);

}  // namespace LevelGen
