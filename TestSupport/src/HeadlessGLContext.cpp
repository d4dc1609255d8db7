/*
 * Makes a GLES context that draws into an off-screen EGL pbuffer, with no window or X server. The
 * constructor goes from display to configuration, surface and context, and a step that fails
 * leaves its message in mError instead of throwing. forProcess shares one context across the
 * program and swaps its surface when another size is asked for, while resetState clears what an
 * earlier user left behind. GL functions are looked up by name at run time and act on whichever
 * context is current on the calling thread.
 */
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
// Spelled out here because no GL header is included.
const unsigned int kGLRGBA = 0x1908;
const unsigned int kGLUnsignedByte = 0x1401;

}  // namespace

HeadlessGLContext::HeadlessGLContext(int glesVersion, int width, int height)
    : mDisplay(nullptr), mConfig(nullptr), mSurface(nullptr), mContext(nullptr), mWidth(width), mHeight(height) {
    // The driver's leaks at exit are then named, and the suppressions find them.
    keepGLDriverLoaded();
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        _fail("surfaceless display");
        return;
    }
    // Stored only once the display is initialised. The destructor takes a null mDisplay to mean
    // that there is nothing to undo.
    mDisplay = display;
    // The sizes are minimums, so the chosen configuration may have more bits. Version 1 asks for
    // the ES 1 bit, version 2 and up for the ES 2 bit.
    const EGLint configAttributes[] = {
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24,
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, glesVersion >= 2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT,
        EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        _fail("configuration");
        return;
    }
    mConfig = config;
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
    // Comes last because it needs both surface and context, and it clears mContext if binding
    // fails.
    makeCurrent();
}

HeadlessGLContext::~HeadlessGLContext() {
    if (!mDisplay) {
        return;
    }
    // Unbinding comes first: EGL puts off destroying a context or surface for as long as it is
    // current.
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

// The first call creates the context and fixes its GLES version; later calls do not look at
// glesVersion. After a 64x64 start, a call for 128x64 keeps the context and its GL objects and
// changes only the surface. A call with the size already in use does not make the context current
// again.
HeadlessGLContext& HeadlessGLContext::forProcess(int glesVersion, int width, int height) {
    // Never torn down: terminating the display at exit leaves driver allocations behind
    // that the leak checker reports.
    static HeadlessGLContext* context = new HeadlessGLContext(glesVersion, width, height);
    if (context->valid() && (context->mWidth != width || context->mHeight != height)) {
        context->_useSurfaceOfSize(width, height);
    }
    return *context;
}

// A pbuffer's size is fixed when it is made, so a new size needs a new surface. It uses the stored
// mConfig because surface and context must be compatible to be bound together.
void HeadlessGLContext::_useSurfaceOfSize(int width, int height) {
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(mDisplay, mConfig, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        _fail("pbuffer of the new size");
        mContext = nullptr;
        return;
    }
    if (!eglMakeCurrent(mDisplay, surface, surface, mContext)) {
        eglDestroySurface(mDisplay, surface);
        _fail("make current with the new size");
        mContext = nullptr;
        return;
    }
    // The old surface goes only after the new one is current, so a failure above leaves mSurface
    // and the stored size as they were.
    eglDestroySurface(mDisplay, mSurface);
    mSurface = surface;
    mWidth = width;
    mHeight = height;
    // A new context's viewport covers its first surface; a later surface gets no such reset.
    typedef void (*Int4)(int, int, int, int);
    reinterpret_cast<Int4>(eglGetProcAddress("glViewport"))(0, 0, width, height);
}

// Builds a message such as "headless EGL: pbuffer failed (0x3003)", where the code is what
// eglGetError returns at this point. A later failure replaces the earlier text.
bool HeadlessGLContext::_fail(const std::string& step) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%x", eglGetError());
    mError = "headless EGL: " + step + " failed (" + code + ")";
    return false;
}

void HeadlessGLContext::makeCurrent() {
    // With no context this does nothing. A failed bind drops mContext, so later calls also return
    // without trying again.
    if (mContext && !eglMakeCurrent(mDisplay, mSurface, mSurface, mContext)) {
        _fail("make current");
        mContext = nullptr;
    }
}

