#pragma once

#include <map>
#include <string>
#include <vector>

namespace Vorlane {

class BitmapFont;

// The process-wide registry of bitmap fonts by name. It owns its fonts: removeAllFonts
// deletes them, so callers keep raw pointers only between such resets.
class FontManager {
public:
    // Made on first use, never destroyed.
    static FontManager* getInstancePtr();

    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Prefix of the page image paths named in font files.
    void setImageBasePath(std::string path) { mImageBasePath = path; }
    std::string getImageBasePath() const { return mImageBasePath; }
    // Loads the font file and then its page textures. A font already under that name leaves
    // the registry but lives on until removeAllFonts, as holders may still draw with it.
    void addFont(std::string name, std::string path);
    // Null when no font has that name.
    BitmapFont* getFont(std::string name) const;
    void removeAllFonts();

private:
    FontManager() {}
    void _fontLoaded(void* parameters);

    std::string mImageBasePath;
    std::map<std::string, BitmapFont*> mFonts;
    std::vector<BitmapFont*> mReplacedFonts;

    static FontManager* instance;
};

}  // namespace Vorlane
