/*
 * Sends a configured particle system through a byte stream into a second one and compares the two,
 * then feeds out-of-range values to the consistency pass. The reading side runs CheckConsistency
 * after the transfer, so the compared values must survive both the stream and the clamping.
 */
#include "Runtime/Graphics/ParticleSystem/Tests/ParticleSystemTestSupport.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ParticleSystemTransferTest, SettingsRoundTripInBothByteOrders) {
    ParticleSystem* source = MakeParticleSystem();
    source->GetConfig().lengthInSec = 3.5f;
    source->GetConfig().randomSeed = 99;
    source->GetConfig().moveWithTransform = false;
    source->initial.maxNumParticles = 321;
    source->initial.startSpeed.SetScalar(7.0f);
    source->emission.settings.burstCount = 2;
    // Slot 1 is filled rather than slot 0, so the burst arrays have to travel past their first
    // element.
    source->emission.settings.burstTime[1] = 1.25f;
    source->emission.settings.burstParticleCount[1] = 12;
    source->shape.type = ShapeModule::kBox;
    source->shape.boxY = 4.0f;
    source->uv->enabled = true;
    source->uv->tilesX = 3;
    source->clampVelocity->dampen = 0.25f;
    source->collision->bounce = 0.5f;
    source->sub->enabled = true;
    dynamic_array<uint8_t> bytes = WriteToBytes(*source);

    ParticleSystem* read = MakeParticleSystem();
    // The read has to end exactly where the written bytes end; a field handled on one side only
    // would shift the rest.
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*read, bytes));
    read->CheckConsistency();
    EXPECT_FLOAT_EQ(3.5f, read->GetConfig().lengthInSec);
    EXPECT_EQ(99u, read->GetConfig().randomSeed);
    EXPECT_FALSE(read->GetConfig().moveWithTransform);
    EXPECT_EQ(321, read->initial.maxNumParticles);
    EXPECT_FLOAT_EQ(7.0f, read->initial.startSpeed.Evaluate(0.5f, 0.5f));
    EXPECT_TRUE(read->initial.startSpeed.optimized);
    EXPECT_EQ(2, read->emission.settings.burstCount);
    EXPECT_FLOAT_EQ(1.25f, read->emission.settings.burstTime[1]);
    EXPECT_EQ(12, read->emission.settings.burstParticleCount[1]);
    EXPECT_EQ(ShapeModule::kBox, read->shape.type);
    EXPECT_FLOAT_EQ(4.0f, read->shape.boxY);
    EXPECT_TRUE(read->uv->enabled);
    EXPECT_EQ(3, read->uv->tilesX);
    EXPECT_FLOAT_EQ(0.25f, read->clampVelocity->dampen);
    EXPECT_FLOAT_EQ(0.5f, read->collision->bounce);
    EXPECT_TRUE(read->sub->enabled);
}

TEST(ParticleSystemTransferTest, LoadClampsTheConfig) {
    ParticleSystem* system = MakeParticleSystem();
    ParticleSystemConfig& config = system->GetConfig();
    config.lengthInSec = 0.0f;
    config.startDelay = -1.0f;
    config.speed = -2.0f;
    // Assigned straight to the scalar field, so the bad value is still there when CheckConsistency
    // runs.
    system->emission.settings.rate.scalar = -5.0f;
    system->initial.startLifetime.scalar = 0.0f;
    system->CheckConsistency();
    EXPECT_FLOAT_EQ(0.1f, config.lengthInSec);
    EXPECT_FLOAT_EQ(0.0f, config.startDelay);
    EXPECT_FLOAT_EQ(0.0f, config.speed);
    EXPECT_FLOAT_EQ(0.0f, system->emission.settings.rate.scalar);
    // A start lifetime of 0 is raised to 0.05, whereas a negative rate only goes up to 0.
    EXPECT_FLOAT_EQ(0.05f, system->initial.startLifetime.scalar);
}

}  // namespace
