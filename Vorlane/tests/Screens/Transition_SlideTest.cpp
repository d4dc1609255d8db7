/*
 * Checks a slide that draws the screen stack into a texture, moves that picture away with a mask
 * following it, then captures the stack again and brings the new picture in. A GL context is
 * needed even to construct the transition, since its capture texture exists before setup. setup
 * takes the first capture, and the update after the one that returns phase 2 takes the second,
 * which leaves the caller a gap to change the screens. Recording screens write their draws and the
 * bound framebuffer to a journal, which shows when and where a capture happens.
 */
#include "../Graphics/GLTest.h"
#include "ScreenRecorder.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition_Slide.h"
#include "Sound/SoundManager.h"

#include "VorlaneTest/LogCapture.h"

#include <EGL/egl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vorlane;
using ScreenTest::journal;
using ScreenTest::note;

namespace {

// A 1280 by 720 screen over the headless context, with a screen stack that notes every draw
// of its screens and the framebuffer it went to.
class TransitionSlideTest : public VorlaneTest::GLTest {
protected:
    // The base SetUp has to run first because the viewport call needs its context. The viewport
    // set here is the one a capture has to put back.
    void SetUp() override {
        GLTest::SetUp();
        journal().clear();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        GraphicsGL::setViewport(0, 0, kSize, kSize);
        loader.knows(1, "A");
        loader.knows(2, "B");
        loader.setUp = [](ScreenTest::RecordingScreen& screen) {
            // The framebuffer is read at the moment of drawing, so the journal tells a draw into
            // the capture texture from one into framebuffer 0.
            screen.onDraw = [](int) { note("  into " + std::to_string(GraphicsGL::getBoundFramebuffer())); };
        };
        ScreenManager::addScreenLoader(callback, 50);
    }

    void TearDown() override {
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(callback);
        SoundManager::teardown();
    }

    ScreenTest::RecordingLoader loader{"loader"};
    // Must stay declared after loader: members are initialised in declaration order, and this one
    // is made from it.
    CallbackPtr callback = loader.callback();
};

// Here the key holds a whole number, 0 to 3 for the known directions. The widget slide is given a
// vector under the same key.
PropertyList withDirection(int direction) {
    PropertyList properties;
    properties.setValueForKey(Transition::tk_slideDirection, Property(direction));
    return properties;
}

// The engine itself never asks; the test fetches the entry point.
PFNGLISFRAMEBUFFEROESPROC isFramebuffer() {
    // The lookup can return null where the extension is absent, so the caller checks the pointer
    // before calling through it.
    return reinterpret_cast<PFNGLISFRAMEBUFFEROESPROC>(eglGetProcAddress("glIsFramebufferOES"));
}

// Updates until the slide has captured the incoming screens.
void driveToSecondHalf(Transition_Slide& slide) {
    // Needs a slide that has been set up, since only reaching this stage ends the loop. With a
    // length of 1 s the updates at 0.25 s and 0.5 s finish the first half and the third one
    // captures.
    while (slide.getStage() != Transition_Slide::STAGE_REVEALING) {
        slide.update(0.25f);
    }
}

}  // namespace

TEST_F(TransitionSlideTest, ItCapturesTheScreensAtSetupAndOnceMoreAfterReportingCover) {
    ScreenManager::pushScreen(1);
    // The pushed screen enters the stack on this update. Clearing the journal afterwards leaves
    // only what the slide causes.
    ScreenManager::update(0.03125f);
    journal().clear();
    Transition_Slide slide;
    std::string capture = "  into " + std::to_string(slide.getCaptureTexture()->getFramebuffer());
    slide.setup(1.0f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"A1 draw 0", capture}));
    EXPECT_EQ(GraphicsGL::getBoundFramebuffer(), 0);
    int x, y, w, h;
    GraphicsGL::getViewport(x, y, w, h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, kSize, kSize}));

    struct Step {
        float dt;
        unsigned int phase;
        bool captures;
    };
    // The halves are 0.5 s long. Unlike the fade, the slide returns 2 on the very update that
    // reaches the end of the first half; the next one, at 0.625 s, captures.
    const Step steps[] = {{0.25f, 1, false}, {0.125f, 1, false}, {0.125f, 2, false}, {0.125f, 3, true},
                          {0.25f, 3, false}, {0.125f, 4, false}, {0.5f, 4, false}};
    for (const Step& step : steps) {
        journal().clear();
        EXPECT_EQ(slide.update(step.dt), step.phase) << "at " << slide.getElapsedTime();
        // With one screen in the stack a capture adds two entries, the draw and the framebuffer it
        // went to.
        EXPECT_EQ(journal().size(), step.captures ? 2u : 0u) << "at " << slide.getElapsedTime();
        EXPECT_FALSE(slide.isCapturing());
    }
}

