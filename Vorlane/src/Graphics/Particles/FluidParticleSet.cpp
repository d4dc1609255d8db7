/*
 * Keeps a pool of fluid particles, advances them and turns them into teardrop shapes that trail
 * from the current position to an older one. The vertex and buffer writers share one path: a
 * Shading describes colour and radius, _forEachEmitted picks the particles of a pass and a group,
 * and an emitter object writes ten vertices for each. The drawParticles family hands quads or
 * teardrops to a SpriteBatch instead and does not look at the group. Slots are walked by index up
 * to the pool's end, so each loop has to skip the dead ones.
 */
#include "Graphics/Particles/FluidParticleSet.h"

#include "Graphics/SpriteBatch.h"
#include "Math/VectorTools.h"

#include <cmath>
#include <cstring>

namespace Vorlane {

namespace {

// Half the square root of 2, which puts the diagonal corners of the octagon on the unit circle.
constexpr float HALF_SQRT2 = 0.70710677f;

// Maps an offset from -1..1 to a texture coordinate in 0..1: (0, 1) becomes (0.5, 1) and (-1, 0)
// becomes (0, 0.5).
constexpr Vector2 uvOf(const Vector2& offset) { return Vector2(0.5f + 0.5f * offset.x, 0.5f + 0.5f * offset.y); }


// A mass of 0 gets an inverse of 0 instead of a division by zero; a mass of 2 gives 0.5.
float inverseOf(float mass) { return mass == 0.0f ? 0.0f : 1.0f / mass; }

// Cosine and sine of the turn that brings offset (0, 1) onto the direction d.
struct Turn {
    float c;
    float s;
};

// The turn is atan2(d.y, d.x) - pi/2, whose cosine and sine are d.y / |d| and -d.x / |d|:
// no trigonometry per particle. Without a direction atan2 gives 0, so the turn is -pi/2.
Turn turnTowards(const Vector2& d) {
    // Worked out in double, where the square of even the largest float does not overflow.
    const double x = static_cast<double>(d.x);
    const double y = static_cast<double>(d.y);
    const double length = std::sqrt(x * x + y * y);
    if (length == 0.0) {
        return Turn{0.0f, -1.0f};
    }
    // For d = (0, 2) this is no turn at all; for d = (1, 0) it is cosine 0 and sine -1, a quarter
    // turn that takes (0, 1) to (1, 0).
    return Turn{static_cast<float>(y / length), static_cast<float>(-x / length)};
}

// How a writer colours a particle and how large it makes it.
struct Shading {
    enum Kind { BY_DENSITY, BY_DENSITY_WITH_RADII, BY_HEAT };

