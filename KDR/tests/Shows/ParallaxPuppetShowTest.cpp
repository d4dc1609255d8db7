/*
 * Loads parallax puppet shows from XML, plays them frame by frame and checks what the elements,
 * camera, cues and soundtrack do. A body of XML goes through write() into a file in the fixture's
 * folder, init() reads it, and update(dt) moves the clock once start() has been called, before or
 * after loading. The fixture sets a 160 by 90 screen that matches the headless context, and the
 * expected camera sizes and pixel positions rest on it. File manager paths, texture cache, curve
 * manager and screen resolution are process-wide state, so the order in SetUp and TearDown matters
 * to every test here. The last test plays the staged shows instead of written ones.
 */
#include "Shows/ParallaxPuppetShow.h"

#include "Support/SoundListFixture.h"

#include "Animation/Animation.h"
#include "Animation/AnimationCueAnimationTrack.h"
#include "Animation/AnimationManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SpriteAnimationTrack.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::ParallaxPuppetShow;

namespace {

// The context, the screen resolution and the expected values share this size. The 16:9 ratio turns
// a camera height of 45 into a width of 80, and a camera 90 high shows one world unit per pixel,
// so changing either number invalidates expectations below.
const int kWidth = 160;
const int kHeight = 90;
// Exact in binary, so that window edges land where the tests put them.
const float kFrame = 0.0625f;

typedef TestSupport::HeadlessGLContext::Pixel Pixel;

// getenv returns null for an unset variable, and building a std::string from null is undefined,
// hence the test. An unset variable comes back as an empty string, which SetUp turns into a failed
// assertion instead of letting the tests run without their art.
std::string stagedContent() {
    const char* folder = std::getenv("KDR_STAGED_CONTENT");
    return folder ? folder : "";
}

// The type has to be checked before the static_cast, since the cast itself verifies nothing about
// the node. Null comes back for an unknown name, for an element of another kind, and also for a
// sprite element that has no node. ParallaxPuppetShow::Sprite is the enumerator here, while plain
// Sprite is the scene graph class.
const Sprite* spriteOf(const ParallaxPuppetShow& show, const std::string& name) {
    const ParallaxPuppetShow::ShowElement* element = show.findElement(name);
    return element && element->type == ParallaxPuppetShow::Sprite ? static_cast<const Sprite*>(element->node)
                                                                    : nullptr;
}

// Works like spriteOf, but hands out a mutable pointer, because the caller goes on to ask the
// skeleton for its own animation manager, which is separate from the manager the show keeps for
// the element.
Skeleton* skeletonOf(const ParallaxPuppetShow& show, const std::string& name) {
    const ParallaxPuppetShow::ShowElement* element = show.findElement(name);
    return element && element->type == ParallaxPuppetShow::Skeleton ? static_cast<Skeleton*>(element->node) : nullptr;
}

// Compares exactly and includes alpha, so a cue written with three numbers matches only if its
// alpha came out as 255.
bool sameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Shows are written into a fresh folder; the staged content lends them real sprites,
// skeletons and their art.
class ParallaxPuppetShowTest : public KDRTest::SoundListFixture {
protected:
    // The base fixture comes first, then the GL context, and only then the OES entry points, which
    // need a current context to be looked up. A failed ASSERT here makes GoogleTest skip the test
    // body, but TearDown still runs.
    void SetUp() override {
        KDRTest::SoundListFixture::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        ASSERT_FALSE(stagedContent().empty());
        FileManager::getInstancePtr()->addBasePath(stagedContent(), 1);
        FileManager::getInstancePtr()->updatePlatformTags();
        // Read before the override on the next line; the other way round, TearDown would put the
        // test's own 160 by 90 back and leave it to later tests.
        savedResolution = ScreenCoord::getScreenResolution();
        ScreenCoord::setScreenResolution(Vector2(kWidth, kHeight));
    }

    // Undoes SetUp in reverse, with the base fixture last. The curve manager is destroyed rather
    // than emptied, so no pointer obtained from getManager() may be kept from one test to the
    // next.
    void TearDown() override {
        ScreenCoord::setScreenResolution(savedResolution);
        TextureManager::getManager()->clearCache();
        delete CurveManager::getManager();
        KDRTest::SoundListFixture::TearDown();
    }

    // Wraps the body in the XML header and the PuppetShow root, and returns the path as the file
    // manager sees it, not the path on disk. The default name is the same for each call, so loops
    // that load several shows in one test rely on the new text replacing the previous one.
    std::string write(const std::string& body, const std::string& name = "test") {
        dir.write("PuppetShows/" + name + ".ps", "<?xml version=\"1.0\"?>\n<PuppetShow>" + body + "</PuppetShow>");
        return "/PuppetShows/" + name + ".ps";
    }

    // Loading is finished when init() returns: callers check isLoaded() and look up elements
    // straight afterwards, without an update in between.
    void load(ParallaxPuppetShow& show, const std::string& body) { show.init(write(body)); }

    // A solid square picture, as a sprite element's spriteImage.
    std::string picture(const std::string& name, unsigned char r, unsigned char g, unsigned char b) {
        SharedPtr<Texture> texture = VorlaneTest::makeTestTexture(dir, name, VorlaneTest::filledImage(8, 8, r, g, b, 255));
        EXPECT_TRUE(texture);
        // The local texture handle is dropped on return; what the show receives is the path of the
        // picture, to be used as an attribute value.
        return dir.file(name + ".png");
    }

