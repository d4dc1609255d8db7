// XML documents read through the file manager from a file, as the loaders request them.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "IO/XML.h"
#include "IO/XMLDocument.h"
#include "Utilities/Callback.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Vorlane;

// The file manager is made once and kept for the whole process; each run only overwrites the same
// file beneath it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzEnvironment::write("Data/input.xml", data, size);
    {
        // Documents name the file by its path inside the file manager, while loadDoc below takes
        // the path that write returned. The scope destroys both documents before those loads
        // begin.
        XMLDocument document("/Data/input.xml", CallbackPtr());
        if (document) {
            for (XMLDocument::Iterator it = document.getRootIterator(); it; ++it) {
                it.getNodeName();
            }
        }
        XMLDocument named("/Data/input.xml", "ArchiveDescription", CallbackPtr());
    }
    _xmlDoc* doc = nullptr;
    XML::loadDoc(path, doc);
    XML::cleanupDoc(doc);
    // Cleared so that the second load does not start from the document just cleaned up.
    doc = nullptr;
    XML::loadDoc(path, "Emitter", doc);
    XML::cleanupDoc(doc);
    return 0;
}
