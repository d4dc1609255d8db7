/*
 * Holds particle data as parallel arrays in which one index names one particle, with the length of
 * position serving as the count. The plain arrays move together through each operation, while the
 * rotation axis and emit accumulator take part only once their flags are set. Resize and the two
 * Add methods set the lengths; Copy, Swap, CopyInto and the record conversions then write by index
 * and resize nothing. AttachToBuffer instead points the arrays into one outside block, using the
 * same flags to decide its layout.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleArrays.h"

#include <cstdint>
#include <utility>

ParticleArrays::ParticleArrays() : hasRotationAxis(false), hasEmitAccumulator(false) {}

// An optional array whose flag is off keeps its old length here; its Add method later brings it to
// count().
void ParticleArrays::Resize(size_t n) {
    position.resize_uninitialized(n);
    velocity.resize_uninitialized(n);
    animatedVelocity.resize_uninitialized(n);
    rotation.resize_uninitialized(n);
    rotationalSpeed.resize_uninitialized(n);
    size.resize_uninitialized(n);
    color.resize_uninitialized(n);
    randomValue.resize_uninitialized(n);
    lifetime.resize_uninitialized(n);
    startLifetime.resize_uninitialized(n);
    if (hasRotationAxis) rotationAxis.resize_uninitialized(n);
    if (hasEmitAccumulator) emitAccumulator.resize_uninitialized(n);
}

// Sets the Y axis for the particles already present too. A second call would reset axes in use, so
// callers test hasRotationAxis first.
void ParticleArrays::AddRotationAxis() {
    hasRotationAxis = true;
    rotationAxis.resize_uninitialized(count());
    for (Vector3f& axis : rotationAxis) axis = Vector3f(0.0f, 1.0f, 0.0f);
}

// Starts the particles at zero carried-over emission. Like AddRotationAxis, a repeated call would
// wipe stored values.
void ParticleArrays::AddEmitAccumulator() {
    hasEmitAccumulator = true;
    emitAccumulator.resize_uninitialized(count());
    for (float& value : emitAccumulator) value = 0.0f;
}

// Overwrites the particle at to and leaves from as it was; equal indices change nothing. Removal
// relies on this to fill a hole with the last particle.
void ParticleArrays::Copy(size_t to, size_t from) {
    position[to] = position[from];
    velocity[to] = velocity[from];
    animatedVelocity[to] = animatedVelocity[from];
    rotation[to] = rotation[from];
    rotationalSpeed[to] = rotationalSpeed[from];
    size[to] = size[from];
    color[to] = color[from];
    randomValue[to] = randomValue[from];
    lifetime[to] = lifetime[from];
    startLifetime[to] = startLifetime[from];
    if (hasRotationAxis) rotationAxis[to] = rotationAxis[from];
    if (hasEmitAccumulator) emitAccumulator[to] = emitAccumulator[from];
}

void ParticleArrays::Swap(size_t a, size_t b) {
    std::swap(position[a], position[b]);
    std::swap(velocity[a], velocity[b]);
    std::swap(animatedVelocity[a], animatedVelocity[b]);
    std::swap(rotation[a], rotation[b]);
    std::swap(rotationalSpeed[a], rotationalSpeed[b]);
    std::swap(size[a], size[b]);
    std::swap(color[a], color[b]);
    std::swap(randomValue[a], randomValue[b]);
    std::swap(lifetime[a], lifetime[b]);
    std::swap(startLifetime[a], startLifetime[b]);
    if (hasRotationAxis) std::swap(rotationAxis[a], rotationAxis[b]);
    if (hasEmitAccumulator) std::swap(emitAccumulator[a], emitAccumulator[b]);
}

// The flags of the destination decide which optional arrays are written, and a source without one
// supplies the default. With offset 10 and three source particles, indices 10 to 12 are
// overwritten.
void ParticleArrays::CopyInto(const ParticleArrays& source, size_t offset) {
    for (size_t i = 0; i < source.count(); ++i) {
        const size_t to = offset + i;
        position[to] = source.position[i];
        velocity[to] = source.velocity[i];
        animatedVelocity[to] = source.animatedVelocity[i];
        rotation[to] = source.rotation[i];
        rotationalSpeed[to] = source.rotationalSpeed[i];
        size[to] = source.size[i];
        color[to] = source.color[i];
        randomValue[to] = source.randomValue[i];
        lifetime[to] = source.lifetime[i];
        startLifetime[to] = source.startLifetime[i];
        if (hasRotationAxis) rotationAxis[to] = source.hasRotationAxis ? source.rotationAxis[i] : Vector3f(0, 1, 0);
        if (hasEmitAccumulator) emitAccumulator[to] = source.hasEmitAccumulator ? source.emitAccumulator[i] : 0.0f;
    }
}

// The arrays must already have at least n elements, so SetParticles calls Resize first. Optional
// record fields are dropped while their flag is off.
void ParticleArrays::FromRecords(const ParticleRecord* records, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const ParticleRecord& r = records[i];
        position[i] = r.position;
        velocity[i] = r.velocity;
        animatedVelocity[i] = r.animatedVelocity;
        rotation[i] = r.rotation;
        rotationalSpeed[i] = r.rotationalSpeed;
        size[i] = r.size;
        color[i] = r.color;
        randomValue[i] = r.randomValue;
        lifetime[i] = r.lifetime;
        startLifetime[i] = r.startLifetime;
        if (hasRotationAxis) rotationAxis[i] = r.rotationAxis;
        if (hasEmitAccumulator) emitAccumulator[i] = r.emitAccumulator;
    }
}

void ParticleArrays::ToRecords(ParticleRecord* records, size_t n) const {
    for (size_t i = 0; i < n; ++i) {
        ParticleRecord& r = records[i];
        r.position = position[i];
        r.velocity = velocity[i];
        r.animatedVelocity = animatedVelocity[i];
        r.rotationAxis = hasRotationAxis ? rotationAxis[i] : Vector3f(0, 1, 0);
        r.rotation = rotation[i];
        r.rotationalSpeed = rotationalSpeed[i];
        r.size = size[i];
        r.color = color[i];
        r.randomValue = randomValue[i];
        r.lifetime = lifetime[i];
        r.startLifetime = startLifetime[i];
        r.emitAccumulator = hasEmitAccumulator ? emitAccumulator[i] : 0.0f;
    }
}

namespace {

// The cursor is taken by reference, so each call starts where the last one ended: 100 vectors of
// 12 bytes move it on by 1200.
template <class T>
void AttachArray(dynamic_array<T>& array, uint8_t*& cursor, size_t n) {
    T* first = reinterpret_cast<T*>(cursor);
    array.assign_external(first, first + n);
    cursor += n * sizeof(T);
}

}  // namespace

// The order of these calls is the buffer layout, and both sides must agree on the flags. For n =
// 100 the ten fixed arrays take 6400 bytes; the accumulator then starts at 7600 with a rotation
// axis present, but at 6400 without one.
void ParticleArrays::AttachToBuffer(void* buffer, size_t n) {
    uint8_t* cursor = static_cast<uint8_t*>(buffer);
    AttachArray(position, cursor, n);
    AttachArray(velocity, cursor, n);
    AttachArray(animatedVelocity, cursor, n);
    AttachArray(rotation, cursor, n);
    AttachArray(rotationalSpeed, cursor, n);
    AttachArray(size, cursor, n);
    AttachArray(color, cursor, n);
    AttachArray(randomValue, cursor, n);
    AttachArray(lifetime, cursor, n);
    AttachArray(startLifetime, cursor, n);
    if (hasRotationAxis) AttachArray(rotationAxis, cursor, n);
    if (hasEmitAccumulator) AttachArray(emitAccumulator, cursor, n);
}
