/*
 * Keeps two maps, code to name and name to code, and answers lookups in both directions. The maps
 * live in one constant object that is built on the first call to any function here. Its
 * constructor fills the names group by group and then derives the reverse map from them, so a name
 * is entered in one place only. Code 0 is given no name, which lets it stand for "not found".
 */
#include "Runtime/Input/KeyCodes.h"

#include <cstdio>
#include <map>

namespace {

struct KeyNameTables {
    std::map<int, std::string> names;
    std::map<std::string, int> codes;

    KeyNameTables() {
        AddNamed();
        AddCharacters();
        AddNumbered();
        // This has to run after the three Add calls, since it inverts what they stored. emplace
        // keeps an existing entry, so if two codes shared a name, the lower code would win,
        // because the map is walked in ascending order.
        for (const auto& entry : names) {
            codes.emplace(entry.second, entry.first);
        }
    }

    void AddNamed() {
        static const struct {
            int code;
            const char* name;
        } kNamed[] = {
            {8, "backspace"},      {9, "tab"},           {12, "clear"},         {13, "return"},
            {19, "pause"},         {27, "escape"},       {32, "space"},         {127, "delete"},
            {266, "[.]"},          {267, "[/]"},         {268, "[*]"},          {269, "[-]"},
            {270, "[+]"},          {271, "enter"},       {272, "equals"},       {273, "up"},
            {274, "down"},         {275, "right"},       {276, "left"},         {277, "insert"},
            {278, "home"},         {279, "end"},         {280, "page up"},      {281, "page down"},
            {300, "numlock"},      {301, "caps lock"},   {302, "scroll lock"},  {303, "right shift"},
            {304, "left shift"},   {305, "right ctrl"},  {306, "left ctrl"},    {307, "right alt"},
            {308, "left alt"},     {309, "right cmd"},   {310, "left cmd"},     {311, "left super"},
            {312, "right super"},  {313, "alt gr"},      {314, "compose"},      {315, "help"},
            {316, "print screen"}, {317, "sys req"},     {318, "break"},        {319, "menu"},
            {320, "power"},        {321, "euro"},        {322, "undo"},         {570, "up 2"},
            {571, "down 2"},       {572, "right 2"},     {573, "left 2"},       {574, "return 2"},
            {575, "escape 2"},
        };
        for (const auto& entry : kNamed) {
            names[entry.code] = entry.name;
        }
    }

    // Punctuation, digits and lower-case letters are named by their own character.
    void AddCharacters() {
        for (int code = 33; code <= 122; ++code) {
            // The upper-case letters (65-90) and code 37 get no name, so looking up "A" gives 0
            // while "a" gives 97.
            bool unnamed = code == 37 || (code >= 65 && code <= 90);
            if (!unnamed) {
                names[code] = std::string(1, static_cast<char>(code));
            }
        }
    }

    void AddNumbered() {
        char text[32];
        for (int world = 0; world <= 95; ++world) {
            std::snprintf(text, sizeof(text), "world %d", world);
            names[160 + world] = text;
        }
        for (int digit = 0; digit <= 9; ++digit) {
            std::snprintf(text, sizeof(text), "[%d]", digit);
            names[256 + digit] = text;
        }
        for (int function = 1; function <= 15; ++function) {
            std::snprintf(text, sizeof(text), "f%d", function);
            // The functions start at 1, so "f1" is 282 and "f15" is 296.
            names[281 + function] = text;
        }
        for (int button = 0; button <= 6; ++button) {
            std::snprintf(text, sizeof(text), "mouse %d", button);
            names[kKeyMouse0 + button] = text;
        }
        for (int button = 0; button < 20; ++button) {
            std::snprintf(text, sizeof(text), "joystick button %d", button);
            names[kKeyJoystickButton0 + button] = text;
        }
        // Joystick 1 starts at 350, directly after the 20 buttons that belong to any joystick. The
        // last one, "joystick 11 button 19", is 330 + 220 + 19 = 569, just below "up 2" at 570.
        for (int joystick = 1; joystick <= 11; ++joystick) {
            for (int button = 0; button < 20; ++button) {
                std::snprintf(text, sizeof(text), "joystick %d button %d", joystick, button);
                names[kKeyJoystickButton0 + 20 * joystick + button] = text;
            }
        }
    }
};

const KeyNameTables& Tables() {
    // A function-local static is built once, even when several threads make the first call
    // together.
    static const KeyNameTables tables;
    return tables;
}

}  // namespace

void BuildKeyNameTables() { Tables(); }

int StringToKeyCode(const std::string& name) {
    const auto& codes = Tables().codes;
    auto found = codes.find(name);
    return found == codes.end() ? 0 : found->second;
}

std::string KeyCodeToString(int code) {
    const auto& names = Tables().names;
    auto found = names.find(code);
    return found == names.end() ? std::string() : found->second;
}
