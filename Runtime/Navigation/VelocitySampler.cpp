/*
 * Picks an agent's next velocity by scoring candidate velocities against nearby moving circles and
 * wall segments and keeping the cheapest. Callers size the obstacle arrays with Init, then for
 * each agent clear them with Reset, add circles and segments, and run one of the two samplers.
 * Either sampler first derives per-obstacle data for that agent, so obstacles must be added before
 * sampling. The grid sampler scores one fixed lattice, while the adaptive one repeats a ring
 * pattern around the best result so far at a shrinking scale. Both return how many candidates were
 * scored, and all geometry tests on candidates use only x and z.
 */
#include "Runtime/Navigation/VelocitySampler.h"

#include "Runtime/Navigation/NavAllocator.h"
#include "Runtime/Navigation/NavMeshMath.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cfloat>
#include <cmath>
#include <new>

namespace {

// These caps bound the stack array in SampleAdaptive: one centre plus 32 * 4 ring points gives
// 129. Presets are clamped to them there, so both places must stay in step.
const int kMaxAdaptiveDivisions = 32;
const int kMaxAdaptiveRings = 4;
const int kMaxPatternPoints = 1 + kMaxAdaptiveDivisions * kMaxAdaptiveRings;

float Length2D(const Vector3f& v) { return NavSqrt(v.x * v.x + v.z * v.z); }

// Returns raw memory with no constructors run, so each element must be filled before it is read.
template <class T>
T* AllocateArray(int count) {
    return count > 0 ? static_cast<T*>(NavAllocate(sizeof(T) * count, kNavAllocPermanent)) : nullptr;
}

}  // namespace

// Solves origin + t * direction = p + s * (q - p) in the xz plane. Because t is limited to 0..1, a
// crossing farther away than the full length of direction is no hit. Near-parallel lines are
// rejected before the division, in which case t is left unwritten.
bool IntersectRaySegment(const float* origin, const float* direction, const float* p, const float* q, float& t) {
    float v[3], w[3];
    VecSub(v, q, p);
    VecSub(w, origin, p);
    const float d = VecPerp2D(direction, v);
    if (NavAbs(d) < 1e-6f) return false;
    const float inverse = 1.0f / d;
    t = VecPerp2D(v, w) * inverse;
    if (t < 0.0f || t > 1.0f) return false;
    const float s = VecPerp2D(direction, w) * inverse;
    return s >= 0.0f && s <= 1.0f;
}

VelocitySampler::VelocitySampler()
    : m_InverseHorizonTime(0.5f),
      m_MaxSpeed(0.0f),
      m_InverseMaxSpeed(0.0f),
      m_CircleCapacity(0),
      m_CircleCount(0),
      m_Circles(nullptr),
      m_SegmentCapacity(0),
      m_SegmentCount(0),
      m_Segments(nullptr) {}

VelocitySampler::~VelocitySampler() { Free(); }

void VelocitySampler::Free() {
    NavFree(m_Circles);
    NavFree(m_Segments);
    m_Circles = nullptr;
    m_Segments = nullptr;
    m_CircleCapacity = m_SegmentCapacity = 0;
    m_CircleCount = m_SegmentCount = 0;
}

// Any earlier arrays and their contents are dropped first. If either allocation fails both are
// released and the capacities stay 0, so later Add calls store nothing.
bool VelocitySampler::Init(int circleCapacity, int segmentCapacity) {
    Free();
    m_Circles = AllocateArray<Circle>(circleCapacity);
    m_Segments = AllocateArray<Segment>(segmentCapacity);
    if ((circleCapacity > 0 && !m_Circles) || (segmentCapacity > 0 && !m_Segments)) {
        Free();
        return false;
    }
    m_CircleCapacity = circleCapacity;
    m_SegmentCapacity = segmentCapacity;
    return true;
}

void VelocitySampler::Reset() {
    m_CircleCount = 0;
    m_SegmentCount = 0;
}

// Circles beyond the capacity are silently dropped, so the order of adding decides which ones
// count. The direction and side normal are not set until Prepare runs.
void VelocitySampler::AddCircle(const Vector3f& position, float radius, const Vector3f& velocity,
                                const Vector3f& desiredVelocity) {
    if (m_CircleCount >= m_CircleCapacity) return;
    Circle& circle = m_Circles[m_CircleCount++];
    circle.position = position;
    circle.radius = radius;
    circle.velocity = velocity;
    circle.desiredVelocity = desiredVelocity;
}

