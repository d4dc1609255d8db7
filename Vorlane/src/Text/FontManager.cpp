#include "Text/FontManager.h"

#include "Graphics/Textures/TextureManager.h"
#include "Text/BitmapFont.h"
#include "Utilities/Logger.h"

namespace Vorlane {

FontManager* FontManager::instance = nullptr;

FontManager* FontManager::getInstancePtr() {
    if (!instance) {
        instance = new FontManager();
    }
    return instance;
}

FontManager::~FontManager() { removeAllFonts(); }

void FontManager::addFont(std::string name, std::string path) {
    BitmapFont* font = new BitmapFont();
    BitmapFont*& entry = mFonts[name];
    if (entry) {
        mReplacedFonts.push_back(entry);
    }
    entry = font;
    font->load(path, makeMemberCallback(this, &FontManager::_fontLoaded));
}

BitmapFont* FontManager::getFont(std::string name) const {
    auto found = mFonts.find(name);
    return found == mFonts.end() ? nullptr : found->second;
}

void FontManager::removeAllFonts() {
    for (auto& entry : mFonts) {
        delete entry.second;
    }
    mFonts.clear();
    for (BitmapFont* font : mReplacedFonts) {
        delete font;
    }
    mReplacedFonts.clear();
}

void FontManager::_fontLoaded(void* parameters) {
    BitmapFont* font = static_cast<BitmapFont::FontLoadedCallbackParameters*>(parameters)->font;
    for (int page = 0; page < font->getNumTexturePages(); ++page) {
        std::string path = mImageBasePath + font->getTextureFilename(page);
        Logger::printf("Vorlane", Logger::DEBUG, "BitmapFont texture Filename: [%s]\n", path.c_str());
        font->notifyTexture(
            TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false));
    }
}

}  // namespace Vorlane
