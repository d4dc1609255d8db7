#include "FluidsFixture.h"

#include "Utilities/ValueTweaker.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

using namespace CascadoriaConstants;
using namespace FluidsTest;
using Cascadoria::FluidPair;
using Cascadoria::Fluids;
using Cascadoria::GridCell;
using Cascadoria::ParticleDescription;
using Vorlane::FluidParticle;
using Vorlane::Vector2;

namespace {

const float DT = PhysicsUpdateRate;

// The contacts each behaviour was handed, in the order the callbacks ran.
class ContactLog {
public:
    struct Call {
        int behavior;
        std::vector<Fluids::FluidCollisionRecord> records;
    };

    // Registers a behaviour for the pair whose callback logs under the returned number.
    int listen(Fluids& fluids, int a, int b) {
        Fluids::CollisionBehavior* behavior =
            new Fluids::CollisionBehavior(static_cast<Fluids::FluidCollisionBehavior>(0), -1, -1, false);
        mListeners.emplace_back(new Listener{this, static_cast<int>(mListeners.size())});
        behavior->setCollisionCallback(Vorlane::makeMemberCallback(mListeners.back().get(), &Listener::onContact));
        fluids.addCollisionBehavior(a, b, behavior);
        return mListeners.back()->id;
    }

    // The world's eight reactions, in its order; returns their numbers by pair.
    void listenAsTheWorld(Fluids& fluids) {
        const int pairs[8][2] = {{FT_Rodur, FT_Contaminated}, {FT_Rodur, FT_Lava}, {FT_Contaminated, FT_Lava},
                                 {FT_Mud, FT_Contaminated},   {FT_Mud, FT_Lava},   {FT_Mud, FT_Mud},
                                 {FT_Rodur, FT_Mud},          {FT_Steam, FT_Mud}};
        for (const auto& pair : pairs) {
            listen(fluids, pair[0], pair[1]);
        }
    }

    const std::vector<Call>& calls() const { return mCalls; }
    size_t recordsOf(int behavior) const {
        size_t count = 0;
        for (const Call& call : mCalls) {
            count += call.behavior == behavior ? call.records.size() : 0;
        }
        return count;
    }

private:
    struct Listener {
        ContactLog* log;
        int id;
        void onContact(void* parameters) {
            log->mCalls.push_back(
                Call{id, static_cast<Fluids::FluidCollisionCallbackParameters*>(parameters)->records});
        }
    };

    std::vector<std::unique_ptr<Listener>> mListeners;
    std::vector<Call> mCalls;
};

// The world's registration numbers of listenAsTheWorld.
enum WorldReaction {
    WATER_CONTAMINATED,
    WATER_OOZE,
    CONTAMINATED_OOZE,
    MUD_CONTAMINATED,
    MUD_OOZE,
    MUD_MUD,
    WATER_MUD,
    STEAM_MUD
};

ParticleDescription addAt(Fluids& fluids, int type, const Vector2& position, float temperature) {
    const ParticleDescription d = addFluid(fluids, type, position);
    particleOf(fluids, d).heatValue = temperature;
    return d;
}

// Position and velocity as if it had moved at that speed in the last step.
ParticleDescription addMoving(Fluids& fluids, int type, const Vector2& position, const Vector2& velocity) {
    const ParticleDescription d = addFluid(fluids, type, position);
    FluidParticle& p = particleOf(fluids, d);
    p.oldPosition = position - velocity * DT;
    p.velocity = velocity;
    return d;
}

std::vector<std::pair<ParticleDescription, ParticleDescription>> pairsOf(const Fluids& fluids) {
    std::vector<std::pair<ParticleDescription, ParticleDescription>> pairs;
    for (unsigned int i = 0; i < fluids.getPairCount(); ++i) {
        pairs.emplace_back(fluids.getPair(i).first, fluids.getPair(i).second);
    }
    return pairs;
}

// A system maps only the tweakables that exist when it is built, and tweaks reach every
// later system: made before the system, this sets H to its built-in value, and puts it
// back afterwards.
class HTweak {
public:
    HTweak() { set(H_DISTANCE); }
    ~HTweak() { set(H_DISTANCE); }
    void set(float h) { Vorlane::ValueTweaker::setTweakableValue("H_DISTANCE", h); }
};

TEST(FluidsStepTest, TwoWaterParticlesOneApartMakeOnePairAtQ06) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    fluids->setAccelerometer(Vector2(0.0f, 0.0f));
    const ParticleDescription a = addFluid(*fluids, FT_Rodur, Vector2(0.0f, 0.0f));
    const ParticleDescription b = addFluid(*fluids, FT_Rodur, Vector2(1.0f, 0.0f));
    fluids->update(DT);

