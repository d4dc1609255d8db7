#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace Vorlane {

// The GL entry points that the state cache and the vertex arrays call. They go through this
// table so that a test can put counting wrappers in front of the real calls; the program
// never changes it.
struct GLFunctions {
    void (*Enable)(GLenum cap);
    void (*Disable)(GLenum cap);
    GLboolean (*IsEnabled)(GLenum cap);
    void (*BlendFunc)(GLenum src, GLenum dst);
    void (*ActiveTexture)(GLenum texture);
    void (*ClientActiveTexture)(GLenum texture);
    void (*BindTexture)(GLenum target, GLuint texture);
    void (*TexEnvi)(GLenum target, GLenum name, GLint value);
    void (*GetTexEnviv)(GLenum target, GLenum name, GLint* values);
    void (*EnableClientState)(GLenum array);
    void (*DisableClientState)(GLenum array);
    void (*Viewport)(GLint x, GLint y, GLsizei width, GLsizei height);
    void (*BindFramebufferOES)(GLenum target, GLuint framebuffer);
    void (*Color4f)(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
    void (*MatrixMode)(GLenum mode);
    void (*LoadIdentity)();
    void (*Orthof)(GLfloat left, GLfloat right, GLfloat bottom, GLfloat top, GLfloat zNear, GLfloat zFar);
    void (*Translatef)(GLfloat x, GLfloat y, GLfloat z);
    const GLubyte* (*GetString)(GLenum name);
    GLenum (*GetError)();
    void (*GetBooleanv)(GLenum name, GLboolean* values);
    void (*GetIntegerv)(GLenum name, GLint* values);
    void (*GetFloatv)(GLenum name, GLfloat* values);
    void (*GetPointerv)(GLenum name, void** values);
    void (*BindBuffer)(GLenum target, GLuint buffer);
    void (*VertexPointer)(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void (*ColorPointer)(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void (*TexCoordPointer)(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void (*DrawArrays)(GLenum mode, GLint first, GLsizei count);

    // The table of the real GL functions.
    static const GLFunctions& real();
};

// The table in use.
GLFunctions& gl();

}  // namespace Vorlane
