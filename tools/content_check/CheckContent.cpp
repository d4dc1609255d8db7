// Fails when the staged content folder lacks a name that the game can ask for, naming each
// with where it was asked.
// Usage: check_content <names table> <content folder> <database> <source folder>...

#include "ContentCheck.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char* argv[]) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <names table> <content folder> <database> <source folder>...\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::fprintf(stderr, "check_content: cannot read the names table %s\n", argv[1]);
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<std::string> errors;
    const ContentCheck::NamesTable table = ContentCheck::readNamesTable(text.str(), errors);
    const std::vector<std::string> roots(argv + 4, argv + argc);
    ContentCheck::Report report = ContentCheck::run(roots, argv[2], argv[3], table);
    errors.insert(errors.end(), report.errors.begin(), report.errors.end());
    for (const std::string& error : errors) {
        std::fprintf(stderr, "check_content: %s\n", error.c_str());
    }
    for (const std::string& missing : report.missing) {
        std::fprintf(stderr, "check_content: missing %s\n", missing.c_str());
    }
    std::printf("check_content: %zu names checked, %zu missing, %zu table or source errors\n", report.checked,
                report.missing.size(), errors.size());
    return report.missing.empty() && errors.empty() ? 0 : 1;
}
