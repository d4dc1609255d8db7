#pragma once

#include "fmod.hpp"

// The text of a result code; codes outside 0-95 give "Unknown error.".
const char* FMOD_ErrorString(FMOD_RESULT result);
