/*
 * Plays a frame animation cut from one texture sheet that an XML file describes. _load() reads the
 * tiling, the texture path and the Frame elements, and stores a duration and a cell rectangle for
 * each accepted frame. update() moves the current frame on by the elapsed time, and
 * getCurrentCell() gives the rectangle that belongs to it. A refused file leaves the frame list
 * empty; update() then does nothing and getCurrentCell() returns the unit rectangle.
 */
#include "SceneGraph/Flipbook.h"

#include "Graphics/Textures/TextureManager.h"
#include "IO/XML.h"
#include "Math/MathHelpers.h"
#include "Utilities/Logger.h"
#include "XmlElements.h"

#include <cmath>

namespace Vorlane {

namespace {

// Larger sheets are certainly broken files; the bound also keeps the cell count in range.
const float MAX_TILES_PER_SIDE = 4096.0f;

// NaN fails the comparison and infinity fails isfinite; either one would spoil the sum in
// mCycleDuration.
bool isPositiveTime(float seconds) { return seconds > 0.0f && std::isfinite(seconds); }

}  // namespace

Flipbook::Flipbook() : mCurrentFrame(0), mTimeLeft(0.0f), mCycleDuration(0.0f) {}

Flipbook::Flipbook(const std::string& path) : Flipbook() { _load(path); }

void Flipbook::_load(const std::string& path) {
    _xmlDoc* doc = nullptr;
    // Once this succeeds, every way out has to pass through XML::cleanupDoc, the early returns
    // included.
    _xmlNode* root = XML::loadDoc(path, "Flipbook", doc);
    if (!root) {
        Logger::printf("Vorlane", Logger::ERROR, "Flipbook %s could not be loaded\n", path.c_str());
        return;
    }

    float defaultDuration = DEFAULT_FRAME_DURATION;
    if (XML::attrExists(root, "defaultDuration")) {
        defaultDuration = XML::parseFloat(root, "defaultDuration");
        if (!isPositiveTime(defaultDuration)) {
            Logger::printf("Vorlane", Logger::ERROR, "Flipbook %s: defaultDuration %f is not positive; %f used\n",
                           path.c_str(), static_cast<double>(defaultDuration),
                           static_cast<double>(DEFAULT_FRAME_DURATION));
            defaultDuration = DEFAULT_FRAME_DURATION;
        }
    }

    // Cells are 1/columns by 1/rows: a sheet needs at least one of each.
    const Vector2 tiling = XML::parseVector2(root, "tiling");
    // Written as a negated range so that NaN, which fails every comparison, is refused too, before
    // the casts to int below.
    if (!(tiling.x >= 1.0f && tiling.y >= 1.0f && tiling.x <= MAX_TILES_PER_SIDE && tiling.y <= MAX_TILES_PER_SIDE)) {
        Logger::printf("Vorlane", Logger::ERROR,
                       "Flipbook %s: tiling (%f, %f) refused; it needs 1 to %d cells a side\n", path.c_str(),
                       static_cast<double>(tiling.x), static_cast<double>(tiling.y),
                       static_cast<int>(MAX_TILES_PER_SIDE));
        XML::cleanupDoc(doc);
        return;
    }
    const std::string texturePath = XML::parseString(root, "texture");
    if (texturePath.empty()) {
        Logger::printf("Vorlane", Logger::ERROR, "Flipbook %s names no texture\n", path.c_str());
        XML::cleanupDoc(doc);
        return;
    }
    // Fractions are dropped before the cell size is worked out, so a tiling of 4.5 counts as 4
    // columns of 0.25 each.
    const int columns = static_cast<int>(tiling.x);
    const int rows = static_cast<int>(tiling.y);
    const Vector2 cellSize(1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows));

    // Requested only after the tiling and path checks, so a refused sheet asks for no texture.
    mTexture = TextureManager::getManager()->getTexture(texturePath, CallbackPtr(), FileManager::PP_TAGGED, false);

    for (_xmlNode* child = root->children; child; child = child->next) {
        if (!isElementNamed(child, "Frame")) {
            continue;
        }
        const int index = XML::parseInt(child, "img");
        // A 4 x 2 sheet accepts 0 to 7. A bad frame is left out and the remaining ones still load.
        if (index < 0 || index >= columns * rows) {
            Logger::printf("Vorlane", Logger::ERROR,
                           "Flipbook %s: frame img %d lies outside the %d x %d sheet; skipped\n", path.c_str(), index,
                           columns, rows);
            continue;
        }
        // Cells are numbered row by row. On a 4 x 2 sheet, img 6 is row 1, column 2, so its cell
        // starts at (0.5, 0.5) and measures 0.25 by 0.5.
        const int row = index / columns;
        const int column = index - row * columns;
        Logger::printf("Vorlane", Logger::DEBUG, "id[%d] maps to [%d][%d]\n", index, column, row);

        float duration = defaultDuration;
        if (XML::attrExists(child, "duration")) {
            duration = XML::parseFloat(child, "duration");
            if (!isPositiveTime(duration)) {
                Logger::printf("Vorlane", Logger::ERROR, "Flipbook %s: frame duration %f is not positive; %f used\n",
                               path.c_str(), static_cast<double>(duration), static_cast<double>(defaultDuration));
                duration = defaultDuration;
            }
        }
        FlipbookFrame frame;
        frame.duration = duration;
        frame.cell = Rect(static_cast<float>(column) * cellSize.x, static_cast<float>(row) * cellSize.y, cellSize.x,
                          cellSize.y);
        mFrames.push_back(frame);
        // Has to stay the sum of all stored durations, because update() uses it as the length of a
        // full cycle.
        mCycleDuration += duration;
    }
    if (mFrames.empty()) {
        Logger::printf("Vorlane", Logger::ERROR, "Flipbook %s has no frames\n", path.c_str());
    }
    XML::cleanupDoc(doc);
}

void Flipbook::update(float dt) {
    // Without frames there is nothing to step to; a negative or undefined step goes nowhere.
    if (mFrames.empty() || !(dt >= 0.0f) || !std::isfinite(dt)) {
        return;
    }
    // Whole cycles end where they began; dropping them keeps a huge step from running on
    // (and from vanishing in rounding against short frames).
    if (dt > mCycleDuration) {
        // The divisor is above 0 here, since there is at least one frame and each stored duration
        // is positive.
        dt = std::fmod(dt, mCycleDuration);
    }
    const int frameCount = static_cast<int>(mFrames.size());
    // Takes the time left in each frame off dt until the rest fits. With frames of 0.1 s, 0.05 s
    // left and a step of 0.2 s, it moves on two frames and leaves 0.05 s in the second.
    while (mTimeLeft < dt) {
        dt -= mTimeLeft;
        mCurrentFrame = (mCurrentFrame + 1) % frameCount;
        mTimeLeft = mFrames[static_cast<size_t>(mCurrentFrame)].duration;
    }
    mTimeLeft -= dt;
}

Rect Flipbook::getCurrentCell() const {
    if (mFrames.empty()) {
        return Rect::UnitRect;
    }
    return mFrames[static_cast<size_t>(mCurrentFrame)].cell;
}

}  // namespace Vorlane
