/*
 * Checks a transition that moves the widgets of the outgoing screens away and brings those of the
 * incoming ones in. setup gathers widgets into a map from widget to seconds of movement left, and
 * update starts them and counts that time down. After the covered phase the next update gathers
 * afresh from what the stack then holds, so the screens have to change between those two updates.
 * One test lets ScreenManager run the whole change; others drive a slide of their own and, where
 * needed, swap the screens by hand.
 */
#include "ScreenRecorder.h"

#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/ScreenCoord.h"
#include "Screens/ScreenManager.h"
#include "Screens/Transition_Widget_Slide.h"
#include "Sound/SoundManager.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Vorlane;

namespace {

struct Placed {
    int id;
    Vector2 position;
    WidgetType type;
};

// A screen that publishes a widget manager holding 100 by 100 widgets where it was told.
class WidgetScreen : public GameScreen {
public:
    WidgetScreen(unsigned int name, const std::vector<Placed>& widgets) : GameScreen(name) {
        // The destructor deletes this manager, so at and widget can be used only while the screen
        // is alive.
        mWidgetManager = new WidgetManager(nullptr, ScreenCoord::getScreenResolution());
        for (const Placed& placed : widgets) {
            mWidgetManager->addWidget(
                new Widget(placed.id, placed.type, placed.position, Vector2(100.0f, 100.0f), WO_PORTRAIT_UP, 1), 0);
        }
    }
    ~WidgetScreen() override { delete mWidgetManager; }
    void enter() override {}
    void exit() override {}
    void update(float, bool) override {}
    void draw(int) override {}

    // The id must be one the screen was built with, because the widget found is used without a
    // check.
    Vector2 at(int id) const { return mWidgetManager->getWidget(id)->getWorldPosition(); }
    Widget* widget(int id) const { return mWidgetManager->getWidget(id); }
};

// Screen 1: widgets 1 at (640, 600) and 2 at (640, 100), and group 3; screen 2: widget 4 at
// (300, 360); screen 3 publishes no widget manager.
void widgetScreens(void* data) {
    auto* parameters = static_cast<ScreenLoaderParameters*>(data);
    switch (parameters->screenName) {
        case 1:
            parameters->result = new WidgetScreen(1, {{1, Vector2(640.0f, 600.0f), WT_PUSH_BUTTON},
                                                      {2, Vector2(640.0f, 100.0f), WT_LABEL},
                                                      {3, Vector2(200.0f, 200.0f), WT_GROUP}});
            break;
        case 2:
            parameters->result = new WidgetScreen(2, {{4, Vector2(300.0f, 360.0f), WT_PUSH_BUTTON}});
            break;
        case 3:
            parameters->result = new ScreenTest::RecordingScreen(3, "plain");
            break;
        // Any other name leaves result as the caller set it.
        default:
            break;
    }
}

class TransitionWidgetSlideTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenTest::journal().clear();
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        ScreenManager::addScreenLoader(loader, 50);
    }

    void TearDown() override {
        ScreenManager::shutdown();
        ScreenManager::removeScreenLoader(loader);
        SoundManager::teardown();
    }

    // The stack holds the screens, bottom first.
    static void stack(const std::vector<unsigned int>& names) {
        for (unsigned int name : names) {
            ScreenManager::pushScreen(name);
        }
        // Pushed screens wait for an update, so this one call brings the whole list onto the
        // stack.
        ScreenManager::update(0.03125f);
    }

    // The cast is unchecked. It fits screens 1 and 2, but not screen 3, which is of another class.
    static WidgetScreen* screen(int index) { return static_cast<WidgetScreen*>(ScreenManager::getScreenAt(index)); }

    static void expectNear(const Vector2& actual, const Vector2& expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    }

    CallbackPtr loader{new Callback(widgetScreens)};
};

PropertyList stagger(int on) {
    PropertyList properties;
    properties.setValueForKey(Transition::tk_slideStagger, Property(on));
    return properties;
}

}  // namespace

TEST_F(TransitionWidgetSlideTest, TheOutgoingWidgetsSlideDownAndTheIncomingOnesDownIntoPlace) {
    stack({1});
    WidgetScreen* outgoing = screen(0);
    // A push leaves screen 1 in the stack under the new one, so outgoing can still be read after
    // the change.
    ScreenManager::pushScreen(2);
    ScreenManager::commitScreenChanges(5, 1.0f, stagger(1));
    // The box of the widgets and the screen is the screen: in and out lie a screen height
    // below and above its centre.
    for (int update = 0; update < 40 && ScreenManager::getScreenCount() < 2; ++update) {
        ScreenManager::update(0.03125f);
    }
    // The screens must have changed within 40 updates, 1.25 s. Stopping here otherwise keeps the
    // lines below from using a second screen that is not there.
    ASSERT_EQ(ScreenManager::getScreenCount(), 2u);
    // A screen height further down is 600 + 720 = 1320 for widget 1 and 100 + 720 = 820 for widget
    // 2.
    expectNear(outgoing->at(1), Vector2(640.0f, 1320.0f), "widget 1 gone down");
    expectNear(outgoing->at(2), Vector2(640.0f, 820.0f), "widget 2 gone down");
    expectNear(outgoing->at(3), Vector2(200.0f, 200.0f), "the group stays");
    // The incoming widget was put a screen height up at once and comes down.
    EXPECT_LT(screen(1)->at(4).y, 0.0f);
    while (ScreenManager::isTransitioning()) {
        ScreenManager::update(0.03125f);
    }
    expectNear(screen(1)->at(4), Vector2(300.0f, 360.0f), "widget 4 in place");
}

