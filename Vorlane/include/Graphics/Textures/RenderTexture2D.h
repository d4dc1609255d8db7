#pragma once

#include "Graphics/Textures/Texture.h"

namespace Vorlane {

// A texture the game draws into: a GL texture attached as the colour buffer of an OES
// framebuffer object. Not cached by the texture manager; after a context loss its owner
// makes a new one.
class RenderTexture2D : public Texture {
public:
    // Numbered unlike the colour spaces of TextureSettings; other values count as R4G4B4A4.
    enum BufferFormat : int {
        R4G4B4A4 = 0,
        R5G5B5A1 = 1,
        R5G6B5 = 2,
        R8G8B8A8 = 3
    };

    RenderTexture2D(unsigned int width, unsigned int height, BufferFormat format);
    RenderTexture2D(unsigned int width, unsigned int height, TextureSettings settings, BufferFormat format);
    ~RenderTexture2D() override;

    static SharedPtr<RenderTexture2D> createRenderTexture2D(unsigned int width, unsigned int height,
                                                            BufferFormat format);
    static SharedPtr<RenderTexture2D> createRenderTexture2D(unsigned int width, unsigned int height,
                                                            TextureSettings settings, BufferFormat format);

    void initWithSize(unsigned int width, unsigned int height, BufferFormat format);

    // Draws go into the texture until unbind(); viewport and matrices are the caller's to set.
    void bind();
    void setViewport();
    // Back to the framebuffer, viewport and matrices of bind(); leaves GL_PROJECTION current.
    void unbind();

    void invalidate() override;

    unsigned int getFramebuffer() const { return framebuffer_; }

protected:
    void _applySettings() override;

private:
    unsigned int framebuffer_ = 0;
    int previousFramebuffer_ = 0;
    int savedViewport_[4] = {0, 0, 0, 0};
    float savedModelview_[16] = {};
    float savedProjection_[16] = {};
};

}  // namespace Vorlane
