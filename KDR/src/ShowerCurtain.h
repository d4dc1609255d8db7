#pragma once

#include "Graphics/OpenGL/VertexFormats.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Color.h"
#include "Math/Vector2.h"

#include <vector>

namespace Vorlane {
class SpriteBatch;
}

namespace Cascadoria {

// A cloth of particles hanging from a pinned top row, held by links that only pull, pulled
// down (and sideways by the tilt) and drawn as one textured strip that darkens where it
// folds. Works in screen pixels, y down. The owner slides the top row over the screen.
class ShowerCurtain {
public:
    ShowerCurtain();
    ~ShowerCurtain();
    ShowerCurtain(const ShowerCurtain&) = delete;
    ShowerCurtain& operator=(const ShowerCurtain&) = delete;

    // cellsX x cellsY cells, (cellsX + 1) x (cellsY + 1) particles; spreadX scales the
    // starting horizontal spacing, so below 1 the cloth hangs gathered. Called once.
    void init(float width, float height, int cellsX, int cellsY, const Vorlane::Vector2& topLeft, float mass,
              float spreadX);
    void setTexture(Vorlane::SharedPtr<Vorlane::Texture> texture) { mTexture = texture; }
    // Moves the top row without giving it speed.
    void setTopLeftPosition(const Vorlane::Vector2& topLeft, float spreadX);
    // Sideways gravity as a fraction of the downward one.
    void setTilt(float tilt) { mTilt = tilt; }
    // Several steps, each integrating the whole elapsed time.
    void update(float elapsed);
    // Straight through GL, not the batch: flush the batch first when order matters.
    void draw(Vorlane::SpriteBatch* batch);

    int getColumns() const { return mColumns; }
    int getRows() const { return mRows; }
    int getVertexCount() const { return mVertexCount; }
    const Vorlane::ParticleSet& getParticles() const { return mParticles; }
    const Vorlane::Vector2& getParticlePosition(int column, int row) const;
    const std::vector<Vorlane::PositionTextureColorVert>& getVertices() const { return mVertices; }
    Vorlane::Color _getLightingForVert(int column, int row) const;

private:
    void _applySpringForces();
    void _pull(int a, int b, float rest, float stiffness, bool moveA);
    void _fillVertices();
    Vorlane::Particle& _particle(int column, int row) { return mParticles.getParticle(row * mColumns + column); }

    float mWidth;
    float mHeight;
    float mCellWidth;
    float mCellHeight;
    float mTextureRepeatX;
    int mColumns;
    int mRows;
    Vorlane::ParticleSet mParticles;
    float mGravity;
    float mTilt;
    float mVelocityDamping;
    Vorlane::SharedPtr<Vorlane::Texture> mTexture;
    int mConstraintIterations;
    int mStepsPerUpdate;
    int mVertexCount;
    // Rewritten in place by every draw.
    std::vector<Vorlane::PositionTextureColorVert> mVertices;
};

}  // namespace Cascadoria