    ASSERT_EQ(1u, fluids->getPairCount());
    const FluidPair& pair = fluids->getPair(0);
    EXPECT_EQ(a, pair.first);
    EXPECT_EQ(b, pair.second);
    EXPECT_EQ(0, pair.first.mIsLive);
    EXPECT_EQ(1.0f, pair.distance);
    EXPECT_FLOAT_EQ(0.6f, pair.q);
    EXPECT_EQ(Vector2(1.0f, 0.0f), pair.direction);
    EXPECT_EQ(3.0f, pair.stiffness);
    EXPECT_EQ(1000.0f, pair.nearStiffness);
    EXPECT_EQ(16.0f, pair.restDensity);
    for (const ParticleDescription& d : {a, b}) {
        const FluidParticle& p = particleOf(*fluids, d);
        EXPECT_FLOAT_EQ(0.36f, p.density);
        EXPECT_FLOAT_EQ(0.216f, p.nearDensity);
        // 1.6 + (6 - 1.6) x 0.36
        EXPECT_FLOAT_EQ(3.184f, p.size.x);
        EXPECT_EQ(p.size.x, p.size.y);
    }
    // P = 3 (0.72 - 32), N = 1000 x 0.432, D = (0.6 P + 0.36 N) / 2 = 49.608 apart.
    EXPECT_NEAR(-49.608f * DT, particleOf(*fluids, a).velocity.x, 1e-4f);
    EXPECT_NEAR(49.608f * DT, particleOf(*fluids, b).velocity.x, 1e-4f);
    EXPECT_FALSE(fluids->getPairBufferFull());
}

TEST(FluidsStepTest, SteamBesideWaterNeitherPairsNorTouches) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    ContactLog log;
    log.listenAsTheWorld(*fluids);
    const ParticleDescription steam = addAt(*fluids, FT_Steam, Vector2(0.0f, 0.0f), 200.0f);
    const ParticleDescription water = addAt(*fluids, FT_Rodur, Vector2(1.0f, 0.0f), 60.0f);
    fluids->update(DT);

    EXPECT_EQ(0u, fluids->getPairCount());
    EXPECT_TRUE(log.calls().empty());
    EXPECT_EQ(200.0f, particleOf(*fluids, steam).heatValue);
    EXPECT_EQ(60.0f, particleOf(*fluids, water).heatValue);
    EXPECT_EQ(0.0f, particleOf(*fluids, water).density);
}

// Steam that touches water trades no heat, so only a behaviour makes the contact count:
// one registered for the pair, here after the world's, is handed it.
TEST(FluidsStepTest, SteamTouchingWaterIsRecordedOnceABehaviourListensForThePair) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    ContactLog log;
    log.listenAsTheWorld(*fluids);
    const int steamAndWater = log.listen(*fluids, FT_Rodur, FT_Steam);
    const ParticleDescription steam = addAt(*fluids, FT_Steam, Vector2(0.0f, 0.0f), 200.0f);
    const ParticleDescription water = addAt(*fluids, FT_Rodur, Vector2(1.0f, 0.0f), 60.0f);
    fluids->update(DT);

    EXPECT_EQ(0u, fluids->getPairCount());
    ASSERT_EQ(1u, log.recordsOf(steamAndWater));
    ASSERT_EQ(1u, log.calls().size());
    EXPECT_EQ(steam, log.calls()[0].records[0].first);
    EXPECT_EQ(water, log.calls()[0].records[0].second);
    EXPECT_EQ(200.0f, particleOf(*fluids, steam).heatValue);
    EXPECT_EQ(60.0f, particleOf(*fluids, water).heatValue);
}

TEST(FluidsStepTest, AParticleTouchesOneOtherFluidAStepTheFirstItMeets) {
    // Water at 60 between mud at 100 and contaminated water at 200. The left cell's column
    // is scanned first; mud reaches it at any range below 2.5, contaminated water only
    // below the collision distance.
    const struct {
        const char* name;
        Vector2 mud;
        Vector2 contaminated;
        int recorded;
        float water;
        float mudAfter;
        float contaminatedAfter;
    } cases[] = {
        // Exchange (0.3 + 0.1) / 2 x 40 = 8 with the mud.
        {"mud first", Vector2(-2.0f, 0.0f), Vector2(1.0f, 0.0f), WATER_MUD, 68.0f, 92.0f, 200.0f},
        // Exchange (0.3 + 0.1) / 2 x 140 = 28 with the contaminated water.
        {"contaminated first", Vector2(2.0f, 0.0f), Vector2(-1.0f, 0.0f), WATER_CONTAMINATED, 88.0f, 100.0f, 172.0f},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Fluids> fluids = makeFluids();
        ContactLog log;
        log.listenAsTheWorld(*fluids);
        const ParticleDescription water = addAt(*fluids, FT_Rodur, Vector2(0.0f, 0.0f), 60.0f);
        const ParticleDescription mud = addAt(*fluids, FT_Mud, c.mud, 100.0f);
        const ParticleDescription contaminated = addAt(*fluids, FT_Contaminated, c.contaminated, 200.0f);
        fluids->update(DT);

        ASSERT_EQ(1u, log.calls().size()) << c.name;
        const ContactLog::Call& call = log.calls()[0];
        EXPECT_EQ(c.recorded, call.behavior) << c.name;
        ASSERT_EQ(1u, call.records.size()) << c.name;
        EXPECT_EQ(water, call.records[0].first) << c.name;
        const Vector2 other = c.recorded == WATER_MUD ? c.mud : c.contaminated;
        EXPECT_NEAR(other.x * 0.5f, call.records[0].position.x, 1e-5f) << c.name;
        EXPECT_NEAR(0.0f, call.records[0].position.y, 1e-5f) << c.name;
        EXPECT_NEAR(c.water, particleOf(*fluids, water).heatValue, 1e-3f) << c.name;
        EXPECT_NEAR(c.mudAfter, particleOf(*fluids, mud).heatValue, 1e-3f) << c.name;
        EXPECT_NEAR(c.contaminatedAfter, particleOf(*fluids, contaminated).heatValue, 1e-3f) << c.name;
        // Both pairs still push.
        EXPECT_EQ(2u, fluids->getPairCount()) << c.name;
    }
}

