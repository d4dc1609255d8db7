// Object files as the object editor reads them: the object, its sprite entries read again
// from the file, and the whole written back under a scratch user store.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "GameSettings.h"
#include "Screens/Screen_EditorObjectEditor.h"

#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Utilities/PropertyList.h"

#include <cstddef>
#include <cstdint>

namespace {

class SavingEditor : public Cascadoria::Screen_EditorObjectEditor {
public:
    void save() { handleEvent(10, Vorlane::Widget::WidgetActionRet(), nullptr); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    Cascadoria::GameSettings::UserStoreBasePath = FuzzEnvironment::scratch() + "/store";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::write("Objects/input.hs", data, size);
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    {
        SavingEditor editor;
        Vorlane::PropertyList list;
        list.setValueForKey("Object", Vorlane::Property("/Objects/input.hs"));
        editor.loadPropertyList(list);
        editor.save();
    }
    Vorlane::TextureManager::getManager()->clearCache();
    delete Vorlane::FileManager::getInstancePtr();
    return 0;
}