    // Decides which of the fields below shade reads; the makers fill the others with zeros or
    // default colours.
    Kind kind;
    Color colourA;
    Color colourB;
    Color tint;
    float low;
    float high;
    // Read only for BY_DENSITY_WITH_RADII; the other kinds take half the particle's width as the
    // radius.
    float minRadius;
    float maxRadius;
    // These three are read only for BY_HEAT, chosen by the sign of the heat value.
    Color negative;
    Color zero;
    Color positive;
};

// The initialiser lists here and in the two makers below go by position, so they have to follow
// the field order of Shading.
Shading densityShading(const Color& a, const Color& b, float low, float high, const Color& tint) {
    Shading s = {Shading::BY_DENSITY, a, b, tint, low, high, 0.0f, 0.0f, Color(), Color(), Color()};
    return s;
}

Shading radiusShading(const Color& a, const Color& b, float low, float high, float minRadius, float maxRadius,
                      const Color& tint) {
    Shading s = {Shading::BY_DENSITY_WITH_RADII, a, b, tint, low, high, minRadius, maxRadius, Color(), Color(), Color()};
    return s;
}

Shading heatShading(const Color& negative, const Color& zero, const Color& positive) {
    Shading s = {Shading::BY_HEAT, Color(), Color(), Color(), 0.0f, 0.0f, 0.0f, 0.0f, negative, zero, positive};
    return s;
}

// Gives a particle its packed colour and its radius. Heat picks one of three fixed colours with no
// blending; the density kinds blend.
void shade(const FluidParticle& p, const Shading& shading, uint32_t& packed, float& radius) {
    if (shading.kind == Shading::BY_HEAT) {
        const Color& colour = p.heatValue < 0.0f ? shading.negative
                              : p.heatValue > 0.0f ? shading.positive
                                                   : shading.zero;
        packed = packColor(colour);
        radius = p.size.x * 0.5f;
        return;
    }
    const float t = getInterpVal(p.density, shading.low, shading.high);
    // The density colour comes first and is then drawn towards the tint by the particle's dryness,
    // so a dryness of 0 leaves it untinted.
    packed = packColor(shading.colourA.lerp(shading.colourB, t).lerp(shading.tint, p.dryness));
    // The same t drives colour and radius, so with radii given the two change together.
    radius = shading.kind == Shading::BY_DENSITY_WITH_RADII ? lerp(shading.minRadius, shading.maxRadius, t)
                                                             : p.size.x * 0.5f;
}

// Keeps the index inside positionHistory: a negative length gives 0, the current end of the trail,
// and one that is too large gives the oldest entry.
int historyIndex(int historyLength) { return clampi(historyLength, 0, FluidParticle::HISTORY_SIZE - 1); }

// The buffer writers' shape: a plain octagon, or three points pulled in around the tail
// once the tail trails more than 0.7 r behind.
int writeTeardrop(char* out, uint32_t packed, const Vector2& head, const Vector2& tail, float radius) {
    const Vector2 d = tail - head;
    // With a radius of 10, a tail 6 away leaves the octagon plain, while one 8 away stretches it.
    const bool stretched = d.length() > 0.7f * radius;
    const Turn turn = stretched ? turnTowards(d) : Turn{1.0f, 0.0f};
    int written = 0;
    for (int k = 0; k < 8; ++k) {
        const Vector2 o = VectorTools::rotateVector(FluidParticleSet::mTeardropOffsets[k], turn.c, turn.s);
        // Offsets 0 to 2 are the ones on the (0, 1) side, which the turn has brought round to face
        // the tail. They form a cap of 0.3 r there, and the other five stay on the circle around
        // the head.
        const Vector2 position = (stretched && k <= 2) ? tail + o * (radius * 0.3f) : head + o * radius;
        const Vector2& uv = FluidParticleSet::mTeardropUVs[k];
        const PositionTextureColorVert vertex(position, uv.x, uv.y, packed);
        // Doubling the first and last corner makes ten vertices per particle. In a triangle strip
        // the repeated corners give triangles without area, so consecutive particles are not
        // joined visibly, and the even number keeps the winding the same.
        const int copies = (k == 0 || k == 7) ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            // Copied as bytes, so the output needs no particular alignment.
            std::memcpy(out + written, &vertex, sizeof(vertex));
            written += static_cast<int>(sizeof(vertex));
        }
    }
    return written;
}

}  // namespace

// The order zigzags from the (0, 1) end to the (0, -1) end, as a triangle strip needs. The shape
// code also relies on it: index 0 is the tip and 1 and 2 its neighbours, so reordering would pull
// the wrong corners to the tail.
const Vector2 FluidParticleSet::mTeardropOffsets[8] = {
    Vector2(0.0f, 1.0f),         Vector2(-HALF_SQRT2, HALF_SQRT2),  Vector2(HALF_SQRT2, HALF_SQRT2),
    Vector2(-1.0f, 0.0f),        Vector2(1.0f, 0.0f),               Vector2(-HALF_SQRT2, -HALF_SQRT2),
    Vector2(HALF_SQRT2, -HALF_SQRT2), Vector2(0.0f, -1.0f),
};

// Must keep the order of mTeardropOffsets, as both are read with the same k. The coordinates come
// from the unturned offsets, so the texture turns with the shape.
const Vector2 FluidParticleSet::mTeardropUVs[8] = {
    uvOf(Vector2(0.0f, 1.0f)),          uvOf(Vector2(-HALF_SQRT2, HALF_SQRT2)), uvOf(Vector2(HALF_SQRT2, HALF_SQRT2)),
    uvOf(Vector2(-1.0f, 0.0f)),         uvOf(Vector2(1.0f, 0.0f)),              uvOf(Vector2(-HALF_SQRT2, -HALF_SQRT2)),
    uvOf(Vector2(HALF_SQRT2, -HALF_SQRT2)), uvOf(Vector2(0.0f, -1.0f)),
};