void VelocitySampler::AddSegment(const Vector3f& start, const Vector3f& end, uint8_t wall) {
    if (m_SegmentCount >= m_SegmentCapacity) return;
    Segment& segment = m_Segments[m_SegmentCount++];
    segment.start = start;
    segment.end = end;
    segment.wall = wall;
    segment.touch = 0;
}

void VelocitySampler::Prepare(const Vector3f& position, const Vector3f& desiredVelocity, float touchRadius) {
    for (int i = 0; i < m_CircleCount; ++i) {
        Circle& circle = m_Circles[i];
        float direction[3];
        VecSub(direction, circle.position.GetPtr(), position.GetPtr());
        // A neighbour on top of the agent gets an arbitrary direction.
        if (VecLengthSqr(direction) < 0.00001f) direction[0] = 1.0f;
        VecNormalize(direction);
        circle.direction = Vector3f(direction);
        float dv[3];
        VecSub(dv, circle.desiredVelocity.GetPtr(), desiredVelocity.GetPtr());
        // Chooses one of the two perpendiculars to the direction, from how the two desired
        // velocities differ sideways. Comparing with 0.01 instead of 0 keeps nearly parallel cases
        // on the first choice rather than flipping with rounding.
        if (VecPerp2D(direction, dv) < 0.01f) {
            circle.sideNormal = Vector3f(-direction[2], 0.0f, direction[0]);
        } else {
            circle.sideNormal = Vector3f(direction[2], 0.0f, -direction[0]);
        }
    }
    // With a touchRadius of 0.5, walls nearer than 0.51 count as touched.
    const float touchSqr = (touchRadius + 0.01f) * (touchRadius + 0.01f);
    for (int i = 0; i < m_SegmentCount; ++i) {
        Segment& segment = m_Segments[i];
        float t;
        segment.touch = DistancePtSegSqr2D(position.GetPtr(), segment.start.GetPtr(), segment.end.GetPtr(), t) <
                        touchSqr;
    }
}

// The preset is copied because ScoreSample reads it from the member. Zeroing outVelocity gives the
// result when no candidate wins, and it also means the caller must not pass the same object as one
// of the input vectors.
void VelocitySampler::SetUp(const Vector3f& position, const Vector3f& desiredVelocity, float touchRadius,
                            float maxSpeed, const AvoidancePreset& preset, Vector3f& outVelocity) {
    Prepare(position, desiredVelocity, touchRadius);
    m_Preset = preset;
    // A zero horizon or speed would turn every penalty into NaN; they count as nothing instead.
    m_InverseHorizonTime = preset.horizonTime > 0.0f ? 1.0f / preset.horizonTime : 0.0f;
    m_MaxSpeed = maxSpeed;
    m_InverseMaxSpeed = maxSpeed > 0.0f ? 1.0f / maxSpeed : 0.0f;
    outVelocity = Vector3f(0.0f, 0.0f, 0.0f);
}

