#pragma once

#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureData.h"

namespace Vorlane {

// A named rectangle of a parent texture (an atlas entry). It has no GL texture of its own:
// its name is the parent's while it is linked to one.
class Subtexture : public Texture {
public:
    // The parent must be set.
    Subtexture(std::string name, SharedPtr<Texture> parent, const TextureData& data);
    ~Subtexture() override;

    static SharedPtr<Subtexture> createSubtexture(std::string name, SharedPtr<Texture> parent,
                                                  const TextureData& data);

    void initWithTextureData(const TextureData& data);

    bool isParentNull() const { return !parent_; }
    // Requires a parent.
    bool parentNotLoaded() const { return parent_->getName() == NO_TEXTURE; }
    void nullifyParent();
    bool isTextureParent(const std::string& path) const { return path == parentPath_; }
    std::string getParentPath() const { return parentPath_; }
    // Asks the texture manager for the parent again and links to it.
    void reloadParent(CallbackPtr callback);

    // Not supported: programming errors.
    void setData(buffer_type_ptr data) override;
    using Texture::setData;
    void writeToFile(std::string path) override;

private:
    SharedPtr<Texture> parent_;
    std::string parentPath_;
};

}  // namespace Vorlane
