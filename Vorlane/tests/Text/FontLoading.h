#pragma once

#include "IO/FileManager.h"
#include "TestSupport/TempDir.h"
#include "Text/BitmapFont.h"
#include "Utilities/Callback.h"

#include <string>

namespace VorlaneTest {

// Counts the font's loaded notifications.
struct LoadListener {
    int calls = 0;
    Vorlane::BitmapFont* font = nullptr;

    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &LoadListener::onLoaded); }
    void onLoaded(void* parameters) {
        ++calls;
        font = static_cast<Vorlane::BitmapFont::FontLoadedCallbackParameters*>(parameters)->font;
    }
};

// Writes the descriptor into the folder and loads it into the font; the number of loaded
// notifications.
inline int loadFontText(Vorlane::BitmapFont& font, const TestSupport::TempDir& dir, const std::string& xml,
                        const std::string& name = "font.fnt") {
    LoadListener listener;
    font.load(dir.write(name, xml), listener.callback());
    return listener.calls;
}

}  // namespace VorlaneTest
