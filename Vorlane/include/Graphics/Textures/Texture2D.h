#pragma once

#include "Graphics/Textures/Texture.h"

namespace Vorlane {

// A texture made from a PNG or JPEG file read through the file manager. A missing file is
// replaced by "NO_TEX.png" from the same folder; the texture keeps its own file name.
class Texture2D : public Texture {
public:
    explicit Texture2D(const std::string& fileName);
    Texture2D(const std::string& fileName, const TextureSettings& settings);
    ~Texture2D() override;

    static SharedPtr<Texture2D> createTexture2D(const std::string& fileName);
    static SharedPtr<Texture2D> createTexture2D(const std::string& fileName, const TextureSettings& settings);

    // The callback receives a TextureLoadedCallbackParameters once the GL texture exists; it
    // is not called when the image cannot be read.
    void loadFromFile(CallbackPtr callback, FileManager::PlatformPolicy policy);
    void initFromFileName();
    void reapplySettings() { _applySettings(); }

    void reload(CallbackPtr callback, FileManager::PlatformPolicy policy) override;
    // Needs a kept buffer of the same size.
    void setData(buffer_type_ptr data) override;
    // Copies a region into the kept buffer and uploads it; a source rectangle outside the
    // data or a texture without a kept buffer is refused with an error.
    void setData(buffer_type_ptr data, int sourceX, int sourceY, int d_x, int destinationY, int width, int height,
                 int sourceRowLength) override;

    static buffer_type_ptr bufferFromImageData(unsigned char* pixels, int width, int height);

    // Compressed images are not supported; reaching this is a programming error.
    void loadPVR(void* parameters);

    // The file manager's completion of this texture's reads.
    void _fileLoaded(void* parameters);

protected:
    void _getData(CallbackPtr callback) override;
    void _applySettings() override;

private:
    void _requestFile(const std::string& path, bool createTexture, bool keepBuffer,
                      FileManager::PlatformPolicy policy);
    // Level 0 of the bound texture.
    void _upload(unsigned int format, unsigned int type, unsigned int width, unsigned int height,
                 const void* pixels);

    CallbackPtr dataCallback_;
    CallbackPtr loadedCallback_;
    FileManager::PlatformPolicy platformPolicy_;
};

}  // namespace Vorlane
