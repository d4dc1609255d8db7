// Collects every content name the game can ask for (file paths, text keys and sound groups
// named in the game's and engine's sources, the files that content files name, and the
// names the shipped database's rows hold) and reports each that the staged content folder
// does not hold, with where it was asked.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ContentCheck {

enum class Kind { FILE, TEXT, SOUND, MUSIC };

struct Request {
    Kind kind;
    std::string name;
    std::string where;  // "path:line", a content file, or the database query
};

// How the names built at run time expand, and what the database rows name. One rule a line
// of the names table:
//   <kind> <literal or expression as the code writes it> => <pattern with {} or {02}> <values>
// (a text rule's literal is expanded wherever the code adds to it, in a text call or not)
//   query <kind> <SQL whose first column is the name>
//   call <kind> <function> <argument number>
//   ignore <name>
// where kind is file, text, sound or music, and values are numbers, ranges "a-b" or words.
struct Expansion {
    std::string pattern;
    std::vector<int> values;
    std::vector<std::string> words;
};

// A function whose argument (counted from 1) is a text key or a sound group.
struct Call {
    Kind kind;
    std::string function;
    int argument = 0;
};

// The expansions of one literal or expression; a key may have several.
typedef std::map<std::string, std::vector<Expansion>> Rules;

struct NamesTable {
    std::vector<Call> calls;
    Rules files, texts, sounds, music;
    std::vector<std::pair<Kind, std::string>> queries;
    std::set<std::string> ignored;
};

// Problems in the table itself go to `errors`, each with its line.
NamesTable readNamesTable(const std::string& text, std::vector<std::string>& errors);

std::vector<std::string> expand(const Expansion& expansion);

// What one source file asks for. `path` names it in the report. A name built at run time
// that the table does not expand is reported in `errors`.
void collectFromSource(const std::string& path, const std::string& code, const NamesTable& table,
                       const std::map<std::string, std::vector<int>>& constants, std::vector<Request>& requests,
                       std::vector<std::string>& errors);

// Integer constants a source file defines ("kName = 12;", "NAME = 3," in an enum, "#define NAME 4").
void collectConstants(const std::string& code, std::map<std::string, std::vector<int>>& constants);

// The names inside a content file: any attribute value that is a path below the content
// folder, the text keys of a layout's "text" attributes and its widgets' faces below its
// texture folder, and a sprite's frames in its atlas.
void collectFromContentFile(const std::string& contentFolder, const std::string& relativePath,
                            const std::string& text, std::vector<Request>& requests);

// The sound groups (or the music groups) that the staged sound list holds; its files are
// checked as the list's own names.
std::set<int> readSoundGroups(const std::string& contentFolder, bool music);

// The first column of the staged text table.
std::set<std::string> readTextKeys(const std::string& contentFolder);

// The names the database rows hold, by the table's queries. Failed queries go to `errors`.
void collectFromDatabase(const std::string& databasePath, const NamesTable& table, std::vector<Request>& requests,
                         std::vector<std::string>& errors);

// Every source below the roots (".cpp", ".h") and every content file; then the check.
struct Report {
    size_t checked = 0;
    std::vector<std::string> missing;  // "<kind> <name> (asked at <where>)"
    std::vector<std::string> errors;
};

Report run(const std::vector<std::string>& sourceRoots, const std::string& contentFolder,
           const std::string& databasePath, const NamesTable& table);

}  // namespace ContentCheck
