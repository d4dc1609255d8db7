/*
 * Checks Sprite in two parts: loading, naming and playing animations with their events, and the
 * pixels it draws. The logic tests read sprite files written by the fixture, drive update() with
 * fixed steps and look at the callback records in events. The drawing tests play an animation from
 * a chosen time to pick a frame, send the sprites through one batch and read the framebuffer back.
 * Expected edges follow from the frame's centre, which is the node position plus the frame offset,
 * and half its size on either side.
 */
#include "SceneGraph/Sprite.h"

#include "SpriteFixture.h"
#include "VectorExpectations.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/MathHelpers.h"
#include "TestSupport/CapturedOutput.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Vorlane::CallbackPtr;
using Vorlane::Color;
using Vorlane::SharedPtr;
using Vorlane::Sprite;
using Vorlane::SpriteAnimation;
using Vorlane::Vector2;

namespace {

class SpriteTest : public SceneGraphTest::SpriteFixture {
protected:
    // A sprite file with walk (4 frames, loop), jump (2 frames, once) and turn (3, ping-pong).
    std::string writeThreeAnimations() {
        // The Comment element in between must be skipped and not counted. Durations follow from
        // frames over fps: 4 / 8, 2 / 4 and 3 / 8 s.
        return writeSprite("Sprites/hero.sprite", animationElement("walk", "Loop", 8.0f, 4) +
                                                      "<Comment/>\n" + animationElement("jump", "once", 4.0f, 2) +
                                                      animationElement("turn", "PingPongs", 8.0f, 3));
    }

    SharedPtr<SpriteAnimation> textureAnimation(const std::string& name) {
        return SharedPtr<SpriteAnimation>(new SpriteAnimation(name, texture(), Vector2(), Vector2(), Vector2(8, 8)));
    }

    SharedPtr<Vorlane::Texture> texture() {
        return Vorlane::TextureManager::getManager()->getTexture(writePng("Textures/plain.png", 8, 8), CallbackPtr(),
                                                                 Vorlane::FileManager::PP_TAGGED, false);
    }

