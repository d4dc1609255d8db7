#pragma once

#include <vector>

// The classes that must be on a game object before a component of the class is added,
// sorted; a requirement of a class holds for its derived classes too.
const std::vector<int>& FindRequiredComponents(int classID);
// Whether a game object may hold several components of exactly this class.
bool DoesClassAllowMultipleComponents(int classID);
