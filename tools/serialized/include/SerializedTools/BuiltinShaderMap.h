#pragma once

#include <vector>

class SerializedFileWriter;

// A built-in shader by the name its text gives, at its local identifier in the built-in
// resources file.
struct BuiltinShaderName {
    int localIdentifier;
    const char* name;
};

// The 71 shaders of the built-in resources file.
const std::vector<BuiltinShaderName>& GetBuiltinShaderNames();

// Adds the shader-name map (global manager slot 4, at path id 5) naming every built-in
// shader in the built-in resources file, which becomes the writer's next external: shaders
// then find their fallbacks and scripts find built-in shaders by name. For the file the
// player reads the global managers from. Needs the object model started.
void AddBuiltinShaderMap(SerializedFileWriter& writer);
