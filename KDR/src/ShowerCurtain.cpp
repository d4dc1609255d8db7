/*
 * Simulates a hanging cloth as a grid of particles and draws it as one triangle strip. init builds
 * the grid row by row and fixes the rest lengths and vertex count. Each step of update adds
 * gravity, shortens overstretched links, damps the speed and then integrates, while
 * setTopLeftPosition carries the top row along and the links drag the rest after it. Speed is the
 * gap between position and oldPosition, so link corrections also become motion. draw derives
 * positions, texture coordinates and shading afresh from the particles.
 */
#include "ShowerCurtain.h"

#include "Graphics/OpenGL/GLFunctions.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Math/Rect.h"
#include "Utilities/Assert.h"
#include "Utilities/ValueTweaker.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// Links along rows and columns are ten times stiffer than the diagonals, so the cloth resists
// stretching but shears easily.
const float kStretchStiffness = 0.5f;
const float kShearStiffness = 0.05f;
// Where links are squeezed the cloth is drawn no darker than this.
const float kDarkestFold = 0.6f;
const GLsizei kVertexStride = sizeof(PositionTextureColorVert);

}  // namespace

ShowerCurtain::ShowerCurtain()
    : mWidth(0.0f),
      mHeight(0.0f),
      mCellWidth(0.0f),
      mCellHeight(0.0f),
      mTextureRepeatX(20.0f),
      mColumns(5),
      mRows(7),
      mGravity(1200.0f),
      mTilt(0.0f),
      mVelocityDamping(0.9f),
      mConstraintIterations(3),
      mStepsPerUpdate(6),
      mVertexCount(0) {}

// Mappings registered with this object as owner must not outlive it.
ShowerCurtain::~ShowerCurtain() { ValueTweaker::removeMappingsForOwner(this); }

void ShowerCurtain::init(float width, float height, int cellsX, int cellsY, const Vector2& topLeft, float mass,
                         float spreadX) {
    // The cell counts divide the size here and the texture coordinates in _fillVertices, so
    // neither may be zero.
    VORLANE_ASSERT(cellsX > 0 && cellsY > 0);
    mGravity *= ScreenCoord::getResConvertFactor().y;
    mWidth = width;
    mHeight = height;
    mColumns = cellsX + 1;
    mRows = cellsY + 1;
    // The rest length ignores spreadX. A width of 300 in 4 cells gives 75, while spreadX 0.5
    // starts the particles 37.5 apart, leaving slack to fold.
    mCellWidth = width / cellsX;
    mCellHeight = height / cellsY;
    mParticles.initParticles(static_cast<unsigned int>(mColumns * mRows));
    for (int row = 0; row < mRows; ++row) {
        for (int column = 0; column < mColumns; ++column) {
            const Vector2 position = topLeft + Vector2(column * mCellWidth * spreadX, row * mCellHeight);
            int index = -1;
            mParticles.addParticle(row == 0 ? 0.0f : mass, position, 0.0f, Vector2(5.0f, 5.0f), index);
        }
    }
    // Each band between two rows takes two vertices per column plus two doubled ends: 5 columns
    // and 7 rows give 6 * 6 * 2 = 72.
    mVertexCount = (mRows - 1) * (mColumns + 1) * 2;
    mVertices.assign(static_cast<size_t>(mVertexCount), PositionTextureColorVert(Vector2::Zero, 0.0f, 0.0f, 0));
}

// Particles are stored row by row: with 5 columns, column 2 of row 3 is index 17. The indices are
// not checked here.
const Vector2& ShowerCurtain::getParticlePosition(int column, int row) const {
    return mParticles.getParticle(row * mColumns + column).position;
}

// Only the top row is placed; the rows below follow through their links in later updates. A
// changing spreadX draws the cloth together or opens it.
void ShowerCurtain::setTopLeftPosition(const Vector2& topLeft, float spreadX) {
    if (mParticles.getNumLiveParticles() == 0) {
        return;
    }
    for (int column = 0; column < mColumns; ++column) {
        Particle& particle = _particle(column, 0);
        particle.position = topLeft + Vector2(column * mCellWidth * spreadX, 0.0f);
        particle.oldPosition = particle.position;
    }
}

void ShowerCurtain::update(float elapsed) {
    if (mParticles.getNumLiveParticles() == 0) {
        return;
    }
    // More steps make the cloth both stiffer and faster, since the elapsed time is not divided
    // among them.
    for (int step = 0; step < mStepsPerUpdate; ++step) {
        _applySpringForces();
        mParticles.updateParticles(elapsed);
    }
}

void ShowerCurtain::_pull(int a, int b, float rest, float stiffness, bool moveA) {
    Particle& first = mParticles.getParticle(a);
    Particle& second = mParticles.getParticle(b);
    const Vector2 d = second.position - first.position;
    const float length = d.length();
    // Links only pull: a squeezed link lets the cloth fold.
    if (length <= rest) {
        return;
    }
    const Vector2 shift = d / length * ((length - rest) * stiffness);
    if (moveA) {
        first.position += shift;
    }
    second.position -= shift;
}

