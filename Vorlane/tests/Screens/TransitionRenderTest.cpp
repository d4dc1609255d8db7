/*
 * Draws transitions into a headless frame and checks single pixels against colours worked out by
 * hand. The fade and slide tests go through ScreenManager, with small loaders supplying plainly
 * coloured screens, and step it through update, fill and draw once per table row; the other tests
 * drive a transition object directly, with setup first, then update, then draw. A known background
 * colour is painted before each draw, so a pixel the transition leaves open can be told from one
 * it covers. The managers and the GL state are global, so SetUp and TearDown reset them around
 * each test.
 */
#include "../Graphics/GLTest.h"
#include "ScreenRecorder.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition_Block.h"
#include "Screens/Transition_Fade.h"
#include "Screens/Transition_Iris.h"
#include "Screens/Transition_Slide.h"
#include "Screens/Transition_Wipe.h"
#include "Sound/SoundManager.h"
#include "Text/FontManager.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/TestFonts.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace Vorlane;

namespace {

typedef TestSupport::HeadlessGLContext::Pixel Pixel;

const Pixel kBlack = {0, 0, 0, 255};
const Pixel kRed = {255, 0, 0, 255};
const Pixel kBlue = {0, 0, 255, 255};
const Pixel kWhite = {255, 255, 255, 255};
const Pixel kGreen = {0, 255, 0, 255};
const Pixel kYellow = {255, 255, 0, 255};
const Pixel kMagenta = {255, 0, 255, 255};
const Pixel kCyan = {0, 255, 255, 255};

// A screen that fills the display with one colour.
class ColourScreen : public GameScreen {
public:
    ColourScreen(unsigned int name, const Pixel& colour) : GameScreen(name), mColour(colour) {}
    void enter() override {}
    void exit() override {}
    void update(float, bool) override {}
    void draw(int) override {
        // glClear ignores the viewport, so with the scissor test off this colours the whole
        // target, on whichever layer the screen is drawn.
        glClearColor(mColour[0] / 255.0f, mColour[1] / 255.0f, mColour[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

private:
    Pixel mColour;
};

// Screen 1 is red, screen 2 green.
void colourScreens(void* data) {
    // Other names leave the result untouched. The loader keeps no pointer to the screen it makes.
    auto* parameters = static_cast<ScreenLoaderParameters*>(data);
    if (parameters->screenName == 1) {
        parameters->result = new ColourScreen(1, kRed);
    } else if (parameters->screenName == 2) {
        parameters->result = new ColourScreen(2, kGreen);
    }
}

// A screen of two colours, one over the other, on the 64 pixel display.
class HalvesScreen : public GameScreen {
public:
    HalvesScreen(unsigned int name, const Pixel& top, const Pixel& bottom) : GameScreen(name), mTop(top), mBottom(bottom) {}
    void enter() override {}
    void exit() override {}
    void update(float, bool) override {}
    void draw(int) override {
        // The scissor box is what limits glClear to half the display. The test is switched off
        // again afterwards, or the next full clear would reach only the last box.
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom, so the upper half starts at row 32 and the lower one at
        // row 0.
        clearRows(32, mTop);
        clearRows(0, mBottom);
        glDisable(GL_SCISSOR_TEST);
    }

private:
    // 32 rows from GL's row `from` (counted from the bottom).
    static void clearRows(int from, const Pixel& colour) {
        glScissor(0, from, 64, 32);
        glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    Pixel mTop;
    Pixel mBottom;
};

// Screen 3 is red over blue, screen 4 green over white.
void halvesScreens(void* data) {
    auto* parameters = static_cast<ScreenLoaderParameters*>(data);
    if (parameters->screenName == 3) {
        parameters->result = new HalvesScreen(3, kRed, kBlue);
    } else if (parameters->screenName == 4) {
        parameters->result = new HalvesScreen(4, kGreen, kWhite);
    }
}

// Headless frames of the screen size, drawn the way the frame loop draws them.
class TransitionRenderTest : public VorlaneTest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        delete FileManager::getInstancePtr();
        TextureManager::getManager()->clearCache();
        ScreenCoord::setScreenResolution(Vector2(kSize, kSize));
        GraphicsGL::setViewport(0, 0, kSize, kSize);
        // A fixed seed makes anything that draws on rand() repeat from run to run.
        std::srand(3);
    }

    void TearDown() override {
        // Screens and transitions may still draw with fonts and textures, so their manager is shut
        // down before those are dropped.
        ScreenManager::shutdown();
        FontManager::getInstancePtr()->removeAllFonts();
        TextureManager::getManager()->clearCache();
        delete FileManager::getInstancePtr();
        SoundManager::teardown();
    }

    // x from the left, y from the top.
    Pixel at(int x, int y) { return context().pixel(x, kSize - 1 - y); }

    static void fill(const Pixel& colour) {
        glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Registers the known-metrics font, on a white page, as "caption".
    void loadCaptionFont() {
        dir.write("Fonts/known.fnt", VorlaneTest::fontDescriptorXml(VorlaneTest::knownMetricsFont()));
        // With every texel white and opaque, a glyph is drawn as a solid box in the caption's
        // colour, so a single pixel is enough to test for ink. The page and the base path are in
        // place before addFont is given the descriptor.
        mPage = VorlaneTest::makeTestTexture(dir, "Fonts/known_0", VorlaneTest::filledImage(256, 128, 255, 255, 255, 255));
        FontManager::getInstancePtr()->setImageBasePath(dir.path() + "/Fonts/");
        FontManager::getInstancePtr()->addFont("caption", dir.file("Fonts/known.fnt"));
        ASSERT_NE(FontManager::getInstancePtr()->getFont("caption"), nullptr);
    }

    TestSupport::TempDir dir;
    // Keeps a reference to the page texture for as long as the fixture lives.
    SharedPtr<Texture> mPage;
};

void expectPixelNear(const Pixel& actual, const Pixel& expected, const std::string& what) {
    // Alpha is left out, and a difference of 1 is allowed because blending and the conversion to
    // bytes may round either way.
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(actual[channel], expected[channel], 1) << what << ", channel " << channel;
    }
}

// A channel of a screen under the fade's black of that alpha.
unsigned char underFade(unsigned char channel, int alpha) {
    // The product is formed in int before the division, so nothing overflows or is cut early: 255
    // under alpha 63 gives 255 * 192 / 255 = 192, and under alpha 255 it gives 0.
    return static_cast<unsigned char>(channel * (255 - alpha) / 255);
}

}  // namespace

TEST_F(TransitionRenderTest, AFadeBetweenTwoColouredScreensBlendsByItsAlpha) {
    CallbackPtr loader(new Callback(colourScreens));
    ScreenManager::addScreenLoader(loader, 50);
    ScreenManager::pushScreen(1);
    // This update puts the red screen up without a transition. The green one is pushed afterwards,
    // so the commit below makes it wait for the fade, which is kind 1.
    ScreenManager::update(0.03125f);
    ScreenManager::pushScreen(2);
    PropertyList properties;
    properties.setValueForKey(Transition::tk_pauseLength, Property(0.1f));
    ScreenManager::commitScreenChanges(1, 0.5f, properties);

    struct Frame {
        float dt;
        int alpha;     // of the fade, as its schedule gives it
        Pixel screen;  // the top screen's colour
    };
    // Each half of the fade lasts 0.25 s, with the 0.1 s pause between them. The first step is a
    // quarter of a half, 255 * 0.25 = 63.75, cut to 63. The third and fourth use up 0.0625 s of
    // the pause; the last spends its remaining 0.0375 s and then 0.125 s, half of the way out. At
    // alpha 255 either screen gives black, so only the first and last rows tell red from green.
    const Frame frames[] = {
        {0.0625f, 63, kRed},                       // a quarter of the first half
        {0.1875f, 255, kRed},                      // full cover
        {0.03125f, 255, kRed},                     // covered: the push is released
        {0.03125f, 255, Pixel{0, 255, 0, 255}},    // the pause, over the new screen
        {0.1625f, 128, Pixel{0, 255, 0, 255}},     // half of the second half
    };
    for (const Frame& frame : frames) {
        ScreenManager::update(frame.dt);
        fill(kBlack);
        ScreenManager::draw(ScreenManager::DrawAll);
        Pixel expected = {underFade(frame.screen[0], frame.alpha), underFade(frame.screen[1], frame.alpha),
                          underFade(frame.screen[2], frame.alpha), 255};
        expectPixelNear(at(32, 32), expected, "alpha " + std::to_string(frame.alpha));
        expectPixelNear(at(1, 62), expected, "corner, alpha " + std::to_string(frame.alpha));
    }
    ScreenManager::removeScreenLoader(loader);
}

TEST_F(TransitionRenderTest, AWipeHalfwayInCoversTheHalfOnItsEntrySide) {
    struct Case {
        int direction;
        int coveredX, coveredY;  // a pixel of the covered half
        int openX, openY;        // a pixel of the other half
    };
    // The samples lie 8 pixels from an edge, well away from the boundary at 32. Direction 0 covers
    // the right half, 1 the left, 2 the bottom and 3 the top.
    const Case cases[] = {{0, 56, 32, 8, 32}, {1, 8, 32, 56, 32}, {2, 32, 56, 32, 8}, {3, 32, 8, 32, 56}};
    for (const Case& c : cases) {
        Transition_Wipe wipe;
        PropertyList properties;
        properties.setValueForKey(Transition::tk_wipeDirection, Property(c.direction));
        wipe.setup(0.5f, properties);
        // Covering takes half of the 0.5 s, so 0.125 s brings the wipe halfway across. No colour
        // is set, so it covers in the default black.
        wipe.update(0.125f);
        fill(kRed);
        wipe.draw();
        std::string what = "direction " + std::to_string(c.direction);
        expectPixelNear(at(c.coveredX, c.coveredY), kBlack, what + " covered");
        expectPixelNear(at(c.openX, c.openY), kRed, what + " open");
    }
}

TEST_F(TransitionRenderTest, TheBlockDrawsItsShownCellsInItsColour) {
    Transition_Block block;
    PropertyList properties;
    properties.setValueForKey(Transition::tk_blockDimensions, Property(Vector2(4, 2)));
    properties.setValueForKey(Transition::tk_color, Property(Color::Blue));
    block.setup(0.5f, properties);
    // The grid has 4 * 2 = 8 cells, and 0.125 s is half of the 0.25 s covering time, so 4 of them
    // are shown.
    block.update(0.125f);
    ASSERT_EQ(block.getShownCellCount(), 4);
    fill(kRed);
    block.draw();
    // The block itself is asked which cells are shown, so the check holds for whatever order they
    // appear in. Cells not yet shown must still have the red background.
    for (int cell = 0; cell < block.getCellCount(); ++cell) {
        Vector2 centre = block.getCellCenter(cell);
        expectPixelNear(at(static_cast<int>(centre.x), static_cast<int>(centre.y)),
                        block.isCellShown(cell) ? kBlue : kRed, "cell " + std::to_string(cell));
    }
}

TEST_F(TransitionRenderTest, OnlyTheFadeShowsItsCaption) {
    loadCaptionFont();
    PropertyList properties;
    properties.setValueForKey(Transition::tk_fontName, Property("caption"));
    properties.setValueForKey(Transition::tk_fontText, Property("AB"));
    // "AB" centred on (32, 32): "A" is inked from x 23 to 31 and y 34 to 46.
    struct Case {
        const char* kind;
        std::unique_ptr<Transition> transition;
        Pixel ink;
    };
    Case cases[] = {{"fade", std::unique_ptr<Transition>(new Transition_Fade()), kWhite},
                    {"wipe", std::unique_ptr<Transition>(new Transition_Wipe()), kBlack},
                    {"block", std::unique_ptr<Transition>(new Transition_Block()), kBlack}};
    for (Case& c : cases) {
        c.transition->setup(0.5f, properties);
        // This is the whole of the first half, so all three transitions cover the display fully.
        // No caption colour is given either, and the fade's ink comes out white by default.
        c.transition->update(0.25f);
        fill(kRed);
        c.transition->draw();
        // (27, 40) is the middle of the "A", where a transition without a caption shows its black
        // cover. (10, 10) lies outside the text and has to be black for all three.
        expectPixelNear(at(27, 40), c.ink, std::string(c.kind) + " caption");
        expectPixelNear(at(10, 10), kBlack, std::string(c.kind) + " cover");
    }
}

TEST_F(TransitionRenderTest, ASlideShowsTheOldPicturesLowerHalfLeavingAndTheNewOnesUpperHalfArriving) {
    CallbackPtr loader(new Callback(halvesScreens));
    ScreenManager::addScreenLoader(loader, 50);
    ScreenManager::pushScreen(3);
    ScreenManager::update(0.03125f);
    ScreenManager::pushScreen(4);
    PropertyList properties;
    properties.setValueForKey(Transition::tk_color, Property(Color::Yellow));
    ScreenManager::commitScreenChanges(3, 1.0f, properties);

    // Upwards over a second: the old picture and the yellow mask rise by a screen height in
    // the first half, the mask and the new picture in the second.
    struct Frame {
        float dt;
        Pixel top;     // at (32, 16)
        Pixel bottom;  // at (32, 48)
        const char* what;
    };
    // Every quarter second moves the pictures by half a screen, 32 pixels. After the first, the
    // old picture's blue lower half fills the top and the mask the bottom; after the third, the
    // mask fills the top and the new picture's green upper half the bottom. The step of zero moves
    // nothing: it gives the manager a pass in which to change screens while the mask hides them.
    const Frame frames[] = {
        {0.25f, kBlue, kYellow, "midpoint of the first half"},
        {0.25f, kYellow, kYellow, "covered"},
        {0.0f, kYellow, kYellow, "the new screens captured under the mask"},
        {0.25f, kYellow, kGreen, "midpoint of the second half"},
        {0.25f, kGreen, kWhite, "done: the new screens themselves"},
    };
    for (const Frame& frame : frames) {
        ScreenManager::update(frame.dt);
        fill(kBlack);
        ScreenManager::draw(ScreenManager::DrawAll);
        expectPixelNear(at(32, 16), frame.top, std::string(frame.what) + ", top");
        expectPixelNear(at(32, 48), frame.bottom, std::string(frame.what) + ", bottom");
    }
    EXPECT_FALSE(ScreenManager::isTransitioning());
    ScreenManager::removeScreenLoader(loader);
}

TEST_F(TransitionRenderTest, ASlidesMaskPictureCoversTheScreenUprightAtFullCover) {
    // The two halves differ, so a picture drawn upside down would fail, and neither colour is the
    // red of the background.
    ContentTools::RgbaImage picture(8, 8);
    for (unsigned int y = 0; y < 8; ++y) {
        for (unsigned int x = 0; x < 8; ++x) {
            const Pixel& colour = y < 4 ? kMagenta : kCyan;
            picture.set(x, y, colour[0], colour[1], colour[2], 255);
        }
    }
    SharedPtr<Texture> mask = VorlaneTest::makeTestTexture(dir, "Textures/mask", picture);
    ASSERT_TRUE(mask);
    PropertyList properties;
    properties.setValueForKey(Transition::tk_slideMaskTexture, Property(dir.file("Textures/mask.png")));
    Transition_Slide slide;
    slide.setup(1.0f, properties);
    // The same object, not an equal one: the slide has to find the texture already loaded for that
    // path instead of loading another.
    ASSERT_EQ(slide.getMaskTexture().get(), mask.get());
    // Half of the one second is the moment of full cover, reported as phase 2.
    EXPECT_EQ(slide.update(0.5f), 2u);
    fill(kRed);
    slide.draw();
    expectPixelNear(at(32, 8), kMagenta, "top");
    expectPixelNear(at(32, 56), kCyan, "bottom");
}

TEST_F(TransitionRenderTest, AClosedIrisHidesTheScreenUnderGreyBladesAndAnOpenOneHidesNothing) {
    Transition_Iris iris;
    iris.setup(0.25f);
    // The centre, a point near each corner and two points off the centre, so that a gap in the
    // middle or at the rim would be noticed.
    const int points[][2] = {{32, 32}, {1, 1}, {62, 1}, {1, 62}, {62, 62}, {20, 45}, {45, 20}};
    fill(kRed);
    // Drawn after setup with no update, the blades are fully open and the red must be intact.
    iris.draw();
    for (const auto& point : points) {
        expectPixelNear(at(point[0], point[1]), kRed, "open at " + std::to_string(point[0]) + "," +
                                                          std::to_string(point[1]));
    }
    // Four steps of 0.03125 s make 0.125 s, half of the 0.25 s duration, which is when the iris is
    // shut. These binary fractions add up without rounding.
    for (int frame = 0; frame < 4; ++frame) {
        iris.update(0.03125f);
    }
    fill(kRed);
    iris.draw();
    for (const auto& point : points) {
        Pixel seen = at(point[0], point[1]);
        std::string where = std::to_string(point[0]) + "," + std::to_string(point[1]);
        // The blades' shade may vary, so the test asks only for equal channels of at least 128.
        // Red left showing through would fail, as its channels are 255, 0 and 0.
        EXPECT_EQ(seen[0], seen[1]) << "closed at " << where;
        EXPECT_EQ(seen[1], seen[2]) << "closed at " << where;
        EXPECT_GE(seen[0], 128) << "closed at " << where;
    }
}
