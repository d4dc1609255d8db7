#pragma once

#include "GameSettings.h"
#include "World.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/Color.h"
#include "Math/Vector2.h"
#include "Platform/OESExtensions.h"
#include "Utilities/PlatformManager.h"

#include "ContentTools/PngFile.h"
#include "LevelGen/LevelMap.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace DrawingTest {

// 20 x 11 cells of 0.8: a rock box with dirt in its lower half and a pool on it.
inline const char* const kPoolLevel =
    "map\n"
    "rrrrrrrrrrrrrrrrrrrr\n"
    "r..................r\n"
    "r..................r\n"
    "r...wwwwwwwwww.....r\n"
    "r...wwwwwwwwww.....r\n"
    "r...wwwwwwwwww.....r\n"
    "r##################r\n"
    "r##################r\n"
    "r##################r\n"
    "r##################r\n"
    "rrrrrrrrrrrrrrrrrrrr\n";

// The screen of the drawing tests: 8 pixels per world unit over a view 16 x 9 units.
const int kWidth = 128;
const int kHeight = 72;
const Vorlane::Vector2 kCameraSize(16.0f, 9.0f);

inline void setQuality(int quality);

// A real headless GLES 1.1 context for the whole program, the screen resolution of its
// pbuffer, a chosen GPU quality and the state cache and GL in step at the start of a test.
class DrawingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        glActiveTexture(GL_TEXTURE1);
        glClientActiveTexture(GL_TEXTURE1);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        Vorlane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(kWidth, kHeight));
        delete Vorlane::FileManager::getInstancePtr();
        Vorlane::FileManager::getInstancePtr()->addBasePath(mDir.path(), 1);
        mTargetFramerate = Cascadoria::GameSettings::TargetFramerate;
        setQuality(Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override {
        Vorlane::TextureManager::getManager()->clearCache();
        Cascadoria::GameSettings::TargetFramerate = mTargetFramerate;
        setQuality(Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
    }

    // An 8 x 8 picture of one colour, loaded as a texture.
    Vorlane::SharedPtr<Vorlane::Texture> solidTexture(const Vorlane::Color& colour) {
        ContentTools::RgbaImage image(8, 8);
        for (unsigned int y = 0; y < image.height; ++y) {
            for (unsigned int x = 0; x < image.width; ++x) {
                image.set(x, y, colour.r, colour.g, colour.b, colour.a);
            }
        }
        return textureOf(image);
    }

    // "/Levels/<name>.png" and its metafile, made from a text map.
    void writeLevel(const std::string& name, const std::string& map) {
        LevelGen::Level level;
        std::string error;
        ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(level.image, png));
        mDir.write("Levels/" + name + ".png", std::string(png.begin(), png.end()));
        mDir.write("Levels/" + name + ".xml", level.metafile);
    }

    // A picture where the game looks for it, "/Textures/<name>" for example.
    void writePicture(const std::string& gamePath, const ContentTools::RgbaImage& image) {
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(image, png));
        mDir.write(gamePath.substr(1), std::string(png.begin(), png.end()));
    }

    // The level made from the map and loaded into a fresh world as the play screen loads it;
    // configure runs before the load.
    std::unique_ptr<Cascadoria::World> loadLevel(const std::string& name, const std::string& map,
                                                 const std::function<void(Cascadoria::World&)>& configure = {}) {
        writeLevel(name, map);
        std::unique_ptr<Cascadoria::World> world(new Cascadoria::World(0.8f, 213));
        if (configure) {
            configure(*world);
        }
        mLoads = 0;
        world->loadLevel("/Levels/" + name + ".png", Vorlane::makeMemberCallback(this, &DrawingFixture::_loaded));
        EXPECT_EQ(mLoads, 1);
        return world;
    }
    void _loaded(void*) { ++mLoads; }

    Vorlane::SharedPtr<Vorlane::Texture> textureOf(const ContentTools::RgbaImage& image) {
        const std::string path = mDir.file("texture" + std::to_string(mTextureCount++) + ".png");
        EXPECT_TRUE(ContentTools::writePng(path, image));
        Vorlane::SharedPtr<Vorlane::Texture2D> texture = Vorlane::Texture2D::createTexture2D(path);
        texture->loadFromFile(Vorlane::CallbackPtr(), Vorlane::FileManager::PP_TAGGED);
        EXPECT_TRUE(texture->isValid());
        return texture;
    }

private:
    TestSupport::TempDir mDir;
    int mTextureCount = 0;
    int mLoads = 0;
    int mTargetFramerate = 1;
};

inline void setQuality(int quality) {
    Vorlane::PlatformManager::getInstancePtr()->setPlatform(
        Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
        Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
        static_cast<Vorlane::PlatformManager::PlatformGPUQuality>(quality));
}

// The projection of a level camera and the play screen's model-view, over the whole pbuffer.
inline void setCameraView(const Vorlane::Vector2& centre, const Vorlane::Vector2& size) {
    Vorlane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    Vorlane::GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    Vorlane::GraphicsGL::createOrthoProjection(centre.x - size.x * 0.5f, centre.x + size.x * 0.5f,
                                               centre.y - size.y * 0.5f, centre.y + size.y * 0.5f, 0.05f, 5.0f);
    Vorlane::GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    Vorlane::GraphicsGL::translate(0.0f, 0.0f, -0.11f);
}

inline void clearScreen(const Vorlane::Color& colour) {
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    Vorlane::GraphicsGL::bindFramebuffer(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The pixel that shows a world point in the camera view of kCameraSize at the centre.
inline TestSupport::HeadlessGLContext::Pixel pixelAt(const Vorlane::Vector2& world,
                                                     const Vorlane::Vector2& centre = Vorlane::Vector2(0.0f, 0.0f)) {
    const Vorlane::Vector2 relative = world - centre;
    const int x = static_cast<int>((relative.x / kCameraSize.x + 0.5f) * kWidth);
    const int y = static_cast<int>((relative.y / kCameraSize.y + 0.5f) * kHeight);
    return TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight).pixel(x, y);
}

struct LiveNames {
    int textures = 0;
    int framebuffers = 0;
    int buffers = 0;
};

// Names GL holds objects for, among the first ones it hands out.
inline LiveNames liveNames() {
    typedef GLboolean (*IsFramebuffer)(GLuint);
    static IsFramebuffer isFramebuffer = reinterpret_cast<IsFramebuffer>(eglGetProcAddress("glIsFramebufferOES"));
    LiveNames live;
    for (GLuint name = 1; name < 2048; ++name) {
        live.textures += glIsTexture(name) ? 1 : 0;
        live.framebuffers += isFramebuffer(name) ? 1 : 0;
        live.buffers += glIsBuffer(name) ? 1 : 0;
    }
    return live;
}

inline ::testing::AssertionResult pixelNear(const TestSupport::HeadlessGLContext::Pixel& pixel,
                                            const Vorlane::Color& colour, int tolerance) {
    if (std::abs(pixel[0] - colour.r) <= tolerance && std::abs(pixel[1] - colour.g) <= tolerance &&
        std::abs(pixel[2] - colour.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << int(pixel[0]) << ", " << int(pixel[1]) << ", "
                                         << int(pixel[2]) << ") is not within " << tolerance << " of ("
                                         << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ")";
}

}  // namespace DrawingTest
