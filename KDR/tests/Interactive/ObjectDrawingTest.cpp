#include "InteractiveFixture.h"
#include "ObjectPropertyList.h"

#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"

#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using KDRTest::TestObject;
using KDRTest::expectNear;
using Vorlane::PropertyList;
using Vorlane::SharedPtr;
using Vorlane::Sprite;
using Vorlane::SpriteAnimation;
using Vorlane::Vector2;

namespace {

using ObjectTest::objectProperties;

// A sprite as an object file makes it, holding one-frame animations of the given sizes.
Sprite* spriteWith(std::initializer_list<std::pair<const char*, Vector2>> animations) {
    Sprite* sprite = new Sprite("IO_Sprite", Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0);
    for (const auto& animation : animations) {
        sprite->addAnimation(SharedPtr<SpriteAnimation>(new SpriteAnimation(
            animation.first, SharedPtr<Vorlane::Texture>(), Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f),
            animation.second)));
    }
    return sprite;
}

void reportLoaded(TestObject& object, Sprite* sprite) {
    Sprite::LoadedCallbackParameters loaded = {sprite};
    object._spriteLoaded(&loaded);
}

TEST(ObjectDrawingTest, ALoadedSpriteIsScaledToDrawAtItsGridSize) {
    TestObject object(Vector2(0.0f, 0.0f), 0.0f, Vector2(2.0f, 2.0f));
    Sprite* sprite = spriteWith({{"idle", Vector2(64.0f, 32.0f)}});
    object.addSprite(sprite, Vector2(1.0f, 0.0f), 0.0f, Vector2(2.0f, 1.0f), true, "test");
    // Until it has loaded, the scale holds the wanted size.
    expectNear(sprite->getLocalScale(), Vector2(2.0f, 1.0f));
    reportLoaded(object, sprite);
    EXPECT_EQ(object.getSpriteInfo(0).loaded, 1);
    // No "test" animation: the current one sizes it.
    expectNear(sprite->getLocalScale(), Vector2(2.0f / 64.0f, 1.0f / 32.0f), 1e-6f);
    // The object's scale of 2 doubles it in the world.
    expectNear(object.getSpriteWorldSizeAt(0), Vector2(4.0f, 2.0f));
    // A second report changes nothing.
    reportLoaded(object, sprite);
    expectNear(sprite->getLocalScale(), Vector2(2.0f / 64.0f, 1.0f / 32.0f), 1e-6f);
}

TEST(ObjectDrawingTest, TheSizingAnimationIsMadeCurrentForFrontSpritesOnly) {
    TestObject object;
    Sprite* front = spriteWith({{"idle", Vector2(64.0f, 32.0f)}, {"sizer", Vector2(16.0f, 16.0f)}});
    Sprite* back = spriteWith({{"idle", Vector2(64.0f, 32.0f)}, {"sizer", Vector2(16.0f, 16.0f)}});
    object.addSprite(front, Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, "sizer");
    object.addSprite(back, Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), false, "sizer");
    reportLoaded(object, front);
    reportLoaded(object, back);
    expectNear(front->getLocalScale(), Vector2(1.0f / 16.0f, 1.0f / 16.0f), 1e-6f);
    expectNear(back->getLocalScale(), Vector2(1.0f / 64.0f, 1.0f / 32.0f), 1e-6f);
}

TEST(ObjectDrawingTest, ASpriteWithoutAFrameKeepsItsScale) {
    VorlaneTest::LogCapture log;
    TestObject object;
    Sprite* sprite = spriteWith({});
    object.addSprite(sprite, Vector2(0.0f, 0.0f), 0.0f, Vector2(3.0f, 2.0f), true, "test");
    reportLoaded(object, sprite);
    expectNear(sprite->getLocalScale(), Vector2(3.0f, 2.0f));
    EXPECT_TRUE(log.contains("no frame size"));
    // The world size of a sprite without a frame is (0, 0), not not-a-number.
    expectNear(object.getSpriteWorldSizeAt(0), Vector2(0.0f, 0.0f));
}