TEST(FluidsStepTest, MudTouchesMudAtAnyRangeAndStillMeetsOneOtherFluid) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    ContactLog log;
    log.listenAsTheWorld(*fluids);
    // A triangle of side 2, beyond the collision distance, and contaminated water 1.2 from
    // the first mud only.
    const ParticleDescription mud0 = addFluid(*fluids, FT_Mud, Vector2(0.0f, 0.0f));
    const ParticleDescription mud1 = addFluid(*fluids, FT_Mud, Vector2(2.0f, 0.0f));
    const ParticleDescription mud2 = addFluid(*fluids, FT_Mud, Vector2(1.0f, -1.7f));
    const ParticleDescription contaminated = addFluid(*fluids, FT_Contaminated, Vector2(-1.2f, 0.0f));
    fluids->update(DT);

    EXPECT_EQ(3u, log.recordsOf(MUD_MUD));
    ASSERT_EQ(1u, log.recordsOf(MUD_CONTAMINATED));
    std::vector<std::pair<ParticleDescription, ParticleDescription>> touched;
    for (const ContactLog::Call& call : log.calls()) {
        for (const Fluids::FluidCollisionRecord& record : call.records) {
            touched.emplace_back(record.first, record.second);
        }
    }
    // Callbacks in registration order, records in the order the scans found them.
    const std::vector<std::pair<ParticleDescription, ParticleDescription>> expected = {
        {mud0, contaminated}, {mud0, mud1}, {mud0, mud2}, {mud1, mud2}};
    EXPECT_EQ(expected, touched);
}

TEST(FluidsStepTest, GravityActsAlongTheTilt) {
    const struct {
        int type;
        Vector2 accelerometer;
        Vector2 acceleration;
    } cases[] = {
        {FT_Rodur, Vector2(0.0f, -1.0f), Vector2(0.0f, -10.0f)},
        {FT_Rodur, Vector2(1.0f, 0.0f), Vector2(10.0f, 0.0f)},
        {FT_Rodur, Vector2(-0.6f, -0.8f), Vector2(-6.0f, -8.0f)},
        {FT_Mud, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f)},
        // Mass 0.25 and factor -0.8: steam rises at 8.
        {FT_Steam, Vector2(0.0f, -1.0f), Vector2(0.0f, 8.0f)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Fluids> fluids = makeFluids();
        fluids->setAccelerometer(c.accelerometer);
        const ParticleDescription d = addFluid(*fluids, c.type, Vector2(0.0f, 0.0f));
        fluids->update(DT);
        const FluidParticle& p = particleOf(*fluids, d);
        EXPECT_NEAR(c.acceleration.x * DT, p.velocity.x, 1e-5f) << c.type;
        EXPECT_NEAR(c.acceleration.y * DT, p.velocity.y, 1e-5f) << c.type;
        EXPECT_NEAR(c.acceleration.y * DT * DT, p.position.y, 1e-7f) << c.type;
    }
}

// The step in which a lone, still particle disappears; 0 when it is still there after 400.
int orphanRemovalStep(Fluids& fluids, const ParticleDescription& d, int firstStep) {
    for (int step = firstStep; step <= 400; ++step) {
        fluids.update(DT);
        if (!particleOf(fluids, d).alive) {
            return step;
        }
    }
    return 0;
}

TEST(FluidsStepTest, ALoneStillParticleOfAStrayTypeGoesInTheStepItsTimeReachesThreeSeconds) {
    // 180 steps of 1/60 sum to just under 3 in single precision.
    const struct {
        int type;
        int removedAt;
    } cases[] = {{FT_Contaminated, 181}, {FT_Lava, 181}, {FT_Rodur, 0}, {FT_Mud, 0}, {FT_Steam, 0}};
    for (const auto& c : cases) {
        std::unique_ptr<Fluids> fluids = makeFluids();
        fluids->setAccelerometer(Vector2(0.0f, 0.0f));
        const ParticleDescription d = addFluid(*fluids, c.type, Vector2(0.0f, 0.0f));
        EXPECT_EQ(c.removedAt, orphanRemovalStep(*fluids, d, 1)) << c.type;
    }
}

