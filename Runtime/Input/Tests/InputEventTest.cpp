/*
 * Checks the initial values of an input event and who owns its command name. The name is a raw
 * character pointer, so copying and assigning must duplicate the text, and the tests compare both
 * the addresses and the contents.
 */
#include "Runtime/Input/InputEvent.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(InputEvent, StartsIgnoredWithEveryNumberZeroAndNoName) {
    InputEvent event;
    EXPECT_EQ(InputEvent::kIgnore, event.type);
    EXPECT_EQ(0.0f, event.mousePosition.x);
    EXPECT_EQ(0.0f, event.delta.y);
    EXPECT_EQ(0, event.button);
    EXPECT_EQ(0, event.modifiers);
    EXPECT_EQ(0.0f, event.pressure);
    EXPECT_EQ(0, event.clickCount);
    EXPECT_EQ(0, event.character);
    EXPECT_EQ(0, event.keycode);
    EXPECT_EQ(nullptr, event.commandString);
}

TEST(InputEvent, ACopyOwnsItsOwnNameAndOutlivesNothing) {
    InputEvent source;
    source.type = InputEvent::kKeyDown;
    source.keycode = 13;
    source.modifiers = InputEvent::kShift | InputEvent::kControl;
    source.SetCommandString("Copy");
    {
        InputEvent copy(source);
        EXPECT_EQ(InputEvent::kKeyDown, copy.type);
        EXPECT_EQ(13, copy.keycode);
        EXPECT_EQ(3, copy.modifiers);
        ASSERT_NE(nullptr, copy.commandString);
        // Different addresses show that the text was duplicated. With a shared pointer, destroying
        // the copy at the end of the block could take the source's name with it.
        EXPECT_NE(source.commandString, copy.commandString);
        EXPECT_STREQ("Copy", copy.commandString);
    }
    EXPECT_STREQ("Copy", source.commandString);
}

TEST(InputEvent, AssignmentReplacesTheNameOrClearsIt) {
    InputEvent named;
    named.SetCommandString("Paste");
    InputEvent unnamed;
    unnamed.type = InputEvent::kMouseUp;
    named = unnamed;
    EXPECT_EQ(InputEvent::kMouseUp, named.type);
    // Assigning an event without a name must not leave the old "Paste" behind.
    EXPECT_EQ(nullptr, named.commandString);

    InputEvent other;
    other.SetCommandString("SelectAll");
    named = other;
    ASSERT_NE(nullptr, named.commandString);
    EXPECT_NE(other.commandString, named.commandString);
    EXPECT_STREQ("SelectAll", named.commandString);
}

TEST(InputEvent, SelfAssignmentKeepsTheName) {
    InputEvent event;
    event.SetCommandString("Delete");
    InputEvent& same = event;
    // Source and target are one object, so an assignment that freed the old name before copying
    // would read freed memory.
    event = same;
    ASSERT_NE(nullptr, event.commandString);
    EXPECT_STREQ("Delete", event.commandString);
}
