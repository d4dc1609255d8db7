/*
 * Covers the screen with a grid of coloured cells that appear in random order and later vanish in
 * random order. Each update takes a step from the cover schedule and turns its fraction into a
 * number of cells to switch, and draw paints the cells now marked as shown. The count of cells
 * switched so far is shared by both halves, so it has to start from zero in each.
 */
#include "Screens/Transition_Block.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <cstdlib>

namespace Vorlane {

namespace {

// More cells than any screen has pixels to spare for: a grid from a broken file.
const int kMostCells = 65536;

}  // namespace

Transition_Block::Transition_Block() : mColumns(0), mRows(0), mCellCount(0), mChangedCount(0), mCellAngle(0.0f) {
    _buildGrid(DefaultColumns, DefaultRows);
}

void Transition_Block::setup(float duration) {
    _resetTiming(duration);
    mCellAngle = 0.0f;
    mColor = Color(0, 0, 0, 255);
    _buildGrid(DefaultColumns, DefaultRows);
}

void Transition_Block::setup(float duration, const PropertyList& properties) {
    Transition::setup(duration, properties);
    if (properties.keyExists(tk_blockDimensions)) {
        Vector2 dimensions = properties[tk_blockDimensions].asVector2();
        int columns = static_cast<int>(dimensions.x);
        int rows = static_cast<int>(dimensions.y);
        // The rows are checked before they divide, and dividing instead of multiplying keeps the
        // test from overflowing. With 256 rows up to 256 columns pass, since 65536 / 256 = 256; a
        // dimension of 0.9 is cut to 0 and refused.
        if (columns >= 1 && rows >= 1 && columns <= kMostCells / rows) {
            _buildGrid(columns, rows);
        } else {
            Logger::printf("Vorlane", Logger::ERROR,
                           "Transition_Block - blockDimensions (%s) is no grid; keeping %d by %d cells\n",
                           properties[tk_blockDimensions].asString().c_str(), mColumns, mRows);
        }
    }
    _readFlag(properties, tk_blockIn, mInFlag);
    _readFlag(properties, tk_blockOut, mOutFlag);
}

void Transition_Block::_buildGrid(int columns, int rows) {
    mColumns = columns;
    mRows = rows;
    mCellCount = columns * rows;
    Vector2 screen = ScreenCoord::getScreenResolution();
    mCellSize = Vector2(screen.x / static_cast<float>(columns), screen.y / static_cast<float>(rows));
    // Hides every cell, so a new grid also drops any progress made on the old one.
    mCellShown.assign(static_cast<size_t>(mCellCount), 0);
    mChangedCount = 0;
}

unsigned int Transition_Block::update(float elapsedSeconds) {
    CoverStep step = _advanceCoverSchedule(elapsedSeconds);
    switch (step.stage) {
        case COVER_ADVANCING:
            _advanceHalf(step.fraction, false);
            break;
        case COVER_FULL:
            // The last advancing step may have stopped short of the full count, so the rest is
            // filled in here. Resetting the counter lets the second half count hidden cells from
            // zero; otherwise it would find nothing left to switch.
            _showAll(true);
            mChangedCount = 0;
            break;
        case COVER_HELD:
            break;
        case COVER_RECEDING:
            _advanceHalf(step.fraction, true);
            break;
        case COVER_CLEARED:
            _showAll(false);
            break;
    }
    return step.phase;
}

void Transition_Block::draw() {
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _startDrawing();
    for (int cell = 0; cell < mCellCount; ++cell) {
        if (mCellShown[static_cast<size_t>(cell)]) {
            mSpriteBatch.drawQuadColored(0, getCellCenter(cell), mCellAngle, mCellSize, mColor);
        }
    }
    _finishDrawing();
}

// Switches the difference between the cells due by now and those already done. With 200 cells, a
// fraction of 0.25 and 30 switched, the target is 50 and 20 more follow. The cap at the cell count
// keeps a fraction above 1 from asking for cells that do not exist.
void Transition_Block::_advanceHalf(float fraction, bool from) {
    int target = static_cast<int>(static_cast<float>(mCellCount) * fraction);
    int count = std::min(target, mCellCount) - mChangedCount;
    if (count > 0) {
        mChangedCount += count;
        _switchRandomCells(count, from);
    }
}

// Draws random cells until enough were found in the old state. The caller must not ask for more
// cells than are still in that state, or the loop cannot end. Draws that hit a switched cell are
// wasted, so the last cells take the most tries.
void Transition_Block::_switchRandomCells(int count, bool from) {
    char wanted = from ? 1 : 0;
    while (count > 0) {
        int cell = std::rand() % mCellCount;
        if (mCellShown[static_cast<size_t>(cell)] == wanted) {
            mCellShown[static_cast<size_t>(cell)] = !from;
            --count;
        }
    }
}

void Transition_Block::_showAll(bool shown) { std::fill(mCellShown.begin(), mCellShown.end(), shown ? 1 : 0); }

bool Transition_Block::isCellShown(int cell) const {
    VORLANE_ASSERT(cell >= 0 && cell < mCellCount);
    return mCellShown[static_cast<size_t>(cell)] != 0;
}

int Transition_Block::getShownCellCount() const {
    return static_cast<int>(std::count(mCellShown.begin(), mCellShown.end(), 1));
}

// Cells are numbered row by row. With 4 columns, cell 5 is column 1 of row 1, and its centre lies
// at 1/4 + 1/8 = 0.375 of the screen width.
Vector2 Transition_Block::getCellCenter(int cell) const {
    float column = static_cast<float>(cell % mColumns);
    float row = static_cast<float>(cell / mColumns);
    float columns = static_cast<float>(mColumns);
    float rows = static_cast<float>(mRows);
    return ScreenCoord(column / columns + 1.0f / (2.0f * columns), row / rows + 1.0f / (2.0f * rows)).toScreen();
}

}  // namespace Vorlane