TEST(FluidsStepTest, SpeedAboveTheOrphanLimitRestartsTheTimer) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    fluids->setAccelerometer(Vector2(0.0f, 0.0f));
    const ParticleDescription d = addFluid(*fluids, FT_Contaminated, Vector2(0.0f, 0.0f));
    for (int step = 1; step <= 100; ++step) {
        fluids->update(DT);
    }
    // The speed squared 0.76 is above 0.75; only the recorded velocity is read.
    particleOf(*fluids, d).velocity = Vector2(0.0f, std::sqrt(0.76f));
    fluids->update(DT);
    EXPECT_EQ(0.0f, particleOf(*fluids, d).life);
    EXPECT_EQ(101 + 181, orphanRemovalStep(*fluids, d, 102));
}

TEST(FluidsStepTest, ThePairBufferEndsTheDensityPassAtItsCap) {
    // n water particles within 1.3 of each other make n (n - 1) / 2 pairs; a lone ooze
    // particle is visited last.
    const struct {
        int cluster;
        unsigned int pairs;
        bool full;
        bool oozeFalls;
    } cases[] = {{98, 4753, false, true}, {99, 4800, true, false}};
    for (const auto& c : cases) {
        std::unique_ptr<Fluids> fluids = makeFluids();
        for (int i = 0; i < c.cluster; ++i) {
            addFluid(*fluids, FT_Rodur, Vector2(0.1f * static_cast<float>(i % 10), -0.1f * static_cast<float>(i / 10)));
        }
        const ParticleDescription ooze = addFluid(*fluids, FT_Lava, Vector2(15.0f, 5.0f));
        fluids->update(DT);

        EXPECT_EQ(c.pairs, fluids->getPairCount()) << c.cluster;
        EXPECT_EQ(c.full, fluids->getPairBufferFull()) << c.cluster;
        const float fall = particleOf(*fluids, ooze).velocity.y;
        if (c.oozeFalls) {
            EXPECT_NEAR(-10.0f * DT, fall, 1e-4f) << c.cluster;
        } else {
            EXPECT_EQ(0.0f, fall) << c.cluster;
        }
    }
}

TEST(FluidsStepTest, ViscosityDragsParticlesMovingTheSameWayTowardsTheirMeanVelocity) {
    // Two particles one apart across their motion (q 0.6): the push is along y, the drag
    // along x is (mean - v) q mu m / (2 dt).
    const struct {
        int type;
        float dryness;
        float va;
        float vb;
        float force;
    } cases[] = {
        {FT_Rodur, 0.0f, 1.0f, 3.0f, 1.0f * 0.6f * 0.2f * 30.0f},
        {FT_Mud, 0.0f, 1.0f, 3.0f, 1.0f * 0.6f * 0.6f * 30.0f},
        // Dry mud: the dry viscosity 0.4.
        {FT_Mud, 1.0f, 1.0f, 3.0f, 1.0f * 0.6f * 0.4f * 30.0f},
        // Moving apart: no drag.
        {FT_Rodur, 0.0f, -1.0f, 3.0f, 0.0f},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Fluids> fluids = makeFluids();
        fluids->setAccelerometer(Vector2(0.0f, 0.0f));
        const ParticleDescription a = addMoving(*fluids, c.type, Vector2(0.0f, 0.0f), Vector2(c.va, 0.0f));
        const ParticleDescription b = addMoving(*fluids, c.type, Vector2(0.0f, 1.0f), Vector2(c.vb, 0.0f));
        particleOf(*fluids, a).dryness = c.dryness;
        particleOf(*fluids, b).dryness = c.dryness;
        fluids->update(DT);

        const float keep = 1.0f - Vorlane::VerletIntegrator::DAMPING;
        EXPECT_NEAR(c.va * keep + c.force * DT, particleOf(*fluids, a).velocity.x, 1e-4f) << c.type;
        EXPECT_NEAR(c.vb * keep - c.force * DT, particleOf(*fluids, b).velocity.x, 1e-4f) << c.type;
    }
}

