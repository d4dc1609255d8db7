#include "Graphics/OpenGL/GraphicsGL.h"

#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <string>
#include <vector>

namespace Vorlane {

GraphicsGL::State::Blending::Blending() : enabled(false), srcFactor(GL_ZERO), dstFactor(GL_ZERO) {
    gl().Disable(GL_BLEND);
    gl().BlendFunc(GL_ZERO, GL_ZERO);
}

GraphicsGL::State::Texture::Texture()
    : enabled(false), texCoordArrayEnabled(false), boundTexture(0), envMode(Multiply) {
    gl().Disable(GL_TEXTURE_2D);
    gl().DisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl().BindTexture(GL_TEXTURE_2D, 0);
    gl().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

GraphicsGL::State::State()
    : vertexArrayEnabled(false), colorArrayEnabled{false, false}, activeTexture(0), boundFramebuffer(0) {
    gl().DisableClientState(GL_VERTEX_ARRAY);
    gl().DisableClientState(GL_NORMAL_ARRAY);
    gl().DisableClientState(GL_COLOR_ARRAY);
    gl().ActiveTexture(GL_TEXTURE0);
    gl().ClientActiveTexture(GL_TEXTURE0);
    gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (int& value : viewport) {
        value = 0;
    }
    // Both records again, with unit 0 active in GL: the pair above ran on whatever unit was.
    for (int unit = 0; unit < TextureUnitCount; ++unit) {
        colorArrayEnabled[unit] = false;
        textures[unit] = Texture();
    }
}

GraphicsGL::State& GraphicsGL::getState() {
    static State state;
    return state;
}

void GraphicsGL::setBlending(bool enabled) {
    State& state = getState();
    if (state.blending.enabled == enabled) {
        return;
    }
    state.blending.enabled = enabled;
    if (enabled) {
        gl().Enable(GL_BLEND);
    } else {
        gl().Disable(GL_BLEND);
    }
}

void GraphicsGL::setAlphaBlending(bool enabled, unsigned int src, unsigned int dst) {
    setBlending(enabled);
    State::Blending& blending = getState().blending;
    if (!enabled || (blending.srcFactor == src && blending.dstFactor == dst)) {
        return;
    }
    blending.srcFactor = src;
    blending.dstFactor = dst;
    gl().BlendFunc(src, dst);
}

void GraphicsGL::getAlphaBlending(bool& enabled, unsigned int& src, unsigned int& dst) {
    const State::Blending& blending = getState().blending;
    enabled = blending.enabled;
    src = blending.srcFactor;
    dst = blending.dstFactor;
}

void GraphicsGL::setActiveTexture(int unit) {
    State& state = getState();
    if (state.activeTexture == unit) {
        return;
    }
    gl().ActiveTexture(GL_TEXTURE0 + unit);
    gl().ClientActiveTexture(GL_TEXTURE0 + unit);
    state.activeTexture = unit;
}

int GraphicsGL::getActiveTexture() { return getState().activeTexture; }

void GraphicsGL::setTextureEnabled(bool enabled) {
    State& state = getState();
    State::Texture& texture = state.textures[state.activeTexture];
    if (texture.enabled == enabled) {
        return;
    }
    texture.enabled = enabled;
    if (enabled) {
        gl().Enable(GL_TEXTURE_2D);
    } else {
        gl().Disable(GL_TEXTURE_2D);
    }
}

void GraphicsGL::bindTexture(unsigned int name) {
    State& state = getState();
    State::Texture& texture = state.textures[state.activeTexture];
    if (texture.boundTexture == name) {
        return;
    }
    texture.boundTexture = name;
    gl().BindTexture(GL_TEXTURE_2D, name);
}

void GraphicsGL::invalidateTextures() {
    State& state = getState();
    for (State::Texture& texture : state.textures) {
        texture.boundTexture = 0;
    }
    state.activeTexture = 0;
}

void GraphicsGL::setTextureEnvironmentMode(VertexColorBlendMode mode) {
    State& state = getState();
    State::Texture& texture = state.textures[state.activeTexture];
    if (texture.envMode == mode) {
        return;
    }
    texture.envMode = mode;
    if (mode != Additive) {
        gl().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    static const GLenum kAdditive[][2] = {
        {GL_TEXTURE_ENV_MODE, GL_COMBINE},   {GL_COMBINE_RGB, GL_ADD},
        {GL_SRC0_RGB, GL_PRIMARY_COLOR},     {GL_SRC1_RGB, GL_TEXTURE},
        {GL_OPERAND0_RGB, GL_SRC_COLOR},     {GL_OPERAND1_RGB, GL_SRC_COLOR},
        {GL_COMBINE_ALPHA, GL_MODULATE},     {GL_SRC0_ALPHA, GL_PRIMARY_COLOR},
        {GL_SRC1_ALPHA, GL_TEXTURE},         {GL_OPERAND0_ALPHA, GL_SRC_ALPHA},
        {GL_OPERAND1_ALPHA, GL_SRC_ALPHA},
    };
    for (const GLenum* setting : kAdditive) {
        gl().TexEnvi(GL_TEXTURE_ENV, setting[0], static_cast<GLint>(setting[1]));
    }
}

namespace {

void setClientState(bool& recorded, bool enabled, GLenum array) {
    if (recorded == enabled) {
        return;
    }
    recorded = enabled;
    if (enabled) {
        gl().EnableClientState(array);
    } else {
        gl().DisableClientState(array);
    }
}

}  // namespace

void GraphicsGL::enableVertexClientState() { setClientState(getState().vertexArrayEnabled, true, GL_VERTEX_ARRAY); }

void GraphicsGL::disableVertexClientState() {
    setClientState(getState().vertexArrayEnabled, false, GL_VERTEX_ARRAY);
}

bool GraphicsGL::isVertexClientStateEnabled() { return getState().vertexArrayEnabled; }

void GraphicsGL::enableColorClientState() {
    State& state = getState();
    setClientState(state.colorArrayEnabled[state.activeTexture], true, GL_COLOR_ARRAY);
}

void GraphicsGL::disableColorClientState() {
    State& state = getState();
    setClientState(state.colorArrayEnabled[state.activeTexture], false, GL_COLOR_ARRAY);
}

bool GraphicsGL::isColorClientStateEnabled() {
    State& state = getState();
    return state.colorArrayEnabled[state.activeTexture];
}

void GraphicsGL::enableTextureClientState() {
    State& state = getState();
    setClientState(state.textures[state.activeTexture].texCoordArrayEnabled, true, GL_TEXTURE_COORD_ARRAY);
}

void GraphicsGL::disableTextureClientState() {
    State& state = getState();
    setClientState(state.textures[state.activeTexture].texCoordArrayEnabled, false, GL_TEXTURE_COORD_ARRAY);
}

bool GraphicsGL::isTextureClientStateEnabled() {
    State& state = getState();
    return state.textures[state.activeTexture].texCoordArrayEnabled;
}

void GraphicsGL::setViewport(int x, int y, int w, int h) {
    int* viewport = getState().viewport;
    if (viewport[0] == x && viewport[1] == y && viewport[2] == w && viewport[3] == h) {
        return;
    }
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = w;
    viewport[3] = h;
    gl().Viewport(x, y, w, h);
}

void GraphicsGL::getViewport(int& x, int& y, int& w, int& h) {
    const int* viewport = getState().viewport;
    x = viewport[0];
    y = viewport[1];
    w = viewport[2];
    h = viewport[3];
}

void GraphicsGL::bindFramebuffer(int fbo) {
    State& state = getState();
    if (state.boundFramebuffer == fbo) {
        return;
    }
    state.boundFramebuffer = fbo;
    gl().BindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(fbo));
}

int GraphicsGL::getBoundFramebuffer() { return getState().boundFramebuffer; }

void GraphicsGL::setMatrixMode(unsigned int mode) { gl().MatrixMode(mode); }

void GraphicsGL::loadIdentityMatrix() { gl().LoadIdentity(); }

void GraphicsGL::setMatrixModeAndLoadIdentity(unsigned int mode) {
    gl().MatrixMode(mode);
    gl().LoadIdentity();
}

void GraphicsGL::createOrthoProjection(float left, float right, float bottom, float top, float near, float far) {
    gl().Orthof(left, right, bottom, top, near, far);
}

void GraphicsGL::translate(float x, float y, float z) { gl().Translatef(x, y, z); }

namespace {

GraphicsGL::Extensions probeExtensions() {
    GraphicsGL::Extensions extensions = {false, false};
    const GLubyte* list = gl().GetString(GL_EXTENSIONS);
    std::string text = list ? reinterpret_cast<const char*>(list) : "";
    for (const std::string& token : StringHelper::split(text, ' ')) {
        Logger::printf("Vorlane", Logger::DEBUG, "%s\n", token.c_str());
        if (token == "GL_OES_mapbuffer") {
            extensions.hasMapBuffer = true;
            Logger::printf("Vorlane", Logger::DEBUG, "got mapped buffers.\n");
        }
        if (token == "GL_OES_framebuffer_object") {
            extensions.hasFramebufferObject = true;
            Logger::printf("Vorlane", Logger::DEBUG, "got RTT support.\n");
        }
    }
    return extensions;
}

const char* errorName(GLenum code) {
    switch (code) {
        case GL_INVALID_ENUM: return "Invalid enum";
        case GL_INVALID_VALUE: return "Invalid value";
        case GL_INVALID_OPERATION: return "Invalid operation";
        case GL_STACK_OVERFLOW: return "Stack overflow";
        case GL_STACK_UNDERFLOW: return "Stack underflow";
        case GL_OUT_OF_MEMORY: return "Out of memory";
        default: return "Unknown";
    }
}

}  // namespace

const GraphicsGL::Extensions& GraphicsGL::getExtensions() {
    static const Extensions extensions = probeExtensions();
    return extensions;
}

unsigned int GraphicsGL::checkForError() {
    GLenum code = gl().GetError();
    if (code == GL_NO_ERROR) {
        return 0;
    }
    const std::string rule(90, '#');
    Logger::printf("Vorlane", Logger::DEBUG, "%s", rule.c_str());
    Logger::printf("Vorlane", Logger::DEBUG, "OpenGL error: %s [%x]", errorName(code), code);
    Logger::printf("Vorlane", Logger::DEBUG, "%s", rule.c_str());
    return code;
}

}  // namespace Vorlane
