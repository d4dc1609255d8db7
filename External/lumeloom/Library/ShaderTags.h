#pragma once

#include <string>

namespace Lumeloom {

// Tag names and tag values share one process-wide map, compared without regard to ASCII
// case; a new string gets the number of entries at that moment (0, 1, 2, ...).
int GetShaderTagID(const std::string& name);
// "<unknown tag>" for an id no string has.
std::string GetShaderTagName(int id);
// Shader runtime shutdown.
void ClearShaderTags();

}  // namespace Lumeloom