TEST(FluidsStepTest, ABoilingParticleLeavesItsCellAtOnceAndTheScanMissesNoHandle) {
    // All in one cell, listed in the order added. The first particle boils on its first
    // contact; its scan goes on and still meets the last particle.
    struct Particle {
        int type;
        Vector2 position;
        float temperature;
    };
    const struct {
        const char* name;
        std::vector<Particle> particles;
        std::vector<std::pair<ParticleDescription, ParticleDescription>> pairs;
        int survivors;
    } cases[] = {
        // Water takes 0.1515 x 3940 from the first ooze: 657, past its 300.
        {"water on ooze",
         {{FT_Rodur, Vector2(1.0f, -1.0f), 60.0f},
          {FT_Lava, Vector2(2.0f, -1.0f), 4000.0f},
          {FT_Lava, Vector2(1.0f, -2.0f), 4000.0f}},
         {{ParticleDescription(FT_Rodur, 0, 0), ParticleDescription(FT_Lava, 0, 1)},
          {ParticleDescription(FT_Rodur, 0, 0), ParticleDescription(FT_Lava, 1, 1)},
          {ParticleDescription(FT_Lava, 0, 0), ParticleDescription(FT_Lava, 1, 1)}},
         2},
        // With one more ooze behind, the handles after the cursor move up when the water
        // goes, and the scan still meets each of them once.
        {"water on three ooze",
         {{FT_Rodur, Vector2(1.0f, -1.0f), 60.0f},
          {FT_Lava, Vector2(2.0f, -1.0f), 4000.0f},
          {FT_Lava, Vector2(1.0f, -2.0f), 4000.0f},
          {FT_Lava, Vector2(2.0f, -2.0f), 4000.0f}},
         {{ParticleDescription(FT_Rodur, 0, 0), ParticleDescription(FT_Lava, 0, 1)},
          {ParticleDescription(FT_Rodur, 0, 0), ParticleDescription(FT_Lava, 1, 1)},
          {ParticleDescription(FT_Rodur, 0, 0), ParticleDescription(FT_Lava, 2, 1)},
          {ParticleDescription(FT_Lava, 0, 0), ParticleDescription(FT_Lava, 1, 1)},
          {ParticleDescription(FT_Lava, 0, 0), ParticleDescription(FT_Lava, 2, 1)},
          {ParticleDescription(FT_Lava, 1, 0), ParticleDescription(FT_Lava, 2, 1)}},
         3},
        // Hot mud boils with its first neighbour (9006 and 1054): two handles go from
        // before the cursor, and the third mud is still met (and boils too).
        {"hot mud",
         {{FT_Mud, Vector2(1.0f, -1.0f), 10000.0f},
          {FT_Mud, Vector2(2.0f, -1.0f), 60.0f},
          {FT_Mud, Vector2(1.0f, -2.0f), 60.0f}},
         {{ParticleDescription(FT_Mud, 0, 0), ParticleDescription(FT_Mud, 1, 1)},
          {ParticleDescription(FT_Mud, 0, 0), ParticleDescription(FT_Mud, 2, 1)}},
         0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Fluids> fluids = makeFluids();
        fluids->setAccelerometer(Vector2(0.0f, 0.0f));
        for (const Particle& p : c.particles) {
            addAt(*fluids, p.type, p.position, p.temperature);
        }
        fluids->update(DT);

        EXPECT_EQ(c.pairs, pairsOf(*fluids)) << c.name;
        EXPECT_EQ(c.survivors, fluids->getNumLiveParticlesTotal()) << c.name;
        const std::vector<ParticleDescription>& list = fluids->getParticleListForFluidCell(GridCell(8, 4));
        EXPECT_EQ(static_cast<size_t>(c.survivors), list.size()) << c.name;
        for (const ParticleDescription& listed : list) {
            EXPECT_TRUE(particleOf(*fluids, listed).alive) << c.name;
        }
    }
}

TEST(FluidsStepTest, ContactsReachTheCallbacksInRegistrationOrderOnceEach) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    fluids->setAccelerometer(Vector2(0.0f, 0.0f));
    ContactLog log;
    // Registered after mud and contaminated water, found before it (water is scanned first).
    const int mudContaminated = log.listen(*fluids, FT_Mud, FT_Contaminated);
    Fluids::CollisionBehavior* silent =
        new Fluids::CollisionBehavior(static_cast<Fluids::FluidCollisionBehavior>(0), -1, -1, false);
    fluids->addCollisionBehavior(FT_Rodur, FT_Lava, silent);
    const int waterMud = log.listen(*fluids, FT_Rodur, FT_Mud);
    addAt(*fluids, FT_Rodur, Vector2(-5.0f, 0.0f), 60.0f);
    addAt(*fluids, FT_Mud, Vector2(-3.0f, 0.0f), 60.0f);
    addAt(*fluids, FT_Mud, Vector2(5.0f, 0.0f), 60.0f);
    addAt(*fluids, FT_Contaminated, Vector2(6.0f, 0.0f), 60.0f);
    addAt(*fluids, FT_Rodur, Vector2(10.0f, -5.0f), 60.0f);
    addAt(*fluids, FT_Lava, Vector2(11.0f, -5.0f), 60.0f);

    for (int step = 0; step < 2; ++step) {
        fluids->update(DT);
        // A behaviour without a callback is cleared all the same.
        EXPECT_TRUE(silent->getRecords().empty());
    }
    ASSERT_EQ(4u, log.calls().size());
    for (int step = 0; step < 2; ++step) {
        EXPECT_EQ(mudContaminated, log.calls()[2 * step].behavior);
        EXPECT_EQ(waterMud, log.calls()[2 * step + 1].behavior);
        EXPECT_EQ(1u, log.calls()[2 * step].records.size());
        EXPECT_EQ(1u, log.calls()[2 * step + 1].records.size());
    }
}

