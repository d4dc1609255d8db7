#include "InputScript.h"

#include <gtest/gtest.h>

#include <cstring>

using KoraInternal::InputEvent;
using KoraInternal::parseInputScript;

TEST(InputScript, ReadsEveryFormOrderedByFrame) {
    std::vector<std::string> errors;
    std::vector<InputEvent> events = parseInputScript(
        "# a comment\n"
        "\n"
        "12 system 3\n"
        "2 pointer 640 360 272 0\n"
        "2   key 412 1   \n"
        "5 wheel -1\n",
        errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(events.size(), 4u);

    EXPECT_EQ(events[0].frame, 2);
    EXPECT_EQ(events[0].kind, InputEvent::Pointer);
    EXPECT_EQ(events[0].x, 640);
    EXPECT_EQ(events[0].y, 360);
    EXPECT_EQ(events[0].key, 272u);
    EXPECT_EQ(events[0].condition, 0);

    // Same frame: file order.
    EXPECT_EQ(events[1].kind, InputEvent::Key);
    EXPECT_EQ(events[1].key, 412u);
    EXPECT_EQ(events[1].condition, 1);

    EXPECT_EQ(events[2].kind, InputEvent::Wheel);
    EXPECT_EQ(events[2].value, -1);

    EXPECT_EQ(events[3].frame, 12);
    EXPECT_EQ(events[3].kind, InputEvent::System);
    EXPECT_EQ(events[3].value, 3);
}

TEST(InputScript, ReadsMotionSamplesAndGamePadEvents) {
    std::vector<std::string> errors;
    std::vector<InputEvent> events = parseInputScript(
        "4 sensor 1 acceleration 0 -9.8 0.25\n"
        "4 sensor 0 pointer 300 -2\n"
        "4 sensor 0 orientation 0 0 0 1\n"
        "5 gamepad axis 2 254\n"
        "5 gamepad button 278 1\n",
        errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, InputEvent::Sensor);
    EXPECT_EQ(events[0].remote, 1);
    EXPECT_EQ(events[0].sensorType, 4u);
    float acceleration[3];
    std::memcpy(acceleration, events[0].words, sizeof(acceleration));
    EXPECT_EQ(acceleration[0], 0.0f);
    EXPECT_EQ(acceleration[1], -9.8f);
    EXPECT_EQ(acceleration[2], 0.25f);
    EXPECT_EQ(events[1].sensorType, 1u);
    EXPECT_EQ(events[1].words[0], 300);
    EXPECT_EQ(events[1].words[1], -2);
    EXPECT_EQ(events[2].sensorType, 8u);
    float w = 0.0f;
    std::memcpy(&w, &events[2].words[3], sizeof(w));
    EXPECT_EQ(w, 1.0f);
    EXPECT_EQ(events[3].kind, InputEvent::Gamepad);
    EXPECT_EQ(events[3].gamepadType, 3u);
    EXPECT_EQ(events[3].key, 2u);
    EXPECT_EQ(events[3].value, 254);
    EXPECT_EQ(events[4].gamepadType, 1u);
    EXPECT_EQ(events[4].key, 278u);
    EXPECT_EQ(events[4].value, 1);
}

namespace {

// The cases write a NUL byte as "\0" so that the line survives as a C string.
std::string lineWithNuls(const char* line) {
    std::string text(line);
    for (size_t at = 0; (at = text.find("\\0", at)) != std::string::npos;) {
        text.replace(at, 2, 1, '\0');
    }
    return text;
}

}  // namespace

TEST(InputScript, SkipsLinesThatDoNotParseAndSaysWhich) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"7", "an event needs a frame number and a name"},
        {"x key 1 0", "'x' is not a frame number"},
        {"-1 key 1 0", "'-1' is not a frame number"},
        {"3 jump 1", "unknown event 'jump'"},
        {"3 key 1", "'key' takes 2 numbers"},
        {"3 pointer 1 2 3 4 5", "'pointer' takes 4 numbers"},
        {"3 wheel up", "'up' is not a number in range"},
        {"3 key -5 0", "'-5' is not a number in range"},
        {"3 system 99999999999", "'99999999999' is not a number in range"},
        {"3 pointer 1 2 3 4x", "'4x' is not a number in range"},
        {"3 sensor 0 compass 1", "'sensor' takes a remote and one of pointer, gyro, acceleration, orientation"},
        {"3 sensor 0", "'sensor' takes a remote and one of pointer, gyro, acceleration, orientation"},
        {"3 sensor 2 gyro 1 2 3", "'2' is not a number in range"},
        {"3 sensor 0 gyro 1 2", "'sensor gyro' takes 3 numbers"},
        {"3 sensor 0 orientation 0 0 nan 1", "'nan' is not a number in range"},
        {"3 sensor 0 pointer 1.5 2", "'1.5' is not a number in range"},
        {"3 gamepad stick 1 2", "'gamepad' takes button or axis, a code and a value"},
        {"3 gamepad axis 70000 2", "'70000' is not a number in range"},
        {"3 key 412 99999", "'99999' is not a condition (0, 1, 2, 4 or 6)"},
        {"3 key 412 3", "'3' is not a condition (0, 1, 2, 4 or 6)"},
        {"3 pointer 1 2 272 -7", "'-7' is not a condition (0, 1, 2, 4 or 6)"},
        {"3 pointer 1 2 272 2147483647", "'2147483647' is not a condition (0, 1, 2, 4 or 6)"},
        // A NUL inside a word does not end the number early.
        {"3 key 412\\0junk 1", "'412\\0junk' is not a number in range"},
        {"3 sensor 0 gyro 1 2 3\\0", "'3\\0' is not a number in range"},
        {"3\\0x key 412 1", "'3\\0x' is not a frame number"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        std::string text = std::string("1 system 3\n") + lineWithNuls(c.line) + "\n";
        std::vector<InputEvent> events = parseInputScript(text, errors);
        EXPECT_EQ(events.size(), 1u) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0], std::string("line 2: ") + c.reason) << c.line;
    }
}
