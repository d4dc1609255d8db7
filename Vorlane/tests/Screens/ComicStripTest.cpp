/*
 * Drives comic strips by hand, with touches and fixed time steps, and checks which panel is on
 * show, where the camera stands, which sounds start and what reaches the display. The logic tests
 * use panels without pictures and read the sounds back from a journal, while the drawing test
 * renders textures on a headless display and reads pixels. A strip shows no panel until a first
 * touch begins it; then updates move its time on and further touches skip ahead. The screen
 * resolution is shared state, so each fixture sets its own.
 */
#include "../Graphics/GLTest.h"
#include "../Sound/SoundFixture.h"

#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "Screens/ComicStrip.h"
#include "Screens/Transition_Fade.h"

#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;

namespace {

// Panels without pictures; the strip's logic needs none.
const SharedPtr<Texture> kNoPicture;

// Group g's sound is a tone file of 1000 + 200 g bytes, so a played buffer names its group.
class ComicStripTest : public SoundTest::SoundFixture {
protected:
    // Writes the three tone files, then lists them as sound groups 1 to 3. The journal is emptied
    // last, so playedGroups reports nothing from the preparation.
    void SetUp() override {
        SoundFixture::SetUp();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        std::string groups;
        for (int group = 1; group <= 3; ++group) {
            std::string name = "Audio/g" + std::to_string(group) + ".wav";
            dir.write(name, TestSupport::toneWavOfLength(static_cast<size_t>(1000 + 200 * group)));
            groups += "<Group id=\"" + std::to_string(group) + "\"><Sound filename=\"/" + name + "\"/></Group>";
        }
        list(groups);
        KoraJournal::clear();
    }

    // The groups of the sounds played since the last call.
    std::vector<int> playedGroups() {
        std::vector<int> groups;
        for (const std::string& arguments : playedBuffers()) {
            // The byte count follows the first comma of a buffer's arguments: 1400 bytes give
            // (1400 - 1000) / 200 = group 2.
            int bytes = std::stoi(arguments.substr(arguments.find(", ") + 2));
            groups.push_back((bytes - 1000) / 200);
        }
        // Emptied on each call, so a test can ask after every update and hear a sound once.
        KoraJournal::clear();
        return groups;
    }

    static PropertyList panel(const std::vector<std::pair<std::string, Property> >& keys) {
        PropertyList properties;
        for (const auto& key : keys) {
            properties.setValueForKey(key.first, key.second);
        }
        return properties;
    }
};

}  // namespace

TEST_F(ComicStripTest, APlainPanelShowsTheWholePanelForFiveSecondsThenTheNextFollows) {
    ComicStrip strip;
    strip.addPanel(kNoPicture);
    strip.addPanel(kNoPicture);
    // Panels stand side by side, one screen width apart: their x is 1280 * index + 640.
    EXPECT_EQ(strip.getPanelPosition(0), Vector2(640.0f, 0.0f));
    EXPECT_EQ(strip.getPanelPosition(1), Vector2(1920.0f, 0.0f));
    EXPECT_EQ(strip.getPanelOnShow(), -1);
    EXPECT_EQ(strip.handleTouch(), 1);
    EXPECT_EQ(strip.getPanelOnShow(), 0);
    EXPECT_EQ(strip.getCamera().getPosition(), Vector2(640.0f, 0.0f));
    EXPECT_EQ(strip.getCamera().getSize(), Vector2(1280.0f, 720.0f));

    // 0.125 is exact in binary, so shown adds up without rounding and five seconds are 40 updates.
    // The bound of 10 ends the loop if the panel stays.
    float shown = 0.0f;
    bool ended = false;
    while (strip.getPanelOnShow() == 0 && shown < 10.0f) {
        ended = strip.update(0.125f);
        shown += 0.125f;
        EXPECT_EQ(strip.getTransition(), nullptr);
    }
    EXPECT_FALSE(ended);
    EXPECT_EQ(strip.getPanelOnShow(), 1);
    EXPECT_NEAR(shown, 5.0f, 0.25f);
    EXPECT_EQ(strip.getCamera().getPosition(), Vector2(1920.0f, 0.0f));

    while (!ended && shown < 20.0f) {
        ended = strip.update(0.125f);
        shown += 0.125f;
    }
    EXPECT_TRUE(ended);
    EXPECT_NEAR(shown, 10.0f, 0.5f);
    EXPECT_EQ(strip.advancePanel(), 0);
}

