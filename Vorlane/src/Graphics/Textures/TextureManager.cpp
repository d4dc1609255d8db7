/*
 * Hands out textures from a cache keyed by file path, creating and loading them on demand, and
 * keeps load settings in a separate map keyed by the path without its extension. Settings read
 * from XML or passed in by callers carry pending flags, which are worked off either in
 * setTextureSettings or by a later getTexture. Atlas entries share the cache but have their pixels
 * in a parent image, so they are linked to that parent again where other textures are reloaded.
 * After invalidateTextures, repeated calls to reloadNextInvalidTexture bring images back one at a
 * time through the shared mReloadCursor.
 */
#include "Graphics/Textures/TextureManager.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Textures/Texture2D.h"
#include "IO/XML.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <GLES/gl.h>
#include <libxml/tree.h>

#include <cstring>
#include <iterator>

namespace Vorlane {

TextureManager* TextureManager::inst_ = nullptr;
const std::string TextureManager::mSupportedExtensions[] = {".png", ".jpg"};
// Must equal the number of strings above, since _isTextureSupported and setTextureSettings index
// the array up to this count.
const int TextureManager::mSupportedExtensionsCount = 2;

namespace {

// Every static_cast to Subtexture below depends on this test having passed first.
bool isSubtexture(const Texture& texture) { return texture.getTextureType() == TextureTypeSubtexture; }

void reapplySettingsOf(Texture& texture) {
    if (texture.getTextureType() == TextureTypeTexture2D) {
        static_cast<Texture2D&>(texture).reapplySettings();
    }
}

}  // namespace

TextureManager* TextureManager::getManager() {
    if (!inst_) {
        inst_ = new TextureManager();
    }
    return inst_;
}

TextureManager::TextureManager() : mReloadCursor(0), mIgnoreMemoryWarnings(false) {}

// The match is exact, dot and case included: ".png" is found, "png" is not.
bool TextureManager::_isTextureSupported(const std::string& extension) {
    for (int i = 0; i < mSupportedExtensionsCount; ++i) {
        if (extension == mSupportedExtensions[i]) {
            return true;
        }
    }
    return false;
}

// Turns a requested path into the key the cache uses. A .png or .jpg path is its own key; another
// extension is swapped for the uncompressedExt in the settings, if one is set. With
// uncompressedExt "png", "ui/bg.pvr" becomes "ui/bg.png"; without it the path comes back
// unchanged. The setting is written without a dot, because the dot is added here.
std::string TextureManager::_cacheKey(const std::string& path) const {
    if (_isTextureSupported(StringHelper::getExtension(path))) {
        return path;
    }
    const std::string base = StringHelper::removeExtension(path);
    std::map<std::string, TextureSettings>::const_iterator entry = mTextureSettings.find(base);
    if (entry == mTextureSettings.end() || entry->second.getUncompressedExt().empty()) {
        return path;
    }
    return base + "." + entry->second.getUncompressedExt();
}

void TextureManager::_answer(CallbackPtr& callback, const std::string& path) {
    if (!callback) {
        return;
    }
    // The parameters live on this stack frame, so a receiver must copy the path if it needs it
    // after returning.
    Texture::TextureLoadedCallbackParameters parameters{path};
    callback->invoke(&parameters);
}

// Finds or creates the texture for a path. A miss creates and caches a Texture2D; a hit first
// works off pending settings flags. The callback is either answered here, with the cache key
// rather than the requested path, or handed to whichever load was started, not both. With `defer`,
// a plain texture is not read now, yet the callback is still answered at once.
SharedPtr<Texture> TextureManager::getTexture(const std::string& path, CallbackPtr callback,
                                              FileManager::PlatformPolicy policy, bool defer) {
    const std::string base = StringHelper::removeExtension(path);
    const std::string key = _cacheKey(path);
    std::map<std::string, TextureSettings>::iterator entry = mTextureSettings.find(base);
    TextureCache::iterator cached = mTextureCache.find(key);
    if (cached == mTextureCache.end()) {
        SharedPtr<Texture2D> created;
        if (entry != mTextureSettings.end()) {
            // The new texture is created with these settings, so nothing is left to catch up on.
            // Flags left standing would make the next request load the same image again.
            entry->second.reloaded();
            entry->second.reapplied();
            created = Texture2D::createTexture2D(key, entry->second);
        } else {
            entry = mTextureSettings.insert(std::make_pair(base, TextureSettings())).first;
            created = Texture2D::createTexture2D(key);
        }
        // Cached before the load starts, so that a callback asking for the same key finds this
        // texture instead of creating a second one.
        mTextureCache[key] = created;
        if (defer) {
            // Marks the load as owed: the next request without `defer` sees the flag in
            // _refreshTexture and reads the file then.
            entry->second.setShouldReload(true);
            _answer(callback, key);
        } else {
            created->loadFromFile(callback, policy);
        }
        return created;
    }

    // Held here too: a callback below may sweep the cache.
    SharedPtr<Texture> texture = cached->second;
    // Cleared by each branch that passes the callback on to a load; left true, the callback is
    // answered at the end.
    bool answerNow = true;
    if (isSubtexture(*texture)) {
        Subtexture& subtexture = static_cast<Subtexture&>(*texture);
        // An entry loses its parent when its atlas is first listed and again in memoryWarning, so
        // this is where an atlas image gets loaded on demand. Pending flags in the settings entry
        // are not touched on this path and wait for a later request.
        if (subtexture.isParentNull() || subtexture.parentNotLoaded()) {
            answerNow = false;
            subtexture.reloadParent(callback);
            // The other cached entries of the same image are linked again too, so that they need
            // not each wait for a request of their own.
            _relinkSubtextures(subtexture.getParentPath());
        } else if (entry != mTextureSettings.end()) {
            _refreshLinkedSubtexture(subtexture, entry->second, callback, answerNow);
        }
    } else if (entry != mTextureSettings.end()) {
        _refreshTexture(*texture, entry->second, callback, policy, defer, answerNow);
    }
    if (answerNow) {
        _answer(callback, key);
    }
    return texture;
}

// Settings given for an atlas entry's name reach the atlas image.
void TextureManager::_refreshLinkedSubtexture(Subtexture& subtexture, TextureSettings& entry, CallbackPtr& callback,
                                              bool& answerNow) {
    if (entry.getShouldReload()) {
        answerNow = false;
        entry.reloaded();
        // This nested call may add to mTextureSettings. `entry` stays valid because inserting into
        // a std::map does not move existing elements.
        SharedPtr<Texture> parent =
            getTexture(subtexture.getParentPath(), CallbackPtr(), FileManager::PP_TAGGED, false);
        // The entry's settings go onto the image's texture object, so they affect every other
        // picture cut from that image as well.
        parent->setSettings(entry);
        parent->reload(CallbackPtr(), FileManager::PP_TAGGED);
        subtexture.reloadParent(callback);
        _relinkSubtextures(subtexture.getParentPath());
    } else if (entry.getShouldReapply()) {
        // Reapplying needs no file read, so answerNow stays true and getTexture answers the
        // callback itself.
        entry.reapplied();
        SharedPtr<Texture> parent =
            getTexture(subtexture.getParentPath(), CallbackPtr(), FileManager::PP_TAGGED, false);
        parent->setSettings(entry);
        reapplySettingsOf(*parent);
    }
}

// Brings a cached plain texture up to date with its settings entry. A pending reload takes the
// callback with it. Under `defer` the reload flag is left standing for a later request, while a
// pending reapply is still carried out.
void TextureManager::_refreshTexture(Texture& texture, TextureSettings& entry, CallbackPtr& callback,
                                     FileManager::PlatformPolicy policy, bool defer, bool& answerNow) {
    if (entry.getShouldReload() && !defer) {
        answerNow = false;
        entry.reloaded();
        texture.setSettings(entry);
        texture.reload(callback, policy);
    } else if (entry.getShouldReapply()) {
        entry.reapplied();
        texture.setSettings(entry);
        reapplySettingsOf(texture);
    }
}

void TextureManager::_relinkSubtextures(const std::string& parentPath) {
    for (TextureCache::iterator it = mTextureCache.begin(); it != mTextureCache.end(); ++it) {
        // The copy keeps the texture alive for the length of the reloadParent call, whatever
        // happens to the cache meanwhile.
        SharedPtr<Texture> texture = it->second;
        if (isSubtexture(*texture) && static_cast<Subtexture&>(*texture).isTextureParent(parentPath)) {
            static_cast<Subtexture&>(*texture).reloadParent(CallbackPtr());
        }
    }
}

// Starts the read only; the settings take effect when _loadedTextureSettings receives the file.
void TextureManager::loadTextureSettings(const std::string& path) {
    FileManager::getInstancePtr()->readFile(path, makeMemberCallback(this, &TextureManager::_loadedTextureSettings),
                                            PropertyList(), FileManager::PP_TAGGED);
}

namespace {

// Table texts must be lower case, because only the looked-up text is lowered: "Linear" in a file
// matches "linear" here.
struct Keyword {
    const char* text;
    unsigned int value;
};

// False, leaving `value` alone, for a keyword not in the table.
template <size_t N>
bool lookUpKeyword(const Keyword (&table)[N], const std::string& text, unsigned int& value) {
    const std::string lowered = StringHelper::toLower(text);
    for (const Keyword& keyword : table) {
        if (lowered == keyword.text) {
            value = keyword.value;
            return true;
        }
    }
    return false;
}

const Keyword kMinFilters[] = {{"nearest_mipmap_nearest", GL_NEAREST_MIPMAP_NEAREST},
                               {"linear_mipmap_nearest", GL_LINEAR_MIPMAP_NEAREST},
                               {"nearest_mipmap_linear", GL_NEAREST_MIPMAP_LINEAR},
                               {"linear_mipmap_linear", GL_LINEAR_MIPMAP_LINEAR},
                               {"nearest", GL_NEAREST},
                               {"linear", GL_LINEAR}};
const Keyword kMagFilters[] = {{"nearest", GL_NEAREST}, {"linear", GL_LINEAR}};
const Keyword kWraps[] = {{"clamp", GL_CLAMP_TO_EDGE}, {"clamp_to_edge", GL_CLAMP_TO_EDGE}, {"repeat", GL_REPEAT}};
const Keyword kColorspaces[] = {{"r5g6b5", TextureColorspaceR5G6B5},   {"rgb565", TextureColorspaceR5G6B5},
                                {"r5g5b5a1", TextureColorspaceR5G5B5A1}, {"rgba5551", TextureColorspaceR5G5B5A1},
                                {"r4g4b4a4", TextureColorspaceR4G4B4A4}, {"rgba4444", TextureColorspaceR4G4B4A4}};

// Builds settings from the attributes present; a missing attribute keeps the constructor's
// default. The setters also raise the reload and reapply flags, so the result records what a
// cached texture has to catch up on. An alphaScale of 1, though equal to the default, still asks
// for a reload, because setAlphaScale does not compare.
TextureSettings settingsFromElement(_xmlNode* node) {
    TextureSettings settings;
    unsigned int value = 0;
    if (XML::attrExists(node, "premultiplyAlpha")) {
        settings.setPremultiplyAlpha(XML::parseBool(node, "premultiplyAlpha"));
    }
    if (XML::attrExists(node, "alphaScale")) {
        settings.setAlphaScale(XML::parseFloat(node, "alphaScale"));
    }
    // An unknown filter or wrap keyword skips the setter, so neither the value nor the reapply
    // flag changes.
    if (XML::attrExists(node, "minFilter") && lookUpKeyword(kMinFilters, XML::parseString(node, "minFilter"), value)) {
        settings.setMinFilter(value);
    }
    if (XML::attrExists(node, "magFilter") && lookUpKeyword(kMagFilters, XML::parseString(node, "magFilter"), value)) {
        settings.setMagFilter(value);
    }
    if (XML::attrExists(node, "wrapU") && lookUpKeyword(kWraps, XML::parseString(node, "wrapU"), value)) {
        settings.setWrapU(value);
    }
    if (XML::attrExists(node, "wrapV") && lookUpKeyword(kWraps, XML::parseString(node, "wrapV"), value)) {
        settings.setWrapV(value);
    }
    if (XML::attrExists(node, "colorspace")) {
        // Preset because a failed look-up leaves `value` alone, and it may still hold a filter or
        // wrap constant from above. An unknown colorspace therefore means R8G8B8A8.
        value = TextureColorspaceR8G8B8A8;
        lookUpKeyword(kColorspaces, XML::parseString(node, "colorspace"), value);
        settings.setColorspace(static_cast<TextureInMemoryColorspace>(value));
    }
    if (XML::attrExists(node, "alwaysInMemory")) {
        settings.setStayInMemory(XML::parseBool(node, "alwaysInMemory"));
    }
    if (XML::attrExists(node, "uncompressedExt")) {
        settings.setUncompressedExt(XML::parseString(node, "uncompressedExt"));
    }
    return settings;
}

// The type test comes first because a libxml2 child list also holds text nodes, such as the
// whitespace between elements, and comments.
bool isElementNamed(const _xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && node->name &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

}  // namespace

void TextureManager::_loadedTextureSettings(void* parameters) {
    const FileManager::ReadFileCallbackParameters& result =
        *static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadReadFile(result.path, result.buffer, result.length, "TextureSettings", doc);
    // The handler owns the buffer. Releasing it ahead of the test below covers a failed parse too.
    delete[] result.buffer;
    if (!root) {
        return;
    }
    for (_xmlNode* child = root->children; child; child = child->next) {
        if (!isElementNamed(child, "Texture")) {
            continue;
        }
        const std::string name = XML::parseString(child, "name");
        TextureSettings settings = settingsFromElement(child);
        if (mTextureCache.find(name) == mTextureCache.end()) {
            settings.reloaded();
            settings.reapplied();
        }
        setTextureSettings(name, settings);
    }
    XML::cleanupDoc(doc);
}

// Stores settings under the name without its extension and passes them to a cached texture if
// there is one. For "ui/bg.jpg" it tries "ui/bg.png", then "ui/bg.jpg", and stops at the first one
// cached. A reload happens here; a pending reapply is left in the stored entry for the next
// getTexture. `settings` is a copy, so the caller's flags do not change.
void TextureManager::setTextureSettings(const std::string& name, TextureSettings settings) {
    const std::string base = StringHelper::removeExtension(name);
    for (int i = 0; i < mSupportedExtensionsCount; ++i) {
        TextureCache::iterator cached = mTextureCache.find(base + mSupportedExtensions[i]);
        if (cached == mTextureCache.end()) {
            continue;
        }
        SharedPtr<Texture> texture = cached->second;
        // An atlas entry cannot reload itself: the flag stays for getTexture to carry to the
        // entry's image.
        if (settings.getShouldReload() && !isSubtexture(*texture)) {
            settings.reloaded();
            texture->setSettings(settings);
            texture->reload(CallbackPtr(), FileManager::PP_TAGGED);
        }
        texture->setSettings(settings);
        break;
    }
    // Stored after the loop so that the saved copy has its reload flag cleared once the reload has
    // been started. Saved earlier, it would trigger a second reload on the next getTexture.
    mTextureSettings[base] = settings;
}

// Returns a copy, so changes count only once they are passed back through setTextureSettings.
// Asking for an unknown name also adds a default entry for it.
TextureSettings TextureManager::getTextureSettings(const std::string& name) {
    const std::string base = StringHelper::removeExtension(name);
    std::map<std::string, TextureSettings>::iterator entry = mTextureSettings.find(base);
    if (entry == mTextureSettings.end()) {
        entry = mTextureSettings.insert(std::make_pair(base, TextureSettings())).first;
    }
    return entry->second;
}

// Drops plain textures that nobody but the cache holds. `force` also drops those marked to stay in
// memory. Atlas entries themselves stay cached, and getTexture loads their parent again when one
// is next requested.
void TextureManager::memoryWarning(bool force) {
    // Tested before `force` matters, so a forced sweep is skipped as well.
    if (mIgnoreMemoryWarnings) {
        return;
    }
    // Entries first, so that an atlas image held only by unused entries goes in this sweep.
    for (TextureCache::iterator it = mTextureCache.begin(); it != mTextureCache.end(); ++it) {
        // unique() means the cache holds the only reference. An image used by three idle entries
        // becomes unique, and so removable below, only after all three have let go of it.
        if (isSubtexture(*it->second) && it->second.unique()) {
            static_cast<Subtexture&>(*it->second).nullifyParent();
        }
    }
    for (TextureCache::iterator it = mTextureCache.begin(); it != mTextureCache.end();) {
        const Texture& texture = *it->second;
        bool keep = isSubtexture(texture) || !it->second.unique() ||
                    (!force && it->second->getSettings().getStayInMemory());
        // Erasing invalidates the iterator, so the next position comes from erase itself or is
        // taken beforehand with std::next. `texture` must not be used after this line.
        it = keep ? std::next(it) : mTextureCache.erase(it);
    }
    GraphicsGL::invalidateTextures();
}

void TextureManager::invalidateTextures() {
    for (TextureCache::iterator it = mTextureCache.begin(); it != mTextureCache.end(); ++it) {
        it->second->invalidate();
    }
    // Sends the next reloadNextInvalidTexture pass back to the start of the cache.
    mReloadCursor = 0;
}

// Applies the same test as reloadNextInvalidTexture, so atlas entries, which that method never
// reloads, are not counted.
int TextureManager::countInvalidateTextures() const {
    int count = 0;
    for (TextureCache::const_iterator it = mTextureCache.begin(); it != mTextureCache.end(); ++it) {
        if (!isSubtexture(*it->second) && !it->second->isValid()) {
            ++count;
        }
    }
    return count;
}

// Reloads at most one texture per call, so the work can be spread out; false means that nothing
// was found to reload. The cursor moves one place per call, while the scan runs on to the first
// invalid image. With four textures and only index 2 invalid, the first call starts at 0 and
// reloads index 2; the second starts at 1 and, if index 2 is valid by then, returns false.
bool TextureManager::reloadNextInvalidTexture() {
    Logger::printf("Vorlane", Logger::DEBUG, "Validating texture: %i", mReloadCursor);
    // The cursor is an index, not an iterator, so the cache may shrink between calls. This test
    // keeps std::next from running past the end.
    if (mReloadCursor >= static_cast<int>(mTextureCache.size())) {
        return false;
    }
    TextureCache::iterator it = std::next(mTextureCache.begin(), mReloadCursor);
    ++mReloadCursor;
    bool reloaded = false;
    for (; it != mTextureCache.end(); ++it) {
        if (isSubtexture(*it->second) || it->second->isValid()) {
            continue;
        }
        SharedPtr<Texture> texture = it->second;
        Logger::printf("Vorlane", Logger::DEBUG, "Getting texture!");
        Logger::printf("Vorlane", Logger::DEBUG, "Reloading texture: %s", texture->getFileName().c_str());
        texture->reload(CallbackPtr(), FileManager::PP_TAGGED);
        reloaded = true;
        break;
    }
    Logger::printf("Vorlane", Logger::DEBUG, "Leaving reloadNextInvalidTexture");
    return reloaded;
}

void TextureManager::reloadSubTextures() {
    for (TextureCache::iterator it = mTextureCache.begin(); it != mTextureCache.end(); ++it) {
        SharedPtr<Texture> texture = it->second;
        if (isSubtexture(*texture)) {
            static_cast<Subtexture&>(*texture).reloadParent(CallbackPtr());
        }
    }
}

void TextureManager::reloadTextures() {
    for (TextureCache::iterator it = mTextureCache.begin(); it != mTextureCache.end(); ++it) {
        SharedPtr<Texture> texture = it->second;
        texture->reload(CallbackPtr(), FileManager::PP_TAGGED);
    }
    // Comes last, so that entries pick up their parents after every image has been told to reload.
    reloadSubTextures();
}

void TextureManager::reloadTextureFromDisk(const std::string& path, CallbackPtr callback) {
    const std::string key = _cacheKey(path);
    TextureCache::iterator cached = mTextureCache.find(key);
    // Update packs name files that may never have been asked for.
    if (cached == mTextureCache.end()) {
        Logger::printf("Vorlane", Logger::ERROR, "reloadTextureFromDisk: no cached texture %s; nothing reloaded\n",
                       key.c_str());
        return;
    }
    if (isSubtexture(*cached->second)) {
        SharedPtr<Texture> subtexture = cached->second;
        // An entry has no file of its own, so its parent image is reloaded in its place.
        static_cast<Subtexture&>(*subtexture).reloadParent(callback);
        return;
    }
    SharedPtr<Texture2D> fresh = Texture2D::createTexture2D(key);
    // Puts a new object in the cache slot. Code still holding the earlier SharedPtr keeps the
    // earlier texture until it calls getTexture again.
    cached->second = fresh;
    fresh->loadFromFile(callback, FileManager::PP_TAGGED);
}

// Drops only the cache's reference: other holders keep the texture alive, and its settings entry
// stays. An uncached path does nothing.
void TextureManager::clearTexture(std::string path) { mTextureCache.erase(_cacheKey(path)); }

void TextureManager::clearCache() {
    mTextureCache.clear();
    // An atlas's pictures lived in the cache: counted as loaded, it would answer without them.
    mLoadedAtlases.clear();
}

void TextureManager::dumpTextures() const {
    Logger::printf("Vorlane", Logger::DEBUG, "===============[ Texture Dump ]=============================");
    for (TextureCache::const_iterator it = mTextureCache.begin(); it != mTextureCache.end(); ++it) {
        Logger::printf("Vorlane", Logger::DEBUG, "%10u   %s", it->second->getName(),
                       it->second->getFileName().c_str());
    }
    Logger::printf("Vorlane", Logger::DEBUG, "===============[ End of Texture Dump ]======================");
}

// Searches the whole cache for a GL name and gives an empty string when no texture has it.
std::string TextureManager::getTextureFileName(unsigned int glName) const {
    for (TextureCache::const_iterator it = mTextureCache.begin(); it != mTextureCache.end(); ++it) {
        if (it->second->getName() == glName) {
            return it->second->getFileName();
        }
    }
    return std::string();
}

}  // namespace Vorlane
