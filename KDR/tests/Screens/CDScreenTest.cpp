#include "Screens/CDScreen.h"

#include "Support/FlowRecorder.h"
#include "Support/SoundListFixture.h"

#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Math/Color.h"
#include "Platform/OESExtensions.h"
#include "IO/FileManager.h"
#include "Screens/ScreenManager.h"
#include "Screens/TransitionLoader.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/ToneWav.h"
#include "koraopenapi/KoraJournal.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::CDScreen;
using KDRTest::FlowRecorder;
using KDRTest::SentMessage;

namespace {

typedef TestSupport::HeadlessGLContext::Pixel Pixel;

const int kSize = 64;
const float kFrame = 0.03125f;

// A screen that follows the standard pattern with the base's helpers: announces itself,
// updates its widgets, draws the standard bands and leaves to its fallback on back.
class StandardScreen : public CDScreen {
public:
    StandardScreen(unsigned int id, unsigned int fallback) : CDScreen(id), mFallback(fallback) {}

    void enter() override {
        _broadcastScreenEnter("Screen_Standard");
        if (!layout.empty()) {
            _loadLayout(layout);
        }
    }
    void exit() override {}
    void update(float dt, bool) override { mWidgetManager->update(dt); }
    void draw(int pass) override { _drawStandardBands(pass); }
    void backKeyPressed() override { _leaveScreen(mFallback); }

    WidgetManager& widgets() { return *mWidgetManager; }

    std::string layout;
    // How each layout load ended.
    std::vector<bool> layoutsBuilt;

protected:
    void _finishedLoadingWidgets(void* parameters) override { layoutsBuilt.push_back(_layoutBuilt(parameters)); }

private:
    unsigned int mFallback;
};

// The stack with standard screens for ids 1 to 9, each falling back to 9; the game flow's
// recorder takes every other id and hears the broadcasts.
class StandardStack : public FlowRecorder {
public:
    StandardStack() : mCallback(makeMemberCallback(this, &StandardStack::load)) {
        ScreenManager::addScreenLoader(mCallback, 0);
    }
    ~StandardStack() override { ScreenManager::removeScreenLoader(mCallback); }

    void load(void* data) {
        auto* request = static_cast<ScreenLoaderParameters*>(data);
        request->result = request->screenName < 10 ? new StandardScreen(request->screenName, 9) : nullptr;
    }

    // Puts the screens on the stack at once, bottom first.
    void place(const std::vector<unsigned int>& ids) {
        for (unsigned int id : ids) {
            FlowRecorder::place(id);
        }
    }

    static StandardScreen& top() { return *static_cast<StandardScreen*>(ScreenManager::peekTop()); }

private:
    CallbackPtr mCallback;
};

// A widget that paints its box in one colour on its own layer and takes every finger.
class PaintedWidget : public Widget {
public:
    PaintedWidget(int id, Vector2 centre, int layer, Color colour)
        : Widget(id, WT_LABEL, centre, Vector2(10.0f, 10.0f), WO_PORTRAIT_UP, layer), mColour(colour) {}

    using Widget::draw;
    void draw(SpriteBatch* batch) override {
        batch->drawQuadColored(getLayer(), getLocalPosition(), 0.0f, getBaseSize(), mColour);
    }
    bool acceptNewFingerDown(int, FingerInfo*) override { return true; }

private:
    Color mColour;
};

// A real headless GLES 1.1 context the size of the screen, cleared to white, with GL and the
// state cache in step.
class CDScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kSize, kSize);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glDisable(GL_DEPTH_TEST);
        GraphicsGL::getState() = GraphicsGL::State();
        GraphicsGL::setViewport(0, 0, kSize, kSize);
        ScreenCoord::setScreenResolution(Vector2(kSize, kSize));
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static Pixel pixelAt(float x, float y) {
        // GL counts rows from the bottom, the screen from the top.
        return TestSupport::HeadlessGLContext::forProcess(1, kSize, kSize)
            .pixel(static_cast<int>(x), kSize - 1 - static_cast<int>(y));
    }
};

