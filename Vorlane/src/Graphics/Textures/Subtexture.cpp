/*
 * Presents a rectangle of a parent texture as a texture of its own, with its own size and UV range
 * but the parent's GL name. nullifyParent lets go of the parent, and reloadParent fetches it again
 * by the stored path.
 */
#include "Graphics/Textures/Subtexture.h"

#include "Graphics/Textures/TextureManager.h"
#include "Utilities/Assert.h"

namespace Vorlane {

Subtexture::Subtexture(std::string name, SharedPtr<Texture> parent, const TextureData& data)
    : Texture(name, TextureTypeSubtexture), parent_(parent), parentPath_() {
    VORLANE_ASSERT(parent_);
    // Kept separately because reloadParent needs the path after nullifyParent has dropped the
    // parent.
    parentPath_ = parent_->getFileName();
    initWithTextureData(data);
    name_ = parent_->getName();
}

// Deletes no GL texture: name_ is only a copy of the parent's, and other subtextures may draw with
// it.
Subtexture::~Subtexture() {}

SharedPtr<Subtexture> Subtexture::createSubtexture(std::string name, SharedPtr<Texture> parent,
                                                   const TextureData& data) {
    return SharedPtr<Subtexture>(new Subtexture(name, parent, data));
}

void Subtexture::initWithTextureData(const TextureData& data) {
    contentSize_ = Vector2(static_cast<float>(data.width), static_cast<float>(data.height));
    width_ = data.width;
    height_ = data.height;
    maxU_ = data.maxU;
    maxV_ = data.maxV;
    minU_ = data.minU;
    minV_ = data.minV;
    contentOffset_ = data.offset;
    flags_ = data.flags;
}

void Subtexture::nullifyParent() {
    parent_.reset();
    name_ = NO_TEXTURE;
}

// Size and UVs survive nullifyParent, so only the parent and its name are renewed.
void Subtexture::reloadParent(CallbackPtr callback) {
    parent_ = TextureManager::getManager()->getTexture(parentPath_, callback, FileManager::PP_TAGGED, false);
    name_ = parent_->getName();
}

void Subtexture::setData(buffer_type_ptr) { VORLANE_ASSERT(!"Subtexture::setData is not supported"); }

void Subtexture::writeToFile(std::string) { VORLANE_ASSERT(!"Subtexture::writeToFile is not supported"); }

}  // namespace Vorlane
