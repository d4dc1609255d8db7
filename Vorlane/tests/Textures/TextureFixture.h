#pragma once

#include "../Graphics/GLTest.h"

#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Utilities/Callback.h"

#include "TestSupport/TempDir.h"

#include <string>
#include <vector>

namespace TextureTest {

typedef std::vector<Vorlane::Color> Pixels;

// A picture whose every pixel differs from its neighbours, opaque.
Pixels patternPixels(int width, int height);
Pixels filledPixels(int width, int height, const Vorlane::Color& color);

std::string encodePng(int width, int height, const Pixels& pixels);
// 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA; grey is taken from red.
std::string encodePng(int width, int height, const Pixels& pixels, int channels);
// Alpha is dropped; quality 100.
std::string encodeJpeg(int width, int height, const Pixels& pixels);

// Draws the whole GL texture (every texel, nearest sampling) into a render texture of the
// same size and reads it back, image row 0 first.
Pixels drawAndReadBack(const Vorlane::Texture& texture);

// Counts loaded-callback answers and keeps the paths they carried.
class LoadedCatcher {
public:
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &LoadedCatcher::onLoaded); }
    void onLoaded(void* parameters) {
        paths.push_back(static_cast<Vorlane::Texture::TextureLoadedCallbackParameters*>(parameters)->path);
    }
    std::vector<std::string> paths;
};

class DataCatcher {
public:
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &DataCatcher::onData); }
    void onData(void* parameters) {
        auto* record = static_cast<Vorlane::Texture::TextureDataCallbackParameters*>(parameters);
        textures.push_back(record->texture);
        data = record->data;
    }
    std::vector<Vorlane::Texture*> textures;
    Vorlane::Texture::buffer_type_ptr data;
};

// A headless GLES 1.1 context, a fresh file manager over the game's platform tags, a
// folder for image files, and an empty texture cache before and after each test.
class TextureFixture : public VorlaneTest::GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the file below the test's folder and returns its full path.
    std::string write(const std::string& relative, const std::string& contents) {
        return dir.write(relative, contents);
    }
    std::string writePng(const std::string& relative, int width, int height, const Pixels& pixels) {
        return write(relative, encodePng(width, height, pixels));
    }

    TestSupport::TempDir dir;
};

}  // namespace TextureTest
