// Curve XML files, requested by name as animation tracks request them, and evaluated.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "IO/XML.h"
#include "Math/Curve.h"
#include "Math/CurveManager.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

using namespace Vorlane;

namespace {

// The same bytes are parsed twice: directly from memory, where the curve's extents are also
// queried, and then from a scratch file through the curve manager. Both routes end in
// evaluateAround, whose positions include huge, NaN and infinite values.
void evaluateAround(const Curve& curve) {
    for (float position : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.5f, 1e9f, -1e9f,
                           std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        curve.evaluate(position);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadDocMemory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), doc);
    if (root) {
        std::unique_ptr<Curve> curve(Curve::loadFromXml(root));
        if (curve) {
            evaluateAround(*curve);
            curve->getMinMaxKeyValue();
            curve->getMinMaxKeyPosition();
            curve->getMinMaxNonTimeValue();
        }
    }
    // Runs even when parsing gave no root; by now the curve built from the nodes is already
    // destroyed.
    XML::cleanupDoc(doc);

    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch()});
    FuzzEnvironment::write("Curves/input.xml", data, size);
    {
        SharedPtr<Curve> curve;
        CurveManager::getManager()->getCurve(&curve, "/Curves/input.xml", EngineFuzzing::ignoringCallback());
        if (curve) {
            evaluateAround(*curve);
        }
        // The request was made with this pointer's address, so it is cancelled before the pointer
        // leaves scope. The enclosing block then drops the curve reference before the manager is
        // deleted.
        CurveManager::getManager()->cancelCurveRequests(&curve);
    }
    delete CurveManager::getManager();
    delete FileManager::getInstancePtr();
    return 0;
}