    // A fixture member is destroyed after the test body's locals, so it is still there for a
    // sprite that calls back late.
    SceneGraphTest::SpriteEvents events;
};

TEST_F(SpriteTest, ASpriteFileLoadsEveryAnimationOverItsAtlas) {
    Sprite sprite("hero", Vector2(3, 4), 0.5f, Vector2(2, 2), 11);
    EXPECT_EQ(sprite.getGroupID(), 11);
    EXPECT_EQ(sprite.getLayer(), 0);
    EXPECT_EQ(sprite.getLocalPosition(), Vector2(3, 4));
    EXPECT_EQ(sprite.getLocalAngle(), 0.5f);

    sprite.loadFromXML(writeThreeAnimations(), events.spriteLoaded());
    EXPECT_EQ(events.loadedSprites, std::vector<Sprite*>{&sprite}) << "told once, when all are built";
    EXPECT_EQ(sprite.getPendingLoads(), 0);
    EXPECT_EQ(sprite.getAnimationCount(), 3u);
    ASSERT_TRUE(sprite.getCurrentAnimation());
    EXPECT_EQ(sprite.getCurrentAnimation()->getName(), "walk") << "the first one added";

    struct Expected {
        const char* name;
        SpriteAnimation::PlaybackMode mode;
        size_t frames;
        float duration;
    };
    const Expected expected[] = {{"walk", SpriteAnimation::PLAYBACK_LOOP, 4, 0.5f},
                                 {"jump", SpriteAnimation::PLAYBACK_ONCE, 2, 0.5f},
                                 {"turn", SpriteAnimation::PLAYBACK_PINGPONG, 3, 0.375f}};
    for (const Expected& e : expected) {
        SharedPtr<SpriteAnimation> animation = sprite.getAnimation(e.name);
        ASSERT_TRUE(animation) << e.name;
        EXPECT_EQ(animation->getPlaybackMode(), e.mode) << e.name;
        EXPECT_EQ(animation->getFrames().size(), e.frames) << e.name;
        EXPECT_FLOAT_EQ(animation->getDuration(), e.duration) << e.name;
        EXPECT_EQ(animation->getTexture()->getFileName(), atlasImage);
    }
    EXPECT_TRUE(sprite.getCurrentAnimation()->getTexture()->isValid()) << "the atlas image was read";
}

TEST_F(SpriteTest, BrokenSpriteFilesAreLoggedAndStillAnswered) {
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"missing", dir.file("Sprites/none.sprite")},
        {"not XML", write("Sprites/text.sprite", "{ not: xml }")},
        {"another root", write("Sprites/other.sprite", "<Flipbook><Animation name=\"x\"/></Flipbook>")},
        {"cut short", write("Sprites/cut.sprite", "<Sprite><Animation name=\"x\" fps=\"4\"")},
        {"empty", write("Sprites/empty.sprite", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One recorder for each case, declared before the sprite so that it outlives it; a failed
        // load must still answer exactly once.
        SceneGraphTest::SpriteEvents answered;
        VorlaneTest::LogCapture log;
        Sprite sprite("broken", Vector2(), 0.0f, Vector2(1, 1), 0);
        {
            TestSupport::CapturedOutput quiet(1);
            sprite.loadFromXML(c.path, answered.spriteLoaded());
        }
        EXPECT_GE(log.errorCount(), 1u);
        EXPECT_EQ(answered.loadedSprites.size(), 1u);
        EXPECT_EQ(sprite.getAnimationCount(), 0u);
        sprite.update(0.1f);
    }
}

TEST_F(SpriteTest, AFileWithoutAnimationsIsAnsweredWhenTheRequestReturns) {
    Sprite sprite("bare", Vector2(), 0.0f, Vector2(1, 1), 0);
    // Nothing is left pending by a file without Animation elements, so the answer has to come
    // inside loadFromXML; no later event would trigger it.
    sprite.loadFromXML(writeSprite("Sprites/bare.sprite", "<Frame name=\"f0.png\"/>\n"), events.spriteLoaded());
    EXPECT_EQ(events.loadedSprites.size(), 1u);
    EXPECT_FALSE(sprite.getCurrentAnimation());
}

TEST_F(SpriteTest, AnAnimationWithoutItsAtlasIsNeverAdded) {
    // On the heap so that the test can end its life while a load is still pending.
    Sprite* sprite = new Sprite("partial", Vector2(), 0.0f, Vector2(1, 1), 0);
    std::string lost = animationElement("lost", "loop", 8.0f, 2);
    // Only this element is pointed at a list that does not exist; walk keeps the real one and is
    // built, which leaves one pending load of two. The sprite's own callback is held back until
    // that count reaches 0.
    lost.replace(lost.find(atlasList), atlasList.size(), dir.file("nowhere.imagelist"));
    {
        TestSupport::CapturedOutput quiet(1);
        VorlaneTest::LogCapture log;
        sprite->loadFromXML(writeSprite("Sprites/partial.sprite", animationElement("walk", "loop", 8.0f, 4) + lost),
                            events.spriteLoaded());
    }
    EXPECT_EQ(sprite->getAnimationCount(), 1u);
    EXPECT_FALSE(sprite->getAnimation("lost"));
    EXPECT_EQ(sprite->getPendingLoads(), 1) << "still waiting for the atlas";
    EXPECT_TRUE(events.loadedSprites.empty());
    // Going with a load in flight leaks nothing and leaves nothing to call back into.
    delete sprite;
}

TEST_F(SpriteTest, ATextureSpriteHasOneCurrentFrame) {
    Sprite sprite("tile", texture(), Vector2(5, 6), Vector2(40, 20), 0.25f, "idle", 3);
    EXPECT_EQ(sprite.getLocalScale(), Vector2(1, 1));
    EXPECT_EQ(sprite.getLocalPosition(), Vector2(5, 6));
    EXPECT_EQ(sprite.getLocalAngle(), 0.25f);
    ASSERT_TRUE(sprite.getCurrentAnimation());
    EXPECT_EQ(sprite.getCurrentAnimation()->getName(), "idle");
    EXPECT_FALSE(sprite.getCurrentAnimation()->isPlaying());
    EXPECT_EQ(sprite.getCurrentSize(), Vector2(40, 20));

    Sprite withUnusedVectors("tile2", texture(), Vector2(), Vector2(4, 2), 0.0f, Vector2(9, 9), Vector2(7, 7), "a", 0);
    EXPECT_EQ(withUnusedVectors.getCurrentSize(), Vector2(4, 2));

    VorlaneTest::LogCapture log;
    // Without a texture no animation is made, so the 4 x 2 passed in is lost and the size reads
    // (0, 0).
    Sprite noTexture("none", SharedPtr<Vorlane::Texture>(), Vector2(), Vector2(4, 2), 0.0f, "a", 0);
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_FALSE(noTexture.getCurrentAnimation());
    EXPECT_EQ(noTexture.getCurrentSize(), Vector2(0, 0));
}

TEST_F(SpriteTest, TheFirstAnimationAddedBecomesCurrent) {
    Sprite sprite("s", Vector2(), 0.0f, Vector2(1, 1), 0);
    SharedPtr<SpriteAnimation> first = sprite.addAnimation(textureAnimation("first"));
    EXPECT_EQ(sprite.getCurrentAnimation().get(), first.get());
    sprite.addAnimation(textureAnimation("second"));
    EXPECT_EQ(sprite.getCurrentAnimation().get(), first.get());

    // setAnimation only selects. An unknown name returns null and leaves the current animation
    // alone, as the next lines check with "third".
    SharedPtr<SpriteAnimation> second = sprite.setAnimation("second");
    EXPECT_EQ(sprite.getCurrentAnimation().get(), second.get());
    EXPECT_FALSE(second->isPlaying()) << "set, not played";
    EXPECT_FALSE(sprite.setAnimation("third"));
    EXPECT_EQ(sprite.getCurrentAnimation().get(), second.get());

    SharedPtr<SpriteAnimation> replacement = sprite.addAnimation(textureAnimation("second"));
    EXPECT_EQ(sprite.getAnimation("second").get(), replacement.get());
    EXPECT_EQ(sprite.getAnimationCount(), 2u);

    // Removal takes the name out of the lookup, but the sprite still holds its current animation
    // and goes on using it.
    sprite.setAnimation("first");
    sprite.removeAnimation("first");
    sprite.removeAnimation("never there");
    EXPECT_FALSE(sprite.getAnimation("first"));
    EXPECT_EQ(sprite.getCurrentAnimation().get(), first.get()) << "the removed current one is kept";
}

TEST_F(SpriteTest, PlayingSendsStartedAndUpdatesForwardTheAnimationEvents) {
    Sprite sprite("hero", Vector2(), 0.0f, Vector2(1, 1), 0);
    sprite.loadFromXML(writeThreeAnimations(), CallbackPtr());
    sprite.setEventCallback(events.events());
    // Placed so that it falls into the second step, 0.2 to 0.4, and not in the same step as the
    // end at 0.5.
    sprite.getAnimation("jump")->addMarkerEvent(0.3f, 42);

    EXPECT_FALSE(sprite.playAnimation("fly"));
    EXPECT_TRUE(events.received.empty()) << "an unknown name sends nothing";
    EXPECT_EQ(sprite.getCurrentAnimation()->getName(), "walk");

    SharedPtr<SpriteAnimation> jump = sprite.playAnimation("jump");
    ASSERT_TRUE(jump);
    EXPECT_EQ(sprite.getCurrentAnimation().get(), jump.get());
    EXPECT_TRUE(jump->isPlaying());
    // A second play of the current animation restarts it from 0 and sends AET_STARTED again, hence
    // two such records below.
    sprite.playAnimation("jump", 0.0f, SpriteAnimation::PLAYBACK_ONCE, 1);
    // jump: 2 frames at 4 fps, 0.5 s; steps of 0.2 pass the marker, then the end.
    for (int i = 0; i < 4; ++i) {
        // Playheads 0.2, 0.4, 0.5 and 0.5: only the second and third update send a record, and
        // events without a marker carry the id -1.
        sprite.update(0.2f);
    }
    struct Expected {
        int type;
        int marker;
    };
    const Expected expected[] = {{Vorlane::AET_STARTED, -1},
                                 {Vorlane::AET_STARTED, -1},
                                 {Vorlane::AET_MARKER, 42},
                                 {Vorlane::AET_END_REACHED, -1}};
    ASSERT_EQ(events.received.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events.received[i].eventType, expected[i].type) << i;
        EXPECT_EQ(events.received[i].markerId, expected[i].marker) << i;
        EXPECT_EQ(events.received[i].sprite, &sprite);
        EXPECT_EQ(events.received[i].animation.get(), jump.get());
    }