void ShowerCurtain::_applySpringForces() {
    // Tilt adds a sideways pull without weakening the downward one: 0.25 with gravity 1200 gives
    // 300 across and 1200 down.
    const Vector2 gravity(mTilt * mGravity, mGravity);
    const int count = mColumns * mRows;
    for (int i = 0; i < count; ++i) {
        mParticles.getParticle(i).force += gravity;
    }
    const float diagonal = Vector2(mCellWidth, mCellHeight).length();
    // Links are corrected one after another on positions already changed by earlier ones, so
    // fixing one can stretch its neighbour again. Repeated passes spread the error over the cloth.
    for (int pass = 0; pass < mConstraintIterations; ++pass) {
        for (int row = 0; row < mRows; ++row) {
            for (int column = 0; column < mColumns; ++column) {
                const int a = row * mColumns + column;
                // The pinned row is never moved by its links.
                const bool moveA = row > 0;
                const bool lastColumn = column == mColumns - 1;
                const bool lastRow = row == mRows - 1;
                // Each particle handles only its links to the right and downward, so every link is
                // corrected once per pass.
                if (!lastColumn) {
                    _pull(a, a + 1, mCellWidth, kStretchStiffness, moveA);
                }
                if (!lastRow) {
                    _pull(a, a + mColumns, mCellHeight, kStretchStiffness, moveA);
                }
                if (!lastRow && !lastColumn) {
                    _pull(a, a + mColumns + 1, diagonal, kShearStiffness, moveA);
                }
                if (!lastRow && column > 0) {
                    _pull(a, a + mColumns - 1, diagonal, kShearStiffness, moveA);
                }
            }
        }
    }
    // Damping comes after the links, so it also tames the speed their corrections added. Each step
    // keeps 90%, and 6 steps keep about 53%.
    for (int i = 0; i < count; ++i) {
        Particle& particle = mParticles.getParticle(i);
        particle.oldPosition = particle.position + (particle.oldPosition - particle.position) * mVelocityDamping;
    }
}

// Averages how stretched the four neighbouring links are. If both side links are squeezed to half
// and both vertical ones are full, the grey is (0.6 + 0.6 + 1 + 1) / 4 = 0.8. Overstretched links
// count as 1 and never brighten the cloth.
Color ShowerCurtain::_getLightingForVert(int column, int row) const {
    const Vector2& p = getParticlePosition(column, row);
    const auto ratio = [&](int otherColumn, int otherRow, float rest) {
        if (otherColumn < 0 || otherColumn >= mColumns || otherRow < 0 || otherRow >= mRows) {
            // A missing neighbour counts as an unsqueezed link, so the border is not darkened for
            // lying at the edge.
            return 1.0f;
        }
        const float stretch = (p - getParticlePosition(otherColumn, otherRow)).length() / rest;
        return std::clamp(stretch, kDarkestFold, 1.0f);
    };
    const float grey = (ratio(column + 1, row, mCellWidth) + ratio(column - 1, row, mCellWidth) +
                        ratio(column, row - 1, mCellHeight) + ratio(column, row + 1, mCellHeight)) *
                       0.25f;
    return Color(grey, grey, grey, 1.0f);
}

void ShowerCurtain::_fillVertices() {
    Rect rect = mTexture->getTextureRect();
    // Widening this local copy makes u run over mTextureRepeatX rect widths. What shows beyond the
    // texture's edge depends on its wrap mode.
    rect.size.x *= mTextureRepeatX;
    int next = 0;
    const auto vertex = [&](int column, int row) {
        const float u = rect.upper_left.x + static_cast<float>(column) / (mColumns - 1) * rect.size.x;
        const float v = rect.upper_left.y + static_cast<float>(row) / (mRows - 1) * rect.size.y;
        mVertices[static_cast<size_t>(next++)] =
            PositionTextureColorVert(getParticlePosition(column, row), u, v, packColor(_getLightingForVert(column, row)));
    };
    // Band by band; the doubled end vertices join the bands with degenerate triangles.
    for (int band = 0; band < mRows - 1; ++band) {
        for (int column = 0; column < mColumns; ++column) {
            vertex(column, band);
            if (column == 0) {
                vertex(column, band);
            }
            vertex(column, band + 1);
            if (column == mColumns - 1) {
                vertex(column, band + 1);
            }
        }
    }
    // The loops above and the count in init must change together, because draw submits
    // mVertexCount vertices.
    VORLANE_ASSERT(next == mVertexCount);
}

void ShowerCurtain::draw(SpriteBatch*) {
    // The vertex count is zero until init, so drawing earlier does nothing.
    if (mVertexCount == 0 || !mTexture) {
        return;
    }
    _fillVertices();
    const PositionTextureColorVert* vertices = mVertices.data();
    GraphicsGL::setTextureEnabled(true);
    GraphicsGL::bindTexture(mTexture->getName());
    GraphicsGL::enableVertexClientState();
    // The three pointers lead into the same interleaved array, with the stride stepping over whole
    // vertices. mVertices must not be resized before DrawArrays has read it.
    gl().VertexPointer(2, GL_FLOAT, kVertexStride, &vertices->x);
    GraphicsGL::enableTextureClientState();
    gl().TexCoordPointer(2, GL_FLOAT, kVertexStride, &vertices->u);
    GraphicsGL::enableColorClientState();
    gl().ColorPointer(4, GL_UNSIGNED_BYTE, kVertexStride, &vertices->color);
    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, mVertexCount);
    GraphicsGL::disableVertexClientState();
    GraphicsGL::disableTextureClientState();
    GraphicsGL::disableColorClientState();
}

}  // namespace Cascadoria