    // The limit is tested before update() is called, so a show that keeps running gets exactly
    // `limit` updates and the result equals the limit. A smaller result means the show ended, and
    // the update that returned false is not counted. The camera test uses it simply to step a
    // fixed number of frames.
    static int framesUntilEnd(ParallaxPuppetShow& show, float dt, int limit) {
        int frames = 0;
        while (frames < limit && show.update(dt)) {
            ++frames;
        }
        return frames;
    }

    Vector2 savedResolution;
};

// A fragment of an element's attributes with its own quotes. It is pasted into the middle of a
// tag, so the text before it has to end in a space.
const char* const kStar = "spriteFile=\"/Sprites/Shows/star.sprite\"";

// A layer depends on the whole show and not only on its own element: the lowest depth shifts all
// the others.
TEST_F(ParallaxPuppetShowTest, DepthAndBiasGiveTheDrawLayers) {
    struct Case {
        std::vector<std::string> depths;
        std::vector<std::string> biases;
        std::vector<int> layers;
    };
    // The expected numbers fit 100 * depth + bias, plus 100 for each whole unit the lowest depth
    // lies below zero. With -2.5 as the lowest, the shift is 200: -2.5 gives -250 + 200 = -50, and
    // 0 gives 200. With -0.25 there is no whole unit and no shift, so -25 stays negative. In the
    // last row the shift is 100, and 0.3 with bias -2 gives 30 + 100 - 2 = 128. A missing depth or
    // bias counts as 0.
    const std::vector<Case> cases = {
        {{"-2.5", "0", "1"}, {"", "", ""}, {-50, 200, 300}},
        {{"0.5", "0.5"}, {"", "1"}, {50, 51}},
        {{"", "-0.25"}, {"3", ""}, {3, -25}},
        {{"-1", "0.3"}, {"", "-2"}, {0, 128}},
    };
    for (const Case& c : cases) {
        std::string elements;
        for (size_t i = 0; i < c.depths.size(); ++i) {
            // The attributes are left out entirely when the table holds an empty text, so those
            // rows test the defaults and not the parsing of an empty value.
            elements += "<Element type=\"sprite\" name=\"e" + std::to_string(i) + "\" pos=\"0 0\" " + kStar;
            elements += c.depths[i].empty() ? "" : " depth=\"" + c.depths[i] + "\"";
            elements += c.biases[i].empty() ? "" : " layer_bias=\"" + c.biases[i] + "\"";
            elements += "/>";
        }
        ParallaxPuppetShow show;
        load(show, "<Elements>" + elements + "</Elements>");
        ASSERT_TRUE(show.isLoaded());
        for (size_t i = 0; i < c.layers.size(); ++i) {
            EXPECT_EQ(show.findElement("e" + std::to_string(i))->node->getLayer(), c.layers[i])
                << c.depths[i] << " / " << c.biases[i];
        }
    }
}

// Size wins over height, and height over width. A lone height or width is completed from the
// screen's aspect.
TEST_F(ParallaxPuppetShowTest, TheCameraEntryTakesSizeThenHeightThenWidth) {
    struct Case {
        const char* attributes;
        Vector2 size;
    };
    // At 160 by 90, height 45 gives 45 * 160 / 90 = 80 wide, and width 320 gives 320 * 90 / 160 =
    // 180 high. With no size at all the camera takes the screen's. A size of one number is not
    // completed from the aspect: it reads as (30, 0) and is used like that.
    const Case cases[] = {
        {"size=\"200 100\" height=\"45\" width=\"40\"", Vector2(200, 100)},
        {"height=\"45\" width=\"40\"", Vector2(80, 45)},
        {"width=\"320\"", Vector2(320, 180)},
        {"", Vector2(kWidth, kHeight)},
        {"size=\"30\"", Vector2(30, 0)},
    };
    for (const Case& c : cases) {
        ParallaxPuppetShow show;
        load(show, std::string("<Scene><Camera pos=\"5 -7\" ") + c.attributes + "/></Scene>");
        ASSERT_TRUE(show.isLoaded());
        EXPECT_FLOAT_EQ(show.getCamera().getSize().x, c.size.x) << c.attributes;
        EXPECT_FLOAT_EQ(show.getCamera().getSize().y, c.size.y) << c.attributes;
        EXPECT_FLOAT_EQ(show.getCamera().getPosition().x, 5.0f);
        EXPECT_FLOAT_EQ(show.getCamera().getPosition().y, -7.0f);
    }
}

// Both lookups ignore case and have a fallback instead of an error: an unknown or empty name means
// a sprite, or transition 1, the value of "fade". A misspelt kind in a show therefore goes
// unnoticed at this point.
TEST_F(ParallaxPuppetShowTest, NamesPickElementAndTransitionKinds) {
    // "skel" shows that the whole word has to match; a prefix of "skeleton" already falls back to
    // a sprite.
    const std::pair<const char*, ParallaxPuppetShow::ElementType> elements[] = {
        {"skeleton", ParallaxPuppetShow::Skeleton}, {"Skeleton", ParallaxPuppetShow::Skeleton},
        {"SKELETON", ParallaxPuppetShow::Skeleton}, {"skel", ParallaxPuppetShow::Sprite},
        {"sprite", ParallaxPuppetShow::Sprite},     {"", ParallaxPuppetShow::Sprite}};
    for (const auto& element : elements) {
        EXPECT_EQ(ParallaxPuppetShow::_stringToElementType(element.first), element.second) << element.first;
    }
    const std::pair<const char*, unsigned int> transitions[] = {{"wipe", 0}, {"WIPE", 0}, {"fade", 1}, {"Fade", 1},
                                                                {"block", 2}, {"Block", 2}, {"iris", 1}, {"", 1}};
    for (const auto& transition : transitions) {
        EXPECT_EQ(ParallaxPuppetShow::_stringToTransitionType(transition.first), transition.second)
            << transition.first;
    }
}

// One show holds an example of each kind of value: vectors with one or two numbers, angles in
// degrees, colours, truth words and free properties. The choreography and cues follow the elements
// in the text because they refer to them by name.
TEST_F(ParallaxPuppetShowTest, AttributeValuesReadAsTheirKindsRead) {
    ParallaxPuppetShow show;
    load(show, "<Elements>"
               "<Element type=\"sprite\" name=\"image\" pos=\"3 4\" angle=\"90\" scale=\"2\" size=\"10 12\""
               " spriteImage=\"" + picture("white", 255, 255, 255) + "\"/>"
               "<Element type=\"sprite\" name=\"file\" pos=\"1 2\" scale=\"2 3\" " + kStar + "/>"
               "<Element type=\"sprite\" name=\"bare\" pos=\"0 0\"/>"
               "</Elements>"
               "<Choreography><ElementAnimation name=\"a\" element=\"file\">"
               "<SpriteAnimation time=\"1\" anim=\"show\" loop=\"1\"/>"
               "<SpriteAnimation time=\"2\" anim=\"show\" loop=\"YES\"/>"
               "</ElementAnimation></Choreography>"
               "<ColorCues><Cue time=\"1\" element=\"file\" color=\"255 128 0\"/>"
               "<Cue time=\"2\" element=\"file\" color=\"300 -5 0\"/></ColorCues>"
               "<Transitions><Transition time=\"1\" type=\"block\" duration=\"0.5\">"
               "<Property name=\"pauseLength\" value=\"0.25\"/></Transition></Transitions>");
    ASSERT_TRUE(show.isLoaded());

    const Sprite* image = spriteOf(show, "image");
    ASSERT_TRUE(image);
    // The same one-number rule as for the camera size: scale="2" does not mean a uniform scale of
    // 2, the y part becomes 0. A uniform scale has to be written as "2 2".
    EXPECT_FLOAT_EQ(image->getLocalScale().x, 2.0f) << "one number reads (x, 0), set as written";
    EXPECT_FLOAT_EQ(image->getLocalScale().y, 0.0f);
    // The file holds degrees and the node radians: 90 becomes pi / 2.
    EXPECT_NEAR(image->getLocalAngle(), 1.5707963f, 1e-5f);
    EXPECT_FLOAT_EQ(image->getCurrentSize().x, 10.0f);
    // A sprite built from a bare picture has no sprite file to name its animations, yet it has one
    // called IDLE.
    ASSERT_TRUE(image->getAnimation("IDLE"));

    const Sprite* file = spriteOf(show, "file");
    ASSERT_TRUE(file);
    EXPECT_FLOAT_EQ(file->getLocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(file->getLocalScale().y, -3.0f) << "a sprite file's sprite is flipped to y up";

    EXPECT_FALSE(show.findElement("bare")->node) << "a sprite with neither source has no node";

    // ElementAnimation entries end up in the manager of the element they name, under their own
    // name, so two elements can each have an animation called the same.
    const Animation* animation = show.findElement("file")->animationManager->getAnimation("a");
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->getSpriteTracks().size(), 1u);
    const auto& events = animation->getSpriteTracks()[0]->getEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0].loops) << "1 is not one of the true words";
    EXPECT_TRUE(events[1].loops);
    EXPECT_TRUE(animation->getNodeTracks().empty()) << "no Movement, no node track";

    // The cues are iterated in order of time. The second one shows the clamping of each channel:
    // 300 comes down to 255 and -5 up to 0. Neither cue gives a fourth number, and alpha becomes
    // 255.
    auto cue = show.getColorCues().begin();
    EXPECT_TRUE(sameColor(cue->second.color, Color(255, 128, 0, 255)));
    ++cue;
    EXPECT_TRUE(sameColor(cue->second.color, Color(255, 0, 0, 255)));

    ASSERT_EQ(show.getTransitions().size(), 1u);
    const ParallaxPuppetShow::TransitionData& transition = show.getTransitions().begin()->second;
    EXPECT_EQ(transition.type, 2u);
    EXPECT_FLOAT_EQ(transition.duration, 0.5f);
    EXPECT_EQ(transition.properties["pauseLength"].asString(), "0.25");
}

