/*
 * Wraps a texture in a framebuffer object so that drawing can go into the texture and be sampled
 * later. Both constructors do their GL work through initWithSize, so they need a current GL
 * context. To draw, call bind, then setViewport, and finish with unbind: bind keeps the previous
 * framebuffer, viewport and matrices in members, and unbind restores them from there.
 */
#include "Graphics/Textures/RenderTexture2D.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Math/MathHelpers.h"
#include "Utilities/Logger.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace Vorlane {

namespace {

const char* const kRenderTextureName = "Render_To_Texture2D";

// OpenGL ES 1.x wants the internal format equal to the pixel format, so format serves for both
// arguments of glTexImage2D.
struct GLPixelFormat {
    GLenum format;
    GLenum type;
};

GLPixelFormat pixelFormatOf(RenderTexture2D::BufferFormat format) {
    switch (format) {
        case RenderTexture2D::R5G5B5A1: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        case RenderTexture2D::R5G6B5: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case RenderTexture2D::R8G8B8A8: return {GL_RGBA, GL_UNSIGNED_BYTE};
        default: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    }
}

}  // namespace

RenderTexture2D::RenderTexture2D(unsigned int width, unsigned int height, BufferFormat format)
    : Texture(kRenderTextureName, TextureTypeRenderTexture2D) {
    initWithSize(width, height, format);
}

RenderTexture2D::RenderTexture2D(unsigned int width, unsigned int height, TextureSettings settings,
                                 BufferFormat format)
    : Texture(kRenderTextureName, TextureTypeRenderTexture2D, settings) {
    initWithSize(width, height, format);
    // Comes last because initWithSize sets linear filtering itself. The shorter constructor skips
    // this step and keeps that filtering.
    _applySettings();
}

RenderTexture2D::~RenderTexture2D() {
    Logger::printf("Vorlane", Logger::DEBUG, "RenderTexture2D::~RenderTexture2D() - frame buffer [%d] texture [%d] \n",
                   framebuffer_, name_);
    if (framebuffer_ != 0) {
        glDeleteFramebuffersOES(1, &framebuffer_);
        // GL falls back to the window's framebuffer when the bound one is deleted.
        if (GraphicsGL::getState().boundFramebuffer == static_cast<int>(framebuffer_)) {
            GraphicsGL::getState().boundFramebuffer = 0;
        }
    }
    _deleteGLTexture();
}

SharedPtr<RenderTexture2D> RenderTexture2D::createRenderTexture2D(unsigned int width, unsigned int height,
                                                                  BufferFormat format) {
    return SharedPtr<RenderTexture2D>(new RenderTexture2D(width, height, format));
}

SharedPtr<RenderTexture2D> RenderTexture2D::createRenderTexture2D(unsigned int width, unsigned int height,
                                                                  TextureSettings settings, BufferFormat format) {
    return SharedPtr<RenderTexture2D>(new RenderTexture2D(width, height, settings, format));
}

