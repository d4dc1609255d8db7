/*
 * Loading runs in stages joined by shared maps: loadTextureAtlas queues the callback and starts
 * one read, _loadImageList turns the XML into pending entries and requests the image deferred, and
 * _loadAtlasGotTexture turns those entries into cached subtextures and answers everyone waiting.
 * Pending entries are keyed by image file, callbacks and finished atlases by atlas name, and
 * mAtlasOfImage leads from the first to the second. Unloading uses the image file name recorded in
 * mLoadedAtlases to find what to remove.
 */
#include "Graphics/Textures/TextureManager.h"

#include "IO/XML.h"
#include "Utilities/Logger.h"
#include "Utilities/PlatformManager.h"

#include <libxml/tree.h>

#include <cstring>
#include <iterator>
#include <vector>

// The atlas half of the texture manager: image lists whose pictures become subtextures of
// one image, which is read only when the first picture is asked for.
namespace Vorlane {

namespace {

// Negative sizes in a damaged image list become 0 rather than wrap round.
unsigned int pixelsToUnsigned(float value) {
    // Written as a negated comparison so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0.0f)) {
        return 0;
    }
    // 4294967040 is the largest float below 2^32. Converting a float too big for the type is
    // undefined in C++, so larger values stop there; ordinary ones lose their fraction, 12.9
    // giving 12.
    return value >= 4294967040.0f ? 0xFFFFFF00u : static_cast<unsigned int>(value);
}

bool isImageElement(const _xmlNode* node) {
    return node->type == XML_ELEMENT_NODE && node->name &&
           std::strcmp(reinterpret_cast<const char*>(node->name), "Image") == 0;
}

}  // namespace

SharedPtr<Subtexture> TextureManager::createSubtexture(std::string name, SharedPtr<Texture> parent,
                                                       const TextureData& data) {
    return Subtexture::createSubtexture(name, parent, data);
}

// Answers at once for an atlas already loaded. Otherwise callers queue under the path, and two
// requests made before the read finishes share one read and are both answered.
void TextureManager::loadTextureAtlas(const std::string& path, CallbackPtr callback) {
    std::map<std::string, std::string>::iterator loaded = mLoadedAtlases.find(path);
    if (loaded != mLoadedAtlases.end()) {
        if (callback) {
            AtlasLoadedCallbackParameters parameters{path,
                                                     getTexture(loaded->second, CallbackPtr(), FileManager::PP_TAGGED,
                                                                false)};
            callback->invoke(&parameters);
        }
        return;
    }
    // Counted before the insert below, which would make the count at least one and stop any read
    // from starting. An empty callback is queued too, since its presence marks the read as under
    // way.
    const bool alreadyReading = mAtlasCallbacks.count(path) > 0;
    mAtlasCallbacks.insert(std::make_pair(path, callback));
    if (!alreadyReading) {
        FileManager::getInstancePtr()->readFile(path, makeMemberCallback(this, &TextureManager::_loadedTextureAtlas),
                                                PropertyList(), FileManager::PP_TAGGED);
    }
}

void TextureManager::_loadedTextureAtlas(void* parameters) {
    const FileManager::ReadFileCallbackParameters& result =
        *static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadReadFile(result.path, result.buffer, result.length, "ImageList", doc);
    if (root) {
        // The platform part is stripped because callbacks wait under the plain name; under any
        // other name _loadAtlasGotTexture would not find them.
        _loadImageList(doc, root, PlatformManager::getInstancePtr()->stripPlatformSpecificFilename(result.path));
    }
    delete[] result.buffer;
    // Released only now, because _loadImageList walks the tree that belongs to this document.
    XML::cleanupDoc(doc);
}

