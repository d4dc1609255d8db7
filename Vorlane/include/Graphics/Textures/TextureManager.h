#pragma once

#include "Graphics/Textures/Subtexture.h"
#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureData.h"
#include "Graphics/Textures/TextureSettings.h"
#include "IO/FileManager.h"
#include "Utilities/Callback.h"
#include "Utilities/CreateMap.h"

#include <map>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace Vorlane {

// The owner of the engine's image textures and atlas entries: one texture per path, cached
// under its key, with per-texture settings from the settings table, memory sweeps when
// screens go and a one-texture-per-call restore after the GL context was lost.
class TextureManager : public Utilities::noncopyable {
public:
    // One listed picture of an atlas whose subtexture is not created yet.
    struct SubTexInfo {
        std::string name;
        TextureData data;
    };

    struct AtlasLoadedCallbackParameters {
        std::string path;
        SharedPtr<Texture> texture;
    };

    static const std::string mSupportedExtensions[];
    static const int mSupportedExtensionsCount;

    // Made on first use, never destroyed.
    static TextureManager* getManager();

    // The callback receives a Texture::TextureLoadedCallbackParameters: at once for a cached
    // or deferred texture, otherwise when the load has made the GL texture. With defer the
    // file is read by the first later request without defer.
    SharedPtr<Texture> getTexture(const std::string& path, CallbackPtr callback, FileManager::PlatformPolicy policy,
                                  bool defer);

    void loadTextureSettings(const std::string& path);
    void setTextureSettings(const std::string& name, TextureSettings settings);
    TextureSettings getTextureSettings(const std::string& name);

    // Drops textures only the cache holds (keeping stay-in-memory ones unless forced) and
    // releases unused atlas entries from their images.
    void memoryWarning(bool force);
    void setIgnoreMemoryWarnings(bool ignore) { mIgnoreMemoryWarnings = ignore; }

    // Context loss: invalidateTextures, then reloadNextInvalidTexture until it returns
    // false, then reloadSubTextures.
    void invalidateTextures();
    int countInvalidateTextures() const;
    bool reloadNextInvalidTexture();
    void reloadSubTextures();
    void reloadTextures();

    void reloadTextureFromDisk(const std::string& path, CallbackPtr callback);
    void clearTexture(std::string path);
    // Forgets every cached texture and which atlases were loaded, so that the next load of
    // an atlas reads its list again and registers its pictures.
    void clearCache();
    void dumpTextures() const;
    // File name of the first cached texture (in key order) with this GL name; "" when none.
    std::string getTextureFileName(unsigned int glName) const;

    // Atlases: image lists that register one subtexture per listed picture; the callback
    // receives an AtlasLoadedCallbackParameters.
    void loadTextureAtlas(const std::string& path, CallbackPtr callback);
    bool unloadTextureAtlas(const std::string& name);
    void reloadTextureAtlas(const std::string& path, CallbackPtr callback);
    static SharedPtr<Subtexture> createSubtexture(std::string name, SharedPtr<Texture> parent,
                                                  const TextureData& data);

    static bool _isTextureSupported(const std::string& extension);

    // File manager and texture completions.
    void _loadedTextureSettings(void* parameters);
    void _loadedTextureAtlas(void* parameters);
    void _loadAtlasGotTexture(void* parameters);
    void _loadImageList(_xmlDoc* doc, _xmlNode* root, const std::string& atlasName);
    void _unloadTextureAndSubTextures(const std::string& file);

private:
    typedef std::map<std::string, SharedPtr<Texture> > TextureCache;

    TextureManager();

    // The cache key of a requested path: the path itself, or its copy with the uncompressed
    // extension that its settings name when its own extension is not supported.
    std::string _cacheKey(const std::string& path) const;
    void _answer(CallbackPtr& callback, const std::string& path);
    // Links every cached subtexture of that parent path to the parent again.
    void _relinkSubtextures(const std::string& parentPath);
    void _refreshLinkedSubtexture(Subtexture& subtexture, TextureSettings& entry, CallbackPtr& callback,
                                  bool& answerNow);
    void _refreshTexture(Texture& texture, TextureSettings& entry, CallbackPtr& callback,
                         FileManager::PlatformPolicy policy, bool defer, bool& answerNow);

    static TextureManager* inst_;

    TextureCache mTextureCache;
    int mReloadCursor;
    std::map<std::string, TextureSettings> mTextureSettings;
    bool mIgnoreMemoryWarnings;
    std::map<std::string, std::vector<SubTexInfo> > mPendingAtlasEntries;
    std::map<std::string, std::string> mLoadedAtlases;
    std::map<std::string, std::string> mAtlasOfImage;
    std::multimap<std::string, CallbackPtr> mAtlasCallbacks;
};

}  // namespace Vorlane