// A crowd of water, contaminated water and mud, warm but far from boiling, with the world's
// reactions or only some, so that the others' contacts trade heat unrecorded; with a hot
// particle of ooze far off, which touches nothing but makes boiling possible somewhere in
// the step. Gives every record of every step, in callback order, and the crowd's state after
// each step, bit for bit.
std::vector<std::vector<float>> stepCrowd(bool everyReaction, bool hotParticleFarOff, int steps) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    ContactLog log;
    if (everyReaction) {
        log.listenAsTheWorld(*fluids);
    } else {
        log.listen(*fluids, FT_Rodur, FT_Contaminated);
        log.listen(*fluids, FT_Mud, FT_Mud);
    }
    // A hundred and twenty particles, so that the crowd walks the pack of all cells; the
    // types mixed, so that they meet in every order and at every distance.
    const int types[3] = {FT_Rodur, FT_Contaminated, FT_Mud};
    std::vector<ParticleDescription> crowd;
    for (int i = 0; i < 120; ++i) {
        const Vector2 position(-16.0f + 1.2f * static_cast<float>(i % 12), -5.0f + 1.2f * static_cast<float>(i / 12));
        crowd.push_back(addAt(*fluids, types[(i * 7 + i / 5) % 3], position, 40.0f + static_cast<float>(i)));
    }
    const ParticleDescription hot =
        hotParticleFarOff ? addAt(*fluids, FT_Lava, Vector2(19.0f, 9.0f), 4000.0f) : ParticleDescription();
    std::vector<std::vector<float>> trace;
    for (int step = 0; step < steps; ++step) {
        fluids->update(DT);
        // It stays apart: no pair, no trade.
        if (hotParticleFarOff) {
            EXPECT_EQ(0.0f, particleOf(*fluids, hot).density);
            EXPECT_EQ(4000.0f, particleOf(*fluids, hot).heatValue);
        }
        std::vector<float> state;
        for (const ParticleDescription& d : crowd) {
            const FluidParticle& p = particleOf(*fluids, d);
            const float values[] = {p.position.x, p.position.y, p.density, p.nearDensity, p.heatValue};
            state.insert(state.end(), std::begin(values), std::end(values));
        }
        trace.push_back(state);
    }
    std::vector<float> records;
    for (const ContactLog::Call& call : log.calls()) {
        for (const Fluids::FluidCollisionRecord& record : call.records) {
            const float values[] = {static_cast<float>(call.behavior),
                                    static_cast<float>(record.first.mFluidType),
                                    static_cast<float>(record.first.mParticleIndex),
                                    static_cast<float>(record.second.mFluidType),
                                    static_cast<float>(record.second.mParticleIndex),
                                    static_cast<float>(record.second.mIsLive),
                                    record.position.x,
                                    record.position.y};
            records.insert(records.end(), std::begin(values), std::end(values));
        }
    }
    trace.push_back(records);
    return trace;
}

// Where nothing can boil, the step may take a particle's contacts after all its pairs; where
// something could, it takes them as it meets them. Both must record the same contacts in the
// same order and trade the same heat.
TEST(FluidsStepTest, ContactsAreTheSameWhetherOrNotSomethingCouldBoil) {
    const int steps = 30;
    for (const bool everyReaction : {true, false}) {
        const std::vector<std::vector<float>> calm = stepCrowd(everyReaction, false, steps);
        const std::vector<std::vector<float>> watched = stepCrowd(everyReaction, true, steps);
        ASSERT_EQ(calm.size(), watched.size());
        // The crowd touches itself every step.
        ASSERT_GT(calm.back().size(), static_cast<size_t>(8 * steps));
        for (size_t i = 0; i < calm.size(); ++i) {
            ASSERT_EQ(calm[i].size(), watched[i].size()) << i;
            EXPECT_EQ(0, std::memcmp(calm[i].data(), watched[i].data(), calm[i].size() * sizeof(float)))
                << (everyReaction ? "every reaction, " : "some reactions, ")
                << (i < static_cast<size_t>(steps) ? "state after step " : "records") << i;
        }
    }
}

// Where the records of each callback lay and how many there were.
struct RecordRoom {
    std::vector<const void*> places;
    std::vector<size_t> counts;
    void onContact(void* parameters) {
        const auto& records = static_cast<Fluids::FluidCollisionCallbackParameters*>(parameters)->records;
        places.push_back(records.data());
        counts.push_back(records.size());
    }
};

TEST(FluidsStepTest, AStepFullOfContactsRecordsThemInTheRoomTakenAtRegistration) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    RecordRoom room;
    Fluids::CollisionBehavior* mudMud =
        new Fluids::CollisionBehavior(static_cast<Fluids::FluidCollisionBehavior>(0), -1, -1, false);
    mudMud->setCollisionCallback(Vorlane::makeMemberCallback(&room, &RecordRoom::onContact));
    fluids->addCollisionBehavior(FT_Mud, FT_Mud, mudMud);
    const void* taken = mudMud->getRecords().data();
    // A heap of mud that fills the pair buffer with mud-with-mud contacts.
    for (int i = 0; i < NUM_PARTICLES; ++i) {
        addAt(*fluids, FT_Mud, Vector2(0.6f * static_cast<float>(i % 20), 0.6f * static_cast<float>(i / 20)), 60.0f);
    }
    for (int step = 0; step < 3; ++step) {
        fluids->update(DT);
        EXPECT_TRUE(fluids->getPairBufferFull());
        EXPECT_EQ(taken, mudMud->getRecords().data()) << "step " << step;
    }
    ASSERT_EQ(3u, room.places.size());
    EXPECT_EQ(static_cast<size_t>(Fluids::PAIR_BUFFER_SIZE), room.counts[0]);
    EXPECT_EQ(room.places[0], room.places[1]);
    EXPECT_EQ(room.places[0], room.places[2]);
}

