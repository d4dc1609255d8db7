#include "Screens/ScreenManager.h"
#include "Screens/TransitionLoader.h"

#include "Graphics/ScreenCoord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;

namespace {

std::vector<std::string> gCalls;
bool gConsume = false;

void firstResponder(void* data) {
    auto* event = static_cast<ScreenManager::TouchFirstResponderParamameters*>(data);
    EXPECT_FALSE(event->consumed);
    gCalls.push_back(std::to_string(event->eventType) + " " + std::to_string(static_cast<int>(event->position.x)) +
                     "," + std::to_string(static_cast<int>(event->position.y)) + " " +
                     std::to_string(static_cast<int>(event->previousPosition.x)) + "," +
                     std::to_string(static_cast<int>(event->previousPosition.y)) + " #" +
                     std::to_string(event->touchId));
    event->consumed = gConsume;
}

void postUpdate(void* dt) { gCalls.push_back("update " + std::to_string(*static_cast<float*>(dt))); }
void postDraw(void* data) { gCalls.push_back(data ? "draw with data" : "draw"); }

class ScreenManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        ScreenCoord::setScreenResolution(Vector2(1280, 720));
        ScreenManager::setTouchFirstResponderCallback(CallbackPtr(new Callback(firstResponder)));
        ScreenManager::setPostUpdateCallback(CallbackPtr(new Callback(postUpdate)));
        ScreenManager::setPostDrawCallback(CallbackPtr(new Callback(postDraw)));
    }

    void TearDown() override {
        ScreenManager::setTouchFirstResponderCallback(CallbackPtr());
        ScreenManager::setPostUpdateCallback(CallbackPtr());
        ScreenManager::setPostDrawCallback(CallbackPtr());
    }
};

}  // namespace

TEST_F(ScreenManagerTest, TheFirstResponderSeesInputInScreenPixels) {
    ScreenManager::touchDown(0, Vector2(0.5f, 0.25f));
    ScreenManager::touchMoved(1, Vector2(1.0f, 1.0f), Vector2(0.5f, 0.5f));
    ScreenManager::touchUp(0, Vector2(0.0f, 1.0f));
    ScreenManager::scrollWheelUp();
    ScreenManager::scrollWheelDown();
    ScreenManager::backButtonOnRemotePressed();
    std::vector<std::string> expected = {"0 640,180 0,0 #0",   "1 1280,720 640,360 #1", "2 0,720 0,0 #0",
                                         "3 0,0 0,0 #0",       "4 0,0 0,0 #0",          "5 0,0 0,0 #0"};
    EXPECT_EQ(gCalls, expected);
}

TEST_F(ScreenManagerTest, UpdateAndDrawCallTheirCallbacks) {
    ScreenManager::update(0.025f);
    ScreenManager::draw(ScreenManager::DrawScreens | ScreenManager::DrawTransitions);
    ScreenManager::draw(ScreenManager::DrawAll);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"update 0.025000", "draw"}));
}

namespace {

std::vector<std::string> gAsked;
Transition* const kMade = reinterpret_cast<Transition*>(0x10);

void declines(void* data) {
    auto* parameters = static_cast<TransitionLoader::TransitionLoaderParameters*>(data);
    gAsked.push_back("declines " + std::to_string(parameters->type));
    EXPECT_EQ(parameters->transition, nullptr);
}

void makesTypeTwo(void* data) {
    auto* parameters = static_cast<TransitionLoader::TransitionLoaderParameters*>(data);
    gAsked.push_back("makes " + std::to_string(parameters->type));
    if (parameters->type == 2) {
        parameters->transition = kMade;
    }
}

}  // namespace

TEST(TransitionLoader, AsksTheFactoriesInTheOrderAddedAndTakesTheFirstTransition) {
    TransitionLoader::addTransitionLoader(CallbackPtr(new Callback(declines)));
    TransitionLoader::addTransitionLoader(CallbackPtr(new Callback(makesTypeTwo)));
    TransitionLoader::addTransitionLoader(CallbackPtr(new Callback(declines)));
    EXPECT_EQ(TransitionLoader::createTransition(2), kMade);
    EXPECT_EQ(gAsked, (std::vector<std::string>{"declines 2", "makes 2"}));
    gAsked.clear();
    EXPECT_EQ(TransitionLoader::createTransition(7), nullptr);
    EXPECT_EQ(gAsked.size(), 3u);
}
