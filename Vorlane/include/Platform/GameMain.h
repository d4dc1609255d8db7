#pragma once

#include "Platform/OpenGLES.h"

// The whole life of the program, as `main` runs it: the stack limit, the OES entry points,
// the TV system and media interfaces, the 1280x720 32-bit 4x multisampled window, the blank
// custom cursor, the game loop (with `initGame` run once before the first frame) and the
// shutdown in reverse order. Returns the exit status: 1 when the TV system or media
// interface cannot be started, otherwise 0.
int Game_Main(int argc, char* argv[], GameInitFunction initGame);