// Each update fires the cues in the window from the old clock, excluded, to the new clock,
// included. The first update covers (0, 0.0625] and the second (0.0625, 0.125], so a cue on a
// shared edge belongs to just one of them. The cue for "nobody" checks that an element that does
// not exist does not stop the show.
TEST_F(ParallaxPuppetShowTest, CuesFireOnceWhenTheClockPassesThem) {
    ParallaxPuppetShow show;
    load(show, std::string("<Elements>") +
                   "<Element type=\"sprite\" name=\"atZero\" pos=\"0 0\" " + kStar + "/>" +
                   "<Element type=\"sprite\" name=\"edge\" pos=\"0 0\" " + kStar + "/>" +
                   "<Element type=\"sprite\" name=\"pair\" pos=\"0 0\" " + kStar + "/>" +
                   "</Elements><ColorCues>"
                   "<Cue time=\"0\" element=\"atZero\" color=\"255 0 0\"/>"
                   "<Cue time=\"0.0625\" element=\"edge\" color=\"0 255 0\"/>"
                   "<Cue time=\"0.125\" element=\"edge\" color=\"0 0 255\"/>"
                   "<Cue time=\"0.0625\" element=\"pair\" color=\"255 0 0\"/>"
                   "<Cue time=\"0.0625\" element=\"pair\" color=\"0 0 255\"/>"
                   "<Cue time=\"0.0625\" element=\"nobody\" color=\"0 0 255\"/>"
                   "</ColorCues>");
    show.start();
    // Taken after start() and before the first update, so that a cue at 0 fired by the update
    // would show up as a difference.
    const Color before = spriteOf(show, "atZero")->getColor();

    EXPECT_TRUE(show.update(kFrame));
    EXPECT_TRUE(sameColor(spriteOf(show, "atZero")->getColor(), before)) << "a cue at 0 never fires";
    EXPECT_TRUE(sameColor(spriteOf(show, "edge")->getColor(), Color(0, 255, 0, 255))) << "the window's end is in";
    EXPECT_TRUE(sameColor(spriteOf(show, "pair")->getColor(), Color(0, 0, 255, 255))) << "file order at one time";

    // Painted over by hand, because a second firing of the 0.0625 cues would otherwise leave the
    // same blue and go unseen. The const_cast is legitimate: only the helper's return type is
    // const, not the sprite itself.
    const_cast<Sprite*>(spriteOf(show, "pair"))->setColor(Color::White);
    EXPECT_TRUE(show.update(kFrame));
    EXPECT_TRUE(sameColor(spriteOf(show, "edge")->getColor(), Color(0, 0, 255, 255)));
    EXPECT_TRUE(sameColor(spriteOf(show, "pair")->getColor(), Color::White)) << "the window's start is out";
}

