#include "../Interactive/FloaterFixture.h"
#include "WorldStepFixture.h"

#include "Interactive/Spout.h"

#include <gtest/gtest.h>

#include <vector>

using CascadoriaConstants::PhysicsUpdateRate;
using Cascadoria::InteractiveObject;
using Cascadoria::RodurBalloon;
using Cascadoria::Spout;
using Cascadoria::WorldStepTestAccess;
using Cascadoria::WorldTestAccess;
using KDRTest::BalloonReports;
using KDRTest::TestBalloon;
using Vorlane::Vector2;

namespace {

typedef RodurBalloon::RodurBalloonCallbackReason Reason;

// A balloon hanging from a spout, both owned by the world and listed in either order.
class BalloonOnSpoutTest : public WorldStepTest::WorldFixture {
protected:
    void hang(bool balloonFirst) {
        balloon = new TestBalloon(Vector2(0.0f, 0.0f), 0.0f, Vector2(2.35f, 2.35f));
        KDRTest::buildFloater(*balloon, {KDRTest::clockwiseSquare(0.5f)}, Vorlane::PropertyList());
        spout = new Spout(Vector2(0.0f, 5.0f), 0.0f, Vector2(1.0f, 1.0f), fluids, Spout::ST_OpenSpout);
        // The mouth holds the attach point where the build put it.
        const Vector2 attach = KDRTest::point(*balloon, 0).position;
        spout->setLocalPosition(spout->getLocalPosition() + attach - spout->getWorldMouthPosition(0.4f));
        InteractiveObject* first = balloonFirst ? static_cast<InteractiveObject*>(balloon) : spout;
        InteractiveObject* second = balloonFirst ? static_cast<InteractiveObject*>(spout) : balloon;
        WorldTestAccess::addObject(*world, first);
        WorldTestAccess::addObject(*world, second);
        balloon->attachToSpout(spout);
        balloon->setCallback(reports.callback());
    }

    float attachPointHeight() { return KDRTest::point(*balloon, 0).position.y; }

    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            world->update(PhysicsUpdateRate);
        }
    }

    TestBalloon* balloon = nullptr;
    Spout* spout = nullptr;
    BalloonReports reports;
};

// Whichever of the two the world deletes first, the other keeps no link to it, and no
// report reaches the world while it goes.
TEST_F(BalloonOnSpoutTest, DeletingTheWorldUnlinksBothSilentlyInEitherOrder) {
    for (const bool balloonFirst : {true, false}) {
        SCOPED_TRACE(balloonFirst ? "balloon listed first" : "spout listed first");
        makeWorld();
        hang(balloonFirst);
        steps(2);
        ASSERT_EQ(balloon->getAttachedSpout(), spout);
        world.reset();
        EXPECT_TRUE(reports.reasons.empty());
        reports.reasons.clear();
    }
}

// A spout that leaves during play frees its balloon the way a tap does: the balloon
// reports letting go and falls.
TEST_F(BalloonOnSpoutTest, ASpoutRemovedInPlayLetsItsBalloonGoAndFall) {
    for (const bool balloonFirst : {true, false}) {
        SCOPED_TRACE(balloonFirst ? "balloon listed first" : "spout listed first");
        makeWorld();
        hang(balloonFirst);
        steps(10);
        const float held = attachPointHeight();
        EXPECT_NEAR(held, spout->getWorldMouthPosition(0.4f).y, 1e-4f);

        spout->setKill(true);
        steps(1);
        EXPECT_EQ(WorldStepTestAccess::objects(*world), std::vector<InteractiveObject*>{balloon});
        EXPECT_EQ(balloon->getAttachedSpout(), nullptr);
        EXPECT_EQ(reports.reasons, std::vector<Reason>{RodurBalloon::RBCR_DetachedFromSpout});

        steps(30);
        EXPECT_LT(attachPointHeight(), held - 0.5f);
        reports.reasons.clear();
    }
}

}  // namespace
