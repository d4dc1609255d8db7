#pragma once

// The program's window and frame loop: an OpenGL ES 1.1 window through EGL on the TV
// display, the game loop that steps and draws the screen stack, and the teardown.

// Set to 1 when the TV asks the application to exit.
extern int iDeviceExit;

// The game's one-time start-up, run by Game_Run before the first frame.
typedef void (*GameInitFunction)();
void OpenGLES_SetGameInit(GameInitFunction initGame);

// 1 when the window and the GL context exist (the context is then current), else 0.
int OpenGLES_Initialize(unsigned short width, unsigned short height, unsigned short bitsPerPixel, int multisample);
// The loop ends after the frame in progress.
void OpenGLES_Stop();
void OpenGLES_Finalize();

// Start-up, the loop until stopped, then both buffers cleared to black.
void Game_Run();
// One frame: update and draw the screen stack.
void run_kdr();

// A demonstration loop, a rotating colour cube, kept beside Game_Run; the program never
// starts it.
void OpenGLES_Run();
