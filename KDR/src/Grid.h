#pragma once

#include "Math/Vector2.h"
#include "Utilities/Assert.h"

namespace Cascadoria {

// An integer cell address. Ordered row by row from the top row, left to right within a
// row, so that maps keyed by cells iterate the way the level image reads.
struct GridCell {
    int xDiv;
    int yDiv;

    GridCell() : xDiv(0), yDiv(0) {}
    GridCell(int x, int y) : xDiv(x), yDiv(y) {}

    bool operator==(const GridCell& other) const { return xDiv == other.xDiv && yDiv == other.yDiv; }
    bool operator!=(const GridCell& other) const { return !(*this == other); }
    bool operator<(const GridCell& other) const {
        if (yDiv != other.yDiv) {
            return yDiv < other.yDiv;
        }
        return xDiv < other.xDiv;
    }
};

// The geometry of one uniform grid. Every grid of a level starts at the level's upper-left
// corner with a negative height, so world y grows upward while rows grow downward.
class Grid {
public:
    Grid();
    Grid(const Vorlane::Vector2& origin, float width, float height, int numDivWidth, int numDivHeight);

    void setGridResolution(const Vorlane::Vector2& origin, float width, float height, int numDivWidth,
                           int numDivHeight);

    // Always a cell inside the grid: positions outside clamp to the nearest border cell.
    // Inline: the fluid files every particle by it in every step.
    GridCell getCellForPos(const Vorlane::Vector2& position) const {
        VORLANE_ASSERT(mWidth);
        VORLANE_ASSERT(mHeight);
        VORLANE_ASSERT(mNumDivWidth);
        VORLANE_ASSERT(mNumDivHeight);
        const Vorlane::Vector2 v = (position - mOrigin) / mCellStep;
        return GridCell(_clampedDiv(v.x, mNumDivWidth), _clampedDiv(v.y, mNumDivHeight));
    }
    // The cell's centre; cells outside the grid extrapolate.
    Vorlane::Vector2 getCellPos(const GridCell& cell) const;

    int getNumDivWidth() const { return mNumDivWidth; }
    int getNumDivHeight() const { return mNumDivHeight; }
    const Vorlane::Vector2& getOrigin() const { return mOrigin; }
    // Signed: the vector from one cell to the next (y negative in the level grids).
    const Vorlane::Vector2& getCellStep() const { return mCellStep; }
    const Vorlane::Vector2& getHalfCellStep() const { return mHalfCellStep; }
    // The cell's extent as positive numbers.
    const Vorlane::Vector2& getCellSize() const { return mCellSize; }
    float getDivWidth() const { return mCellSize.x; }
    float getDivHeight() const { return mCellSize.y; }

private:
    // Truncation toward zero, then the clamp to [0, count - 1]. Clamping in floating point
    // first gives the same cell for every finite value and keeps NaN and huge values (which
    // have no integer) from reaching the conversion.
    static int _clampedDiv(float v, int count) {
        if (!(v >= 0.0f)) {
            return 0;
        }
        const float last = static_cast<float>(count - 1);
        if (v > last) {
            return count - 1;
        }
        return static_cast<int>(v);
    }

    Vorlane::Vector2 mOrigin;
    float mWidth;
    float mHeight;
    int mNumDivWidth;
    int mNumDivHeight;
    Vorlane::Vector2 mCellStep;
    Vorlane::Vector2 mCellSize;
    Vorlane::Vector2 mHalfCellStep;
};

}  // namespace Cascadoria
