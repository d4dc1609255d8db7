#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CurveTools {

// The text source of one curve collection: the collection's format and the curves it holds,
// named by the paths of their XML files in the content folder.
//
//     # comment
//     version 2
//     flags 0
//     /Curves/ease_in_out.xml
struct CurveManifest {
    uint32_t version = 2;
    uint32_t flags = 0;
    std::vector<std::string> curveNames;

    // False, with the line and the reason in `error`, for text that is not a manifest.
    static bool parse(const std::string& text, CurveManifest& manifest, std::string& error);
};

}  // namespace CurveTools