// Both elements own an animation called "go", so each cue has to be resolved by element and name
// together.
TEST_F(ParallaxPuppetShowTest, AnimationCuesPlayTheChoreographyOfTheirElement) {
    ParallaxPuppetShow show;
    load(show, "<Elements>"
               "<Element type=\"sprite\" name=\"sun\" pos=\"0 0\" spriteFile=\"/Sprites/Shows/sun.sprite\"/>"
               "<Element type=\"skeleton\" name=\"bird\" pos=\"0 0\" skeletonFile=\"/Skeletons/puppet_bird.skeleton\"/>"
               "</Elements><Choreography>"
               "<ElementAnimation name=\"go\" element=\"sun\">"
               "<SpriteAnimation time=\"0\" anim=\"dusk\" loop=\"true\"/>"
               "<Movement time=\"0\" startPos=\"0 0\" endPos=\"10 -20\" duration=\"1\"/>"
               "<Movement time=\"2\" startPos=\"20 0\" endPos=\"30 0\" duration=\"1\"/>"
               "</ElementAnimation>"
               "<ElementAnimation name=\"go\" element=\"bird\">"
               "<SkeletonAnimation time=\"0\" anim=\"flap\" mode=\"1\"/>"
               "</ElementAnimation>"
               "<ElementAnimation name=\"still\" element=\"bird\"/>"
               "</Choreography><AnimationCues>"
               "<Cue time=\"0.01\" element=\"sun\" name=\"go\"/>"
               "<Cue time=\"0.01\" element=\"bird\" name=\"go\"/>"
               "</AnimationCues>");
    ASSERT_TRUE(show.isLoaded());
    EXPECT_TRUE(show.findElement("bird")->animationManager->getAnimation("still")) << "made even without children";
    show.start();
    // The cues at 0.01 fire in the first update, and the animations advance by that whole frame,
    // not just by the part after 0.01. Eight frames are thus 0.5 s into the animation, half way
    // from (0, 0) to (10, -20).
    for (int frame = 0; frame < 8; ++frame) {
        show.update(kFrame);
    }
    const Sprite* sun = spriteOf(show, "sun");
    EXPECT_EQ(sun->getCurrentAnimation()->getName(), "dusk");
    EXPECT_NEAR(sun->getLocalPosition().x, 5.0f, 1e-4f) << "half way through the first movement";
    EXPECT_NEAR(sun->getLocalPosition().y, -10.0f, 1e-4f);
    // Now 1.5 s in, between the first movement's end at 1 and the second one's start at 2. The
    // position is blended from (10, -20) to (20, 0), which gives (15, -10); an element that should
    // rest in a gap needs a movement that says so.
    for (int frame = 0; frame < 16; ++frame) {
        show.update(kFrame);
    }
    EXPECT_NEAR(sun->getLocalPosition().x, 15.0f, 1e-4f) << "gliding across the gap between movements";
    EXPECT_NEAR(sun->getLocalPosition().y, -10.0f, 1e-4f);

    // The skeleton plays "flap" through its own manager; the element's manager only holds "go",
    // whose cue track set it off.
    Animation* flying = skeletonOf(show, "bird")->getAnimationManager()->getCurrentAnimation();
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->getName(), "flap");
}