// Puts the current context's state back to what a new context starts with, so that one user's
// settings do not reach the next. Objects are unbound but not deleted. It does not bind the
// context itself, so this one must already be current on the calling thread.
void HeadlessGLContext::resetState() {
    if (!valid()) {
        return;
    }
    // Each type has to match the signature of the GL function it is cast to, since the compiler
    // cannot check a pointer fetched by name.
    typedef void (*Enum1)(unsigned int);
    typedef void (*Enum2)(unsigned int, unsigned int);
    typedef void (*Enum4)(unsigned int, unsigned int, unsigned int, unsigned int);
    typedef void (*Int4)(int, int, int, int);
    typedef void (*Float1)(float);
    typedef void (*Float2)(float, float);
    typedef void (*Float4)(float, float, float, float);
    typedef void (*Bool4)(unsigned char, unsigned char, unsigned char, unsigned char);
    typedef void (*Bool1)(unsigned char);
    typedef void (*EnumInt)(unsigned int, int);
    typedef void (*StencilFunction)(unsigned int, unsigned int, int, unsigned int);
    typedef void (*Uint1)(unsigned int);
    typedef unsigned int (*ErrorFunction)();
    auto get = [](const char* name) { return eglGetProcAddress(name); };
    const Enum1 disable = reinterpret_cast<Enum1>(get("glDisable"));
    const Enum1 enable = reinterpret_cast<Enum1>(get("glEnable"));
    const ErrorFunction error = reinterpret_cast<ErrorFunction>(get("glGetError"));
    if (!disable || !enable || !error) {
        return;
    }
    // Blend, cull face, depth test, polygon offset fill, alpha to coverage, sample coverage,
    // scissor test, stencil test; dithering is the one capability on by default.
    for (unsigned int capability : {0x0BE2u, 0x0B44u, 0x0B71u, 0x8037u, 0x809Eu, 0x80A0u, 0x0C11u, 0x0B90u}) {
        disable(capability);
    }
    enable(0x0BD0);
    reinterpret_cast<Enum1>(get("glDepthFunc"))(0x0201);
    // The write masks matter beyond drawing: glClear obeys them too, so a depth or colour mask
    // left off would make the next user's clears do nothing.
    reinterpret_cast<Bool1>(get("glDepthMask"))(1);
    reinterpret_cast<Float2>(get("glDepthRangef"))(0.0f, 1.0f);
    reinterpret_cast<Bool4>(get("glColorMask"))(1, 1, 1, 1);
    reinterpret_cast<Enum4>(get("glBlendFuncSeparate"))(1, 0, 1, 0);
    reinterpret_cast<Enum2>(get("glBlendEquationSeparate"))(0x8006, 0x8006);
    reinterpret_cast<Float4>(get("glBlendColor"))(0.0f, 0.0f, 0.0f, 0.0f);
    // Front and back faces keep separate stencil state, so both are set.
    for (unsigned int face : {0x0404u, 0x0405u}) {
        reinterpret_cast<StencilFunction>(get("glStencilFuncSeparate"))(face, 0x0207, 0, 0xFFFFFFFFu);
        reinterpret_cast<Enum4>(get("glStencilOpSeparate"))(face, 0x1E00, 0x1E00, 0x1E00);
        reinterpret_cast<Enum2>(get("glStencilMaskSeparate"))(face, 0xFFFFFFFFu);
    }
    reinterpret_cast<Enum1>(get("glCullFace"))(0x0405);
    reinterpret_cast<Enum1>(get("glFrontFace"))(0x0901);
    reinterpret_cast<Float2>(get("glPolygonOffset"))(0.0f, 0.0f);
    reinterpret_cast<Float1>(get("glLineWidth"))(1.0f);
    // Uses the stored size, which _useSurfaceOfSize updates together with the surface.
    reinterpret_cast<Int4>(get("glViewport"))(0, 0, mWidth, mHeight);
    reinterpret_cast<Int4>(get("glScissor"))(0, 0, mWidth, mHeight);
    reinterpret_cast<Float4>(get("glClearColor"))(0.0f, 0.0f, 0.0f, 0.0f);
    reinterpret_cast<Float1>(get("glClearDepthf"))(1.0f);
    reinterpret_cast<void (*)(int)>(get("glClearStencil"))(0);
    reinterpret_cast<EnumInt>(get("glPixelStorei"))(0x0CF5, 4);
    reinterpret_cast<EnumInt>(get("glPixelStorei"))(0x0D05, 4);
    // Framebuffer 0 is the pbuffer itself, so later draws and readPixels work on it and not on an
    // off-screen target left bound.
    reinterpret_cast<Enum2>(get("glBindFramebuffer"))(0x8D40, 0);
    reinterpret_cast<Enum2>(get("glBindRenderbuffer"))(0x8D41, 0);
    reinterpret_cast<Enum2>(get("glBindBuffer"))(0x8892, 0);
    reinterpret_cast<Enum2>(get("glBindBuffer"))(0x8893, 0);
    reinterpret_cast<Uint1>(get("glUseProgram"))(0);
    const Enum1 activeTexture = reinterpret_cast<Enum1>(get("glActiveTexture"));
    const Enum2 bindTexture = reinterpret_cast<Enum2>(get("glBindTexture"));
    // Bindings belong to a texture unit, so each one is made active in turn; unit 7 is 0x84C0 + 7
    // = 0x84C7. Units from 8 up keep their textures.
    for (unsigned int unit = 0; unit < 8; ++unit) {
        activeTexture(0x84C0 + unit);
        bindTexture(0x0DE1, 0);
        bindTexture(0x8513, 0);
    }
    // The loop leaves the last unit active, while a new context starts on the first.
    activeTexture(0x84C0);
    const Uint1 disableAttribute = reinterpret_cast<Uint1>(get("glDisableVertexAttribArray"));
    for (unsigned int attribute = 0; attribute < 16; ++attribute) {
        disableAttribute(attribute);
    }
    // Attributes past the driver's count raise errors of their own: drop those as well.
    for (int drained = 0; drained < 32 && error() != 0; ++drained) {
    }
}

// Returns four bytes per pixel, rows from the bottom up as GL counts y, so a 2x3 area gives 24
// bytes. Rows are multiples of 4 bytes, and the pack alignment of 4 set by resetState therefore
// adds no padding. If nothing can be read, the result has the same size and is all zeros, which
// looks like transparent black.
std::vector<uint8_t> HeadlessGLContext::readPixels(int x, int y, int width, int height) const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    ReadPixelsFunction read = reinterpret_cast<ReadPixelsFunction>(eglGetProcAddress("glReadPixels"));
    if (read && valid()) {
        read(x, y, width, height, kGLRGBA, kGLUnsignedByte, pixels.data());
    }
    return pixels;
}

HeadlessGLContext::Pixel HeadlessGLContext::pixel(int x, int y) const {
    // The vector holds 4 bytes even when the read did not take place, so the indexes below are in
    // range.
    std::vector<uint8_t> bytes = readPixels(x, y, 1, 1);
    return Pixel{bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Loads the first driver in the list that opens and drops the handle on purpose: RTLD_NODELETE
// keeps the library mapped even after EGL closes its own handle. If none of the paths opens,
// nothing changes.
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