TEST(FluidsStepTest, ADampingEntryScalesTheMotionForItsStepsAndIsThenErased) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    fluids->setAccelerometer(Vector2(0.0f, 0.0f));
    const Vector2 velocity(6.0f, 0.0f);
    const ParticleDescription once = addMoving(*fluids, FT_Rodur, Vector2(-5.0f, 0.0f), velocity);
    const ParticleDescription twice = addMoving(*fluids, FT_Rodur, Vector2(5.0f, 0.0f), velocity);
    fluids->addParticleToCustomDampingList(once, 0.5f, 1);
    fluids->addParticleToCustomDampingList(twice, 0.5f, 2);

    const float keep = 1.0f - Vorlane::VerletIntegrator::DAMPING;
    const float motion = velocity.x * DT;
    const float expected[3][2] = {
        {motion * keep * 0.5f, motion * keep * 0.5f},
        {motion * keep * 0.5f * keep, motion * keep * 0.5f * keep * 0.5f},
        {motion * keep * 0.5f * keep * keep, motion * keep * 0.5f * keep * 0.5f * keep},
    };
    const size_t entries[3] = {1, 0, 0};
    for (int step = 0; step < 3; ++step) {
        fluids->update(DT);
        const FluidParticle& a = particleOf(*fluids, once);
        const FluidParticle& b = particleOf(*fluids, twice);
        EXPECT_NEAR(expected[step][0], a.position.x - a.oldPosition.x, 5e-6f) << step;
        EXPECT_NEAR(expected[step][1], b.position.x - b.oldPosition.x, 5e-6f) << step;
        EXPECT_EQ(entries[step], fluids->getCustomDampingList().size()) << step;
    }
}

TEST(FluidsStepTest, ConstraintsPushCloseParticlesApartTheLighterOneFurther) {
    // w = (1.25 - 1) x 0.6 = 0.15, shared by mass.
    const struct {
        float distance;
        float massA;
        float massB;
        float moveA;
        float moveB;
    } cases[] = {
        {1.0f, 1.0f, 1.0f, 0.075f, 0.075f},
        {1.0f, 1.0f, 3.0f, 0.1125f, 0.0375f},
        {1.0f, 0.0f, 0.0f, 0.075f, 0.075f},
        // Beyond the constraint distance 1.25.
        {1.3f, 1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Fluids> fluids = makeFluids();
        fluids->setAccelerometer(Vector2(0.0f, 0.0f));
        const ParticleDescription a(FT_Rodur, fluids->addParticle(FT_Rodur, c.massA, Vector2(0.0f, 0.0f), 60.0f), 1);
        const ParticleDescription b(FT_Rodur,
                                    fluids->addParticle(FT_Rodur, c.massB, Vector2(c.distance, 0.0f), 60.0f), 1);
        fluids->update(DT);
        ASSERT_EQ(1u, fluids->getPairCount());
        FluidParticle& pa = particleOf(*fluids, a);
        FluidParticle& pb = particleOf(*fluids, b);
        pa.position = pa.oldPosition = Vector2(0.0f, 0.0f);
        pb.position = pb.oldPosition = Vector2(c.distance, 0.0f);

        fluids->applyParticleConstraints();
        EXPECT_NEAR(-c.moveA, pa.position.x, 1e-6f) << c.massB;
        EXPECT_NEAR(c.distance + c.moveB, pb.position.x, 1e-6f) << c.massB;
        EXPECT_EQ(0.0f, pa.position.y);
        // The previous positions stay, so the push becomes motion.
        EXPECT_EQ(Vector2(0.0f, 0.0f), pa.oldPosition);
    }
}

TEST(FluidsStepTest, FilingFollowsAParticleIntoTheCellItMovedTo) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    fluids->setAccelerometer(Vector2(0.0f, 0.0f));
    // Column 7 ends at x = 0; 0.2 a step carries it into column 8 in the first step.
    const ParticleDescription d = addMoving(*fluids, FT_Rodur, Vector2(-0.1f, -1.0f), Vector2(12.0f, 0.0f));
    std::vector<ParticleDescription>& left = fluids->getParticleListForFluidCell(GridCell(7, 4));
    std::vector<ParticleDescription>& right = fluids->getParticleListForFluidCell(GridCell(8, 4));
    EXPECT_TRUE(left.empty());

    fluids->update(DT);
    EXPECT_EQ(std::vector<ParticleDescription>{d}, left);
    EXPECT_EQ(7 + 4 * 16, particleOf(*fluids, d).gridCell);
    EXPECT_GT(particleOf(*fluids, d).position.x, 0.0f);

    fluids->update(DT);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(std::vector<ParticleDescription>{d}, right);
    EXPECT_EQ(8 + 4 * 16, particleOf(*fluids, d).gridCell);
}

