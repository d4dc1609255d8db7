// Binary curve collections, loaded as skeletons load theirs, and their curves evaluated by
// the names a collection of the staged content holds.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Math/Curve.h"
#include "Math/CurveManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Vorlane;

// Each input is loaded as a binary curve collection, and a few fixed names are then looked up in
// it and evaluated. The file manager sees the scratch directory alone, so no staged curve file can
// stand in for the input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch()});
    FuzzEnvironment::write("Curves/input.bin", data, size);
    CurveManager* curves = CurveManager::getManager();
    curves->loadCurveCollection("/Curves/input.bin", EngineFuzzing::ignoringCallback());
    for (const char* name : {"/Curves/ease_out.xml", "/Curves/Characters/bob_1s.xml", "/Curves/StarScaleCurve.xml"}) {
        // A name the collection lacks gives null and is skipped.
        if (const CurveManager::CurveMapEntry* entry = curves->findCurve(name)) {
            for (float position : {-1.0f, 0.0f, 0.3f, 1.0f, 10.0f}) {
                entry->curve->evaluate(position);
            }
        }
    }
    // The entries found above are used only before this unload, and the manager is deleted after
    // it.
    curves->unloadCurveCollection("/Curves/input.bin");
    delete curves;
    delete FileManager::getInstancePtr();
    return 0;
}
