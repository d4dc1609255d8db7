// The localised text table (tab-separated, a column per language), loaded as the game loads
// it for its current language and for every language, then looked up.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Text/TextManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace Vorlane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::write("Script/CD.txt", data, size);
    TextManager::clearAllLanguageStrings();
    TextManager::loadScriptFromTSV("/Script/CD.txt", std::vector<Language>(1, ENGLISH_NTSC));
    TextManager::clearAllLanguageStrings();
    TextManager::loadScriptFromTSV("/Script/CD.txt", {});
    TextManager::getString("TXT_PLAY");
    TextManager::stringExists("", FRENCH_NTSC);
    TextManager::clearAll();
    return 0;
}