void TextureManager::_loadImageList(_xmlDoc*, _xmlNode* root, const std::string& atlasName) {
    const Vector2 imageSize = XML::parseVector2(root, "imgSize");
    // Taken through _cacheKey because getTexture answers with the cache key, and
    // _loadAtlasGotTexture looks up the pending entries by that answer.
    const std::string file = _cacheKey(XML::parseString(root, "file"));
    const std::string basePath = XML::parseString(root, "textureBasePath");
    const float drawScale = XML::attrExists(root, "drawScale") ? XML::parseFloat(root, "drawScale") : 1.0f;
    // Texture coordinates are divided by the image size.
    if (!(imageSize.x > 0.0f && imageSize.y > 0.0f)) {
        Logger::printf("Vorlane", Logger::ERROR, "image list %s: imgSize (%f, %f) is not a positive size; ignored\n",
                       atlasName.c_str(), static_cast<double>(imageSize.x), static_cast<double>(imageSize.y));
        return;
    }
    mAtlasOfImage[file] = atlasName;

    std::vector<SubTexInfo> entries;
    for (_xmlNode* child = root->children; child; child = child->next) {
        if (!isImageElement(child)) {
            continue;
        }
        const Rect rect = XML::parseRect(child, "rect");
        SubTexInfo info;
        info.name = basePath + XML::parseString(child, "name");
        // drawScale changes the drawn size only, never the texture coordinates. A 128x64 rect at
        // (64, 32) in a 512x256 image with drawScale 0.5 gives width 64 and height 32, U from
        // 0.125 to 0.375 and V from 0.125 to 0.375.
        info.data.width = pixelsToUnsigned(rect.size.x * drawScale);
        info.data.height = pixelsToUnsigned(rect.size.y * drawScale);
        info.data.maxU = (rect.upper_left.x + rect.size.x) / imageSize.x;
        info.data.maxV = (rect.upper_left.y + rect.size.y) / imageSize.y;
        info.data.minU = rect.upper_left.x / imageSize.x;
        info.data.minV = rect.upper_left.y / imageSize.y;
        info.data.offset = XML::parseVector2(child, "offset");
        info.data.flags = Texture::FlagContentOffset;
        entries.push_back(info);
    }
    // Must be stored before the request below: a deferred getTexture can answer inside the call,
    // and _loadAtlasGotTexture gives up when it finds nothing pending.
    mPendingAtlasEntries[file] = entries;
    getTexture(file, makeMemberCallback(this, &TextureManager::_loadAtlasGotTexture), FileManager::PP_TAGGED, true);
}

void TextureManager::_loadAtlasGotTexture(void* parameters) {
    const std::string path = static_cast<Texture::TextureLoadedCallbackParameters*>(parameters)->path;
    std::map<std::string, std::vector<SubTexInfo> >::iterator pending = mPendingAtlasEntries.find(path);
    if (pending == mPendingAtlasEntries.end()) {
        return;
    }
    // Copied because the erase destroys the stored vector. Erasing first also means a repeated
    // answer for this image finds nothing and returns.
    const std::vector<SubTexInfo> entries = pending->second;
    mPendingAtlasEntries.erase(pending);
    SharedPtr<Texture> image = getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, true);
    for (const SubTexInfo& info : entries) {
        SharedPtr<Subtexture> subtexture = createSubtexture(info.name, image, info.data);
        // A name already cached keeps its texture.
        mTextureCache.insert(std::make_pair(info.name, SharedPtr<Texture>(subtexture)));
        // Leaves the entry without a parent, so getTexture takes its reloadParent path on the
        // first request and the image is read then. It also keeps idle entries from holding the
        // image in memory.
        subtexture->nullifyParent();
    }
    const std::string atlasName = mAtlasOfImage[path];
    mLoadedAtlases[atlasName] = image->getFileName();

    // Taken out first: a callback may ask for atlases itself.
    std::vector<CallbackPtr> waiting;
    typedef std::multimap<std::string, CallbackPtr>::iterator CallbackIterator;
    std::pair<CallbackIterator, CallbackIterator> range = mAtlasCallbacks.equal_range(atlasName);
    for (CallbackIterator it = range.first; it != range.second; ++it) {
        waiting.push_back(it->second);
    }
    // Clears the queue, so that a later load of this atlas after an unload starts a fresh read.
    mAtlasCallbacks.erase(range.first, range.second);
    for (CallbackPtr& callback : waiting) {
        if (callback) {
            AtlasLoadedCallbackParameters loadedParameters{atlasName, image};
            callback->invoke(&loadedParameters);
        }
    }
}

// Returns false for an atlas that is unknown or still being read, since mLoadedAtlases is filled
// only at the end of loading.
bool TextureManager::unloadTextureAtlas(const std::string& name) {
    std::map<std::string, std::string>::iterator loaded = mLoadedAtlases.find(name);
    if (loaded == mLoadedAtlases.end()) {
        return false;
    }
    // Copied out because the erase destroys the string it comes from.
    const std::string file = loaded->second;
    mLoadedAtlases.erase(loaded);
    _unloadTextureAndSubTextures(file);
    return true;
}

// Removes the image by its key and the subtextures by their parent, in one pass. Textures held
// elsewhere live on outside the cache.
void TextureManager::_unloadTextureAndSubTextures(const std::string& file) {
    for (TextureCache::iterator it = mTextureCache.begin(); it != mTextureCache.end();) {
        const Texture& texture = *it->second;
        bool remove = texture.getTextureType() == TextureTypeSubtexture
                          ? static_cast<const Subtexture&>(texture).isTextureParent(file)
                          : it->first == file;
        it = remove ? mTextureCache.erase(it) : std::next(it);
    }
}

void TextureManager::reloadTextureAtlas(const std::string& path, CallbackPtr callback) {
    const std::string name = PlatformManager::getInstancePtr()->stripPlatformSpecificFilename(path);
    // Without this step loadTextureAtlas would find the atlas in mLoadedAtlases and answer without
    // reading. The result is ignored, so an atlas not yet loaded is simply loaded.
    unloadTextureAtlas(name);
    loadTextureAtlas(name, callback);
}

}  // namespace Vorlane
