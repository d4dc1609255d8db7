#pragma once

#include "Graphics/OpenGL/GraphicsGL.h"

namespace Vorlane {

// What GLES 1.1 lacks: a vertex buffer with its vertex, colour and texture-coordinate pointer
// set-ups, applied together by bind() and undone by unbind(), which restores what GL had.
// The owner creates, fills and deletes the buffer. Misuse stops the program.
class VertexArraysObject {
public:
    struct VertexAttribute {
        // What GL had for the attribute before bind().
        struct BindState {
            bool isSet;
            bool prevClientStateEnabled;
            int size;
            unsigned int type;
            int stride;
            const void* pointer;

            BindState() : isSet(false), prevClientStateEnabled(false), size(0), type(0), stride(0), pointer(nullptr) {}
            BindState(bool enabled, int size_, unsigned int type_, int stride_, const void* pointer_)
                : isSet(true), prevClientStateEnabled(enabled), size(size_), type(type_), stride(stride_),
                  pointer(pointer_) {}
        };

        bool enabled;
        GLint size;
        GLenum type;
        GLsizei stride;
        const void* pointer;  // an offset into the buffer
        BindState bindState;

        VertexAttribute() : enabled(false), size(0), type(0), stride(0), pointer(nullptr) {}
        VertexAttribute(int size_, unsigned int type_, int stride_, const void* pointer_)
            : enabled(true), size(size_), type(type_), stride(stride_), pointer(pointer_) {}
    };

    VertexArraysObject();

    void create(GLuint VBO);
    // Forgets the buffer; deleting it is the owner's job.
    void destroy();

    void bind();
    void unbind();

    // While bound; they take effect at the next bind(). Colour and texture coordinates are
    // recorded for the texture unit active in the GL state cache.
    void setVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
    void setColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
    void setTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);

    bool isBound;

private:
    GLuint mVBO;
    int mPrevBoundVBO;
    VertexAttribute mVertexAttrib;
    VertexAttribute mColorAttrib[GraphicsGL::TextureUnitCount];
    VertexAttribute mTexCoordAttrib[GraphicsGL::TextureUnitCount];
};

}  // namespace Vorlane
