#pragma once

#include "ContentTools/PngFile.h"

#include "Graphics/SpriteBatch.h"
#include "Math/Vector2.h"

#include <memory>
#include <string>

namespace Cascadoria {
class World;
}

namespace LevelView {

struct Options {
    // The staged content folder the game runs in.
    std::string contentFolder;
    // A level of "/Levels/": its bare name or the path the database gives ("/Levels/<name>").
    std::string level;
    int width = 640;
    int height = 360;
    int gpuQuality = 128;
};

// One level of the staged content loaded, stepped and drawn as the play screen does it,
// with the whole level in view, into the GL context current on the calling thread.
class LevelViewer {
public:
    explicit LevelViewer(const Options& options);
    ~LevelViewer();
    LevelViewer(const LevelViewer&) = delete;
    LevelViewer& operator=(const LevelViewer&) = delete;

    // False when the level's picture or metafile is missing or could not be read, or the
    // level did not finish loading.
    bool load();
    // Frames of the play screen at its fixed rate, each one world step.
    void step(int frames);
    // One picture of the level into the screen's framebuffer.
    void draw();
    // The screen's pixels, top row first.
    ContentTools::RgbaImage capture() const;
    // The live particles of each fluid and the particles that have left the level so far,
    // as "water 412 steam 0 mud 0 contaminated 0 ooze 0 lost 0".
    std::string fluidCounts() const;

    Cascadoria::World* getWorld() const { return mWorld.get(); }
    const Vorlane::Vector2& getCameraPosition() const { return mCameraPosition; }
    const Vorlane::Vector2& getCameraSize() const { return mCameraSize; }

    void _levelLoaded(void*);
    void _fileChecked(void*);

private:
    bool _levelFilesExist(const std::string& name);

    Options mOptions;
    std::unique_ptr<Cascadoria::World> mWorld;
    Vorlane::SpriteBatch mBatch;
    Vorlane::Vector2 mCameraPosition;
    Vorlane::Vector2 mCameraSize;
    bool mLoaded;
    bool mFileFound = false;
};

}  // namespace LevelView