FluidParticleSet::FluidParticleSet() : mParticles(0, 0), mIntegrator(), mPostUpdateCallback() {}

void FluidParticleSet::initParticles(unsigned int n) { mParticles.reset(n); }

// Starts at rest: the old position equals the position, and velocity and force are zero.
bool FluidParticleSet::addParticle(float mass, const Vector2& position, const Vector2& size, int& index) {
    return addParticle(mass, position, position, size, Vector2::Zero, Vector2::Zero, index);
}

bool FluidParticleSet::addParticle(float mass, const Vector2& position, const Vector2& oldPosition,
                                   const Vector2& size, const Vector2& velocity, const Vector2& force, int& index) {
    // When the pool has no slot to give, index is left negative and the call returns false, so the
    // caller has to test the result before using index.
    index = mParticles.take();
    if (index < 0) {
        return false;
    }
    FluidParticle& p = mParticles.at(index);
    p.mass = mass;
    p.inverseMass = inverseOf(mass);
    p.position = position;
    p.oldPosition = oldPosition;
    p.velocity = velocity;
    p.force = force;
    p.size = size;
    p.life = -1.0f;
    p.density = 0.0f;
    p.nearDensity = 0.0f;
    p.gridCell = 0;
    p.heatValue = 0.0f;
    // The whole history starts at the spawn point. A new particle therefore has a trail of length
    // zero, not one leading back to wherever the slot's last particle was.
    for (Vector2& entry : p.positionHistory) {
        entry = position;
    }
    p.useGravity = true;
    return true;
}

void FluidParticleSet::removeParticle(int index) { mParticles.release(index); }

void FluidParticleSet::updateParticles(float dt) {
    for (int i = 0; i < mParticles.end(); ++i) {
        FluidParticle& p = mParticles.at(i);
        if (!p.alive) {
            continue;
        }
        integrateParticle(p, dt);
    }
    // Called after the whole loop, so the callback sees the particles after the same step. The
    // parameters live on the stack and are valid only during the call.
    if (mPostUpdateCallback) {
        PostUpdateParameters parameters = {this};
        mPostUpdateCallback->invoke(&parameters);
    }
}

// Splits the particles of one group into two passes by slot index. With n = 3, selection true
// takes slots 0, 3, 6 and false takes 1, 2, 4, 5, so the two passes together visit each particle
// once. With n = 1, true takes everything and false nothing. Dead slots count too, so a particle
// stays in its pass as long as it keeps its slot. The emitter is passed by value and therefore has
// to keep its totals behind pointers.
template <typename Emit>
void FluidParticleSet::_forEachEmitted(int n, bool selection, int key, Emit emit) const {
    // A divisor of 0 would make the remainder below undefined, so it is logged and replaced.
    if (n < 1) {
        Logger::printf("Vorlane", Logger::ERROR, "FluidParticleSet: pass divisor %d is below 1; 1 is used", n);
        n = 1;
    }
    for (int i = 0; i < mParticles.end(); ++i) {
        const FluidParticle& p = mParticles.at(i);
        if (!p.alive || p.group != key || (i % n == 0) != selection) {
            continue;
        }
        emit(p);
    }
}

// Writes one particle as a taper over three points of its trail. It adds ten vertices at count and
// moves count on, so the caller needs room for ten per particle emitted. Unlike writeTeardrop it
// has no threshold: the shape narrows gradually as the tail moves away.
void FluidParticleSet::_drawIntoVertBuffer(PositionTextureColorVert* vertices, unsigned int& count,
                                           unsigned int packedColour, const Vector2& head, const Vector2& middle,
                                           const Vector2& tail, float radius, float widen) const {
    const Vector2 d = tail - head;
    // With a radius of 10 and a tail 15 away, s is 0.5: the middle radius is 7.5 and the tail
    // radius 6.5, each before widen. With no trail the three radii are equal.
    const float s = getInterpVal(d.length(), 0.0f, 3.0f * radius);
    const float headRadius = radius + widen;
    const float middleRadius = lerp(radius, 0.5f * radius, s) + widen;
    const float tailRadius = lerp(radius, 0.3f * radius, s) + widen;
    const Turn turn = turnTowards(d);
    for (int k = 0; k < 8; ++k) {
        const Vector2 o = VectorTools::rotateVector(mTeardropOffsets[k], turn.c, turn.s);
        Vector2 position;
        // Corner 0 goes to the tail, 1 and 2 to the middle and 3 to 7 to the head.
        if (k == 0) {
            position = tail + o * tailRadius;
        } else if (k <= 2) {
            position = middle + o * middleRadius;
        } else {
            position = head + o * headRadius;
        }
        const PositionTextureColorVert vertex(position, mTeardropUVs[k].x, mTeardropUVs[k].y, packedColour);
        vertices[count++] = vertex;
        // The ends are doubled for the same reason as in writeTeardrop.
        if (k == 0 || k == 7) {
            vertices[count++] = vertex;
        }
    }
}