// The show ends when the clock has gone beyond the duration, not when it reaches it, and the
// update that goes beyond still does its full work.
TEST_F(ParallaxPuppetShowTest, TheDurationEndsTheShowAndStopsTheSoundtrack) {
    startMedia();
    sound(7);
    SharedPtr<SoundEffectInstance> soundtrack;
    // Passes the sound instance out of the callback through a reference to the local variable, so
    // the callback must not be invoked after this test has returned. The ASSERT right after the
    // request relies on the callback having run by then.
    struct Catch : Callback {
        explicit Catch(SharedPtr<SoundEffectInstance>& out) : target(out) {}
        void invoke(void* parameters) override {
            target = static_cast<SoundEffectInstanceLoadedParameters*>(parameters)->instance;
        }
        SharedPtr<SoundEffectInstance>& target;
    };
    manager->newSoundFromGroup(7, CallbackPtr(new Catch(soundtrack)), PropertyList());
    ASSERT_TRUE(soundtrack);

    ParallaxPuppetShow show;
    // The soundtrack and the start are both given before loading; the show has to remember them
    // until init() is done.
    show.setSoundtrack(soundtrack);
    show.start();
    load(show, std::string("<Scene><Duration value=\"0.25\"/></Scene><Elements>"
                           "<Element type=\"sprite\" name=\"late\" pos=\"0 0\" ") + kStar +
                   "/></Elements><ColorCues><Cue time=\"0.3\" element=\"late\" color=\"0 0 255\"/></ColorCues>");
    ASSERT_TRUE(show.isPlaying()) << "a start before loading plays as soon as loading is done";
    EXPECT_FLOAT_EQ(show.getPlaybackPosition(), 0.0f);
    EXPECT_EQ(soundtrack->getState(), 0);

    // Four frames of 0.0625 bring the clock to exactly 0.25. The fifth takes it to 0.3125, past
    // the duration, and still fires the cue at 0.3, stops the sound and returns true. The sixth
    // returns false and leaves the clock alone.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_TRUE(show.update(kFrame)) << frame;
    }
    EXPECT_TRUE(show.isPlaying()) << "at 0.25 the clock has not passed the duration";
    EXPECT_TRUE(show.update(kFrame)) << "the last frame still runs";
    EXPECT_TRUE(sameColor(spriteOf(show, "late")->getColor(), Color(0, 0, 255, 255)));
    EXPECT_EQ(soundtrack->getState(), 2);
    EXPECT_FALSE(show.update(kFrame));
    EXPECT_FLOAT_EQ(show.getPlaybackPosition(), 0.3125f) << "nothing moves after the end";
    EXPECT_FALSE(show.hasFailed());
}

// No duration, 0 and a negative one all mean a show without an end. Before start(), update()
// returns false as it does after the end, so callers cannot tell the two apart by that value.
TEST_F(ParallaxPuppetShowTest, WithoutADurationTheShowRunsOnAndWaitsForItsStart) {
    for (const char* scene : {"", "<Scene><Duration value=\"0\"/></Scene>", "<Scene><Duration value=\"-2\"/></Scene>"}) {
        ParallaxPuppetShow show;
        load(show, scene);
        ASSERT_TRUE(show.isLoaded());
        EXPECT_FALSE(show.update(kFrame)) << "loaded, not started";
        EXPECT_FLOAT_EQ(show.getPlaybackPosition(), 0.0f);
        show.start();
        // 500 is the limit passed in, so this result says that no update returned false within 500
        // seconds of show time.
        EXPECT_EQ(framesUntilEnd(show, 1.0f, 500), 500) << scene;
    }
}

// A move sets the camera to its start in the frame its time is reached, and travels in that same
// frame.
TEST_F(ParallaxPuppetShowTest, CameraMovesJumpThenTravel) {
    ParallaxPuppetShow show;
    load(show, "<Scene><Camera pos=\"0 0\" height=\"90\"/></Scene><CameraMoves>"
               "<CameraMove time=\"0.0625\" startPos=\"10 0\" duration=\"1\"/>"
               "<CameraMove time=\"2\" startPos=\"0 0\" endPos=\"100 50\" startWidth=\"320\" endWidth=\"80\""
               " duration=\"0.5\"/></CameraMoves>");
    show.start();
    show.update(kFrame);
    EXPECT_FLOAT_EQ(show.getCamera().getPosition().x, 10.0f) << "a move without an end stays where it jumped";
    // One frame has run already, so this brings the clock to 31 * 0.0625 = 1.9375, one frame short
    // of the second move.
    framesUntilEnd(show, kFrame, 30);
    EXPECT_FLOAT_EQ(show.getCamera().getPosition().x, 10.0f);
    // The frame of the second move: a jump to its start, then one eased step of its travel.
    show.update(kFrame);
    // One frame is an eighth of the 0.5 s travel: (1 - cos(pi / 8)) / 2 is about 0.038. The
    // position is then near x = 3.8 and the width near 320 - 240 * 0.038 = 310.9.
    const float eased = (1.0f - std::cos(3.14159265f * kFrame / 0.5f)) / 2.0f;
    EXPECT_NEAR(show.getCamera().getPosition().x, 100.0f * eased, 1e-3f);
    EXPECT_NEAR(show.getCamera().getSize().x, 320.0f + (80.0f - 320.0f) * eased, 1e-3f);
    // The camera's ease turns back in the step past its end, so it stops just short.
    framesUntilEnd(show, kFrame, 32);
    // The eighth step lands exactly on the end at 0.5 s and the ninth goes to 0.5625, where the
    // cosine ease is already falling and gives about 0.962. The camera comes to rest there, near x
    // = 96.2 and width 89.1, and not at the written end.
    const float last = 1.0f - eased;
    EXPECT_NEAR(show.getCamera().getPosition().x, 100.0f * last, 1e-3f);
    EXPECT_NEAR(show.getCamera().getPosition().y, 50.0f * last, 1e-3f);
    EXPECT_NEAR(show.getCamera().getSize().x, 320.0f + (80.0f - 320.0f) * last, 1e-3f);
}

