#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// A current OpenGL ES context (version 1 or 2) on Mesa's surfaceless EGL platform, drawing
// into a pbuffer of the given size, for tests that render and read pixels back. It shares
// EGL's default display with code under test: while it lives, nothing else may terminate
// that display.
class HeadlessGLContext {
public:
    typedef std::array<uint8_t, 4> Pixel;  // r, g, b, a

    HeadlessGLContext(int glesVersion, int width, int height);
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // One context for the whole test program, made on the first call and current from then on.
    // A call that asks for another size gets a new pbuffer of that size (the context and its
    // objects stay), so that what a test reads back does not depend on which test came first.
    static HeadlessGLContext& forProcess(int glesVersion, int width, int height);

    bool valid() const { return mContext != nullptr; }
    // What failed, when not valid.
    const std::string& error() const { return mError; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    void makeCurrent();
    // Puts the pipeline state an earlier test may have changed (capabilities, depth, blend,
    // stencil, masks, viewport, bindings) back to a new context's, and drops pending errors.
    // For the set-up of tests that share the process's context. Version 2 only.
    void resetState();
    // RGBA bytes of the rectangle, rows bottom first as GL reads them.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) const;
    // x from the left, y from the bottom.
    Pixel pixel(int x, int y) const;

private:
    bool _fail(const std::string& step);
    // Draws into a new pbuffer of that size from now on, with the viewport on all of it.
    void _useSurfaceOfSize(int width, int height);

    void* mDisplay;
    void* mConfig;
    void* mSurface;
    void* mContext;
    int mWidth;
    int mHeight;
    std::string mError;
};

// Mesa leaks a little in its software driver each time a display is terminated and then
// unloads the driver, which leaves the leak checker unable to name it. Keeping the driver
// loaded lets the suppression for it apply. For tests that open and close EGL repeatedly.
void keepGLDriverLoaded();

}  // namespace TestSupport
