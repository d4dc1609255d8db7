#pragma once

#include <EGL/egl.h>

#include <vector>

// The TV's display for OpenGL ES 2.0 through EGL: opened once while the graphics device is
// made, presented every frame, closed at shutdown. Main thread only.

// What the current quality level asks of the display.
struct DisplayQuality {
    int antiAliasing = 0;
    int vSyncCount = 0;
};

// The configuration request: 8-bit colour and alpha, 24-bit depth, no stencil, the samples
// of the quality, renderable by GLES 2.0, on a window (a pbuffer when headless).
std::vector<EGLint> EGLConfigAttributes(const DisplayQuality& quality, bool headless);

// 1 when the display, surface and context are open and current, else 0 with everything
// released again; each failure is reported.
int InitEGLDisplay(const DisplayQuality& quality);
void SwapEGLBuffers();
void ShutdownEGLDisplay();
