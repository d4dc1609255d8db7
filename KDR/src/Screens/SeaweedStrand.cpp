/*
 * Simulates a strand as a chain of points and turns it into a textured ribbon. init lays the
 * points upward from the root and sizes the vertex array. Each update then alternates forces,
 * integration and length corrections, and finally puts the root back. Speed is held as the gap
 * between a point's position and oldPosition, so damping and touch work by shifting oldPosition.
 * draw rebuilds the vertices from the current points and needs both init and a texture first.
 */
#include "Screens/SeaweedStrand.h"

#include "Graphics/OpenGL/GLFunctions.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Math/Color.h"
#include "Math/MathHelpers.h"
#include "Utilities/Logger.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const int kMinimumSegments = 2;
const Vector2 kPointSize(5.0f, 5.0f);
const float kSwayPhaseOffset = degToRad(33.0f);

}  // namespace

SeaweedStrand::SeaweedStrand()
    : mWidth(1.0f),
      mNumSegments(5),
      mSegmentLength(0.2f),
      mSwayStrength(300.0f),
      mSwayTime(0.0f),
      mBuoyancy(-300.0f),
      mDriftFactor(0.0f),
      mDamping(0.92f),
      mConstraintIterations(3),
      mSubSteps(6),
      mStiffness(0.4f),
      mNumVertices(0) {}

SeaweedStrand::~SeaweedStrand() = default;

void SeaweedStrand::init(float width, float length, int segments, const Vector2& bottom, float mass, float phase) {
    // The correction comes first because segments then divides the length and sizes both the
    // points and the vertex array.
    if (segments < kMinimumSegments) {
        Logger::printf("KDR", Logger::ERROR, "A seaweed strand of %d segments is made with %d\n", segments,
                       kMinimumSegments);
        segments = kMinimumSegments;
    }
    // Strands given different phases sway out of step with each other.
    mSwayTime = phase;
    mBuoyancy *= ScreenCoord::getResConvertFactor().y;
    mWidth = width;
    mNumSegments = segments;
    mSegmentLength = length / static_cast<float>(segments);
    mBottomPosition = bottom;

    mPoints.initParticles(static_cast<unsigned int>(segments + 1));
    for (int i = 0; i <= segments; ++i) {
        int index = -1;
        // Screen y grows downward, so the minus sign stacks the points upward: length 200 in 4
        // segments puts them 50 apart and the tip 200 above the root.
        const Vector2 position = bottom + Vector2(0.0f, -static_cast<float>(i) * mSegmentLength);
        mPoints.addParticle(i == 0 ? 0.0f : mass, position, 0.0f, kPointSize, index);
    }

    // A repeated init keeps the array when the strand keeps its length in points.
    const int vertexCount = (segments + 2) * 2;
    if (!mVertices || vertexCount != mNumVertices) {
        mVertices.reset(new PositionTextureColorVert[vertexCount]);
    }
    mNumVertices = vertexCount;
}

// The position is stored as well as applied, because update pins the root to the stored value
// again. Setting oldPosition too keeps the move from becoming speed.
void SeaweedStrand::setBottomPosition(const Vector2& position) {
    mBottomPosition = position;
    if (mPoints.getNumParticles() == 0) {
        return;
    }
    Particle& root = mPoints.getParticle(0);
    root.position = position;
    root.oldPosition = position;
}

void SeaweedStrand::update(float dt) {
    if (mPoints.getNumParticles() == 0) {
        return;
    }
    mSwayTime += dt;
    // Each sub-step integrates the whole dt, so changing mSubSteps changes how fast the strand
    // moves, not just how stiff it is.
    for (int step = 0; step < mSubSteps; ++step) {
        _applySpringForces();
        mPoints.updateParticles(dt);
        for (int pass = 0; pass < mConstraintIterations; ++pass) {
            _applyPositionConstraints();
        }
    }
    setBottomPosition(mBottomPosition);
}

void SeaweedStrand::_applySpringForces() {
    // The product of a slow and a three times faster sine stays within plus or minus
    // mSwayStrength. The offset lies inside the factor 3, so its 33 degrees shift the fast wave by
    // 99. mSwayTime advances once per update, so all sub-steps share one value.
    const float sway = std::sin(mSwayTime) * std::sin(3.0f * (mSwayTime + kSwayPhaseOffset)) * mSwayStrength;
    for (int i = 0; i <= mNumSegments; ++i) {
        Particle& point = mPoints.getParticle(i);
        point.force += Vector2(mDriftFactor * mBuoyancy, mBuoyancy);
        if (i == 1 || i == 2) {
            point.force.x += sway;
        }
        // Keeps 92% of the speed in each sub-step, which over 6 sub-steps leaves about 61%.
        point.oldPosition = point.position + (point.oldPosition - point.position) * mDamping;
    }
}

