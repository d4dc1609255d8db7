#pragma once

// The highest class id a player uses, plus one.
constexpr int kMaximumClassID = 221;

// Sets the maximum class id and records the registration callbacks of every class of the
// player. Classes whose subsystems this player does not have (navigation, networking, wind,
// trees) register as stand-ins with their id, name, base and a factory of a plain object of
// that id, so that files and messages can name them.
void RegisterAllClasses();
