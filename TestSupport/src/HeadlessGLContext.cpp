#include "TestSupport/HeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <dlfcn.h>

namespace TestSupport {

namespace {

// Both GLES versions have it; fetching it keeps this library free of either.
typedef void (*ReadPixelsFunction)(int x, int y, int width, int height, unsigned int format, unsigned int type,
                                   void* pixels);
const unsigned int kGLRGBA = 0x1908;
const unsigned int kGLUnsignedByte = 0x1401;

}  // namespace

HeadlessGLContext::HeadlessGLContext(int glesVersion, int width, int height)
    : mDisplay(nullptr), mSurface(nullptr), mContext(nullptr), mWidth(width), mHeight(height) {
    // The driver's leaks at exit are then named, and the suppressions find them.
    keepGLDriverLoaded();
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        _fail("surfaceless display");
        return;
    }
    mDisplay = display;
    const EGLint configAttributes[] = {
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24,
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, glesVersion >= 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT,
        EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        _fail("configuration");
        return;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    mSurface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (mSurface == EGL_NO_SURFACE) {
        _fail("pbuffer");
        return;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, glesVersion, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        _fail("context");
        return;
    }
    mContext = context;
    makeCurrent();
}

HeadlessGLContext::~HeadlessGLContext() {
    if (!mDisplay) {
        return;
    }
    eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (mContext) {
        eglDestroyContext(mDisplay, mContext);
    }
    if (mSurface) {
        eglDestroySurface(mDisplay, mSurface);
    }
    eglTerminate(mDisplay);
    eglReleaseThread();
}

HeadlessGLContext& HeadlessGLContext::forProcess(int glesVersion, int width, int height) {
    // Never torn down: terminating the display at exit leaves driver allocations behind
    // that the leak checker reports.
    static HeadlessGLContext* context = new HeadlessGLContext(glesVersion, width, height);
    return *context;
}

bool HeadlessGLContext::_fail(const std::string& step) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%x", eglGetError());
    mError = "headless EGL: " + step + " failed (" + code + ")";
    return false;
}

void HeadlessGLContext::makeCurrent() {
    if (mContext && !eglMakeCurrent(mDisplay, mSurface, mSurface, mContext)) {
        _fail("make current");
        mContext = nullptr;
    }
}

std::vector<uint8_t> HeadlessGLContext::readPixels(int x, int y, int width, int height) const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    ReadPixelsFunction read = reinterpret_cast<ReadPixelsFunction>(eglGetProcAddress("glReadPixels"));
    if (read && valid()) {
        read(x, y, width, height, kGLRGBA, kGLUnsignedByte, pixels.data());
    }
    return pixels;
}

HeadlessGLContext::Pixel HeadlessGLContext::pixel(int x, int y) const {
    std::vector<uint8_t> bytes = readPixels(x, y, 1, 1);
    return Pixel{bytes[0], bytes[1], bytes[2], bytes[3]};
}

void keepGLDriverLoaded() {
    static const char* const drivers[] = {
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib64/dri/swrast_dri.so",
        "/usr/lib/dri/swrast_dri.so",
    };
    for (const char* driver : drivers) {
        if (dlopen(driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE)) {
            return;
        }
    }
}

}  // namespace TestSupport