TEST_F(ComicStripTest, ATouchDuringAPanWithAFadeChangesThePanelUnderFullCoverAndIsIgnoredMeanwhile) {
    ComicStrip strip;
    strip.addPanel(kNoPicture, panel({{"Transition", Property(1)}, {"TransitionLength", Property(0.5f)}}));
    strip.addPanel(kNoPicture);
    strip.addPanel(kNoPicture);
    strip.handleTouch();
    // Two updates take panel 0 a quarter of a second into its pan, so the touch comes before the
    // pan's own end and has to start the fade.
    strip.update(0.125f);
    strip.update(0.125f);
    EXPECT_EQ(strip.handleTouch(), 1);
    ASSERT_NE(dynamic_cast<Transition_Fade*>(strip.getTransition()), nullptr);
    EXPECT_EQ(strip.handleTouch(), 0);
    // A fade of 0.5 s in 1/32 s frames: covering for 8 updates, covered on the 9th, done on
    // the 16th.
    for (int update = 1; update <= 16; ++update) {
        strip.update(0.03125f);
        EXPECT_EQ(strip.getPanelOnShow(), update < 9 ? 0 : 1) << "update " << update;
        EXPECT_EQ(strip.getTransition() == nullptr, update == 16) << "update " << update;
        // Update 16 is left out because the fade is gone by then and a touch counts again, as the
        // check after the loop shows.
        if (update < 16) {
            EXPECT_EQ(strip.handleTouch(), 0) << "update " << update;
        }
    }
    EXPECT_EQ(strip.handleTouch(), 1);
    EXPECT_EQ(strip.getPanelOnShow(), 2);
    EXPECT_EQ(strip.getTransition(), nullptr);
}

// Kinds above and below the known ones are both tried. The strip logs the panel and the kind, and
// getPanelTransition then returns NoTransition instead of the 9 that was given.
TEST_F(ComicStripTest, ATransitionKindThatIsNoneCountsAsNone) {
    VorlaneTest::LogCapture log;
    ComicStrip strip;
    strip.addPanel(kNoPicture, panel({{"Transition", Property(9)}, {"Duration", Property(0.25f)}}));
    strip.addPanel(kNoPicture, panel({{"Transition", Property(-5)}}));
    strip.addPanel(kNoPicture);
    strip.handleTouch();
    // Its pan ends: the next panel follows at once.
    for (int update = 0; update < 8 && strip.getPanelOnShow() == 0; ++update) {
        strip.update(0.125f);
        EXPECT_EQ(strip.getTransition(), nullptr);
    }
    EXPECT_EQ(strip.getPanelOnShow(), 1);
    // A touch during its pan skips at once.
    strip.update(0.125f);
    EXPECT_EQ(strip.handleTouch(), 1);
    EXPECT_EQ(strip.getPanelOnShow(), 2);
    EXPECT_EQ(strip.getTransition(), nullptr);
    EXPECT_TRUE(log.contains("panel 0 names transition kind 9, which is none"));
    EXPECT_TRUE(log.contains("panel 1 names transition kind -5, which is none"));
    EXPECT_EQ(strip.getPanelTransition(0), ComicStrip::NoTransition);
}

// The end is reported from the first update on, so a caller that waits for true is not held up by
// an empty strip.
TEST_F(ComicStripTest, AStripWithoutPanelsHasEndedAndIgnoresTouches) {
    ComicStrip strip;
    EXPECT_TRUE(strip.update(0.125f));
    EXPECT_EQ(strip.handleTouch(), 0);
    EXPECT_TRUE(strip.update(0.125f));
    EXPECT_EQ(strip.getPanelOnShow(), -1);
    EXPECT_TRUE(playedGroups().empty());
}

TEST_F(ComicStripTest, EachPanelPlaysItsOwnSoundsFromTheSharedList) {
    ComicStrip strip;
    for (int group = 1; group <= 3; ++group) {
        strip.addPanel(kNoPicture, panel({{"SoundIndex0", Property(group)}, {"SoundDelay0", Property(0.0f)}}));
    }
    std::vector<int> played;
    // The first touch begins the strip and the later ones skip to the next panel. The two updates
    // between them give the panel's sound time to start.
    for (int shown = 0; shown < 3; ++shown) {
        strip.handleTouch();
        strip.update(0.125f);
        strip.update(0.125f);
        for (int group : playedGroups()) {
            played.push_back(group);
        }
    }
    EXPECT_EQ(played, (std::vector<int>{1, 2, 3}));
}

TEST_F(ComicStripTest, APanelsSoundsStartOneAnUpdateOnceTheirDelayIsReached) {
    ComicStrip strip;
    strip.addPanel(kNoPicture, panel({{"SoundIndex0", Property(1)},
                                      {"SoundDelay0", Property(0.0f)},
                                      {"SoundIndex1", Property(2)},
                                      {"SoundDelay1", Property(0.0f)},
                                      {"SoundIndex2", Property(3)},
                                      {"SoundDelay2", Property(0.5f)}}));
    EXPECT_EQ(strip.getPanelSoundCount(0), 3);
    strip.handleTouch();
    // One entry per update. The first two sounds are both due at once but start on updates 1 and
    // 2; the third waits for panel time 4 * 0.125 = 0.5, and the last entry shows that nothing
    // repeats.
    const std::vector<int> expected[] = {{1}, {2}, {}, {3}, {}};
    for (const std::vector<int>& groups : expected) {
        strip.update(0.125f);
        EXPECT_EQ(playedGroups(), groups) << "at " << strip.getPanelTime();
    }
}

