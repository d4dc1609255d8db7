/*
 * Checks the mapping between key codes and key names in both directions, using sample codes from
 * the keyboard, mouse and joystick ranges.
 */
#include "Runtime/Input/KeyCodes.h"

#include <gtest/gtest.h>

// Each row must hold both ways, so a name belongs to one code. Joystick names run in blocks of 20:
// joystick 11 button 19 is 350 + 10 * 20 + 19 = 569.
TEST(KeyCodes, NamesOfTheNumbering) {
    const struct {
        int code;
        const char* name;
    } kCases[] = {
        {8, "backspace"},     {13, "return"},          {27, "escape"},
        {32, "space"},        {33, "!"},               {48, "0"},
        {64, "@"},            {91, "["},               {97, "a"},
        {122, "z"},           {127, "delete"},         {160, "world 0"},
        {255, "world 95"},    {256, "[0]"},            {265, "[9]"},
        {266, "[.]"},         {270, "[+]"},            {271, "enter"},
        {272, "equals"},      {273, "up"},             {276, "left"},
        {281, "page down"},   {282, "f1"},             {296, "f15"},
        {300, "numlock"},     {306, "left ctrl"},      {322, "undo"},
        {323, "mouse 0"},     {329, "mouse 6"},        {330, "joystick button 0"},
        {349, "joystick button 19"}, {350, "joystick 1 button 0"}, {569, "joystick 11 button 19"},
        {570, "up 2"},        {574, "return 2"},       {575, "escape 2"},
    };
    for (const auto& entry : kCases) {
        EXPECT_EQ(entry.name, KeyCodeToString(entry.code)) << entry.code;
        EXPECT_EQ(entry.code, StringToKeyCode(entry.name)) << entry.name;
    }
}

TEST(KeyCodes, UnnamedCodesAndUnknownNames) {
    // A code without a name gives an empty string, and a negative code is accepted too.
    for (int code : {0, 37, 65, 90, 297, 576, -1}) {
        EXPECT_EQ("", KeyCodeToString(code)) << code;
    }
    // Lookup is case-sensitive, and 0 means not found.
    for (const char* name : {"", "A", "Return", "joystick 12 button 0", "mouse 7"}) {
        EXPECT_EQ(0, StringToKeyCode(name)) << name;
    }
}
