#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstddef>

// The script side's per-particle record: 80 bytes in this field order.
struct ParticleRecord {
    Vector3f position;
    Vector3f velocity;
    Vector3f animatedVelocity;
    Vector3f rotationAxis;
    float rotation;
    float rotationalSpeed;
    float size;
    ColorRGBAByte color;
    float randomValue;
    float lifetime;
    float startLifetime;
    float emitAccumulator;
};
static_assert(sizeof(ParticleRecord) == 80, "the script bindings share this layout");

// The particles as a structure of arrays, all of one length; the two optional arrays exist
// only while a feature needs them.
class ParticleArrays {
public:
    ParticleArrays();

    size_t count() const { return position.size(); }
    // Growing keeps the existing particles; new elements are left for the caller to fill.
    void Resize(size_t n);
    void AddRotationAxis();
    void AddEmitAccumulator();
    void Copy(size_t to, size_t from);
    void Swap(size_t a, size_t b);
    // Appends the particles of source at index offset and on; the arrays must hold them.
    void CopyInto(const ParticleArrays& source, size_t offset);
    void FromRecords(const ParticleRecord* records, size_t n);
    void ToRecords(ParticleRecord* records, size_t n) const;
    // Makes every array a view of length n into buffer (n x 80 bytes, array after array),
    // the optional ones only when their flag is set; the storage then owns nothing.
    void AttachToBuffer(void* buffer, size_t n);

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> rotationAxis;
    dynamic_array<float> rotation;
    dynamic_array<float> rotationalSpeed;
    dynamic_array<float> size;
    dynamic_array<ColorRGBAByte> color;
    dynamic_array<float> randomValue;
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    dynamic_array<float> emitAccumulator;
    bool hasRotationAxis;
    bool hasEmitAccumulator;
};
