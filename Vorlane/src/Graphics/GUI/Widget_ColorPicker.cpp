/*
 * Shows a grid of colours and lets a finger choose one. _setupColorSwatches derives the swatch
 * size and a row-by-row colour table from the counts, padding and edge amount; the finger
 * callbacks turn a position into a row and column and raise flags, which update turns into one
 * report and clears. Hit testing and drawing both build on mSwatchSize and mEdgePadding, so a
 * change to the layout has to be made in both.
 */
#include "Graphics/GUI/Widget_ColorPicker.h"

#include "TextureRect.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/QuadHelper.h"
#include "Graphics/SpriteBatch.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"

#include <cmath>

namespace Vorlane {

namespace {

// i of count steps as 0..1; a single step sits at 0.
float share(int i, int count) { return count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f; }

// From -1 at the top row to 1 at the bottom one; a single row is the pure hue.
float rowPlace(int j, int count) { return count > 1 ? share(j, count) * 2.0f - 1.0f : 0.0f; }

// Truncated toward zero; -1 for anything that is no index (out of int range, NaN).
int cellOf(float q, float cellSize) {
    const float cell = std::trunc(q / cellSize);
    // The comparisons come before the cast because converting a float that does not fit an int is
    // undefined; NaN fails the first of them. With q at 75 and cells of 30, 2.5 gives cell 2.
    return cell >= 0.0f && cell < 1.0e6f ? static_cast<int>(cell) : -1;
}

}  // namespace

Widget_ColorPicker::Widget_ColorPicker(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_COLOR_PICKER, position, size, WO_PORTRAIT_UP, 1),
      mRowCount(0),
      mColumnCount(0),
      mSwatchColors(),
      mEdgePadding(0),
      mEdgeAmount(0.0f),
      mSwatchSize(),
      mSelectionChanged(false),
      mSelectedColumn(0),
      mSelectedRow(0),
      mFireOnUp(false),
      mFired(false),
      mIconSize(1.0f, 1.0f) {
    init();
}

Widget_ColorPicker::Widget_ColorPicker(int id, Vector2 position, Vector2 size, int columnCount, int rowCount,
                                       float edgeAmount)
    : Widget_ColorPicker(id, position, size) {
    // Written directly rather than through the setters, each of which would rebuild the table;
    // here it is built once, when the values are complete.
    mColumnCount = columnCount;
    mRowCount = rowCount;
    mEdgeAmount = edgeAmount;
    _setupColorSwatches();
}

Widget_ColorPicker::Widget_ColorPicker(int id, Vector2 position, Vector2 size, int columnCount, int rowCount,
                                       float edgeAmount, int edgePadding, SharedPtr<Texture> bgTexture,
                                       SharedPtr<Texture> swatchTexture, SharedPtr<Texture> swatchHilightTexture)
    : Widget_ColorPicker(id, position, size) {
    mColumnCount = columnCount;
    mRowCount = rowCount;
    mEdgeAmount = edgeAmount;
    mEdgePadding = edgePadding;
    setBGTexture(bgTexture);
    setSwatchTexture(swatchTexture);
    setSwatchHilightTexture(swatchHilightTexture);
    _setupColorSwatches();
}

Widget_ColorPicker::~Widget_ColorPicker() {}

// Row 0, column 0 is the starting selection, so a picker with a grid has its first swatch
// selected. The grid itself is left alone.
void Widget_ColorPicker::init() {
    mSelectionChanged = false;
    mSelectedColumn = 0;
    mSelectedRow = 0;
    mIconSize = Vector2(1.0f, 1.0f);
    mFireOnUp = false;
    mFired = false;
}

void Widget_ColorPicker::setColumnCount(int count) {
    mColumnCount = count;
    _setupColorSwatches();
}

void Widget_ColorPicker::setRowCount(int count) {
    mRowCount = count;
    _setupColorSwatches();
}

void Widget_ColorPicker::setEdgeAmount(float amount) {
    mEdgeAmount = amount;
    _setupColorSwatches();
}

void Widget_ColorPicker::setEdgePadding(int padding) {
    mEdgePadding = padding;
    _setupColorSwatches();
}

void Widget_ColorPicker::setBGTexture(SharedPtr<Texture> texture) {
    mBGTexture = texture;
    takeTextureRect(texture, mBGTextureRect);
}

void Widget_ColorPicker::setSwatchTexture(SharedPtr<Texture> texture) {
    mSwatchTexture = texture;
    takeTextureRect(texture, mSwatchTextureRect);
}

void Widget_ColorPicker::setSwatchHilightTexture(SharedPtr<Texture> texture) {
    mSwatchHilightTexture = texture;
    takeTextureRect(texture, mSwatchHilightTextureRect);
}

void Widget_ColorPicker::setIcon(SharedPtr<Texture> texture, Vector2 size) {
    mIconTexture = texture;
    mIconSize = size;
    takeTextureRect(texture, mIconTextureRect);
}

void Widget_ColorPicker::_setupColorSwatches() {
    // An empty table makes getSwatchColor answer black.
    if (!_hasGrid()) {
        mSwatchColors.clear();
        return;
    }
    const float padding = 2.0f * static_cast<float>(mEdgePadding);
    // The padding is taken off both sides before dividing. A size of 220 by 120 with padding 10, 5
    // columns and 4 rows gives swatches of 40 by 25.
    mSwatchSize = (getSize() - Vector2(padding, padding)) /
                  Vector2(static_cast<float>(mColumnCount), static_cast<float>(mRowCount));
    mSwatchColors.assign(static_cast<size_t>(mRowCount) * static_cast<size_t>(mColumnCount), Color::Black);
    for (int i = 0; i < mColumnCount; ++i) {
        // With 7 columns the hues step by 60 degrees. The last column would repeat hue 0 as 360,
        // but it is the grey one and has no saturation.
        const float hue = share(i, mColumnCount) * 360.0f;
        for (int j = 0; j < mRowCount; ++j) {
            const float t = rowPlace(j, mRowCount);
            float saturation = 1.0f;
            float value = 1.0f;
            // The last column runs from white to black: 5 rows have t at -1, -0.5, 0, 0.5 and 1,
            // and so values of 1, 0.75, 0.5, 0.25 and 0. A single column is also the last one,
            // hence grey.
            if (i == mColumnCount - 1) {
                saturation = 0.0f;
                value = 0.5f - 0.5f * t;
            } else if (t > 0.0f) {
                // Below the middle row the colour darkens: an edge amount of 0.8 at t 0.5 leaves a
                // value of 0.6.
                value = 1.0f - mEdgeAmount * t;
            } else {
                // Above the middle row it pales instead: an edge amount of 0.8 at t -0.5 leaves a
                // saturation of 0.6. At t 0 the hue stays pure.
                saturation = 1.0f + mEdgeAmount * t;
            }
            // Row-major order, shared by getSwatchColor, getSelectedIndex, setSelection and draw.
            // Row 2, column 3 of 7 columns is index 17.
            mSwatchColors[j * mColumnCount + i] = Color::fromHSV(hue, saturation, value);
        }
    }
}

Color Widget_ColorPicker::getSwatchColor(int row, int column) const {
    if (row < 0 || row >= mRowCount || column < 0 || column >= mColumnCount || mSwatchColors.empty()) {
        return Color::Black;
    }
    return mSwatchColors[row * mColumnCount + column];
}

bool Widget_ColorPicker::_isSelected() const {
    return _hasGrid() && mSelectedRow >= 0 && mSelectedRow < mRowCount && mSelectedColumn >= 0 &&
           mSelectedColumn < mColumnCount;
}

int Widget_ColorPicker::getSelectedIndex() const {
    return _isSelected() ? mSelectedRow * mColumnCount + mSelectedColumn : -1;
}

// Selects the swatch nearest in squared RGB distance. On a tie the first one found wins, going
// down each column in turn.
void Widget_ColorPicker::setSelection(const Color& colour, bool fire) {
    // Also the limit for a match: the squared distance has to be below 1000. Differences of (20,
    // 20, 10) sum to 900 and match, (20, 20, 15) sum to 1025 and do not; without a match the
    // selection stays at -1.
    float best = 1000.0f;
    mSelectedRow = -1;
    mSelectedColumn = -1;
    for (int column = 0; column < mColumnCount; ++column) {
        for (int row = 0; row < mRowCount; ++row) {
            const Color& swatch = mSwatchColors[row * mColumnCount + column];
            const float dr = static_cast<float>(swatch.r) - static_cast<float>(colour.r);
            const float dg = static_cast<float>(swatch.g) - static_cast<float>(colour.g);
            const float db = static_cast<float>(swatch.b) - static_cast<float>(colour.b);
            const float d = dr * dr + dg * dg + db * db;
            if (d < best) {
                best = d;
                mSelectedRow = row;
                mSelectedColumn = column;
            }
        }
    }
    if (fire) {
        // Raises the change flag but not mFired, so unless a finger fires too, update reports this
        // with valBool false.
        mSelectionChanged = true;
    }
}

void Widget_ColorPicker::_updateFinger(FingerInfo* finger) {
    // Swatches without extent would make the divisions below meaningless.
    if (!_hasGrid() || mSwatchSize.x <= 0.0f || mSwatchSize.y <= 0.0f) {
        return;
    }
    const float padding = static_cast<float>(mEdgePadding);
    // Back by the orientation alone: the widget's own rotation does not turn the grid here.
    const float turn = degToRad(getRotation()) - _getAngle();
    // Turned back about the widget's centre, then measured from the grid's top left corner. For a
    // size of 220 by 120 with padding 10, a finger at (-100, -50) from the centre is at (0, 0).
    const Vector2 q = VectorTools::rotateVector(finger->curPos - getWorldPosition(), turn) -
                      (-getSize() * 0.5f + Vector2(padding, padding));
    // Truncation counts up to one swatch left of or above the grid as its first column or row.
    const int column = q.x > -mSwatchSize.x ? cellOf(std::fmax(q.x, 0.0f), mSwatchSize.x) : -1;
    const int row = q.y > -mSwatchSize.y ? cellOf(std::fmax(q.y, 0.0f), mSwatchSize.y) : -1;
    // A finger outside the grid keeps the previous selection and raises no flag.
    if (row < 0 || row >= mRowCount || column < 0 || column >= mColumnCount) {
        return;
    }
    mSelectedRow = row;
    mSelectedColumn = column;
    mSelectionChanged = true;
    // With mFireOnUp set, dragging across swatches just reports changes, and the firing waits for
    // releaseFingerUp.
    if (!mFireOnUp) {
        mFired = true;
    }
}

bool Widget_ColorPicker::update(float, WidgetActionRet& ret) {
    if (!mSelectionChanged && !mFired) {
        return false;
    }
    // valBool tells a fired choice from a mere change of selection. Both flags are cleared after
    // being read, so one report covers everything since the last update.
    ret.valBool = mFired;
    ret.valInt1 = getSelectedIndex();
    mSelectionChanged = false;
    mFired = false;
    return true;
}

bool Widget_ColorPicker::acceptNewFingerDown(int, FingerInfo* finger) {
    _updateFinger(finger);
    return true;
}

// A finger that went down elsewhere cannot change the selection by sliding in.
bool Widget_ColorPicker::acceptNewFingerEntered(int, FingerInfo*) { return false; }

bool Widget_ColorPicker::releaseFingerMoved(int, FingerInfo* finger) {
    _updateFinger(finger);
    return false;
}

bool Widget_ColorPicker::releaseFingerStayed(int, FingerInfo*) { return false; }

// Fires wherever the finger is lifted; the index reported is the last swatch it touched inside the
// grid, or the earlier selection.
void Widget_ColorPicker::releaseFingerUp(int, FingerInfo*) {
    if (mFireOnUp) {
        mFired = true;
    }
}

// Leaving keeps the selection and does not fire, even with mFireOnUp set.
bool Widget_ColorPicker::releaseFingerLeft(int, FingerInfo*) { return true; }

void Widget_ColorPicker::notifyFingerLost(int, FingerInfo*) {}

void Widget_ColorPicker::draw(SpriteBatch* batch) {
    const Vector2 p = getWorldPosition() + mDrawOffset;
    const float angle = _getAngle();
    // The angle is needed in both units: the batch and rotateVector get radians, QuadHelper gets
    // degrees.
    const float degrees = radToDeg(angle);
    const int layer = getLayer();
    const Vector2 s = getSize();
    if (mBGTexture) {
        batch->drawQuad(layer, mBGTexture, p, angle, s, mBGTextureRect, Color::White, Multiply);
    } else {
        QuadHelper::drawQuadColored(p, degrees, s, Color(0, 0, 0, 153));
    }
    const float padding = static_cast<float>(mEdgePadding);
    // Quads are placed by their centres, so this is the centre of the first swatch. With a width
    // of 220, padding 10 and swatches 40 wide, the columns sit at x -80, -40, 0, 40 and 80.
    const Vector2 first = -s * 0.5f + Vector2(padding, padding) + mSwatchSize * 0.5f;
    Vector2 selectedPos;
    for (int i = 0; i < mRowCount && _hasGrid(); ++i) {
        for (int j = 0; j < mColumnCount; ++j) {
            const Vector2 offset = first + Vector2(j * mSwatchSize.x, i * mSwatchSize.y);
            const Vector2 position = p + VectorTools::rotateVector(offset, angle);
            const Color& colour = mSwatchColors[i * mColumnCount + j];
            if (mSwatchTexture) {
                batch->drawQuad(layer, mSwatchTexture, position, angle, mSwatchSize, mSwatchTextureRect, colour,
                                Multiply);
            } else {
                QuadHelper::drawQuadColored(position, degrees, mSwatchSize, colour);
            }
            if (i == mSelectedRow && j == mSelectedColumn) {
                selectedPos = position;
            }
        }
    }
    // Comes after the loop, so that the neighbouring swatches are not drawn over the highlight.
    if (_isSelected()) {
        const Color selected = getSwatchColor(mSelectedRow, mSelectedColumn);
        if (mSwatchHilightTexture) {
            batch->drawQuad(layer, mSwatchHilightTexture, selectedPos, angle, mSwatchSize,
                            mSwatchHilightTextureRect, selected, Multiply);
        } else {
            // The white quad is 4 larger than the swatch drawn over it, which leaves a frame 2
            // wide on each side.
            QuadHelper::drawQuadColored(selectedPos, degrees, mSwatchSize + Vector2(4.0f, 4.0f), Color::White);
            QuadHelper::drawQuadColored(selectedPos, degrees, mSwatchSize, selected);
        }
    }
    if (mIconTexture) {
        // Puts the icon against the widget's right edge with the bottoms aligned, then half the
        // padding further down.
        const Vector2 offset =
            s * 0.5f + Vector2(mIconSize.x * 0.5f, -mIconSize.y * 0.5f) + Vector2(0.0f, padding * 0.5f);
        batch->drawQuad(layer, mIconTexture, p + VectorTools::rotateVector(offset, angle), angle, mIconSize,
                        mIconTextureRect, Color::White, Multiply);
    }
    Widget::draw(batch);
}

}  // namespace Vorlane
