/*
 * Checks which loader answers when a transition is created by its kind number. createTransition
 * tries the engine's default loader first and then the registered game loaders, which write to the
 * shared journal, so its lines show who was asked and in what order. Registration outlives a
 * single test, so the fixture clears the journal before each test and afterwards unregisters what
 * add() registered. A created transition belongs to the caller, hence the unique_ptr around it.
 */
#include "../Graphics/GLTest.h"
#include "ScreenRecorder.h"

#include "Graphics/ScreenCoord.h"

#include "Screens/TransitionLoader.h"
#include "Screens/Transition_Block.h"
#include "Screens/Transition_Fade.h"
#include "Screens/Transition_Iris.h"
#include "Screens/Transition_Slide.h"
#include "Screens/Transition_Widget_Slide.h"
#include "Screens/Transition_Wipe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vorlane;
using ScreenTest::journal;
using ScreenTest::note;

namespace {

// A game loader that notes what it is asked and makes a plain transition for one kind.
class GameLoader {
public:
    GameLoader(const std::string& label, unsigned int kind) : mLabel(label), mKind(kind) {}

    CallbackPtr callback() { return makeMemberCallback(this, &GameLoader::load); }

    // Leaves the result as it found it for a kind other than its own. The " filled" suffix marks a
    // result already set on entry; the lines expected below lack it, so a game loader is asked
    // only while nothing has been made.
    void load(void* data) {
        auto* parameters = static_cast<TransitionLoader::TransitionLoaderParameters*>(data);
        note(mLabel + " asked " + std::to_string(parameters->kind) + (parameters->result ? " filled" : ""));
        if (parameters->kind == mKind) {
            parameters->result = new Transition();
        }
    }

private:
    std::string mLabel;
    unsigned int mKind;
};

class TransitionLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }

    void TearDown() override {
        // The GameLoader locals of the test body are gone by now, so a callback left registered
        // would lead the next test to a dead object.
        for (const CallbackPtr& callback : mAdded) {
            TransitionLoader::removeTransitionLoader(callback);
        }
    }

    void add(GameLoader& loader) {
        // Each call of callback() builds a new callback, so the registered one is kept for its
        // removal.
        mAdded.push_back(loader.callback());
        TransitionLoader::addTransitionLoader(mAdded.back());
    }

    std::vector<CallbackPtr> mAdded;
};

}  // namespace

TEST_F(TransitionLoaderTest, TheDefaultLoaderMakesTheEngineKindsBeforeAnyGameLoaderIsAsked) {
    GameLoader game("game", 1);
    // This loader would make kind 1 itself, so the fade and the empty journal show that the
    // default loader ends the search first.
    add(game);
    std::unique_ptr<Transition> wipe(TransitionLoader::createTransition(0));
    std::unique_ptr<Transition> fade(TransitionLoader::createTransition(1));
    std::unique_ptr<Transition> block(TransitionLoader::createTransition(2));
    EXPECT_NE(dynamic_cast<Transition_Wipe*>(wipe.get()), nullptr);
    EXPECT_NE(dynamic_cast<Transition_Fade*>(fade.get()), nullptr);
    EXPECT_NE(dynamic_cast<Transition_Block*>(block.get()), nullptr);
    EXPECT_EQ(journal(), std::vector<std::string>{});
}

// The slide makes its capture target as it is made, so these need a GL context.
class TransitionLoaderGLTest : public VorlaneTest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(kSize, kSize));
    }
};

TEST_F(TransitionLoaderGLTest, KindsThreeToFiveAreTheSlideTheIrisAndTheWidgetSlide) {
    std::unique_ptr<Transition> slide(TransitionLoader::createTransition(3));
    std::unique_ptr<Transition> iris(TransitionLoader::createTransition(4));
    std::unique_ptr<Transition> widgetSlide(TransitionLoader::createTransition(5));
    EXPECT_NE(dynamic_cast<Transition_Slide*>(slide.get()), nullptr);
    EXPECT_NE(dynamic_cast<Transition_Iris*>(iris.get()), nullptr);
    EXPECT_NE(dynamic_cast<Transition_Widget_Slide*>(widgetSlide.get()), nullptr);
}

// Second and third both make kind 41, and the third's missing line shows that the search stops at
// the first result. None of them makes kind 6, so all three are asked and the caller gets null.
TEST_F(TransitionLoaderTest, OtherKindsGoToTheGameLoadersInOrderUntilOneMakesOne) {
    GameLoader first("first", 40);
    GameLoader second("second", 41);
    GameLoader third("third", 41);
    add(first);
    add(second);
    add(third);
    std::unique_ptr<Transition> made(TransitionLoader::createTransition(41));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"first asked 41", "second asked 41"}));
    journal().clear();
    EXPECT_EQ(TransitionLoader::createTransition(6), nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"first asked 6", "second asked 6", "third asked 6"}));
}

TEST_F(TransitionLoaderTest, TheDefaultLoaderClearsTheResultForAKindItDoesNotKnow) {
    // The earlier result is a stack object, so the default loader may overwrite the pointer but
    // must not delete its target.
    Transition stale;
    TransitionLoader::TransitionLoaderParameters parameters = {9, &stale};
    TransitionLoader::transitionFromNameDefault(&parameters);
    EXPECT_EQ(parameters.result, nullptr);
}

TEST_F(TransitionLoaderTest, ARemovedLoaderIsNoLongerAsked) {
    GameLoader game("game", 40);
    add(game);
    // TearDown removes the same callback again, so removing one that is no longer registered has
    // to be harmless.
    TransitionLoader::removeTransitionLoader(mAdded.back());
    EXPECT_EQ(TransitionLoader::createTransition(40), nullptr);
    EXPECT_EQ(journal(), std::vector<std::string>{});
}
