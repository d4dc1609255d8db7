#pragma once

#include <fmod.hpp>

#include <vector>

namespace FMOD {

// Reads a sound's whole file through the caller's file callbacks (open, read until the end,
// close). The open callback is handed the creation's user data. Anything but the end of the
// file from a read is the answer, with the file closed.
FMOD_RESULT ReadUserFile(const char* name, const FMOD_CREATESOUNDEXINFO& info, std::vector<unsigned char>& bytes);

}  // namespace FMOD