TEST(ObjectDrawingTest, SpriteWorldSizesPreferTheBackgroundList) {
    TestObject empty;
    expectNear(empty.getSpriteWorldSizeAt(0), Vector2(0.0f, 0.0f));
    expectNear(empty.getSpriteWorldSizeAt(-1), Vector2(0.0f, 0.0f));

    TestObject frontOnly;
    Sprite* front = spriteWith({{"idle", Vector2(10.0f, 10.0f)}});
    frontOnly.addSprite(front, Vector2(0.0f, 0.0f), 0.0f, Vector2(3.0f, 1.0f), true, "");
    reportLoaded(frontOnly, front);
    expectNear(frontOnly.getSpriteWorldSizeAt(0), Vector2(3.0f, 1.0f));
    expectNear(frontOnly.getSpriteWorldSizeAt(1), Vector2(0.0f, 0.0f));

    TestObject both;
    Sprite* frontSprite = spriteWith({{"idle", Vector2(10.0f, 10.0f)}});
    Sprite* backSprite = spriteWith({{"idle", Vector2(10.0f, 10.0f)}});
    both.addSprite(frontSprite, Vector2(0.0f, 0.0f), 0.0f, Vector2(3.0f, 1.0f), true, "");
    both.addSprite(backSprite, Vector2(0.0f, 0.0f), 0.0f, Vector2(5.0f, 5.0f), false, "");
    reportLoaded(both, frontSprite);
    reportLoaded(both, backSprite);
    expectNear(both.getSpriteWorldSizeAt(0), Vector2(5.0f, 5.0f));
    // Past the background list, the front sprite of the same index: none here.
    expectNear(both.getSpriteWorldSizeAt(1), Vector2(0.0f, 0.0f));
}

// A vacuum built as loading would build it, switched as given.
void buildVacuum(TestObject& object, const PropertyList& list) {
    object.setProperties(list);
    object._buildVaccuum();
}

std::vector<int> sourceAlphas(const TestObject& object) {
    std::vector<int> alphas;
    for (size_t i = 0; i < object.mWindColors.size(); i += 2) {
        alphas.push_back(object.mWindColors[i].a);
        EXPECT_EQ(object.mWindColors[i + 1].a, 0) << "tip " << i / 2;
    }
    return alphas;
}

TEST(ObjectDrawingTest, TheWindFadesInAndOutAndSparesTheOuterRays) {
    const struct {
        const char* name;
        bool on;
        float timer;
        int alpha;
    } cases[] = {
        {"fading in", true, 0.25f, 42},
        {"on", true, 0.75f, 85},
        {"fading out", false, 0.25f, 42},
        {"gone", false, 0.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestObject object;
        // A source line 4 units long, its rays to the right.
        buildVacuum(object, objectProperties({{"VacuumMinAngle", "-7.5"},
                                              {"VacuumMaxAngle", "7.5"},
                                              {"VacuumNumRaycasts", "3"},
                                              {"VacuumCenterOffsetA", "0 -2"},
                                              {"VacuumCenterOffsetB", "0 2"}}));
        object.setVacuumOnOff(c.on);
        object.mVacuumTimer = c.timer;
        object._buildWindStrip();
        const std::vector<int> expected = {0, c.alpha, c.alpha, c.alpha, 0};
        EXPECT_EQ(sourceAlphas(object), expected);
    }
}

TEST(ObjectDrawingTest, ANarrowSourceDrawsItsWindWithASineProfile) {
    TestObject object;
    buildVacuum(object,
                objectProperties({{"VacuumMinAngle", "-7.5"}, {"VacuumMaxAngle", "7.5"}, {"VacuumNumRaycasts", "3"}}));
    object.setVacuumOnOff(true);
    object.mVacuumTimer = 1.0f;
    object._buildWindStrip();
    // 85 x 1.5 = 127 at the middle ray, sin(pi / 4) of it at the second and the fourth.
    const std::vector<int> expected = {0, 89, 127, 89, 0};
    EXPECT_EQ(sourceAlphas(object), expected);
    // Each ray runs from the source to its tip.
    expectNear(object.mWindPositions[4], Vector2(0.0f, 0.0f));
    expectNear(object.mWindPositions[5], Vector2(8.0f, 0.0f), 1e-4f);
}

TEST(ObjectDrawingTest, TheWindScrollsFasterWithTheForceAndBackWhenBlowing) {
    const struct {
        const char* force;
        const char* blows;
        float speed;
    } cases[] = {
        {"5", "0", -0.8f}, {"10", "0", -0.8f}, {"55", "0", -1.4f}, {"100", "0", -2.0f}, {"300", "0", -2.0f},
        {"55", "1", 1.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.force) + " " + c.blows);
        TestObject object;
        buildVacuum(object, objectProperties({{"VacuumForce", c.force}, {"VacuumBlows", c.blows}}));
        object.setVacuumOnOff(true);
        object.mWindTime = 1.0f;
        object._buildWindStrip();
        // The source end of each ray sits at the full reach along the texture, plus the scroll.
        EXPECT_NEAR(object.mWindTexCoords[0].y, 8.0f * 0.0325f + c.speed, 1e-4f);
        // A ray of the full reach starts its tip at the texture's origin, plus the scroll.
        EXPECT_NEAR(object.mWindTexCoords[1].y, c.speed, 1e-4f);
    }
}

}  // namespace