// With curves present, neither the camera's starting position nor a camera move counts; the move
// to (500, 500) is there to be ignored. Its entry stands before the Scene, so the result does not
// depend on the curves being read first.
TEST_F(ParallaxPuppetShowTest, CameraCurvesOverrideCameraMoves) {
    const char* curve = "<?xml version=\"1.0\"?><Curve type=\"linear\"><Keys>"
                        "<Key position=\"0\" value=\"%s\"/><Key position=\"1\" value=\"%s\"/></Keys></Curve>";
    // The curve text is a printf format with one %s for each key's value. snprintf cuts off what
    // does not fit the 256 characters, so longer curves need a larger buffer.
    auto writeCurve = [&](const char* name, const char* from, const char* to) {
        char text[256];
        std::snprintf(text, sizeof(text), curve, from, to);
        dir.write(std::string("Curves/") + name, text);
    };
    writeCurve("x.xml", "0", "16");
    writeCurve("y.xml", "0", "-8");
    writeCurve("h.xml", "90", "45");
    ParallaxPuppetShow show;
    load(show, "<CameraMoves><CameraMove time=\"0.0625\" startPos=\"500 500\" duration=\"1\"/></CameraMoves>"
               "<Scene><Camera pos=\"1 1\"/>"
               "<CameraCurves pos_x=\"/Curves/x.xml\" pos_y=\"/Curves/y.xml\" height=\"/Curves/h.xml\"/></Scene>");
    ASSERT_TRUE(show.isLoaded());
    ASSERT_TRUE(show.hasCameraCurves());
    show.start();
    // Eight frames put the clock at 0.5, half way between the keys: x is 8, y is -4 and the height
    // is 67.5, the middle of 90 and 45. There is no curve for the width, which is 67.5 * 160 / 90
    // = 120.
    for (int frame = 0; frame < 8; ++frame) {
        show.update(kFrame);
    }
    EXPECT_NEAR(show.getCamera().getPosition().x, 8.0f, 1e-4f);
    EXPECT_NEAR(show.getCamera().getPosition().y, -4.0f, 1e-4f);
    EXPECT_NEAR(show.getCamera().getSize().y, 67.5f, 1e-4f);
    EXPECT_NEAR(show.getCamera().getSize().x, 120.0f, 1e-3f) << "the width follows the screen's aspect";
}

// Whatever the cause, the result is the same: failed, not loaded, not playing, and both update()
// and draw() can still be called. A caller that loops while update() returns true therefore leaves
// at once.
TEST_F(ParallaxPuppetShowTest, AShowThatCannotLoadEndsAtOnce) {
    dir.write("Skeletons/broken.skeleton", "<Skeleton");
    struct Case {
        const char* what;
        const char* file;
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"not XML", "garbage"},
        {"empty", ""},
        {"another root", "<?xml version=\"1.0\"?><Show/>"},
        {"missing skeleton", "<PuppetShow><Elements><Element type=\"skeleton\" name=\"s\" pos=\"0 0\""
                             " skeletonFile=\"/Skeletons/none.skeleton\"/></Elements></PuppetShow>"},
        {"broken skeleton", "<PuppetShow><Elements><Element type=\"skeleton\" name=\"s\" pos=\"0 0\""
                            " skeletonFile=\"/Skeletons/broken.skeleton\"/></Elements></PuppetShow>"},
        {"missing camera curve", "<PuppetShow><Scene><CameraCurves pos_x=\"/Curves/no.xml\" pos_y=\"/Curves/no.xml\""
                                 " height=\"/Curves/no.xml\"/></Scene></PuppetShow>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file) {
            dir.write("PuppetShows/bad.ps", c.file);
        } else {
            // All cases share one file name, so the missing-file case has to make sure nothing is
            // there. remove() does not complain if the file does not exist.
            std::filesystem::remove(dir.file("PuppetShows/bad.ps"));
        }
        // Created anew for each case, so that the error expected below comes from this load and
        // not from an earlier one.
        VorlaneTest::LogCapture log;
        ParallaxPuppetShow show;
        // Started before loading, so the failed load also has to drop the waiting start;
        // isPlaying() below would otherwise be true.
        show.start();
        show.init("/PuppetShows/bad.ps");
        EXPECT_TRUE(show.hasFailed());
        EXPECT_FALSE(show.isLoaded());
        EXPECT_FALSE(show.isPlaying());
        EXPECT_FALSE(show.update(kFrame));
        show.draw();
        EXPECT_GE(log.errorCount(), 1u);
        EXPECT_TRUE(Skeleton::getPendingLoads().empty()) << "no request is left waiting";
    }
}

