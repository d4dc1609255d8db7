/*
 * Covers emission, the exchange of particles with scripts, and the reading of older stored data.
 * Emission tests set equal minimum and maximum rates so that the amount is fixed, then advance
 * with StepEmitter. Exchange tests put particles in through Set or EmitParticle and read them back
 * through GetParticles or the raw array. Too many records are cut to the limit and a bad range is
 * refused, each with one report.
 */
#include "Runtime/Filters/Tests/LegacyParticleTestSupport.h"

#include "Runtime/Graphics/Tests/ReportLog.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"

#include <cmath>

class ParticleEmitterTest : public LegacyParticleTest {};

TEST_F(ParticleEmitterTest, AccumulatorCarriesFractionsOfAParticle) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.m_MinEmission = emitter.m_MaxEmission = 10.0f;
    // Each frame adds 10 x 0.016 = 0.16. Six make 0.96, still no particle; the seventh makes 1.12,
    // which emits one and keeps 0.12.
    for (int frame = 1; frame <= 6; ++frame) emitter.StepEmitter(0.016f);
    EXPECT_EQ(0, emitter.GetParticleCount());
    emitter.StepEmitter(0.016f);
    EXPECT_EQ(1, emitter.GetParticleCount());
    EXPECT_NEAR(0.12f, emitter.GetEmissionAccumulator(), 1e-4f);
}

TEST_F(ParticleEmitterTest, OneShotReservesAndEmitsAtMostTheLimit) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.m_OneShot = true;
    // For a one-shot the emission value is a count, not a rate: 20000 x 0.02 would be just 400. It
    // is cut to the limit before space is reserved, so the capacity fits exactly.
    emitter.m_MinEmission = emitter.m_MaxEmission = 20000.0f;
    emitter.StepEmitter(0.02f);
    EXPECT_EQ(ParticleEmitter::kMaxParticles, emitter.GetParticleCount());
    EXPECT_EQ(static_cast<size_t>(ParticleEmitter::kMaxParticles), emitter.GetParticleArray().capacity());
    emitter.StepEmitter(0.02f);  // not empty: no second burst
    EXPECT_EQ(ParticleEmitter::kMaxParticles, emitter.GetParticleCount());
}

TEST_F(ParticleEmitterTest, DisabledOrInactiveEmittersDoNothing) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.m_MinEmission = emitter.m_MaxEmission = 1000.0f;
    emitter.SetEnabled(false);
    // Enabled, this step would emit 1000 x 0.1 = 100 particles.
    emitter.StepEmitter(0.1f);
    EXPECT_EQ(0, emitter.GetParticleCount());
    // Without a time manager the frame has no time: the global update runs nothing.
    emitter.SetEnabled(true);
    EXPECT_TRUE(emitter.IsInEmitterList());
    ParticleEmitter::UpdateAllParticleSystems();
    EXPECT_EQ(0, emitter.GetParticleCount());
}

TEST_F(ParticleEmitterTest, SetParticlesDropsTheDeadAndRaisesStartEnergy) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    // Energy 2 above start energy 1 raises the start energy to 2. The second record has no energy
    // left and is dropped, so the third moves up to index 1.
    Set(emitter, {ScriptRecord(Vector3f(1, 0, 0), Vector3f(0, 0, 0), 2.0f, 1.0f),
                  ScriptRecord(Vector3f(2, 0, 0), Vector3f(0, 0, 0), 0.0f),
                  ScriptRecord(Vector3f(3, 0, 0), Vector3f(0, 0, 0), 1.0f)});
    ASSERT_EQ(2, emitter.GetParticleCount());
    EXPECT_EQ(2.0f, emitter.GetParticleArray()[0].startEnergy);
    EXPECT_EQ(3.0f, emitter.GetParticleArray()[1].position.x);
}

TEST_F(ParticleEmitterTest, SetParticlesTakesAtMostTheLimit) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    std::vector<ScriptParticle> many(ParticleEmitter::kMaxParticles + 5, ScriptRecord(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1));
    ReportLog log;
    Set(emitter, many);
    EXPECT_EQ(ParticleEmitter::kMaxParticles, emitter.GetParticleCount());
    ASSERT_EQ(1u, ReportLog::Messages().size());
    EXPECT_EQ("You are assigning more than 16250 particles", ReportLog::Messages()[0]);
}

