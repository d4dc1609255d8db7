#pragma once

#include "GLTest.h"

#include "ContentTools/PngFile.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "TestSupport/TempDir.h"

#include <string>

namespace VorlaneTest {

// A headless context, a fresh file manager and texture cache, and textures made from
// pictures written on the spot.
class BatchFixture : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A texture of the picture, loaded through the texture cache.
    Vorlane::SharedPtr<Vorlane::Texture> makeTexture(const std::string& name, const ContentTools::RgbaImage& image);
    // A texture of one colour.
    Vorlane::SharedPtr<Vorlane::Texture> makeTexture(const std::string& name, unsigned int size = 4);

    TestSupport::TempDir dir;
};

}  // namespace VorlaneTest