TEST(FluidsStepTest, ATweakOfHLaysTheGridOutAgainAtTheNextStep) {
    HTweak tweak;
    std::unique_ptr<Fluids> fluids = makeFluids();
    fluids->setAccelerometer(Vector2(0.0f, 0.0f));
    const ParticleDescription a = addFluid(*fluids, FT_Rodur, Vector2(1.0f, -1.0f));
    addFluid(*fluids, FT_Rodur, Vector2(2.0f, -1.0f));
    fluids->update(DT);
    ASSERT_EQ(16, fluids->getGrid().getNumDivWidth());

    tweak.set(5.0f);
    fluids->update(DT);
    EXPECT_EQ(8, fluids->getGrid().getNumDivWidth());
    EXPECT_EQ(4, fluids->getGrid().getNumDivHeight());
    // Filed afresh in the new grid: x 1 to 2 is column 4, y -1 row 2.
    const std::vector<ParticleDescription>& list = fluids->getParticleListForFluidCell(GridCell(4, 2));
    EXPECT_EQ(2u, list.size());
    EXPECT_EQ(4 + 2 * 8, particleOf(*fluids, a).gridCell);
    // The pairs still need the kernel radius 2.5, but q divides by the new H.
    ASSERT_EQ(1u, fluids->getPairCount());
    EXPECT_NEAR(1.0f - fluids->getPair(0).distance / 5.0f, fluids->getPair(0).q, 1e-6f);
}

TEST(FluidsStepTest, AnHThatCannotSizeTheGridIsRefusedOnceForTheBuiltInOne) {
    for (float h : {0.0f, -2.5f, std::nanf("")}) {
        HTweak tweak;
        std::unique_ptr<Fluids> fluids = makeFluids();
        fluids->setAccelerometer(Vector2(0.0f, 0.0f));
        addFluid(*fluids, FT_Rodur, Vector2(1.0f, -1.0f));
        addFluid(*fluids, FT_Rodur, Vector2(2.0f, -1.0f));
        tweak.set(h);
        VorlaneTest::LogCapture capture;
        for (int step = 0; step < 3; ++step) {
            fluids->update(DT);
        }
        EXPECT_EQ(1u, capture.errorCount()) << h;
        EXPECT_EQ(H_DISTANCE, fluids->getH()) << h;
        EXPECT_EQ(16, fluids->getGrid().getNumDivWidth()) << h;
        ASSERT_EQ(1u, fluids->getPairCount()) << h;
        EXPECT_NEAR(1.0f - fluids->getPair(0).distance / H_DISTANCE, fluids->getPair(0).q, 1e-6f) << h;
    }
}

TEST(FluidsStepTest, EachFrameShiftsTheTrailByOne) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    const ParticleDescription d = addFluid(*fluids, FT_Rodur, Vector2(1.0f, 1.0f));
    FluidParticle& p = particleOf(*fluids, d);
    const Vector2 positions[] = {Vector2(2.0f, 1.0f), Vector2(3.0f, 1.0f), Vector2(4.0f, 1.0f),
                                 Vector2(5.0f, 1.0f), Vector2(6.0f, 1.0f)};
    for (const Vector2& position : positions) {
        p.position = position;
        fluids->updatePerFrame();
    }
    EXPECT_EQ(Vector2(6.0f, 1.0f), p.positionHistory[0]);
    EXPECT_EQ(Vector2(5.0f, 1.0f), p.positionHistory[1]);
    EXPECT_EQ(Vector2(4.0f, 1.0f), p.positionHistory[2]);
    EXPECT_EQ(Vector2(3.0f, 1.0f), p.positionHistory[3]);
    // The older entries keep the position it was added at.
    EXPECT_EQ(Vector2(1.0f, 1.0f), p.positionHistory[4]);
}

TEST(FluidsStepTest, ASystemWithoutRoomStepsWithNothingToMove) {
    std::unique_ptr<Fluids> fluids = makeFluids(0);
    EXPECT_EQ(-1, fluids->addParticle(FT_Rodur, 1.0f, Vector2(0.0f, 0.0f), 60.0f));
    fluids->updatePerFrame();
    fluids->update(DT);
    fluids->applyParticleConstraints();
    EXPECT_EQ(0u, fluids->getPairCount());
    EXPECT_EQ(0, fluids->getNumLiveParticlesTotal());
}

TEST(FluidsStepTest, AStepThatIsNotPositiveIsRefusedAndLogged) {
    std::unique_ptr<Fluids> fluids = makeFluids();
    const ParticleDescription d = addMoving(*fluids, FT_Rodur, Vector2(0.0f, 0.0f), Vector2(6.0f, 0.0f));
    addMoving(*fluids, FT_Rodur, Vector2(0.5f, 0.0f), Vector2(6.0f, 0.0f));
    for (float dt : {0.0f, -DT, std::nanf("")}) {
        VorlaneTest::LogCapture capture;
        fluids->update(dt);
        EXPECT_EQ(1u, capture.errorCount()) << dt;
        EXPECT_EQ(Vector2(0.0f, 0.0f), particleOf(*fluids, d).position) << dt;
    }
}

}  // namespace