TEST_F(TransitionWidgetSlideTest, WithTheStaggerAWidgetWaitsForTheSweepThenTakesAQuarter) {
    stack({1});
    // This slide is not given to ScreenManager, so the test alone decides how its time passes.
    Transition_Widget_Slide slide;
    slide.setup(1.0f, stagger(1));
    // The names go by the value of y: high is at y 600, nearer the bottom edge, so the rising box
    // meets it first.
    Widget* high = screen(0)->widget(1);
    Widget* low = screen(0)->widget(2);
    ASSERT_EQ(slide.getWidgetMap().size(), 2u);
    EXPECT_EQ(slide.getWidgetMap().count(screen(0)->widget(3)), 0u);
    // The sweep box rises from a screen height below: its top passes y 600 at t 0.067 and
    // y 100 at t 0.189. Each widget then moves for 0.25 s.
    const struct {
        float high;  // seconds of movement left, -1 waiting
        float low;
    } steps[] = {{-1.0f, -1.0f}, {0.2f, -1.0f}, {0.15f, -1.0f}, {0.1f, 0.2f}, {0.05f, 0.15f},
                 {0.0f, 0.1f},   {0.0f, 0.05f}, {0.0f, 0.0f}};
    int update = 0;
    // The update in which the box reaches a widget already moves it: at 0.10 s widget 1 has 0.25 -
    // 0.05 = 0.2 s left, and at 0.20 s so has widget 2. Both are done by 0.4 s, before the half
    // ends at 0.5 s.
    for (const auto& step : steps) {
        slide.update(0.05f);
        ++update;
        EXPECT_NEAR(slide.getWidgetMap().at(high), step.high, 1e-5f) << "update " << update;
        EXPECT_NEAR(slide.getWidgetMap().at(low), step.low, 1e-5f) << "update " << update;
    }
    expectNear(high->getWorldPosition(), Vector2(640.0f, 1320.0f), "widget 1 moved a screen height down");
    expectNear(low->getWorldPosition(), Vector2(640.0f, 820.0f), "widget 2 moved a screen height down");
}

TEST_F(TransitionWidgetSlideTest, WithoutTheStaggerTheIncomingWidgetsStartTogetherAndTakeHalf) {
    stack({1});
    Transition_Widget_Slide slide;
    slide.setup(1.0f, stagger(0));
    while (slide.update(0.03125f) != Transition::PHASE_COVERED) {
    }
    // The swap falls into the gap after the covered phase and is committed without arguments, so
    // it is through after one update of the manager. The next update of the slide then finds
    // screen 2.
    ScreenManager::swapScreen(2);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0.03125f);
    ASSERT_EQ(ScreenManager::getScreenAt(0)->getName(), 2u);
    Widget* incoming = screen(0)->widget(4);
    // Put a screen height up at once, every one found at once, then half a second down.
    EXPECT_EQ(slide.update(0.03125f), Transition::PHASE_UNCOVERING);
    // The map has been rebuilt: the two widgets of screen 1 are no longer in it.
    ASSERT_EQ(slide.getWidgetMap().size(), 1u);
    EXPECT_NEAR(slide.getWidgetMap().at(incoming), 0.5f - 0.03125f, 1e-5f);
    // The widget starts from 360 - 720 = -360. At an even pace this step would cover 720 / 16 = 45
    // and end at -315, so the bound also demands a slow start.
    EXPECT_LT(incoming->getWorldPosition().y, -350.0f);
    // Fifteen more updates make sixteen, and 16 * 0.03125 = 0.5 s uses up the time exactly.
    for (int update = 1; update < 16; ++update) {
        slide.update(0.03125f);
    }
    EXPECT_EQ(slide.getWidgetMap().at(incoming), 0.0f);
    expectNear(incoming->getWorldPosition(), Vector2(300.0f, 360.0f), "widget 4 in place");
}

