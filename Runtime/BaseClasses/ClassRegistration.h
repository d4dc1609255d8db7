#pragma once

// The highest class id a player uses, plus one.
constexpr int kMaximumClassID = 221;

// Sets the maximum class id and records the registration callbacks of every class of the
// player, each its own class with its own factory.
void RegisterAllClasses();
