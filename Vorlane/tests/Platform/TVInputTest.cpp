/*
 * Feeds the pointer, key and message callbacks by hand and checks what comes out on the far side.
 * The fixture hooks record into the screen manager, so input that gets through ends up in gEvents
 * as short strings, while finger state is read from g_Touches. These and the exit flag are globals
 * that outlive a test, so SetUp resets them first.
 */
#include "Platform/DeviceShim.h"
#include "Platform/OpenGLES.h"
#include "Platform/TVInput.h"

#include "Graphics/ScreenCoord.h"
#include "Screens/ScreenManager.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Vorlane::ScreenManager;
using Vorlane::Vector2;

namespace {

// Input as the screen stack's first responder sees it: "down 640 360", "wheel up", ...
std::vector<std::string> gEvents;

// The event type doubles as the index into names, so the order of the strings must match the
// numeric values 0 to 5. Types 0 to 2 carry a position; adding 0.5 before the truncating cast
// rounds it, so 639.9 reads 640 instead of 639.
void record(void* data) {
    const ScreenManager::TouchFirstResponderParamameters& event =
        *static_cast<ScreenManager::TouchFirstResponderParamameters*>(data);
    static const char* const names[] = {"down", "moved", "up", "wheel up", "wheel down", "back"};
    std::string text = names[event.eventType];
    if (event.eventType <= 2) {
        text += " " + std::to_string(static_cast<int>(event.position.x + 0.5f)) + " " +
                std::to_string(static_cast<int>(event.position.y + 0.5f));
    }
    if (event.eventType == 1) {
        text += " from " + std::to_string(static_cast<int>(event.previousPosition.x + 0.5f)) + " " +
                std::to_string(static_cast<int>(event.previousPosition.y + 0.5f));
    }
    gEvents.push_back(text);
}

KORA_ADDITIONAL_INPUT_INFO_T wheel(int value) {
    KORA_ADDITIONAL_INPUT_INFO_T info = {};
    info.type = KORA_INPUT_TYPE_RELATIVE;
    info.code = KORA_INPUT_CODE_WHEEL;
    info.value = value;
    return info;
}

class TVInput : public ::testing::Test {
protected:
    void SetUp() override {
        Vorlane::ScreenCoord::setScreenResolution(Vector2(1280, 720));
        ScreenManager::setTouchFirstResponderCallback(Vorlane::CallbackPtr(new Vorlane::Callback(record)));
        gEvents.clear();
        std::memset(g_Touches, 0, sizeof(g_Touches));
        iDeviceExit = 0;
    }

    void TearDown() override { ScreenManager::setTouchFirstResponderCallback(Vorlane::CallbackPtr()); }

    // The info record is a by-value parameter so that its address can be passed on; left out, it
    // is all zeros and thus no wheel turn.
    int pointer(int x, int y, unsigned int key, int condition, KORA_ADDITIONAL_INPUT_INFO_T info = {}) {
        return MouseEventCallback(x, y, key, static_cast<KORA_KEY_COND_T>(condition), &info);
    }
};

}  // namespace

TEST_F(TVInput, TheSelectKeysPressMoveAndReleaseFingerZero) {
    for (unsigned int key : {28u, 272u}) {
        gEvents.clear();
        EXPECT_EQ(pointer(640, 360, key, 0), 1);
        EXPECT_TRUE(g_Touches[0].pressed);
        // Conditions 6 and 2 both count as moves, with key 0. A move reports the previous position
        // too, so 660 380 turns up first as the target and then as the origin.
        pointer(660, 380, 0, 6);
        pointer(700, 400, 0, 2);
        pointer(700, 400, key, 1);
        EXPECT_FALSE(g_Touches[0].pressed);
        EXPECT_EQ(gEvents, (std::vector<std::string>{"down 640 360", "moved 660 380 from 640 360",
                                                     "moved 700 400 from 660 380", "up 700 400"}))
            << key;
        EXPECT_EQ(g_Touches[0].x, 700);
        EXPECT_EQ(g_Touches[0].y, 400);
    }
}