namespace {

// The array writers' loop body, shared by their three colourings.
struct VertBufferEmitter {
    // The pointers refer to the caller's arguments and locals, so an emitter must not outlive the
    // call that made it.
    const FluidParticleSet* set;
    PositionTextureColorVert* vertices;
    unsigned int* count;
    const Shading* shading;
    int history;
    float widen;

    void operator()(const FluidParticle& p) const {
        uint32_t packed = 0;
        float radius = 0.0f;
        shade(p, *shading, packed, radius);
        // The middle point is the entry halfway along the trail: a history index of 5 uses entry
        // 2, while 0 and 1 both use entry 0.
        set->_drawIntoVertBuffer(vertices, *count, packed, p.position, p.positionHistory[history / 2],
                                 p.positionHistory[history], radius, widen);
    }
};

struct BufferEmitter {
    char* out;
    // Counts bytes, not vertices, and doubles as the offset at which the next particle is written.
    int* written;
    const Shading* shading;
    int history;

    void operator()(const FluidParticle& p) const {
        uint32_t packed = 0;
        float radius = 0.0f;
        shade(p, *shading, packed, radius);
        *written += writeTeardrop(out + *written, packed, p.position, p.positionHistory[history], radius);
    }
};

}  // namespace

// Appends at count without resetting it, so several passes or groups can go into one array by
// calling again with the same count.
void FluidParticleSet::drawIntoVertBuffer(PositionTextureColorVert* vertices, unsigned int& count,
                                          const Color& colourA, const Color& colourB, float low, float high, int n,
                                          bool selection, int historyLength, float widen, const Color& tint,
                                          int key) const {
    const Shading shading = densityShading(colourA, colourB, low, high, tint);
    _forEachEmitted(n, selection, key,
                    VertBufferEmitter{this, vertices, &count, &shading, historyIndex(historyLength), widen});
}

void FluidParticleSet::drawIntoVertBuffer(PositionTextureColorVert* vertices, unsigned int& count,
                                          const Color& colourA, const Color& colourB, float low, float high,
                                          float minRadius, float maxRadius, int n, bool selection,
                                          int historyLength, float widen, const Color& tint, int key) const {
    const Shading shading = radiusShading(colourA, colourB, low, high, minRadius, maxRadius, tint);
    _forEachEmitted(n, selection, key,
                    VertBufferEmitter{this, vertices, &count, &shading, historyIndex(historyLength), widen});
}

// Colours by the sign of the heat value; the radius comes from the particle's size, and there is
// no tint.
void FluidParticleSet::drawIntoVertBuffer(PositionTextureColorVert* vertices, unsigned int& count,
                                          const Color& negativeColour, const Color& zeroColour,
                                          const Color& positiveColour, int n, bool selection, int historyLength,
                                          float widen, int key) const {
    const Shading shading = heatShading(negativeColour, zeroColour, positiveColour);
    _forEachEmitted(n, selection, key,
                    VertBufferEmitter{this, vertices, &count, &shading, historyIndex(historyLength), widen});
}

// Starts at the beginning of buffer on each call and returns the bytes written. To append a second
// pass, the caller moves the buffer on by the returned amount.
int FluidParticleSet::writeIntoBuffer(void* buffer, const Color& colourA, const Color& colourB, float low,
                                      float high, int n, bool selection, int historyLength, const Color& tint,
                                      int key) const {
    const Shading shading = densityShading(colourA, colourB, low, high, tint);
    int written = 0;
    _forEachEmitted(n, selection, key,
                    BufferEmitter{static_cast<char*>(buffer), &written, &shading, historyIndex(historyLength)});
    return written;
}

