#include "Grid.h"

#include "Utilities/Assert.h"

#include <cmath>

using Vorlane::Vector2;

namespace Cascadoria {

namespace {

// Truncation toward zero, then the clamp to [0, count - 1]. Clamping in floating point
// first gives the same cell for every finite value and keeps NaN and huge values (which
// have no integer) from reaching the conversion.
int clampedDiv(float v, int count) {
    if (!(v >= 0.0f)) {
        return 0;
    }
    const float last = static_cast<float>(count - 1);
    if (v > last) {
        return count - 1;
    }
    return static_cast<int>(v);
}

}  // namespace

Grid::Grid() : mWidth(0.0f), mHeight(0.0f), mNumDivWidth(0), mNumDivHeight(0) {}

Grid::Grid(const Vector2& origin, float width, float height, int numDivWidth, int numDivHeight) : Grid() {
    VORLANE_ASSERT(numDivWidth);
    VORLANE_ASSERT(numDivHeight);
    setGridResolution(origin, width, height, numDivWidth, numDivHeight);
}

void Grid::setGridResolution(const Vector2& origin, float width, float height, int numDivWidth, int numDivHeight) {
    mOrigin = origin;
    mWidth = width;
    mHeight = height;
    mNumDivWidth = numDivWidth;
    mNumDivHeight = numDivHeight;
    mCellStep = Vector2(width / static_cast<float>(numDivWidth), height / static_cast<float>(numDivHeight));
    mCellSize = Vector2(std::fabs(mCellStep.x), std::fabs(mCellStep.y));
    mHalfCellStep = mCellStep * 0.5f;
}

GridCell Grid::getCellForPos(const Vector2& position) const {
    VORLANE_ASSERT(mWidth);
    VORLANE_ASSERT(mHeight);
    VORLANE_ASSERT(mNumDivWidth);
    VORLANE_ASSERT(mNumDivHeight);
    const Vector2 v = (position - mOrigin) / mCellStep;
    return GridCell(clampedDiv(v.x, mNumDivWidth), clampedDiv(v.y, mNumDivHeight));
}

Vector2 Grid::getCellPos(const GridCell& cell) const {
    return mOrigin + mHalfCellStep +
           Vector2(static_cast<float>(cell.xDiv) * mCellStep.x, static_cast<float>(cell.yDiv) * mCellStep.y);
}

}  // namespace Cascadoria
