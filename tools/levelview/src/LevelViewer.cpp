/*
 * Runs one level without a window: it sets up the engine, loads the level into a world, advances
 * it in fixed steps and turns it into pixels. The constructor configures process-wide managers and
 * makes GL calls, so a context must be current before a viewer is built. load() has to succeed
 * before step() or draw(), which use the world unchecked, while fluidCounts() also works without
 * one. The callbacks only set mLoaded and mFileFound, which load() and its file check read as soon
 * as the call that was given the callback returns. draw() leaves the picture in framebuffer 0,
 * where capture() picks it up.
 */
#include "LevelView/LevelViewer.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "GameSettings.h"
#include "World.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "SceneGraph/Camera.h"
#include "Utilities/Callback.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>
#include <string>

using Cascadoria::World;
using Vorlane::GraphicsGL;
using Vorlane::Vector2;

namespace LevelView {

namespace {

// As the play screen builds its worlds.
const float CELL_SIZE = 0.8f;
const int MAX_GRID_WIDTH = 213;
const float MODEL_VIEW_DEPTH = -0.11f;

const char* const MATERIAL_TEXTURES[] = {"/Textures/dirt.png", "/Textures/rock.png", "/Textures/rock_hilight.png",
                                         "/Textures/rock_shadow.png"};

Vorlane::SharedPtr<Vorlane::Texture> texture(const std::string& path) {
    return Vorlane::TextureManager::getManager()->getTexture(path, Vorlane::CallbackPtr(),
                                                             Vorlane::FileManager::PP_TAGGED, false);
}

// The level as the database names it ("/Levels/first_dig") or bare ("first_dig"), with or
// without the picture's or metafile's extension.
std::string bareLevelName(std::string name) {
    const std::string folder = "/Levels/";
    if (name.compare(0, folder.size(), folder) == 0) {
        name.erase(0, folder.size());
    }
    // The length test keeps a name that is only an extension from becoming empty.
    // "/Levels/first_dig.png" loses its folder, then ".png", and leaves "first_dig". Each
    // extension is tried once, in this order, so "a.xml.png" becomes "a" but "a.png.xml" becomes
    // "a.png".
    for (const std::string extension : {".png", ".xml"}) {
        if (name.size() > extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
            name.erase(name.size() - extension.size());
        }
    }
    return name;
}

// The modelview matrix is reset on every call, so the depth shift does not add up over the two
// calls a draw can make.
void setView(const Vector2& position, const Vector2& size) {
    Vorlane::Camera camera(position, size);
    camera.updateViewport();
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    GraphicsGL::translate(0.0f, 0.0f, MODEL_VIEW_DEPTH);
}

}  // namespace

LevelViewer::LevelViewer(const Options& options)
    : mOptions(options), mCameraPosition(0.0f, 0.0f), mCameraSize(1.0f, 1.0f), mLoaded(false) {
    // The order matters: the platform is set before the file manager updates its tags from it, and
    // the fluid textures load last, once the content folder is a base path.
    Vorlane::PlatformManager::getInstancePtr()->setPlatform(
        Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
        Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
        static_cast<Vorlane::PlatformManager::PlatformGPUQuality>(options.gpuQuality));
    Vorlane::FileManager::getInstancePtr()->addBasePath(options.contentFolder, 0);
    Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
    Vorlane::ScreenCoord::setScreenResolution(Vector2(static_cast<float>(options.width),
                                                      static_cast<float>(options.height)));
    GraphicsGL::setViewport(0, 0, options.width, options.height);
    Cascadoria::GameSettings::loadFluidTextures();
}

// Resetting here destroys the world while mBatch still exists; left to member order, the batch
// would go first. The destructor is defined in this file because World is only forward declared in
// the header.
LevelViewer::~LevelViewer() { mWorld.reset(); }

void LevelViewer::_levelLoaded(void*) { mLoaded = true; }

void LevelViewer::_fileChecked(void* parameters) {
    mFileFound = static_cast<Vorlane::FileManager::FileExistsCallbackParameters*>(parameters)->exists;
}

bool LevelViewer::_levelFilesExist(const std::string& name) {
    for (const char* extension : {".png", ".xml"}) {
        const std::string path = "/Levels/" + name + extension;
        // Cleared for each file, so that a found picture cannot stand in for a metafile whose
        // check reported nothing.
        mFileFound = false;
        Vorlane::FileManager::getInstancePtr()->fileExists(path, Vorlane::makeMemberCallback(this, &LevelViewer::_fileChecked),
                                                           Vorlane::PropertyList(), Vorlane::FileManager::PP_TAGGED);
        if (!mFileFound) {
            Vorlane::Logger::printf("KDR", Vorlane::Logger::ERROR, "levelview: %s is not in the content folder %s\n",
                                    path.c_str(), mOptions.contentFolder.c_str());
            return false;
        }
    }
    return true;
}

bool LevelViewer::load() {
    mLoaded = false;
    const std::string name = bareLevelName(mOptions.level);
    if (!_levelFilesExist(name)) {
        return false;
    }
    // Replaces the world of an earlier load(). The failures below leave the new world in place, so
    // success is told by the return value and not by getWorld().
    mWorld.reset(new World(CELL_SIZE, MAX_GRID_WIDTH));
    for (const char* path : MATERIAL_TEXTURES) {
        mWorld->addMaterialTexture(texture(path));
    }
    mWorld->setBGTexture(texture("/Textures/bg_tile.png"), texture("/Textures/bg_tile_bright.png"));
    mWorld->loadLevel("/Levels/" + name + ".png", Vorlane::makeMemberCallback(this, &LevelViewer::_levelLoaded));
    // The flag is read straight after loadLevel() returns, so a level that would finish later
    // counts as a failure.
    if (!mLoaded) {
        Vorlane::Logger::printf("KDR", Vorlane::Logger::ERROR, "levelview: level %s did not finish loading\n",
                                mOptions.level.c_str());
        return false;
    }
    // A level without its ground or its objects would draw as a plausible empty frame.
    if (!mWorld->levelFilesIntact()) {
        Vorlane::Logger::printf("KDR", Vorlane::Logger::ERROR, "levelview: the image or metafile of level %s did not load\n",
                                mOptions.level.c_str());
        return false;
    }

    // The whole level in view, at the screen's shape.
    const Vorlane::AABB bounds = mWorld->getBounds();
    const Vector2 extent = bounds.max - bounds.min;
    const float aspect = static_cast<float>(mOptions.width) / static_cast<float>(mOptions.height);
    mCameraPosition = (bounds.min + bounds.max) * 0.5f;
    // The axis that fills the screen first sets the scale and the other is widened to match. At
    // 640 by 360 the aspect is about 1.78: a level of 100 by 40 has a ratio of 2.5 and gets a view
    // of 100 by 56.25, and one of 40 by 40 gets about 71.1 by 40.
    mCameraSize = extent.x / extent.y > aspect ? Vector2(extent.x, extent.x / aspect)
                                               : Vector2(extent.y * aspect, extent.y);
    return true;
}

void LevelViewer::step(int frames) {
    const float frameTime = CascadoriaConstants::PhysicsUpdateRate;
    for (int frame = 0; frame < frames; ++frame) {
        mWorld->preUpdate(frameTime);
        mWorld->update(CascadoriaConstants::PhysicsUpdateRate);
        mWorld->postUpdate(frameTime);
    }
}

void LevelViewer::draw() {
    GraphicsGL::bindFramebuffer(0);
    GraphicsGL::setViewport(0, 0, mOptions.width, mOptions.height);
    // glClear obeys the colour mask, so a channel left masked by earlier drawing would keep its
    // old values.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setView(mCameraPosition, mCameraSize);

    // The play screen's order: the fluid composes offscreen first, then the level is drawn.
    Cascadoria::Fluids* fluids = mWorld->getFluids();
    if (fluids && Vorlane::PlatformManager::getInstancePtr()->getGPUQuality() >
                      Vorlane::PlatformManager::GPU_QUALITY_LOW) {
        fluids->renderOffscreenTargets(mBatch, mCameraPosition, mCameraSize);
        // The offscreen pass draws to other targets, so the framebuffer, viewport and matrices are
        // set again before the level is drawn.
        GraphicsGL::bindFramebuffer(0);
        GraphicsGL::setViewport(0, 0, mOptions.width, mOptions.height);
        setView(mCameraPosition, mCameraSize);
    }
    mBatch.start(Vorlane::SpriteBatch::OptimalLayered);
    mWorld->draw(&mBatch, mCameraPosition, mCameraSize, World::DL_All);
    mBatch.flush();
}

std::string LevelViewer::fluidCounts() const {
    using namespace CascadoriaConstants;
    // The order and labels here make up the printed line, which the tests compare word for word.
    static const struct {
        int type;
        const char* name;
    } kFluids[] = {{FT_Rodur, "water"}, {FT_Steam, "steam"}, {FT_Mud, "mud"}, {FT_Contaminated, "contaminated"},
                   {FT_Lava, "ooze"}};
    // Without a world or its fluids the line keeps its form, with 0 for each missing count.
    const Cascadoria::Fluids* fluids = mWorld ? mWorld->getFluids() : nullptr;
    std::string line;
    for (const auto& fluid : kFluids) {
        const int live = fluids ? fluids->getNumLiveParticles(fluid.type) : 0;
        line += std::string(fluid.name) + " " + std::to_string(live) + " ";
    }
    return line + "lost " + std::to_string(mWorld ? mWorld->getParticlesLeftLevel(-1) : 0);
}

ContentTools::RgbaImage LevelViewer::capture() const {
    ContentTools::RgbaImage image(static_cast<unsigned int>(mOptions.width),
                                  static_cast<unsigned int>(mOptions.height));
    std::vector<unsigned char> rows(image.pixels.size());
    // Rows must be packed without padding to match rowBytes. Under an alignment of 8, a width of
    // 641 would give rows of 2568 bytes instead of 2564.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mOptions.width, mOptions.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads the bottom row first.
    const size_t rowBytes = static_cast<size_t>(mOptions.width) * 4;
    // Turns the picture over: at a height of 360, output row 0 comes from read row 359.
    for (int y = 0; y < mOptions.height; ++y) {
        std::memcpy(&image.pixels[static_cast<size_t>(y) * rowBytes],
                    &rows[static_cast<size_t>(mOptions.height - 1 - y) * rowBytes], rowBytes);
    }
    // Blending can leave alpha below 255 in the framebuffer, which would make the saved picture
    // partly transparent.
    for (size_t i = 3; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 255;
    }
    return image;
}

}  // namespace LevelView
