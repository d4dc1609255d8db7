/*
 * Holds the state shared by the texture classes and gives do-nothing defaults for operations that
 * a kind of texture may lack. It also has the GL helpers for sampling parameters and deletion,
 * which derived classes call once they own a GL name.
 */
#include "Graphics/Textures/Texture.h"

#include "Graphics/OpenGL/GraphicsGL.h"

#include <GLES/gl.h>

namespace Vorlane {

Texture::Texture(const std::string& fileName, TextureType type) : Texture(fileName, type, TextureSettings()) {}

Texture::Texture(const std::string& fileName, TextureType type, const TextureSettings& settings)
    : fileName_(fileName),
      settings_(settings),
      name_(NO_TEXTURE),
      width_(0),
      height_(0),
      maxU_(0.0f),
      maxV_(0.0f),
      minU_(0.0f),
      minV_(0.0f),
      contentSize_(),
      contentOffset_(),
      flags_(0),
      imageBuffer_(),
      textureType_(type) {}

// Leaves the GL texture alone, since name_ may be borrowed; classes that own theirs call
// _deleteGLTexture in their own destructors.
Texture::~Texture() {}

void Texture::setData(buffer_type_ptr) {}

void Texture::setData(buffer_type_ptr, int, int, int, int, int, int, int) {}

void Texture::writeToFile(std::string) {}

void Texture::reload(CallbackPtr, FileManager::PlatformPolicy) {}

void Texture::invalidate() { name_ = NO_TEXTURE; }

void Texture::setSettings(TextureSettings settings) {
    settings_ = settings;
    _applySettings();
}

void Texture::_getData(CallbackPtr callback) {
    if (!callback) {
        return;
    }
    // Lives on the stack, so the callback may use the parameters only until it returns.
    TextureDataCallbackParameters parameters{this, imageBuffer_};
    callback->invoke(&parameters);
}

void Texture::_applySettings() {}

void Texture::_applySamplingParameters() {
    // Sampling parameters belong to the bound texture, so this bind must come first. It is left in
    // place, and Texture2D uploads through it.
    GraphicsGL::bindTexture(name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(settings_.getMinFilter()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(settings_.getMagFilter()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(settings_.getWrapU()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(settings_.getWrapV()));
}

void Texture::_deleteGLTexture() {
    if (name_ == NO_TEXTURE) {
        return;
    }
    glDeleteTextures(1, &name_);
    // GL unbinds a deleted texture from every unit; a name GL hands out again must not be
    // taken for one that is still bound.
    for (GraphicsGL::State::Texture& unit : GraphicsGL::getState().textures) {
        if (unit.boundTexture == name_) {
            unit.boundTexture = 0;
        }
    }
    // Reset last, because the loop compares against the old name. A repeated call then returns
    // early.
    name_ = NO_TEXTURE;
}

}  // namespace Vorlane
