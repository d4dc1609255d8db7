#pragma once

#include <string>

// Local identifiers of what the built-in resources file holds, as the resource table names them.
enum BuiltinResourceIdentifier {
    kBuiltinDiffuseShaderID = 7,
    kBuiltinParticleShaderID = 203,
    kBuiltinGUITextureShaderID = 9002,
    kBuiltinFontMaterialID = 10100,
    kBuiltinFontShaderID = 10101,
    kBuiltinFontID = 10102,
    kBuiltinFontTextureID = 10103,
    kBuiltinParticleTextureID = 10300,
    kBuiltinParticleMaterialID = 10301,
    kBuiltinDiffuseMaterialID = 10302,
    kBuiltinGameSkinID = 11000,
    kBuiltinAuthorizationScriptID = 11999,
    kBuiltinTerrainScriptID = 12000,
    kBuiltinGUISkinScriptID = 12001,
};

// The built-in font's pixel size and the characters it holds (printable Latin-1).
const int kBuiltinFontPixelSize = 16;

// Writes the file at `path` with every object of the built-in table at its local identifier:
// the shaders, a rect font rendered from the TrueType face into an Alpha 8 texture with its
// glyph records and pair kerning, the pictures, the font's, particle and diffuse materials,
// the primitive meshes, the game skin and the engine scripts it names. Needs the object
// model started and a graphics device (the null one serves) for the shaders. False with the
// reason in `error`.
bool WriteBuiltinResources(const std::string& trueTypePath, const std::string& path, std::string& error);