    events.received.clear();
    // 0.4 + 0.2 passes the 0.5 s of walk, so the first record is the start and the second the
    // loop.
    sprite.playAnimation("walk", 0.4f);
    sprite.update(0.2f);
    ASSERT_EQ(events.received.size(), 2u);
    EXPECT_EQ(events.received[1].eventType, Vorlane::AET_LOOPED);
    EXPECT_EQ(events.received[1].animation->getName(), "walk");
}

TEST_F(SpriteTest, ASpriteWithoutAnimationOrListenerIsQuiet) {
    Sprite sprite("s", Vector2(), 0.0f, Vector2(1, 1), 0);
    sprite.update(1.0f);
    EXPECT_EQ(sprite.getCurrentFrameOffset(), Vector2(0, 0));
    sprite.addAnimation(textureAnimation("loop"));
    // A texture animation has no duration and loops on each update, so the update below produces
    // an event while no callback is set.
    sprite.playAnimation("loop");
    sprite.update(0.1f);
    EXPECT_TRUE(sprite.isVisible());
    sprite.setVisible(false);
    EXPECT_FALSE(sprite.isVisible());
}

TEST_F(SpriteTest, TheFrameOffsetTurnsAndScalesWithTheNode) {
    Sprite sprite("hero", Vector2(0, 0), Vorlane::HALF_PI, Vector2(2, 3), 0);
    sprite.loadFromXML(writeThreeAnimations(), CallbackPtr());
    sprite.playAnimation("walk", 0.25f);
    // Frame 2: offset (2, -2), 16 x 16.
    EXPECT_EQ(sprite.getCurrentSize(), Vector2(16, 16));
    // The node's scale is applied before its angle: (2, -2) * (2, 3) = (4, -6), turned by a
    // quarter to (6, 4). The size above, by contrast, is the frame's own and stays unscaled.
    EXPECT_VEC_NEAR(Vector2(6, 4), sprite.getCurrentFrameOffset());
}

