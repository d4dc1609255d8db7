// Bitmap font descriptors, added to the font registry as the game adds its fonts (page
// images from the staged fonts), then measured and wrapped.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Graphics/Textures/TextureManager.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Vorlane;

// Each input is stored as a font descriptor in the scratch directory, registered under a name and
// used to lay out one fixed text. The GL context is set up once per process, while the file
// manager, font list and texture cache are renewed or emptied around each input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    FuzzEnvironment::write("Fonts/input.fnt", data, size);
    FontManager* fonts = FontManager::getInstancePtr();
    fonts->setImageBasePath("/Fonts/");
    fonts->addFont("normal", "/Fonts/input.fnt");
    // A null font skips the layout calls, but the cleanup below still runs.
    if (BitmapFont* font = fonts->getFont("normal")) {
        // The text holds a line break and two-byte UTF-8 characters, so byte count and character
        // count differ.
        const std::string text = "Dig the dirt, AV \xc3\xa9t\xc3\xa9?\nNext line";
        font->measureString(text, 1.0f);
        int lines = 0;
        font->wrapString(lines, text, 1.0f, 40.0f);
        float scale = 0.0f;
        font->wrapStringInSize(scale, text, 1.0f, Vector2(60.0f, 30.0f));
        unsigned int index = 0;
        font->getGlyph(index, text);
    }
    fonts->removeAllFonts();
    TextureManager::getManager()->clearCache();
    delete FileManager::getInstancePtr();
    return 0;
}
