/*
 * Opens an EGL window or pbuffer with an OpenGL ES 1 context and runs the frame loop on it.
 * OpenGLES_Initialize has to succeed first, since it stores the EGL handles and the size that the
 * loops read, and OpenGLES_SetGameInit has to come before Game_Run, which calls the stored
 * function once. Game_Run draws the screens and OpenGLES_Run a spinning cube, both through
 * _presentFrames, which repeats until OpenGLES_Stop clears the shared running flag.
 * OpenGLES_Finalize then releases the EGL objects.
 */
#include "Platform/OpenGLES.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Platform/FrameClock.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"

#include "koraopenapi/KoraLog.h"
#include "koraopenapi/KoraStandIn.h"
#include "koraopenapi/KoraSystem.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

#include <vector>

using Vorlane::ScreenManager;

// Set to 1 by MsgEventHandler on a terminate message; the loops here watch _gIsRunning instead.
int iDeviceExit = 0;

namespace {

int _gDispWidth = 0;
int _gDispHeight = 0;
EGLDisplay _gEglDisplay = EGL_NO_DISPLAY;
EGLSurface _gEglSurface = EGL_NO_SURFACE;
EGLContext _gEglContext = EGL_NO_CONTEXT;
// Set on entry to _presentFrames and tested once per frame, so the frame under way when
// OpenGLES_Stop clears it is still finished and swapped.
int _gIsRunning = 0;
GameInitFunction _gInitGame = nullptr;

// Any depth other than 24 or 32 becomes 5-6-5 without alpha: 16 gives 5, 6, 5, 0, while 32 gives
// 8, 8, 8, 8.
void _BppToChannels(unsigned short bitsPerPixel, int* red, int* green, int* blue, int* alpha) {
    if (bitsPerPixel == 24 || bitsPerPixel == 32) {
        *red = 8;
        *green = 8;
        *blue = 8;
        *alpha = bitsPerPixel == 32 ? 8 : 0;
        return;
    }
    *red = 5;
    *green = 6;
    *blue = 5;
    *alpha = 0;
}

// Returns 0 so that a step of _InitializeEGL can report and fail in one statement. It has to run
// before any further EGL call, because eglGetError tells only about the latest one.
int _failed(const char* step) {
    KORA_LOG_DBGPrint("%s: %s failed (EGL error 0x%x)\n", "_InitializeEGL", step, eglGetError());
    return 0;
}

void _FinalizeEGL() {
    if (_gEglDisplay != EGL_NO_DISPLAY) {
        // The context is released from the thread first, since EGL puts off destroying a surface
        // or context that is still current.
        eglMakeCurrent(_gEglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_gEglSurface != EGL_NO_SURFACE) {
            eglDestroySurface(_gEglDisplay, _gEglSurface);
        }
        if (_gEglContext != EGL_NO_CONTEXT) {
            eglDestroyContext(_gEglDisplay, _gEglContext);
        }
        eglTerminate(_gEglDisplay);
    }
    // With the handles reset, a second call finds no display and touches nothing.
    _gEglDisplay = EGL_NO_DISPLAY;
    _gEglSurface = EGL_NO_SURFACE;
    _gEglContext = EGL_NO_CONTEXT;
}

// The first configuration whose colour channels match exactly; depth is not compared.
bool _pickExactConfig(const std::vector<EGLConfig>& configs, const int channels[4], EGLConfig& chosen) {
    // eglChooseConfig takes colour sizes as minimums and lists deeper colours first, so a request
    // for 5-6-5 can return 8-8-8 ahead of it. This walk passes over such entries.
    for (EGLConfig config : configs) {
        EGLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0;
        eglGetConfigAttrib(_gEglDisplay, config, EGL_RED_SIZE, &red);
        eglGetConfigAttrib(_gEglDisplay, config, EGL_GREEN_SIZE, &green);
        eglGetConfigAttrib(_gEglDisplay, config, EGL_BLUE_SIZE, &blue);
        eglGetConfigAttrib(_gEglDisplay, config, EGL_ALPHA_SIZE, &alpha);
        eglGetConfigAttrib(_gEglDisplay, config, EGL_DEPTH_SIZE, &depth);
        if (red == channels[0] && green == channels[1] && blue == channels[2] && alpha == channels[3]) {
            chosen = config;
            return true;
        }
    }
    return false;
}

// Without a display (the stand-in's headless mode) EGL has no window configurations: the
// window is a pbuffer of the same size.
int _InitializeEGL(unsigned short width, unsigned short height, unsigned short bitsPerPixel, int multisample,
                   EGLNativeWindowType nativeWindow) {
    int channels[4];
    _BppToChannels(bitsPerPixel, &channels[0], &channels[1], &channels[2], &channels[3]);
    bool headless = KORA_STANDIN_IsHeadless() != 0;

    _gEglDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (_gEglDisplay == EGL_NO_DISPLAY) {
        return _failed("eglGetDisplay");
    }
    if (!eglInitialize(_gEglDisplay, nullptr, nullptr)) {
        return _failed("eglInitialize");
    }
    // The first query only counts the configurations, which sizes the array that eglChooseConfig
    // fills below.
    EGLint count = 0;
    if (!eglGetConfigs(_gEglDisplay, nullptr, 0, &count) || count <= 0) {
        return _failed("eglGetConfigs");
    }
    std::vector<EGLConfig> configs(static_cast<size_t>(count));

    // Sizes here are lower bounds, so a depth buffer of more than 24 bits also qualifies. The
    // surface type has to agree with the surface created further down, a pbuffer when headless and
    // a window otherwise.
    std::vector<EGLint> attributes = {
        EGL_RED_SIZE,     channels[0],
        EGL_GREEN_SIZE,   channels[1],
        EGL_BLUE_SIZE,    channels[2],
        EGL_ALPHA_SIZE,   channels[3],
        EGL_DEPTH_SIZE,   24,
        EGL_SURFACE_TYPE, headless ? EGL_PBUFFER_BIT : EGL_WINDOW_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
    };
    // Any non-zero multisample asks for the same four samples per pixel; its value is not used as
    // a sample count.
    if (multisample) {
        attributes.insert(attributes.end(), {EGL_SAMPLE_BUFFERS, 1, EGL_SAMPLES, 4});
    }
    // EGL reads the list up to EGL_NONE, so the end mark has to follow the optional multisample
    // entries.
    attributes.push_back(EGL_NONE);
    if (!eglChooseConfig(_gEglDisplay, attributes.data(), configs.data(), count, &count) || count == 0) {
        return _failed("eglChooseConfig");
    }
    // count now holds the number of matches; cutting the tail keeps the search from querying null
    // configurations.
    configs.resize(static_cast<size_t>(count));
    EGLConfig config = nullptr;
    if (!_pickExactConfig(configs, channels, config)) {
        KORA_LOG_DBGPrint("%s: no configuration with exactly %d-%d-%d-%d bits\n", "_InitializeEGL", channels[0],
                          channels[1], channels[2], channels[3]);
        return 0;
    }

    if (headless) {
        const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        _gEglSurface = eglCreatePbufferSurface(_gEglDisplay, config, size);
    } else {
        _gEglSurface = eglCreateWindowSurface(_gEglDisplay, config, nativeWindow, nullptr);
    }
    if (_gEglSurface == EGL_NO_SURFACE) {
        return _failed(headless ? "eglCreatePbufferSurface" : "eglCreateWindowSurface");
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    _gEglContext = eglCreateContext(_gEglDisplay, config, EGL_NO_CONTEXT, contextAttributes);
    if (_gEglContext == EGL_NO_CONTEXT) {
        return _failed("eglCreateContext");
    }
    // Without a current context every GL call of the game would fail: give up the window.
    if (!eglMakeCurrent(_gEglDisplay, _gEglSurface, _gEglSurface, _gEglContext)) {
        _failed("eglMakeCurrent");
        _FinalizeEGL();
        return 0;
    }
    // An interval of 1 asks each swap to wait for a display refresh, which paces the loop in
    // _presentFrames.
    eglSwapInterval(_gEglDisplay, 1);
    return 1;
}

// Runs once before the first frame with the context already current, so the game's init function
// can make GL calls.
void _InitializeKDR(int width, int height) {
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glViewport(0, 0, width, height);
    if (_gInitGame) {
        _gInitGame();
    }
}

void _RenderKDR() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    run_kdr();
}

void _FinalizeRender() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Two rounds, because a swap brings up another buffer to draw into: with double buffering both
    // end up black and no last picture stays behind.
    for (int buffer = 0; buffer < 2; ++buffer) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        eglSwapBuffers(_gEglDisplay, _gEglSurface);
    }
}