void RenderTexture2D::initWithSize(unsigned int width, unsigned int height, BufferFormat format) {
    width_ = nextPOT(width);
    height_ = nextPOT(height);
    contentSize_ = Vector2(static_cast<float>(width), static_cast<float>(height));
    contentOffset_ = Vector2();
    minU_ = 0.0f;
    minV_ = 0.0f;
    // The picture fills only part of the rounded-up texture. A width of 100 in a texture 128 wide
    // gives maxU_ 0.78125; a zero size gives 0 instead of a division by zero.
    maxU_ = width_ ? static_cast<float>(width) / static_cast<float>(width_) : 0.0f;
    maxV_ = height_ ? static_cast<float>(height) / static_cast<float>(height_) : 0.0f;

    // Remembered so that creating a render texture in the middle of a frame leaves the caller's
    // framebuffer bound at the end.
    const int previous = GraphicsGL::getBoundFramebuffer();
    glGenFramebuffersOES(1, &framebuffer_);
    GraphicsGL::bindFramebuffer(static_cast<int>(framebuffer_));
    glGenTextures(1, &name_);
    // The texture calls below act on this binding. GL's default minifying filter expects mipmaps,
    // and only level 0 gets storage here, so a filter must be set.
    GraphicsGL::bindTexture(name_);
    Logger::printf("Vorlane", Logger::DEBUG, "RenderTexture2D::initWithSize() - tex: %d framebuffer: %d", name_,
                   framebuffer_);
    // Linear whatever the settings say: the settings are applied afterwards.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // Drivers may refuse to render to some formats. A refused R5G6B5 texture, for example, gets
    // its storage again as R8G8B8A8 and is attached and checked once more; a refusal of R8G8B8A8
    // ends the loop, so there are at most two rounds.
    BufferFormat attempt = format;
    while (true) {
        GLPixelFormat pixelFormat = pixelFormatOf(attempt);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(pixelFormat.format), static_cast<GLsizei>(width_),
                     static_cast<GLsizei>(height_), 0, pixelFormat.format, pixelFormat.type, nullptr);
        glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, name_, 0);
        GLenum status = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
        if (status == GL_FRAMEBUFFER_COMPLETE_OES) {
            break;
        }
        Logger::printf("Vorlane", Logger::ERROR, "failed to make complete framebuffer object %x", status);
        if (attempt == R8G8B8A8) {
            break;
        }
        attempt = R8G8B8A8;
    }

    // New texture storage has undefined contents, so it is cleared to transparent black while this
    // framebuffer is still bound. The clear colour stays set in GL afterwards.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GraphicsGL::bindFramebuffer(previous);
}

// There is one set of saved values per object, so each bind needs its unbind before the next bind;
// a second bind would overwrite what the first one saved.
void RenderTexture2D::bind() {
    previousFramebuffer_ = GraphicsGL::getBoundFramebuffer();
    GraphicsGL::getViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    gl().GetFloatv(GL_MODELVIEW_MATRIX, savedModelview_);
    gl().GetFloatv(GL_PROJECTION_MATRIX, savedProjection_);
    Logger::printf("Vorlane", Logger::DEBUG, "RenderTexture2D::bind() - prev buffer [%d] viewport[%d %d %d %d]\n",
                   previousFramebuffer_, savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    Logger::printf("Vorlane", Logger::DEBUG, "RenderTexture2D::bind() - this buffer [%d]\n", framebuffer_);
    GraphicsGL::bindFramebuffer(static_cast<int>(framebuffer_));
    Logger::printf("Vorlane", Logger::DEBUG, "RenderTexture2D::bind() - check for error\n");
    GraphicsGL::checkForError();
}

// Covers the requested size, not the rounded-up texture, so drawing lands in the area that maxU_
// and maxV_ describe. Call it after bind, which has by then saved the old viewport.
void RenderTexture2D::setViewport() {
    GraphicsGL::setViewport(0, 0, static_cast<int>(contentSize_.x), static_cast<int>(contentSize_.y));
}

void RenderTexture2D::unbind() {
    Logger::printf("Vorlane", Logger::DEBUG, "RenderTexture2D::unbind() - prev buffer [%d]\n", previousFramebuffer_);
    GraphicsGL::bindFramebuffer(previousFramebuffer_);
    GraphicsGL::setViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    // glLoadMatrixf replaces the matrix of the current mode, so each load has to follow its own
    // mode switch.
    glLoadMatrixf(savedModelview_);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    glLoadMatrixf(savedProjection_);
}

// Forgets the GL names without deleting them, as is needed once their context is gone. The
// destructor then finds nothing to delete and cannot hit newer objects that were given the same
// numbers.
void RenderTexture2D::invalidate() {
    framebuffer_ = 0;
    previousFramebuffer_ = 0;
    name_ = NO_TEXTURE;
}

void RenderTexture2D::_applySettings() {
    Logger::printf("KDR", Logger::DEBUG, "_applySettings...\n");
    if (name_ == NO_TEXTURE) {
        return;
    }
    _applySamplingParameters();
    settings_.debugLog();
    Logger::printf("KDR", Logger::DEBUG, "\n");
}

}  // namespace Vorlane