// Half-transparent red written premultiplied over white: the premultiplied band gives
// (255, 127, 127), the plain alpha bands (191, 127, 127), the first band draws with the blend
// it finds (here one that replaces), and layer 1 stays white.
TEST_F(CDScreenTest, TheStandardBandsDrawLayersZeroTwoAndUpWithTheirBlends) {
    const Color premultipliedRed(128, 0, 0, 128);
    const Pixel white = {255, 255, 255, 255};
    const struct {
        int layer;
        Pixel expected;
    } cases[] = {
        {0, {128, 0, 0, 255}}, {1, white}, {2, {255, 127, 127, 255}}, {3, {191, 127, 127, 255}},
        {7, {191, 127, 127, 255}},
    };
    auto centreOf = [](int index) { return Vector2(6.0f + 12.0f * index, 32.0f); };
    StandardScreen screen(1, 9);
    int index = 0;
    for (const auto& item : cases) {
        screen.widgets().addWidget(new PaintedWidget(10 + index, centreOf(index), item.layer, premultipliedRed), 0);
        ++index;
    }
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ZERO);

    screen.draw(0);
    for (index = 0; index < 5; ++index) {
        EXPECT_EQ(pixelAt(centreOf(index).x, centreOf(index).y), white) << "pass 0, layer " << cases[index].layer;
    }
    screen.draw(1);
    for (index = 0; index < 5; ++index) {
        Pixel pixel = pixelAt(centreOf(index).x, centreOf(index).y);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(pixel[channel], cases[index].expected[channel], 1)
                << "layer " << cases[index].layer << " channel " << channel;
        }
    }
    // Every band flushed its batch: the next frame starts cleanly.
    screen.draw(1);
}

TEST_F(CDScreenTest, BeingCoveredDropsTheFingersHeldOnItsWidgets) {
    StandardScreen screen(1, 9);
    screen.widgets().addWidget(new PaintedWidget(10, Vector2(32.0f, 32.0f), 0, Color::White), 0);
    screen.touchDown(0, Vector2(32.0f, 32.0f));
    screen.update(kFrame, true);
    ASSERT_EQ(screen.widgets().getFingerCount(), 1u);
    screen.beingStacked();
    EXPECT_EQ(screen.widgets().getFingerCount(), 0u);
}

// The screen's layout comes from "/Data/SN_<name>.xml" of the content folder, built before
// enter returns. A file that is not a layout reports failure and builds nothing; a missing
// one builds nothing either. The screen stays up without widgets.
TEST_F(CDScreenTest, EnteringBuildsTheLayoutNamedAfterTheScreen) {
    TestSupport::TempDir content;
    content.write("Data/SN_Standard.xml", "<?xml version=\"1.0\"?>\n<Widgets>\n"
                                          "<Widget type=\"WT_CANVAS\" id=\"5\"/>\n</Widgets>\n");
    content.write("Data/SN_NotALayout.xml", "<Layout><Widget type=\"WT_CANVAS\" id=\"5\"/></Layout>");
    delete FileManager::getInstancePtr();
    FileManager::getInstancePtr()->addBasePath(content.path(), 0);
    const struct {
        const char* layout;
        bool checksOutcome;
        bool built;
    } cases[] = {{"Standard", true, true}, {"NotALayout", true, false}, {"Missing", false, false}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.layout);
        StandardScreen screen(1, 9);
        screen.layout = item.layout;
        screen.enter();
        ASSERT_EQ(screen.layoutsBuilt.size(), 1u);
        if (item.checksOutcome) {
            EXPECT_EQ(screen.layoutsBuilt[0], item.built);
        }
        EXPECT_EQ(screen.widgets().getWidget(5) != nullptr, item.built);
    }
    delete FileManager::getInstancePtr();
}

TEST_F(CDScreenTest, EnteringAnnouncesTheScreenByItsClassName) {
    FlowRecorder listener;
    StandardScreen screen(1, 9);
    screen.enter();
    EXPECT_EQ(listener.messages,
              (std::vector<SentMessage>{{11, {"Event=s:ScreenEvent", "ScreenEnter=s:Screen_Standard"}}}));
}

// The red of the screen's centre with the running transitions drawn over white.
unsigned int centreUnderTransitions() {
    glClear(GL_COLOR_BUFFER_BIT);
    ScreenManager::draw(ScreenManager::DrawTransitions);
    return TestSupport::HeadlessGLContext::forProcess(1, kSize, kSize).pixel(kSize / 2, kSize / 2)[0];
}

// Runs the stack until the transitions are over; the darkest the centre was meanwhile.
unsigned int settleDrawingTheFade() {
    unsigned int darkest = 255;
    for (int frame = 0; frame < 200 && ScreenManager::isTransitioning(); ++frame) {
        darkest = std::min(darkest, centreUnderTransitions());
        ScreenManager::update(kFrame);
    }
    ScreenManager::update(kFrame);
    return darkest;
}

// How far the fades have darkened the display after their first frame.
unsigned int firstFrameOfTheFade() {
    ScreenManager::update(kFrame);
    return centreUnderTransitions();
}

TEST_F(CDScreenTest, BackTwiceLeavesOnceBehindOneFade) {
    unsigned int single = 0;
    {
        StandardStack screens;
        screens.place({1, 2});
        screens.top().backKeyPressed();
        single = firstFrameOfTheFade();
    }
    StandardStack screens;
    screens.place({1, 2});
    screens.top().backKeyPressed();
    screens.top().backKeyPressed();
    ASSERT_TRUE(ScreenManager::isTransitioning());
    // Two fades over one another would darken the display further.
    EXPECT_EQ(firstFrameOfTheFade(), single);
    ASSERT_LT(single, 255u);
    ASSERT_GT(single, 0u);
    settleDrawingTheFade();
    EXPECT_EQ(screens.stack(), (std::vector<unsigned int>{1}));
    EXPECT_FALSE(ScreenManager::isTransitioning());
}