TEST_F(ComicStripTest, ASoundWithoutADelayIsLoggedAndPlaysAsThePanelBegins) {
    VorlaneTest::LogCapture log;
    ComicStrip strip;
    strip.addPanel(kNoPicture, panel({{"SoundIndex0", Property(2)}, {"SoundIndex1", Property(3)}}));
    EXPECT_EQ(strip.getPanelSoundCount(0), 2);
    EXPECT_TRUE(log.contains("panel 0 has SoundIndex0 without SoundDelay0"));
    strip.handleTouch();
    strip.update(0.125f);
    // Group 3 is due as well, but one update starts one sound, so it is not heard yet.
    EXPECT_EQ(playedGroups(), std::vector<int>{2});
}

TEST_F(ComicStripTest, ACameraShakeFiresOnceOnTheUpdateThatShowsItsPanel) {
    struct Case {
        int shake;
        int shakes;
    };
    const Case cases[] = {{1, 1}, {2, 1}, {3, 0}};
    for (const Case& c : cases) {
        ComicStrip strip;
        strip.addPanel(kNoPicture, panel({{"Duration", Property(0.25f)}}));
        strip.addPanel(kNoPicture, panel({{"CameraShake", Property(c.shake)}, {"CameraShakeDelay", Property(0.0f)}}));
        strip.handleTouch();
        int started = 0;
        bool shaking = false;
        // 60 updates are 7.5 s, enough for the first panel's 0.25 s and the second's default five
        // seconds, so a repeated shake would be counted.
        for (int update = 0; update < 60; ++update) {
            int shownBefore = strip.getPanelOnShow();
            strip.update(0.125f);
            bool now = strip.getCamera().numAnimationType(Camera::CM_SHAKE) > 0;
            // A shake can last several updates, so only the change from still to shaking counts.
            // The panel must have changed in that same update, because a delay of 0 leaves no
            // update between.
            if (now && !shaking) {
                ++started;
                EXPECT_NE(strip.getPanelOnShow(), shownBefore) << "shake " << c.shake << " began late";
            }
            shaking = now;
        }
        EXPECT_EQ(started, c.shakes) << "shake " << c.shake;
    }
}

namespace {

// The strip drawn on the 64 pixel headless display.
class ComicStripDrawTest : public VorlaneTest::GLTest {
protected:
    // Resolution and viewport are both kSize on a side, so one screen unit is one pixel. Textures
    // cached by earlier tests are dropped.
    void SetUp() override {
        GLTest::SetUp();
        delete FileManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
        ScreenCoord::setScreenResolution(Vector2(kSize, kSize));
        GraphicsGL::setViewport(0, 0, kSize, kSize);
    }

    void TearDown() override {
        TextureManager::getManager()->clearCache();
        delete FileManager::getInstancePtr();
    }

    // x from the left, y from the top.
    TestSupport::HeadlessGLContext::Pixel at(int x, int y) { return context().pixel(x, kSize - 1 - y); }

    void drawStrip(ComicStrip& strip) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The strip leaves the model-view matrix to its screen, which draws at a depth
        // inside the camera's near and far planes.
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
        GraphicsGL::translate(0.0f, 0.0f, -1.0f);
        // Blending for premultiplied colour: the source is added unscaled and the background is
        // weighted by one minus its alpha.
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Made with the context current: a batch makes its GL buffers as it is made.
        SpriteBatch batch;
        batch.start(SpriteBatch::OptimalLayered);
        strip.draw(batch);
        batch.flush();
    }

    TestSupport::TempDir dir;
};

}  // namespace

TEST_F(ComicStripDrawTest, TheCameraShowsThePanelOnShowUpright) {
    // Panel 0 is red over blue, panel 1 green.
    ContentTools::RgbaImage first(8, 8);
    for (unsigned int y = 0; y < 8; ++y) {
        for (unsigned int x = 0; x < 8; ++x) {
            first.set(x, y, y < 4 ? 255 : 0, 0, y < 4 ? 0 : 255, 255);
        }
    }
    SharedPtr<Texture> red = VorlaneTest::makeTestTexture(dir, "Panels/first", first);
    SharedPtr<Texture> green = VorlaneTest::makeTestTexture(dir, "Panels/second", VorlaneTest::filledImage(8, 8, 0, 255, 0, 255));
    ASSERT_TRUE(red && green);
    ComicStrip strip;
    strip.addPanel(red);
    strip.addPanel(green);
    strip.handleTouch();
    drawStrip(strip);
    // Red and blue meet at y = 32. The samples lie 24 pixels to either side, clear of filtering at
    // the seam, and an upside-down picture would swap them.
    auto top = at(32, 8);
    auto bottom = at(32, 56);
    EXPECT_EQ(std::vector<int>({top[0], top[1], top[2]}), std::vector<int>({255, 0, 0}));
    EXPECT_EQ(std::vector<int>({bottom[0], bottom[1], bottom[2]}), std::vector<int>({0, 0, 255}));
    // The update puts panel 0 into its pan; as it names no transition, the touch moves the camera
    // to panel 1 at once.
    strip.update(0.125f);
    strip.handleTouch();
    drawStrip(strip);
    auto middle = at(32, 32);
    EXPECT_EQ(std::vector<int>({middle[0], middle[1], middle[2]}), std::vector<int>({0, 255, 0}));
}
