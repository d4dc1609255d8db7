#pragma once

#include <string>

namespace Vorlane {

// The texture cache. Only the lookup that GL state dumps use exists so far; it finds no
// texture until the cache is built.
class TextureManager {
public:
    static TextureManager* getManager();

    // File name of the cached texture with this GL name; "" when there is none.
    std::string getTextureFileName(unsigned int glName) const;

private:
    TextureManager() {}
};

}  // namespace Vorlane
