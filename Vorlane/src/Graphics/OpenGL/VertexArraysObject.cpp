/*
 * Emulates a vertex array object on top of OpenGL client state: it remembers one position array
 * plus a colour and a texture coordinate array per texture unit, all set up against one vertex
 * buffer. bind saves the current GL state into the bindState of these records and then applies the
 * recorded arrays; unbind puts the saved state back. The pointer setters are called between the
 * two and fill the records that the next bind applies. The buffer is named by the caller and is
 * neither generated nor deleted here.
 */
#include "Graphics/OpenGL/VertexArraysObject.h"
#include "GLQueries.h"

#include "Utilities/Assert.h"

// The checks compare GL's signed answers with unsigned names and enums; they are spelled as
// the failure messages read.
#pragma GCC diagnostic ignored "-Wsign-compare"

namespace Vorlane {

typedef VertexArraysObject::VertexAttribute::BindState BindState;

VertexArraysObject::VertexArraysObject() : isBound(false), mVBO(0), mPrevBoundVBO(0) {}

// Takes an existing buffer name, which must not be 0, and resets the records of each unit, so that
// an object reused with another buffer keeps no pointers recorded for the old one.
void VertexArraysObject::create(GLuint VBO) {
    VORLANE_ASSERT(VBO != 0);
    isBound = false;
    mVBO = VBO;
    mPrevBoundVBO = 0;
    mVertexAttrib = VertexAttribute();
    for (int unit = 0; unit < GraphicsGL::TextureUnitCount; ++unit) {
        mColorAttrib[unit] = VertexAttribute();
        mTexCoordAttrib[unit] = VertexAttribute();
    }
}

// Only forgets the name; the GL buffer stays with whoever generated it. A later bind fails its
// assert until create has been called again.
void VertexArraysObject::destroy() { mVBO = 0; }

// Has to be paired with unbind: a second bind in a row would overwrite the saved state with this
// object's own arrays, and the caller's state could no longer be restored.
void VertexArraysObject::bind() {
    VORLANE_ASSERT(!isBound);
    VORLANE_ASSERT(mVBO != 0);
    mPrevBoundVBO = getGLInt(GL_ARRAY_BUFFER_BINDING);
    // The buffer is bound before the pointer calls below, because GL ties an array to the buffer
    // bound at the time of the call and reads the pointer as an offset into it.
    gl().BindBuffer(GL_ARRAY_BUFFER, mVBO);
    VORLANE_ASSERT(getGLInt(0x8894) == mVBO);

    // The old state is read before anything is changed, and also when this object does not use the
    // array, since the else branch changes it too.
    mVertexAttrib.bindState =
        BindState(GraphicsGL::isVertexClientStateEnabled(), getGLInt(GL_VERTEX_ARRAY_SIZE),
                  getGLInt(GL_VERTEX_ARRAY_TYPE), getGLInt(GL_VERTEX_ARRAY_STRIDE), getGLPtr(GL_VERTEX_ARRAY_POINTER));
    if (mVertexAttrib.enabled) {
        GraphicsGL::enableVertexClientState();
        gl().VertexPointer(mVertexAttrib.size, mVertexAttrib.type, mVertexAttrib.stride, mVertexAttrib.pointer);
    } else {
        GraphicsGL::disableVertexClientState();
    }

    for (int unit = 0; unit < GraphicsGL::TextureUnitCount; ++unit) {
        GraphicsGL::setActiveTexture(unit);

        VertexAttribute& color = mColorAttrib[unit];
        color.bindState = BindState(GraphicsGL::isColorClientStateEnabled(), getGLInt(GL_COLOR_ARRAY_SIZE),
                                    getGLInt(GL_COLOR_ARRAY_TYPE), getGLInt(GL_COLOR_ARRAY_STRIDE),
                                    getGLPtr(GL_COLOR_ARRAY_POINTER));
        if (color.enabled) {
            GraphicsGL::enableColorClientState();
            gl().ColorPointer(color.size, color.type, color.stride, color.pointer);
        } else {
            GraphicsGL::disableColorClientState();
        }

        VertexAttribute& texCoord = mTexCoordAttrib[unit];
        texCoord.bindState =
            BindState(GraphicsGL::isTextureClientStateEnabled(), getGLInt(GL_TEXTURE_COORD_ARRAY_SIZE),
                      getGLInt(GL_TEXTURE_COORD_ARRAY_TYPE), getGLInt(GL_TEXTURE_COORD_ARRAY_STRIDE),
                      getGLPtr(GL_TEXTURE_COORD_ARRAY_POINTER));
        if (texCoord.enabled) {
            GraphicsGL::enableTextureClientState();
            gl().TexCoordPointer(texCoord.size, texCoord.type, texCoord.stride, texCoord.pointer);
        } else {
            GraphicsGL::disableTextureClientState();
        }
    }
    // Unit 0 is left active, whichever unit was active on entry; unbind ends the same way.
    GraphicsGL::setActiveTexture(0);
    isBound = true;
}

void VertexArraysObject::unbind() {
    VORLANE_ASSERT(isBound);

    // Only a record whose bindState is marked as set is put back, and the saved state is cleared
    // once it has been used.
    if (mVertexAttrib.bindState.isSet) {
        const BindState& previous = mVertexAttrib.bindState;
        if (previous.prevClientStateEnabled) {
            GraphicsGL::enableVertexClientState();
        } else {
            GraphicsGL::disableVertexClientState();
        }
        // The position pointer goes back even if the array was disabled before. Colours and
        // texture coordinates get their pointers back only if they were enabled.
        gl().VertexPointer(previous.size, previous.type, previous.stride, previous.pointer);
        VORLANE_ASSERT(getGLBool(0x8074) == (GLboolean)mVertexAttrib.bindState.prevClientStateEnabled);
        VORLANE_ASSERT(getGLInt(0x807A) == mVertexAttrib.bindState.size);
        VORLANE_ASSERT(getGLInt(0x807B) == mVertexAttrib.bindState.type);
        VORLANE_ASSERT(getGLInt(0x807C) == mVertexAttrib.bindState.stride);
        VORLANE_ASSERT(getGLPtr(0x808E) == mVertexAttrib.bindState.pointer);
        mVertexAttrib.bindState = BindState();
    }

    for (int i = 0; i < GraphicsGL::TextureUnitCount; ++i) {
        GraphicsGL::setActiveTexture(i);

        if (mColorAttrib[i].bindState.isSet) {
            const BindState& previous = mColorAttrib[i].bindState;
            if (previous.prevClientStateEnabled) {
                GraphicsGL::enableColorClientState();
                gl().ColorPointer(previous.size, previous.type, previous.stride, previous.pointer);
                VORLANE_ASSERT(getGLBool(0x8076) == (GLboolean)mColorAttrib[i].bindState.prevClientStateEnabled);
                VORLANE_ASSERT(getGLInt(0x8081) == mColorAttrib[i].bindState.size);
                VORLANE_ASSERT(getGLInt(0x8082) == mColorAttrib[i].bindState.type);
                VORLANE_ASSERT(getGLInt(0x8083) == mColorAttrib[i].bindState.stride);
                VORLANE_ASSERT(getGLPtr(0x8090) == mColorAttrib[i].bindState.pointer);
            } else {
                GraphicsGL::disableColorClientState();
            }
            mColorAttrib[i].bindState = BindState();
        }

        if (mTexCoordAttrib[i].bindState.isSet) {
            const BindState& previous = mTexCoordAttrib[i].bindState;
            if (previous.prevClientStateEnabled) {
                GraphicsGL::enableTextureClientState();
                gl().TexCoordPointer(previous.size, previous.type, previous.stride, previous.pointer);
                VORLANE_ASSERT(getGLBool(0x8078) == (GLboolean)mTexCoordAttrib[i].bindState.prevClientStateEnabled);
                VORLANE_ASSERT(getGLInt(0x8088) == mTexCoordAttrib[i].bindState.size);
                VORLANE_ASSERT(getGLInt(0x8089) == mTexCoordAttrib[i].bindState.type);
                VORLANE_ASSERT(getGLInt(0x808A) == mTexCoordAttrib[i].bindState.stride);
                VORLANE_ASSERT(getGLPtr(0x8092) == mTexCoordAttrib[i].bindState.pointer);
            } else {
                GraphicsGL::disableTextureClientState();
            }
            mTexCoordAttrib[i].bindState = BindState();
        }
    }

    GraphicsGL::setActiveTexture(0);
    gl().BindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(mPrevBoundVBO));
    VORLANE_ASSERT(getGLInt(0x8894) == mPrevBoundVBO);
    isBound = false;
}

// Makes no GL call: the values are recorded for the next bind, so drawing before then needs the
// pointer set in GL as well.
void VertexArraysObject::setVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    VORLANE_ASSERT(isBound);
    mVertexAttrib = VertexAttribute(size, type, stride, pointer);
}

void VertexArraysObject::setColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    VORLANE_ASSERT(isBound);
    // The record belongs to the unit that is active during the call, so the caller selects the
    // unit first.
    mColorAttrib[GraphicsGL::getActiveTexture()] = VertexAttribute(size, type, stride, pointer);
}

void VertexArraysObject::setTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    VORLANE_ASSERT(isBound);
    mTexCoordAttrib[GraphicsGL::getActiveTexture()] = VertexAttribute(size, type, stride, pointer);
}

}  // namespace Vorlane