float VelocitySampler::ScoreSample(const Vector3f& candidate, const Vector3f& position, float radius,
                                   const Vector3f& velocity, const Vector3f& desiredVelocity,
                                   const Vector3f& steeringTarget) const {
    const float* c = candidate.GetPtr();
    const float* p = position.GetPtr();
    float vab[3];
    // With the neighbour's velocity subtracted below, this is 2 * candidate - own velocity -
    // neighbour's velocity. A change of 0.5 in the candidate thus shifts the relative velocity by
    // 1, which leaves half of the avoiding to the neighbour.
    VecScale(vab, c, 2.0f);
    VecSub(vab, vab, velocity.GetPtr());

    float side = 0.0f;
    float tmin = m_Preset.horizonTime;
    for (int i = 0; i < m_CircleCount; ++i) {
        const Circle& circle = m_Circles[i];
        float w[3];
        VecSub(w, vab, circle.velocity.GetPtr());
        // Penalises passing on the sideNormal side. With w 1 along direction and 0.5 along
        // sideNormal, both terms are 1 and the penalty is full; heading straight at the circle
        // gives 0.
        side += NavClamp(NavMin(0.5f + 0.5f * VecDot2D(circle.direction.GetPtr(), w),
                                2.0f * VecDot2D(circle.sideNormal.GetPtr(), w)),
                         0.0f, 1.0f);
        const float a = VecDot2D(w, w);
        // With almost no relative motion there is no meeting time, and the divisions by a below
        // would blow up. The side term has already been counted.
        if (a < 0.0001f) continue;
        float s[3];
        VecSub(s, circle.position.GetPtr(), p);
        const float combined = radius + circle.radius;
        const float b = VecDot2D(w, s);
        // Discriminant for the time when the centres are exactly combined apart. For s = (10, 0),
        // w = (2, 0) and combined = 2: a = 4, b = 20, d = 16, so contact comes at (20 - 4) / 4 =
        // 4. A negative d means the paths never touch.
        const float d = b * b - a * (VecDot2D(s, s) - combined * combined);
        if (d < 0.0f) continue;
        const float root = NavSqrt(d);
        float t = (b - root) / a;
        // Already overlapping: leaving sooner is better.
        if (t < 0.0f && (b + root) / a > 0.0f) t = -t * 0.5f;
        if (t >= 0.0f && t < tmin) tmin = t;
    }
    if (m_CircleCount > 0) side /= static_cast<float>(m_CircleCount);

    for (int i = 0; i < m_SegmentCount; ++i) {
        const Segment& segment = m_Segments[i];
        float t;
        if (segment.touch) {
            float edge[3];
            VecSub(edge, segment.end.GetPtr(), segment.start.GetPtr());
            const float normal[3] = {-edge[2], 0.0f, edge[0]};
            // The order of start and end decides which side is blocked: an edge along +x has its
            // normal along +z, so candidates with negative z are ignored and the others count as
            // immediate impact.
            if (VecDot2D(normal, c) < 0.0f) continue;
            t = 0.0f;
        } else {
            if (!IntersectRaySegment(p, c, segment.start.GetPtr(), segment.end.GetPtr(), t)) continue;
            // Doubling makes a wall weigh less than a neighbour met at the same time: a hit at 0.4
            // counts as 0.8.
            t *= 2.0f;
        }
        if (t < tmin) tmin = t;
    }

    const float desired = m_Preset.desiredVelocityWeight * VecDist2D(c, desiredVelocity.GetPtr()) * m_InverseMaxSpeed;
    const float current = m_Preset.currentVelocityWeight * VecDist2D(c, velocity.GetPtr()) * m_InverseMaxSpeed;
    const float sidePenalty = m_Preset.sideWeight * side;
    // The 0.1 keeps the divisor above zero. Immediate impact costs 10 times the weight, while a
    // clear path, where tmin is still the horizon, costs about 0.91 times.
    const float impact = m_Preset.timeOfImpactWeight / (0.1f + tmin * m_InverseHorizonTime);
    float score = desired + current + sidePenalty + impact;

    const float desiredSpeed = Length2D(desiredVelocity);
    const float targetDistance = VecDist2D(p, steeringTarget.GetPtr());
    if (m_Preset.targetWeight > 0.0f && desiredSpeed > 0.001f &&
        targetDistance > m_Preset.horizonTime * desiredSpeed) {
        float reached[3];
        VecMad(reached, p, c, m_Preset.horizonTime);
        const float candidateSqr = VecDot2D(c, c);
        // Estimated cost of moving at the candidate for the horizon and then straight to the
        // target at desired speed, divided by the cost of going directly. With horizon 2, desired
        // speed 1 and target 10 away, heading straight there gives (4 + 16) / 20 = 1 and standing
        // still gives (2 + 20) / 20 = 1.1.
        const float spent = (1.0f + candidateSqr / (desiredSpeed * desiredSpeed)) * m_Preset.horizonTime +
                            2.0f * VecDist2D(reached, steeringTarget.GetPtr()) / desiredSpeed;
        score += m_Preset.targetWeight * spent / (2.0f * targetDistance / desiredSpeed);
    }
    return score;
}

// Returns 1 when the candidate was scored, even if it did not win, and 0 when it was too fast. The
// strict comparison lets the earlier of two equal candidates stand.
int VelocitySampler::ConsiderSample(const Vector3f& candidate, float limitSqr, const Vector3f& position,
                                    float radius, const Vector3f& velocity, const Vector3f& desiredVelocity,
                                    const Vector3f& steeringTarget, float& lowest, Vector3f& best) const {
    if (candidate.x * candidate.x + candidate.z * candidate.z > limitSqr) return 0;
    const float score = ScoreSample(candidate, position, radius, velocity, desiredVelocity, steeringTarget);
    if (score < lowest) {
        lowest = score;
        best = candidate;
    }
    return 1;
}