// A bad entry costs only itself: the show loads, and the good entries around it are kept. The
// texts mix entries that lack an attribute, point to something unknown or carry a value out of
// range.
TEST_F(ParallaxPuppetShowTest, EntriesLackingWhatTheyNeedAreReportedAndSkipped) {
    VorlaneTest::LogCapture log;
    ParallaxPuppetShow show;
    load(show, std::string("<Choreography><ElementAnimation name=\"early\" element=\"kept\"/></Choreography>"
                           "<Scene><Camera height=\"10\"/><Duration/></Scene><Elements>"
                           "<Element type=\"sprite\" name=\"noPos\" ") + kStar + "/>"
                   "<Element type=\"sprite\" name=\"" + std::string(48, 'n') + "\" pos=\"0 0\" " + kStar + "/>"
                   "<Element type=\"skeleton\" name=\"noFile\" pos=\"0 0\"/>"
                   "<Element type=\"sprite\" name=\"kept\" pos=\"0 0\" " + kStar + "/>"
                   "<Element type=\"skeleton\" name=\"bird\" pos=\"0 0\" skeletonFile=\"/Skeletons/puppet_bird.skeleton\"/>"
                   "</Elements><Choreography>"
                   "<ElementAnimation name=\"moves\" element=\"kept\">"
                   "<Movement time=\"1\" startPos=\"0 0\" endPos=\"1 1\" duration=\"1\"/>"
                   "<Movement time=\"1.5\" startPos=\"0 0\" endPos=\"5 5\" duration=\"1\"/>"
                   "<Movement time=\"3\" startPos=\"0 0\" endPos=\"5 5\" duration=\"0\"/>"
                   "<Movement time=\"4\" startPos=\"0 0\"/>"
                   "<SkeletonAnimation time=\"0\" anim=\"flap\" mode=\"1\"/>"
                   "<SpriteAnimation time=\"0\" anim=\"nothing\" loop=\"true\"/>"
                   "</ElementAnimation>"
                   "<ElementAnimation name=\"tricks\" element=\"bird\">"
                   "<SkeletonAnimation time=\"0\" anim=\"somersault\" mode=\"1\"/>"
                   "<SkeletonAnimation time=\"1\" anim=\"flap\" mode=\"7\"/>"
                   "<SkeletonAnimation time=\"2\" anim=\"flap\" mode=\"2\"/>"
                   "<SpriteAnimation time=\"0\" anim=\"show\" loop=\"true\"/>"
                   "</ElementAnimation>"
                   "<ElementAnimation element=\"bird\"/>"
                   "</Choreography><AnimationCues>"
                   "<Cue time=\"0.0625\" element=\"kept\" name=\"unknown\"/>"
                   "<Cue time=\"0.0625\" element=\"bird\"/>"
                   "</AnimationCues><CameraMoves><CameraMove time=\"1\" startPos=\"0 0\"/></CameraMoves>"
                   "<Transitions><Transition time=\"1\" duration=\"1\"/></Transitions>"
                   "<ColorCues><Cue time=\"1\" color=\"1 2 3\"/></ColorCues>");
    ASSERT_TRUE(show.isLoaded());
    EXPECT_FALSE(show.hasFailed());
    // Only "kept" and "bird" remain. The sprite without a position, the one whose name has 48
    // characters and the skeleton without a file are dropped altogether, unlike a sprite without a
    // picture, which stays as an element with no node.
    EXPECT_EQ(show.getElements().size(), 2u);
    ASSERT_TRUE(show.findElement("kept"));
    EXPECT_FALSE(show.findElement("kept")->animationManager->getAnimation("early"))
        << "choreography before its element is declared";
    // -1 is the value of a show without a duration; the Duration entry without a value leaves it
    // as it is.
    EXPECT_FLOAT_EQ(show.getDuration(), -1.0f);
    EXPECT_TRUE(show.getCameraMoves().empty());
    EXPECT_TRUE(show.getTransitions().empty());
    EXPECT_TRUE(show.getColorCues().empty());
    // The cue without a name is dropped while loading, but the one naming an unknown animation is
    // kept, because that name is looked up only when the cue fires.
    EXPECT_EQ(show.getAnimationCues().size(), 1u);

    const Animation* moves = show.findElement("kept")->animationManager->getAnimation("moves");
    ASSERT_TRUE(moves);
    ASSERT_EQ(moves->getNodeTracks().size(), 1u);
    // The first movement runs from 1 to 2. The one at 1.5 would start before that end, the one at
    // 3 has no length and the one at 4 lacks its end and duration, so the animation ends at 2.
    EXPECT_FLOAT_EQ(moves->getLength(), 2.0f) << "only the first movement is in order";
    EXPECT_TRUE(moves->getSpriteTracks()[0]->getEvents().empty());
    const Animation* tricks = show.findElement("bird")->animationManager->getAnimation("tricks");
    ASSERT_TRUE(tricks);
    ASSERT_EQ(tricks->getAnimationCueTracks().size(), 1u);
    ASSERT_EQ(tricks->getAnimationCueTracks()[0]->getEvents().size(), 1u);
    EXPECT_EQ(tricks->getAnimationCueTracks()[0]->getEvents()[0].playbackMode, APM_PINGPONG)
        << "neither the unknown animation nor the unknown mode is kept";

    EXPECT_TRUE(log.contains("SpriteAnimation event added to an element that is not a sprite! (bird)"));
    EXPECT_TRUE(log.contains("SkeletonAnimation event added to an element that is not a skeleton! (kept)"));
    EXPECT_TRUE(log.contains("somersault"));
    EXPECT_TRUE(log.contains("nothing"));
    EXPECT_TRUE(log.contains("playback mode 7"));
    // Cleared so that the text searched for below can only come from the cue firing during
    // playback. The update still returns true: an unknown animation is reported but does not end
    // the show.
    log.clear();
    show.start();
    EXPECT_TRUE(show.update(kFrame));
    EXPECT_TRUE(log.contains("unknown")) << "a cue to an animation the element lacks";
}