TEST_F(TransitionSlideTest, TheCaptureIsTheScreenSizeInAPowerOfTwoTexture) {
    Transition_Slide slide;
    EXPECT_EQ(slide.getCaptureWidth(), 1280);
    EXPECT_EQ(slide.getCaptureHeight(), 720);
    EXPECT_EQ(slide.getCaptureTexture()->getTextureSize(), Vector2(2048.0f, 1024.0f));
    // The picture fills 1280 / 2048 = 0.625 of the width and 720 / 1024 = 0.703125 of the height.
    // Texture coordinates beyond that would reach the unused part.
    EXPECT_EQ(slide.getUsedExtent(), Vector2(0.625f, 0.703125f));
}

TEST_F(TransitionSlideTest, TheMaskArrivesAfterThePictureAndLeavesBeforeTheNewOne) {
    // Centre (640, 360); each side travels half the screen and half the mask.
    struct Case {
        int direction;
        Vector2 maskSize;
        Vector2 offset;  // where the mask starts, from the centre
    };
    // In direction 0 the mask starts 640 + 640 / 2 = 960 to the right, and in direction 3 it
    // starts 360 + 200 / 2 = 460 above. At that distance its edge just touches the edge of the
    // screen, so nothing of it shows yet.
    const Case cases[] = {{0, Vector2(640.0f, 720.0f), Vector2(960.0f, 0.0f)},
                          {1, Vector2(1280.0f, 720.0f), Vector2(-1280.0f, 0.0f)},
                          {2, Vector2(1280.0f, 720.0f), Vector2(0.0f, 720.0f)},
                          {3, Vector2(1280.0f, 200.0f), Vector2(0.0f, -460.0f)}};
    const Vector2 centre(640.0f, 360.0f);
    for (const Case& c : cases) {
        PropertyList properties = withDirection(c.direction);
        properties.setValueForKey(Transition::tk_slideMaskSize, Property(c.maskSize));
        Transition_Slide slide;
        slide.setup(1.0f, properties);
        std::string what = "direction " + std::to_string(c.direction);
        EXPECT_EQ(slide.getPictureStart(), centre) << what;
        EXPECT_EQ(slide.getMaskStart(), centre + c.offset) << what;
        EXPECT_EQ(slide.getMaskEnd(), centre) << what;
        // Picture and mask cover the same distance in the same direction during a half, so the gap
        // between them stays constant.
        EXPECT_EQ(slide.getPictureEnd(), centre - c.offset) << what;
        driveToSecondHalf(slide);
        EXPECT_EQ(slide.getMaskStart(), centre) << what;
        // The new picture now starts where the mask started in the first half, and the mask leaves
        // the way the old picture did.
        EXPECT_EQ(slide.getPictureStart(), centre + c.offset) << what;
        EXPECT_EQ(slide.getPictureEnd(), centre) << what;
        EXPECT_EQ(slide.getMaskEnd(), centre - c.offset) << what;
    }
}

TEST_F(TransitionSlideTest, BothEaseThroughEachHalfAndHoldBetweenThem) {
    Transition_Slide slide;
    slide.setup(1.0f);
    const struct {
        float dt;
        float pictureY;
        float maskY;
    } steps[] = {
        {0.25f, 0.0f, 720.0f},      // half the first half: eased halfway
        {0.25f, -360.0f, 360.0f},   // covered
        {0.0f, 1080.0f, 360.0f},    // the new screens are captured: the second half starts
        {0.25f, 720.0f, 0.0f},      // half the second half
        {0.375f, 360.0f, -360.0f},  // past the end: held there
    };
    // Only halfway and end points are compared, so the shape of the easing stays open as long as
    // it passes one half at half time: the picture is then midway between 360 and -360, at 0, and
    // the mask midway between 1080 and 360, at 720.
    for (const auto& step : steps) {
        slide.update(step.dt);
        EXPECT_NEAR(slide.getPicturePosition().y, step.pictureY, 0.01f) << "at " << slide.getElapsedTime();
        EXPECT_NEAR(slide.getMaskPosition().y, step.maskY, 0.01f) << "at " << slide.getElapsedTime();
        EXPECT_EQ(slide.getPicturePosition().x, 640.0f);
    }
}

