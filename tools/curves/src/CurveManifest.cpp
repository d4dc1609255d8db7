/*
 * Reads a manifest line by line: strips the comment and blanks, takes a line starting with a slash
 * as a curve path and anything else as a key with a number, and stops at the first line that is
 * neither.
 */
#include "CurveTools/CurveManifest.h"

#include <cstdlib>
#include <sstream>

namespace CurveTools {

namespace {

// The carriage return counts as a blank, so text with Windows line ends parses too.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r";
    size_t start = text.find_first_not_of(blanks);
    if (start == std::string::npos) {
        return std::string();
    }
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

bool readNumber(const std::string& text, uint32_t& number) {
    // Nine digits at most, so the largest value, 999999999, fits 32 bits. A sign is refused as a
    // non-digit.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) {
        return false;
    }
    number = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    return true;
}

}  // namespace

bool CurveManifest::parse(const std::string& text, CurveManifest& manifest, std::string& error) {
    // The reset drops curves left from an earlier parse and restores the defaults for a version or
    // flags line that is absent.
    manifest = CurveManifest();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        std::string where = "line " + std::to_string(number) + ": ";
        if (line[0] == '/') {
            manifest.curveNames.push_back(line);
            continue;
        }
        size_t space = line.find_first_of(" \t");
        std::string key = line.substr(0, space);
        // A bare key gives an empty value, which readNumber refuses.
        std::string value = space == std::string::npos ? std::string() : trimmed(line.substr(space));
        uint32_t* field = key == "version" ? &manifest.version : key == "flags" ? &manifest.flags : nullptr;
        if (!field) {
            error = where + "expected 'version', 'flags' or a curve path starting with '/'";
            return false;
        }
        if (!readNumber(value, *field)) {
            error = where + "'" + key + "' needs a whole number";
            return false;
        }
    }
    if (manifest.curveNames.empty()) {
        error = "the manifest names no curves";
        return false;
    }
    return true;
}

}  // namespace CurveTools
