#pragma once

#include <string>

// Local identifiers of what the built-in resources file holds, as the resource table names them.
enum BuiltinResourceIdentifier {
    kBuiltinGUITextureShaderID = 9002,
    kBuiltinFontMaterialID = 10100,
    kBuiltinFontShaderID = 10101,
    kBuiltinFontID = 10102,
    kBuiltinFontTextureID = 10103,
};

// The built-in font's pixel size and the characters it holds (printable Latin-1).
const int kBuiltinFontPixelSize = 16;

// Writes the file at `path`: a rect font rendered from the TrueType face into an Alpha 8
// texture with its glyph records and pair kerning, the font's material on "Font.shader",
// and "Internal-GUITexture.shader". Needs the object model started and a graphics device
// (the null one serves) for the shaders. False with the reason in `error`.
bool WriteBuiltinResources(const std::string& trueTypePath, const std::string& path, std::string& error);
