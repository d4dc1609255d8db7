#pragma once

#include <fmod.hpp>

// The kit's rooms by preset number: 0 OFF, 1 GENERIC ... 26 PSYCHOTIC; 27 is the user's own.
constexpr int kReverbPresetCount = 27;
constexpr int kReverbPresetUser = 27;

// An index outside 0-26 gives OFF.
const FMOD_REVERB_PROPERTIES& GetReverbPresetProperties(int index);
const char* GetReverbPresetName(int index);