TEST_F(ParticleEmitterTest, GetParticlesOutOfBoundsCopiesNothing) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    Set(emitter, {ScriptRecord(Vector3f(1, 0, 0), Vector3f(0, 0, 0), 1.0f)});
    struct Case {
        int first;
        int count;
        bool copied;
    };
    const Case cases[] = {{0, 2, false}, {-1, 1, false}, {0, -1, false}, {0, 1, true}};
    for (const Case& test : cases) {
        ScriptParticle out[2] = {};
        // A marker to show whether the call wrote here. With one particle stored, a count of 2
        // reaches past the end, and then even the readable first record must not be copied.
        out[0].size = -7.0f;
        ReportLog log;
        EXPECT_EQ(test.copied, emitter.GetParticles(out, test.first, test.count)) << test.first << " " << test.count;
        EXPECT_EQ(test.copied ? 1.0f : -7.0f, out[0].size);
        EXPECT_EQ(test.copied ? 0u : 1u, ReportLog::Messages().size());
        if (!test.copied) {
            EXPECT_EQ("Reading out of bounds particles", ReportLog::Messages()[0]);
        }
    }
}

TEST_F(ParticleEmitterTest, ScriptParticlesShowDegreesAndFloatColours) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    // Angles go in and out in degrees but are stored in radians: 90 becomes half of pi. Colour
    // bytes come back divided by 255, so 51 reads as 0.2.
    emitter.EmitParticle(Vector3f(1, 2, 3), Vector3f(0, 1, 0), 0.5f, 4.0f, ColorRGBAByte(255, 0, 51, 255), 90.0f, 180.0f);
    EXPECT_NEAR(3.14159265f / 2, emitter.GetParticleArray()[0].rotation, 1e-6f);
    ScriptParticle out;
    ASSERT_TRUE(emitter.GetParticles(&out, 0, 1));
    EXPECT_NEAR(90.0f, out.rotation, 1e-4f);
    EXPECT_NEAR(180.0f, out.angularVelocity, 1e-4f);
    EXPECT_EQ(4.0f, out.startEnergy);
    EXPECT_NEAR(0.2f, out.color.b, 1e-6f);
}

TEST_F(ParticleEmitterTest, EmitVelocityTakesTheEmitterMotion) {
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    Transform& transform = *static_cast<Transform*>(emitter.GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    emitter.m_WorldVelocity = Vector3f(0, 1, 0);
    emitter.m_EmitterVelocityScale = 0.5f;
    emitter.m_MinEmission = emitter.m_MaxEmission = 100.0f;
    emitter.StepEmitter(0.1f);  // 10 particles at rest
    const int before = emitter.GetParticleCount();
    // The move comes after a first step, which gives the emitter an earlier position to measure
    // from: 1 unit in 0.1 seconds is the 10 per second below.
    transform.SetPosition(Vector3f(1, 0, 0));
    emitter.StepEmitter(0.1f);
    ASSERT_GT(emitter.GetParticleCount(), before);
    // (0, 1, 0) + (1, 0, 0) x 10 per second x 0.5.
    const Vector3f v = emitter.GetParticleArray()[static_cast<size_t>(before)].velocity;
    EXPECT_NEAR(5.0f, v.x, 1e-3f);
    EXPECT_NEAR(1.0f, v.y, 1e-3f);
}

TEST_F(ParticleEmitterTest, FirstLayoutStoredFortyTimesTheVelocityScale) {
    EllipsoidParticleEmitter& source = MakeEmitter();
    source.m_EmitterVelocityScale = 2.0f;
    source.m_MaxSize = 0.75f;
    const dynamic_array<uint8_t> bytes = WriteToBytes(source);
    TypeTree tree;
    BuildTypeTree(source, tree, 0);
    for (int version : {1, 2}) {
        // The same bytes are read under both versions: version 1 divides the stored 2.0 by 40,
        // giving 0.05, and version 2 takes it as it is. The size must come through unchanged both
        // times.
        tree.m_Version = version;
        EllipsoidParticleEmitter& read = MakeEmitter("read");
        MemoryCacheReader stream(bytes);
        SafeBinaryRead reader(0);
        reader.InitRead(stream, 0, bytes.size(), tree);
        read.VirtualRedirectTransfer(reader);
        EXPECT_EQ(version == 1 ? 0.05f : 2.0f, read.m_EmitterVelocityScale) << version;
        EXPECT_EQ(0.75f, read.m_MaxSize);
    }
}