TEST_F(TVInput, MovesWithTheButtonUpReachNothingButTheirWheel) {
    pointer(10, 10, 0, 6);
    pointer(10, 10, 99, 2);
    EXPECT_TRUE(gEvents.empty());
    pointer(10, 10, 0, 6, wheel(1));
    EXPECT_EQ(gEvents, std::vector<std::string>{"wheel up"});
}

TEST_F(TVInput, TheWheelScrollsByItsSignWhateverTheKey) {
    struct Case {
        unsigned int key;
        int condition;
        int value;
        std::vector<std::string> events;
    };
    // The size of the value plays no part: -3 and 2 give one event like -1 and 1, and 0 gives
    // none. Key 412 is the back key elsewhere, yet here it yields just the wheel event.
    const Case cases[] = {
        {0, 4, 1, {"wheel up"}},
        {0, 4, -1, {"wheel down"}},
        {0, 4, 0, {}},
        {412, 1, -3, {"wheel down"}},
        {7, 0, 2, {"wheel up"}},
    };
    for (const Case& c : cases) {
        gEvents.clear();
        pointer(5, 5, c.key, c.condition, wheel(c.value));
        EXPECT_EQ(gEvents, c.events) << c.key << " " << c.value;
    }
    // A record that is no wheel turn scrolls nothing.
    KORA_ADDITIONAL_INPUT_INFO_T other = wheel(1);
    other.code = 0;
    gEvents.clear();
    pointer(5, 5, 0, 4, other);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(TVInput, TheBackKeyGoesBackOncePerPressOnEitherCallback) {
    KORA_ADDITIONAL_INPUT_INFO_T info = {};
    EXPECT_EQ(KeyEventCallback(412, KORA_KEY_COND_PRESS, &info), 1);
    EXPECT_EQ(KeyEventCallback(412, KORA_KEY_COND_RELEASE, &info), 1);
    EXPECT_EQ(KeyEventCallback(28, KORA_KEY_COND_PRESS, &info), 1);
    // A press and a release on both callbacks make four calls with key 412 but two events, as the
    // release adds nothing. The key callback also answers 1 to key 28 and still records nothing.
    pointer(1, 1, 412, 0);
    pointer(1, 1, 412, 1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"back", "back"}));
}

TEST_F(TVInput, TheExitMessageSetsTheExitFlag) {
    EXPECT_EQ(MsgEventHandler(2, 0, nullptr, 0), 0);
    EXPECT_EQ(s3eDeviceCheckQuitRequest(), 0);
    EXPECT_EQ(MsgEventHandler(3, 0, nullptr, 0), 0);
    EXPECT_EQ(iDeviceExit, 1);
    EXPECT_EQ(s3eDeviceCheckQuitRequest(), 1);
}

TEST_F(TVInput, PointerEventsBeforeTheScreenSizeIsKnownAreDropped) {
    Vorlane::ScreenCoord::setScreenResolution(Vector2(0, 0));
    VorlaneTest::LogCapture capture;
    pointer(640, 360, 272, 0);
    EXPECT_TRUE(gEvents.empty());
    EXPECT_FALSE(g_Touches[0].pressed);
    EXPECT_EQ(capture.errorCount(), 1u);
}

TEST_F(TVInput, GetTouchFindsTheIdOrGivesItTheLastFreeSlot) {
    // SetUp zeroed the table, so slot 0 already carries id 0 and matches. Id 5 matches nothing and
    // is written into the last slot that is not pressed; once every slot is pressed, an unknown id
    // gets null.
    EXPECT_EQ(GetTouch(0), &g_Touches[0]);
    Touch* five = GetTouch(5);
    EXPECT_EQ(five, &g_Touches[kTouchCount - 1]);
    EXPECT_EQ(five->id, 5);
    EXPECT_EQ(GetTouch(5), five);
    for (Touch& touch : g_Touches) {
        touch.pressed = true;
    }
    EXPECT_EQ(GetTouch(7), nullptr);
}
