#include "InputScript.h"

#include <gtest/gtest.h>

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
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        std::string text = std::string("1 system 3\n") + c.line + "\n";
        std::vector<InputEvent> events = parseInputScript(text, errors);
        EXPECT_EQ(events.size(), 1u) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0], std::string("line 2: ") + c.reason) << c.line;
    }
}