// The drawn position is position + (position - camera) * depth. Depth 0 leaves an element where it
// is, positive depths push it away from the view centre, and -1 puts it exactly on the camera.
TEST_F(ParallaxPuppetShowTest, DepthScalesTheOffsetFromTheViewCentre) {
    struct Case {
        float depth;
        Vector2 position;
        Vector2 camera;
        Vector2 drawn;
    };
    // Second row: (3, 4) is (2, 4) from the camera, so depth 1 gives (5, 8). Third row: half of
    // that offset is taken away, which gives (2, 2). Last row: the whole offset goes and the
    // camera's own position is left.
    const Case cases[] = {
        {0.0f, Vector2(3, 4), Vector2(10, 10), Vector2(3, 4)},
        {1.0f, Vector2(3, 4), Vector2(1, 0), Vector2(5, 8)},
        {-0.5f, Vector2(3, 4), Vector2(1, 0), Vector2(2, 2)},
        {-1.0f, Vector2(3, 4), Vector2(-7, 9), Vector2(-7, 9)},
    };
    for (const Case& c : cases) {
        const Vector2 drawn = ParallaxPuppetShow::_projectPosition(c.position, c.camera, c.depth);
        EXPECT_FLOAT_EQ(drawn.x, c.drawn.x) << c.depth;
        EXPECT_FLOAT_EQ(drawn.y, c.drawn.y) << c.depth;
    }

    // Drawn: a background pinned to the view centre and a puppet at the world's origin, seen
    // by a camera 40 to the right.
    const std::string red = picture("red", 255, 0, 0);
    const std::string green = picture("green", 0, 255, 0);
    ParallaxPuppetShow show;
    // The camera at x = 40 is 160 wide, so world x = 40 falls on pixel 80. The red square, 30
    // wide, covers about 65 to 95, and the green one at the origin covers about 30 to 50. They do
    // not overlap, so the pixels checked do not depend on the drawing order.
    load(show, "<Scene><Camera pos=\"40 0\" height=\"90\"/></Scene><Elements>"
               "<Element type=\"sprite\" name=\"back\" pos=\"0 0\" depth=\"-1\" size=\"30 30\" spriteImage=\"" +
                   red + "\"/>"
                   "<Element type=\"sprite\" name=\"front\" pos=\"0 0\" size=\"20 20\" spriteImage=\"" +
                   green + "\"/></Elements>");
    ASSERT_TRUE(show.isLoaded());
    GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    show.draw();
    const TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight);
    EXPECT_EQ(context.pixel(80, 45), (Pixel{255, 0, 0, 255})) << "the background stays at the view centre";
    EXPECT_EQ(context.pixel(40, 45), (Pixel{0, 255, 0, 255})) << "the puppet sits at the world's origin";
    EXPECT_EQ(context.pixel(10, 45), (Pixel{0, 0, 0, 0}));
    // draw() moves the nodes to their projected positions for the time of drawing. If they were
    // not put back, each further draw would project an already projected position and the element
    // would drift.
    EXPECT_EQ(show.findElement("back")->node->getLocalPosition().x, 0.0f) << "the position is put back";
}

// Takes each entry of the staged folder as a show, so anything else put there makes this test
// fail.
TEST_F(ParallaxPuppetShowTest, EveryShippedShowPlaysToItsEndWithoutAnError) {
    const std::string folder = stagedContent() + "/PuppetShows";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    ASSERT_FALSE(names.empty());
    const float dt = 1.0f / 30.0f;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Set up before the show is loaded, so that errors logged by init() count as well as those
        // from playback and drawing.
        VorlaneTest::LogCapture log;
        ParallaxPuppetShow show;
        show.init("/PuppetShows/" + name);
        ASSERT_TRUE(show.isLoaded());
        for (const auto& element : show.getElements()) {
            EXPECT_TRUE(element.second.node) << element.first;
        }
        ASSERT_GT(show.getDuration(), 0.0f);
        show.start();
        int frames = 0;
        // The cap of 1000 frames is about 33 seconds at 30 frames a second. A show that is longer
        // or never ends stops there and then fails the comparison with its duration, instead of
        // hanging the test.
        while (frames < 1000 && show.update(dt)) {
            if (frames % 30 == 0) {
                show.draw();
            }
            ++frames;
        }
        // The frame that passes the duration still counts, so a 10 second show takes about 301
        // frames. The two frames of tolerance cover this and the rounding of 1/30, which is not
        // exact in binary as kFrame is.
        EXPECT_NEAR(frames * dt, show.getDuration(), 2 * dt);
        EXPECT_EQ(log.errorCount(), 0u) << (log.entries().empty() ? "" : log.entries().front().message);
    }
}

}  // namespace
