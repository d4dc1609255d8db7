/*
 * Brings up EGL with an OpenGL ES 2 context on a window or, when headless, an offscreen surface,
 * and takes it down again. All handles live in gEGL, which InitEGLDisplay fills step by step, so
 * that a failure at any stage can go through ShutdownEGLDisplay and release what exists so far.
 * InitEGLDisplay returns 1 on success and 0 on failure; SwapEGLBuffers does nothing unless a
 * display and surface are held.
 */
#include "PlatformDependent/TALO13Player/DisplayTALO.h"

#include "PlatformDependent/TALO13Player/ScreenManagerTALO.h"
#include "Runtime/Utilities/LogAssert.h"

#include <koraopenapi/KoraStandIn.h>
#include <koraopenapi/KoraSystem.h>

#include <cstdio>

namespace {

// One size for the system resolution, the offscreen surface and the screen manager's request,
// which have to agree.
const EGLint kWidth = 1280;
const EGLint kHeight = 720;

struct EGLState {
    KORA_DISPLAY_ID_T displayId = 0;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

EGLState gEGL;

EGLint ConfigValue(EGLConfig config, EGLint attribute) {
    // Stays 0 if the query fails, so such a configuration is not taken for an 8-bit one.
    EGLint value = 0;
    eglGetConfigAttrib(gEGL.display, config, attribute, &value);
    return value;
}

// The first configuration with 8 bits of each colour and of alpha, or null.
EGLConfig SelectConfig(const std::vector<EGLConfig>& configs) {
    // EGL treats the requested colour sizes as minimums and may list deeper formats first, so the
    // exact 8 bits are checked here.
    for (EGLConfig config : configs) {
        if (ConfigValue(config, EGL_RED_SIZE) == 8 && ConfigValue(config, EGL_GREEN_SIZE) == 8 &&
            ConfigValue(config, EGL_BLUE_SIZE) == 8 && ConfigValue(config, EGL_ALPHA_SIZE) == 8) {
            return config;
        }
    }
    return nullptr;
}

int Fail() {
    // Usable at every stage of start-up, because the shutdown skips handles that were not created.
    ShutdownEGLDisplay();
    return 0;
}

int Fail(const char* message) {
    ConsolePrintf("%s", message);
    return Fail();
}

EGLSurface CreateSurface(EGLConfig config, bool headless) {
    if (headless) {
        // An offscreen surface has no window to take its size from, so it is given here.
        const EGLint size[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
        return eglCreatePbufferSurface(gEGL.display, config, size);
    }
    return eglCreateWindowSurface(gEGL.display, config, static_cast<EGLNativeWindowType>(gEGL.displayId), nullptr);
}

}  // namespace

std::vector<EGLint> EGLConfigAttributes(const DisplayQuality& quality, bool headless) {
    // Anti-aliasing of 4 asks for one sample buffer with 4 samples, 0 for none of either. The
    // surface type must match the kind CreateSurface makes, and EGL_NONE ends the list.
    return {
        EGL_RED_SIZE, 8,
        EGL_GREEN_SIZE, 8,
        EGL_BLUE_SIZE, 8,
        EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 24,
        EGL_STENCIL_SIZE, 0,
        EGL_SAMPLE_BUFFERS, quality.antiAliasing != 0 ? 1 : 0,
        EGL_SAMPLES, quality.antiAliasing,
        EGL_SURFACE_TYPE, headless ? EGL_PBUFFER_BIT : EGL_WINDOW_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_NONE,
    };
}

int InitEGLDisplay(const DisplayQuality& quality) {
    if (KORA_SYSTEM_GetDisplayId(&gEGL.displayId) != 0) {
        return Fail("Error getting DisplayID from API\n");
    }
    if (KORA_SYSTEM_SetResolution(kWidth, kHeight) != 0) {
        return Fail("QUIL_GX_SetWindowResolution Fail\n");
    }
    // Without a display or an initialised one nothing later can work: fail here, so that
    // start-up ends with its message instead of drawing into nothing.
    gEGL.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (gEGL.display == EGL_NO_DISPLAY) {
        return Fail("eglGetDisplay() failed.\n");
    }
    if (!eglInitialize(gEGL.display, nullptr, nullptr)) {
        return Fail("eglInitialize() failed.\n");
    }
    EGLint count = 0;
    // With a null array this only counts the configurations, to size the vector below.
    if (!eglGetConfigs(gEGL.display, nullptr, 0, &count)) {
        std::puts("eglGetConfigs() failed");
        return Fail();
    }
    bool headless = KORA_STANDIN_IsHeadless() != 0;
    std::vector<EGLint> attributes = EGLConfigAttributes(quality, headless);
    // At least one element, so that eglChooseConfig gets a real array even for a count of 0. The
    // call then overwrites count with the number it returned.
    std::vector<EGLConfig> configs(count > 0 ? static_cast<size_t>(count) : 1u);
    if (!eglChooseConfig(gEGL.display, attributes.data(), configs.data(), static_cast<EGLint>(configs.size()),
                         &count) ||
        count <= 0) {
        std::puts("eglChooseConfig() failed");
        return Fail();
    }
    // Drops the unfilled tail, whose null handles SelectConfig would otherwise query.
    configs.resize(static_cast<size_t>(count));
    EGLConfig config = SelectConfig(configs);
    if (config == nullptr) {
        std::puts("No suitable configs found\n");
        return Fail();
    }
    std::printf("Selected config: R=%d G=%d B=%d A=%d Depth=%d SampleBuffers=%d Samples=%d\n",
                ConfigValue(config, EGL_RED_SIZE), ConfigValue(config, EGL_GREEN_SIZE),
                ConfigValue(config, EGL_BLUE_SIZE), ConfigValue(config, EGL_ALPHA_SIZE),
                ConfigValue(config, EGL_DEPTH_SIZE), ConfigValue(config, EGL_SAMPLE_BUFFERS),
                ConfigValue(config, EGL_SAMPLES));
    std::fflush(stdout);
    gEGL.surface = CreateSurface(config, headless);
    if (gEGL.surface == EGL_NO_SURFACE) {
        return Fail(headless ? "eglCreatePbufferSurface failed\n" : "eglCreateWindowSurface failed\n");
    }
    // Version 2 goes with the EGL_OPENGL_ES2_BIT asked of the configuration.
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    gEGL.context = eglCreateContext(gEGL.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (gEGL.context == EGL_NO_CONTEXT) {
        return Fail("eglCreateContext failed\n");
    }
    if (!eglMakeCurrent(gEGL.display, gEGL.surface, gEGL.surface, gEGL.context)) {
        return Fail("eglMakeCurrent failed\n");
    }
    // Must follow eglMakeCurrent, as the interval applies to the current context's surface. A
    // count of 0 swaps without waiting for a vertical blank.
    eglSwapInterval(gEGL.display, quality.vSyncCount);
    if (ScreenManagerTALO* screen = GetScreenManagerPtr()) {
        screen->RequestResolution(kWidth, kHeight, true, 0);
    }
    return 1;
}

void SwapEGLBuffers() {
    if (gEGL.display != EGL_NO_DISPLAY && gEGL.surface != EGL_NO_SURFACE) {
        eglSwapBuffers(gEGL.display, gEGL.surface);
    }
}

void ShutdownEGLDisplay() {
    if (gEGL.display == EGL_NO_DISPLAY) {
        return;
    }
    // Released first, because EGL puts off destroying a surface or context while it is still
    // current.
    eglMakeCurrent(gEGL.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (gEGL.surface != EGL_NO_SURFACE) {
        eglDestroySurface(gEGL.display, gEGL.surface);
    }
    if (gEGL.context != EGL_NO_CONTEXT) {
        eglDestroyContext(gEGL.display, gEGL.context);
    }
    eglTerminate(gEGL.display);
    // Back to the empty state, so a second shutdown returns at once and a later swap does nothing.
    gEGL = EGLState();
}