// Both the stand-in's frame hooks and the swap, around one frame's drawing.
template <typename Draw>
void _presentFrames(Draw draw) {
    _gIsRunning = 1;
    while (_gIsRunning) {
        KORA_STANDIN_BeginFrame();
        draw();
        // The end hook comes before the swap, while the finished picture is still in the back
        // buffer; by default its contents are undefined after eglSwapBuffers.
        KORA_STANDIN_EndFrame();
        eglSwapBuffers(_gEglDisplay, _gEglSurface);
    }
}

void _InitializeRender() {
    glViewport(0, 0, _gDispWidth, _gDispHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 1920 x 1080 gives about 1.78, so the frustum is about 0.74 to each side and 0.41 up and
    // down. The fallback of 1 avoids a division by a zero height.
    float aspect = _gDispHeight > 0 ? static_cast<float>(_gDispWidth) / static_cast<float>(_gDispHeight) : 1.0f;
    const float nearPlane = 1.0f;
    const float farPlane = 100.0f;
    const float halfHeight = nearPlane * 0.41421356f;  // tan(22.5 degrees): a 45 degree field of view
    glFrustumf(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, nearPlane, farPlane);
    // _RenderScene loads the identity each frame without choosing a matrix, so the modelview
    // matrix must be the selected one or the projection would be wiped.
    glMatrixMode(GL_MODELVIEW);
}

void _RenderScene(float angle) {
    static const GLfloat corners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                          {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // Red, green and blue are 255 where the corner's x, y and z are 1, so corner 5 at (1, -1, 1)
    // is magenta.
    static const GLubyte colors[8][4] = {{0, 0, 0, 255},     {255, 0, 0, 255},   {255, 255, 0, 255},
                                         {0, 255, 0, 255},   {0, 0, 255, 255},   {255, 0, 255, 255},
                                         {255, 255, 255, 255}, {0, 255, 255, 255}};
    // Two triangles for each of the six sides; the first six indices draw the side at z = -1.
    static const GLubyte faces[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                      3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // The corners lie about 1.73 from the cube's centre, so at 6 units away it stays between the
    // near plane at 1 and the far plane at 100 at every angle.
    glTranslatef(0.0f, 0.0f, -6.0f);
    glRotatef(angle, 1.0f, 1.0f, 0.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, corners);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_BYTE, faces);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

void OpenGLES_SetGameInit(GameInitFunction initGame) { _gInitGame = initGame; }

// Returns 1 on success and 0 at the first step that fails. The display id from the system serves
// as the native window handle for EGL.
int OpenGLES_Initialize(unsigned short width, unsigned short height, unsigned short bitsPerPixel, int multisample) {
    KORA_DISPLAY_ID_T id = 0;
    if (KORA_SYSTEM_GetDisplayId(&id) != 0) {
        return 0;
    }
    if (KORA_SYSTEM_SetResolution(width, height) != 0) {
        return 0;
    }
    // A run that checks no edges may ask the stand-in for a single-sampled window.
    const int samples = multisample && KORA_STANDIN_MultisampleAllowed() ? multisample : 0;
    if (!_InitializeEGL(width, height, bitsPerPixel, samples, static_cast<EGLNativeWindowType>(id))) {
        return 0;
    }
    // Stored only once EGL is ready, so a failed attempt leaves the earlier size in place.
    _gDispWidth = width;
    _gDispHeight = height;
    return 1;
}

void OpenGLES_Stop() { _gIsRunning = 0; }

void OpenGLES_Finalize() { _FinalizeEGL(); }

// Blocks until the loop is stopped. The context has to stay current up to the end, as the black
// frames of _FinalizeRender still need it.
void Game_Run() {
    _InitializeKDR(_gDispWidth, _gDispHeight);
    _presentFrames(_RenderKDR);
    // The screens leave while their context is still current, so that they give back what they
    // hold (and a leak of theirs shows at exit).
    ScreenManager::shutdown();
    _FinalizeRender();
}

// One frame: the screens advance first and are then drawn in their new state. The update stands
// outside the try block, so an exception from it does reach the caller.
void run_kdr() {
    float dt = Vorlane::FrameClock::nextStep();
    ScreenManager::update(dt);
    // A failing draw costs one picture, not the game.
    try {
        // Drawing starts on the window's own framebuffer, whatever a screen left bound in the
        // frame before.
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Vorlane::Vector2 resolution = Vorlane::ScreenCoord::getScreenResolution();
        Vorlane::GraphicsGL::setViewport(0, 0, static_cast<int>(resolution.x), static_cast<int>(resolution.y));
        ScreenManager::draw(ScreenManager::DrawAll);
    } catch (...) {
    }
}

// The cube turns by 1 degree per frame, not by time, so a full turn takes 360 frames.
void OpenGLES_Run() {
    _InitializeRender();
    float angle = 0.0f;
    // Capturing angle by reference works because _presentFrames returns only after its last call
    // of the lambda.
    _presentFrames([&angle]() {
        _RenderScene(angle);
        angle += 1.0f;
    });
}