int FluidParticleSet::writeIntoBuffer(void* buffer, const Color& colourA, const Color& colourB, float low,
                                      float high, float minRadius, float maxRadius, int n, bool selection,
                                      int historyLength, const Color& tint, int key) const {
    const Shading shading = radiusShading(colourA, colourB, low, high, minRadius, maxRadius, tint);
    int written = 0;
    _forEachEmitted(n, selection, key,
                    BufferEmitter{static_cast<char*>(buffer), &written, &shading, historyIndex(historyLength)});
    return written;
}

int FluidParticleSet::writeIntoBuffer(void* buffer, const Color& negativeColour, const Color& zeroColour,
                                      const Color& positiveColour, int n, bool selection, int historyLength,
                                      int key) const {
    const Shading shading = heatShading(negativeColour, zeroColour, positiveColour);
    int written = 0;
    _forEachEmitted(n, selection, key,
                    BufferEmitter{static_cast<char*>(buffer), &written, &shading, historyIndex(historyLength)});
    return written;
}

// A mask of 0 skips no slot, so this draws each live particle.
void FluidParticleSet::drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& slow,
                                     const Color& fast, int layer, float minSpeed, float speedRange) const {
    drawParticles(batch, texture, slow, fast, layer, minSpeed, speedRange, 0);
}

void FluidParticleSet::drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& slow,
                                     const Color& fast, int layer, float minSpeed, float speedRange,
                                     int mask) const {
    for (int i = 0; i < mParticles.end(); ++i) {
        const FluidParticle& p = mParticles.at(i);
        // The mask thins out the drawing by slot index: 1 keeps the even slots, 3 keeps each
        // fourth one.
        if (!p.alive || (i & mask) != 0) {
            continue;
        }
        // Speed is placed between minSpeed and minSpeed + speedRange: with 10 and 30, a speed of
        // 25 lies halfway between slow and fast.
        const float t = getInterpVal(p.velocity.fastLength(), minSpeed, minSpeed + speedRange);
        batch.drawQuad(layer, texture, p.position, 0.0f, p.size, slow.lerp(fast, t), Multiply);
    }
}

void FluidParticleSet::drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& colourA,
                                     const Color& colourB, int layer, float* ignored, float low, float high) const {
    (void)ignored;
    for (int i = 0; i < mParticles.end(); ++i) {
        const FluidParticle& p = mParticles.at(i);
        if (!p.alive) {
            continue;
        }
        const Color colour = colourA.lerp(colourB, getInterpVal(p.density, low, high));
        // The tail is history entry 1 here, not a length chosen by the caller as in the buffer
        // writers.
        batch.drawTeardrop(layer, texture, p.position, p.positionHistory[1], p.size.x * 0.5f, colour, Multiply, false);
    }
}

void FluidParticleSet::drawParticles(SpriteBatch& batch, const SharedPtr<Texture>& texture, const Color& colourA,
                                     const Color& colourB, int layer, float* ignored, float low, float high,
                                     float minRadius, float maxRadius, int mask) const {
    (void)ignored;
    for (int i = 0; i < mParticles.end(); ++i) {
        const FluidParticle& p = mParticles.at(i);
        if (!p.alive || (i & mask) != 0) {
            continue;
        }
        const float t = getInterpVal(p.density, low, high);
        // The blended value is halved, so the range acts as diameters: 2 and 4 at t = 0.5 give a
        // radius of 1.5. The shade function uses its radii unhalved.
        const float radius = lerp(minRadius, maxRadius, t) * 0.5f;
        batch.drawTeardrop(layer, texture, p.position, p.positionHistory[1], radius, colourA.lerp(colourB, t),
                           Multiply, false);
    }
}

void FluidParticleSet::drawParticlesTeardrop(SpriteBatch& batch, const SharedPtr<Texture>& texture,
                                             const Color& colour, int layer) const {
    for (int i = 0; i < mParticles.end(); ++i) {
        const FluidParticle& p = mParticles.at(i);
        if (p.alive) {
            batch.drawTeardrop(layer, texture, p.position, p.positionHistory[1], p.size.x * 0.5f, colour, Multiply,
                               false);
        }
    }
}

}  // namespace Vorlane
