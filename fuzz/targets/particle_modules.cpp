// Stored particle-system settings: the eight config fields and the fifteen module blocks as
// a particle system stores them. The first byte picks the byte order. Whatever reads is
// clamped as after a load and then drives a few steps of every module on a small set of
// particles, which must stay inside their arrays and never convert a wild float to an int.

#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"

#include <cstddef>
#include <cstdint>

namespace {

// Turns raw bytes into one set of particle settings and runs the modules on it. The entry point
// picks a reader type, Read fills a StoredSettings through its Transfer template, and Exercise
// clamps the result before using it. The modules work on one shared ParticleArrays, so the order
// of their calls matters. Settings, particles and emission clock are locals, made anew for each
// input.
struct StoredSettings {
    ParticleSystemConfig config;
    InitialModule initial;
    ShapeModule shape;
    EmissionModule emission;
    SizeModule size;
    RotationModule rotation;
    ColorModule color;
    UVModule uv;
    VelocityModule velocity;
    ForceModule force;
    ClampVelocityModule clampVelocity;
    SizeBySpeedModule sizeBySpeed;
    RotationBySpeedModule rotationBySpeed;
    ColorBySpeedModule colorBySpeed;
    CollisionModule collision;
    SubModule sub;

    static const char* GetTypeString() { return "ParticleSystem"; }
    // A template, so that the plain and the byte-swapping reader share one field list. The order
    // of the calls is the layout the input is read with; moving a line changes which bytes the
    // later fields get.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(config.lengthInSec, "lengthInSec");
        transfer.Transfer(config.startDelay, "startDelay");
        transfer.Transfer(config.speed, "speed");
        transfer.Transfer(config.randomSeed, "randomSeed");
        transfer.Transfer(config.looping, "looping");
        transfer.Transfer(config.prewarm, "prewarm");
        transfer.Transfer(config.playOnAwake, "playOnAwake");
        transfer.Transfer(config.moveWithTransform, "moveWithTransform");
        transfer.Align();
        transfer.Transfer(initial, "InitialModule");
        transfer.Transfer(shape, "ShapeModule");
        transfer.Transfer(emission, "EmissionModule");
        transfer.Transfer(size, "SizeModule");
        transfer.Transfer(rotation, "RotationModule");
        transfer.Transfer(color, "ColorModule");
        transfer.Transfer(uv, "UVModule");
        transfer.Transfer(velocity, "VelocityModule");
        transfer.Transfer(force, "ForceModule");
        transfer.Transfer(clampVelocity, "ClampVelocityModule");
        transfer.Transfer(sizeBySpeed, "SizeBySpeedModule");
        transfer.Transfer(rotationBySpeed, "RotationBySpeedModule");
        transfer.Transfer(colorBySpeed, "ColorBySpeedModule");
        transfer.Transfer(collision, "CollisionModule");
        transfer.Transfer(sub, "SubModule");
    }

    // Calls through the base class, so each module applies its own limits. The config is not a
    // module and stays as read, which is why Exercise guards lengthInSec itself.
    void CheckConsistency() {
        ParticleSystemModule* modules[] = {&initial,  &shape, &emission,      &size,        &rotation,
                                           &color,    &uv,    &velocity,      &force,       &clampVelocity,
                                           &sizeBySpeed, &rotationBySpeed, &colorBySpeed, &collision, &sub};
        for (ParticleSystemModule* module : modules) module->CheckConsistency();
    }
};

void Exercise(StoredSettings& s) {
    s.CheckConsistency();
    ParticleArrays ps;
    ps.AddRotationAxis();
    // Sixteen matches the fixed arrays colors, sizes and frames below, which are filled up to
    // ps.count(); change them together.
    ps.Resize(16);
    Matrix4x4f emission;
    emission.SetTranslate(Vector3f(1, 2, 3));
    s.initial.random.SetSeed(s.config.randomSeed);
    s.initial.Start(ps, 0, emission, 0.3f);
    // The mesh shape has no cached mesh here and places nothing.
    s.shape.Start(ps, 0, emission);
    ParticleModuleContext context = {&ps, emission, s.config.moveWithTransform, Vector3f(0, -9.81f, 0)};
    // NaN fails the comparison and so yields 0.1 as well: 5.0 stays 5.0, while 0.05, -1 and NaN
    // become 0.1.
    const float length = s.config.lengthInSec > 0.1f ? s.config.lengthInSec : 0.1f;
    EmissionClock clock;
    float t = 0.0f;
    for (int step = 0; step < 4; ++step) {
        const float dt = 0.03f;
        s.initial.Update(context, 0, ps.count(), dt);
        s.rotation.Update(ps, 0, ps.count());
        s.velocity.Update(context, 0, ps.count());
        s.force.Update(context, 0, ps.count(), dt);
        s.clampVelocity.Update(ps, 0, ps.count());
        s.rotationBySpeed.Update(ps, 0, ps.count());
        // Lowered after the updates, so the modules of a step see the lifetime from its start; the
        // four steps take off 0.12 in all.
        for (size_t i = 0; i < ps.count(); ++i) ps.lifetime[i] -= dt;
        s.emission.CountEmission(clock, Vector3f(0, 1, 0), t, t + dt, dt, length);
        // A window whose end lies before its start, as when a looping system wraps: with length 5
        // it runs from 4.99 to 0.02, and 0.01 + 0.02 is the same 0.03 as dt.
        s.emission.CountEmission(clock, Vector3f(0, 1, 0), length - 0.01f, 0.02f, dt, length);
        t += dt;
    }
    ColorRGBAByte colors[16];
    float sizes[16];
    float frames[16];
    for (size_t i = 0; i < ps.count(); ++i) {
        colors[i] = ps.color[i];
        sizes[i] = ps.size[i];
    }
    s.color.Update(ps, colors);
    s.colorBySpeed.Update(ps, colors);
    s.size.Update(ps, sizes);
    s.sizeBySpeed.Update(ps, sizes);
    s.uv.Update(ps, frames);
}

template <class Reader>
void Read(const uint8_t* data, size_t size) {
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    // The source is built over this copy, so both stay in scope until End() has run.
    MemoryCacheReader source(bytes);
    StoredSettings settings;
    Reader reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    reader.Transfer(settings, "Base");
    reader.GetCachedReader().End();
    Exercise(settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Only the lowest bit counts: 0x03 swaps, 0x02 does not. The byte itself is not passed on as
    // settings.
    const bool swapped = (data[0] & 1) != 0;
    if (swapped) Read<StreamReadSwapTransfer>(data + 1, size - 1);
    else Read<StreamReadTransfer>(data + 1, size - 1);
    return 0;
}