int VelocitySampler::SampleGrid(const Vector3f& position, float radius, float touchRadius, float maxSpeed,
                                const Vector3f& velocity, const Vector3f& desiredVelocity,
                                const Vector3f& steeringTarget, Vector3f& outVelocity,
                                const AvoidancePreset& preset) {
    SetUp(position, desiredVelocity, touchRadius, maxSpeed, preset, outVelocity);
    const int n = preset.gridSize;
    const float bias = preset.velocityBias;
    const float centreX = desiredVelocity.x * bias, centreZ = desiredVelocity.z * bias;
    // A grid of one sample has no spacing: it scores the centre alone.
    const float cs = n > 1 ? maxSpeed * 2.0f * (1.0f - bias) / static_cast<float>(n - 1) : 0.0f;
    const float half = static_cast<float>(n - 1) * cs * 0.5f;
    const float limitSqr = (maxSpeed + 0.5f * cs) * (maxSpeed + 0.5f * cs);
    float lowest = FLT_MAX;
    int scored = 0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Vector3f candidate(centreX + x * cs - half, 0.0f, centreZ + y * cs - half);
            scored += ConsiderSample(candidate, limitSqr, position, radius, velocity, desiredVelocity,
                                     steeringTarget, lowest, outVelocity);
        }
    }
    return scored;
}

int VelocitySampler::SampleAdaptive(const Vector3f& position, float radius, float touchRadius, float maxSpeed,
                                    const Vector3f& velocity, const Vector3f& desiredVelocity,
                                    const Vector3f& steeringTarget, Vector3f& outVelocity,
                                    const AvoidancePreset& preset) {
    SetUp(position, desiredVelocity, touchRadius, maxSpeed, preset, outVelocity);
    const int divisions = NavClamp<int>(preset.adaptiveDivisions, 1, kMaxAdaptiveDivisions);
    const int rings = NavClamp<int>(preset.adaptiveRings, 1, kMaxAdaptiveRings);
    const float da = 2.0f * float(M_PI) / static_cast<float>(divisions);
    const float baseAngle = std::atan2(desiredVelocity.z, desiredVelocity.x);

    float pattern[kMaxPatternPoints * 2];
    int points = 0;
    pattern[points * 2] = 0.0f;
    pattern[points * 2 + 1] = 0.0f;
    ++points;
    for (int i = 0; i < rings; ++i) {
        const float r = static_cast<float>(rings - i) / static_cast<float>(rings);
        // Rings run from the outermost inwards, and every second one is turned by half a step so
        // its points fall between the spokes of its neighbours. Ring 0 starts along the desired
        // velocity.
        float a = baseAngle + ((i & 1) ? 0.5f * da : 0.0f);
        for (int j = 0; j < divisions; ++j) {
            pattern[points * 2] = std::cos(a) * r;
            pattern[points * 2 + 1] = std::sin(a) * r;
            ++points;
            a += da;
        }
    }

    const float bias = preset.velocityBias;
    Vector3f result(desiredVelocity.x * bias, 0.0f, desiredVelocity.z * bias);
    float cr = maxSpeed * (1.0f - bias);
    const float limitSqr = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);
    int scored = 0;
    // Each pass searches half the radius of the one before. Pattern point 0 is the centre, so the
    // previous winner is scored again and can only be replaced by something cheaper. With a depth
    // of 0 the biased desired velocity is returned unscored.
    for (int pass = 0; pass < preset.adaptiveDepth; ++pass) {
        Vector3f best(0.0f, 0.0f, 0.0f);
        float lowest = FLT_MAX;
        for (int i = 0; i < points; ++i) {
            const Vector3f candidate(result.x + cr * pattern[i * 2], 0.0f, result.z + cr * pattern[i * 2 + 1]);
            scored += ConsiderSample(candidate, limitSqr, position, radius, velocity, desiredVelocity,
                                     steeringTarget, lowest, best);
        }
        result = best;
        cr *= 0.5f;
    }
    outVelocity = result;
    return scored;
}
