#pragma once

#include "ContentTools/PngFile.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "TestSupport/TempDir.h"

#include <string>

namespace VorlaneTest {

// Writes the picture as "<name>.png" into the folder and loads it through the texture
// cache (a GL context must be current); empty when it does not load.
Vorlane::SharedPtr<Vorlane::Texture> makeTestTexture(const TestSupport::TempDir& dir, const std::string& name,
                                                     const ContentTools::RgbaImage& image);

// A picture of one colour.
ContentTools::RgbaImage filledImage(unsigned int width, unsigned int height, unsigned char r, unsigned char g,
                                    unsigned char b, unsigned char a);

}  // namespace VorlaneTest
