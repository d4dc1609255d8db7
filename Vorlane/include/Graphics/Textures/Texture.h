#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/TextureSettings.h"
#include "IO/FileManager.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"
#include "Utilities/CreateMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorlane {

enum TextureType : int32_t {
    TextureTypeTexture2D = 0,
    TextureTypeSubtexture = 1,
    TextureTypeRenderTexture2D = 2
};

// An image resource for 2D drawing: a GL texture name, the rectangle of texture coordinates
// that holds the picture and the picture's size in pixels. Only its three kinds are made.
class Texture : public Utilities::noncopyable {
public:
    typedef SharedPtr<std::vector<Color> > buffer_type_ptr;

    static constexpr unsigned int NO_TEXTURE = 0xFFFFFFFFu;

    enum Flags : unsigned int {
        // The picture is stored turned by a quarter turn.
        FlagRotated = 1,
        // The content offset applies (atlas entries).
        FlagContentOffset = 2
    };

    struct TextureLoadedCallbackParameters {
        std::string path;
    };

    struct TextureDataCallbackParameters {
        Texture* texture;
        buffer_type_ptr data;
    };

    Texture(const std::string& fileName, TextureType type);
    Texture(const std::string& fileName, TextureType type, const TextureSettings& settings);
    virtual ~Texture();

    virtual void setData(buffer_type_ptr data);
    virtual void setData(buffer_type_ptr data, int sourceX, int sourceY, int d_x, int destinationY, int width,
                         int height, int sourceRowLength);
    virtual void writeToFile(std::string path);
    virtual void reload(CallbackPtr callback, FileManager::PlatformPolicy policy);
    // After a context loss: the GL texture is gone with the context, so nothing is deleted.
    virtual void invalidate();

    unsigned int getName() const { return name_; }
    std::string getFileName() const { return fileName_; }
    Vector2 getTextureSize() const { return Vector2(static_cast<float>(width_), static_cast<float>(height_)); }
    Vector2 getContentSize() const { return contentSize_; }
    Vector2 getContentOffset() const { return contentOffset_; }
    Rect getTextureRect() const { return Rect(minU_, minV_, maxU_ - minU_, maxV_ - minV_); }
    unsigned int getTextureFlags() const { return flags_; }
    // Changes through the reference take effect at the next apply or load.
    TextureSettings& getSettings() { return settings_; }
    void setSettings(TextureSettings settings);
    TextureType getTextureType() const { return textureType_; }
    bool isValid() const { return name_ != NO_TEXTURE; }
    // The callback receives a TextureDataCallbackParameters.
    void getData(CallbackPtr callback) { _getData(callback); }

protected:
    virtual void _getData(CallbackPtr callback);
    virtual void _applySettings();

    // Binds the GL texture and sets its filtering and wrapping from the settings.
    void _applySamplingParameters();
    // Deletes the GL texture and keeps the state cache's record of bindings truthful.
    void _deleteGLTexture();

    std::string fileName_;
    TextureSettings settings_;
    unsigned int name_;
    unsigned int width_;
    unsigned int height_;
    float maxU_;
    float maxV_;
    float minU_;
    float minV_;
    Vector2 contentSize_;
    Vector2 contentOffset_;
    unsigned int flags_;
    buffer_type_ptr imageBuffer_;
    TextureType textureType_;
};

typedef SharedPtr<Texture> TexturePtr;

}  // namespace Vorlane
