/*
 * Turns tag strings into small integers, so that other code can compare tags as numbers. One map,
 * built on first use, serves both directions: an ordered search by string and a linear scan by id.
 */
#include "External/lumeloom/Library/ShaderTags.h"

#include <algorithm>
#include <map>

namespace Lumeloom {

namespace {

// Bytes outside A to Z come back unchanged, so non-ASCII letters still differ by case.
unsigned char ToLowerAscii(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return ToLowerAscii(x) < ToLowerAscii(y);
        });
    }
};

typedef std::map<std::string, int, CaseInsensitiveLess> TagMap;

TagMap& Tags() {
    static TagMap tags;
    return tags;
}

}  // namespace

int GetShaderTagID(const std::string& name) {
    TagMap& tags = Tags();
    TagMap::const_iterator found = tags.find(name);
    if (found != tags.end()) {
        return found->second;
    }
    // The size works as the next free id because entries are not erased one by one; after a clear,
    // numbering restarts at 0 and ids kept from before no longer match.
    int id = static_cast<int>(tags.size());
    tags.insert(std::make_pair(name, id));
    return id;
}

std::string GetShaderTagName(int id) {
    for (const auto& entry : Tags()) {
        if (entry.second == id) {
            return entry.first;
        }
    }
    return "<unknown tag>";
}

void ClearShaderTags() { Tags().clear(); }

}  // namespace Lumeloom