TEST_F(CDScreenTest, TheLastScreenLeavesToItsFallbackInTheSameCommit) {
    StandardStack screens;
    screens.place({1});
    screens.top().backKeyPressed();
    EXPECT_EQ(settleDrawingTheFade(), 0u) << "the fade covers the display before the change";
    EXPECT_EQ(screens.stack(), (std::vector<unsigned int>{9}));
}

TEST_F(CDScreenTest, AScreenAboveAnotherLeavesWithoutItsFallback) {
    StandardStack screens;
    screens.place({3, 1});
    screens.top().backKeyPressed();
    settleDrawingTheFade();
    EXPECT_EQ(screens.stack(), (std::vector<unsigned int>{3}));
}

// Each sound group plays a tone of its own length, so the buffers the TV was handed say
// which group sounded.
const std::map<int, size_t> kGroupBytes = {{CDScreen::PressSoundGroup, 444}, {CDScreen::ReleaseSoundGroup, 844}};

class ButtonSoundsTest : public KDRTest::SoundListFixture {
protected:
    void SetUp() override {
        SoundListFixture::SetUp();
        ScreenCoord::setScreenResolution(Vector2(kSize, kSize));
        startMedia();
        for (const auto& group : kGroupBytes) {
            const std::string file = "Audio/button_" + std::to_string(group.first) + ".wav";
            dir.write(file, TestSupport::toneWavOfLength(group.second));
            manager->addSound(group.first, "/" + file, false, 1.0f, false, false, false);
        }
        KoraJournal::clear();
    }

    // "press" or "release" for each buffer played since the last call.
    static std::vector<std::string> sounds() {
        std::vector<std::string> heard;
        for (const KoraJournal::Call& call : KoraJournal::calls()) {
            if (call.function != "KORA_MEDIA_PlayBuffer") {
                continue;
            }
            for (const auto& group : kGroupBytes) {
                const std::string size = ", " + std::to_string(group.second);
                if (call.arguments.size() > size.size() &&
                    call.arguments.compare(call.arguments.size() - size.size(), size.size(), size) == 0) {
                    heard.push_back(group.first == CDScreen::PressSoundGroup ? "press" : "release");
                }
            }
        }
        KoraJournal::clear();
        return heard;
    }
};

TEST_F(ButtonSoundsTest, OnlyEnabledButtonsThatActOnReleaseSound) {
    typedef std::vector<std::string> Heard;
    const Heard none;
    const struct {
        const char* name;
        bool pushButton;
        bool enabled;
        bool reactOnDown;
        Heard perEvent[7];  // FE_DOWN ... FE_LOST
    } cases[] = {
        {"on release", true, true, false, {{"press"}, none, {"release"}, none, none, {"release"}, none}},
        {"on down", true, true, true, {none, none, none, none, none, none, none}},
        {"disabled", true, false, false, {none, none, none, none, none, none, none}},
        {"not a button", false, true, false, {none, none, none, none, none, none, none}},
    };
    StandardScreen screen(1, 9);
    for (const auto& item : cases) {
        Widget* widget = nullptr;
        if (item.pushButton) {
            widget = new Widget_PushButton(20, Vector2(32.0f, 32.0f), Vector2(10.0f, 10.0f),
                                           SharedPtr<Texture>(), item.reactOnDown);
        } else {
            widget = new PaintedWidget(20, Vector2(32.0f, 32.0f), 0, Color::White);
        }
        widget->setEnabled(item.enabled);
        for (int event = FE_DOWN; event <= FE_LOST; ++event) {
            screen.handleFocus(widget, static_cast<FocusEvent>(event));
            EXPECT_EQ(sounds(), item.perEvent[event]) << item.name << ", focus event " << event;
        }
        delete widget;
    }
}

// A tap on a button of the screen: the press sound on the down, the release on the lift.
TEST_F(ButtonSoundsTest, ATapOnAButtonPressesAndReleases) {
    StandardScreen screen(1, 9);
    screen.widgets().addWidget(
        new Widget_PushButton(20, Vector2(32.0f, 32.0f), Vector2(10.0f, 10.0f), SharedPtr<Texture>(), false), 0);
    screen.touchDown(0, Vector2(32.0f, 32.0f));
    screen.update(kFrame, true);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"press"}));
    screen.touchUp(0, Vector2(32.0f, 32.0f));
    screen.update(kFrame, true);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"release"}));
}

}  // namespace