TEST_F(TransitionWidgetSlideTest, TheDirectionKeysSetWhereTheWidgetsComeFromAndGoTo) {
    struct Case {
        const char* what;
        bool direction;
        Vector2 directionValue;
        bool startPos;
        Vector2 startPosValue;
        Vector2 in;
        Vector2 out;
    };
    // Without startPos, out is the opposite of in. With startPos, in and out both take its value,
    // and slideDirection no longer counts even if it is given.
    const Case cases[] = {
        {"none", false, Vector2(), false, Vector2(), Vector2(0.0f, 1.0f), Vector2(0.0f, -1.0f)},
        {"slideDirection", true, Vector2(1.0f, 0.0f), false, Vector2(), Vector2(1.0f, 0.0f), Vector2(-1.0f, 0.0f)},
        {"startPos", false, Vector2(), true, Vector2(0.0f, -1.0f), Vector2(0.0f, -1.0f), Vector2(0.0f, -1.0f)},
        {"both", true, Vector2(1.0f, 0.0f), true, Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f)},
    };
    stack({1});
    // No update is called in the loop, so the widgets stay where they are and one stack serves
    // every case.
    for (const Case& c : cases) {
        PropertyList properties;
        if (c.direction) {
            properties.setValueForKey(Transition::tk_slideDirection, Property(c.directionValue));
        }
        if (c.startPos) {
            properties.setValueForKey(Transition::tk_slideDirectionIn, Property(c.startPosValue));
        }
        Transition_Widget_Slide slide;
        slide.setup(1.0f, properties);
        EXPECT_EQ(slide.getInDirection(), c.in) << c.what;
        EXPECT_EQ(slide.getOutDirection(), c.out) << c.what;
        Vector2 centre(640.0f, 360.0f);
        Vector2 box(1280.0f, 720.0f);
        // Directions are multiples of the screen size added to the centre: (0.5, 0) gives (640 +
        // 0.5 * 1280, 360) = (1280, 360).
        expectNear(slide.getInPosition(), centre + box * c.in, c.what);
        expectNear(slide.getOutPosition(), centre + box * c.out, c.what);
        expectNear(slide.getCurrentPosition(), slide.getInPosition(), c.what);
    }
}

TEST_F(TransitionWidgetSlideTest, OneMoreScreenInTheStackTakesTheWidgetsOfTheTopTwo) {
    stack({1, 2});
    PropertyList properties;
    // The value counts screens below the top one. With 1, the two movable widgets of screen 1 join
    // the one of screen 2, which makes 3; the group is left out.
    properties.setValueForKey(Transition::tk_numScreensInStack, Property(1));
    Transition_Widget_Slide both;
    both.setup(1.0f, properties);
    EXPECT_EQ(both.getWidgetMap().size(), 3u);
    Transition_Widget_Slide top;
    top.setup(1.0f, stagger(1));
    EXPECT_EQ(top.getWidgetMap().size(), 1u);
    EXPECT_EQ(top.getWidgetMap().count(screen(1)->widget(4)), 1u);
}

TEST_F(TransitionWidgetSlideTest, AScreenWithoutAWidgetManagerTakesNoPart) {
    stack({3});
    Transition_Widget_Slide slide;
    slide.setup(0.5f, stagger(1));
    EXPECT_TRUE(slide.getWidgetMap().empty());
    std::vector<unsigned int> phases;
    // Half of 0.5 s is 8 updates, so the eighth still returns 1 and the ninth returns 2. Twenty
    // updates make 0.625 s, which is past the end. Having no widgets to move does not change these
    // times.
    for (int update = 0; update < 20; ++update) {
        phases.push_back(slide.update(0.03125f));
    }
    EXPECT_EQ(phases[7], 1u);
    EXPECT_EQ(phases[8], 2u);
    EXPECT_EQ(phases.back(), 4u);
}

TEST_F(TransitionWidgetSlideTest, WithoutPropertiesTheOutgoingWidgetsAreStillGathered) {
    stack({1});
    Transition_Widget_Slide slide;
    slide.setup(1.0f);
    // The push button and the label are gathered; the group is not.
    EXPECT_EQ(slide.getWidgetMap().size(), 2u);
}

TEST_F(TransitionWidgetSlideTest, WithTheInFlagOffTheFirstHalfMovesNothing) {
    stack({1});
    PropertyList properties;
    properties.setValueForKey(Transition::tk_widgetSlideIn, Property(0));
    Transition_Widget_Slide slide;
    slide.setup(1.0f, properties);
    EXPECT_TRUE(slide.getWidgetMap().empty());
    // The clock runs on although nothing was gathered, so the covered phase still comes and ends
    // the loop.
    while (slide.update(0.03125f) != Transition::PHASE_COVERED) {
    }
    expectNear(screen(0)->at(1), Vector2(640.0f, 600.0f), "widget 1");
}

TEST_F(TransitionWidgetSlideTest, AHighestWidgetIndexBeyondAnyIdIsLoggedAndLeftOut) {
    stack({1});
    VorlaneTest::LogCapture log;
    PropertyList properties;
    properties.setValueForKey(Transition::tk_highestWidgetIndex, Property(2000000000));
    Transition_Widget_Slide slide;
    slide.setup(1.0f, properties);
    // Only the bad value is dropped. Gathering goes on as it does without the key and finds the
    // same two widgets.
    EXPECT_EQ(slide.getWidgetMap().size(), 2u);
    EXPECT_TRUE(log.contains("highestWidgetIndex [2000000000] is no widget id"));
}
