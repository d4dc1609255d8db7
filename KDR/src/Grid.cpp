/*
 * Derives a grid's signed step, positive cell size and half step once whenever its resolution is
 * set, so that later lookups reuse them.
 */
#include "Grid.h"

#include "Utilities/Assert.h"

#include <cmath>

using Vorlane::Vector2;

namespace Cascadoria {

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
    // Both counts must be nonzero. The sign of the height survives in the step: -10 over 5 rows
    // gives a step of -2 and a size of 2, with row 0 centred 1 below the origin.
    mCellStep = Vector2(width / static_cast<float>(numDivWidth), height / static_cast<float>(numDivHeight));
    mCellSize = Vector2(std::fabs(mCellStep.x), std::fabs(mCellStep.y));
    mHalfCellStep = mCellStep * 0.5f;
}

Vector2 Grid::getCellPos(const GridCell& cell) const {
    return mOrigin + mHalfCellStep +
           Vector2(static_cast<float>(cell.xDiv) * mCellStep.x, static_cast<float>(cell.yDiv) * mCellStep.y);
}

}  // namespace Cascadoria
