#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

// The GL entry points that the GLES 2.0 device calls. They go through this table so that a
// test can put recording wrappers in front of the real calls, or answer the driver queries
// itself to reach the paths of a weaker GPU; the program never changes it.
struct GLES2Functions {
    const GLubyte* (*GetString)(GLenum name);
    void (*GetIntegerv)(GLenum name, GLint* values);
    GLenum (*GetError)();
    void (*Enable)(GLenum cap);
    void (*Disable)(GLenum cap);
    void (*DepthFunc)(GLenum func);
    void (*DepthMask)(GLboolean flag);
    void (*BlendFuncSeparate)(GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha);
    void (*BlendEquationSeparate)(GLenum modeRGB, GLenum modeAlpha);
    void (*ColorMask)(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
    void (*CullFace)(GLenum mode);
    void (*FrontFace)(GLenum mode);
    void (*PolygonOffset)(GLfloat factor, GLfloat units);
    void (*StencilFuncSeparate)(GLenum face, GLenum func, GLint ref, GLuint mask);
    void (*StencilOpSeparate)(GLenum face, GLenum fail, GLenum zfail, GLenum zpass);
    void (*StencilFunc)(GLenum func, GLint ref, GLuint mask);
    void (*StencilOp)(GLenum fail, GLenum zfail, GLenum zpass);
    void (*StencilMask)(GLuint mask);
    void (*Viewport)(GLint x, GLint y, GLsizei width, GLsizei height);
    void (*Scissor)(GLint x, GLint y, GLsizei width, GLsizei height);
    void (*ClearColor)(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
    void (*ClearDepthf)(GLfloat depth);
    void (*ClearStencil)(GLint stencil);
    void (*Clear)(GLbitfield mask);
    void (*ActiveTexture)(GLenum texture);
    void (*BindTexture)(GLenum target, GLuint texture);
    void (*TexParameteri)(GLenum target, GLenum name, GLint value);
    void (*GenTextures)(GLsizei count, GLuint* textures);
    void (*DeleteTextures)(GLsizei count, const GLuint* textures);
    void (*TexImage2D)(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                       GLint border, GLenum format, GLenum type, const void* pixels);
    void (*GenFramebuffers)(GLsizei count, GLuint* framebuffers);
    void (*DeleteFramebuffers)(GLsizei count, const GLuint* framebuffers);
    void (*BindFramebuffer)(GLenum target, GLuint framebuffer);
    void (*GenRenderbuffers)(GLsizei count, GLuint* renderbuffers);
    void (*DeleteRenderbuffers)(GLsizei count, const GLuint* renderbuffers);
    void (*BindRenderbuffer)(GLenum target, GLuint renderbuffer);
    void (*RenderbufferStorage)(GLenum target, GLenum internalFormat, GLsizei width, GLsizei height);
    void (*FramebufferTexture2D)(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture,
                                 GLint level);
    void (*FramebufferRenderbuffer)(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                    GLuint renderbuffer);
    GLenum (*CheckFramebufferStatus)(GLenum target);
    void (*UseProgram)(GLuint program);
    void (*DisableVertexAttribArray)(GLuint index);
    void (*GetVertexAttribiv)(GLuint index, GLenum name, GLint* values);
    void (*GetVertexAttribPointerv)(GLuint index, GLenum name, void** pointer);
    void (*ReadPixels)(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
    void (*CopyTexSubImage2D)(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y,
                              GLsizei width, GLsizei height);
    void (*Finish)();
    // Vertex buffers, attributes, draws and the per-draw matrices.
    void (*GenBuffers)(GLsizei count, GLuint* buffers);
    void (*DeleteBuffers)(GLsizei count, const GLuint* buffers);
    void (*BindBuffer)(GLenum target, GLuint buffer);
    void (*BufferData)(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    void (*BufferSubData)(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
    void (*EnableVertexAttribArray)(GLuint index);
    void (*VertexAttribPointer)(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                const void* pointer);
    void (*DrawArrays)(GLenum mode, GLint first, GLsizei count);
    void (*DrawElements)(GLenum mode, GLsizei count, GLenum type, const void* indices);
    void (*UniformMatrix3fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
    void (*UniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
    void (*PixelStorei)(GLenum name, GLint value);
    void (*CompressedTexImage2D)(GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height,
                                 GLint border, GLsizei imageSize, const void* data);
    void (*TexSubImage2D)(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLsizei width, GLsizei height,
                          GLenum format, GLenum type, const void* pixels);
    void (*GenerateMipmap)(GLenum target);
    void (*GetRenderbufferParameteriv)(GLenum target, GLenum name, GLint* values);
    // Per-draw property blocks.
    void (*Uniform1fv)(GLint location, GLsizei count, const GLfloat* value);
    void (*Uniform2fv)(GLint location, GLsizei count, const GLfloat* value);
    void (*Uniform3fv)(GLint location, GLsizei count, const GLfloat* value);
    void (*Uniform4fv)(GLint location, GLsizei count, const GLfloat* value);

    // The table of the real GL functions.
    static const GLES2Functions& Real();
};

// The table in use.
GLES2Functions& gles2();