// Sprites drawn through a real batch into the headless context, in the batch's pixel
// projection (origin top left, y down), and read back.
class SpriteDrawTest : public SpriteTest {
protected:
    typedef TestSupport::HeadlessGLContext::Pixel Pixel;

    void SetUp() override {
        SpriteTest::SetUp();
        // The resolution is global state that would leak into other tests, so it is kept here and
        // put back in TearDown.
        savedResolution = Vorlane::ScreenCoord::getScreenResolution();
        Vorlane::ScreenCoord::setScreenResolution(Vector2(kSize, kSize));
        Vorlane::GraphicsGL::setViewport(0, 0, kSize, kSize);
        // Alpha 0 marks the background, which is what paintedWidth tells painted pixels by.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Vorlane::SpriteBatch::setDefaultProjectionMatrix();
        Vorlane::GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        Vorlane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    void TearDown() override {
        Vorlane::ScreenCoord::setScreenResolution(savedResolution);
        SpriteTest::TearDown();
    }

    void drawAll(const std::vector<Sprite*>& sprites) {
        Vorlane::SpriteBatch batch;
        batch.start();
        for (Sprite* sprite : sprites) {
            sprite->draw(&batch);
        }
        batch.flush();
    }

    // Rows are counted from the bottom in OpenGL and from the top in the batch, so row 0 here is
    // row kSize - 1 there.
    Pixel at(int x, int y) { return context().pixel(x, kSize - 1 - y); }
    static Pixel pixelOf(const Color& c) { return Pixel{c.r, c.g, c.b, c.a}; }

    // The columns of row y that are not clear.
    int paintedWidth(int y) {
        // Counts opaque and half-clear pixels alike and does not notice gaps, so it is a width
        // only for a single unbroken span.
        int width = 0;
        for (int x = 0; x < kSize; ++x) {
            width += at(x, y)[3] != 0 ? 1 : 0;
        }
        return width;
    }

    Vector2 savedResolution;
};

TEST_F(SpriteDrawTest, TheCurrentFrameIsDrawnWhereTheNodeIsInItsColours) {
    Vorlane::Node parent("parent", 0);
    parent.setLocalPosition(Vector2(20, 30));
    parent.setLocalScale(Vector2(2, 1));
    Sprite sprite("hero", Vector2(5, 0), 0.0f, Vector2(1, 1), 0);
    parent.addChild(&sprite);
    sprite.loadFromXML(writeThreeAnimations(), CallbackPtr());
    // walk, frame 0: offset (0, 0), 16 x 16, drawn 32 x 16 at (30, 30).
    sprite.playAnimation("walk", 0.0f);
    // The parent's scale acts on the child's position too: 20 + 5 * 2 = 30. The frame covers
    // columns 14 to 45 and rows 22 to 37, so the first three points lie inside and (30, 20) lies
    // above it.
    drawAll({&sprite});
    EXPECT_EQ(at(30, 30), pixelOf(cellColors()[0]));
    EXPECT_EQ(at(16, 24), pixelOf(cellColors()[0]));
    EXPECT_EQ(at(43, 36), pixelOf(cellColors()[0]));
    EXPECT_EQ(at(30, 20), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(paintedWidth(30), 32);
    // The sprite was declared last and is destroyed first, so it is taken out before the parent
    // could be left with a pointer to it.
    parent.removeChild(&sprite);
}

TEST_F(SpriteDrawTest, FrameOffsetsAndTintsShowInTheDrawing) {
    Sprite sprite("hero", Vector2(32, 32), 0.0f, Vector2(1, 1), 0);
    sprite.loadFromXML(writeThreeAnimations(), CallbackPtr());
    // walk, frame 3: yellow, offset (3, -3), so 16 x 16 pixels from (27, 21).
    sprite.playAnimation("walk", 0.375f);
    // 0.375 * 8 = 3 picks the frame. Its centre is (35, 29), and (27, 21) is its first painted
    // pixel, with clear neighbours to the left and above.
    drawAll({&sprite});
    EXPECT_EQ(at(35, 29), pixelOf(cellColors()[3]));
    EXPECT_EQ(at(27, 21), pixelOf(cellColors()[3]));
    EXPECT_EQ(at(26, 21), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(at(27, 20), (Pixel{0, 0, 0, 0}));

    // The sprite's colour multiplies the frame's: yellow under cyan is green.
    glClear(GL_COLOR_BUFFER_BIT);
    sprite.setColor(Color::Cyan);
    drawAll({&sprite});
    EXPECT_EQ(at(35, 29), pixelOf(Color::Green));
}

TEST_F(SpriteDrawTest, HiddenAndUnbuiltSpritesDrawNothing) {
    // Three reasons not to draw: built but hidden, no animation at all, and a current animation
    // without frames. All are centred on row 32, so any one of them would show there.
    Sprite hidden("hidden", Vector2(32, 32), 0.0f, Vector2(1, 1), 0);
    hidden.loadFromXML(writeThreeAnimations(), CallbackPtr());
    hidden.setVisible(false);
    Sprite empty("empty", Vector2(32, 32), 0.0f, Vector2(1, 1), 0);
    Sprite waiting("waiting", Vector2(32, 32), 0.0f, Vector2(1, 1), 0);
    waiting.addAnimation(SharedPtr<SpriteAnimation>(new SpriteAnimation()));
    drawAll({&hidden, &empty, &waiting});
    EXPECT_EQ(paintedWidth(32), 0);
}

TEST_F(SpriteDrawTest, LayersDecideWhatIsOnTop) {
    Sprite above("above", Vector2(30, 32), 0.0f, Vector2(1, 1), 0);
    Sprite below("below", Vector2(36, 32), 0.0f, Vector2(1, 1), 0);
    above.loadFromXML(writeThreeAnimations(), CallbackPtr());
    below.loadFromXML(writeThreeAnimations(), CallbackPtr());
    // above covers columns 22 to 37 and below, with its offset of 1, columns 29 to 44. Column 33
    // lies in the overlap and shows the layer order; column 42 belongs to below alone.
    above.playAnimation("walk", 0.0f);
    below.playAnimation("jump", 0.25f);
    ASSERT_EQ(below.getCurrentAnimation()->getCurrentFrame(), 1);
    above.setLayer(5);
    below.setLayer(1);
    // Drawn first, but on the higher layer.
    drawAll({&above, &below});
    // below shows frame 1 of its atlas: green, offset (1, -1).
    EXPECT_EQ(at(33, 32), pixelOf(cellColors()[0]));
    EXPECT_EQ(at(42, 32), pixelOf(cellColors()[1]));
}

TEST_F(SpriteDrawTest, ATextureSpriteIsDrawnAtItsGivenSize) {
    Sprite sprite("tile", texture(), Vector2(32, 32), Vector2(20, 10), 0.0f, "idle", 0);
    drawAll({&sprite});
    // 20 x 10 around (32, 32) covers rows 27 to 36, so row 26 is the last clear one above it. The
    // 8 x 8 image is stretched to that size.
    EXPECT_EQ(paintedWidth(32), 20);
    EXPECT_EQ(paintedWidth(26), 0);
    EXPECT_EQ(paintedWidth(27), 20);
}

}  // namespace
