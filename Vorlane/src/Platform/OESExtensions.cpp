/*
 * Looks up seven OpenGL ES extension functions through EGL at run time and defines functions with
 * the same names that forward to them. fetchOESEntryPoints() fills the global pointers. While a
 * pointer is null, its wrapper does nothing or returns a null pointer, GL_FALSE or 0, so a void
 * wrapper gives no sign that its call was dropped.
 */
#include "Platform/OESExtensions.h"

#include <EGL/egl.h>

PFNGLMAPBUFFEROESPROC pfnMapBuffer = nullptr;
PFNGLUNMAPBUFFEROESPROC pfnUnMapBuffer = nullptr;
PFNGLBINDFRAMEBUFFEROESPROC pfnBindFrameBuffer = nullptr;
PFNGLDELETEFRAMEBUFFERSOESPROC pfnDeleteFrameBuffer = nullptr;
PFNGLGENFRAMEBUFFERSOESPROC pfnGenFrameBuffer = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSOESPROC pfnCheckFrameBuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DOESPROC pfnFrameBufferTexture2D = nullptr;

namespace {

// The cast takes its type from the pointer passed in, so a name paired with the wrong pointer
// still compiles.
template <typename Function>
void fetch(Function& pointer, const char* name) {
    pointer = reinterpret_cast<Function>(eglGetProcAddress(name));
}

}  // namespace

void fetchOESEntryPoints() {
    fetch(pfnMapBuffer, "glMapBufferOES");
    fetch(pfnUnMapBuffer, "glUnmapBufferOES");
    fetch(pfnBindFrameBuffer, "glBindFramebufferOES");
    fetch(pfnDeleteFrameBuffer, "glDeleteFramebuffersOES");
    fetch(pfnGenFrameBuffer, "glGenFramebuffersOES");
    fetch(pfnCheckFrameBuffer, "glCheckFramebufferStatusOES");
    fetch(pfnFrameBufferTexture2D, "glFramebufferTexture2DOES");
}

void* glMapBufferOES(GLenum target, GLenum access) { return pfnMapBuffer ? pfnMapBuffer(target, access) : nullptr; }

GLboolean glUnmapBufferOES(GLenum target) { return pfnUnMapBuffer ? pfnUnMapBuffer(target) : GL_FALSE; }

void glBindFramebufferOES(GLenum target, GLuint framebuffer) {
    if (pfnBindFrameBuffer) {
        pfnBindFrameBuffer(target, framebuffer);
    }
}

void glDeleteFramebuffersOES(GLsizei count, const GLuint* framebuffers) {
    if (pfnDeleteFrameBuffer) {
        pfnDeleteFrameBuffer(count, framebuffers);
    }
}

void glGenFramebuffersOES(GLsizei count, GLuint* framebuffers) {
    if (pfnGenFrameBuffer) {
        pfnGenFrameBuffer(count, framebuffers);
    }
}

// 0 is none of the completeness statuses, so without the entry point a comparison with the
// complete status comes out false.
GLenum glCheckFramebufferStatusOES(GLenum target) { return pfnCheckFrameBuffer ? pfnCheckFrameBuffer(target) : 0; }

void glFramebufferTexture2DOES(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level) {
    if (pfnFrameBufferTexture2D) {
        pfnFrameBufferTexture2D(target, attachment, textureTarget, texture, level);
    }
}