TEST_F(TransitionSlideTest, TheMaskIsABlackPanelUnlessAColourOrAPictureIsGiven) {
    Transition_Slide plain;
    plain.setup(1.0f);
    EXPECT_EQ(plain.getMaskColor(), Color::Black);
    EXPECT_EQ(plain.getMaskSize(), Vector2(1280.0f, 720.0f));
    EXPECT_FALSE(plain.getMaskTexture());

    PropertyList properties;
    properties.setValueForKey(Transition::tk_color, Property(Color::Red));
    properties.setValueForKey(Transition::tk_slideMaskTexture, Property("/Textures/nowhere.png"));
    Transition_Slide coloured;
    coloured.setup(1.5f, properties);
    EXPECT_EQ(coloured.getMaskColor(), Color::Red);
    // Tells only that a texture object is held, not that its picture was loaded.
    EXPECT_TRUE(coloured.getMaskTexture());
}

TEST_F(TransitionSlideTest, ADirectionThatIsNoneIsLoggedAndItSlidesUp) {
    VorlaneTest::LogCapture log;
    Transition_Slide slide;
    slide.setup(1.0f, withDirection(7));
    EXPECT_EQ(slide.getDirection(), Transition_Slide::SLIDE_UP);
    // The fallback starts the mask a screen height below the centre, at 360 + 720 = 1080, just as
    // direction 2 does with a mask of screen size.
    EXPECT_EQ(slide.getMaskStart(), Vector2(640.0f, 1080.0f));
    EXPECT_TRUE(log.contains("slideDirection [7] is no direction"));
}

TEST_F(TransitionSlideTest, TheCaptionFadesInLateInTheFirstHalfAndOutEarlyInTheSecond) {
    PropertyList properties;
    properties.setValueForKey(Transition::tk_fontName, Property("nowhere"));
    properties.setValueForKey(Transition::tk_fontText, Property("LOADING"));
    properties.setValueForKey(Transition::tk_fontColor, Property(Color(255, 255, 0, 255)));
    Transition_Slide slide;
    slide.setup(1.0f, properties);
    const struct {
        float dt;
        Color caption;
    } steps[] = {
        {0.25f, Color(0, 0, 0, 0)},          {0.125f, Color(127, 127, 0, 127)}, {0.125f, Color(127, 127, 0, 127)},
        {0.125f, Color(127, 127, 0, 127)},   {0.0625f, Color(64, 64, 0, 64)},   {0.0625f, Color(0, 0, 0, 0)},
    };
    // The caption fades in from 0.25 s to 0.5 s and out from 0.5 s to 0.75 s. The updates that
    // report cover, at 0.5 s, and capture, at 0.625 s, leave its colour alone, so here it holds
    // 127 and does not reach 255. At 0.6875 s three quarters of the fade-out are over: 255 - 191 =
    // 64.
    for (const auto& step : steps) {
        slide.update(step.dt);
        EXPECT_EQ(slide.getFontColor(), step.caption) << "at " << slide.getElapsedTime();
    }
}

TEST_F(TransitionSlideTest, DeletingItDeletesItsFramebufferAndTexture) {
    // Held by its base type, so the delete has to reach the slide's own destructor through the
    // base.
    std::unique_ptr<Transition> slide(new Transition_Slide());
    auto* made = static_cast<Transition_Slide*>(slide.get());
    // Both names are copied out now because made points to a deleted object after the reset.
    GLuint framebuffer = made->getCaptureTexture()->getFramebuffer();
    GLuint texture = made->getCaptureTexture()->getName();
    PFNGLISFRAMEBUFFEROESPROC isFramebufferName = isFramebuffer();
    ASSERT_NE(isFramebufferName, nullptr);
    ASSERT_TRUE(isFramebufferName(framebuffer));
    ASSERT_TRUE(glIsTexture(texture));
    slide.reset();
    EXPECT_FALSE(isFramebufferName(framebuffer));
    EXPECT_FALSE(glIsTexture(texture));
}
