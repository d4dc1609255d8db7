#pragma once

#include "Runtime/Math/Vector3.h"

#include <cstdint>

// How one kind of agent weighs the candidate velocities and which sampling pattern it uses.
struct AvoidancePreset {
    float velocityBias = 0.7f;
    float desiredVelocityWeight = 1.0f;
    float currentVelocityWeight = 0.0f;
    float sideWeight = 0.8f;
    float timeOfImpactWeight = 1.0f;
    float targetWeight = 0.0f;
    float horizonTime = 2.0f;
    uint8_t gridSize = 0;  // 0 selects the adaptive pattern
    uint8_t adaptiveDivisions = 7;
    uint8_t adaptiveRings = 3;
    uint8_t adaptiveDepth = 3;
};

// The obstacles around one agent (moving circles for its neighbours, segments for walls)
// and the choice of the candidate velocity with the lowest penalty among them.
class VelocitySampler {
public:
    struct Circle {
        Vector3f position;
        Vector3f velocity;
        Vector3f desiredVelocity;
        float radius;
        Vector3f direction;   // unit vector from the agent to the circle
        Vector3f sideNormal;  // the side on which to pass it
    };
    struct Segment {
        Vector3f start;
        Vector3f end;
        uint8_t wall;
        uint8_t touch;  // the agent already touches it
    };

    VelocitySampler();
    ~VelocitySampler();
    VelocitySampler(const VelocitySampler&) = delete;
    VelocitySampler& operator=(const VelocitySampler&) = delete;

    bool Init(int circleCapacity, int segmentCapacity);
    void Reset();
    void AddCircle(const Vector3f& position, float radius, const Vector3f& velocity, const Vector3f& desiredVelocity);
    void AddSegment(const Vector3f& start, const Vector3f& end, uint8_t wall);

    // Both return the number of candidates scored.
    int SampleGrid(const Vector3f& position, float radius, float touchRadius, float maxSpeed,
                   const Vector3f& velocity, const Vector3f& desiredVelocity, const Vector3f& steeringTarget,
                   Vector3f& outVelocity, const AvoidancePreset& preset);
    int SampleAdaptive(const Vector3f& position, float radius, float touchRadius, float maxSpeed,
                       const Vector3f& velocity, const Vector3f& desiredVelocity, const Vector3f& steeringTarget,
                       Vector3f& outVelocity, const AvoidancePreset& preset);

    // The penalty of one candidate after a sampling set-up; public for the tests of the scoring.
    float ScoreSample(const Vector3f& candidate, const Vector3f& position, float radius, const Vector3f& velocity,
                      const Vector3f& desiredVelocity, const Vector3f& steeringTarget) const;
    void SetUp(const Vector3f& position, const Vector3f& desiredVelocity, float touchRadius, float maxSpeed,
               const AvoidancePreset& preset, Vector3f& outVelocity);

    int GetCircleCount() const { return m_CircleCount; }
    const Circle& GetCircle(int i) const { return m_Circles[i]; }
    int GetSegmentCount() const { return m_SegmentCount; }
    const Segment& GetSegment(int i) const { return m_Segments[i]; }

private:
    void Free();
    void Prepare(const Vector3f& position, const Vector3f& desiredVelocity, float touchRadius);
    // Scores a candidate within the speed limit and keeps it when it is strictly better;
    // returns 1 when it was scored.
    int ConsiderSample(const Vector3f& candidate, float limitSqr, const Vector3f& position, float radius,
                       const Vector3f& velocity, const Vector3f& desiredVelocity, const Vector3f& steeringTarget,
                       float& lowest, Vector3f& best) const;

    AvoidancePreset m_Preset;
    float m_InverseHorizonTime;
    float m_MaxSpeed;
    float m_InverseMaxSpeed;
    int m_CircleCapacity;
    int m_CircleCount;
    Circle* m_Circles;
    int m_SegmentCapacity;
    int m_SegmentCount;
    Segment* m_Segments;
};

// Where the ray from origin along direction crosses segment p-q, in x and z: the ray's
// parameter t, or false when they do not cross.
bool IntersectRaySegment(const float* origin, const float* direction, const float* p, const float* q, float& t);
