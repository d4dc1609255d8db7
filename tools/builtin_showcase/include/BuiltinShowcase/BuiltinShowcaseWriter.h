#pragma once

#include <string>

// A data folder whose one level holds only a camera, a light and a script: everything else
// the script makes at run time from the built-in resources (primitives, a GUI text and a
// text mesh without a font, an OnGUI button and label on the default skin, a particle
// system with the default material), and it reports the game's stored input axes.
const char* const kShowcaseScriptAssembly = "Assembly-CSharp.dll";
const char* const kShowcaseScriptClass = "BuiltinShowcase";

// The stored axis list, which replaces the default axes: a renamed horizontal axis on other
// keys, a button and an inverted joystick axis.
const char* const kShowcaseSteerAxis = "Steer";
const char* const kShowcaseFireAxis = "Fire";
const char* const kShowcaseTiltAxis = "Tilt";

// The camera's clear colour, which no object of the level draws.
const float kShowcaseBackground[3] = {0.1f, 0.1f, 0.3f};

// Writes "mainData" into `folder`: the global managers and the level. Needs the object model
// started and a graphics device (the null one serves). False with the reason in `error`.
bool WriteBuiltinShowcase(const std::string& folder, std::string& error);
