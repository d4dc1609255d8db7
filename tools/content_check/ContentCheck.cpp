/*
 * Gathers the names that sources, content files and database rows ask for, then checks them
 * against what the content folder holds. readNamesTable turns the table into rules that say which
 * calls carry names and how names built at run time expand. run drives the rest: it collects
 * integer constants from the sources first, since sound groups are looked up in them, then lets
 * the collect functions append to one shared list of requests. Names that can't be worked out
 * become errors instead of requests. At the end run drops ignored and repeated requests and tests
 * each remaining one by its kind.
 */
#include "ContentCheck.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace ContentCheck {

namespace {

// The words match those parseKind reads, so a report names a kind the way the table writes it.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::FILE: return "file";
        case Kind::TEXT: return "text";
        case Kind::SOUND: return "sound";
        case Kind::MUSIC: return "music";
    }
    return "?";
}

// Leaves `kind` untouched when the word is unknown, so callers have to test the result before they
// use it.
bool parseKind(const std::string& word, Kind& kind) {
    if (word == "file") {
        kind = Kind::FILE;
    } else if (word == "text") {
        kind = Kind::TEXT;
    } else if (word == "sound") {
        kind = Kind::SOUND;
    } else if (word == "music") {
        kind = Kind::MUSIC;
    } else {
        return false;
    }
    return true;
}

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but white space has no first character to cut from, so it comes back empty
    // here.
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Runs of white space become one space, so that an expression matches the table however the
// code wraps it.
std::string squeeze(const std::string& text) {
    std::string out;
    // Trimming first means that no space can end up at either end. "a  ?\n b" becomes "a ? b".
    for (char c : trim(text)) {
        // The cast matters: std::isspace is undefined for a negative char, which a byte above 127
        // can be.
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (out.empty() || out.back() != ' ') {
                out += ' ';
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Numbers and ranges into `values`, words (which start with a letter) into `names`.
bool parseValues(std::istringstream& words, std::vector<int>& values, std::vector<std::string>& names) {
    std::string word;
    while (words >> word) {
        if (std::isalpha(static_cast<unsigned char>(word[0]))) {
            names.push_back(word);
            continue;
        }
        // The search starts at 1 so that a leading minus stays a sign: in "-3-5" the dash found is
        // the second one, giving -3 to 5.
        const size_t dash = word.find('-', 1);
        char* end = nullptr;
        const long first = std::strtol(word.c_str(), &end, 10);
        if (end == word.c_str()) {
            return false;
        }
        long last = first;
        if (dash != std::string::npos) {
            last = std::strtol(word.c_str() + dash + 1, &end, 10);
        }
        // For a range, `end` now belongs to the second number, so this refuses trailing letters in
        // either form. It also refuses a range that runs backwards or spans more than 10000, which
        // keeps a typing slip in the table from producing a huge list.
        if (*end != '\0' || last < first || last - first > 10000) {
            return false;
        }
        for (long v = first; v <= last; ++v) {
            values.push_back(static_cast<int>(v));
        }
    }
    // A pattern with braces and nothing to put in them would expand to no names at all, so an
    // empty list counts as a failure.
    return !values.empty() || !names.empty();
}

// The code with its comments blanked (line breaks kept), so that positions still give lines.
std::string blankComments(const std::string& code) {
    std::string out = code;
    size_t i = 0;
    while (i < out.size()) {
        const char c = out[i];
        if (c == '"' || c == '\'') {
            // A line break ends the skip too, so a lone quote, such as the one in 1'000, can't
            // swallow the lines below it.
            for (++i; i < out.size() && out[i] != c && out[i] != '\n'; ++i) {
                if (out[i] == '\\') {
                    ++i;
                }
            }
            ++i;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i) {
                // Characters are overwritten, not removed: the result keeps the length of the
                // input, and lineAt works on either.
                out[i] = ' ';
            }
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            const size_t end = out.find("*/", i + 2);
            // A block comment that is not closed is blanked to the end of the text.
            const size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i) {
                if (out[i] != '\n') {
                    out[i] = ' ';
                }
            }
        } else {
            ++i;
        }
    }
    return out;
}

// A string literal found in code. `value` is the text between the quotes; `begin` is the opening
// quote and `end` lies one past the closing one, so [begin, end) cuts out the literal as written.
struct Literal {
    std::string value;
    size_t begin, end;  // the quotes included
};

// Scans [begin, end) from left to right. `begin` has to lie outside a literal, or the closing
// quote would be read as an opening one.
std::vector<Literal> literalsIn(const std::string& code, size_t begin, size_t end) {
    std::vector<Literal> list;
    size_t i = begin;
    while (i < end) {
        const char c = code[i];
        // Character literals are skipped whole, otherwise '"' would open a string and turn the
        // rest of the range inside out.
        if (c == '\'') {
            for (++i; i < end && code[i] != '\''; ++i) {
                if (code[i] == '\\') {
                    ++i;
                }
            }
            ++i;
            continue;
        }
        if (c != '"') {
            ++i;
            continue;
        }
        Literal literal{"", i, i};
        for (++i; i < end && code[i] != '"' && code[i] != '\n'; ++i) {
            // The backslash is dropped and the character after it kept, so \" gives a quote
            // without ending the literal.
            if (code[i] == '\\' && i + 1 < end) {
                ++i;
            }
            literal.value += code[i];
        }
        literal.end = ++i;
        list.push_back(literal);
    }
    return list;
}

int lineAt(const std::string& code, size_t position) {
    return 1 + static_cast<int>(std::count(code.begin(), code.begin() + static_cast<long>(position), '\n'));
}

// The end of the bracketed argument list that opens at `open`, or npos.
size_t closingBracket(const std::string& code, size_t open) {
    // `open` has to be the position of the "(" itself, which brings the depth to 1. For "f(g(1),
    // 2)" the inner ")" lowers it from 2 to 1 and the last one to 0, which ends the search.
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        const char c = code[i];
        // Brackets inside quotes don't count, so an argument such as ")" can't end the list early.
        if (c == '"' || c == '\'') {
            for (++i; i < code.size() && code[i] != c; ++i) {
                if (code[i] == '\\') {
                    ++i;
                }
            }
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

// The bounds of argument `index` (from 1) of the call whose list spans (open, close); false
// when the call has fewer.
bool argumentBounds(const std::string& code, size_t open, size_t close, int index, size_t& begin, size_t& end) {
    // Commas split arguments at depth 0 alone. In "f(a, g(b, c), d)" argument 2 is " g(b, c)" and
    // argument 3 is " d". The bounds keep the white space around an argument, so callers trim or
    // squeeze it where that matters.
    int depth = 0;
    int current = 1;
    begin = open + 1;
    for (size_t i = open + 1; i <= close; ++i) {
        const char c = code[i];
        if (c == '"' || c == '\'') {
            for (++i; i < close && code[i] != c; ++i) {
                if (code[i] == '\\') {
                    ++i;
                }
            }
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if ((c == ')' || c == ']' || c == '}') && i < close) {
            --depth;
        } else if ((c == ',' && depth == 0) || i == close) {
            if (current == index) {
                end = i;
                return true;
            }
            ++current;
            begin = i + 1;
        }
    }
    return false;
}

// Matches a whole literal that starts with a slash and ends in a known extension. "%" is allowed
// so that a format such as "/a%d.png" is recognised as a file name, and can then be reported when
// no rule covers it.
const std::regex& fileName() {
    static const std::regex pattern(
        "/[A-Za-z0-9_./%-]*\\.(png|jpg|xml|sprite|imagelist|ps|hs|txt|bin|fnt|wav|ogg|skeleton|db|curve)");
    return pattern;
}

// A key needs two characters or more and has to end in a capital or a digit. "TITLE_1" matches
// while "TITLE_" doesn't, as a trailing underscore marks a piece that code adds to.
const std::regex& textKey() {
    static const std::regex pattern("[A-Z][A-Z0-9_]*[A-Z0-9]");
    return pattern;
}

// Tells a prefix from a whole name: in `"TITLE_" + n` the first character after the literal, white
// space aside, is a plus. `end` bounds the look ahead, so a plus outside the argument isn't seen.
bool followedByPlus(const std::string& code, size_t position, size_t end) {
    while (position < end && std::isspace(static_cast<unsigned char>(code[position]))) {
        ++position;
    }
    return position < end && code[position] == '+';
}

// A key of the table can hold several expansions; the names of all of them are requested, with the
// place of the literal or call that led to them.
void addExpanded(const std::vector<Expansion>& expansions, Kind kind, const std::string& where,
                 std::vector<Request>& requests) {
    for (const Expansion& expansion : expansions) {
        for (const std::string& name : expand(expansion)) {
            requests.push_back({kind, name, where});
        }
    }
}

// Looks at each literal of the file, whether or not it is passed to a call the table lists.
void collectFiles(const std::string& path, const std::string& code, const NamesTable& table,
                  std::vector<Request>& requests, std::vector<std::string>& errors) {
    for (const Literal& literal : literalsIn(code, 0, code.size())) {
        const std::string where = path + ":" + std::to_string(lineAt(code, literal.begin));
        const auto text = table.texts.find(literal.value);
        // Catches a key prefix that is joined outside a text call, for instance into a local
        // string first. Inside a text call collectTextKeys requests the same names again, and run
        // drops the repeats.
        if (text != table.texts.end() && followedByPlus(code, literal.end, code.size())) {
            addExpanded(text->second, Kind::TEXT, where, requests);
        }
        const auto rule = table.files.find(literal.value);
        // The rule goes before the pattern, so that a format with a "%" that the table covers is
        // expanded and not reported.
        if (rule != table.files.end()) {
            addExpanded(rule->second, Kind::FILE, where, requests);
        } else if (std::regex_match(literal.value, fileName())) {
            // A "%" stands for a part that is known at run time alone, so there is no single file
            // to look for.
            if (literal.value.find('%') != std::string::npos) {
                errors.push_back(where + ": file name \"" + literal.value + "\" is built at run time; the names table "
                                 "gives no range for it");
            } else {
                requests.push_back({Kind::FILE, literal.value, where});
            }
        }
    }
}

// The calls of the table's functions of one kind: for each, the bounds of the argument it
// names. One pattern matches every function of the kind; it is made once per table.
template <typename Visit>
void forEachCall(const std::string& code, const NamesTable& table, Kind kind, Visit visit) {
    // Maps each function to the number of its argument. It is keyed by name, so for two table
    // lines with the same kind and function the later one holds.
    std::map<std::string, int> arguments;
    std::string alternatives;
    for (const Call& call : table.calls) {
        if (call.kind == kind) {
            arguments[call.function] = call.argument;
            // The names go into the pattern unescaped. That works because readNamesTable admits
            // identifiers alone, which hold no character with a meaning in a regular expression.
            alternatives += (alternatives.empty() ? "" : "|") + call.function;
        }
    }
    if (alternatives.empty()) {
        return;
    }
    // The joined names are the key, so the pattern is compiled once for each distinct set of
    // functions and not again for each source file.
    static std::map<std::string, std::regex> patterns;
    auto pattern = patterns.find(alternatives);
    if (pattern == patterns.end()) {
        pattern = patterns.emplace(alternatives, std::regex("\\b(" + alternatives + ")\\s*\\(")).first;
    }
    for (std::sregex_iterator it(code.begin(), code.end(), pattern->second), end; it != end; ++it) {
        // The match ends with the bracket, so its last character is where the argument list opens.
        const size_t open = static_cast<size_t>(it->position() + it->length() - 1);
        const size_t close = closingBracket(code, open);
        size_t begin, stop;
        // A call whose list isn't closed, or that has fewer arguments than the table's number, is
        // passed over. Declarations match the pattern as well, so `visit` has to cope with an
        // argument such as "const char* key".
        if (close != std::string::npos && argumentBounds(code, open, close, arguments[(*it)[1].str()], begin, stop)) {
            visit(open, begin, stop);
        }
    }
}

// A file argument that names a file without a folder: the file manager reads it from the
// content folder itself. Only a literal that is the whole argument counts; a piece that code
// adds to is a suffix or a prefix of a name made elsewhere.
void collectBareFileArguments(const std::string& path, const std::string& code, const NamesTable& table,
                              std::vector<Request>& requests) {
    // The first character can't be a slash, so this pattern and the one in fileName have no name
    // in common.
    static const std::regex bareName("[A-Za-z0-9_][A-Za-z0-9_.-]*\\.(png|jpg|xml|sprite|imagelist|ps|hs|txt|"
                                     "bin|fnt|wav|ogg|skeleton|db|curve)");
    forEachCall(code, table, Kind::FILE, [&](size_t, size_t begin, size_t end) {
        const std::vector<Literal> literals = literalsIn(code, begin, end);
        // Comparing the trimmed argument with the literal as written proves that nothing else
        // stands beside it: `"a.png"` passes, `"a.png" + x` and `f("a.png")` don't.
        if (literals.size() != 1 || trim(code.substr(begin, end - begin)) !=
                                        code.substr(literals[0].begin, literals[0].end - literals[0].begin)) {
            return;
        }
        if (std::regex_match(literals[0].value, bareName)) {
            // The slash puts the name in the form that run expects when it appends it to the
            // content folder.
            requests.push_back({Kind::FILE, "/" + literals[0].value,
                                path + ":" + std::to_string(lineAt(code, literals[0].begin))});
        }
    });
}

// Declared ahead because namesPassed calls it and its definition comes further down.
std::vector<std::string> choices(const std::string& argument);

// The literals that the file gives a name in its initialisations and assignments
// ("const char* const kTitle = "KEY";", "key = b ? "A" : "B";", "kKeys[] = {"A", "B"};"):
// a text call that takes the name asks for them.
std::vector<Literal> valuesGivenTo(const std::string& code, const std::string& name) {
    std::vector<Literal> values;
    // The leading group refuses longer identifiers, members and qualified names, so looking for
    // "key" doesn't find "myKey", "a.key" or "p->key". The last part keeps "==" out. `name` comes
    // from namesPassed and holds word characters alone, so it needs no escaping.
    const std::regex given("(^|[^A-Za-z0-9_.>:])" + name + "\\s*(\\[[^\\]]*\\])?\\s*=(?!=)");
    for (std::sregex_iterator it(code.begin(), code.end(), given), stop; it != stop; ++it) {
        const size_t begin = static_cast<size_t>(it->position() + it->length());
        // Finds where the value ends: at a ";" or "," outside brackets. In `kKeys[] = {"A", "B"};`
        // the brace raises the depth to 1, so the comma inside doesn't end the value and both
        // literals are taken.
        size_t end = begin;
        int depth = 0;
        for (; end < code.size(); ++end) {
            const char c = code[end];
            if (c == '"' || c == '\'') {
                for (++end; end < code.size() && code[end] != c; ++end) {
                    if (code[end] == '\\') {
                        ++end;
                    }
                }
            } else if (c == '(' || c == '{' || c == '[') {
                ++depth;
            } else if (c == ')' || c == '}' || c == ']') {
                // A closing bracket with no partner belongs to something around the value, as in a
                // default argument `(const char* key = "A")`, and ends it.
                if (--depth < 0) {
                    break;
                }
            } else if ((c == ';' || c == ',') && depth == 0) {
                break;
            }
        }
        for (const Literal& literal : literalsIn(code, begin, end)) {
            // A literal that code adds to is a prefix, not a whole key.
            if (!followedByPlus(code, literal.end, end)) {
                values.push_back(literal);
            }
        }
    }
    return values;
}

// The variable or constant that a whole argument names ("kTitle", "keys[i]", "b ? kA : kB"
// gives each), without qualification; empty for anything else.
std::vector<std::string> namesPassed(const std::string& argument) {
    // Captures the last identifier of a qualified name and allows one index after it:
    // "ns::kKeys[i]" gives "kKeys". Calls, literals and sums don't match, so they give no name.
    static const std::regex named("\\s*(?:[A-Za-z_][A-Za-z0-9_]*::)*([A-Za-z_][A-Za-z0-9_]*)\\s*(\\[[^\\]]*\\])?\\s*");
    std::vector<std::string> names;
    for (const std::string& choice : choices(argument)) {
        std::smatch match;
        if (std::regex_match(choice, match, named)) {
            names.push_back(match[1].str());
        }
    }
    return names;
}

// Handles both forms of a key argument: names, which are traced back to the literals given to them
// in the same file, and literals written in the call itself.
void collectTextKeys(const std::string& path, const std::string& code, const NamesTable& table,
                     std::vector<Request>& requests, std::vector<std::string>& errors) {
    forEachCall(code, table, Kind::TEXT, [&](size_t, size_t begin, size_t end) {
        for (const std::string& name : namesPassed(code.substr(begin, end - begin))) {
            for (const Literal& literal : valuesGivenTo(code, name)) {
                if (std::regex_match(literal.value, textKey())) {
                    // The place reported is the line that holds the literal, not the call, since
                    // that is where the key would be corrected.
                    requests.push_back({Kind::TEXT, literal.value, path + ":" + std::to_string(lineAt(code, literal.begin))});
                }
            }
        }
        for (const Literal& literal : literalsIn(code, begin, end)) {
            const std::string where = path + ":" + std::to_string(lineAt(code, literal.begin));
            // The key's tail is joined at run time, so the table has to list the possible endings;
            // a prefix without a rule is an error, as its keys would otherwise go unchecked.
            if (followedByPlus(code, literal.end, end)) {
                const auto rule = table.texts.find(literal.value);
                if (rule != table.texts.end()) {
                    addExpanded(rule->second, Kind::TEXT, where, requests);
                } else {
                    errors.push_back(where + ": text key \"" + literal.value + "\" + ... is built at run time; the "
                                     "names table gives no range for it");
                }
            } else if (std::regex_match(literal.value, textKey())) {
                requests.push_back({Kind::TEXT, literal.value, where});
            }
        }
    });
}

// Takes digits alone, without a sign: "12" is a number and "-1" is not, so an argument of "-1"
// leads to no request. An empty text is refused explicitly because all_of is true for one.
bool isNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Accepts qualified names. It serves both the function names in the table and the arguments of
// sound calls.
bool isIdentifier(const std::string& text) {
    static const std::regex pattern("([A-Za-z_][A-Za-z0-9_]*::)*[A-Za-z_][A-Za-z0-9_]*");
    return std::regex_match(text, pattern);
}

// A name that reads as a constant: "kName", "NAME", "Name"; a variable or member ("group",
// "mGroup") names its group elsewhere, so it is not checked here.
bool isConstantName(const std::string& name) {
    // The capital after "k" is what tells "kClick" from an ordinary variable such as "key".
    return !name.empty() && (std::isupper(static_cast<unsigned char>(name[0])) ||
                             (name.size() > 1 && name[0] == 'k' && std::isupper(static_cast<unsigned char>(name[1]))));
}

// The choices of a conditional ("a ? kX : kY" gives kX and kY), or the argument itself.
std::vector<std::string> choices(const std::string& argument) {
    // What stands before the first "?" is the condition, which isn't a value the call can receive,
    // so it is dropped.
    const size_t question = argument.find('?');
    if (question == std::string::npos) {
        // Returned as it came, white space included, so a caller that compares the result with
        // table keys has to squeeze the argument first.
        return {argument};
    }
    std::vector<std::string> list;
    std::string rest = argument.substr(question + 1);
    size_t colon;
    while ((colon = rest.find(':')) != std::string::npos && rest.compare(colon, 2, "::") != 0) {
        list.push_back(squeeze(rest.substr(0, colon)));
        rest = rest.substr(colon + 1);
    }
    list.push_back(squeeze(rest));
    return list;
}

// Tries the readings of an argument in order: a rule of the table, a plain number, a constant. The
// rule comes first so that the table can give the groups for an expression or variable that the
// code alone doesn't settle.
void collectSoundGroup(Kind kind, const std::string& argument, const std::string& where, const NamesTable& table,
                       const std::map<std::string, std::vector<int>>& local,
                       const std::map<std::string, std::vector<int>>& constants, std::vector<Request>& requests,
                       std::vector<std::string>& errors) {
    const auto& rules = kind == Kind::MUSIC ? table.music : table.sounds;
    const auto rule = rules.find(argument);
    if (rule != rules.end()) {
        addExpanded(rule->second, kind, where, requests);
    } else if (isNumber(argument)) {
        requests.push_back({kind, argument, where});
    } else if (isIdentifier(argument)) {
        const size_t colon = argument.rfind(':');
        // Constants are stored without qualification, so "Audio::kClick" is looked up as "kClick".
        const std::string name = colon == std::string::npos ? argument : argument.substr(colon + 1);
        if (!isConstantName(name)) {
            return;
        }
        // A constant of the same file goes before one of that name elsewhere, because `constants`
        // merges the values of all sources and unrelated files may reuse a name.
        const auto own = local.find(name);
        const auto any = constants.find(name);
        const std::vector<int>* values =
            own != local.end() ? &own->second : any != constants.end() ? &any->second : nullptr;
        if (values) {
            // One name can have several values, and it isn't known which one reaches the call, so
            // each is requested.
            for (int value : *values) {
                requests.push_back({kind, std::to_string(value), where});
            }
        }
    } else if (argument.find('+') != std::string::npos) {
        errors.push_back(where + ": " + kindName(kind) + " group \"" + argument + "\" is built at run time; the names table gives "
                         "no range for it");
    }
}

void collectSoundGroups(const std::string& path, const std::string& code, const NamesTable& table,
                        const std::map<std::string, std::vector<int>>& constants, std::vector<Request>& requests,
                        std::vector<std::string>& errors) {
    std::map<std::string, std::vector<int>> local;
    // Gathered from this file alone, to be preferred over the merged constants.
    collectConstants(code, local);
    for (Kind kind : {Kind::SOUND, Kind::MUSIC}) {
        forEachCall(code, table, kind, [&](size_t open, size_t begin, size_t end) {
            const std::string where = path + ":" + std::to_string(lineAt(code, open));
            // The argument is squeezed because the table's keys were too; otherwise a call wrapped
            // over two lines wouldn't find its rule.
            for (const std::string& argument : choices(squeeze(code.substr(begin, end - begin)))) {
                collectSoundGroup(kind, argument, where, table, local, constants, requests, errors);
            }
        });
    }
}

// A file that can't be opened gives an empty string. For the sound list or the text keys this
// leaves the set of known names empty, so requests of that kind are reported as missing.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The names an image list holds, each with its list's base path.
std::set<std::string> imageListNames(const std::string& text) {
    std::set<std::string> names;
    static const std::regex base("textureBasePath=\"([^\"]*)\"");
    static const std::regex image("<Image\\s[^>]*name=\"([^\"]*)\"");
    std::smatch match;
    // The first base path found applies to all images in the text. With a base of "ui/" the image
    // "a.png" is held as "ui/a.png", the form collectSpriteFrames builds for its frames.
    const std::string basePath = std::regex_search(text, match, base) ? match[1].str() : "";
    for (std::sregex_iterator it(text.begin(), text.end(), image), end; it != end; ++it) {
        names.insert(basePath + (*it)[1].str());
    }
    return names;
}

void collectSpriteFrames(const std::string& contentFolder, const std::string& where, const std::string& text,
                         std::vector<Request>& requests) {
    // [\s\S] lets the body run over line breaks, and the lazy repeat stops at the nearest closing
    // tag, so two animations aren't read as one.
    static const std::regex animation("<Animation\\s([^>]*)>([\\s\\S]*?)</Animation>");
    static const std::regex atlasAttribute("atlas=\"([^\"]*)\"");
    static const std::regex baseAttribute("textureBasePath=\"([^\"]*)\"");
    static const std::regex frame("<Frame\\s[^>]*name=\"([^\"]*)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), animation), end; it != end; ++it) {
        const std::string attributes = (*it)[1].str();
        const std::string body = (*it)[2].str();
        std::smatch match;
        // The base path is copied out before the next search, which overwrites `match`.
        const std::string basePath = std::regex_search(attributes, match, baseAttribute) ? match[1].str() : "";
        const bool inAtlas = std::regex_search(attributes, match, atlasAttribute);
        const std::string atlas = inAtlas ? match[1].str() : "";
        // A missing atlas is reported as the sprite's file; its frames are not looked for.
        if (inAtlas && !std::filesystem::is_regular_file(contentFolder + atlas)) {
            continue;
        }
        // An animation without an atlas has no list to compare with; its frames are requested as
        // single files instead.
        const std::set<std::string> names = inAtlas ? imageListNames(readFile(contentFolder + atlas)) : std::set<std::string>();
        for (std::sregex_iterator f(body.begin(), body.end(), frame); f != std::sregex_iterator(); ++f) {
            const std::string name = basePath + (*f)[1].str();
            if (!inAtlas) {
                requests.push_back({Kind::FILE, "/Textures/" + name, where});
            } else if (!names.count(name)) {
                // Reported as a file of its atlas: the frame is a picture the atlas lacks.
                requests.push_back({Kind::FILE, atlas + "#" + name, where});
            }
        }
    }
}

// Compares the end of the path exactly, so case counts: ".XML" isn't ".xml".
bool hasExtension(const std::string& path, std::initializer_list<const char*> extensions) {
    for (const char* extension : extensions) {
        const std::string e = extension;
        if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Reads the table line by line. A bad line is noted with its number and skipped, so that one run
// shows all of them and the good lines still take effect.
NamesTable readNamesTable(const std::string& text, std::vector<std::string>& errors) {
    NamesTable table;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // "#" starts a comment. Without one, find gives npos and substr keeps the whole line.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const std::string where = "names table line " + std::to_string(number);
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "ignore") {
            std::string name;
            words >> name;
            // The name is compared with requests of every kind, since the line gives none.
            table.ignored.insert(name);
            continue;
        }
        Kind kind;
        if (first == "call") {
            Call call;
            std::string kindWord;
            words >> kindWord >> call.function >> call.argument;
            // Arguments count from 1, as in argumentBounds. The identifier test also protects the
            // pattern that forEachCall builds from these names.
            if (!parseKind(kindWord, call.kind) || !isIdentifier(call.function) || call.argument < 1) {
                errors.push_back(where + ": expected \"call <file|text|sound|music> <function> <argument number>\"");
                continue;
            }
            table.calls.push_back(call);
            continue;
        }
        if (first == "query") {
            std::string kindWord;
            words >> kindWord;
            std::string sql;
            // Takes the rest of the line and not one word, because the SQL contains spaces.
            std::getline(words, sql);
            if (!parseKind(kindWord, kind) || trim(sql).empty()) {
                errors.push_back(where + ": expected \"query <file|text|sound|music> <SQL>\"");
                continue;
            }
            table.queries.emplace_back(kind, trim(sql));
            continue;
        }
        const size_t arrow = line.find(" => ");
        if (!parseKind(first, kind) || arrow == std::string::npos) {
            errors.push_back(where + ": expected \"<file|text|sound|music> <name> => <pattern> <values>\"");
            continue;
        }
        // The line is trimmed, so the kind word sits at position 0 and the key is what lies
        // between it and the arrow. Keys may contain spaces, which is why they are squeezed like
        // the arguments they are compared with.
        const std::string key = squeeze(line.substr(first.size(), arrow - first.size()));
        // Skips the four characters of " => ".
        std::istringstream rest(line.substr(arrow + 4));
        Expansion expansion;
        rest >> expansion.pattern;
        const bool braces = expansion.pattern.find('{') != std::string::npos;
        std::string extra;
        // Values and braces go together: braces without values would expand to nothing, and values
        // without braces would have no place to go.
        if (expansion.pattern.empty() || (braces && !parseValues(rest, expansion.values, expansion.words)) || (!braces && rest >> extra)) {
            errors.push_back(where + ": a pattern with {} needs values or ranges, one without takes none");
            continue;
        }
        auto& rules = kind == Kind::FILE    ? table.files
                      : kind == Kind::TEXT  ? table.texts
                      : kind == Kind::MUSIC ? table.music
                                            : table.sounds;
        // Lines with the same key add up. "file /a%d.png => /a{2}.png 1-3" stores the key
        // "/a%d.png" with the values 1, 2 and 3, which expand to /a01.png, /a02.png and /a03.png.
        rules[key].push_back(expansion);
    }
    return table;
}

std::vector<std::string> expand(const Expansion& expansion) {
    std::vector<std::string> names;
    const size_t open = expansion.pattern.find('{');
    const size_t close = expansion.pattern.find('}', open);
    // A pattern without braces stands for one fixed name.
    if (open == std::string::npos || close == std::string::npos) {
        names.push_back(expansion.pattern);
        return names;
    }
    // The number in the braces is the least count of digits; "{}" gives 0, which means no padding.
    const int width = std::atoi(expansion.pattern.substr(open + 1, close - open - 1).c_str());
    for (int value : expansion.values) {
        std::string digits = std::to_string(value);
        // With "{3}" the value 7 becomes "007", while 1234 is already longer and stays as it is.
        if (static_cast<int>(digits.size()) < width) {
            digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
        }
        names.push_back(expansion.pattern.substr(0, open) + digits + expansion.pattern.substr(close + 1));
    }
    // Words are put in as they stand; the width applies to numbers alone.
    for (const std::string& word : expansion.words) {
        names.push_back(expansion.pattern.substr(0, open) + word + expansion.pattern.substr(close + 1));
    }
    return names;
}

void collectConstants(const std::string& code, std::map<std::string, std::vector<int>>& constants) {
    // The number has to be followed by ";", "," or "}", so enumerators and plain constants count
    // while `n = 3 + x` doesn't, as 3 isn't its value.
    static const std::regex assignment("\\b([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(-?[0-9]+)\\s*[;,}]");
    static const std::regex define("#define\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+(-?[0-9]+)\\s");
    for (const std::regex* pattern : {&assignment, &define}) {
        for (std::sregex_iterator it(code.begin(), code.end(), *pattern), end; it != end; ++it) {
            std::vector<int>& values = constants[(*it)[1].str()];
            const int value = std::atoi((*it)[2].str().c_str());
            // Keeps each value once but all distinct ones, so a name set to 3 in one place and 5
            // in another holds both.
            if (std::find(values.begin(), values.end(), value) == values.end()) {
                values.push_back(value);
            }
        }
    }
}

void collectFromSource(const std::string& path, const std::string& code, const NamesTable& table,
                       const std::map<std::string, std::vector<int>>& constants, std::vector<Request>& requests,
                       std::vector<std::string>& errors) {
    // Comments go first, so that a name mentioned in one isn't taken for a request. The line
    // breaks stay, so the places reported fit the real file.
    const std::string blank = blankComments(code);
    collectFiles(path, blank, table, requests, errors);
    collectBareFileArguments(path, blank, table, requests);
    collectTextKeys(path, blank, table, requests, errors);
    collectSoundGroups(path, blank, table, constants, requests, errors);
}

void collectFromContentFile(const std::string& contentFolder, const std::string& relativePath,
                            const std::string& text, std::vector<Request>& requests) {
    // Takes any attribute whose whole value is a path with a leading slash and an extension,
    // whatever the attribute is called.
    static const std::regex path("=\"(/[A-Za-z0-9_./-]*\\.[A-Za-z0-9]+)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), path), end; it != end; ++it) {
        requests.push_back({Kind::FILE, (*it)[1].str(), relativePath});
    }
    // rfind with position 0 can match at the start alone, so this is a prefix test.
    if (relativePath.rfind("/Data/SN_", 0) == 0) {
        // The white space in front keeps out attributes whose names merely end in "text".
        static const std::regex key("\\stext=\"([A-Z][A-Z0-9_]*[A-Z0-9])\"");
        for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it) {
            requests.push_back({Kind::TEXT, (*it)[1].str(), relativePath});
        }
        // A widget's faces are named below the layout's texture folder.
        static const std::regex folder("texturePath=\"(/[^\"]*)\"");
        // The name may not start with a slash: such a value is a full path, which the first
        // pattern deals with.
        static const std::regex face("\\stex[A-Za-z]*Name=\"([^\"/][^\"]*)\"");
        std::smatch match;
        if (std::regex_search(text, match, folder)) {
            const std::string base = match[1].str();
            for (std::sregex_iterator it(text.begin(), text.end(), face), end; it != end; ++it) {
                // Joined without a separator, so the slash between folder and name has to be in
                // the layout's own value.
                requests.push_back({Kind::FILE, base + (*it)[1].str(), relativePath});
            }
        }
    }
    if (hasExtension(relativePath, {".sprite"})) {
        collectSpriteFrames(contentFolder, relativePath, text, requests);
    }
}

std::set<int> readSoundGroups(const std::string& contentFolder, bool music) {
    std::set<int> groups;
    const std::string text = readFile(contentFolder + "/Audio/sounds.xml");
    // With no <Music> tag both bounds become the text's size, so the range is empty and all groups
    // count as sounds. With an opening tag alone the range runs to the end.
    const size_t musicBegin = std::min(text.find("<Music>"), text.size());
    const size_t musicEnd = std::min(text.find("</Music>", musicBegin), text.size());
    static const std::regex group("<Group\\s[^>]*id=\"(-?[0-9]+)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), group), end; it != end; ++it) {
        const size_t at = static_cast<size_t>(it->position());
        // Keeps the groups on the side asked for. With the tags at 100 and 300, a group at 150 is
        // kept for music and one at 350 for sounds.
        if ((at > musicBegin && at < musicEnd) == music) {
            groups.insert(std::atoi((*it)[1].str().c_str()));
        }
    }
    return groups;
}

std::set<std::string> readTextKeys(const std::string& contentFolder) {
    std::set<std::string> keys;
    std::istringstream lines(readFile(contentFolder + "/Script/CD.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        // The key is what stands before the first tab, or the whole line when there is none.
        // Trimming also removes the carriage return that a binary read leaves in place.
        const std::string key = trim(line.substr(0, line.find('\t')));
        if (!key.empty()) {
            keys.insert(key);
        }
    }
    return keys;
}

void collectFromDatabase(const std::string& databasePath, const NamesTable& table, std::vector<Request>& requests,
                         std::vector<std::string>& errors) {
    // Without queries the database isn't opened, so its path doesn't matter then.
    if (table.queries.empty()) {
        return;
    }
    sqlite3* database = nullptr;
    // Opened read-only, so that a wrong path fails here and doesn't create an empty database.
    if (sqlite3_open_v2(databasePath.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        errors.push_back("cannot open the database " + databasePath);
        // SQLite can hand back a handle even when opening fails, and it has to be closed all the
        // same.
        sqlite3_close(database);
        return;
    }
    for (const auto& query : table.queries) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, query.second.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            errors.push_back("database query \"" + query.second + "\": " + sqlite3_errmsg(database));
            sqlite3_finalize(statement);
            continue;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Only the first column is read. The pointer is valid until the next step or finalize,
            // so the text is copied into the request at once.
            const unsigned char* value = sqlite3_column_text(statement, 0);
            // Null and empty values name nothing and are skipped.
            if (value && *value) {
                requests.push_back({query.first, reinterpret_cast<const char*>(value), "database: " + query.second});
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
}

Report run(const std::vector<std::string>& sourceRoots, const std::string& contentFolder,
           const std::string& databasePath, const NamesTable& table) {
    namespace fs = std::filesystem;
    Report report;
    std::vector<Request> requests;
    std::vector<std::pair<std::string, std::string>> sources;
    for (const std::string& root : sourceRoots) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
            const std::string path = it->path().string();
            if (it->is_regular_file() && hasExtension(path, {".cpp", ".h"})) {
                // The text is kept because the sources are gone through twice, first for constants
                // and then for requests.
                sources.emplace_back(path, readFile(path));
            }
        }
        // An error ends the walk of this root alone; what was read before it is still checked, and
        // the other roots follow.
        if (error) {
            report.errors.push_back("cannot read the sources below " + root + ": " + error.message());
        }
    }
    // Directory order isn't specified. Sorting makes it repeatable which source is named as the
    // first to ask for something.
    std::sort(sources.begin(), sources.end());
    std::map<std::string, std::vector<int>> constants;
    // This pass has to finish before the next one starts, since a call may use a constant defined
    // in a file that sorts later.
    for (const auto& source : sources) {
        collectConstants(blankComments(source.second), constants);
    }
    for (const auto& source : sources) {
        collectFromSource(source.first, source.second, table, constants, requests, report.errors);
    }
    std::error_code error;
    for (fs::recursive_directory_iterator it(contentFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string path = it->path().string();
        if (it->is_regular_file() && hasExtension(path, {".xml", ".sprite", ".ps", ".imagelist", ".hs"})) {
            // The part cut off is the folder as it was given, so it should come without a closing
            // slash: the rest then begins with one, as the "/Data/SN_" test needs.
            collectFromContentFile(contentFolder, path.substr(contentFolder.size()), readFile(path), requests);
        }
    }
    if (error) {
        report.errors.push_back("cannot read the content folder " + contentFolder + ": " + error.message());
    }
    collectFromDatabase(databasePath, table, requests, report.errors);

    const std::set<int> groups = readSoundGroups(contentFolder, false);
    const std::set<int> musicGroups = readSoundGroups(contentFolder, true);
    const std::set<std::string> keys = readTextKeys(contentFolder);
    // Holds kind and name together, because the same text can be asked for as a sound group and as
    // a music group.
    std::set<std::pair<Kind, std::string>> seen;
    for (const Request& request : requests) {
        // Ignored names and repeats are left out of the count as well. As the first request wins,
        // a name asked for in ten places is reported once, with the first place.
        if (table.ignored.count(request.name) || !seen.insert({request.kind, request.name}).second) {
            continue;
        }
        ++report.checked;
        bool present = false;
        switch (request.kind) {
            case Kind::FILE:
                // A "#" marks a frame that collectSpriteFrames has already found to be lacking in
                // its atlas, so it counts as absent without a look at the disk.
                present = request.name.find('#') == std::string::npos && fs::is_regular_file(contentFolder + request.name);
                break;
            case Kind::TEXT: present = keys.count(request.name) > 0; break;
            // Groups are compared as numbers, so a padded name such as "007" finds group 7.
            case Kind::SOUND: present = groups.count(std::atoi(request.name.c_str())) > 0; break;
            case Kind::MUSIC: present = musicGroups.count(std::atoi(request.name.c_str())) > 0; break;
        }
        if (!present) {
            report.missing.push_back(std::string(kindName(request.kind)) + " " + request.name + " (asked at " +
                                     request.where + ")");
        }
    }
    return report;
}

}  // namespace ContentCheck
