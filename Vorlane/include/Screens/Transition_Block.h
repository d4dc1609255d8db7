#pragma once

#include "Math/Vector2.h"
#include "Screens/Transition.h"

#include <vector>

namespace Vorlane {

// Kind 2: a grid of cells in the transition's colour that appear in random order until they
// cover the display and disappear the same way. Cells are numbered row by row: cell i lies
// in column i mod columns and row i / columns.
class Transition_Block : public Transition {
public:
    static const int DefaultColumns = 10;
    static const int DefaultRows = 15;

    Transition_Block();

    void setup(float duration) override;
    // "blockDimensions" gives columns in x and rows in y.
    void setup(float duration, const PropertyList& properties) override;
    unsigned int update(float elapsedSeconds) override;
    void draw() override;

    int getColumns() const { return mColumns; }
    int getRows() const { return mRows; }
    int getCellCount() const { return mCellCount; }
    const Vector2& getCellSize() const { return mCellSize; }
    bool isCellShown(int cell) const;
    int getShownCellCount() const;
    // Pixels.
    Vector2 getCellCenter(int cell) const;

private:
    void _buildGrid(int columns, int rows);
    // Switches `count` cells that are in the state `from` to the other state, picked at random.
    void _switchRandomCells(int count, bool from);
    void _showAll(bool shown);
    // Brings the switched count of this half up to the fraction of all cells.
    void _advanceHalf(float fraction, bool from);

    int mColumns;
    int mRows;
    int mCellCount;
    std::vector<char> mCellShown;
    int mChangedCount;
    Vector2 mCellSize;
    float mCellAngle;
};

}  // namespace Vorlane