void SeaweedStrand::_applyPositionConstraints() {
    for (int i = 0; i < mNumSegments; ++i) {
        Particle& lower = mPoints.getParticle(i);
        Particle& upper = mPoints.getParticle(i + 1);
        const Vector2 d = upper.position - lower.position;
        const float len = d.length();
        const Vector2 u = len > 1e-8f ? d / len : Vector2::Zero;
        // e is each end's share of the correction. With stiffness 0.4, rest length 10 and actual
        // length 12 it is 0.4, so the two ends together close 0.8 of the excess 2. A squeezed
        // segment gives a negative e and is pushed apart.
        const float e = mStiffness * (len - mSegmentLength) * 0.5f;
        if (i == 0) {
            // The root must stay put, so the point above it takes both shares.
            upper.position -= u * (2.0f * e);
        } else {
            lower.position += u * e;
            upper.position -= u * e;
        }
    }
}

void SeaweedStrand::_fillVertices() {
    const Rect rect = mTexture->getTextureRect();
    const Color white = Color::White;
    PositionTextureColorVert* vertex = mVertices.get();
    for (int j = 0; j <= mNumSegments; ++j) {
        const Vector2 position = mPoints.getParticle(j).position;
        // The tip has no next point and borrows the direction of the last segment.
        const Vector2 direction = j < mNumSegments ? mPoints.getParticle(j + 1).position - position
                                                   : position - mPoints.getParticle(j - 1).position;
        const Vector2 normal = direction.normalisedCopy().getPerpendicular() * (mWidth / 2.0f);
        // The root takes the bottom edge of the texture rect and the tip the top edge.
        const float v = rect.upper_left.y + rect.size.y -
                        static_cast<float>(j) / static_cast<float>(mNumSegments) * rect.size.y;
        PositionTextureColorVert a(position + normal, rect.upper_left.x, v, 0);
        a.setColor(white);
        PositionTextureColorVert b(position - normal, rect.upper_left.x + rect.size.x, v, 0);
        b.setColor(white);
        *vertex++ = a;
        // Doubling the first and last vertex adds the 2 that init counts beyond two per point: 5
        // segments give 6 * 2 + 2 = 14.
        if (j == 0) {
            *vertex++ = a;
        }
        *vertex++ = b;
        if (j == mNumSegments) {
            *vertex++ = b;
        }
    }
}

void SeaweedStrand::draw(SpriteBatch*) {
    if (!mVertices || !mTexture) {
        return;
    }
    _fillVertices();
    // The sprite batch may leave its vertex buffer bound; the strand draws from memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GraphicsGL::setTextureEnabled(true);
    GraphicsGL::bindTexture(mTexture->getName());
    GraphicsGL::enableVertexClientState();
    GraphicsGL::enableTextureClientState();
    GraphicsGL::enableColorClientState();
    const GLsizei stride = sizeof(PositionTextureColorVert);
    // The offsets 8 and 16 follow the vertex layout of two position floats, two texture floats,
    // then the colour. They must change with PositionTextureColorVert.
    const char* base = reinterpret_cast<const char*>(mVertices.get());
    gl().VertexPointer(2, GL_FLOAT, stride, base);
    gl().TexCoordPointer(2, GL_FLOAT, stride, base + 8);
    gl().ColorPointer(4, GL_UNSIGNED_BYTE, stride, base + 16);
    gl().DrawArrays(GL_TRIANGLE_STRIP, 0, mNumVertices);
    GraphicsGL::disableVertexClientState();
    GraphicsGL::disableTextureClientState();
    GraphicsGL::disableColorClientState();
}

// Pushes points near the pointer by changing their speed, not their position, so the strand swings
// on afterwards. The root is skipped.
void SeaweedStrand::handleTouchMoved(const Vector2& current, const Vector2& previous, float scale) {
    const float radius = 2.0f * mSegmentLength;
    const Vector2 move = (current - previous) * scale;
    for (int i = 1; i <= mNumSegments && i < static_cast<int>(mPoints.getNumParticles()); ++i) {
        Particle& point = mPoints.getParticle(i);
        const float dist = (point.position - current).length();
        if (dist > radius) {
            continue;
        }
        // The push grows from the root towards the tip, where k is 0.12. A tip half a radius away
        // has falloff 0.5, so a scaled move of 10 shifts its oldPosition by 0.6.
        const float k = 0.01f + (0.12f - 0.01f) * (static_cast<float>(i) / static_cast<float>(mNumSegments));
        const float falloff = clampf(1.0f - dist / radius, 0.3f, 1.0f);
        point.oldPosition -= move * k * falloff;
    }
}

}  // namespace Cascadoria
